#pragma once

#include <QHeaderView>
#include <QTableView>

// A grid's fixed cells: the heading row and the first column, silver with a
// raised edge; one section can look pressed (the current row's).
class TGridHeader : public QHeaderView
{
    Q_OBJECT
public:
    TGridHeader(Qt::Orientation orientation, QWidget* parent = nullptr);
    void setPressedSection(int section);

protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

private:
    int m_pressed = -1;
};

// A grid drawn as the program's grids always looked: the heading row and the
// first column fixed (the horizontal and vertical headers, with the corner
// above the first column as its heading), the selected cell navy, and a cell
// editor that stores every keystroke.
class TFixedGrid : public QTableView
{
    Q_OBJECT
public:
    explicit TFixedGrid(const QString& cornerText, QWidget* parent = nullptr);

    // Row height from the font: the height of "gH" plus 4 pixels.
    void applyFont(const QFont& font);
    // The fixed first column's width.
    void setFixedColumnWidth(int width);
    int fixedColumnWidth() const;

Q_SIGNALS:
    void cornerClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    QWidget* m_corner = nullptr;
    QString m_cornerText;
};
