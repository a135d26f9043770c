/*
 * A placement dialog shows a bar with OK and Cancel above a wrapping instruction strip, OK
 * accepting and Cancel rejecting. Colours are set through the palette: setColors paints the window
 * and the strip separately, and the constructor starts both white.
 */
#include "sizer.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TSizerBox::TSizerBox(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setWindowTitle(QStringLiteral("Quillory Easy Sizer"));
    // Without filled backgrounds the palette's Window colour would not paint the dialog or the
    // strip, and setColors would show no effect.
    setAutoFillBackground(true);
    Button1 = new QPushButton(QStringLiteral("OK"), this);
    Button2 = new QPushButton(QStringLiteral("Cancel"), this);
    Button1->setDefault(true);
    Label1 =
        new QLabel(QStringLiteral("Move this window to the desired position and click OK."), this);
    Label1->setWordWrap(true);
    Label1->setAutoFillBackground(true);
    Label1->setMargin(4);
    Label1->setFocusPolicy(Qt::ClickFocus);
    auto* top = new QHBoxLayout;
    top->addWidget(Button1);
    top->addWidget(Button2);
    top->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QWidget(this);
    bar->setLayout(top);
    top->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(bar);
    layout->addWidget(Label1);
    // The stretch below keeps bar and strip at the top when the window is made taller.
    layout->addStretch();
    setColors(Qt::white, Qt::white);
    resize(207, 156);

    connect(Button1, &QPushButton::clicked, this, &QDialog::accept);
    connect(Button2, &QPushButton::clicked, this, &QDialog::reject);
    // A released button gives its focus to the strip, so the window shows
    // no focus frame while it is being placed.
    for (QPushButton* b : {Button1, Button2})
        connect(b, &QPushButton::released, Label1, [this] { Label1->setFocus(); });
}

void TSizerBox::setColors(const QColor& window, const QColor& strip)
{
    // Only the Window role changes, so text and button colours follow the rest of the palette.
    QPalette p = palette();
    p.setColor(QPalette::Window, window);
    setPalette(p);
    QPalette s = Label1->palette();
    s.setColor(QPalette::Window, strip);
    Label1->setPalette(s);
}
