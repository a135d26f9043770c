/*
 * Builds the Options dialog and the small widgets it uses, and fills and runs the external tools
 * menu. load copies a TMainSettings into the dialog's three tabs, and store copies the values
 * back; store returns false when either integer edit fails to parse, and by then it has already
 * written the fields before that check. The Tools tab edits a private copy of the list, Tools, and
 * refills the list widget after each change, while TToolEdit edits a single entry's title and
 * path. TUpDown adds arrow buttons and the Up and Down keys to a line edit. TColorItemDelegate
 * draws palette entries with a colour swatch, both in the drop-down list and, through ColorBox, on
 * the closed box.
 */
#include "options.h"

#include "editing/palette.h"
#include "mainwindow/mainsettings.h"
#include "platform/process.h"
#include "platform/prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStylePainter>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

// This is the caption of the invalid-integer message.
const QString kTitle = QStringLiteral("Quillory");
const char* const kHelpContext = "helpContext"; // the help file's topic for F1

// The folder part of a path as the user wrote it, with its last separator;
// empty when the path names no folder.
QString folderOf(const QString& path)
{
    // toLocalPath is applied first, and the result keeps the text up to and including the last
    // slash or backslash, whichever comes later.
    const QString local = toLocalPath(path);
    const qsizetype slash =
        qMax(local.lastIndexOf(QLatin1Char('/')), local.lastIndexOf(QLatin1Char('\\')));
    return slash < 0 ? QString() : local.left(slash + 1);
}

QString fileNameOf(const QString& path)
{
    // No toLocalPath here. With no separator, lastIndexOf gives -1 and mid(0) returns the whole
    // text, so "x/y/tool.exe" gives "tool.exe" and "tool.exe" stays "tool.exe".
    const qsizetype slash =
        qMax(path.lastIndexOf(QLatin1Char('/')), path.lastIndexOf(QLatin1Char('\\')));
    return path.mid(slash + 1);
}

QPushButton* browseButton(QWidget* parent)
{
    auto* b = new QPushButton(parent);
    b->setIcon(parent->style()->standardIcon(QStyle::SP_DirOpenIcon));
    b->setToolTip(QStringLiteral("Browse"));
    return b;
}

// An edit with its arrows right beside it, as one field.
QWidget* withArrows(QLineEdit* edit, TUpDown* arrows, int editWidth)
{
    // The box is created on the edit's current parent, and the edit and the arrows are then moved
    // into it. The caller must place the returned box, not the edit. The stretch keeps both at the
    // left.
    auto* box = new QWidget(edit->parentWidget());
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    edit->setParent(box);
    arrows->setParent(box);
    edit->setFixedWidth(editWidth);
    row->addWidget(edit);
    row->addWidget(arrows);
    row->addStretch();
    return box;
}

// The colour box: its closed face shows the chosen item as the list draws it.
class ColorBox : public QComboBox
{
public:
    using QComboBox::QComboBox;

protected:
    // The frame and the drop button are drawn with the text and icon cleared, and the delegate's
    // drawItem then paints the current item into the edit field. With no current item, only the
    // empty frame shows.
    void paintEvent(QPaintEvent*) override
    {
        QStylePainter p(this);
        QStyleOptionComboBox opt;
        initStyleOption(&opt);
        opt.currentText.clear();
        opt.currentIcon = QIcon();
        p.drawComplexControl(QStyle::CC_ComboBox, opt);
        if (currentIndex() < 0)
            return;
        QRect field =
            style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
        // The item is at most one text line plus 2 pixels high and is centred vertically: a
        // 24-pixel field with a 14-pixel font gives a 16-pixel item starting 4 pixels down.
        const int h = qMin(field.height(), fontMetrics().height() + 2);
        field.setTop(field.top() + (field.height() - h) / 2);
        field.setHeight(h);
        // A default QBrush has no style, so drawItem fills no background and the box's own face
        // shows through.
        TColorItemDelegate::drawItem(&p, field, currentIndex(), currentText(), QBrush(),
                                     palette().color(QPalette::ButtonText));
    }
};

} // namespace

// ---- Tool entries and the tools menu ----------------------------------------

QString toolTitle(const QString& entry)
{
    const qsizetype bar = entry.indexOf(QLatin1Char('|'));
    return bar < 0 ? entry : entry.left(bar);
}

QString toolPath(const QString& entry)
{
    const qsizetype bar = entry.indexOf(QLatin1Char('|'));
    return bar < 0 ? entry : entry.mid(bar + 1);
}

