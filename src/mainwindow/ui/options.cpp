/*
 * Builds the three tabbed pages (General, Tools, Grid) in the constructor; load() copies the
 * settings and the grid's ID column width into the controls, and store() writes them back in a
 * fixed order. Tool entries are edited only in the Tools copy, and every change rebuilds the list
 * widget through fillToolList, so list row i always shows Tools[i]. The grid font name is also
 * held in m_gridFontName, so a font missing from the font database still drives the sample and
 * survives store(). Browsing for a compiler starts in the folder of the current path, or of the
 * project file when the edit is empty.
 */
#include "options.h"

#include "controls/fields.h"
#include "editing/palette.h"
#include "mainwindow/mainsettings.h"
#include "mainwindow/ui/tooldlg.h"
#include "platform/process.h"
#include "platform/prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

// The folder part of a path as the user wrote it, with its last separator;
// empty when the path names no folder.
QString folderOf(const QString& path)
{
    const QString local = toLocalPath(path);
    // Both separators are searched and the later one wins, since lastIndexOf gives -1 for an
    // absent one: for "dir/sub\\hcrtf.exe" the slash is at 3 and the backslash at 7, so the result
    // is "dir/sub\\".
    const qsizetype slash =
        qMax(local.lastIndexOf(QLatin1Char('/')), local.lastIndexOf(QLatin1Char('\\')));
    // A bare name such as "hcrtf.exe" has no separator, so slash is -1 and the result is empty.
    return slash < 0 ? QString() : local.left(slash + 1);
}

} // namespace

// ---- TOptionsBox --------------------------------------------------------------

