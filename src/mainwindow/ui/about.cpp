/*
 * Draws the program's picture with QPainter and builds the about dialog and the splash screen from
 * it. The picture is painted on a 64-unit grid scaled to the requested size, so the 64-pixel about
 * icon and the 96-pixel splash image come from the same drawing. The splash's status line is
 * painted at once, because startup runs without the event loop between messages.
 */
#include "about.h"

#include "platform/apptitle.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

QPixmap quilloryPicture(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    // Scaling by size / 64 lets the fixed coordinates below fill any square; e.g. size 96 scales
    // by 1.5, so the page rectangle spans 57 by 75 pixels.
    p.scale(size / 64.0, size / 64.0);
    // A page with a quill across it.
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(QColor(250, 250, 240));
    p.drawRect(QRectF(10, 6, 38, 50));
    p.setPen(QPen(QColor(120, 120, 160), 1.5));
    // Ruled lines at y 16, 23, 30, 37 and 44.
    for (int y = 16; y <= 44; y += 7)
        p.drawLine(QPointF(16, y), QPointF(40, y));
    QPainterPath quill;
    quill.moveTo(58, 4);
    // Two curves between the same two ends close the quill's outline; the line drawn after it is
    // the nib.
    quill.cubicTo(40, 10, 28, 30, 22, 52);
    quill.cubicTo(34, 36, 48, 22, 58, 4);
    p.setPen(QPen(QColor(30, 60, 110), 1.2));
    p.setBrush(QColor(31, 78, 121));
    p.drawPath(quill);
    p.drawLine(QPointF(22, 52), QPointF(18, 60));
    return pm;
}

TAboutBox::TAboutBox(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Quillory"));
    auto* picture = new QLabel(this);
    picture->setPixmap(quilloryPicture(64));
    auto* name = new QLabel(QStringLiteral("<b style='font-size:16pt'>Quillory</b>"), this);
    auto* version =
        new QLabel(QStringLiteral("Version ") + QApplication::applicationVersion(), this);
    auto* credits = new QLabel(QStringLiteral("A help-authoring tool for WinHelp and HTML Help.\n"
                                              "Built with Qt %1. Toolbar icons from the Tango "
                                              "Desktop Project.")
                                   .arg(QLatin1String(qVersion())),
                               this);
    credits->setWordWrap(true);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    for (QWidget* w : std::initializer_list<QWidget*>{picture, name, version, credits, buttons})
        layout->addWidget(w);
    layout->setAlignment(picture, Qt::AlignHCenter);
    layout->setAlignment(name, Qt::AlignHCenter);
    layout->setAlignment(version, Qt::AlignHCenter);
    // A fixed width makes the word-wrapped credits break into lines instead of widening the
    // dialog.
    setFixedWidth(320);
}

namespace
{
QPixmap splashPixmap()
{
    // A fixed 313 by 177 silver image; the 96-pixel picture sits at the left and the name and
    // version start at x 124, to its right.
    QPixmap pm(313, 177);
    pm.fill(QColor(192, 192, 192));
    QPainter p(&pm);
    p.drawPixmap(16, 24, quilloryPicture(96));
    QFont big(QStringLiteral("Arial"));
    big.setPixelSize(34);
    big.setBold(true);
    p.setFont(big);
    p.setPen(QColor(31, 78, 121));
    p.drawText(QRect(124, 40, 180, 44), Qt::AlignLeft | Qt::AlignVCenter, QString(AppTitle));
    QFont small(QStringLiteral("Arial"));
    small.setPixelSize(12);
    p.setFont(small);
    p.setPen(Qt::black);
    p.drawText(QRect(124, 86, 180, 20), Qt::AlignLeft,
               QStringLiteral("Version ") + QApplication::applicationVersion());
    return pm;
}
} // namespace

TSplash::TSplash() : QSplashScreen(splashPixmap(), Qt::WindowStaysOnTopHint) {}

void TSplash::setStatus(const QString& text)
{
    showMessage(text, Qt::AlignBottom | Qt::AlignHCenter, Qt::black);
    repaint();
    // Processing events lets the splash actually show the message while startup code keeps the
    // event loop busy.
    QApplication::processEvents();
}