QString toolEntry(const QString& title, const QString& path)
{
    return title + QLatin1Char('|') + path;
}

// Removes every action after the first fixedItems and then, if there are tools, adds a separator
// and one item per entry. The separator sits past fixedItems, so the next rebuild removes it as
// well. Each item calls run with its index in tools as the list stood when the menu was built.
void rebuildToolsMenu(QMenu* menu, int fixedItems, const QStringList& tools,
                      std::function<void(int)> run)
{
    const QList<QAction*> actions = menu->actions();
    for (qsizetype i = fixedItems; i < actions.size(); ++i) {
        menu->removeAction(actions[i]);
        // Only actions the menu owns are deleted, as addAction makes them. deleteLater defers the
        // deletion to the event loop, so it also holds when the rebuild runs from inside an item's
        // own triggered signal.
        if (actions[i]->parent() == menu)
            actions[i]->deleteLater();
    }
    if (tools.isEmpty())
        return;
    menu->addSeparator();
    for (int i = 0; i < tools.size(); ++i) {
        QAction* item = menu->addAction(toolTitle(tools[i]));
        item->setData(i);
        QObject::connect(item, &QAction::triggered, menu, [run, i] { run(i); });
    }
}

void runTool(const QString& entry)
{
    // Only the path part is opened; an entry without a bar opens its whole text.
    ShellOpen(toolPath(entry));
}

// ---- TUpDown ------------------------------------------------------------------

TUpDown::TUpDown(QLineEdit* associate, int min, int max, int increment, QWidget* parent)
    : QWidget(parent), m_associate(associate), m_min(min), m_max(max), m_increment(increment),
      m_position(min)
{
    // The two arrows are stacked with no gap, each half the edit's height but at least 9 pixels,
    // so a 22-pixel edit gives two 16x11 buttons. Auto-repeat makes a held button keep stepping,
    // and NoFocus leaves the focus in the edit. The position starts at min until setPosition is
    // called.
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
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
    // This filter is what gives the edit its Up and Down key handling, in eventFilter.
    associate->installEventFilter(this);
}

void TUpDown::setPosition(int position)
{
    // The value is clamped into the range and the edit is rewritten, so afterwards the edit always
    // shows the clamped value; with range 8 to 28, a value of 40 shows as 28.
    m_position = qBound(m_min, position, m_max);
    m_associate->setText(QString::number(m_position));
}

void TUpDown::stepBy(int steps)
{
    bool ok = false;
    // A typed number that parses is clamped and takes precedence over the stored position;
    // otherwise the last position is used. With range 20 to 150 and increment 5, a typed "148"
    // goes up to 153, which clamps to 150.
    const int typed = m_associate->text().trimmed().toInt(&ok);
    const int start = ok ? qBound(m_min, typed, m_max) : m_position;
    setPosition(start + steps * m_increment);
}

bool TUpDown::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_associate && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Up and Down are consumed, so the edit never receives them; all other keys go on to the
        // base filter.
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            stepBy(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Colour items -------------------------------------------------------------

void TColorItemDelegate::drawItem(QPainter* painter, const QRect& rect, int paletteIndex,
                                  const QString& name, const QBrush& background,
                                  const QColor& textColor)
{
    // save and restore keep the pen changes below from reaching the caller's painter.
    painter->save();
    if (background.style() != Qt::NoBrush)
        painter->fillRect(rect, background);
    // The swatch spans 2 pixels in from the top left to 16 pixels right of the
    // left edge and 3 pixels above the bottom (those two ends not included).
    const QRect swatch(QPoint(rect.left() + 2, rect.top() + 2),
                       QPoint(rect.left() + 15, rect.bottom() - 3));
    // The swatch's colour is the palette entry paletteIndex.
    painter->fillRect(swatch, palette::color(paletteIndex));
    // A sunken frame: gray down the left, silver along the bottom and up the
    // right, gray back along the top.
    const QColor gray(0x80, 0x80, 0x80), silver(0xC0, 0xC0, 0xC0);
    painter->setPen(gray);
    painter->drawLine(swatch.topLeft(), swatch.bottomLeft());
    painter->setPen(silver);
    painter->drawLine(swatch.bottomLeft(), swatch.bottomRight());
    painter->drawLine(swatch.bottomRight(), swatch.topRight());
    painter->setPen(gray);
    painter->drawLine(swatch.topRight(), swatch.topLeft());
    painter->setPen(textColor);
    // The name starts 20 pixels in, past the swatch, which ends at 15 pixels.
    painter->drawText(rect.adjusted(20, 0, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                      name);
    painter->restore();
}

void TColorItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    // The row number is used as the palette index, so the list must hold the palette in order, as
    // the constructor adds it.
    const bool selected = option.state & QStyle::State_Selected;
    const QPalette& pal = option.palette;
    drawItem(painter, option.rect, index.row(), index.data(Qt::DisplayRole).toString(),
             selected ? pal.highlight() : pal.base(),
             pal.color(selected ? QPalette::HighlightedText : QPalette::Text));
}

QSize TColorItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    const QFontMetrics fm(option.font);
    // The width is 20 pixels for the swatch, the text's width and a 4-pixel margin. The height is
    // the font height plus 2 but at least 16, so a 13-pixel font gives 16 and an 18-pixel font
    // gives 20.
    const int width = 20 + fm.horizontalAdvance(index.data(Qt::DisplayRole).toString()) + 4;
    return QSize(width, qMax(16, fm.height() + 2));
}