TOptionsBox::TOptionsBox(Prompter& prompter, const QString& projectFileName, QWidget* parent)
    : QDialog(parent), m_prompter(prompter), m_projectFileName(projectFileName)
{
    setWindowTitle(QStringLiteral("Options"));
    // The dialog and its Tools page carry different help context numbers; the Tools page uses the
    // same number as the tool item dialog.
    setProperty(HelpContextProperty, 980);
    // Builds a label from a UTF-8 literal, parented to the page it is placed on.
    auto label = [](const char* text, QWidget* page) {
        return new QLabel(QString::fromUtf8(text), page);
    };

    PageControl1 = new QTabWidget(this);

    // General: compilers, colour, ID rules, delete warning.
    auto* general = new QWidget;
    compiler = new QLineEdit(general);
    BitBtn1 = browseButton(general);
    hhc = new QLineEdit(general);
    BitBtn2 = browseButton(general);
    inscolor = new TColorListBox(general);
    inscolor->setMaxVisibleItems(12);
    choose = new QComboBox(general);
    choose->addItems(
        {QStringLiteral("Maximum ID in the project"), QStringLiteral("Counting the topics")});
    inc = new QLineEdit(general);
    // The edit is read-only, so its value changes only through the arrows of incUD, which store()
    // reads as the increment.
    inc->setReadOnly(true);
    incUD = new TUpDown(inc, 1, 255, 1, general);
    ask = new QCheckBox(QStringLiteral("Prompt about new IDs"), general);
    warn = new QCheckBox(QStringLiteral("Warn me before deleting a topic."), general);
    {
        auto* grid = new QGridLayout(general);
        grid->addWidget(label("Location of WinHelp Compiler:", general), 0, 0, 1, 2);
        grid->addWidget(compiler, 1, 0);
        grid->addWidget(BitBtn1, 1, 1);
        grid->addWidget(label("Location of Html Help Compiler:", general), 2, 0, 1, 2);
        grid->addWidget(hhc, 3, 0);
        grid->addWidget(BitBtn2, 3, 1);
        // Empty rows with a minimum height act as gaps between the groups of controls.
        grid->setRowMinimumHeight(4, 6);
        grid->addWidget(label("Highlight inserted commands with this color:", general), 5, 0, 1, 2);
        auto* colorRow = new QHBoxLayout;
        inscolor->setMinimumWidth(140);
        colorRow->addWidget(inscolor);
        colorRow->addStretch();
        grid->addLayout(colorRow, 6, 0, 1, 2);
        grid->setRowMinimumHeight(7, 6);
        grid->addWidget(label("When adding topics, choose new ID by:", general), 8, 0, 1, 2);
        auto* idRow = new QHBoxLayout;
        idRow->addWidget(choose);
        idRow->addSpacing(12);
        idRow->addWidget(label("Increment by:", general));
        idRow->addWidget(withArrows(inc, incUD, 40));
        grid->addLayout(idRow, 9, 0, 1, 2);
        grid->addWidget(ask, 10, 0, 1, 2);
        grid->addWidget(warn, 11, 0, 1, 2);
        // The stretching last row keeps the controls packed at the top when the page grows.
        grid->setRowStretch(12, 1);
    }
    PageControl1->addTab(general, QStringLiteral("General"));

    // Tools: the entries appended to the tools menu.
    auto* tools = new QWidget;
    tools->setProperty(HelpContextProperty, 970);
    lbTool = new QListWidget(tools);
    lbTool->setSelectionMode(QAbstractItemView::SingleSelection);
    AddTool = new QPushButton(QStringLiteral("Add..."), tools);
    EditTool = new QPushButton(QStringLiteral("Edit..."), tools);
    DeleteTool = new QPushButton(QStringLiteral("Delete"), tools);
    UpTool = new QToolButton(tools);
    UpTool->setArrowType(Qt::UpArrow);
    UpTool->setToolTip(QStringLiteral("Move up"));
    DownTool = new QToolButton(tools);
    DownTool->setArrowType(Qt::DownArrow);
    DownTool->setToolTip(QStringLiteral("Move down"));
    {
        auto* grid = new QGridLayout(tools);
        grid->addWidget(label("These items will be appended to the tools menu:", tools), 0, 0, 1,
                        2);
        // The list spans rows 1 to 5 and row 5 stretches, so the buttons stay at the top while the
        // list takes the extra height.
        grid->addWidget(lbTool, 1, 0, 5, 1);
        grid->addWidget(AddTool, 1, 1);
        grid->addWidget(EditTool, 2, 1);
        grid->addWidget(DeleteTool, 3, 1);
        auto* arrows = new QHBoxLayout;
        arrows->addWidget(UpTool);
        arrows->addWidget(DownTool);
        arrows->addStretch();
        grid->addLayout(arrows, 4, 1);
        grid->setRowStretch(5, 1);
    }
    PageControl1->addTab(tools, QStringLiteral("Tools"));

    // Grid: font with its sample, width of the ID column, focus rule.
    auto* gridPage = new QWidget;
    auto* fontGroup = new QGroupBox(QStringLiteral("Grid Font"), gridPage);
    gfname = new QComboBox(fontGroup);
    QStringList families = QFontDatabase::families();
    // Sorted case-insensitively; load() looks names up with Qt::MatchFixedString, which also
    // ignores case.
    families.sort(Qt::CaseInsensitive);
    gfname->addItems(families);
    gfname->setMaxVisibleItems(16);
    gfname->setMinimumWidth(170);
    gfsize = new QLineEdit(fontGroup);
    // Read-only like inc; store() still parses it, because load() writes the stored size as text
    // even when it lies outside the arrows' range.
    gfsize->setReadOnly(true);
    UpDown1 = new TUpDown(gfsize, 8, 28, 1, fontGroup);
    Sample = new QLabel(QStringLiteral("Sample"), fontGroup);
    Sample->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Sample->setAlignment(Qt::AlignCenter);
    Sample->setMinimumHeight(56);
    auto* widthGroup = new QGroupBox(QStringLiteral("Width of first column (Topic ID)"), gridPage);
    // This edit accepts typing, so store() must parse it and can reject it.
    col1 = new QLineEdit(widthGroup);
    UpDown2 = new TUpDown(col1, 20, 150, 5, widthGroup);
    cFocusGrid =
        new QCheckBox(QStringLiteral("Set focus to topic grid after adding a topic."), gridPage);
    {
        auto* fontLayout = new QGridLayout(fontGroup);
        fontLayout->addWidget(gfname, 0, 0);
        fontLayout->addWidget(withArrows(gfsize, UpDown1, 36), 0, 1);
        fontLayout->addWidget(Sample, 1, 0, 1, 2);
        fontLayout->setColumnStretch(0, 1);
        auto* widthLayout = new QHBoxLayout(widthGroup);
        widthLayout->addWidget(withArrows(col1, UpDown2, 40));
        auto* page = new QVBoxLayout(gridPage);
        page->addWidget(fontGroup);
        page->addWidget(widthGroup);
        page->addWidget(cFocusGrid);
        page->addStretch();
    }
    PageControl1->addTab(gridPage, QStringLiteral("Grid"));

    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1);
    layout->addLayout(buttons);
    setMinimumSize(420, 360);

    // The edits with arrows joined their rows after the other controls were
    // made; the tab order follows the pages as they read.
    for (const auto& chain :
         {QList<QWidget*>{compiler, BitBtn1, hhc, BitBtn2, inscolor, choose, inc, ask, warn},
          QList<QWidget*>{lbTool, AddTool, EditTool, DeleteTool, UpTool, DownTool},
          QList<QWidget*>{gfname, gfsize, col1, cFocusGrid, OKBtn, CancelBtn}})
        for (qsizetype i = 1; i < chain.size(); ++i)
            setTabOrder(chain[i - 1], chain[i]);

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn1, &QPushButton::clicked, this, &TOptionsBox::BitBtn1Click);
    connect(BitBtn2, &QPushButton::clicked, this, &TOptionsBox::BitBtn2Click);
    // These two connections keep the sample label in step with the chosen font and size.
    connect(gfname, &QComboBox::currentIndexChanged, this, &TOptionsBox::gfnameChange);
    connect(gfsize, &QLineEdit::textChanged, this, &TOptionsBox::gfsizeChange);
    connect(AddTool, &QPushButton::clicked, this, &TOptionsBox::AddToolClick);
    connect(EditTool, &QPushButton::clicked, this, &TOptionsBox::EditToolClick);
    // A double-click on an entry does the same as the Edit button.
    connect(lbTool, &QListWidget::itemDoubleClicked, this, &TOptionsBox::EditToolClick);
    connect(DeleteTool, &QPushButton::clicked, this, &TOptionsBox::DeleteToolClick);
    connect(UpTool, &QToolButton::clicked, this, &TOptionsBox::UpToolClick);
    connect(DownTool, &QToolButton::clicked, this, &TOptionsBox::DownToolClick);
}

