/*
 * Draws a horizontal ruler with a margin band at each side, tick lines or numbers counted outward
 * from the left margin, and first-line, left, right and block indent markers drawn pixel by pixel.
 * m_left keeps each marker's left edge, which is its value + 1, and the block marker shares the
 * left marker's edge. A press picks a marker or a margin edge and copies m_left into m_startLeft.
 * Each move snaps the pointer and goes through the same checked setters as outside callers, and
 * endDrag emits the final change signal. While dragging, a dotted guide is drawn over an attached
 * editor by a transparent overlay that is a child of that editor.
 */
#include "controls/anlruler.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPolygon>

#include <algorithm>
#include <cstdlib>

// The guide line over the linked editor: a see-through child on top of it,
// so that hiding it leaves the editor exactly as it was.
class TGuideOverlay : public QWidget
{
public:
    // Lets mouse input through to the editor underneath and watches the editor's events to follow
    // its size.
    explicit TGuideOverlay(QWidget* target) : QWidget(target)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::NoFocus);
        setGeometry(target->rect());
        target->installEventFilter(this);
    }

    int lineX() const { return m_x; }
    void setLineX(int x)
    {
        // Repaints only when the position changes.
        if (x == m_x)
            return;
        m_x = x;
        update();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Follows the editor's resize and returns false, so the editor still handles the event.
        if (watched == parent() && event->type() == QEvent::Resize)
            setGeometry(parentWidget()->rect());
        return false;
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // Pen width 0 draws a cosmetic one-pixel dotted line at any transform.
        p.setPen(QPen(Qt::black, 0, Qt::DotLine));
        p.drawLine(m_x, 1, m_x, height() - 1);
    }

private:
    int m_x = 0;
};

namespace
{

// The pixels of a line from a to b (Bresenham), the end point included or
// not; markers are drawn pixel by pixel so that they look the same at every
// scale and style.
QList<QPoint> linePixels(QPoint a, QPoint b, bool withEnd)
{
    QList<QPoint> pixels;
    // Integer Bresenham: err tracks the distance from the ideal line, and dy is kept negative.
    // Example: from (0,0) to (3,1), dx=3, dy=-1, err=2; the loop visits (0,0), (1,0), (2,1), then
    // stops at (3,1), which is added only when withEnd is set.
    const int dx = std::abs(b.x() - a.x()), sx = a.x() < b.x() ? 1 : -1;
    const int dy = -std::abs(b.y() - a.y()), sy = a.y() < b.y() ? 1 : -1;
    int err = dx + dy;
    for (QPoint c = a;;) {
        if (c == b) {
            if (withEnd)
                pixels << c;
            break;
        }
        pixels << c;
        const int e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            c.rx() += sx;
        }
        if (e2 <= dx) {
            err += dx;
            c.ry() += sy;
        }
    }
    return pixels;
}

// A pen path that leaves out each segment's end point, as move-to/line-to does.
void drawPath(QPainter& p, const QPoint& at, std::initializer_list<QPoint> points)
{
    // Each segment leaves out its end point, which the next segment draws as its start, so only
    // the path's last point is missing. prev points into the initializer list, which lives for the
    // whole call.
    const QPoint* prev = nullptr;
    for (const QPoint& pt : points) {
        if (prev)
            for (const QPoint& px : linePixels(*prev, pt, false))
                p.drawPoint(at + px);
        prev = &pt;
    }
}

// A closed outline through all corners.
void drawOutline(QPainter& p, const QPoint& at, const QPolygon& corners)
{
    // The modulo joins the last corner back to the first, and ends are included, so corners are
    // drawn twice.
    for (int i = 0; i < corners.size(); ++i)
        for (const QPoint& px : linePixels(corners[i], corners[(i + 1) % corners.size()], true))
            p.drawPoint(at + px);
}

// Points are relative to the marker's top-left: the first-line shape narrows down to (4,7), the
// indent shape rises to (4,0), and the block is a 9 x 5 box.
const QPolygon kFirstShape{{0, 0}, {8, 0}, {8, 3}, {4, 7}, {0, 3}};
const QPolygon kIndentShape{{0, 7}, {0, 4}, {4, 0}, {8, 4}, {8, 7}};
const QPolygon kBlockShape{{0, 0}, {8, 0}, {8, 4}, {0, 4}};

} // namespace

