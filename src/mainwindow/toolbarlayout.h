#pragma once

#include "platform/settingsstore.h"

#include <QList>

class QMainWindow;
class QToolBar;

// Stores and restores where each toolbar sits, in the group
// "Toolbars/<object name>": "Visible", "DockedTo", "DockRow", "DockPos" and
// the floating rectangle "FloatLeft", "FloatTop", "FloatRight", "FloatBottom",
// "FloatRightX".
//
// The window's dock areas map onto Qt's four toolbar areas: "DockTop" (and
// "DockRt", the top of the client panel) is the top area, "DockLeft",
// "DockLt" and "DockLb" (the side panel's) the left one, "Dock971" (the
// client panel's right edge) the right one and "DockRb" the bottom one.
// Qt writes back the first name of each area. "nil" means floating.
namespace toolbarlayout
{

struct Place {
    QString dockedTo = QStringLiteral("DockTop");
    int row = 0;
    int pos = 0;
    bool visible = true;
};

// Puts the toolbars into the window, in their stored places or, where none
// is stored, the given defaults (same order as the toolbars).
void restore(QMainWindow& window, const QList<QToolBar*>& toolbars, const QList<Place>& defaults,
             const SettingsStore& store);
void save(const QMainWindow& window, const QList<QToolBar*>& toolbars, SettingsStore& store);

// The stored place of a toolbar as the window holds it now.
Place currentPlace(const QMainWindow& window, QToolBar* toolbar);

} // namespace toolbarlayout
