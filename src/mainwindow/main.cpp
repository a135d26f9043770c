/*
 * Builds and runs the main window of a help-project editor. The constructor makes actions, layout,
 * formatting, HTML and WinHelp commands, menus and toolbars, in that order because the menus and
 * toolbars place what the earlier steps made; it then reads stored settings and starts an untitled
 * project, and the destructor writes the settings back. The topic list (grid, gridModel) and the
 * property page (grid2, grid2Model) are views of Doc, and Doc.CurrentTopic selects the topic whose
 * RTF is in RichEdit1. Topic switches first store the editor's text (StoreEditorText) and then
 * load the new topic (ShowTopic), which keeps the document's modified flag as it was. File
 * commands that would drop changes go through ConfirmSave first.
 */
#include "main.h"

#include "controls/anlruler.h"
#include "document/projectfile.h"
#include "editing/srichedit.h"
#include "mainwindow/about.h"
#include "mainwindow/errorlog.h"
#include "mainwindow/footbox.h"
#include "mainwindow/options.h"
#include "mainwindow/propgrid.h"
#include "mainwindow/toolbarlayout.h"
#include "mainwindow/topicgrid.h"
#include "platform/ansicodec.h"
#include "platform/prompter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QSplitter>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabWidget>
#include <QTextEdit>
#include <QToolBar>
#include <QVBoxLayout>

// Resources of a static library are registered by hand.
static void initIcons()
{
    // Q_INIT_RESOURCE cannot be used inside a namespace, so it sits in this free function at file
    // scope.
    Q_INIT_RESOURCE(icons);
}

namespace
{

const QString kTitle = QStringLiteral("Quillory");

// Icons come from the compiled resource under :/icons/, looked up by bare name.
QIcon icon(const char* name)
{
    return QIcon(QStringLiteral(":/icons/") + QLatin1String(name));
}

} // namespace

TMainForm::TMainForm(SettingsStore& settings, Prompter& prompter, QWidget* parent)
    : QMainWindow(parent), m_settings(settings), m_prompter(prompter)
{
    // Resources are registered before any action or toolbar asks for an icon.
    initIcons();
    setWindowTitle(kTitle);
    setMinimumSize(340, 200);
    // The order matters. createMenus and createToolbars place actions made by createActions,
    // createFormatting and createHtmlCommands. createMenus also attaches the popup to grid, which
    // createLayout makes.
    createActions();
    createLayout();
    createFormatting();
    createHtmlCommands();
    createWinHelpCommands();
    createMenus();
    createToolbars();

    // The error log's visibility drives ErrorLogAct's check mark, so hiding it by any means
    // unchecks the menu item.
    ErrorBox = new TErrorBox(this);
    connect(ErrorBox, &TErrorBox::visibilityChanged, ErrorLogAct, &QAction::setChecked);

    // The modified state flows one way, from Doc to the Save action and the editor's document.
    connect(&Doc, &TProjectDocument::modifiedChanged, this, [this](bool modified) {
        FileSaveAct->setEnabled(modified);
        RichEdit1->document()->setModified(modified);
    });
    connect(&Doc, &TProjectDocument::fileNameChanged, this, [this](const QString& name) {
        // Only a real file name enters the recent list, but the title is updated for Untitled too.
        if (name != TProjectDocument::Untitled) {
            Recent.add(name);
            rebuildRecentMenu();
        }
        setWindowTitle(Doc.Caption());
    });

    // FormCreate: the stored settings, then the initial folders and state.
    Prefs.read(m_settings);
    // Prefs and Recent are read before applySettings places the window. The first recent file's
    // folder becomes the start folder for file dialogs; with no recent files, the program's folder
    // is used.
    Recent.read(m_settings);
    applySettings();
    rebuildTools();
    m_dialogDir = Recent.files().isEmpty() ? QCoreApplication::applicationDirPath()
                                           : QFileInfo(Recent.files().first()).absolutePath();
    rebuildRecentMenu();
    // Setting Untitled fires fileNameChanged, which sets the caption.
    Doc.SetFileName(TProjectDocument::Untitled);
    // Save stays disabled until the first edit marks the document modified.
    FileSaveAct->setEnabled(false);
    SelectionChange();
    updatePasteButton();
    UndoBtn->setEnabled(false);
}

TMainForm::~TMainForm()
{
    // FormDestroy: the toolbar layout, then the settings; the window state
    // decides whether the normal position and size are written.
    toolbarlayout::save(*this, Toolbars, m_settings);
    // Position and size are written only for a normal window, so a maximized one keeps its last
    // normal geometry in the settings.
    Prefs.Maximized = isMaximized();
    if (!Prefs.Maximized) {
        Prefs.Top = y();
        Prefs.Left = x();
        Prefs.Height = height();
        Prefs.Width = width();
    }
    Prefs.GrabLeft = SidePanel->width();
    Prefs.Ruler = !Ruler->isHidden();
    Prefs.Status = !statusBar()->isHidden();
    Prefs.Col0 = grid->idColumnWidth();
    Prefs.Col1 = grid->columnWidth(0);
    Prefs.Col2 = grid->columnWidth(1);
    // PrefsAccepted goes to write together with the settings, so write knows whether the options
    // dialog was accepted during this run.
    Prefs.write(m_settings, PrefsAccepted);
    Recent.write(m_settings);
    m_settings.sync();
    // The views must not read the document while the window's children are
    // hidden and destroyed after it.
    grid->setModel(nullptr);
    grid2->setModel(nullptr);
}