TanlRuler::TanlRuler(QWidget* parent) : QWidget(parent)
{
    // paintEvent fills the whole rectangle first, so Qt need not erase the background.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont numbers(QStringLiteral("Small Fonts"));
    numbers.setStyleHint(QFont::SansSerif);
    numbers.setPointSize(7);
    setFont(numbers);
    m_color = palette().color(QPalette::Base);
    // Tracking follows the margin handlers because it is only needed for the hover cursor over a
    // margin edge.
    setMouseTracking(m_showMarginHandlers);
    // Sized before the setters because indentAccepted rejects values at or beyond width() - 4.
    resize(300, 25);
    // The right indent first, so that the distance rule admits the others.
    SetIndentRight(250);
    SetIndentFirst(45);
    SetIndentLeft(45);
}

TanlRuler::~TanlRuler()
{
    // The overlay's parent is the editor, not the ruler, so the ruler deletes it itself.
    delete m_overlay;
}

void TanlRuler::setRichedit(QWidget* editor)
{
    if (editor == m_richedit)
        return;
    // The guide position is kept before the old overlay goes, so a guide showing on the old editor
    // reappears on the new one.
    const int guide = m_guideX;
    delete m_overlay;
    m_richedit = editor;
    if (guide >= 0)
        showGuide(guide);
}

// --- Setters ---

bool TanlRuler::indentAccepted(int id, int v) const
{
    // Values run from 0 to width() - 5. Comparisons use the other markers' stored edges (value +
    // 1), so a right indent must exceed both the left and first edges by more than
    // m_minIndentDist.
    if (v < 0 || v >= width() - 4)
        return false;
    if (id == idRight)
        return v - m_left[idLeft] > m_minIndentDist && v - m_left[idFirst] > m_minIndentDist;
    return m_left[idRight] - v > m_minIndentDist;
}

void TanlRuler::placeIndent(int id, int v)
{
    if (id == idRight) {
        m_left[idRight] = v + 1;
    } else {
        // Values 0 and 1 both give edge 2, so no marker is placed left of x = 2; otherwise v = 45
        // gives edge 46.
        const int edge = v <= 1 ? 2 : v + 1;
        m_left[id] = edge;
        // The block marker is moved together with the left marker.
        if (id == idLeft)
            m_left[idBlock] = edge;
    }
    update();
}

void TanlRuler::SetIndentFirst(int v)
{
    // A rejected value leaves the marker where it is. OnIndentDrag fires only while a marker drag
    // runs, so calls made outside a drag are silent.
    if (v == m_left[idFirst] || !indentAccepted(idFirst, v))
        return;
    placeIndent(idFirst, v);
    if (m_drag == Drag::Marker)
        emit OnIndentDrag(this, idFirst);
}

void TanlRuler::SetIndentLeft(int v)
{
    if (v == m_left[idLeft] || !indentAccepted(idLeft, v))
        return;
    placeIndent(idLeft, v);
    if (m_drag == Drag::Marker)
        emit OnIndentDrag(this, idLeft);
}

void TanlRuler::SetIndentRight(int v)
{
    if (v == m_left[idRight] || !indentAccepted(idRight, v))
        return;
    placeIndent(idRight, v);
    if (m_drag == Drag::Marker)
        emit OnIndentDrag(this, idRight);
}

// The indents keep their place relative to the margin: they move by exactly
// the margin's change (a marker's edge is its value + 1, hence the - 1).
void TanlRuler::SetMarginLeft(int v)
{
    if (v == m_marginLeft || v < 0 || v > width() - m_marginRight - m_borderRight - m_borderLeft)
        return;
    // Example: the margin goes from 10 to 20 and the first-line edge is 46; the value moved = 46 -
    // 1 + 10 = 55 gives edge 56. An indent whose moved value is rejected stays where it is.
    const int delta = v - m_marginLeft;
    for (const int id : {idFirst, idLeft}) {
        const int moved = m_left[id] - 1 + delta;
        if (indentAccepted(id, moved))
            placeIndent(id, moved);
    }
    m_marginLeft = v;
    update();
    if (m_drag == Drag::MarginLeft)
        emit OnMarginDrag(this, idMarginLeft);
}

