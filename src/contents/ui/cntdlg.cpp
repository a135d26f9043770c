/*
 * Implements the contents editor dialog: a toolbar, a splitter with the project's topics beside
 * the contents entries, and header fields with buttons for the index, link and tab lists. Every
 * edit goes into Doc. Entry edits change Doc.Entries and then call entriesChanged, which marks the
 * document modified and rebuilds cntlist from the lines, so the list widget is only a view of Doc.
 * TRowDelegate parses each line again when it paints, to find its indent and icon. Callers load
 * topics with setProject and a file with openOrStart. Geometry and splitter width are read from
 * settings in the constructor and written back in the destructor.
 */
#include "cntdlg.h"

#include "contents/ui/cntitem.h"
#include "contents/ui/indexdlg.h"
#include "contents/ui/linkdlg.h"
#include "contents/ui/tabs.h"
#include "controls/fields.h"
#include "controls/rowdrag.h"
#include "mainwindow/mainsettings.h"
#include "platform/ansicodec.h"
#include "platform/process.h"
#include "platform/prompter.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QSplitter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QToolBar>
#include <QVBoxLayout>

namespace
{

// Each row is this tall; the icon and text offsets in paint assume this height.
constexpr int RowHeight = 20;
constexpr int IndentPerLevel = 16;
constexpr int MinPanelWidth = 85;

// All of the dialog's settings are stored under "ContentEd/".
QString settingsKey(const char* name)
{
    return QStringLiteral("ContentEd/") + QLatin1String(name);
}

// Draws contents rows (indent, icon, title) or, for the topic list, the page
// icon and the text.
class TRowDelegate final : public QStyledItemDelegate
{
public:
    TRowDelegate(const TContentsIcons& icons, bool contentsRows, QObject* parent)
        : QStyledItemDelegate(parent), m_icons(icons), m_contents(contentsRows)
    {
    }

    // The extra 20 pixels leave room for the icon, which is drawn at x + 1 before the text that
    // starts at x + 20.
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width() + 20, RowHeight};
    }

    // Contents rows are indented by level: level 3 gives (3 - 1) * 16 = 32 pixels, and level 0 or
    // 1 gives none.
    void paint(QPainter* g, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        const QRect r = option.rect;
        const bool selected = option.state & QStyle::State_Selected;
        const QPalette& pal = option.palette;
        g->save();
        g->fillRect(r, selected ? pal.highlight() : pal.base());
        int x = r.left();
        const QPixmap* icon = &m_icons.page;
        QString title = index.data().toString();
        if (m_contents) {
            // The item holds the decoded line, so it is encoded back to ANSI bytes before it is
            // parsed.
            const TContentsEntry e = ParseEntryLine(ansi::encode(title));
            // A damaged file's huge level must not push the text out of reach.
            if (e.Level > 0)
                x += (std::min(e.Level, 32) - 1) * IndentPerLevel;
            switch (EntryKind(e)) {
            case TEntryKind::Include:
                icon = &m_icons.include;
                break;
            case TEntryKind::Topic:
            case TEntryKind::Macro:
                icon = &m_icons.page;
                break;
            case TEntryKind::Heading:
                icon = &m_icons.book;
                break;
            }
            // A comment line's title starts with ";", and its text is drawn where the icon would
            // start.
            if (e.Title.startsWith(';'))
                icon = nullptr; // a comment has no picture
            // Only the title is shown, not the level or target; command and comment lines show the
            // whole line.
            title = ansi::decode(e.Title);
        }
        if (icon)
            g->drawPixmap(x + 1, r.top() + 2, *icon);
        g->setPen(selected ? pal.highlightedText().color() : pal.text().color());
        g->setFont(option.font);
        // The width is clamped at zero, so that a deep indent on a narrow panel does not give a
        // negative rectangle.
        g->drawText(QRect(x + 20, r.top() + 3, std::max(0, r.right() - x - 20), r.height() - 3),
                    Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, title);
        if (option.state & QStyle::State_HasFocus && selected) {
            g->setPen(QPen(pal.highlightedText().color(), 1, Qt::DotLine));
            g->drawRect(r.adjusted(0, 0, -1, -1));
        }
        g->restore();
    }

