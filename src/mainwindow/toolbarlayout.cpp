/*
 * Saves and restores each toolbar's place in a main window as settings under "Toolbars/<object
 * name>/". save records visibility, an area name, a row and a position for each toolbar through
 * currentPlace, plus floating geometry. restore reads these back, falling back to the given
 * defaults when no DockedTo is stored. It then adds the toolbars area by area and row by row, with
 * a break before each further row. A floating toolbar is stored as "nil" and comes back docked at
 * the top.
 */
#include "toolbarlayout.h"

#include "mainwindow/mainsettings.h"

#include <QMainWindow>
#include <QToolBar>
#include <algorithm>
#include <map>

namespace toolbarlayout
{

namespace
{

// Several stored names map to one area; "nil" and any unknown name give the top area.
Qt::ToolBarArea areaOf(const QString& name)
{
    if (name == QLatin1String("DockLeft") || name == QLatin1String("DockLt") ||
        name == QLatin1String("DockLb"))
        return Qt::LeftToolBarArea;
    if (name == QLatin1String("Dock971"))
        return Qt::RightToolBarArea;
    if (name == QLatin1String("DockRb"))
        return Qt::BottomToolBarArea;
    return Qt::TopToolBarArea; // DockTop, DockRt, and floating toolbars dock here
}

// Each area writes back a single name, so a toolbar read as "DockLt" is saved as "DockLeft".
QString nameOf(Qt::ToolBarArea area)
{
    switch (area) {
    case Qt::LeftToolBarArea:
        return QStringLiteral("DockLeft");
    case Qt::RightToolBarArea:
        return QStringLiteral("Dock971");
    case Qt::BottomToolBarArea:
        return QStringLiteral("DockRb");
    default:
        return QStringLiteral("DockTop");
    }
}

QString key(const QToolBar* tb, const char* value)
{
    return QStringLiteral("Toolbars/") + tb->objectName() + QLatin1Char('/') + QLatin1String(value);
}

bool horizontal(Qt::ToolBarArea area)
{
    return area == Qt::TopToolBarArea || area == Qt::BottomToolBarArea;
}

} // namespace

Place currentPlace(const QMainWindow& window, QToolBar* tb)
{
    Place p;
    p.visible = !tb->isHidden();
    // A floating toolbar keeps the default row and position of Place.
    if (tb->isFloating()) {
        p.dockedTo = QStringLiteral("nil");
        return p;
    }
    const Qt::ToolBarArea area = window.toolBarArea(tb);
    p.dockedTo = nameOf(area);
    // Rows are the distinct lines the area's toolbars sit on, counted from the
    // window's centre outwards as Qt lays them.
    const bool across = horizontal(area);
    QList<int> lines;
    for (QToolBar* other : window.findChildren<QToolBar*>()) {
        if (other->isFloating() || window.toolBarArea(other) != area || other->isHidden())
            continue;
        // Lines are y values for top and bottom toolbars and x values for left and right ones.
        const int line = across ? other->y() : other->x();
        if (!lines.contains(line))
            lines << line;
    }
    std::sort(lines.begin(), lines.end());
    // Reversing makes row 0 the largest coordinate: bottom toolbars at y 500 and 530 get rows 1
    // and 0.
    if (area == Qt::BottomToolBarArea || area == Qt::RightToolBarArea)
        std::reverse(lines.begin(), lines.end());
    const int line = across ? tb->y() : tb->x();
    // A hidden toolbar's line is not collected, so indexOf gives -1 and qMax turns that into row
    // 0.
    p.row = qMax(0, int(lines.indexOf(line)));
    p.pos = across ? tb->x() : tb->y();
    return p;
}

void restore(QMainWindow& window, const QList<QToolBar*>& toolbars, const QList<Place>& defaults,
             const SettingsStore& store)
{
    struct Item {
        QToolBar* tb;
        Place place;
    };
    // The map orders entries by area, then row. Floating toolbars use row 1000, which places them
    // after every docked row of the top area.
    std::map<std::pair<int, int>, std::vector<Item>> rows; // (area, row) -> toolbars
    for (qsizetype i = 0; i < toolbars.size(); ++i) {
        QToolBar* tb = toolbars[i];
        Place p = defaults.value(i);
        // A stored DockedTo overrides the default place, with row and position falling back to 0
        // when they can't be read.
        if (store.contains(key(tb, "DockedTo"))) {
            p.dockedTo = store.value(key(tb, "DockedTo"));
            p.row = stored::readInteger(store, key(tb, "DockRow"), 0);
            p.pos = stored::readInteger(store, key(tb, "DockPos"), 0);
        }
        // Visibility is read on its own, defaulting to the default place's flag.
        p.visible = stored::readFlag(store, key(tb, "Visible"), p.visible);
        rows[{int(areaOf(p.dockedTo)), p.dockedTo == QLatin1String("nil") ? 1000 : p.row}]
            .push_back({tb, p});
    }
    int lastArea = -1;
    for (auto& [where, items] : rows) {
        const auto area = Qt::ToolBarArea(where.first);
        // A break comes before each further row of the same area. Stored rows 0 and 2 therefore
        // give just two rows on screen.
        if (where.first == lastArea)
            window.addToolBarBreak(area);
        lastArea = where.first;
        // Within a row toolbars go in order of position; the stable sort keeps list order for
        // equal positions.
        std::stable_sort(items.begin(), items.end(),
                         [](const Item& a, const Item& b) { return a.place.pos < b.place.pos; });
        for (const Item& item : items) {
            window.addToolBar(area, item.tb);
            item.tb->setVisible(item.place.visible);
        }
    }
}

void save(const QMainWindow& window, const QList<QToolBar*>& toolbars, SettingsStore& store)
{
    for (QToolBar* tb : toolbars) {
        const Place p = currentPlace(window, tb);
        store.setValue(key(tb, "Visible"), stored::flagText(p.visible));
        store.setValue(key(tb, "DockedTo"), p.dockedTo);
        store.setValue(key(tb, "DockRow"), QString::number(p.row));
        store.setValue(key(tb, "DockPos"), QString::number(p.pos));
        // A docked toolbar writes an empty QRect. Its left and top are 0 and its right and bottom
        // -1, so all four values are saved as 0.
        const QRect r = tb->isFloating() ? tb->geometry() : QRect();
        store.setValue(key(tb, "FloatLeft"), QString::number(r.left()));
        store.setValue(key(tb, "FloatTop"), QString::number(r.top()));
        // QRect's right and bottom are inclusive, hence + 1: left 10 with width 100 has right 109,
        // saved as 110.
        store.setValue(key(tb, "FloatRight"), QString::number(r.right() + 1));
        store.setValue(key(tb, "FloatBottom"), QString::number(r.bottom() + 1));
        store.setValue(key(tb, "FloatRightX"), QString::number(r.right() + 1));
    }
}

} // namespace toolbarlayout
