// Find and replace, in the current topic and in every topic of the project.

#include "main.h"

#include "mainwindow/actions.h"

#include <QAction>

void TMainForm::createFindCommands()
{
    FindAct = makePlaceholder(this, "FindAct", "&Find...", "Find text", "find",
                              QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    FindAct->setToolTip(QStringLiteral("Find"));
    FindNextAct = makePlaceholder(this, "FindNextAct", "Find &Next", "Find Next", nullptr,
                                  QKeySequence(Qt::Key_F3));
    ReplaceAct = makePlaceholder(this, "ReplaceAct", "R&eplace && Find Next",
                                 "Replace and find next", nullptr, QKeySequence(Qt::Key_F4));
}