// Fills the controls from the settings and copies the tool list into Tools.
void TOptionsBox::load(const TMainSettings& prefs, int idColumnWidth)
{
    compiler->setText(prefs.CompilerPath);
    hhc->setText(prefs.HhcPath);
    // A stored colour index outside the palette shows as no selection, which store() then leaves
    // unchanged.
    inscolor->setCurrentIndex(prefs.InsColor < palette::Count ? prefs.InsColor : -1);
    warn->setChecked(prefs.DelWarn);
    ask->setChecked(prefs.IdAsk);
    incUD->setPosition(prefs.IdIncrement);
    // The same for the ID rule: with its two entries, a stored value of 5 becomes -1.
    choose->setCurrentIndex(prefs.IdMode < choose->count() ? prefs.IdMode : -1);
    // The arrows keep to their range; the edit shows the size as it is.
    UpDown1->setPosition(prefs.GridFontSize);
    gfsize->setText(QString::number(prefs.GridFontSize));
    // Set before the index changes, because setCurrentIndex fires gfnameChange, which falls back
    // to this name when findText returns -1.
    m_gridFontName = prefs.GridFontName;
    gfname->setCurrentIndex(gfname->findText(prefs.GridFontName, Qt::MatchFixedString));
    UpDown2->setPosition(idColumnWidth);
    col1->setText(QString::number(idColumnWidth));
    cFocusGrid->setChecked(prefs.FocusGrid);
    Tools = prefs.ToolList;
    // Called directly because the signals do not fire when the index or text is already the same,
    // so the sample would otherwise keep a stale font.
    gfnameChange();
    gfsizeChange();
    // -1 leaves no tool row selected.
    fillToolList(-1);
}

bool TOptionsBox::store(TMainSettings& prefs,
                        const std::function<void(const QString&, int)>& applyGridFont)
{
    // Both paths are cut to 255 characters.
    prefs.CompilerPath = compiler->text().left(255);
    prefs.HhcPath = hhc->text().left(255);
    // A list without a chosen item leaves its setting as it was.
    if (inscolor->currentIndex() >= 0)
        prefs.InsColor = quint8(inscolor->currentIndex());
    prefs.DelWarn = warn->isChecked();
    prefs.IdAsk = ask->isChecked();
    // The increment is narrowed to one byte.
    prefs.IdIncrement = quint8(incUD->position());
    if (choose->currentIndex() >= 0)
        prefs.IdMode = quint8(choose->currentIndex());
    int size = 0;
    // A size that is not an integer ends the step here: the font name and size, width, focus rule
    // and tools stay as they were, while the values above are already written.
    if (!readInteger(gfsize->text(), size))
        return false;
    // A grid font missing from this system's fonts is kept, not emptied.
    prefs.GridFontName = gfname->currentIndex() >= 0 ? gfname->currentText() : m_gridFontName;
    prefs.GridFontSize = size;
    // The callback may be empty. It runs before the width is parsed, so a later width error still
    // leaves the new font applied.
    if (applyGridFont)
        applyGridFont(prefs.GridFontName, prefs.GridFontSize);
    int width = 0;
    if (!readInteger(col1->text(), width))
        return false;
    prefs.Col0 = width;
    prefs.FocusGrid = cFocusGrid->isChecked();
    prefs.ToolList = Tools;
    return true;
}