private:
    // Held by reference, so the icon set must outlive the delegate. The dialog passes its own
    // m_icons and makes itself the delegate's parent.
    const TContentsIcons& m_icons;
    bool m_contents;
};

// A raised label heading the list, with the list taking all the extra height.
QWidget* headedPanel(const QString& heading, QWidget* list, QWidget* parent)
{
    auto* panel = new QWidget(parent);
    auto* layout = new QVBoxLayout(panel);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    auto* label = new QLabel(heading, panel);
    label->setFrameShape(QFrame::Panel);
    label->setFrameShadow(QFrame::Raised);
    layout->addWidget(label);
    layout->addWidget(list, 1);
    panel->setMinimumWidth(MinPanelWidth);
    return panel;
}

QListWidget* rowList(QAbstractItemDelegate* delegate, QWidget* parent)
{
    auto* list = new QListWidget(parent);
    list->setItemDelegate(delegate);
    list->setUniformItemSizes(true);
    list->setSelectionMode(QAbstractItemView::SingleSelection);
    return list;
}

// The leading level digits of a line replaced by `level`.
QByteArray withLevel(const QByteArray& line, int level)
{
    // "3 Intro=ctx" with level 4 gives "4 Intro=ctx"; a line without digits gets the number put in
    // front.
    qsizetype digits = 0;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9')
        ++digits;
    return QByteArray::number(level) + line.mid(digits);
}

// The leading level digits of a line, as they are written.
QByteArray levelDigits(const QByteArray& line)
{
    // Keeps the digits as the author wrote them, so editing an entry does not rewrite "03" as "3".
    qsizetype digits = 0;
    while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9')
        ++digits;
    return line.first(digits);
}

bool isHeading(const TContentsEntry& e)
{
    // Unlike EntryKind's Heading, this excludes comment lines.
    return e.Target.isEmpty() && !e.Title.startsWith(';') && EntryKind(e) != TEntryKind::Include;
}

} // namespace

