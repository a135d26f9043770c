#pragma once

#include <QComboBox>
#include <QStyledItemDelegate>
#include <functional>

// The two boxes that choose one of the 16 palette colours. Their items are
// the palette's names in palette order, so an item's index is the colour's.

// Draws a palette swatch inside `swatch` with a sunken frame: gray down the
// left, silver along the bottom and up the right, gray back along the top.
void drawPaletteSwatch(QPainter* painter, const QRect& swatch, const QColor& color);

// Paints a colour list's items: a framed swatch of the palette colour at the
// item's index and the colour's name beside it.
class TColorItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static void drawItem(QPainter* painter, const QRect& rect, int paletteIndex,
                         const QString& name, const QBrush& background, const QColor& textColor);
};

// A dialog's colour box: swatch and name in the list, and the closed face
// shows the chosen item as the list draws it.
class TColorListBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TColorListBox(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// The toolbar's colour box: swatches only; the name of the highlighted or
// chosen colour goes to `hint` while the box has the focus, and `idleHint`
// when it loses it.
class TColorSwatchBox : public QComboBox
{
    Q_OBJECT
public:
    TColorSwatchBox(std::function<void(const QString&)> hint, QString idleHint,
                    QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    std::function<void(const QString&)> m_hint;
    QString m_idleHint;
};
