#pragma once

#include <QStringList>
#include <functional>

class QMenu;

// Removes every item after the first `fixedItems` of the menu, then appends a
// separator and one item per tool when there are any. Choosing an item calls
// `run` with the tool's position in the list.
void rebuildToolsMenu(QMenu* menu, int fixedItems, const QStringList& tools,
                      std::function<void(int)> run);