TContentsBox::TContentsBox(SettingsStore& settings, Prompter& prompter, QWidget* parent)
    : QDialog(parent), m_settings(settings), m_prompter(prompter)
{
    setProperty(HelpContextProperty, 260);
    setSizeGripEnabled(true);
    setMinimumSize(318, 202);

    CntTbar = new QToolBar(QStringLiteral("Contents Toolbar"), this);
    CntTbar->setObjectName(QStringLiteral("CntTbar"));
    CntTbar->setIconSize(QSize(16, 16));
    // Adds a toolbar action bound to a void handler. Save is made by hand because SaveBtnClick
    // returns bool and does not fit that member pointer type.
    auto button = [this](const char* name, const char* text, QStyle::StandardPixmap picture,
                         void (TContentsBox::*handler)()) {
        QAction* a = CntTbar->addAction(style()->standardIcon(picture), QLatin1String(text));
        a->setObjectName(QLatin1String(name));
        connect(a, &QAction::triggered, this, handler);
        return a;
    };
    NewBtn = button("NewBtn", "New", QStyle::SP_FileIcon, &TContentsBox::NewBtnClick);
    OpenBtn = button("OpenBtn", "Open", QStyle::SP_DialogOpenButton, &TContentsBox::OpenBtnClick);
    SaveBtn = CntTbar->addAction(style()->standardIcon(QStyle::SP_DialogSaveButton),
                                 QStringLiteral("Save"));
    SaveBtn->setObjectName(QStringLiteral("SaveBtn"));
    connect(SaveBtn, &QAction::triggered, this, [this] { SaveBtnClick(); });
    CntTbar->addSeparator();
    AddBtn =
        button("AddBtn", "Add Item", QStyle::SP_FileDialogNewFolder, &TContentsBox::AddBtnClick);
    DeleteBtn =
        button("DeleteBtn", "Delete Item", QStyle::SP_TrashIcon, &TContentsBox::DeleteBtnClick);
    EditBtn = button("EditBtn", "Edit Item", QStyle::SP_FileDialogDetailedView,
                     &TContentsBox::EditBtnClick);
    CntTbar->addSeparator();
    UpBtn = button("UpBtn", "Move Up", QStyle::SP_ArrowUp, &TContentsBox::UpBtnClick);
    DownBtn = button("DownBtn", "Move Down", QStyle::SP_ArrowDown, &TContentsBox::DownBtnClick);
    LeftBtn = button("LeftBtn", "Move Left", QStyle::SP_ArrowLeft, &TContentsBox::LeftBtnClick);
    RightBtn =
        button("RightBtn", "Move Right", QStyle::SP_ArrowRight, &TContentsBox::RightBtnClick);

    // The topic list gets a delegate that draws a page icon and the plain text; the contents list
    // gets one that parses each line.
    TopicsList = rowList(new TRowDelegate(m_icons, false, this), this);
    TopicsList->setObjectName(QStringLiteral("TopicsList"));
    cntlist = rowList(new TRowDelegate(m_icons, true, this), this);
    cntlist->setObjectName(QStringLiteral("cntlist"));
    // Lets eventFilter turn plain Insert, Delete, Space and Backspace into entry commands.
    cntlist->installEventFilter(this);
    connect(cntlist, &QListWidget::itemDoubleClicked, this, &TContentsBox::EditBtnClick);

    GrabBar1 = new QSplitter(Qt::Horizontal, this);
    GrabBar1->setObjectName(QStringLiteral("GrabBar1"));
    GrabBar1->setChildrenCollapsible(false);
    GrabBar1->addWidget(headedPanel(QStringLiteral(" Project Topics"), TopicsList, this));
    GrabBar1->addWidget(headedPanel(QStringLiteral(" Contents"), cntlist, this));
    GrabBar1->setStretchFactor(1, 1);

    Dragging = new TRowDrag(cntlist, this);
    Dragging->addSource(TopicsList);
    Dragging->addSource(cntlist);
    // Rows dragged from the topic list become new entries; rows dragged within the contents list
    // are moved.
    connect(Dragging, &TRowDrag::dropped, this,
            [this](QAbstractItemView* source, int from, int to) {
                if (source == TopicsList)
                    dropTopic(from, to);
                else
                    dropEntry(from, to);
            });

    xTitle = new QLineEdit(this);
    xFile = new QLineEdit(this);
    xWindow = new QComboBox(this);
    xWindow->setEditable(true);
    xWindow->setInsertPolicy(QComboBox::NoInsert);
    IndexBtn = new QPushButton(QStringLiteral("Index Files..."), this);
    LinkBtn = new QPushButton(QStringLiteral("Link Files..."), this);
    TabsBtn = new QPushButton(QStringLiteral("Tabs..."), this);
    // Return in a field must not open a list dialog.
    for (QPushButton* b : {IndexBtn, LinkBtn, TabsBtn})
        b->setAutoDefault(false);
    // Any change copies all three fields into Doc, not only the field that changed.
    for (QLineEdit* e : {xTitle, xFile})
        connect(e, &QLineEdit::textChanged, this, &TContentsBox::headerEdited);
    connect(xWindow, &QComboBox::currentTextChanged, this, &TContentsBox::headerEdited);
    connect(IndexBtn, &QPushButton::clicked, this, &TContentsBox::IndexBtnClick);
    connect(LinkBtn, &QPushButton::clicked, this, &TContentsBox::LinkBtnClick);
    connect(TabsBtn, &QPushButton::clicked, this, &TContentsBox::TabsBtnClick);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Default title:"), this), 0, 0);
    fields->addWidget(xTitle, 0, 1);
    fields->addWidget(new QLabel(QStringLiteral("Default filename:"), this), 1, 0);
    fields->addWidget(xFile, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Default window:"), this), 2, 0);
    fields->addWidget(xWindow, 2, 1);
    fields->setColumnStretch(1, 1);
    auto* buttons = new QVBoxLayout;
    buttons->addWidget(IndexBtn);
    buttons->addWidget(LinkBtn);
    buttons->addWidget(TabsBtn);
    auto* bottom = new QHBoxLayout;
    bottom->addLayout(fields, 1);
    bottom->addLayout(buttons);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 0, 4, 4);
    layout->setSpacing(4);
    layout->setMenuBar(CntTbar);
    layout->addWidget(GrabBar1, 1);
    layout->addLayout(bottom);

    using stored::readInteger;
    const int top = readInteger(settings, settingsKey("Top"), 25);
    const int left = readInteger(settings, settingsKey("Left"), 25);
    const int height = readInteger(settings, settingsKey("Height"), 375);
    const int width = readInteger(settings, settingsKey("Width"), 425);
    // Kept so that the destructor can still save the maximized state once the dialog is hidden.
    m_maximized = settings.value(settingsKey("WindowState"), QStringLiteral("Normal")) ==
                  QLatin1String("Maximized");
    const int grabLeft = readInteger(settings, settingsKey("GrabLeft"), 152);
    move(left, top);
    resize(width, height);
    // The right panel gets the rest of the width but at least MinPanelWidth: a width of 425 with a
    // left panel of 152 gives 273.
    GrabBar1->setSizes({grabLeft, std::max(MinPanelWidth, width - grabLeft)});
    if (m_maximized)
        setWindowState(Qt::WindowMaximized);

    // The dialog starts with an empty untitled document until openOrStart replaces it.
    Doc.New();
    fillFromDoc(-1);
}