void TanlRuler::SetMarginRight(int v)
{
    if (v == m_marginRight || v < 0 || v > width() - m_marginLeft - m_borderLeft - m_borderRight)
        return;
    // A wider right margin moves the right indent left: edge 251, margin 0 to 10, gives moved =
    // 251 - 1 + 0 - 10 = 240.
    const int moved = m_left[idRight] - 1 + m_marginRight - v;
    if (indentAccepted(idRight, moved))
        placeIndent(idRight, moved);
    m_marginRight = v;
    update();
    if (m_drag == Drag::MarginRight)
        emit OnMarginDrag(this, idMarginRight);
}

void TanlRuler::setIntValue(int& field, int v)
{
    // Shared by the plain setters: they store and repaint only on an actual change.
    if (field == v)
        return;
    field = v;
    update();
}

void TanlRuler::setFlag(bool& field, bool on)
{
    if (field == on)
        return;
    field = on;
    update();
}

void TanlRuler::setRulerTab(int v)
{
    // Out-of-range values are ignored without a notice.
    if (v >= 1 && v <= 255)
        setIntValue(m_rulerTab, v);
}

void TanlRuler::setMinIndentDist(int v)
{
    setIntValue(m_minIndentDist, v);
}

void TanlRuler::setFactor(int v)
{
    // Factor scales the printed numbers; the range is enforced here.
    if (v >= 1 && v <= 30000)
        setIntValue(m_factor, v);
}

void TanlRuler::setTabDist(int v)
{
    // A tab distance of at least 1 keeps the modulo operations in marks() from dividing by zero.
    if (v >= 1 && v <= 30000)
        setIntValue(m_tabDist, v);
}

void TanlRuler::setBorderLeft(int v)
{
    setIntValue(m_borderLeft, v);
}

void TanlRuler::setBorderUp(int v)
{
    setIntValue(m_borderUp, v);
}

void TanlRuler::setBorderDown(int v)
{
    setIntValue(m_borderDown, v);
}

void TanlRuler::setBorderRight(int v)
{
    setIntValue(m_borderRight, v);
}

void TanlRuler::setShowSmallLines(bool on)
{
    setFlag(m_showSmallLines, on);
}

void TanlRuler::setShowLargeLines(bool on)
{
    setFlag(m_showLargeLines, on);
}

void TanlRuler::setShowIndents(bool on)
{
    // Hidden markers cannot be held: a drag under way ends as a release would.
    if (!on && m_drag == Drag::Marker)
        endDrag();
    setFlag(m_showIndents, on);
}

void TanlRuler::setShowNumbers(bool on)
{
    setFlag(m_showNumbers, on);
}

void TanlRuler::setShowMarginHandlers(bool on)
{
    // Hiding the margin handlers ends a margin drag, stops hover tracking and drops any resize
    // cursor already shown.
    if (!on && (m_drag == Drag::MarginLeft || m_drag == Drag::MarginRight))
        endDrag();
    setFlag(m_showMarginHandlers, on);
    setMouseTracking(on);
    if (!on)
        unsetCursor();
}

void TanlRuler::setColor(const QColor& color)
{
    if (color == m_color)
        return;
    m_color = color;
    update();
}

// --- Geometry ---

TanlRuler::MarkerTops TanlRuler::markerTops(int height, int borderUp, int borderDown)
{
    MarkerTops tops;
    // The first-line marker hangs 3 pixels above the top border's edge, and the left and right
    // markers sit just above the bottom border, both clamped inside the widget.
    tops.first = std::clamp(borderUp - 3, 0, std::max(0, height - MarkerHeight));
    tops.left = std::clamp(height - borderDown - MarkerHeight, 0, std::max(0, height - 13));
    // The block marker sits directly below the left and right markers.
    tops.block = tops.left + MarkerHeight;
    return tops;
}

QRect TanlRuler::markerRect(int id) const
{
    const MarkerTops tops = markerTops(height(), m_borderUp, m_borderDown);
    switch (id) {
    case idFirst:
        // Only the x comes from m_left; the marker's vertical place comes from the borders and the
        // height.
        return {m_left[idFirst], tops.first, MarkerWidth, MarkerHeight};
    case idLeft:
    case idRight:
        return {m_left[id], tops.left, MarkerWidth, MarkerHeight};
    case idBlock:
        return {m_left[idBlock], tops.block, MarkerWidth, BlockHeight};
    }
    return {};
}

