#pragma once

#include <QWidget>

class QLineEdit;
class QToolButton;

// Arrows beside an edit that holds a number: each step starts from the number
// in the edit (or the last position when the edit holds none), moves by the
// increment and stops at the ends of the range. Up and Down keys in the edit
// step as well.
class TUpDown : public QWidget
{
    Q_OBJECT
public:
    TUpDown(QLineEdit* associate, int min, int max, int increment = 1, QWidget* parent = nullptr);

    int position() const { return m_position; }
    // Keeps the position within the range and shows it in the edit.
    void setPosition(int position);
    void stepBy(int steps);

    QToolButton* upButton;
    QToolButton* downButton;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLineEdit* m_associate;
    int m_min, m_max, m_increment;
    int m_position;
};
