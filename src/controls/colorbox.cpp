/*
 * Paints the two palette colour boxes and their items. A shared swatch drawer fills a rectangle
 * and frames it. The dialog box's delegate puts a swatch and the colour's name in each list item,
 * and the box's closed face calls the same drawItem over its edit field. The toolbar box draws
 * only swatches, both in its list and on its face, and passes colour names to its hint callback.
 * Both boxes are filled by fillPalette, so an item's row is also the palette index given to
 * palette::color.
 */
#include "colorbox.h"

#include "editing/palette.h"

#include <QAbstractItemView>
#include <QPainter>
#include <QStylePainter>

// The fill comes first, so the four frame lines land on the swatch's own outermost pixels.
void drawPaletteSwatch(QPainter* painter, const QRect& swatch, const QColor& color)
{
    painter->fillRect(swatch, color);
    const QColor gray(0x80, 0x80, 0x80), silver(0xC0, 0xC0, 0xC0);
    painter->setPen(gray);
    painter->drawLine(swatch.topLeft(), swatch.bottomLeft());
    painter->setPen(silver);
    painter->drawLine(swatch.bottomLeft(), swatch.bottomRight());
    painter->drawLine(swatch.bottomRight(), swatch.topRight());
    painter->setPen(gray);
    painter->drawLine(swatch.topRight(), swatch.topLeft());
}

namespace
{

// A toolbar swatch: white around a framed swatch one pixel in.
void drawBoxSwatch(QPainter* p, const QRect& item, const QColor& color)
{
    p->fillRect(item, Qt::white);
    // The inset leaves one white pixel on the left and top and two on the right and bottom: for an
    // item from x 0 to 19, the swatch runs from x 1 to 17.
    drawPaletteSwatch(p, item.adjusted(1, 1, -2, -2), color);
}

class SwatchDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* p, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        p->save();
        // The row serves as the palette index; this holds only because fillPalette added the names
        // in palette order.
        drawBoxSwatch(p, option.rect, palette::color(index.row()));
        // A selected item gets a 2-pixel highlight frame drawn over its swatch. save and restore
        // keep that pen from reaching later items.
        if (option.state & QStyle::State_Selected) {
            p->setPen(QPen(option.palette.highlight(), 2));
            p->drawRect(option.rect.adjusted(1, 1, -1, -1));
        }
        p->restore();
    }
};

void fillPalette(QComboBox* box)
{
    // Item i is given palette name i, and every swatch painter relies on this order.
    for (int i = 0; i < palette::Count; ++i)
        box->addItem(palette::name(i));
}

} // namespace

// ---- Colour items -------------------------------------------------------------

void TColorItemDelegate::drawItem(QPainter* painter, const QRect& rect, int paletteIndex,
                                  const QString& name, const QBrush& background,
                                  const QColor& textColor)
{
    painter->save();
    // A NoBrush background skips the fill. The closed face of TColorListBox passes one so that the
    // combo's own frame stays visible.
    if (background.style() != Qt::NoBrush)
        painter->fillRect(rect, background);
    // The swatch spans 2 pixels in from the top left to 16 pixels right of the
    // left edge and 3 pixels above the bottom (those two ends not included).
    const QRect swatch(QPoint(rect.left() + 2, rect.top() + 2),
                       QPoint(rect.left() + 15, rect.bottom() - 3));
    drawPaletteSwatch(painter, swatch, palette::color(paletteIndex));
    painter->setPen(textColor);
    // The text starts 20 pixels in, clear of the swatch, which ends at left + 15.
    painter->drawText(rect.adjusted(20, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      name);
    painter->restore();
}

void TColorItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& pal = option.palette;
    drawItem(painter, option.rect, index.row(), index.data(Qt::DisplayRole).toString(),
             selected ? pal.highlight() : pal.base(),
             pal.color(selected ? QPalette::HighlightedText : QPalette::Text));
}

QSize TColorItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    const QFontMetrics fm(option.font);
    // Width is the 20-pixel swatch offset, plus the text's advance, plus 4 pixels of slack, so a
    // 40-pixel name gives 64. Height is at least 16.
    const int width = 20 + fm.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 4;
    return QSize(width, qMax(16, fm.height() + 2));
}

// ---- The dialogs' colour box ---------------------------------------------------

TColorListBox::TColorListBox(QWidget* parent) : QComboBox(parent)
{
    setItemDelegate(new TColorItemDelegate(this));
    fillPalette(this);
}

void TColorListBox::paintEvent(QPaintEvent*)
{
    QStylePainter p(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    // Clearing the text and icon makes the style draw an empty face, and the item is then drawn
    // over its edit field by hand.
    opt.currentText.clear();
    opt.currentIcon = QIcon();
    p.drawComplexControl(QStyle::CC_ComboBox, opt);
    // With no current item, the face stays empty.
    if (currentIndex() < 0)
        return;
    QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    // The field is clamped to one text line plus 2 and centred. For a 24-pixel field and a
    // 14-pixel font, h is 16 and the top moves down 4.
    const int h = qMin(field.height(), fontMetrics().height() + 2);
    field.setTop(field.top() + (field.height() - h) / 2);
    field.setHeight(h);
    // An empty QBrush means no background fill, and the text takes the button text colour to match
    // the rest of the face.
    TColorItemDelegate::drawItem(&p, field, currentIndex(), currentText(), QBrush(),
                                 palette().color(QPalette::ButtonText));
}

// ---- The toolbar's colour box ---------------------------------------------------

TColorSwatchBox::TColorSwatchBox(std::function<void(const QString&)> hint, QString idleHint,
                                 QWidget* parent)
    : QComboBox(parent), m_hint(std::move(hint)), m_idleHint(std::move(idleHint))
{
    fillPalette(this);
    setItemDelegate(new SwatchDelegate(this));
    // While the list is open, each highlighted row sends that colour's name to the hint.
    connect(this, &QComboBox::highlighted, this, [this](int i) { m_hint(palette::name(i)); });
}

void TColorSwatchBox::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    opt.currentText.clear();
    style()->drawComplexControl(QStyle::CC_ComboBox, &opt, &p, this);
    const QRect field =
        style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    if (currentIndex() >= 0)
        drawBoxSwatch(&p, field.adjusted(1, 2, -1, -2), palette::color(currentIndex()));
}

void TColorSwatchBox::focusInEvent(QFocusEvent* e)
{
    QComboBox::focusInEvent(e);
    m_hint(palette::name(currentIndex()));
}

void TColorSwatchBox::focusOutEvent(QFocusEvent* e)
{
    QComboBox::focusOutEvent(e);
    // The idle hint is sent only when the popup list is not shown. Losing focus while the list is
    // open therefore keeps the highlighted colour's name.
    if (!view()->isVisible())
        m_hint(m_idleHint);
}