int TanlRuler::markerAt(const QPoint& pos) const
{
    if (!m_showIndents)
        return -1;
    // Where markers overlap, the one drawn last is on top.
    for (const int id : {idBlock, idRight, idLeft, idFirst})
        if (markerRect(id).contains(pos))
            return id;
    return -1;
}

int TanlRuler::marginEdgeAt(int x) const
{
    if (!m_showMarginHandlers)
        return -1;
    // When both edges are within MarginGrab, the left one wins.
    if (std::abs(x - marginLeftEdge()) <= MarginGrab)
        return idMarginLeft;
    if (std::abs(x - marginRightEdge()) <= MarginGrab)
        return idMarginRight;
    return -1;
}

TanlRuler::Marks TanlRuler::marks() const
{
    Marks m;
    // Distances are taken both ways from the left margin's edge, so marks repeat symmetrically
    // around it. Example with tab distance 8 and factor 1: unit 32; d = 32 gives the number 1, d =
    // 64 gives 2, d = 16 a large line, d = 8 and 24 small lines.
    const int unit = 4 * m_tabDist;
    for (int x = m_borderLeft; x <= width() - m_borderRight - 1; ++x) {
        const int d = std::abs(x - m_borderLeft - m_marginLeft);
        if (d % unit == 0) {
            if (m_showNumbers) {
                // The margin position itself gets no number.
                if (d != 0)
                    m.numbers.append({x, d / unit * m_factor});
            } else if (m_showLargeLines) {
                m.largeLines.append(x);
            }
        }
        if (m_showLargeLines && d % unit == 2 * m_tabDist)
            m.largeLines.append(x);
        if (m_showSmallLines && d % (2 * m_tabDist) == m_tabDist)
            m.smallLines.append(x);
    }
    return m;
}

// --- Painting ---

void TanlRuler::paintEvent(QPaintEvent*)
{
    const int h = height();
    const QColor face = palette().color(QPalette::Button);
    const QColor shadow = palette().color(QPalette::Dark);
    QPainter p(this);

    // Frame first over everything, then the inner band.
    p.fillRect(rect(), face);
    const int innerTop = m_borderUp, innerHeight = h - m_borderDown - m_borderUp;
    const int rightEdge = marginRightEdge();
    // The bands between the borders and the margins take the shadow color; the text area between
    // the margins takes m_color.
    p.fillRect(m_borderLeft, innerTop, m_marginLeft, innerHeight, shadow);
    p.fillRect(rightEdge, innerTop, m_marginRight, innerHeight, shadow);
    p.fillRect(marginLeftEdge(), innerTop, rightEdge - marginLeftEdge(), innerHeight, m_color);

    if (m_showMarginHandlers) {
        // A 2-pixel stripe at each margin edge stands out in face color when that margin is
        // nonzero.
        p.fillRect(marginLeftEdge() - 1, innerTop, 2, innerHeight, m_marginLeft ? face : shadow);
        p.fillRect(rightEdge - 1, innerTop, 2, innerHeight, m_marginRight ? face : shadow);
    }

    const Marks m = marks();
    p.setPen(palette().color(QPalette::WindowText));
    // Large ticks are 5 pixels and small ones 2 pixels tall, both centred: with h = 25, large
    // ticks cover rows 10 to 14 and small ones rows 11 to 12.
    const int largeTop = (h - 5) / 2, smallTop = (h - 2) / 2;
    for (const int x : m.largeLines)
        p.drawLine(x, largeTop, x, largeTop + 4);
    for (const int x : m.smallLines)
        p.drawLine(x, smallTop, x, smallTop + 1);
    const QFontMetrics fm(font());
    const int textTop = (h - fm.height()) / 2;
    for (const Number& n : m.numbers) {
        const QString text = QString::number(n.value);
        // Each number is centred on its x; its baseline is placed so the text block is centred
        // vertically.
        p.drawText(n.x - fm.horizontalAdvance(text) / 2, textTop + fm.ascent(), text);
    }

    if (!m_showIndents)
        return;
    // During a marker drag, each moved marker leaves an outline at its start. These are drawn
    // first so the live markers cover them.
    if (m_drag == Drag::Marker)
        for (const int id : {idFirst, idLeft, idRight, idBlock})
            if (m_left[id] != m_startLeft[id])
                paintMarker(p, id, m_startLeft[id], true);
    // The block is drawn last, matching markerAt, which tests it first.
    for (const int id : {idFirst, idLeft, idRight, idBlock})
        paintMarker(p, id, m_left[id], false);
}

