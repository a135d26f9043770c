// The file commands: new, open, save, save as, the recent files, the save
// question.

#include "main.h"

#include "document/projectfile.h"
#include "mainwindow/actions.h"
#include "mainwindow/topicgrid.h"
#include "platform/prompter.h"

#include <QFileInfo>
#include <QTimer>

// Returns false only on Cancel or on a save that fails or is cancelled; the commands that call it
// then give up.
bool TMainForm::ConfirmSave()
{
    // Closed before the modified check, so an edit still open in a grid cell is ended before the
    // question is decided.
    grid->closeCellEditor();
    if (!Doc.isModified())
        return true;
    const auto answer = m_prompter.message(
        QStringLiteral("Save changes to ") + Doc.FileName + QLatin1Char('?'), AppTitle,
        Prompter::Yes | Prompter::No | Prompter::Cancel, Prompter::Icon::Question);
    if (answer == Prompter::Cancel)
        return false;
    // Yes goes through FileSave, which turns into Save As for an untitled project; cancelling that
    // dialog returns false and so cancels the caller as well.
    if (answer == Prompter::Yes)
        return FileSave();
    return true;
}

void TMainForm::FileNew()
{
    if (!ConfirmSave())
        return;
    grid->closeCellEditor();
    Doc.NewDocument(Prefs.IdMode, Prefs.IdIncrement);
    FillTopicGrid(false);
    fillEmptyEditor();
    ShowTopic(0);
}

void TMainForm::FileOpen()
{
    if (!ConfirmSave())
        return;
    // An empty optional means the dialog was cancelled.
    const auto path = askFileToOpen(QStringLiteral("Open Help Project"),
                                    QStringLiteral("Quillory Projects|*.qlp"));
    if (!path)
        return;
    LoadProject(*path);
}

std::optional<QString> TMainForm::askFileToOpen(const QString& title, const QString& filter)
{
    Prompter::FileDialog dialog;
    dialog.title = title;
    dialog.filter = filter;
    dialog.initialDir = m_dialogDir;
    dialog.mustExist = true;
    const auto path = m_prompter.openFile(dialog);
    // Only a chosen file moves the remembered folder; a cancel keeps the old one for the next
    // dialog.
    if (path)
        m_dialogDir = QFileInfo(*path).absolutePath();
    return path;
}

bool TMainForm::FileSave()
{
    // An untitled project has no file to write to, so Save asks for a name first.
    if (Doc.FileName == TProjectDocument::Untitled)
        return FileSaveAs();
    // The lambda bounds the busy cursor to the work itself, so the normal cursor is back before
    // any error message box appears.
    const QString error = [this] {
        BusyCursor busy;
        grid->closeCellEditor();
        StoreEditorText();
        return Doc.SaveProject();
    }();
    if (!error.isEmpty()) {
        reportError(error);
        return false;
    }
    return true;
}

bool TMainForm::FileSaveAs()
{
    Prompter::FileDialog dialog;
    dialog.title = QStringLiteral("Save Project As...");
    dialog.filter = QStringLiteral("Quillory Project  (*.qlp)|*.qlp");
    dialog.initialDir = m_dialogDir;
    dialog.initialName = Doc.FileName;
    dialog.defaultSuffix = QStringLiteral("qlp");
    dialog.confirmOverwrite = true;
    const auto path = m_prompter.saveFile(dialog);
    if (!path)
        return false;
    QString chosen = *path;
    // "report" becomes "report.qlp", while "report.txt" keeps its own suffix.
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += QStringLiteral(".qlp");
    // A folder, device or pipe there is refused before the project takes its name.
    if (const QString problem = saveTargetProblem(chosen); !problem.isEmpty()) {
        reportError(problem);
        return false;
    }
    // The name is set only after the target passes the check. FileSave then sees a real name and
    // does not loop back into Save As.
    Doc.SetFileName(chosen);
    return FileSave();
}

void TMainForm::MRUList1MRUItemClick(const QString& fileName)
{
    if (!ConfirmSave())
        return;
    LoadProject(fileName);
}

void TMainForm::LoadProject(const QString& path)
{
    // The project open before is freed once the new one shows.
    auto previous = std::make_shared<TProjectData>();
    const auto result = [&] {
        BusyCursor busy;
        grid->closeCellEditor();
        return Doc.LoadProject(path, previous.get());
    }();
    // The empty lambda only holds a copy of the pointer. When the timer fires after the current
    // event handling, that copy goes and the old project data is freed with it.
    QTimer::singleShot(0, this, [previous] {});
    // A NoFile result ends the command without a message.
    if (result.status == TProjectDocument::LoadStatus::NoFile)
        return;
    if (result.status == TProjectDocument::LoadStatus::Failed) {
        reportError(result.message);
        return;
    }
    showNewProject();
    // Cleared only after the grid and editor are filled, so the loaded project starts unmodified
    // whatever those steps set.
    Doc.SetModified(false);
}

void TMainForm::showNewProject()
{
    // An empty project has no topic to show, so the grid is filled without one and the editor is
    // left blank.
    if (Doc.Topics.Count() > 0) {
        FillTopicGrid(true);
    } else {
        FillTopicGrid(false);
        fillEmptyEditor();
    }
    focusEditorOrProperties();
}

void TMainForm::reportError(const QString& message)
{
    m_prompter.message(message, AppTitle, Prompter::Ok, Prompter::Icon::Error);
}
