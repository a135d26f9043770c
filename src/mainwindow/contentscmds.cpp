// The contents editor command.

#include "main.h"

#include "mainwindow/actions.h"

#include <QAction>

void TMainForm::createContentsCommands()
{
    ContentsEditorItem = makePlaceholder(this, "ContentsEditorItem", "&Contents Editor...",
                                         "Contents File Editor", nullptr, QKeySequence(Qt::Key_F6));
    ContentsBtn =
        makePlaceholder(this, "ContentsBtn", "Contents Editor", "Contents Editor", "contents");
}