void TMainForm::createActions()
{
    // Every action gets a status tip; the icon and shortcut are optional.
    auto make = [this](const char* caption, const char* hint, const char* iconName = nullptr,
                       QKeySequence shortcut = {}) {
        auto* a = new QAction(QString::fromUtf8(caption), this);
        a->setStatusTip(QString::fromUtf8(hint));
        if (iconName)
            a->setIcon(icon(iconName));
        if (!shortcut.isEmpty())
            a->setShortcut(shortcut);
        return a;
    };
    // A command of a part that is not built yet: shown, never pretending to work.
    auto later = [](QAction* a) {
        // The action stays visible in menus and toolbars but cannot be triggered.
        a->setEnabled(false);
        return a;
    };

    FileNewAct = make("&New", "New Quillory project", "new", QKeySequence(Qt::CTRL | Qt::Key_N));
    FileNewAct->setToolTip(QStringLiteral("New"));
    FileOpenAct = make("&Open...", "Open project", "open", QKeySequence(Qt::CTRL | Qt::Key_O));
    FileOpenAct->setToolTip(QStringLiteral("Open"));
    FileSaveAct = make("&Save", "Save project", "save", QKeySequence(Qt::CTRL | Qt::Key_S));
    FileSaveAct->setToolTip(QStringLiteral("Save"));
    FileSaveAsAct = make("Save &As...", "Save project as...");
    ExportRtfAct = later(make("&Export RTF + HPJ...", "Export Rich Text and Help Project files"));
    // Import RTF exists but is both hidden and disabled.
    ImportRtfAct = later(make("Import RTF", ""));
    ImportRtfAct->setVisible(false);
    ExitAct = make("E&xit", "Quit Quillory", nullptr, QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(FileNewAct, &QAction::triggered, this, &TMainForm::FileNew);
    connect(FileOpenAct, &QAction::triggered, this, &TMainForm::FileOpen);
    connect(FileSaveAct, &QAction::triggered, this, &TMainForm::FileSave);
    connect(FileSaveAsAct, &QAction::triggered, this, &TMainForm::FileSaveAs);
    connect(ExitAct, &QAction::triggered, this, &TMainForm::Exit1Click);

    UndoAct = make("&Undo", "Undo last editing action");
    CutAct = make("Cu&t", "Cut selected text to clipboard");
    CopyAct = make("&Copy", "Copy selected text to clipboard");
    PasteAct = make("&Paste", "Paste text from clipboard");
    SelectAllAct = make("&Select All", "Select All");
    FindAct = later(
        make("&Find...", "Find text", "find", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)));
    FindAct->setToolTip(QStringLiteral("Find"));
    FindNextAct = later(make("Find &Next", "Find Next", nullptr, QKeySequence(Qt::Key_F3)));
    ReplaceAct = later(
        make("R&eplace && Find Next", "Replace and find next", nullptr, QKeySequence(Qt::Key_F4)));

    AddAct = make("&Add", "Add new topic to current project", "addtopic",
                  QKeySequence(Qt::CTRL | Qt::Key_Equal));
    AddAct->setToolTip(QStringLiteral("Add Topic"));
    RemoveAct = make("&Remove", "Remove current topic from project", "removetopic",
                     QKeySequence(Qt::CTRL | Qt::Key_Minus));
    RemoveAct->setToolTip(QStringLiteral("Remove Topic"));
    SortIdAct = make("by Topic &ID", "Sort topics by ID number", nullptr,
                     QKeySequence(Qt::CTRL | Qt::Key_1));
    SortTitleAct =
        make("by &Title", "Sort topics by title", nullptr, QKeySequence(Qt::CTRL | Qt::Key_2));
    PropertiesAct = make("&Properties", "Toggle between text and property editors", nullptr,
                         QKeySequence(Qt::CTRL | Qt::Key_T));
    // PropertiesBtn is the checkable toolbar twin of PropertiesAct. The button's check state
    // selects the page, while the menu item flips that state.
    PropertiesBtn = make("Topic Properties", "Topic Properties", "properties");
    PropertiesBtn->setCheckable(true);
    connect(PropertiesAct, &QAction::triggered, this, &TMainForm::PropertiesItem);
    connect(PropertiesBtn, &QAction::triggered, this, &TMainForm::Properties1Click);
    connect(AddAct, &QAction::triggered, this, &TMainForm::AddBtnClick);
    // SortTopics reads key 0 as by number and 1 as by title.
    connect(SortIdAct, &QAction::triggered, this, [this] { SortTopics(0); });
    connect(SortTitleAct, &QAction::triggered, this, [this] { SortTopics(1); });

    FirstAct = make("First", "First", "first");
    PreviousAct = make("Previous", "Previous", "previous");
    NextAct = make("Next", "Next", "next");
    LastAct = make("Last", "Last", "last");
    connect(FirstAct, &QAction::triggered, this, &TMainForm::FirstBtnClick);
    connect(PreviousAct, &QAction::triggered, this, &TMainForm::PreviousBtnClick);
    connect(NextAct, &QAction::triggered, this, &TMainForm::NextBtnClick);
    connect(LastAct, &QAction::triggered, this, &TMainForm::LastBtnClick);

    RulerAct = make("&Ruler", "Hide or show ruler");
    RulerAct->setCheckable(true);
    StatusBarAct = make("&Status Bar", "Hide or show the status bar");
    StatusBarAct->setCheckable(true);
    ErrorLogAct = make("&Error Log", "Hide or show Error log", nullptr, QKeySequence(Qt::Key_F12));
    ErrorLogAct->setCheckable(true);
    OptionsAct = make("&Options...", "Quillory Options");
    connect(OptionsAct, &QAction::triggered, this, &TMainForm::Options2Click);
    // Help Topics starts disabled; createHelpCommands enables it and connects it.
    HelpTopicsAct = later(make("&Help Topics", "Help contents"));
    AboutAct = make("&About...", "About Quillory");
    connect(RulerAct, &QAction::triggered, this, &TMainForm::Ruler1Click);
    connect(StatusBarAct, &QAction::triggered, this, &TMainForm::StatusBar1Click);
    connect(ErrorLogAct, &QAction::triggered, this, &TMainForm::ErrorLog1Click);
    connect(AboutAct, &QAction::triggered, this, &TMainForm::About1Click);

    OpenTopicAct = make("&Open", "Open topic for editing");
    DeleteTopicAct = make("&Delete", "Delete Topic");
    FootnotesAct = make("&Properties...", "");
    connect(FootnotesAct, &QAction::triggered, this, &TMainForm::Footnotes1Click);
    connect(OpenTopicAct, &QAction::triggered, this, &TMainForm::Edit2Click);
    connect(DeleteTopicAct, &QAction::triggered, this, &TMainForm::Delete1Click);
}

