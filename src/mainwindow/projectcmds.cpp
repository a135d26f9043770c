// The project settings and help window definitions commands.

#include "main.h"

#include "mainwindow/actions.h"

#include <QAction>

void TMainForm::createProjectCommands()
{
    ProjectWindowsItem =
        makePlaceholder(this, "ProjectWindowsItem", "&Windows...", "Project Windows", nullptr,
                        QKeySequence(Qt::CTRL | Qt::Key_W));
    ProjectOptionsItem =
        makePlaceholder(this, "ProjectOptionsItem", "&Options...", "Project Options", nullptr,
                        QKeySequence(Qt::CTRL | Qt::Key_P));
    ProjectOptionsBtn = makePlaceholder(this, "ProjectOptionsBtn", "Project Options",
                                        "Project Options", "projectoptions");
    WindowsBtn = makePlaceholder(this, "WindowsBtn", "Windows", "Windows", "windows");
}
