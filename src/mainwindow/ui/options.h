#pragma once

#include "controls/colorbox.h"
#include "controls/updown.h"

#include <QDialog>
#include <QStringList>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTabWidget;
class QToolButton;
class Prompter;
struct TMainSettings;

// The preferences dialog "Options": compilers, highlight colour, ID rules and
// delete warning; the external tools; the grid font, ID column width and
// focus rule. It works on copies and writes back only through store().
class TOptionsBox : public QDialog
{
    Q_OBJECT
public:
    static constexpr int MaxTools = 10;

    // `projectFileName` gives the folder the compiler browse starts in when
    // its edit is empty.
    TOptionsBox(Prompter& prompter, const QString& projectFileName, QWidget* parent = nullptr);

    // Fills every control from the settings; the ID column width is the
    // grid's own.
    void load(const TMainSettings& prefs, int idColumnWidth);
    // OK: stores the values back in a fixed order, handing the grid font to
    // `applyGridFont` as soon as it is stored. A column width that is not a
    // number is reported and ends the step there: the values before it stay
    // stored, the width, focus rule and tools do not, and false is returned.
    bool store(TMainSettings& prefs,
               const std::function<void(const QString& name, int size)>& applyGridFont);

    void BitBtn1Click();
    void BitBtn2Click();
    void gfnameChange();
    void gfsizeChange();
    void AddToolClick();
    void EditToolClick();
    void DeleteToolClick();
    void UpToolClick();
    void DownToolClick();

    // The dialog's copy of the tool list.
    QStringList Tools;

    QTabWidget* PageControl1;
    // General
    QLineEdit* compiler;
    QPushButton* BitBtn1;
    QLineEdit* hhc;
    QPushButton* BitBtn2;
    QComboBox* inscolor;
    QComboBox* choose;
    QLineEdit* inc;
    TUpDown* incUD;
    QCheckBox* ask;
    QCheckBox* warn;
    // Tools
    QListWidget* lbTool;
    QPushButton* AddTool;
    QPushButton* EditTool;
    QPushButton* DeleteTool;
    QToolButton* UpTool;
    QToolButton* DownTool;
    // Grid
    QComboBox* gfname;
    QLineEdit* gfsize;
    TUpDown* UpDown1;
    QLabel* Sample;
    QLineEdit* col1;
    TUpDown* UpDown2;
    QCheckBox* cFocusGrid;

    QPushButton* OKBtn;
    QPushButton* CancelBtn;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void browseCompiler(QLineEdit* edit, const QString& filter);
    void fillToolList(int select);
    bool editTool(QString& entry);
    bool readInteger(const QString& text, int& value);

    Prompter& m_prompter;
    QString m_projectFileName;
    QString m_gridFontName; // kept when the list of screen fonts lacks it
    bool m_centred = false;
};