TContentsBox::~TContentsBox()
{
    // When hidden, the dialog falls back to the state read at construction. Position and size are
    // stored only when not maximized, so the normal geometry survives.
    const bool maximized = isMaximized() || (!isVisible() && m_maximized);
    m_settings.setValue(settingsKey("WindowState"),
                        maximized ? QStringLiteral("Maximized") : QStringLiteral("Normal"));
    if (!maximized) {
        m_settings.setValue(settingsKey("Top"), QString::number(y()));
        m_settings.setValue(settingsKey("Left"), QString::number(x()));
        m_settings.setValue(settingsKey("Height"), QString::number(height()));
        m_settings.setValue(settingsKey("Width"), QString::number(width()));
    }
    m_settings.setValue(settingsKey("GrabLeft"), QString::number(GrabBar1->sizes().value(0)));
}

// Titles and contexts are kept as raw bytes in lists that run parallel to the TopicsList rows, for
// topicLine. The decoded contexts feed the item dialog.
void TContentsBox::setProject(const TTopicList& topics, const QByteArrayList& windowNames)
{
    TopicsList->clear();
    m_topicTitles.clear();
    m_topicContexts.clear();
    m_contexts.clear();
    for (int i = 0; i < topics.Count(); ++i) {
        const TTopic* t = topics.Get(i);
        m_topicTitles << t->Title.bytes();
        m_topicContexts << t->ContextString.bytes();
        m_contexts << ansi::decode(t->ContextString.bytes());
        TopicsList->addItem(ansi::decode(t->Title.bytes()));
    }
    m_windows.clear();
    for (const QByteArray& name : windowNames)
        m_windows << ansi::decode(name);
    // Clearing and refilling the combo box fires currentTextChanged; m_filling keeps headerEdited
    // from taking that for an edit, and the typed window text is put back afterwards.
    m_filling = true;
    const QString current = xWindow->currentText();
    xWindow->clear();
    xWindow->addItems(m_windows);
    xWindow->setEditText(current);
    m_filling = false;
}

void TContentsBox::openOrStart(const QString& path, const QByteArray& helpTitle,
                               const QByteArray& helpFileName)
{
    // Only an existing file is loaded. Otherwise a new document starts with the help title and
    // file name as its defaults.
    if (!path.isEmpty() && QFileInfo(path).isFile()) {
        Doc.Load(path);
    } else {
        Doc.New();
        Doc.DefaultTitle = helpTitle;
        Doc.DefaultFile = helpFileName;
    }
    fillFromDoc(-1);
}

void TContentsBox::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Each time the program, rather than the window system, shows the dialog, the document counts
    // as unmodified, whatever filling the fields set before.
    if (!event->spontaneous()) {
        Doc.Modified = false;
        cntlist->setFocus();
    }
}

void TContentsBox::reject()
{
    // Covers Escape and the close button; cancelling the save prompt keeps the dialog open.
    if (!ConfirmSave())
        return;
    QDialog::reject();
}

void TContentsBox::fillFromDoc(int select)
{
    // The header fields are filled with headerEdited muted, so that loading does not mark the
    // document modified.
    m_filling = true;
    xTitle->setText(ansi::decode(Doc.DefaultTitle));
    xFile->setText(ansi::decode(Doc.DefaultFile));
    xWindow->setEditText(ansi::decode(Doc.DefaultWindow));
    m_filling = false;
    fillEntries(select);
    updateCaption();
}