void TanlRuler::paintMarker(QPainter& p, int id, int left, bool ghost) const
{
    const QRect r = markerRect(id);
    // The x comes from the left argument so a ghost can be drawn at the start position; the top
    // still comes from the current layout.
    const QPoint at(left, r.top());
    const QPolygon& shape = id == idFirst   ? kFirstShape
                            : id == idBlock ? kBlockShape
                                            : kIndentShape;
    if (ghost) {
        p.setPen(palette().color(QPalette::Dark));
        drawOutline(p, at, shape);
        return;
    }
    // The body is filled without a pen, then a black outline and a lighter line along its
    // upper-left edges are drawn on it.
    p.setPen(Qt::NoPen);
    p.setBrush(palette().color(QPalette::Button));
    p.drawPolygon(shape.translated(at));
    p.setBrush(Qt::NoBrush);
    p.setPen(Qt::black);
    if (id == idBlock) {
        // The black path leaves most of the top edge open, and the light path draws that edge.
        drawPath(p, at, {{0, 0}, {0, 4}, {8, 4}, {8, 0}, {7, 0}});
        p.setPen(palette().color(QPalette::Light));
        drawPath(p, at, {{1, 2}, {1, 0}, {7, 0}});
        return;
    }
    drawOutline(p, at, shape);
    p.setPen(palette().color(QPalette::Light));
    if (id == idFirst)
        drawPath(p, at, {{6, 1}, {1, 1}, {1, 3}, {4, 6}});
    else
        drawPath(p, at, {{1, 5}, {1, 4}, {5, 0}});
}

// --- Guide line ---

int TanlRuler::toEditorX(int rulerX) const
{
    // Mapped through global coordinates because the editor need not share a parent with the ruler.
    return m_richedit->mapFromGlobal(mapToGlobal(QPoint(rulerX, 0))).x();
}

void TanlRuler::showGuide(int rulerX)
{
    // The position is recorded even without an editor so that setRichedit can show it later.
    m_guideX = rulerX;
    if (!m_richedit)
        return;
    if (!m_overlay)
        m_overlay = new TGuideOverlay(m_richedit);
    m_overlay->setLineX(toEditorX(rulerX));
    m_overlay->show();
    // Raised so that the line stays above the editor's other children.
    m_overlay->raise();
}

void TanlRuler::hideGuide()
{
    m_guideX = -1;
    // The overlay is kept, only hidden, for reuse by the next drag.
    if (m_overlay)
        m_overlay->hide();
}

int TanlRuler::guideLineX() const
{
    // Gives the line's x in the editor's coordinates, or -1 while no guide is visible.
    return m_overlay && !m_overlay->isHidden() ? m_overlay->lineX() : -1;
}

// --- Mouse ---

void TanlRuler::mousePressEvent(QMouseEvent* event)
{
    // Only the left button starts a drag, and never while one is already running.
    if (event->button() != Qt::LeftButton || m_drag != Drag::None)
        return;
    const QPoint pos = event->position().toPoint();
    const int id = markerAt(pos);
    if (id >= 0) {
        // Here the forwarded event of a double-click on a marker is swallowed, and the flag is
        // cleared.
        if (m_dblClicked) {
            m_dblClicked = false;
            return;
        }
        m_drag = Drag::Marker;
        m_dragId = id;
        // The grab offset keeps the marker from jumping to the pointer: a click at x = 50 on edge
        // 46 gives 4, and a move to x = 80 then asks for snap(76).
        m_grabX = pos.x() - m_left[id];
        std::copy(std::begin(m_left), std::end(m_left), std::begin(m_startLeft));
        // The guide goes through the marker's centre, 4 pixels into its 9-pixel-wide shape.
        showGuide(m_left[id] + 4);
        emit OnIndentClick(this, id);
        return;
    }
    // Margin edges are tried only when no marker is hit, so markers win where they overlap an
    // edge.
    const int edge = marginEdgeAt(pos.x());
    if (edge < 0)
        return;
    m_drag = edge == idMarginLeft ? Drag::MarginLeft : Drag::MarginRight;
    m_dragId = edge;
    showGuide(edge == idMarginLeft ? marginLeftEdge() : marginRightEdge());
    emit OnMarginClick(this, edge);
}

