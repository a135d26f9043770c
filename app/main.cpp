// The Quillory program: for now a window that lists the topics of the
// project named on the command line.

#include "document/project.h"
#include "platform/ansicodec.h"
#include "platform/qtprompter.h"

#include <QApplication>
#include <QListWidget>
#include <QMainWindow>
#include <QStatusBar>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(TProjectDocument::AppTitle);

    QMainWindow window;
    auto* list = new QListWidget(&window);
    window.setCentralWidget(list);
    window.resize(640, 480);

    TProjectDocument doc;
    QtPrompter prompter(&window);
    const QStringList args = app.arguments();
    if (args.size() > 1) {
        const auto result = doc.LoadProject(args.at(1));
        if (result.status == TProjectDocument::LoadStatus::Failed)
            prompter.message(result.message, TProjectDocument::AppTitle, Prompter::Ok,
                             Prompter::Icon::Error);
    } else {
        doc.NewDocument();
    }
    for (int i = 0; i < doc.Topics.Count(); ++i) {
        const TTopic* t = doc.Topics.Get(i);
        list->addItem(QString::number(t->Number) + QLatin1Char('\t') + ansi::decode(t->Title.bytes()));
    }
    window.setWindowTitle(doc.Caption());
    window.statusBar()->showMessage(QStringLiteral("%1 topics").arg(doc.Topics.Count()));
    window.show();
    return app.exec();
}
