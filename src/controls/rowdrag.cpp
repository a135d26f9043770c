/*
 * Drags rows with plain mouse events caught on the viewports of the views, without Qt's drag and
 * drop. A left press on a source row records the view, the row and the start point. A move past
 * the drag distance starts the drag, after which the target's current row follows the pointer. A
 * release over the target emits dropped. finish clears this state on each press, on each left
 * release, and when a move arrives without the left button.
 */
#include "rowdrag.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QMouseEvent>

TRowDrag::TRowDrag(QAbstractItemView* target, QObject* parent) : QObject(parent), m_target(target)
{
    // Events sent to the target directly (not through the source's mouse
    // grab) are understood as well.
    target->viewport()->installEventFilter(this);
}

void TRowDrag::addSource(QAbstractItemView* view)
{
    m_sources.append(view);
    if (view != m_target)
        view->viewport()->installEventFilter(this);
}

bool TRowDrag::overTarget(QWidget* receiver, const QPoint& localPos, int* row) const
{
    // Event positions are local to the viewport that got the event, which may be another view's,
    // so the point is mapped through global coordinates. An empty area of the target gives row -1.
    const QPoint global = receiver->mapToGlobal(localPos);
    const QPoint pos = m_target->viewport()->mapFromGlobal(global);
    if (!m_target->viewport()->rect().contains(pos))
        return false;
    *row = m_target->indexAt(pos).row();
    return true;
}

void TRowDrag::finish()
{
    if (m_from)
        m_from->viewport()->unsetCursor();
    m_from = nullptr;
    m_row = -1;
    m_dragging = false;
}

bool TRowDrag::eventFilter(QObject* watched, QEvent* event)
{
    const auto type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove &&
        type != QEvent::MouseButtonRelease)
        return false;
    auto* mouse = static_cast<QMouseEvent*>(event);
    const QPoint pos = mouse->position().toPoint();
    if (type == QEvent::MouseButtonPress) {
        // Clearing on every press drops anything left over from a drag whose release never arrived
        // here.
        finish();
        if (mouse->button() != Qt::LeftButton)
            return false;
        for (QAbstractItemView* view : std::as_const(m_sources)) {
            if (view->viewport() != watched)
                continue;
            const int row = view->indexAt(pos).row();
            // A press on empty space records nothing, so no drag can start from it.
            if (row >= 0) {
                m_from = view;
                m_row = row;
                m_start = pos;
            }
        }
        return false; // the press still selects the row
    }
    auto* receiver = qobject_cast<QWidget*>(watched);
    if (!m_from || !receiver)
        return false;
    if (type == QEvent::MouseMove) {
        if (!(mouse->buttons() & Qt::LeftButton)) {
            finish();
            return false;
        }
        if (!m_dragging) {
            // Short moves pass through untouched. With a drag distance of 10, moving 4 right and 3
            // down (7) does not start a drag.
            if ((pos - m_start).manhattanLength() < QApplication::startDragDistance())
                return false;
            m_dragging = true;
            m_from->viewport()->setCursor(Qt::DragMoveCursor);
        }
        int row = -1;
        if (overTarget(receiver, pos, &row) && row >= 0)
            m_target->setCurrentIndex(m_target->model()->index(row, 0, m_target->rootIndex()));
        // Moves during a drag are swallowed, so the view under the pointer does not act on them.
        return true;
    }
    // Release.
    if (mouse->button() != Qt::LeftButton)
        return false;
    // These are copied first because finish clears them. A release that never became a drag
    // returns false, so the view still sees an ordinary click.
    const bool wasDragging = m_dragging;
    QAbstractItemView* source = m_from;
    const int sourceRow = m_row;
    int row = -1;
    const bool over = wasDragging && overTarget(receiver, pos, &row);
    finish();
    if (!wasDragging)
        return false;
    if (over)
        Q_EMIT dropped(source, sourceRow, row);
    return true;
}
