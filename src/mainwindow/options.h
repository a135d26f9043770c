#pragma once

#include <QDialog>
#include <QStringList>
#include <QStyledItemDelegate>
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

// External tools. An entry is title + "|" + path; the title ends at the first
// "|", and an entry without one is both title and path.
QString toolTitle(const QString& entry);
QString toolPath(const QString& entry);
QString toolEntry(const QString& title, const QString& path);

// Removes every item after the first `fixedItems` of the menu, then appends a
// separator and one item per tool when there are any. Choosing an item calls
// `run` with the tool's position in the list.
void rebuildToolsMenu(QMenu* menu, int fixedItems, const QStringList& tools,
                      std::function<void(int)> run);
// Opens the entry's path through the shell; what happens then is the shell's.
void runTool(const QString& entry);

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

// Paints a colour list's items: a framed swatch of the palette colour at the
// item's index and the colour's name beside it.
class TColorItemDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    static void drawItem(QPainter* painter, const QRect& rect, int paletteIndex,
                         const QString& name, const QBrush& background, const QColor& textColor);
};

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