// ---- TOptionsBox --------------------------------------------------------------

TOptionsBox::TOptionsBox(Prompter& prompter, const QString& projectFileName, QWidget* parent)
    : QDialog(parent), m_prompter(prompter), m_projectFileName(projectFileName)
{
    setWindowTitle(QStringLiteral("Options"));
    // The dialog and its Tools page each carry a kHelpContext property, and TToolEdit shares the
    // Tools page's value.
    setProperty(kHelpContext, 980);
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
    inscolor = new ColorBox(general);
    inscolor->setItemDelegate(new TColorItemDelegate(inscolor));
    // One item per palette entry, in palette order, so the chosen row is the palette index that
    // store saves as InsColor.
    for (int i = 0; i < palette::Count; ++i)
        inscolor->addItem(palette::name(i));
    inscolor->setMaxVisibleItems(12);
    choose = new QComboBox(general);
    choose->addItems(
        {QStringLiteral("Maximum ID in the project"), QStringLiteral("Counting the topics")});
    inc = new QLineEdit(general);
    // inc is read-only, so it changes only through its arrows, from 1 to 255 in steps of 1, which
    // fits the 8-bit IdIncrement.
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
        grid->setRowStretch(12, 1);
    }
    PageControl1->addTab(general, QStringLiteral("General"));

    // Tools: the entries appended to the tools menu.
    auto* tools = new QWidget;
    tools->setProperty(kHelpContext, 970);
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
    // The list is sorted case-insensitively, and load looks the stored name up case-insensitively
    // too.
    QStringList families = QFontDatabase::families();
    families.sort(Qt::CaseInsensitive);
    gfname->addItems(families);
    gfname->setMaxVisibleItems(16);
    gfname->setMinimumWidth(170);
    gfsize = new QLineEdit(fontGroup);
    // gfsize changes only through its arrows, from 8 to 28, while col1 stays editable, so store
    // must parse col1's text.
    gfsize->setReadOnly(true);
    UpDown1 = new TUpDown(gfsize, 8, 28, 1, fontGroup);
    Sample = new QLabel(QStringLiteral("Sample"), fontGroup);
    Sample->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Sample->setAlignment(Qt::AlignCenter);
    Sample->setMinimumHeight(56);
    auto* widthGroup = new QGroupBox(QStringLiteral("Width of first column (Topic ID)"), gridPage);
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
    // Changes to the font name and the size update the Sample label at once.
    connect(gfname, &QComboBox::currentIndexChanged, this, &TOptionsBox::gfnameChange);
    connect(gfsize, &QLineEdit::textChanged, this, &TOptionsBox::gfsizeChange);
    connect(AddTool, &QPushButton::clicked, this, &TOptionsBox::AddToolClick);
    connect(EditTool, &QPushButton::clicked, this, &TOptionsBox::EditToolClick);
    // A double-click on a tool does the same as the Edit button.
    connect(lbTool, &QListWidget::itemDoubleClicked, this, &TOptionsBox::EditToolClick);
    connect(DeleteTool, &QPushButton::clicked, this, &TOptionsBox::DeleteToolClick);
    connect(UpTool, &QToolButton::clicked, this, &TOptionsBox::UpToolClick);
    connect(DownTool, &QToolButton::clicked, this, &TOptionsBox::DownToolClick);
}

