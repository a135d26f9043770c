// The project settings and help window definitions commands.

#include "main.h"

#include "mainwindow/actions.h"
#include "winhelp/ui/project.h"
#include "winhelp/ui/windowbox.h"

#include <QAction>

// Creates the project menu items and toolbar buttons. Each command's item and button are wired to
// the same handler, so both open the same dialog.
void TMainForm::createProjectCommands()
{
    ProjectWindowsItem = makeAction(this, "ProjectWindowsItem", "&Windows...", "Project Windows",
                                    nullptr, QKeySequence(Qt::CTRL | Qt::Key_W));
    ProjectOptionsItem = makeAction(this, "ProjectOptionsItem", "&Options...", "Project Options",
                                    nullptr, QKeySequence(Qt::CTRL | Qt::Key_P));
    ProjectOptionsBtn = makeAction(this, "ProjectOptionsBtn", "Project Options", "Project Options",
                                   "projectoptions");
    WindowsBtn = makeAction(this, "WindowsBtn", "Windows", "Windows", "windows");
    for (QAction* a : {ProjectOptionsItem, ProjectOptionsBtn})
        connect(a, &QAction::triggered, this, &TMainForm::Options1Click);
    for (QAction* a : {ProjectWindowsItem, WindowsBtn})
        connect(a, &QAction::triggered, this, &TMainForm::Windows1Click);
}

// The settings are edited in a dialog loaded from the document. Only OK stores them back and marks
// the document modified; Cancel leaves the document as it was, whatever was typed.
void TMainForm::Options1Click()
{
    TProjectBox box(m_prompter, Doc.FileName, this);
    box.load(Doc);
    if (box.exec() != QDialog::Accepted)
        return;
    box.store(Doc);
    Doc.SetModified(true);
}

void TMainForm::Windows1Click()
{
    TWindowBox box(m_prompter, this);
    box.load(Doc.WindowDefs);
    if (box.exec() != QDialog::Accepted)
        return;
    // The whole list of window definitions is replaced by the dialog's list.
    Doc.WindowDefs = box.definitions();
    Doc.SetModified(true);
}