void TContentsBox::fillEntries(int select)
{
    // The whole list is rebuilt from Doc; a row is selected only when select is in range, and -1
    // selects none.
    cntlist->clear();
    for (const QByteArray& line : std::as_const(Doc.Entries))
        cntlist->addItem(ansi::decode(line));
    if (select >= 0 && select < cntlist->count())
        cntlist->setCurrentRow(select);
}

void TContentsBox::entriesChanged(int select)
{
    Doc.Modified = true;
    fillEntries(select);
}

void TContentsBox::updateCaption()
{
    // The caption shows only the file's name, not its folder.
    const QString name = Doc.FileName == TContentsDocument::Untitled
                             ? Doc.FileName
                             : QFileInfo(toLocalPath(Doc.FileName)).fileName();
    setWindowTitle(name + QStringLiteral(" - Quillory Contents Editor"));
}

void TContentsBox::headerEdited()
{
    if (m_filling)
        return;
    Doc.DefaultTitle = ansi::encode(xTitle->text());
    Doc.DefaultFile = ansi::encode(xFile->text());
    Doc.DefaultWindow = ansi::encode(xWindow->currentText());
    Doc.Modified = true;
}

int TContentsBox::selectedEntry() const
{
    const int row = cntlist->currentRow();
    // A current item can exist without being selected; in that case no entry counts as chosen and
    // -1 is returned.
    return cntlist->currentItem() && cntlist->currentItem()->isSelected() ? row : -1;
}

// ---- Files ----------------------------------------------------------------

bool TContentsBox::ConfirmSave()
{
    // Yes returns the result of the save, so a failed or cancelled save stops the caller's New,
    // Open or close.
    if (!Doc.Modified)
        return true;
    const QString name = Doc.FileName == TContentsDocument::Untitled
                             ? Doc.FileName
                             : QDir::toNativeSeparators(Doc.FileName);
    switch (m_prompter.message(QStringLiteral("Save changes to %1?").arg(name), AppTitle,
                               Prompter::Yes | Prompter::No | Prompter::Cancel,
                               Prompter::Icon::Question)) {
    case Prompter::Yes:
        return SaveBtnClick();
    case Prompter::No:
        return true;
    default:
        return false;
    }
}

void TContentsBox::NewBtnClick()
{
    // Unsaved changes are offered for saving before the document is replaced.
    if (!ConfirmSave())
        return;
    Doc.New();
    fillFromDoc(-1);
}

void TContentsBox::OpenBtnClick()
{
    if (!ConfirmSave())
        return;
    Prompter::FileDialog dialog;
    dialog.title = QStringLiteral("Open Contents File");
    dialog.filter = QStringLiteral("Contents Files (*.cnt)|*.cnt");
    dialog.mustExist = true;
    // The open dialog starts in the current file's folder when the file has a name.
    if (Doc.FileName != TContentsDocument::Untitled)
        dialog.initialDir = QFileInfo(toLocalPath(Doc.FileName)).absolutePath();
    const auto path = m_prompter.openFile(dialog);
    if (!path)
        return;
    Doc.Load(toLocalPath(*path));
    fillFromDoc(-1);
}

bool TContentsBox::saveTo(const QString& path)
{
    // SaveAs clears Modified and takes the path. On failure its message is shown and false tells
    // the callers that nothing was saved.
    const auto result = Doc.SaveAs(path);
    if (result.status != TContentsDocument::SaveStatus::Saved) {
        m_prompter.message(result.message, AppTitle, Prompter::Ok, Prompter::Icon::Error);
        return false;
    }
    updateCaption();
    return true;
}

bool TContentsBox::SaveBtnClick()
{
    // A document without a name goes through the save dialog first.
    if (Doc.FileName == TContentsDocument::Untitled)
        return SaveAs();
    return saveTo(Doc.FileName);
}