void TOptionsBox::load(const TMainSettings& prefs, int idColumnWidth)
{
    compiler->setText(prefs.CompilerPath);
    hhc->setText(prefs.HhcPath);
    // A stored colour past the palette leaves no item chosen, and store then keeps the old value;
    // the ID mode works the same way.
    inscolor->setCurrentIndex(prefs.InsColor < palette::Count ? prefs.InsColor : -1);
    warn->setChecked(prefs.DelWarn);
    ask->setChecked(prefs.IdAsk);
    // setPosition clamps to 1 to 255 and writes the edit, so a stored increment of 0 shows as 1.
    incUD->setPosition(prefs.IdIncrement);
    choose->setCurrentIndex(prefs.IdMode < choose->count() ? prefs.IdMode : -1);
    // The arrows keep to their range; the edit shows the size as it is.
    UpDown1->setPosition(prefs.GridFontSize);
    // This replaces the clamped text, so a stored size of 40 shows as 40, and the first arrow
    // press clamps it to 28.
    gfsize->setText(QString::number(prefs.GridFontSize));
    // The stored name is kept for when findText fails and gfname has no current item, so that
    // gfnameChange and store can fall back to it.
    m_gridFontName = prefs.GridFontName;
    gfname->setCurrentIndex(gfname->findText(prefs.GridFontName, Qt::MatchFixedString));
    UpDown2->setPosition(idColumnWidth);
    col1->setText(QString::number(idColumnWidth));
    cFocusGrid->setChecked(prefs.FocusGrid);
    Tools = prefs.ToolList;
    // These are called directly because the setters above emit no change signal when the value is
    // already current, and the Sample must match the loaded font either way.
    gfnameChange();
    gfsizeChange();
    // -1 leaves no tool selected.
    fillToolList(-1);
}

bool TOptionsBox::store(TMainSettings& prefs,
                        const std::function<void(const QString&, int)>& applyGridFont)
{
    prefs.CompilerPath = compiler->text().left(255);
    prefs.HhcPath = hhc->text().left(255);
    // A list without a chosen item leaves its setting as it was.
    if (inscolor->currentIndex() >= 0)
        prefs.InsColor = quint8(inscolor->currentIndex());
    prefs.DelWarn = warn->isChecked();
    prefs.IdAsk = ask->isChecked();
    prefs.IdIncrement = quint8(incUD->position());
    if (choose->currentIndex() >= 0)
        prefs.IdMode = quint8(choose->currentIndex());
    // The two integer edits are checked in order. If the size is bad, false is returned before the
    // font, width, focus flag and tools are set. If the width is bad, the grid font has already
    // been stored and applied.
    int size = 0;
    if (!readInteger(gfsize->text(), size))
        return false;
    // A grid font missing from this system's fonts is kept, not emptied.
    prefs.GridFontName = gfname->currentIndex() >= 0 ? gfname->currentText() : m_gridFontName;
    prefs.GridFontSize = size;
    // applyGridFont, when given, receives the new font at once, before the width is checked.
    if (applyGridFont)
        applyGridFont(prefs.GridFontName, prefs.GridFontSize);
    int width = 0;
    if (!readInteger(col1->text(), width))
        return false;
    // col1's width goes into Col0 and, apart from parsing, is not range-checked, so a typed 500 is
    // stored as it is.
    prefs.Col0 = width;
    prefs.FocusGrid = cFocusGrid->isChecked();
    prefs.ToolList = Tools;
    return true;
}

bool TOptionsBox::readInteger(const QString& text, int& value)
{
    bool ok = false;
    // The text is trimmed before parsing, so " 12 " reads as 12. On failure, value is 0 and the
    // message quotes the untrimmed text.
    value = text.trimmed().toInt(&ok);
    if (!ok)
        m_prompter.message(QStringLiteral("'%1' is not a valid integer value").arg(text), kTitle,
                           Prompter::Ok, Prompter::Icon::Error);
    return ok;
}

void TOptionsBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The dialog is centred on the screen's available area only the first time it is shown; later
    // shows do not move it.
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
    // The browse starts in the folder of the edit's path, or of the project file when the edit is
    // empty.
    dialog.initialDir = folderOf(edit->text().isEmpty() ? m_projectFileName : edit->text());
    if (const auto path = m_prompter.openFile(dialog))
        edit->setText(*path);
}

void TOptionsBox::BitBtn1Click()
{
    browseCompiler(compiler, QStringLiteral("Help Compilers|hcrtf.exe|Programs|*.exe"));
}

void TOptionsBox::BitBtn2Click()
{
    browseCompiler(hhc, QStringLiteral("Html Help Compilers|hhc.exe|Programs|*.exe"));
}

