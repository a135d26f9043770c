#pragma once

#include <QDialog>

class QLabel;
class QPushButton;

// "Quillory Easy Sizer": a plain window the author moves and sizes where a
// help window should appear; its frame gives the position.
class TSizerBox : public QDialog
{
    Q_OBJECT
public:
    explicit TSizerBox(QWidget* parent = nullptr);

    // The window's colour (the scrolling region) and the strip's colour (the
    // non-scrolling region).
    void setColors(const QColor& window, const QColor& strip);

    QPushButton* Button1; // OK
    QPushButton* Button2; // Cancel
    QLabel* Label1;
};