void TMainForm::createLayout()
{
    SidePanel = new QWidget;
    grid = new TTopicGrid(SidePanel);
    gridModel = new TTopicGridModel(Doc, this);
    grid->setModel(gridModel);
    auto* sideLayout = new QVBoxLayout(SidePanel);
    sideLayout->setContentsMargins(0, 0, 0, 0);
    sideLayout->addWidget(grid);
    // Opening a topic from the list stores the current editor text before switching.
    connect(grid, &TTopicGrid::openTopic, this, [this](int position) {
        StoreEditorText();
        ShowTopic(position);
    });
    connect(grid, &TTopicGrid::sortRequested, this, &TMainForm::SortTopics);
    connect(grid, &TTopicGrid::leaveRequested, this, &TMainForm::focusEditorOrProperties);
    // An edit in a list cell reaches the property page and the status display only when it hits
    // the current topic. Column 0 is the title, shown as the client panel's status tip, and column
    // 2 is the comment, shown in the middle panel.
    connect(gridModel, &TTopicGridModel::topicEdited, this, [this](int position, int column) {
        if (position != Doc.CurrentTopic)
            return;
        grid2Model->refresh();
        if (column == 0)
            ClientPanel->setStatusTip(ansi::decode(Doc.Topics.Get(position)->Title.bytes()));
        if (column == 2)
            StatusPanel[1]->setText(ansi::decode(Doc.Topics.Get(position)->Comment.bytes()));
    });

    ClientPanel = new QWidget;
    Notebook1 = new QTabWidget(ClientPanel);
    Notebook1->setTabPosition(QTabWidget::South);
    auto* textPage = new QWidget;
    Ruler = new TanlRuler(textPage);
    RichEdit1 = new TSRichEdit(textPage);
    RichEdit1->setFrameShape(QFrame::NoFrame);
    RichEdit1->setTabChangesFocus(false);
    RichEdit1->setSelectionBar(true);
    RichEdit1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    RichEdit1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The ruler in the editor's units: indents in 6-pixel steps, numbers
    // every 48 pixels; the margins are the editor's own.
    Ruler->setFixedHeight(24);
    QFont rulerFont(QStringLiteral("Small Fonts"));
    rulerFont.setPixelSize(9);
    Ruler->setFont(rulerFont);
    Ruler->setRichedit(RichEdit1);
    Ruler->setRulerTab(6);
    Ruler->setTabDist(12);
    Ruler->SetMarginLeft(0);
    Ruler->SetMarginRight(0);
    Ruler->SetIndentRight(272);
    Ruler->SetIndentFirst(8);
    Ruler->SetIndentLeft(8);
    Ruler->setShowMarginHandlers(false);
    QFont editorFont(QStringLiteral("Arial"));
    editorFont.setPixelSize(15);
    RichEdit1->document()->setDefaultFont(editorFont);
    auto* textLayout = new QVBoxLayout(textPage);
    textLayout->setContentsMargins(0, 0, 0, 0);
    textLayout->setSpacing(0);
    textLayout->addWidget(Ruler);
    textLayout->addWidget(RichEdit1);
    Notebook1->addTab(textPage, QStringLiteral("Text"));
    grid2 = new TPropertyGrid;
    grid2Model = new TPropertyModel(Doc, this);
    grid2->setModel(grid2Model);
    // The property model hands each edited row and its new text to grid2SetEditText, so the
    // document is changed here rather than in the model.
    grid2Model->onEdit = [this](int row, const QString& value) { grid2SetEditText(row, value); };
    Notebook1->addTab(grid2, QStringLiteral("Prop"));
    // A tab change from any source keeps the Properties button and the menu text in step.
    connect(Notebook1, &QTabWidget::currentChanged, this, &TMainForm::Notebook1PageChanged);
    auto* clientLayout = new QVBoxLayout(ClientPanel);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->addWidget(Notebook1);

    // In the splitter the topic list can shrink to one pixel and the editor to no less than 75,
    // and only the editor grows with the window.
    GrabBar1 = new QSplitter(Qt::Horizontal, this);
    GrabBar1->setHandleWidth(2);
    GrabBar1->setChildrenCollapsible(false);
    SidePanel->setMinimumWidth(1);
    ClientPanel->setMinimumWidth(75);
    GrabBar1->addWidget(SidePanel);
    GrabBar1->addWidget(ClientPanel);
    GrabBar1->setStretchFactor(1, 1);
    setCentralWidget(GrabBar1);

    // Panel 0 starts at "0: 0", panel 1 holds the current topic's comment, and panel 2 holds hints
    // and is the only one that stretches.
    const int widths[] = {60, 80, 120};
    for (int i = 0; i < 3; ++i) {
        StatusPanel[i] = new QLabel(this);
        StatusPanel[i]->setFrameShape(QFrame::Panel);
        StatusPanel[i]->setFrameShadow(QFrame::Sunken);
        StatusPanel[i]->setMinimumWidth(widths[i]);
        statusBar()->addWidget(StatusPanel[i], i == 2 ? 1 : 0);
    }
    StatusPanel[0]->setAlignment(Qt::AlignCenter);
    StatusPanel[0]->setText(QStringLiteral("0: 0"));
    StatusPanel[2]->setText(kTitle);
    statusBar()->setSizeGripEnabled(true);
}

void TMainForm::createMenus()
{
    FileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    FileMenu->addActions({FileNewAct, FileOpenAct, FileSaveAct, FileSaveAsAct});
    FileMenu->addSeparator();
    FileMenu->addActions({ExportRtfAct, ImportRtfAct});
    FileMenu->addSeparator();
    FileMenu->addAction(ExitAct);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->addAction(UndoAct);
    edit->addSeparator();
    edit->addActions({CutAct, CopyAct, PasteAct, SelectAllAct});
    edit->addSeparator();
    edit->addActions({FindAct, FindNextAct, ReplaceAct});

    // The formatting, markup, build and dialog commands come with the parts
    // that make them work; until then they are listed and disabled.
    auto disabled = [](QMenu* menu, const char* caption, const char* hint,
                           QKeySequence shortcut = {}) {
        QAction* a = menu->addAction(QString::fromUtf8(caption));
        a->setStatusTip(QString::fromUtf8(hint));
        if (!shortcut.isEmpty())
            a->setShortcut(shortcut);
        a->setEnabled(false);
        return a;
    };
    TextMenu = menuBar()->addMenu(QStringLiteral("Te&xt"));
    TextMenu->addAction(FontItem);
    TextMenu->addSeparator();
    TextMenu->addActions({BoldItem, ItalicItem, UnderlineItem, StrikeItem, BulletItem});
    TextMenu->addSeparator();
    TextMenu->addActions({LeftItem, CenterItem, RightItem});
    // Text1Click runs just before the Text menu opens, so its items reflect the editor's state at
    // that moment.
    connect(TextMenu, &QMenu::aboutToShow, this, &TMainForm::Text1Click);

    ToolsMenu = menuBar()->addMenu(QStringLiteral("T&ools"));
    QMenu* tools = ToolsMenu;
    // These nine entries, counting the separator (five, one separator, three), are the fixed part
    // that rebuildTools keeps ahead of the user's tools.
    disabled(tools, "&Link...", "Create a link", QKeySequence(Qt::CTRL | Qt::Key_L));
    disabled(tools, "&Image...", "Insert an image", QKeySequence(Qt::CTRL | Qt::Key_G));
    disabled(tools, "&Button...", "Insert a button");
    disabled(tools, "&EndStatic", "Mark end of non-scrolling region",
             QKeySequence(Qt::CTRL | Qt::Key_K));
    disabled(tools, "&Anchor...", "Create an anchor");
    tools->addSeparator();
    disabled(tools, "&Spell Check...", "Spell check", QKeySequence(Qt::Key_F7));
    disabled(tools, "&Thesaurus...", "Thesaurus", QKeySequence(Qt::Key_F8));
    disabled(tools, "&Contents Editor...", "Contents File Editor", QKeySequence(Qt::Key_F6));

    QMenu* project = menuBar()->addMenu(QStringLiteral("&Project"));
    project->addActions({CompileAct, ShowHelpAct});
    project->addSeparator();
    project->addActions({ExportHtmlAct, CompileHtmlAct, PreviewHtmlAct});
    project->addSeparator();
    disabled(project, "&Windows...", "Project Windows", QKeySequence(Qt::CTRL | Qt::Key_W));
    disabled(project, "&Options...", "Project Options", QKeySequence(Qt::CTRL | Qt::Key_P));
    project->addSeparator();
    disabled(project, "&Report...", "Generate list of topics");

    QMenu* topic = menuBar()->addMenu(QStringLiteral("&Topic"));
    topic->addActions({AddAct, RemoveAct});
    // Remove from the menu goes through Remove1Click, which closes the cell editor first.
    connect(RemoveAct, &QAction::triggered, this, &TMainForm::Remove1Click);
    QMenu* sort = topic->addMenu(QStringLiteral("&Sort"));
    sort->addActions({SortIdAct, SortTitleAct});
    topic->addSeparator();
    topic->addAction(PropertiesAct);

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    ToolbarsMenu = view->addMenu(QStringLiteral("&Toolbars"));
    view->addActions({RulerAct, StatusBarAct, ErrorLogAct});
    view->addSeparator();
    view->addAction(OptionsAct);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->addAction(HelpTopicsAct);
    help->addSeparator();
    help->addAction(AboutAct);

    GridPopup = new QMenu(this);
    GridPopup->addAction(OpenTopicAct);
    GridPopup->addSeparator();
    GridPopup->addActions({DeleteTopicAct, AddAct});
    GridPopup->addSeparator();
    disabled(GridPopup, "&Link", "");
    disabled(GridPopup, "Pop&up Link", "");
    disabled(GridPopup, "&Special Link...", "");
    GridPopup->addSeparator();
    GridPopup->addAction(FootnotesAct);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    // The request gives a point in the viewport's coordinates, so the viewport maps it to the
    // screen.
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { GridPopup->popup(grid->viewport()->mapToGlobal(p)); });
}

