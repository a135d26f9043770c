// The WinHelp build's commands: compile and show the help file.

#include "main.h"

#include "mainwindow/actions.h"
#include "mainwindow/propgrid.h"
#include "mainwindow/topicgrid.h"
#include "platform/ansicodec.h"
#include "platform/process.h"
#include "platform/prompter.h"
#include "winhelp/helpproject.h"
#include "winhelp/import.h"
#include "winhelp/ui/errorlog.h"
#include "winhelp/winhelpbuild.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QScreen>
#include <QStatusBar>

void TMainForm::createWinHelpCommands()
{
    // F9 compiles and Ctrl+F9 shows the help file.
    CompileAct = makeAction(this, "CompileAct", "&Compile WinHelp", "Compile current project",
                            "compile", QKeySequence(Qt::Key_F9));
    CompileAct->setToolTip(QStringLiteral("Compile"));
    ShowHelpAct = makeAction(this, "ShowHelpAct", "&Show WinHelp", "Display help file with WinHelp",
                             "showhelp", QKeySequence(Qt::CTRL | Qt::Key_F9));
    ShowHelpAct->setToolTip(QStringLiteral("Show Help File"));
    connect(CompileAct, &QAction::triggered, this, &TMainForm::Compile);
    connect(ShowHelpAct, &QAction::triggered, this, &TMainForm::ShowBtn1Click);
    ExportRtfAct = makePlaceholder(this, "ExportRtfAct", "&Export RTF + HPJ...",
                                   "Export Rich Text and Help Project files");
    ImportRtfAct = makeAction(this, "ImportRtfAct", "Import WinHelp Project...",
                              "Read a WinHelp project and its RTF files into a new project");
    connect(ImportRtfAct, &QAction::triggered, this, &TMainForm::ImportWinHelpProject);
}

void TMainForm::ImportWinHelpProject()
{
    StoreEditorText();
    // A refusal at the save prompt ends the import before any file is chosen.
    if (!ConfirmSave())
        return;
    const auto path = askFileToOpen(QStringLiteral("Import WinHelp Project"),
                                    QStringLiteral("Help Projects|*.hpj"));
    if (!path)
        return;
    // The import goes into a separate project, so a failed import leaves Doc as it was.
    TProjectData imported;
    // The lambda ends the BusyCursor's lifetime before reportError runs.
    const HelpImportResult result = [&] {
        BusyCursor busy;
        ErrorBox->Clear();
        // The log starts with the imported file's name, encoded to the code page.
        ErrorBox->AddLogLine(ansi::encode(QFileInfo(*path).fileName()));
        return importHelpProject(*path, imported, *ErrorBox);
    }();
    if (!result.ok) {
        reportError(result.error);
        return;
    }
    grid->closeCellEditor();
    Doc.ClearDocument();
    // Only the TProjectData part of Doc is replaced; the file name and modified flag are set
    // separately afterwards.
    static_cast<TProjectData&>(Doc) = std::move(imported);
    Doc.SetFileName(TProjectDocument::Untitled);
    showNewProject();
    // Kept nowhere yet: closing asks to save it.
    Doc.SetModified(true);
    ErrorBox->show();
}

void TMainForm::Compile()
{
    StoreEditorText();
    // No topics, or a first topic with no text, ends the command silently.
    if (Doc.Topics.Count() == 0 || Doc.Topics.Get(0)->Text.isEmpty())
        return;
    // A project that was never saved has no folder for the help project
    // file and the help file: without a name there is nothing to build.
    if (Doc.FileName == TProjectDocument::Untitled && !FileSaveAs())
        return;
    // A missing compiler opens the Options dialog once, and the path is checked again afterwards.
    if (!QFileInfo(toLocalPath(Prefs.CompilerPath)).isFile()) {
        Options2Click();
        if (!QFileInfo(toLocalPath(Prefs.CompilerPath)).isFile()) {
            setHint(QStringLiteral("Not compiled: no help compiler is set in the preferences"));
            return;
        }
    }
    // The file exists but is not accepted as the help compiler, so the build is refused with its
    // name in the hint.
    if (!isHelpCompilerName(Prefs.CompilerPath)) {
        setHint(QStringLiteral("Not compiled: the help compiler must be HCRTF.EXE, not %1")
                    .arg(QFileInfo(toLocalPath(Prefs.CompilerPath)).fileName()));
        return;
    }

    // The lambda bounds the busy cursor; the status callback captures busy by reference and is
    // used only inside runWinHelpBuild.
    const WinHelpBuildResult result = [this] {
        BusyCursor busy(statusBar());
        busy.show(QStringLiteral("CREATING OUTPUT FILE"));
        ErrorBox->Clear();
        // The log sits at the top edge of the screen during every build.
        if (const QScreen* screen = ErrorBox->screen())
            ErrorBox->move(ErrorBox->x(), screen->availableGeometry().top());
        if (Doc.ShowErrorLog) {
            ErrorBox->show();
            ErrorBox->repaint();
        }

        WinHelpBuildOptions options;
        options.projectFile = Doc.FileName;
        options.tempFolder = TempFolder();
        options.projectFolder = folderOf(Doc.FileName);
        // Each build gets a fresh random base name.
        options.baseName = randomBaseName();
        options.compilerPath = Prefs.CompilerPath;
        options.status = [&busy](const QString& text) { busy.show(text); };
        options.showHelpFile = [this] {
            // Falls back to topic 0, which the check at the top of Compile guarantees exists.
            const TTopic* current =
                Doc.CurrentTopic >= 0 ? Doc.Topics.Get(Doc.CurrentTopic) : Doc.Topics.Get(0);
            showHelpFile(Doc, Doc.FileName, current->Number, quintptr(winId()), *ErrorBox);
        };
        return runWinHelpBuild(Doc, options, *ErrorBox);
    }();
    // Topics without a context string have their default one now.
    gridModel->reset();
    grid->setCurrentIndex(gridModel->index(Doc.CurrentTopic, 0));
    grid2Model->refresh();
    // Only a failed build is reported; other outcomes leave their messages in the log.
    if (result.status == WinHelpBuildResult::Failed)
        reportError(result.error);
}

void TMainForm::ShowBtn1Click()
{
    // An unsaved project, no help file name, or no current topic gives a beep and a hint.
    if (Doc.FileName == TProjectDocument::Untitled || Doc.HelpFile.isEmpty() ||
        Doc.CurrentTopic < 0) {
        m_prompter.beep();
        setHint(QStringLiteral("No help file to show: save and compile the project first"));
        return;
    }
    const QString path = helpFilePath(Doc.HelpFile.bytes(), Doc.FileName);
    QString whyNot;
    // The help file is looked for next to the project; if it was never built, the hint shows its
    // path with native separators.
    if (!QFileInfo(path).isFile()) {
        m_prompter.beep();
        setHint(QStringLiteral("No help file to show: %1 was not compiled yet")
                    .arg(QDir::toNativeSeparators(path)));
        return;
    }
    // When the viewer cannot start, the reason in whyNot is written to the error log.
    if (!ShowHelpViewer(path, Doc.Topics.Get(Doc.CurrentTopic)->Number, quintptr(winId()),
                        &whyNot)) {
        m_prompter.beep();
        ErrorBox->AddLogLine("    Error - Unable to display help file: " + ansi::encode(whyNot));
    }
}
