#pragma once

#include <QList>
#include <QObject>
#include <QPoint>

class QAbstractItemView;

// Dragging rows from list views onto one list view of the same window, done
// with the mouse alone: press on a row, move past the drag distance, release
// over the target. While the pointer is over the target, the target's
// current row follows it. Nothing leaves the window, so no other program can
// send or receive such a drag.
class TRowDrag : public QObject
{
    Q_OBJECT
public:
    explicit TRowDrag(QAbstractItemView* target, QObject* parent = nullptr);
    // Rows of `view` (which may be the target) can be dragged.
    void addSource(QAbstractItemView* view);
    bool dragging() const { return m_dragging; }

Q_SIGNALS:
    // A row of `source` was dropped on the target's row `targetRow`, or below
    // its last row (-1).
    void dropped(QAbstractItemView* source, int sourceRow, int targetRow);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Whether a point of the widget that got the event lies over the target,
    // and the target's row there (-1 below its last row).
    bool overTarget(QWidget* receiver, const QPoint& localPos, int* row) const;
    void finish();

    QAbstractItemView* m_target;
    QList<QAbstractItemView*> m_sources;
    QAbstractItemView* m_from = nullptr;
    int m_row = -1;
    QPoint m_start;
    bool m_dragging = false;
};