void TMainForm::createToolbars()
{
    // Each toolbar gets an object name so the layout save and restore can identify it.
    auto bar = [this](const char* name, const char* caption) {
        auto* tb = new QToolBar(QString::fromUtf8(caption), this);
        tb->setObjectName(QLatin1String(name));
        tb->setIconSize(QSize(16, 16));
        tb->setStyleSheet(QStringLiteral("QToolBar { spacing: 0px; padding: 0px; } "
                                         "QToolButton { padding: 1px; }"));
        tb->setFloatable(true);
        tb->setMovable(true);
        return tb;
    };
    auto disabledButton = [](QToolBar* tb, const char* iconName, const char* hint,
                             bool checkable = false) {
        QAction* a = tb->addAction(icon(iconName), QString::fromUtf8(hint));
        a->setStatusTip(QString::fromUtf8(hint));
        a->setCheckable(checkable);
        a->setEnabled(false);
        return a;
    };

    MainTbar = bar("MainTbar", "Main");
    MainTbar->addActions({FileNewAct, FileOpenAct, FileSaveAct});
    MainTbar->addSeparator();
    MainTbar->addAction(FindAct);
    disabledButton(MainTbar, "spellcheck", "Spell Check");

    TopicTbar = bar("TopicTbar", "Topic");
    TopicTbar->addActions({AddAct, RemoveAct, PropertiesBtn});

    HelpTbar = bar("HelpTbar", "Help Tools");
    disabledButton(HelpTbar, "link", "Link");
    disabledButton(HelpTbar, "anchor", "Anchor");
    disabledButton(HelpTbar, "image", "Image");
    disabledButton(HelpTbar, "button", "Button");
    disabledButton(HelpTbar, "endstatic", "End Static")
        ->setStatusTip(QStringLiteral("Mark end of non-scrolling region"));

    FontTbar = bar("FontTbar", "Font");
    // The font boxes made by createFormatting move onto the Font toolbar and are reparented to it.
    for (QComboBox* box : {FontName, FontSize, cbcolor}) {
        box->setParent(FontTbar);
        FontTbar->addWidget(box);
    }

    ProjectTbar = bar("ProjectTbar", "Project");
    disabledButton(ProjectTbar, "projectoptions", "Project Options");
    disabledButton(ProjectTbar, "windows", "Windows");
    disabledButton(ProjectTbar, "contents", "Contents Editor");
    ProjectTbar->addSeparator();
    ProjectTbar->addActions({ShowHelpAct, CompileAct});

    NavTbar = bar("NavTbar", "Navigation");
    NavTbar->addActions({FirstAct, PreviousAct, NextAct, LastAct});

    TextTbar = bar("TextTbar", "Text");
    TextTbar->addActions({CutBtn, CopyBtn, PasteBtn, UndoBtn});

    StyleTbar = bar("StyleTbar", "Style");
    StyleTbar->addActions({BoldBtn, ItalBtn, UndBtn, StrikeBtn});
    StyleTbar->addSeparator();
    StyleTbar->addAction(BulletBtn);
    StyleTbar->addSeparator();
    StyleTbar->addActions({LeftBtn, CenterBtn, RightBtn});

    HtmlTbar = bar("HtmlTbar", "HTML");
    HtmlTbar->addActions({ExportHtmlAct, CompileHtmlAct, PreviewHtmlAct});

    // The View menu's order; the toolbar menu has the same items.
    Toolbars = {MainTbar, ProjectTbar, StyleTbar, TextTbar, FontTbar,
                HelpTbar, TopicTbar,   NavTbar,   HtmlTbar};
    // The captions and hints run in the same order as Toolbars, one per toolbar, and index i of
    // each goes with Toolbars[i].
    const char* const captions[] = {"&Main",       "&Project", "&Style",      "&Text", "&Font",
                                    "&Help Tools", "T&opic",   "&Navigation", "&HTML"};
    const char* const hints[] = {"main",       "project", "style",      "text", "font",
                                 "help tools", "topic",   "navigation", "HTML"};
    TbarPopup = new QMenu(this);
    // One checkable action per toolbar is shared by the View submenu and the toolbar popup;
    // visibilityChanged keeps its check in step.
    for (int i = 0; i < Toolbars.size(); ++i) {
        QToolBar* tb = Toolbars[i];
        auto* a = new QAction(QString::fromUtf8(captions[i]), this);
        a->setCheckable(true);
        a->setStatusTip(QStringLiteral("Hide or show %1 toolbar").arg(QLatin1String(hints[i])));
        connect(a, &QAction::triggered, tb, [tb] { tb->setVisible(tb->isHidden()); });
        connect(tb, &QToolBar::visibilityChanged, a, &QAction::setChecked);
        ToolbarActs << a;
    }
    ToolbarsMenu->addActions(ToolbarActs);
    TbarPopup->addActions(ToolbarActs);
    // The checks are read again from the toolbars just before either menu opens.
    auto syncChecks = [this] {
        for (int i = 0; i < Toolbars.size(); ++i)
            ToolbarActs[i]->setChecked(!Toolbars[i]->isHidden());
    };
    connect(ToolbarsMenu, &QMenu::aboutToShow, this, syncChecks);
    connect(TbarPopup, &QMenu::aboutToShow, this, syncChecks);
}

