#pragma once

#include <QByteArray>
#include <QDialog>

class QCheckBox;
class QPushButton;

// The dialog "Window State & Buttons": a help window's state and button
// flags as check boxes. "Help Topics" excludes "Contents" and "Index"; the
// default buttons of WinHelp show unless "No default buttons" is checked.
class TButtonsBox : public QDialog
{
    Q_OBJECT
public:
    explicit TButtonsBox(QWidget* parent = nullptr);

    // Fills the boxes from a buttons value ("0" gives the defaults of the
    // named window) and applies the click rules.
    void setValue(const QByteArray& value, const QByteArray& windowName);
    // The sum of the checked boxes' flags, in decimal.
    QByteArray value() const;

    // The click rules, also run while the boxes are filled (Loading set).
    void xnodefClick();
    void xcontentsClick();
    void xtopicsClick();

    QCheckBox *xmax, *xnodef, *xoptions, *xbrowse, *xcontents, *xindex, *xtopics, *xprint, *xback,
        *xfind;
    QPushButton *OKBtn, *CancelBtn;
    bool Loading = false;

private:
    struct Flag {
        QCheckBox* box;
        int bit;
    };
    // From the highest flag down.
    QList<Flag> flags() const;
};