// Both markers move by the same snapped amount, or neither does, so that the
// distance between them holds wherever they started.
void TanlRuler::moveBlock(int v)
{
    // The first-line marker keeps its starting offset: starting edges 60 and 46 give first = v +
    // 14.
    const int first = v + m_startLeft[idFirst] - m_startLeft[idLeft];
    if (!indentAccepted(idLeft, v) || !indentAccepted(idFirst, first))
        return;
    // Both values were accepted above, so neither setter rejects its move and the pair moves
    // together.
    SetIndentLeft(v);
    SetIndentFirst(first);
}

void TanlRuler::mouseMoveEvent(QMouseEvent* event)
{
    const int x = event->position().toPoint().x();
    int guide = -1;
    switch (m_drag) {
    case Drag::Marker: {
        // The value is derived from the snapped position of the marker's left edge, not from the
        // pointer.
        const int v = snap(x - m_grabX);
        switch (m_dragId) {
        case idFirst:
            SetIndentFirst(v);
            break;
        case idLeft:
            SetIndentLeft(v);
            break;
        case idRight:
            SetIndentRight(v);
            break;
        case idBlock:
            moveBlock(v);
            break;
        }
        // When a setter rejected the value, the marker and its guide stay where they were.
        guide = m_left[m_dragId] + 4;
        break;
    }
    case Drag::MarginLeft:
        SetMarginLeft(snap(x - m_borderLeft));
        guide = marginLeftEdge();
        break;
    case Drag::MarginRight:
        // The right margin counts inward from the right border, so dragging left makes it larger.
        SetMarginRight(snap(width() - m_borderRight - x));
        guide = marginRightEdge();
        break;
    case Drag::None:
        if (m_showMarginHandlers) {
            // The size cursor appears only where a press would start a margin drag: on a margin
            // edge not covered by a marker.
            if (markerAt(event->position().toPoint()) < 0 && marginEdgeAt(x) >= 0)
                setCursor(Qt::SizeHorCursor);
            else
                unsetCursor();
        }
        return;
    }
    // The guide is redrawn only when it moves.
    if (guide != m_guideX)
        showGuide(guide);
}

void TanlRuler::endDrag()
{
    // The kind and id are kept before the reset so that the final signal names the dragged item.
    const Drag drag = m_drag;
    const int id = m_dragId;
    hideGuide();
    m_drag = Drag::None;
    m_dragId = -1;
    update();
    // With no drag running nothing is emitted, so this is harmless from release, hide or the show
    // setters.
    if (drag == Drag::Marker)
        emit OnIndentChange(this, id);
    else if (drag != Drag::None)
        emit OnMarginChange(this, id);
}

void TanlRuler::mouseReleaseEvent(QMouseEvent* event)
{
    // Releasing the left button ends any drag, whether a marker or a margin was held.
    if (event->button() == Qt::LeftButton)
        endDrag();
}

// The press of a double click does not start a drag: the state set here is
// consumed by that press.
void TanlRuler::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && m_drag == Drag::None) {
        const int id = markerAt(event->position().toPoint());
        if (id >= 0) {
            m_dblClicked = true;
            emit OnIndentDblClick(this, id);
        }
    }
    // The double-click event is forwarded as a press; away from a marker no flag is set, so it can
    // still start a margin drag.
    mousePressEvent(event);
}

void TanlRuler::hideEvent(QHideEvent* event)
{
    // A hidden ruler gets no release; end the drag so that no guide stays.
    endDrag();
    // Base handling runs after the drag has ended and the guide is hidden.
    QWidget::hideEvent(event);
}
