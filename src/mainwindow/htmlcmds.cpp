// The HTML build's commands: export, compile and preview.

#include "main.h"

#include "html/htmlcompile.h"
#include "html/htmlpage.h"
#include "html/htmlproject.h"
#include "html/report.h"
#include "html/ui/reportbox.h"
#include "mainwindow/actions.h"
#include "platform/ansicodec.h"
#include "platform/process.h"
#include "platform/prompter.h"
#include "winhelp/ui/errorlog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTextCursor>
#include <QToolBar>

namespace
{

// A failure at the end of the log is scrolled into view, even below a log
// that was shown from its start.
void logFailure(TErrorBox& log, const QByteArray& line)
{
    // The log is scrolled after the line is added, so the new last line is the one brought into
    // view.
    log.AddLogLine(line);
    log.Memo->moveCursor(QTextCursor::End);
    log.Memo->ensureCursorVisible();
}

} // namespace

void TMainForm::createHtmlCommands()
{
    // Each HTML command gets its status hint from makeAction and a separate tooltip for its
    // toolbar button.
    auto make = [this](const char* name, const char* caption, const char* hint,
                       const char* iconName, const char* buttonHint) {
        QAction* a = makeAction(this, name, caption, hint, iconName);
        a->setToolTip(QString::fromUtf8(buttonHint));
        return a;
    };
    ExportHtmlAct = make("ExportHtmlAct", "&Export HTML", "Export HTML files", "exporthtml",
                         "Export Html Files");
    CompileHtmlAct =
        make("CompileHtmlAct", "Compile &HTML", "Compile html", "compilehtml", "Compile Html");
    PreviewHtmlAct = make("PreviewHtmlAct", "Pre&view HTML file",
                          "Show current topic with Html Help", "previewhtml", "Preview Html File");
    ReportItem = makeAction(this, "ReportItem", "&Report...", "Generate list of topics");
    connect(ExportHtmlAct, &QAction::triggered, this, &TMainForm::ExportBtnClick);
    connect(CompileHtmlAct, &QAction::triggered, this, &TMainForm::RunWebBtnClick);
    connect(PreviewHtmlAct, &QAction::triggered, this, &TMainForm::ShowHtmlBtnClick);
    connect(ReportItem, &QAction::triggered, this, &TMainForm::Report1Click);
    // With an empty program, the first argument goes to the free ShellOpen. Otherwise the program
    // is started detached, so the window never waits for the viewer.
    ShellOpen = [](const QString& program, const QStringList& arguments) {
        if (program.isEmpty())
            return ::ShellOpen(arguments.value(0));
        return QProcess::startDetached(program, arguments);
    };
}

bool TMainForm::chooseExportFolder(const QString& startFolder)
{
    const auto folder = m_prompter.chooseFolder(
        QStringLiteral("Select Directory for exported files:"), startFolder);
    if (!folder)
        return false;
    // The folder is stored through exportFolderSetting; exportFolderPath turns Doc.HtmlPath back
    // into a folder whenever the export or preview needs it.
    Doc.SetExportFolder(exportFolderSetting(*folder));
    return true;
}

bool TMainForm::ExportBtnClick()
{
    if (Doc.FileName == TProjectDocument::Untitled)
        FileSaveAs(); // the export goes on whatever the outcome
    // The dialog starts in the last export folder, or in the project's folder when none is set
    // yet.
    const QString start = Doc.HtmlPath.isEmpty() ? QFileInfo(Doc.FileName).absolutePath()
                                                 : exportFolderPath(Doc.HtmlPath);
    // Cancelling the folder dialog returns false, which RunWebBtnClick takes as a reason not to
    // compile.
    if (!chooseExportFolder(start))
        return false;
    return exportHtml();
}

bool TMainForm::exportHtml()
{
    // The lambda limits the busy cursor to the export itself, so the cursor is restored before any
    // error message appears.
    const HtmlExportResult result = [this] {
        BusyCursor busy;
        // The editor's text goes into the current topic first, so the export includes edits not
        // yet stored.
        StoreEditorText();
        // The export's lines start the log, as every build's do.
        ErrorBox->Clear();
        HtmlExportOptions options;
        // Processing events before each topic keeps the window painting and responsive during a
        // long export.
        options.beforeTopic = [](int, int) { QApplication::processEvents(); };
        return ExportHtmlProject(Doc, Doc.FileName, exportFolderPath(Doc.HtmlPath), *ErrorBox,
                                 options);
    }();
    // Returning false also stops RunWebBtnClick before it runs the compiler.
    if (!result.ok()) {
        reportError(result.error);
        return false;
    }
    return true;
}

