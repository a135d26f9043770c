#pragma once

#include "html/report.h"

#include <QDialog>

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class Prompter;
class TRowDrag;

// The report dialog "Project Report": which columns in which order, the
// output type, the label row and the output file. Made anew for every report,
// so it always starts from the first order and marks.
class TReportBox : public QDialog
{
    Q_OBJECT
public:
    explicit TReportBox(Prompter& prompter, QWidget* parent = nullptr);

    // The columns as the list shows them, with their marks.
    QList<ReportColumn> columns() const;
    ReportType outputType() const;

    // Opens the save dialog with the filter of the output type; the chosen
    // path goes into fname.
    void BitBtn1Click();
    // OK only with a file name.
    void fnameChange();
    // Moves the column from one position of the list to another, with its mark.
    void CheckListDragDrop(int from, int to);

    QListWidget* CheckList;
    QRadioButton* otypeText;
    QRadioButton* otypeHtml;
    QCheckBox* labels;
    QLineEdit* fname;
    QPushButton* BitBtn1;
    QPushButton* Button1;
    QPushButton* Button2;
    TRowDrag* CheckListDrag;

private:
    Prompter& m_prompter;
};