void TOptionsBox::gfnameChange()
{
    QFont font = Sample->font();
    font.setFamily(gfname->currentIndex() >= 0 ? gfname->currentText() : m_gridFontName);
    Sample->setFont(font);
}

void TOptionsBox::gfsizeChange()
{
    bool ok = false;
    const int size = gfsize->text().toInt(&ok);
    // A size that fails to parse, or that is zero or negative, leaves the sample font unchanged.
    if (!ok || size <= 0)
        return;
    QFont font = Sample->font();
    font.setPointSize(size);
    Sample->setFont(font);
}

void TOptionsBox::fillToolList(int select)
{
    // The whole list is rebuilt from Tools, showing titles only, and row select is then made
    // current; -1 makes none current.
    lbTool->clear();
    for (const QString& entry : std::as_const(Tools))
        lbTool->addItem(toolTitle(entry));
    lbTool->setCurrentRow(select);
}

static int selectedRow(const QListWidget* list)
{
    const QList<QListWidgetItem*> items = list->selectedItems();
    // Gives -1 when nothing is selected; single selection means there is at most one item.
    return items.isEmpty() ? -1 : list->row(items.constFirst());
}

// entry changes only when the dialog is accepted. Add passes an empty entry, so both fields start
// empty.
bool TOptionsBox::editTool(QString& entry)
{
    TToolEdit dialog(m_prompter, this);
    dialog.title->setText(toolTitle(entry));
    dialog.fname->setText(toolPath(entry));
    if (dialog.exec() != QDialog::Accepted)
        return false;
    entry = toolEntry(dialog.title->text(), dialog.fname->text());
    return true;
}

void TOptionsBox::AddToolClick()
{
    // Once the list holds MaxTools entries, Add does nothing.
    if (Tools.size() >= MaxTools)
        return;
    QString entry;
    if (!editTool(entry))
        return;
    Tools.append(entry);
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
    // The same row stays selected, or the new last row when the last was deleted; deleting the
    // only entry passes -1.
    fillToolList(qMin(row, int(Tools.size()) - 1));
}

void TOptionsBox::UpToolClick()
{
    const int row = selectedRow(lbTool);
    if (row <= 0)
        return;
    Tools.swapItemsAt(row, row - 1);
    fillToolList(row - 1);
}

void TOptionsBox::DownToolClick()
{
    const int row = selectedRow(lbTool);
    // The last row cannot move down: with 3 entries, row 2 returns here.
    if (row < 0 || row >= Tools.size() - 1)
        return;
    Tools.swapItemsAt(row, row + 1);
    fillToolList(row + 1);
}

// ---- TToolEdit ----------------------------------------------------------------

TToolEdit::TToolEdit(Prompter& prompter, QWidget* parent) : QDialog(parent), m_prompter(prompter)
{
    setWindowTitle(QStringLiteral("Edit Tool Item"));
    setProperty(kHelpContext, 970);
    title = new QLineEdit(this);
    fname = new QLineEdit(this);
    BitBtn1 = browseButton(this);
    OKBtn = new QPushButton(QStringLiteral("OK"), this);
    OKBtn->setDefault(true);
    CancelBtn = new QPushButton(QStringLiteral("Cancel"), this);

    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("Title:"), this), 0, 0);
    grid->addWidget(title, 0, 1);
    grid->addWidget(new QLabel(QStringLiteral("Filename:"), this), 1, 0);
    grid->addWidget(fname, 1, 1);
    grid->addWidget(BitBtn1, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addLayout(buttons);
    setMinimumWidth(380);

    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    connect(BitBtn1, &QPushButton::clicked, this, &TToolEdit::BitBtn1Click);
}

void TToolEdit::BitBtn1Click()
{
    Prompter::FileDialog dialog;
    dialog.title = QStringLiteral("Select Tool File");
    dialog.filter = QStringLiteral("Programs|*.exe|All files|*.*");
    dialog.mustExist = true;
    dialog.keepLinks = true;
    const QFileInfo current(toLocalPath(fname->text()));
    // The dialog opens at the current file only when the edit names an existing file.
    if (!fname->text().isEmpty() && current.isFile()) {
        dialog.initialDir = current.absolutePath();
        dialog.initialName = fname->text();
    }
    if (const auto path = m_prompter.openFile(dialog)) {
        fname->setText(*path);
        // An empty title is filled with the chosen file's name, so "x/y/tool.exe" gives
        // "tool.exe"; a title already typed is kept.
        if (title->text().isEmpty())
            title->setText(fileNameOf(*path));
    }
    // The edit takes the focus whatever the dialog's outcome.
    fname->setFocus();
}
