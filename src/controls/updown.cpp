/*
 * Builds a spin control from two stacked arrow buttons beside a line edit. The buttons and the
 * edit's Up and Down keys all go through stepBy, and setPosition clamps the value and writes it
 * back into the edit.
 */
#include "updown.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

TUpDown::TUpDown(QLineEdit* associate, int min, int max, int increment, QWidget* parent)
    : QWidget(parent), m_associate(associate), m_min(min), m_max(max), m_increment(increment),
      m_position(min)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Each button is half the edit's height, but never less than 9 pixels. The buttons take no
    // focus, so clicking them leaves focus in the edit.
    const int half = qMax(9, associate->sizeHint().height() / 2);
    auto arrow = [&](Qt::ArrowType type, int steps) {
        auto* b = new QToolButton(this);
        b->setArrowType(type);
        b->setAutoRepeat(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFixedSize(16, half);
        connect(b, &QToolButton::clicked, this, [this, steps] { stepBy(steps); });
        column->addWidget(b);
        return b;
    };
    upButton = arrow(Qt::UpArrow, 1);
    downButton = arrow(Qt::DownArrow, -1);
    associate->installEventFilter(this);
}

void TUpDown::setPosition(int position)
{
    m_position = qBound(m_min, position, m_max);
    m_associate->setText(QString::number(m_position));
}

void TUpDown::stepBy(int steps)
{
    bool ok = false;
    const int typed = m_associate->text().trimmed().toInt(&ok);
    // The typed number is clamped before stepping. With range 0 to 100 and increment 5, a typed
    // 250 starts at 100 and Up gives 105, which is clamped back to 100. Text that is not a number
    // steps from the last position.
    const int start = ok ? qBound(m_min, typed, m_max) : m_position;
    setPosition(start + steps * m_increment);
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_associate && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            stepBy(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
