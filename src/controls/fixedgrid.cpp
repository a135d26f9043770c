/*
 * Draws the program's grids in their fixed look and gives their cells editors that store each
 * keystroke. TFixedGrid puts a TGridHeader on both sides and a GridDelegate on its cells, takes
 * over the table's child button as a painted corner heading, and sends that button's clicks out as
 * cornerClicked. drawRaised and drawCellText are shared by the cell, header and corner painters,
 * so all three place text the same way. Row heights follow the font only once applyFont is called.
 */
#include "fixedgrid.h"

#include "controls/fields.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QStyledItemDelegate>

namespace
{

const QColor kSilver(192, 192, 192);
const QColor kGrey(128, 128, 128);
const QColor kNavy(0, 0, 128);

// Silver fill with white top and left edges and grey bottom and right edges gives the raised look;
// the edges are drawn on the rectangle's own outer pixels.
void drawRaised(QPainter* p, const QRect& r)
{
    p->fillRect(r, kSilver);
    p->setPen(Qt::white);
    p->drawLine(r.topLeft(), r.topRight());
    p->drawLine(r.topLeft(), r.bottomLeft());
    p->setPen(kGrey);
    p->drawLine(r.bottomLeft(), r.bottomRight());
    p->drawLine(r.topRight(), r.bottomRight());
}

// The clip cuts long text at the cell edge instead of letting it spill into the next cell. The
// baseline at top + 2 + ascent puts the text 2 pixels in from the left and top edges. save/restore
// keeps the clip from reaching later drawing.
void drawCellText(QPainter* p, const QRect& r, const QString& text)
{
    p->save();
    p->setClipRect(r);
    const QFontMetrics fm(p->font());
    p->drawText(r.left() + 2, r.top() + 2 + fm.ascent(), text);
    p->restore();
}

// Draws the cells as the grid always looked and gives every cell editor a
// 255-character limit, a commit at each keystroke and the text as stored.
class GridDelegate : public QStyledItemDelegate
{
public:
    explicit GridDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

    // A selected cell is navy with white text, and gets a dotted white frame when it also has
    // focus. Other cells use the palette's base and text colours. The outer save/restore keeps
    // each cell's font and pen from carrying over to the next cell.
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const QRect r = option.rect;
        const QString text = index.data().toString();
        p->save();
        p->setFont(option.font);
        if (option.state & QStyle::State_Selected) {
            p->fillRect(r, kNavy);
            p->setPen(Qt::white);
            if (option.state & QStyle::State_HasFocus) {
                QPen dotted(Qt::white, 1, Qt::DotLine);
                p->save();
                p->setPen(dotted);
                p->drawRect(r.adjusted(0, 0, -1, -1));
                p->restore();
            }
        } else {
            p->fillRect(r, option.palette.base());
            p->setPen(option.palette.color(QPalette::Text));
        }
        drawCellText(p, r, text);
        p->restore();
    }

    // An editor whose text is already the stored value keeps its caret:
    // every keystroke is stored, and the refresh that follows must not undo
    // the typing position.
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        // Any other value, for example one set from elsewhere, goes through the base class, which
        // replaces the editor's text.
        if (auto* line = qobject_cast<QLineEdit*>(editor);
            line && line->text() == index.data(Qt::EditRole).toString())
            return;
        QStyledItemDelegate::setEditorData(editor, index);
    }

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        auto* editor =
            qobject_cast<QLineEdit*>(QStyledItemDelegate::createEditor(parent, option, index));
        if (editor) {
            // 255 characters is the most a cell editor accepts.
            editor->setMaxLength(255);
            editor->setFrame(false);
            showStorableText(editor);
            // textEdited fires only for the user's own changes, not for setText, so the refresh
            // done by setEditorData never commits again. The const_cast is needed because
            // createEditor is const and commitData is not.
            connect(editor, &QLineEdit::textEdited, this,
                    [this, editor] { Q_EMIT const_cast<GridDelegate*>(this)->commitData(editor); });
        }
        return editor;
    }
};

} // namespace

TGridHeader::TGridHeader(Qt::Orientation orientation, QWidget* parent)
    : QHeaderView(orientation, parent)
{
    // Highlighting stays off, so the selection never changes how a section looks; only
    // setPressedSection does.
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void TGridHeader::setPressedSection(int section)
{
    // -1, the starting value, shows no section pressed. The viewport update repaints at once.
    m_pressed = section;
    viewport()->update();
}

void TGridHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const
{
    painter->save();
    // A pressed section is drawn sunken: a grey fill with a silver outline. Without a model the
    // section has no text.
    if (logicalIndex == m_pressed) {
        painter->fillRect(rect, kGrey);
        painter->setPen(kSilver);
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
    } else {
        drawRaised(painter, rect);
    }
    painter->setPen(Qt::black);
    drawCellText(painter, rect,
                 model() ? model()->headerData(logicalIndex, orientation()).toString() : QString());
    painter->restore();
}

TFixedGrid::TFixedGrid(const QString& cornerText, QWidget* parent)
    : QTableView(parent), m_cornerText(cornerText)
{
    setHorizontalHeader(new TGridHeader(Qt::Horizontal, this));
    setVerticalHeader(new TGridHeader(Qt::Vertical, this));
    setItemDelegate(new GridDelegate(this));
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setTabKeyNavigation(true);
    setWordWrap(false);
    horizontalHeader()->setStretchLastSection(false);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // The corner above the first column is that column's heading.
    setCornerButtonEnabled(true);
    // The button found here is taken to be the corner; without one the grid simply has no painted
    // corner.
    m_corner = findChild<QAbstractButton*>();
    if (m_corner) {
        // Dropping the view's own connections means a corner click only emits cornerClicked.
        disconnect(m_corner, nullptr, this, nullptr);
        connect(static_cast<QAbstractButton*>(m_corner), &QAbstractButton::clicked, this,
                &TFixedGrid::cornerClicked);
        m_corner->installEventFilter(this);
    }
}

bool TFixedGrid::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true stops the button's own painting. The raised edge is drawn one pixel inside
    // the button's rectangle so that its bottom and right edges stay visible.
    if (watched == m_corner && event->type() == QEvent::Paint) {
        QPainter p(m_corner);
        p.setFont(font());
        drawRaised(&p, m_corner->rect().adjusted(0, 0, -1, -1));
        p.setPen(Qt::black);
        drawCellText(&p, m_corner->rect(), m_cornerText);
        return true;
    }
    return QTableView::eventFilter(watched, event);
}

void TFixedGrid::applyFont(const QFont& font)
{
    setFont(font);
    horizontalHeader()->setFont(font);
    verticalHeader()->setFont(font);
    // For example, a font 16 pixels high gives rows and a heading row 20 pixels high. Setting the
    // minimum as well keeps rows from shrinking below that.
    const int height = QFontMetrics(font).height() + 4;
    verticalHeader()->setDefaultSectionSize(height);
    verticalHeader()->setMinimumSectionSize(height);
    horizontalHeader()->setFixedHeight(height);
}

void TFixedGrid::setFixedColumnWidth(int width)
{
    // The vertical header is the fixed first column. A width of 0 or less becomes 1.
    verticalHeader()->setFixedWidth(qMax(1, width));
}

int TFixedGrid::fixedColumnWidth() const
{
    return verticalHeader()->width();
}