bool TOptionsBox::readInteger(const QString& text, int& value)
{
    bool ok = false;
    // Surrounding blanks are ignored, so " 12 " reads as 12; an empty text fails.
    value = text.trimmed().toInt(&ok);
    if (!ok)
        m_prompter.message(QStringLiteral("'%1' is not a valid integer value").arg(text), AppTitle,
                           Prompter::Ok, Prompter::Icon::Error);
    return ok;
}

void TOptionsBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Centres only on the first show, so a later show keeps wherever the user moved it. With an
    // available area of 1920x1040 and a dialog of 420x360, the centres are (959,519) and
    // (209,179), so the dialog moves to (750,340).
    if (!m_centred && screen()) {
        m_centred = true;
        move(screen()->availableGeometry().center() - rect().center());
    }
}

void TOptionsBox::browseCompiler(QLineEdit* edit, const QString& filter)
{
    Prompter::FileDialog dialog;
    dialog.title = QStringLiteral("Find Help Compiler");
    dialog.filter = filter;
    dialog.mustExist = true;
    // An empty edit starts in the project file's folder; otherwise the browse starts in the folder
    // of the current path.
    dialog.initialDir = folderOf(edit->text().isEmpty() ? m_projectFileName : edit->text());
    // A cancelled dialog gives no path, and the edit keeps its text.
    if (const auto path = m_prompter.openFile(dialog))
        edit->setText(*path);
}

void TOptionsBox::BitBtn1Click()
{
    // The filter is pipe-separated pairs of description and pattern.
    browseCompiler(compiler, QStringLiteral("Help Compilers|hcrtf.exe|Programs|*.exe"));
}

void TOptionsBox::BitBtn2Click()
{
    browseCompiler(hhc, QStringLiteral("Html Help Compilers|hhc.exe|Programs|*.exe"));
}

void TOptionsBox::gfnameChange()
{
    QFont font = Sample->font();
    // A font missing from the list falls back to the name from load().
    font.setFamily(gfname->currentIndex() >= 0 ? gfname->currentText() : m_gridFontName);
    Sample->setFont(font);
}

void TOptionsBox::gfsizeChange()
{
    bool ok = false;
    const int size = gfsize->text().toInt(&ok);
    // A size that is not a positive integer leaves the sample's size as it was.
    if (!ok || size <= 0)
        return;
    QFont font = Sample->font();
    font.setPointSize(size);
    Sample->setFont(font);
}

void TOptionsBox::fillToolList(int select)
{
    // Each entry holds a title and a path in one string; only the title is listed.
    lbTool->clear();
    for (const QString& entry : std::as_const(Tools))
        lbTool->addItem(toolTitle(entry));
    lbTool->setCurrentRow(select);
}

static int selectedRow(const QListWidget* list)
{
    const QList<QListWidgetItem*> items = list->selectedItems();
    // Uses the selection, not the current row, and gives -1 when nothing is selected.
    return items.isEmpty() ? -1 : list->row(items.constFirst());
}

bool TOptionsBox::editTool(QString& entry)
{
    TToolEdit dialog(m_prompter, this);
    dialog.title->setText(toolTitle(entry));
    dialog.fname->setText(toolPath(entry));
    // On Cancel the entry is left untouched and false is returned.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    entry = toolEntry(dialog.title->text(), dialog.fname->text());
    return true;
}

void TOptionsBox::AddToolClick()
{
    // At MaxTools entries, the Add button does nothing.
    if (Tools.size() >= MaxTools)
        return;
    QString entry;
    if (!editTool(entry))
        return;
    Tools.append(entry);
    // The new entry is selected: with three entries before, it is row 3.
    fillToolList(int(Tools.size()) - 1);
}

void TOptionsBox::EditToolClick()
{
    const int row = selectedRow(lbTool);
    if (row < 0)
        return;
    QString entry = Tools[row];
    if (!editTool(entry))
        return;
    Tools[row] = entry;
    fillToolList(row);
}

void TOptionsBox::DeleteToolClick()
{
    const int row = selectedRow(lbTool);
    if (row < 0)
        return;
    Tools.removeAt(row);
    // The selection stays on the same row or moves to the new last one: deleting row 2 of three
    // selects row 1, and deleting the only entry gives min(0, -1), so no selection.
    fillToolList(qMin(row, int(Tools.size()) - 1));
}

void TOptionsBox::UpToolClick()
{
    const int row = selectedRow(lbTool);
    // Row 0 cannot move up, and -1 means no selection.
    if (row <= 0)
        return;
    Tools.swapItemsAt(row, row - 1);
    fillToolList(row - 1);
}

void TOptionsBox::DownToolClick()
{
    const int row = selectedRow(lbTool);
    // The last row cannot move down: with four entries, row 3 returns here.
    if (row < 0 || row >= Tools.size() - 1)
        return;
    Tools.swapItemsAt(row, row + 1);
    fillToolList(row + 1);
}
