// The WinHelp build's commands: compile and show the help file.

#include "main.h"

#include "mainwindow/errorlog.h"
#include "mainwindow/propgrid.h"
#include "mainwindow/topicgrid.h"
#include "platform/ansicodec.h"
#include "platform/process.h"
#include "platform/prompter.h"
#include "winhelp/helpproject.h"
#include "winhelp/winhelpbuild.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QScreen>
#include <QStatusBar>

void TMainForm::createWinHelpCommands()
{
    CompileAct = new QAction(QIcon(QStringLiteral(":/icons/compile")),
                             QStringLiteral("&Compile WinHelp"), this);
    CompileAct->setShortcut(QKeySequence(Qt::Key_F9));
    CompileAct->setStatusTip(QStringLiteral("Compile current project"));
    CompileAct->setToolTip(QStringLiteral("Compile"));
    ShowHelpAct = new QAction(QIcon(QStringLiteral(":/icons/showhelp")),
                              QStringLiteral("&Show WinHelp"), this);
    ShowHelpAct->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F9));
    ShowHelpAct->setStatusTip(QStringLiteral("Display help file with WinHelp"));
    ShowHelpAct->setToolTip(QStringLiteral("Show Help File"));
    connect(CompileAct, &QAction::triggered, this, &TMainForm::Compile);
    connect(ShowHelpAct, &QAction::triggered, this, &TMainForm::ShowBtn1Click);
}

void TMainForm::Compile()
{
    StoreEditorText();
    if (Doc.Topics.Count() == 0 || Doc.Topics.Get(0)->Text.isEmpty())
        return;
    // A project that was never saved has no folder for the help project
    // file and the help file: without a name there is nothing to build.
    if (Doc.FileName == TProjectDocument::Untitled && !FileSaveAs())
        return;
    if (!QFileInfo(toLocalPath(Prefs.CompilerPath)).isFile()) {
        Options2Click();
        if (!QFileInfo(toLocalPath(Prefs.CompilerPath)).isFile())
            return;
    }
    if (!isHelpCompilerName(Prefs.CompilerPath))
        return;

    QApplication::setOverrideCursor(Qt::WaitCursor);
    auto status = [this](const QString& text) {
        statusBar()->showMessage(text);
        statusBar()->repaint();
    };
    status(QStringLiteral("CREATING OUTPUT FILE"));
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
    options.baseName = randomBaseName();
    options.compilerPath = Prefs.CompilerPath;
    options.status = status;
    options.showHelpFile = [this] {
        const TTopic* current =
            Doc.CurrentTopic >= 0 ? Doc.Topics.Get(Doc.CurrentTopic) : Doc.Topics.Get(0);
        showHelpFile(Doc, Doc.FileName, current->Number, quintptr(winId()), *ErrorBox);
    };
    const WinHelpBuildResult result = runWinHelpBuild(Doc, options, *ErrorBox);

    statusBar()->clearMessage();
    QApplication::restoreOverrideCursor();
    // Topics without a context string have their default one now.
    gridModel->reset();
    grid->setCurrentIndex(gridModel->index(Doc.CurrentTopic, 0));
    grid2Model->refresh();
    if (result.status == WinHelpBuildResult::Failed)
        reportError(result.error);
}

void TMainForm::ShowBtn1Click()
{
    if (Doc.FileName == TProjectDocument::Untitled || Doc.HelpFile.isEmpty() ||
        Doc.CurrentTopic < 0) {
        m_prompter.beep();
        return;
    }
    const QString path = helpFilePath(Doc.HelpFile.bytes(), Doc.FileName);
    QString whyNot;
    if (!QFileInfo(path).isFile()) {
        m_prompter.beep();
        return;
    }
    if (!ShowHelpViewer(path, Doc.Topics.Get(Doc.CurrentTopic)->Number, quintptr(winId()),
                        &whyNot)) {
        m_prompter.beep();
        ErrorBox->AddLogLine("    Error - Unable to display help file: " + ansi::encode(whyNot));
    }
}