bool TContentsBox::SaveAs()
{
    Prompter::FileDialog dialog;
    dialog.title = QStringLiteral("Save Contents File");
    dialog.filter = QStringLiteral("Contents File  (*.cnt)|*.cnt");
    dialog.defaultSuffix = QStringLiteral("cnt");
    dialog.confirmOverwrite = true;
    if (Doc.FileName != TContentsDocument::Untitled) {
        dialog.initialDir = QFileInfo(toLocalPath(Doc.FileName)).absolutePath();
        // The whole current path is offered as the initial name.
        dialog.initialName = Doc.FileName;
    }
    const auto path = m_prompter.saveFile(dialog);
    if (!path)
        return false;
    return saveTo(toLocalPath(*path));
}

// ---- Entries --------------------------------------------------------------

void TContentsBox::AddBtnClick()
{
    // New entries get level "1". They go right after the selection, or at the end when nothing is
    // selected or the last row is selected.
    TCntItemBox box(m_contexts, m_windows, this);
    box.startAdd();
    if (box.exec() != QDialog::Accepted)
        return;
    const auto line = box.line("1");
    if (!line)
        return;
    const int selected = selectedEntry();
    int at = int(Doc.Entries.size());
    if (selected >= 0 && selected < Doc.Entries.size() - 1)
        at = selected + 1;
    Doc.Entries.insert(at, *line);
    entriesChanged(at);
}

void TContentsBox::EditBtnClick()
{
    const int selected = selectedEntry();
    if (selected < 0)
        return;
    const QByteArray old = Doc.Entries[selected];
    TCntItemBox box(m_contexts, m_windows, this);
    box.startEdit(old);
    if (box.exec() != QDialog::Accepted)
        return;
    // The edited line keeps the old level digits exactly as they were written.
    const auto line = box.line(levelDigits(old));
    if (!line)
        return;
    Doc.Entries[selected] = *line;
    entriesChanged(selected);
}

void TContentsBox::DeleteBtnClick()
{
    const int selected = selectedEntry();
    if (selected < 0)
        return;
    Doc.Entries.removeAt(selected);
    // The selection moves to the row that took the deleted one's place, or to the new last row; an
    // emptied list selects -1.
    entriesChanged(std::min(selected, int(Doc.Entries.size()) - 1));
}

void TContentsBox::UpBtnClick()
{
    const int selected = selectedEntry();
    // The first row cannot move up, and with no selection nothing happens.
    if (selected <= 0)
        return;
    Doc.Entries.swapItemsAt(selected, selected - 1);
    entriesChanged(selected - 1);
}

void TContentsBox::DownBtnClick()
{
    const int selected = selectedEntry();
    // The last row cannot move down.
    if (selected < 0 || selected >= Doc.Entries.size() - 1)
        return;
    Doc.Entries.swapItemsAt(selected, selected + 1);
    entriesChanged(selected + 1);
}

void TContentsBox::RightBtnClick()
{
    const int selected = selectedEntry();
    if (selected < 0)
        return;
    const TContentsEntry e = ParseEntryLine(Doc.Entries[selected]);
    const int level = e.Level;
    // Only levels 1 to 8 can be indented, so no entry goes past level 9.
    if (level < 1 || level > 8)
        return;
    if (selected == 0) {
        m_prompter.beep(); // nothing above to hang it under
    } else {
        const TContentsEntry above = ParseEntryLine(Doc.Entries[selected - 1]);
        const bool abovePage = !above.Target.isEmpty();
        // The beep warns that the row would sit deeper than the row above allows, but the indent
        // still happens. Under a level-2 heading, a level-3 row beeps and becomes 4; under a
        // level-2 topic, a level-2 row beeps and becomes 3.
        if ((abovePage && level >= above.Level) || (!abovePage && level > above.Level))
            m_prompter.beep();
    }
    Doc.Entries[selected] = withLevel(Doc.Entries[selected], level + 1);
    entriesChanged(selected);
}

void TContentsBox::LeftBtnClick()
{
    const int selected = selectedEntry();
    if (selected < 0)
        return;
    const TContentsEntry e = ParseEntryLine(Doc.Entries[selected]);
    const int level = e.Level;
    // Level 1 and rows without a level cannot move left.
    if (level < 2) {
        m_prompter.beep();
        return;
    }
    const bool page = !e.Target.isEmpty();
    if (page) {
        int aboveLevel = -1;
        bool aboveHeading = false;
        if (selected > 0) {
            const TContentsEntry above = ParseEntryLine(Doc.Entries[selected - 1]);
            aboveLevel = above.Level;
            aboveHeading = isHeading(above);
        }
        // For topic rows, the beep warns but the outdent still happens. Under a level-2 heading, a
        // level-3 topic beeps and becomes 2, leaving the heading without that child.
        if (level <= aboveLevel || (aboveHeading && level - 1 == aboveLevel))
            m_prompter.beep();
    }
    Doc.Entries[selected] = withLevel(Doc.Entries[selected], level - 1);
    entriesChanged(selected);
}

