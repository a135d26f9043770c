#include "cnticons.h"

#include <QPainter>
#include <QPainterPath>

namespace
{

QPixmap blank()
{
    QPixmap p(16, 16);
    p.fill(Qt::transparent);
    return p;
}

// A sheet with a folded corner and three lines of text.
void drawPage(QPainter& g)
{
    QPainterPath sheet;
    sheet.moveTo(2.5, 0.5);
    sheet.lineTo(10.5, 0.5);
    sheet.lineTo(13.5, 3.5);
    sheet.lineTo(13.5, 15.5);
    sheet.lineTo(2.5, 15.5);
    sheet.closeSubpath();
    g.setPen(QColor(64, 64, 64));
    g.setBrush(Qt::white);
    g.drawPath(sheet);
    g.drawLine(QPointF(10.5, 0.5), QPointF(10.5, 3.5));
    g.drawLine(QPointF(10.5, 3.5), QPointF(13.5, 3.5));
    g.setPen(QColor(0, 0, 160));
    for (int y : {6, 9, 12})
        g.drawLine(5, y, 11, y);
}

} // namespace

TContentsIcons::TContentsIcons() : book(blank()), page(blank()), include(blank())
{
    {
        QPainter g(&book);
        // Pages seen from the open side, then the cover and its spine.
        g.setPen(QColor(96, 96, 96));
        g.setBrush(QColor(250, 250, 235));
        g.drawRect(QRectF(3.5, 2.5, 11, 12));
        g.setPen(QColor(0, 0, 96));
        g.setBrush(QColor(40, 70, 170));
        g.drawRect(QRectF(1.5, 0.5, 11, 13));
        g.setBrush(QColor(20, 40, 120));
        g.drawRect(QRectF(1.5, 0.5, 2, 13));
        g.setPen(QColor(230, 200, 80));
        g.drawLine(6, 4, 10, 4);
        g.drawLine(6, 6, 10, 6);
    }
    {
        QPainter g(&page);
        drawPage(g);
    }
    {
        QPainter g(&include);
        g.setRenderHint(QPainter::Antialiasing);
        drawPage(g);
        // A green arrow pointing into the sheet: another file's entries come in here.
        g.setPen(Qt::NoPen);
        g.setBrush(QColor(0, 140, 0));
        QPainterPath arrow;
        arrow.moveTo(0, 7);
        arrow.lineTo(5, 7);
        arrow.lineTo(5, 4);
        arrow.lineTo(10, 9.5);
        arrow.lineTo(5, 15);
        arrow.lineTo(5, 12);
        arrow.lineTo(0, 12);
        arrow.closeSubpath();
        g.drawPath(arrow);
    }
}
