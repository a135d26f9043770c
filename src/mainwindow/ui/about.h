#pragma once

#include <QDialog>
#include <QSplashScreen>

// The about window: name, version and credits.
class TAboutBox : public QDialog
{
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);
};

// The splash window shown while the program starts: silver, the program's
// picture and name, its version and a status line.
class TSplash : public QSplashScreen
{
    Q_OBJECT
public:
    TSplash();
    void setStatus(const QString& text); // shows the text and repaints at once
};

// The program's picture, drawn rather than loaded so it exists at any size.
QPixmap quilloryPicture(int size);