QByteArray TContentsBox::topicLine(int topicRow, int level) const
{
    // Level 2 with title "Intro" and context "ctx" gives "2 Intro=ctx"; value() yields empty text
    // for a row out of range.
    return QByteArray::number(level) + ' ' + m_topicTitles.value(topicRow) + '=' +
           m_topicContexts.value(topicRow);
}

void TContentsBox::dropTopic(int topicRow, int targetRow)
{
    if (topicRow < 0 || topicRow >= m_topicTitles.size())
        return;
    const int count = int(Doc.Entries.size());
    // A drop below the last row takes the last row as its guide; with no entries the new line
    // becomes level 1 at row 0.
    const int row = targetRow < 0 || targetRow >= count ? (count ? count - 1 : -1) : targetRow;
    int level = 1;
    int at = count;
    if (row >= 0) {
        const TContentsEntry e = ParseEntryLine(Doc.Entries[row]);
        // Dropped on a heading, the topic goes one level deeper, right after it: dropping on "2
        // Chapter" at row 4 inserts "3 Title=ctx" at row 5. Dropped on any other row, it takes
        // that row's level and goes before it.
        if (isHeading(e)) {
            // WinHelp knows nine levels; below a ninth-level heading is none.
            level = std::min(e.Level + 1, 9);
            at = row + 1;
        } else {
            level = e.Level > 0 ? e.Level : 1;
            at = row;
        }
    }
    if (targetRow < 0 || targetRow >= count)
        at = count; // below the last row: appended
    Doc.Entries.insert(at, topicLine(topicRow, level));
    entriesChanged(at);
}

void TContentsBox::dropEntry(int fromRow, int targetRow)
{
    const int count = int(Doc.Entries.size());
    if (fromRow < 0 || fromRow >= count || targetRow < 0 || targetRow >= count ||
        fromRow == targetRow)
        return;
    // The moved line keeps its own level whatever its new neighbours are.
    Doc.Entries.move(fromRow, targetRow);
    entriesChanged(targetRow);
}

// ---- Header lists ---------------------------------------------------------

void TContentsBox::IndexBtnClick()
{
    // The dialog edits a copy of the list. On OK the list is replaced and counted as modified,
    // even if nothing changed.
    TIndexBox box(this);
    box.setEntries(Doc.Indexes);
    if (box.exec() != QDialog::Accepted)
        return;
    Doc.Indexes = box.entries();
    Doc.Modified = true;
}

void TContentsBox::LinkBtnClick()
{
    // The link dialog also sees the index list.
    TCLinkBox box(m_prompter, Doc.Indexes, this);
    box.setEntries(Doc.Links);
    if (box.exec() != QDialog::Accepted)
        return;
    Doc.Links = box.entries();
    Doc.Modified = true;
}

void TContentsBox::TabsBtnClick()
{
    // Like the index and link lists, the tabs are replaced only on OK.
    TTabBox box(this);
    box.setEntries(Doc.Tabs);
    if (box.exec() != QDialog::Accepted)
        return;
    Doc.Tabs = box.entries();
    Doc.Modified = true;
}

bool TContentsBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == cntlist && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const auto mods =
            key->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
        // Only keys without Shift, Ctrl or Alt are taken. They are consumed, so the list widget
        // never sees them; other keys and combinations pass through.
        if (mods == Qt::NoModifier) {
            switch (key->key()) {
            case Qt::Key_Insert:
                AddBtnClick();
                return true;
            case Qt::Key_Delete:
                DeleteBtnClick();
                return true;
            case Qt::Key_Space:
                RightBtnClick();
                return true;
            case Qt::Key_Backspace:
                LeftBtnClick();
                return true;
            default:
                break;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