void TMainForm::applySettings()
{
    // The stored normal geometry is applied before maximizing, so restoring from maximized returns
    // to it.
    move(Prefs.Left, Prefs.Top);
    resize(Prefs.Width, Prefs.Height);
    if (Prefs.Maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    // The left side keeps its stored width and the editor gets the rest, but at least 75. For
    // example, a width of 800 with GrabLeft 200 gives {200, 600}, and GrabLeft 780 gives {780,
    // 75}.
    GrabBar1->setSizes({Prefs.GrabLeft, qMax(75, Prefs.Width - Prefs.GrabLeft)});
    grid->setIdColumnWidth(Prefs.Col0);
    grid->setColumnWidth(0, Prefs.Col1);
    grid->setColumnWidth(1, Prefs.Col2);
    // The third column always starts at 75; only the first three widths come from the settings.
    grid->setColumnWidth(2, 75);
    ApplyGridFont(Prefs.GridFontName, Prefs.GridFontSize);
    statusBar()->setVisible(Prefs.Status);
    StatusBarAct->setChecked(Prefs.Status);
    Ruler->setVisible(Prefs.Ruler);
    RulerAct->setChecked(Prefs.Ruler);

    using toolbarlayout::Place;
    // There is one default Place per toolbar, in the order of Toolbars, and restore gets them
    // along with the stored layout.
    const QList<Place> defaults = {
        {QStringLiteral("DockTop"), 0, 0, true},   // Main
        {QStringLiteral("DockTop"), 1, 0, true},   // Project
        {QStringLiteral("DockTop"), 1, 344, true}, // Style
        {QStringLiteral("DockTop"), 1, 239, true}, // Text
        {QStringLiteral("DockTop"), 0, 344, true}, // Font
        {QStringLiteral("DockTop"), 0, 216, true}, // Help Tools
        {QStringLiteral("DockTop"), 0, 134, true}, // Topic
        {QStringLiteral("DockTop"), 1, 134, true}, // Navigation
        {QStringLiteral("nil"), 0, 0, false},      // HTML: floating, hidden
    };
    toolbarlayout::restore(*this, Toolbars, defaults, m_settings);
}

void TMainForm::ApplyGridFont(const QString& name, int size)
{
    QFont font(name);
    // A size below one is raised to one point, since QFont needs a positive point size. A stored 0
    // becomes 1, for example.
    font.setPointSize(qMax(1, size));
    grid->applyFont(font);
    grid2->applyFont(font);
}

bool TMainForm::event(QEvent* event)
{
    // Status tips from menus and actions are shown in the hint panel rather than as the status
    // bar's temporary message.
    if (event->type() == QEvent::StatusTip) {
        setHint(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void TMainForm::setHint(const QString& hint)
{
    // A hint "short|long" shows its long part.
    const qsizetype bar = hint.indexOf(QLatin1Char('|'));
    StatusPanel[2]->setText(bar >= 0 ? hint.mid(bar + 1) : hint);
}

QMenu* TMainForm::createPopupMenu()
{
    // Qt deletes what this returns; hand out a copy of the toolbar menu.
    auto* menu = new QMenu(this);
    // The checks are synced before the copy is handed out, as the two shared menus do on opening.
    for (int i = 0; i < ToolbarActs.size(); ++i)
        ToolbarActs[i]->setChecked(!Toolbars[i]->isHidden());
    menu->addActions(ToolbarActs);
    return menu;
}

void TMainForm::rebuildRecentMenu()
{
    // The old entries are only removed now and deleted later, because the triggered recent item
    // can end up rebuilding this menu through fileNameChanged while its own signal is still
    // running.
    for (QAction* a : m_recentActions) {
        FileMenu->removeAction(a);
        a->deleteLater();
    }
    m_recentActions.clear();
    if (Recent.files().isEmpty())
        return;
    m_recentActions << FileMenu->addSeparator();
    for (int i = 0; i < Recent.files().size(); ++i) {
        const QString path = Recent.files()[i];
        // Items are numbered from 0, as in "&0 guide.qlp", and the status tip shows the full path.
        QAction* a =
            FileMenu->addAction(QStringLiteral("&%1 %2").arg(i).arg(QFileInfo(path).fileName()));
        a->setStatusTip(path);
        // The path is captured by value so each item keeps its own file.
        connect(a, &QAction::triggered, this, [this, path] { MRUList1MRUItemClick(path); });
        m_recentActions << a;
    }
}

// ---- Start and close ------------------------------------------------------

void TMainForm::FormShow(const QStringList& arguments)
{
    // With no arguments a new project starts. An empty first argument starts nothing, not even a
    // new project.
    if (arguments.isEmpty()) {
        FileNew();
    } else if (!arguments.first().isEmpty()) {
        // The long path form of the argument: its canonical absolute path,
        // empty when it does not exist (then nothing is loaded).
        const QString path = QFileInfo(arguments.first()).canonicalFilePath();
        if (!path.isEmpty())
            LoadProject(QDir::toNativeSeparators(path));
    }
}

void TMainForm::closeEvent(QCloseEvent* event)
{
    // Closing is refused when the user cancels or the requested save fails.
    if (ConfirmSave())
        event->accept();
    else
        event->ignore();
}

void TMainForm::Exit1Click()
{
    close();
}

// ---- File commands --------------------------------------------------------

bool TMainForm::ConfirmSave()
{
    // The cell editor is closed before the modified flag is read, so a pending list edit is
    // settled first.
    grid->closeCellEditor();
    if (!Doc.isModified())
        return true;
    const auto answer = m_prompter.message(
        QStringLiteral("Save changes to ") + Doc.FileName + QLatin1Char('?'), kTitle,
        Prompter::Yes | Prompter::No | Prompter::Cancel, Prompter::Icon::Question);
    // Cancel keeps the current project; Yes continues only if the save succeeds; No drops the
    // changes.
    if (answer == Prompter::Cancel)
        return false;
    if (answer == Prompter::Yes)
        return FileSave();
    return true;
}

void TMainForm::FileNew()
{
    if (!ConfirmSave())
        return;
    grid->closeCellEditor();
    // The new project takes its numbering from the ID mode and increment preferences.
    Doc.NewDocument(Prefs.IdMode, Prefs.IdIncrement);
    FillTopicGrid(false);
    fillEmptyEditor();
    // ShowTopic ignores position 0 if the new project has no topics.
    ShowTopic(0);
}

void TMainForm::FileOpen()
{
    if (!ConfirmSave())
        return;
    Prompter::FileDialog dialog;
    dialog.title = QStringLiteral("Open Help Project");
    // The filter uses the prompter's "description|pattern" form.
    dialog.filter = QStringLiteral("Quillory Projects|*.qlp");
    dialog.initialDir = m_dialogDir;
    dialog.mustExist = true;
    const auto path = m_prompter.openFile(dialog);
    if (!path)
        return;
    // The folder of the chosen file becomes the start folder for later dialogs.
    m_dialogDir = QFileInfo(*path).absolutePath();
    LoadProject(*path);
}

bool TMainForm::FileSave()
{
    // An untitled project goes to Save As, which names it and then comes back here to write.
    if (Doc.FileName == TProjectDocument::Untitled)
        return FileSaveAs();
    // The wait cursor is restored before any error message, so the message does not show a busy
    // cursor.
    QApplication::setOverrideCursor(Qt::WaitCursor);
    grid->closeCellEditor();
    StoreEditorText();
    const QString error = Doc.SaveProject();
    QApplication::restoreOverrideCursor();
    if (!error.isEmpty()) {
        reportError(error);
        return false;
    }
    return true;
}

bool TMainForm::FileSaveAs()
{
    Prompter::FileDialog dialog;
    dialog.title = QStringLiteral("Save Project As...");
    dialog.filter = QStringLiteral("Quillory Project  (*.qlp)|*.qlp");
    dialog.initialDir = m_dialogDir;
    dialog.initialName = Doc.FileName;
    dialog.defaultSuffix = QStringLiteral("qlp");
    dialog.confirmOverwrite = true;
    const auto path = m_prompter.saveFile(dialog);
    if (!path)
        return false;
    QString chosen = *path;
    // A name without a suffix gets ".qlp": "guide" becomes "guide.qlp", but "guide.txt" stays as
    // it is.
    if (QFileInfo(chosen).suffix().isEmpty())
        chosen += QStringLiteral(".qlp");
    // A folder, device or pipe there is refused before the project takes its name.
    if (const QString problem = saveTargetProblem(chosen); !problem.isEmpty()) {
        reportError(problem);
        return false;
    }
    // The new name takes effect before the write, so FileSave no longer sees Untitled and does not
    // loop back into Save As.
    Doc.SetFileName(chosen);
    return FileSave();
}

void TMainForm::MRUList1MRUItemClick(const QString& fileName)
{
    if (!ConfirmSave())
        return;
    LoadProject(fileName);
}

void TMainForm::LoadProject(const QString& path)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    grid->closeCellEditor();
    const auto result = Doc.LoadProject(path);
    QApplication::restoreOverrideCursor();
    // NoFile ends without a message; Failed shows the document's message.
    if (result.status == TProjectDocument::LoadStatus::NoFile)
        return;
    if (result.status == TProjectDocument::LoadStatus::Failed) {
        reportError(result.message);
        return;
    }
    // A project with topics shows its first one; an empty project gets a cleared editor.
    if (Doc.Topics.Count() > 0) {
        FillTopicGrid(true);
    } else {
        FillTopicGrid(false);
        fillEmptyEditor();
    }
    focusEditorOrProperties();
    // The modified flag is cleared last, after filling the views, so a freshly loaded project
    // counts as unchanged.
    Doc.SetModified(false);
}

void TMainForm::reportError(const QString& message)
{
    m_prompter.message(message, kTitle, Prompter::Ok, Prompter::Icon::Error);
}

// ---- Topics ---------------------------------------------------------------

void TMainForm::StoreEditorText()
{
    // With no topics or no current topic there is nowhere to store the text.
    if (Doc.Topics.Count() == 0 || Doc.CurrentTopic < 0)
        return;
    Doc.Topics.Get(Doc.CurrentTopic)->Text = RichEdit1->rtf();
}

void TMainForm::fillEmptyEditor()
{
    grid2Model->refresh();
    // m_loading marks the clear as loading rather than editing, and the saved flag is then put
    // back on both the document and the editor.
    const bool modified = Doc.isModified();
    m_loading = true;
    RichEdit1->clear();
    m_loading = false;
    Doc.SetModified(modified);
    RichEdit1->document()->setModified(modified);
}

void TMainForm::ShowTopic(int position)
{
    // Positions out of range are ignored, so ShowTopic(0) on an empty project does nothing.
    if (position < 0 || position >= Doc.Topics.Count())
        return;
    // The flag is saved before loading because filling the editor can mark changes; it is restored
    // on both the editor and Doc below.
    const bool modified = Doc.isModified();
    const TTopic& topic = *Doc.Topics.Get(position);
    m_loading = true;
    if (topic.Text.isEmpty())
        RichEdit1->clear();
    else
        RichEdit1->setRtf(topic.Text);
    // Clearing the undo stacks stops Undo from reaching back into the previous topic's text.
    RichEdit1->document()->clearUndoRedoStacks();
    m_loading = false;
    StatusPanel[1]->setText(ansi::decode(topic.Comment.bytes()));
    ClientPanel->setStatusTip(ansi::decode(topic.Title.bytes()));
    RichEdit1->document()->setModified(modified);
    Doc.SetModified(modified);
    UndoBtn->setEnabled(RichEdit1->canUndo());
    // CurrentTopic changes only after the text is loaded. The property page and the list selection
    // follow it.
    Doc.CurrentTopic = position;
    grid2Model->refresh();
    grid->setCurrentTopic(position);
    grid->scrollToTopic(position);
    grid->setCurrentIndex(gridModel->index(position, 0));
    SelectionChange();
}

void TMainForm::FillTopicGrid(bool showFirst)
{
    QApplication::setOverrideCursor(Qt::WaitCursor);
    gridModel->reset();
    // The grid learns the current topic before the optional ShowTopic(0) moves it.
    grid->setCurrentTopic(Doc.CurrentTopic);
    if (showFirst)
        ShowTopic(0);
    QApplication::restoreOverrideCursor();
}

void TMainForm::focusEditorOrProperties()
{
    if (Notebook1->currentIndex() == 0)
        RichEdit1->setFocus();
    else
        grid2->setFocus();
}

void TMainForm::AddBtnClick()
{
    focusEditorOrProperties();
    auto topic = std::make_unique<TTopic>();
    // The suggested number comes from the ID preferences. With IdAsk set the user may change it,
    // and a number already in use asks again until a free one is given or the user cancels.
    qint32 candidate = candidateTopicId(Doc.Topics, Prefs.IdMode, Prefs.IdIncrement);
    auto ask = [&](const QString& prompt) {
        const auto text = m_prompter.inputBox(kTitle, prompt, QString::number(candidate));
        if (!text)
            return false;
        bool ok = false;
        // The text is trimmed, so " 42 " is accepted as 42. Anything else that is not an integer
        // is reported and ends the command.
        const int value = text->trimmed().toInt(&ok);
        if (!ok) {
            m_prompter.message(QStringLiteral("Invalid integer value: ") + *text, kTitle,
                               Prompter::Ok, Prompter::Icon::Error);
            return false;
        }
        candidate = value;
        return true;
    };
    if (Prefs.IdAsk && !ask(QStringLiteral("Enter topic ID:")))
        return;
    while (Doc.Topics.FindTopicByNumber(candidate) >= 0)
        if (!ask(QStringLiteral("ID already exists.  Please choose another:")))
            return;
    topic->SetNumber(candidate);
    // The context string is derived from the final number, after any prompts.
    topic->ContextString = defaultContextString(candidate);
    Doc.Topics.Add(std::move(topic));
    // The text is stored after Add but before ShowTopic, while CurrentTopic still names the old
    // topic, so it lands in that topic.
    StoreEditorText();
    FillTopicGrid(false);
    // The new topic is appended, so it sits at the last position.
    ShowTopic(Doc.Topics.Count() - 1);
    if (Prefs.FocusGrid) {
        grid->setFocus();
        grid->edit(grid->currentIndex());
    }
    const QString templ = ansi::decode(Doc.TopicTemplate.bytes());
    // The template file, whose path is kept as ANSI bytes, replaces the empty text of the new
    // topic after it is shown.
    if (!templ.isEmpty() && QFileInfo(templ).isFile()) {
        QFile file(templ);
        if (file.open(QIODevice::ReadOnly)) {
            RichEdit1->setRtf(file.readAll());
            Doc.SetModified(true); // loading the template is an edit
        }
    }
}

void TMainForm::RemoveTopic(int position)
{
    // The last remaining topic is never removed, and invalid positions such as -1 are ignored.
    if (Doc.Topics.Count() <= 1 || position < 0 || position >= Doc.Topics.Count())
        return;
    if (Prefs.DelWarn) {
        const QString title = ansi::decode(Doc.Topics.Get(position)->Title.bytes());
        if (m_prompter.message(QStringLiteral("Delete topic \"%1\"?").arg(title), kTitle,
                               Prompter::Yes | Prompter::No,
                               Prompter::Icon::Question) != Prompter::Yes)
            return;
    }
    StoreEditorText();
    // StoreEditorText runs before the deletion, so if another topic is being removed the current
    // one keeps its edits.
    Doc.Topics.Delete(position);
    Doc.SetModified(true);
    // For example, with three topics, removing position 2 shows position 1, and removing position
    // 0 shows the topic that was at 1.
    FillTopicGrid(false);
    // The topic that moved into the removed one's place, or the one before
    // when the last was removed.
    ShowTopic(position >= Doc.Topics.Count() ? position - 1 : position);
}

void TMainForm::RemoveBtnClick()
{
    // Unlike Remove1Click, this path leaves any open cell editor as it is.
    RemoveTopic(Doc.CurrentTopic);
}

void TMainForm::Remove1Click()
{
    grid->closeCellEditor();
    RemoveTopic(Doc.CurrentTopic);
}

int TMainForm::selectedGridTopic() const
{
    const QModelIndex index = grid->currentIndex();
    // The result is -1 when nothing is selected, which RemoveTopic, Edit2Click and FootnoteDialog
    // all reject.
    return index.isValid() ? index.row() : -1;
}

void TMainForm::Delete1Click()
{
    grid->closeCellEditor();
    RemoveTopic(selectedGridTopic());
}

void TMainForm::Edit2Click()
{
    const int position = selectedGridTopic();
    if (position < 0)
        return;
    StoreEditorText();
    ShowTopic(position);
}

void TMainForm::SortTopics(int key)
{
    if (Doc.Topics.Count() == 0)
        return;
    grid->closeCellEditor();
    StoreEditorText();
    if (key == 0) {
        // The comparison is three-way, returning -1, 0 or 1 as Sort expects.
        Doc.Topics.Sort([](const TTopic& a, const TTopic& b) {
            return a.Number < b.Number ? -1 : (a.Number > b.Number ? 1 : 0);
        });
    } else {
        // Letters a-z compare as capitals, byte by byte; a prefix comes first.
        Doc.Topics.Sort([](const TTopic& a, const TTopic& b) {
            const QByteArray& x = a.Title.bytes();
            const QByteArray& y = b.Title.bytes();
            const qsizetype n = qMin(x.size(), y.size());
            for (qsizetype i = 0; i < n; ++i) {
                auto up = [](char c) {
                    const auto u = static_cast<unsigned char>(c);
                    // Only ASCII a to z are folded. Bytes from 128 up compare by unsigned value,
                    // so "apple" equals "Apple" up to its length, and "ab" sorts before "abc".
                    return u >= 'a' && u <= 'z' ? u - 32 : u;
                };
                if (up(x[i]) != up(y[i]))
                    return up(x[i]) < up(y[i]) ? -1 : 1;
            }
            return x.size() < y.size() ? -1 : (x.size() > y.size() ? 1 : 0);
        });
    }
    // Sorting moves positions, so the list is rebuilt and the first topic is shown.
    FillTopicGrid(true);
    Doc.SetModified(true);
}

void TMainForm::FirstBtnClick()
{
    // The command does nothing if the first topic is already shown.
    if (Doc.Topics.Count() == 0 || Doc.CurrentTopic == 0)
        return;
    StoreEditorText();
    ShowTopic(0);
}

void TMainForm::PreviousBtnClick()
{
    if (Doc.Topics.Count() == 0 || Doc.CurrentTopic <= 0)
        return;
    StoreEditorText();
    ShowTopic(Doc.CurrentTopic - 1);
}

void TMainForm::NextBtnClick()
{
    // With five topics and the current one at 4, Next does nothing.
    if (Doc.Topics.Count() == 0 || Doc.CurrentTopic + 1 >= Doc.Topics.Count())
        return;
    StoreEditorText();
    ShowTopic(Doc.CurrentTopic + 1);
}

void TMainForm::LastBtnClick()
{
    // The command does nothing if the last topic is already shown.
    if (Doc.Topics.Count() == 0 || Doc.CurrentTopic + 1 == Doc.Topics.Count())
        return;
    StoreEditorText();
    ShowTopic(Doc.Topics.Count() - 1);
}

// ---- Properties page and footnote dialog ----------------------------------

void TMainForm::grid2SetEditText(int row, const QString& value)
{
    // Edits apply to the current topic only; a stale or missing current topic ignores them.
    if (Doc.CurrentTopic < 0 || Doc.CurrentTopic >= Doc.Topics.Count())
        return;
    const int position = Doc.CurrentTopic;
    TTopic& t = *Doc.Topics.Get(position);
    if (row == 0) {
        // Row 0 is the number. Empty text sets it to 0, and text that is not an integer is
        // reported while the old number is kept.
        if (value.isEmpty()) {
            t.SetNumber(0);
        } else {
            bool ok = false;
            const int number = value.toInt(&ok);
            if (!ok) {
                m_prompter.message(QStringLiteral("'%1' is not a valid integer value").arg(value),
                                   kTitle, Prompter::Ok, Prompter::Icon::Error);
                return;
            }
            // An unchanged number returns early, so the document is not marked modified.
            if (number == t.Number)
                return;
            t.SetNumber(number);
        }
        gridModel->refreshRow(position);
        grid2Model->refresh();
        Doc.SetModified(true);
        return;
    }
    // Rows 1 to 9 map to the text fields in the property page's order; row 0 is handled above.
    ShortText* fields[] = {nullptr,     &t.Title,     &t.ContextString, &t.Keywords,   &t.AKeywords,
                           &t.BuildTag, &t.BrowseSeq, &t.Window,        &t.EntryMacro, &t.Comment};
    const QByteArray bytes = ansi::encode(value);
    // Rows outside 1 to 9, or text whose ANSI bytes equal the stored ones, change nothing.
    if (row < 1 || row > 9 || fields[row]->bytes() == bytes)
        return;
    *fields[row] = bytes;
    Doc.SetModified(true);
    // Title, keywords and comment appear in the topic list, so only those rows refresh it.
    if (row == 1 || row == 3 || row == 9)
        gridModel->refreshRow(position);
    if (row == 1)
        ClientPanel->setStatusTip(ansi::decode(t.Title.bytes()));
    if (row == 9)
        StatusPanel[1]->setText(ansi::decode(t.Comment.bytes()));
}

void TMainForm::Properties1Click()
{
    // The button's check state picks the tab: checked shows the property page, unchecked the text.
    Notebook1->setCurrentIndex(PropertiesBtn->isChecked() ? 1 : 0);
}

void TMainForm::PropertiesItem()
{
    // The menu item flips the button and then follows the button's path.
    PropertiesBtn->setChecked(!PropertiesBtn->isChecked());
    Properties1Click();
}

void TMainForm::Notebook1PageChanged(int page)
{
    // A page change from any source keeps the button and the menu text in step.
    PropertiesBtn->setChecked(page == 1);
    PropertiesAct->setText(page == 1 ? QStringLiteral("&Text") : QStringLiteral("&Properties"));
    if (page == 1) {
        grid2->fitValueColumn();
        // When the property page opens with no selection, row 1, the title, is selected.
        if (!grid2->currentIndex().isValid())
            grid2->setCurrentIndex(grid2Model->index(1, 0));
    }
}

void TMainForm::Footnotes1Click()
{
    grid->closeCellEditor();
    FootnoteDialog(selectedGridTopic());
}

void TMainForm::FootnoteDialog(int position)
{
    if (position < 0 || position >= Doc.Topics.Count())
        return;
    TTopic& t = *Doc.Topics.Get(position);
    TFootBox box(m_prompter, this);
    QStringList tags;
    // Build tags are collected once each, ignoring case, and the first spelling is kept: "Web" and
    // "web" give only "Web".
    for (int i = 0; i < Doc.Topics.Count(); ++i) {
        const QString tag = ansi::decode(Doc.Topics.Get(i)->BuildTag.bytes());
        if (!tag.isEmpty() && !tags.contains(tag, Qt::CaseInsensitive))
            tags << tag;
    }
    box.build1->addItems(tags);
    // Each window definition contributes its name, the part before the first '='. A definition
    // without '=' is used whole.
    for (const QByteArray& def : Doc.WindowDefs)
        box.window1->addItem(
            ansi::decode(def.left(def.indexOf('=') < 0 ? def.size() : def.indexOf('='))));
    auto setCombo = [](QComboBox* c, const ShortText& v) {
        c->setEditText(ansi::decode(v.bytes()));
    };
    box.title1->setText(ansi::decode(t.Title.bytes()));
    box.id1->setText(QString::number(t.Number));
    box.anchor1->setText(ansi::decode(t.ContextString.bytes()));
    box.keywords1->setText(ansi::decode(t.Keywords.bytes()));
    box.awords1->setText(ansi::decode(t.AKeywords.bytes()));
    setCombo(box.build1, t.BuildTag);
    box.browse1->setText(ansi::decode(t.BrowseSeq.bytes()));
    setCombo(box.window1, t.Window);
    box.macro1->setText(ansi::decode(t.EntryMacro.bytes()));
    setCombo(box.comment1, t.Comment);
    // Cancelling leaves the topic untouched.
    if (box.exec() != QDialog::Accepted)
        return;
    t.Title = ansi::encode(box.title1->text());
    // An ID field that is not an integer becomes 0.
    t.SetNumber(box.id1->text().toInt());
    t.ContextString = ansi::encode(box.anchor1->text());
    t.Keywords = ansi::encode(box.keywords1->text());
    t.AKeywords = ansi::encode(box.awords1->text());
    t.BuildTag = ansi::encode(box.build1->currentText());
    t.BrowseSeq = ansi::encode(box.browse1->text());
    t.Window = ansi::encode(box.window1->currentText());
    t.EntryMacro = ansi::encode(box.macro1->text());
    t.Comment = ansi::encode(box.comment1->currentText());
    // The list row is always refreshed; the property page and status are refreshed only when the
    // edited topic is the current one.
    gridModel->refreshRow(position);
    if (position == Doc.CurrentTopic) {
        grid2Model->refresh();
        StatusPanel[1]->setText(ansi::decode(t.Comment.bytes()));
        ClientPanel->setStatusTip(ansi::decode(t.Title.bytes()));
    }
    Doc.SetModified(true);
}

// ---- View -----------------------------------------------------------------

void TMainForm::Ruler1Click()
{
    // Each toggle flips visibility and then sets the check from the result, so the check matches
    // even when triggered from elsewhere.
    Ruler->setVisible(Ruler->isHidden());
    RulerAct->setChecked(!Ruler->isHidden());
}

void TMainForm::StatusBar1Click()
{
    statusBar()->setVisible(statusBar()->isHidden());
    StatusBarAct->setChecked(!statusBar()->isHidden());
}

void TMainForm::ErrorLog1Click()
{
    ErrorBox->setVisible(ErrorBox->isHidden());
    ErrorLogAct->setChecked(ErrorBox->isVisible());
}

void TMainForm::Options2Click()
{
    TOptionsBox box(m_prompter, Doc.FileName, this);
    box.load(Prefs, grid->idColumnWidth());
    if (box.exec() != QDialog::Accepted)
        return;
    // store applies the grid font through the callback while it stores the preferences.
    if (!box.store(Prefs, [this](const QString& name, int size) { ApplyGridFont(name, size); }))
        return; // reported; what was stored before the column width stays
    grid->setIdColumnWidth(Prefs.Col0);
    // The ID column width and the user's tools are applied again from the stored preferences.
    rebuildTools();
    // The destructor passes PrefsAccepted on when it writes the settings.
    PrefsAccepted = true;
}

void TMainForm::rebuildTools()
{
    // The nine fixed items stay; the user's tools follow them.
    rebuildToolsMenu(ToolsMenu, 9, Prefs.ToolList, [this](int i) {
        // The index is checked against the current list, since the menu can trigger after the list
        // has changed.
        if (i >= 0 && i < Prefs.ToolList.size())
            ShellOpen(QString(), {toolPath(Prefs.ToolList[i])});
    });
}

void TMainForm::About1Click()
{
    TAboutBox box(this);
    box.exec();
}
