// Opening a large project in the main window until topic 0 is shown, against
// the document load alone, and the median topic switch (store + show).
//
//   QT_QPA_PLATFORM=offscreen quillory-bench-open PROJECT.qlp [runs=7]

#include "mainwindow/main.h"
#include "platform/prompter.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>

namespace
{

// Answers every question as cancelled; the benchmark asks none.
class SilentPrompter final : public Prompter
{
public:
    // Answers at once with Cancel, so no modal dialog waits for a user while a run is being timed.
    Button message(const QString&, const QString&, Buttons, Icon) override { return Cancel; }
    std::optional<QString> inputBox(const QString&, const QString&, const QString&) override
    {
        return std::nullopt;
    }
    std::optional<QString> openFile(const FileDialog&) override { return std::nullopt; }
    std::optional<QString> saveFile(const FileDialog&) override { return std::nullopt; }
    std::optional<QString> chooseFolder(const QString&, const QString&) override
    {
        return std::nullopt;
    }
    std::optional<QFont> chooseFont(const QFont&) override { return std::nullopt; }
    std::optional<QColor> chooseColor(const QColor&) override { return std::nullopt; }
    void beep() override {}
};

// Takes its own sorted copy and returns the upper middle element for even sizes: {4, 1, 3, 2}
// sorts to {1, 2, 3, 4} and gives v[2] = 3.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 2) {
        std::fputs("usage: quillory-bench-open PROJECT.qlp [runs=7]\n", stderr);
        return 2;
    }
    const QString path = args[1];
    const int runs = args.size() > 2 ? args[2].toInt() : 7;
    // The settings file lives in a temporary directory, which is removed when `dir` goes out of
    // scope.
    QTemporaryDir dir;
    QtSettingsStore settings(dir.filePath(QStringLiteral("settings.ini")));
    SilentPrompter prompter;
    TMainForm form(settings, prompter);
    form.show();

    std::vector<double> loadAlone, open;
    for (int i = 0; i < runs; ++i) {
        // A fresh document on each run, so the bare load repeats the same work each time.
        TProjectDocument doc;
        QElapsedTimer t;
        t.start();
        doc.LoadProject(path);
        // Nanoseconds divided by 1e6 give milliseconds as a double: 12,345,678 ns gives 12.3 ms.
        loadAlone.push_back(t.nsecsElapsed() / 1e6);

        // Each reload in the window starts from a document marked unmodified.
        form.Doc.SetModified(false);
        t.restart();
        form.LoadProject(path);
        QApplication::processEvents(); // let the window paint topic 0
        open.push_back(t.nsecsElapsed() / 1e6);
    }
    const int topics = form.Doc.Topics.Count();
    std::vector<double> switches;
    // i % topics starts at topic 1 and wraps: with 3 topics it shows 1, 2, 0, 1, and so on. The
    // loop is skipped when there is only one topic.
    for (int i = 1; i <= 200 && topics > 1; ++i) {
        QElapsedTimer t;
        t.start();
        // Storing the current editor text comes before showing the next topic, so each sample
        // covers both steps.
        form.StoreEditorText();
        form.ShowTopic(i % topics);
        switches.push_back(t.nsecsElapsed() / 1e6);
    }
    const double a = median(loadAlone), b = median(open);
    std::printf("project: %d topics\n", topics);
    std::printf("document load alone:        %.1f ms (median of %d)\n", a, runs);
    std::printf("open in the main window:    %.1f ms (median of %d)\n", b, runs);
    // Values above 1 mean that opening in the window costs more than the bare document load.
    std::printf("ratio: %.2f (target <= 1.5)\n", b / a);
    if (!switches.empty())
        std::printf("topic switch (store + show): %.2f ms median, %.2f ms worst of %zu\n",
                    median(switches), *std::max_element(switches.begin(), switches.end()),
                    switches.size());
    form.Doc.SetModified(false);
    return 0;
}
