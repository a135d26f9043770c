/*
 * Replaces a menu's tail with one item per tool after the fixed items; each item carries its list
 * position and passes it to the callback.
 */
#include "toolsmenu.h"

#include "mainwindow/mainsettings.h"

#include <QAction>
#include <QMenu>

void rebuildToolsMenu(QMenu* menu, int fixedItems, const QStringList& tools,
                      std::function<void(int)> run)
{
    const QList<QAction*> actions = menu->actions();
    for (qsizetype i = fixedItems; i < actions.size(); ++i) {
        menu->removeAction(actions[i]);
        // Only actions the menu owns are deleted; actions owned elsewhere are just detached.
        if (actions[i]->parent() == menu)
            actions[i]->deleteLater();
    }
    if (tools.isEmpty())
        return;
    menu->addSeparator();
    for (int i = 0; i < tools.size(); ++i) {
        QAction* item = menu->addAction(toolTitle(tools[i]));
        item->setData(i);
        QObject::connect(item, &QAction::triggered, menu, [run, i] { run(i); });
    }
}