void TMainForm::RunWebBtnClick()
{
    // Without a compiler file at the stored path, the options dialog is offered. The build goes on
    // only if a file exists there afterwards.
    if (!QFileInfo(Prefs.HhcPath).isFile()) {
        Options2Click();
        if (!QFileInfo(Prefs.HhcPath).isFile())
            return;
    }
    BusyCursor busy(statusBar());
    busy.show(QStringLiteral("Generating Html Files"));
    ErrorBox->Clear();
    const QString base = htmlBaseName(Doc.FileName);
    // The path is recomputed on each call because ExportBtnClick can change Doc.HtmlPath between
    // the first use and the compile.
    const auto hhp = [&] {
        return QDir(exportFolderPath(Doc.HtmlPath)).filePath(base + QStringLiteral(".hhp"));
    };
    // If an .hhp file already exists in the known folder, the project is exported straight there.
    // Otherwise the user picks a folder first.
    const bool known = !Doc.HtmlPath.isEmpty() && QFileInfo(hhp()).isFile();
    if (!(known ? exportHtml() : ExportBtnClick()))
        return;
    if (Doc.ShowErrorLog)
        ErrorBox->show();
    busy.show(QStringLiteral("Running Html Help Compiler"));
    const HtmlCompileResult compiled = CompileHtmlProject(Prefs.HhcPath, hhp(), *ErrorBox);
    // After compiling, the log goes back to its top so its first lines show; a later display
    // failure is scrolled into view again by logFailure.
    ErrorBox->Memo->moveCursor(QTextCursor::Start);
    ErrorBox->Memo->ensureCursorVisible();
    // Showing the compiled help needs the project's ShowHelp flag and a current topic.
    if (!Doc.ShowHelp || Doc.CurrentTopic < 0)
        return;
    // The compiled file is opened at the current topic's page, named from the topic's number by
    // topicPageName.
    if (compiled.produced)
        showHtml(compiled.chmPath,
                 QString::fromLatin1(topicPageName(Doc.Topics.Get(Doc.CurrentTopic)->Number)));
    else
        logFailure(*ErrorBox, "    Error - Unable to display help file");
}

void TMainForm::ShowHtmlBtnClick()
{
    // Preview needs a current topic. A project with no export folder asks for one, starting in the
    // project's folder.
    if (Doc.CurrentTopic < 0)
        return;
    if (Doc.HtmlPath.isEmpty() && !chooseExportFolder(QFileInfo(Doc.FileName).absolutePath()))
        return;
    StoreEditorText();
    ErrorBox->Clear();
    const QString folder = exportFolderPath(Doc.HtmlPath);
    HtmlPageSettings settings;
    settings.exportFolder = folder;
    // An untitled project has no folder of its own, so projectFolder stays empty.
    if (Doc.FileName != TProjectDocument::Untitled)
        settings.projectFolder = QFileInfo(Doc.FileName).absolutePath();
    HtmlPageWriter writer(Doc, settings, *ErrorBox);
    const QString page = QDir(folder).filePath(
        QString::fromLatin1(topicPageName(Doc.Topics.Get(Doc.CurrentTopic)->Number)));
    QString error;
    // WriteTopicPage can fail by returning a message or by throwing; both cases end in the same
    // error message.
    try {
        error = writer.WriteTopicPage(Doc.CurrentTopic, page);
    } catch (const std::exception& e) {
        error = QString::fromLocal8Bit(e.what());
    }
    if (!error.isEmpty()) {
        reportError(error);
        return;
    }
    // An empty compiled-file path makes showHtml open the page on its own.
    showHtml(QString(), page);
}

void TMainForm::showHtml(const QString& chmPath, const QString& page)
{
#ifdef Q_OS_WIN
    // hh.exe gets either the page alone or the compiled file joined to the page by "::/".
    const QString target = chmPath.isEmpty() ? page : chmPath + QStringLiteral("::/") + page;
    if (ShellOpen(QStringLiteral("hh.exe"), {target}))
        return;
#else
    if (chmPath.isEmpty()) {
        // A single page opens in the desktop's browser.
        if (ShellOpen(QString(), {page}))
            return;
    } else {
        // Given the file alone, a viewer opens the default topic it names.
        for (const char* viewer : {"xchm", "kchmviewer"}) {
            // Each viewer is looked up on the search path; the first one that is found and starts
            // ends the search.
            const QString program = QStandardPaths::findExecutable(QLatin1String(viewer));
            if (!program.isEmpty() && ShellOpen(program, {chmPath}))
                return;
        }
    }
#endif
    // When every way of showing it fails, the file shown is the compiled one if there is one, else
    // the page. It goes to the log in ANSI bytes and to the hint panel.
    const QString shown = QDir::toNativeSeparators(chmPath.isEmpty() ? page : chmPath);
    logFailure(*ErrorBox, "    Error - Unable to display help file " + ansi::encode(shown));
    setHint(QStringLiteral("Unable to display ") + shown);
}

void TMainForm::vHTMLTbarClick()
{
    // Shows the HTML toolbar when hidden and hides it when shown.
    HtmlTbar->setVisible(HtmlTbar->isHidden());
}

void TMainForm::Report1Click()
{
    TReportBox box(m_prompter, this);
    if (box.exec() != QDialog::Accepted)
        return;
    BusyCursor busy;
    StoreEditorText();
    // Topics are read after the editor's text is stored, so the report includes current edits. A
    // nonempty return from WriteReport is an error message.
    const QByteArray report =
        BuildReport(Doc.Topics, box.columns(), box.outputType(), box.labels->isChecked());
    if (const QString error = WriteReport(toLocalPath(box.fname->text()), report); !error.isEmpty())
        reportError(error);
}
