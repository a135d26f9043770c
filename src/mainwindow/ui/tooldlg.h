#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;
class Prompter;

// The tool item dialog "Edit Tool Item": a title and the file to open.
class TToolEdit : public QDialog
{
    Q_OBJECT
public:
    explicit TToolEdit(Prompter& prompter, QWidget* parent = nullptr);

    // Browse: the chosen file's full path goes into fname, and its name into
    // an empty title.
    void BitBtn1Click();

    QLineEdit* title;
    QLineEdit* fname;
    QPushButton* BitBtn1;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

private:
    Prompter& m_prompter;
};
