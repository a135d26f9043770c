// libFuzzer target for the builds: bytes read as a project go through the
// WinHelp topic file, every HTML page and the contents sitemap (the same
// bytes read as a contents file). Whatever the project holds:
// - the topic file is one RTF document, its braces balanced, unless a bad
//   [href=] stops the build with its message;
// - a page is built unless the topic is in the editor's layout and names a
//   font or colour its tables lack (then the export stops with a message);
// - no crash, no read out of bounds, no hang, nothing written or started.
#include "document/projectfile.h"
#include "editing/rtflayout.h"
#include "html/htmlpage.h"
#include "html/htmlproject.h"
#include "html/rtf2html.h"
#include "winhelp/topicrtf.h"

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>

namespace
{

// The document's group opens first and closes last; nothing lies outside it.
bool oneBalancedDocument(const QByteArrayList& lines)
{
    qsizetype depth = 0;
    bool closed = false;
    for (const QByteArray& line : lines) {
        for (qsizetype i = 0; i < line.size(); ++i) {
            const char c = line[i];
            if (closed)
                return false;
            if (c == '\\')
                ++i;
            else if (c == '{')
                ++depth;
            else if (c == '}' && --depth == 0)
                closed = true;
            else if (depth == 0)
                return false;
        }
    }
    return closed;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static int argc = 1;
    static char arg0[] = "fuzz_build";
    static char* argv[] = {arg0, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    Q_UNUSED(app);

    const QByteArrayView bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    TProjectData project;
    if (!parseProject(bytes, project).isEmpty() || project.Topics.Count() == 0)
        return 0;

    LogLines log;
    try {
        if (!oneBalancedDocument(buildTopicFile(project.Topics, log)))
            std::abort();
    } catch (const WinHelpBuildError&) {
        // A bad [href=] stops the build; its message names it.
    }

    HtmlPageSettings settings;
    settings.exportFolder = QStringLiteral("/nonexistent/export");
    settings.converterPath = QStringLiteral("/nonexistent/bmptopng.exe");
    settings.run = [](const QString&, const QString&, const QStringList&) -> bool {
        std::abort(); // no converter exists, so none may be started
    };
    HtmlPageWriter writer(project, settings, log);
    for (int i = 0; i < project.Topics.Count(); ++i) {
        try {
            writer.BuildTopicPage(i);
        } catch (const RtfToHtmlError&) {
            if (!rtf::isEditorLayout(project.Topics.Get(i)->Text))
                std::abort(); // normalized text always converts
        }
    }
    SitemapContents(bytes, project.Topics);
    return 0;
}
