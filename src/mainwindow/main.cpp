#include "main.h"

#include "controls/anlruler.h"
#include "document/topicfields.h"
#include "document/windowdef.h"
#include "editing/ui/srichedit.h"
#include "mainwindow/actions.h"
#include "mainwindow/propgrid.h"
#include "mainwindow/toolbarlayout.h"
#include "mainwindow/toolsmenu.h"
#include "mainwindow/topicgrid.h"
#include "mainwindow/ui/about.h"
#include "mainwindow/ui/footbox.h"
#include "mainwindow/ui/options.h"
#include "platform/ansicodec.h"
#include "platform/prompter.h"
#include "winhelp/ui/errorlog.h"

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

TMainForm::TMainForm(SettingsStore& settings, Prompter& prompter, QWidget* parent)
    : QMainWindow(parent), m_settings(settings), m_prompter(prompter)
{
    setWindowTitle(AppTitle);
    setMinimumSize(340, 200);
    createActions();
    createLayout();
    createFormatting();
    createMarkupCommands();
    createFindCommands();
    createSpellCommands();
    createWinHelpCommands();
    createProjectCommands();
    createCheckCommands();
    createHtmlCommands();
    createContentsCommands();
    createHelpCommands();
    createMenus();
    createToolbars();

    ErrorBox = new TErrorBox(this);
    connect(ErrorBox, &TErrorBox::visibilityChanged, ErrorLogAct, &QAction::setChecked);

    connect(&Doc, &TProjectDocument::modifiedChanged, this, [this](bool modified) {
        FileSaveAct->setEnabled(modified);
        RichEdit1->document()->setModified(modified);
    });
    connect(&Doc, &TProjectDocument::fileNameChanged, this, [this](const QString& name) {
        if (name != TProjectDocument::Untitled) {
            Recent.add(name);
            rebuildRecentMenu();
        }
        setWindowTitle(Doc.Caption());
    });

    // FormCreate: the stored settings, then the initial folders and state.
    Prefs.read(m_settings);
    Recent.read(m_settings);
    applySettings();
    rebuildTools();
    m_dialogDir = Recent.files().isEmpty() ? QCoreApplication::applicationDirPath()
                                           : QFileInfo(Recent.files().first()).absolutePath();
    rebuildRecentMenu();
    Doc.SetFileName(TProjectDocument::Untitled);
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
    using Qt::CTRL;
    FileNewAct = makeAction(this, "FileNewAct", "&New", "New Quillory project", "new",
                            QKeySequence(CTRL | Qt::Key_N));
    FileNewAct->setToolTip(QStringLiteral("New"));
    FileOpenAct = makeAction(this, "FileOpenAct", "&Open...", "Open project", "open",
                             QKeySequence(CTRL | Qt::Key_O));
    FileOpenAct->setToolTip(QStringLiteral("Open"));
    FileSaveAct = makeAction(this, "FileSaveAct", "&Save", "Save project", "save",
                             QKeySequence(CTRL | Qt::Key_S));
    FileSaveAct->setToolTip(QStringLiteral("Save"));
    FileSaveAsAct = makeAction(this, "FileSaveAsAct", "Save &As...", "Save project as...");
    ExitAct = makeAction(this, "ExitAct", "E&xit", "Quit Quillory", nullptr,
                         QKeySequence(CTRL | Qt::Key_Q));
    connect(FileNewAct, &QAction::triggered, this, &TMainForm::FileNew);
    connect(FileOpenAct, &QAction::triggered, this, &TMainForm::FileOpen);
    connect(FileSaveAct, &QAction::triggered, this, &TMainForm::FileSave);
    connect(FileSaveAsAct, &QAction::triggered, this, &TMainForm::FileSaveAs);
    connect(ExitAct, &QAction::triggered, this, &TMainForm::Exit1Click);

    UndoAct = makeAction(this, "UndoAct", "&Undo", "Undo last editing action");
    CutAct = makeAction(this, "CutAct", "Cu&t", "Cut selected text to clipboard");
    CopyAct = makeAction(this, "CopyAct", "&Copy", "Copy selected text to clipboard");
    PasteAct = makeAction(this, "PasteAct", "&Paste", "Paste text from clipboard");
    SelectAllAct = makeAction(this, "SelectAllAct", "&Select All", "Select All");

    AddAct = makeAction(this, "AddAct", "&Add", "Add new topic to current project", "addtopic",
                        QKeySequence(CTRL | Qt::Key_Equal));
    AddAct->setToolTip(QStringLiteral("Add Topic"));
    RemoveAct = makeAction(this, "RemoveAct", "&Remove", "Remove current topic from project",
                           "removetopic", QKeySequence(CTRL | Qt::Key_Minus));
    RemoveAct->setToolTip(QStringLiteral("Remove Topic"));
    SortIdAct = makeAction(this, "SortIdAct", "by Topic &ID", "Sort topics by ID number", nullptr,
                           QKeySequence(CTRL | Qt::Key_1));
    SortTitleAct = makeAction(this, "SortTitleAct", "by &Title", "Sort topics by title", nullptr,
                              QKeySequence(CTRL | Qt::Key_2));
    PropertiesAct =
        makeAction(this, "PropertiesAct", "&Properties", "Toggle between text and property editors",
                   nullptr, QKeySequence(CTRL | Qt::Key_T));
    PropertiesBtn =
        makeAction(this, "PropertiesBtn", "Topic Properties", "Topic Properties", "properties");
    PropertiesBtn->setCheckable(true);
    connect(PropertiesAct, &QAction::triggered, this, &TMainForm::PropertiesItem);
    connect(PropertiesBtn, &QAction::triggered, this, &TMainForm::Properties1Click);
    connect(AddAct, &QAction::triggered, this, &TMainForm::AddBtnClick);
    connect(RemoveAct, &QAction::triggered, this, &TMainForm::Remove1Click);
    connect(SortIdAct, &QAction::triggered, this, [this] { SortTopics(0); });
    connect(SortTitleAct, &QAction::triggered, this, [this] { SortTopics(1); });

    FirstAct = makeAction(this, "FirstAct", "First", "First", "first");
    PreviousAct = makeAction(this, "PreviousAct", "Previous", "Previous", "previous");
    NextAct = makeAction(this, "NextAct", "Next", "Next", "next");
    LastAct = makeAction(this, "LastAct", "Last", "Last", "last");
    connect(FirstAct, &QAction::triggered, this, &TMainForm::FirstBtnClick);
    connect(PreviousAct, &QAction::triggered, this, &TMainForm::PreviousBtnClick);
    connect(NextAct, &QAction::triggered, this, &TMainForm::NextBtnClick);
    connect(LastAct, &QAction::triggered, this, &TMainForm::LastBtnClick);

    RulerAct = makeAction(this, "RulerAct", "&Ruler", "Hide or show ruler");
    RulerAct->setCheckable(true);
    StatusBarAct = makeAction(this, "StatusBarAct", "&Status Bar", "Hide or show the status bar");
    StatusBarAct->setCheckable(true);
    ErrorLogAct = makeAction(this, "ErrorLogAct", "&Error Log", "Hide or show Error log", nullptr,
                             QKeySequence(Qt::Key_F12));
    ErrorLogAct->setCheckable(true);
    OptionsAct = makeAction(this, "OptionsAct", "&Options...", "Quillory Options");
    HelpTopicsAct = makePlaceholder(this, "HelpTopicsAct", "&Help Topics", "Help contents");
    AboutAct = makeAction(this, "AboutAct", "&About...", "About Quillory");
    connect(OptionsAct, &QAction::triggered, this, &TMainForm::Options2Click);
    connect(RulerAct, &QAction::triggered, this, &TMainForm::Ruler1Click);
    connect(StatusBarAct, &QAction::triggered, this, &TMainForm::StatusBar1Click);
    connect(ErrorLogAct, &QAction::triggered, this, &TMainForm::ErrorLog1Click);
    connect(AboutAct, &QAction::triggered, this, &TMainForm::About1Click);

    OpenTopicAct = makeAction(this, "OpenTopicAct", "&Open", "Open topic for editing");
    DeleteTopicAct = makeAction(this, "DeleteTopicAct", "&Delete", "Delete Topic");
    FootnotesAct = makeAction(this, "FootnotesAct", "&Properties...", "");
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
    connect(grid, &TTopicGrid::openTopic, this, [this](int position) {
        StoreEditorText();
        ShowTopic(position);
    });
    connect(grid, &TTopicGrid::sortRequested, this, &TMainForm::SortTopics);
    connect(grid, &TTopicGrid::leaveRequested, this, &TMainForm::focusEditorOrProperties);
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
    grid2Model->onEdit = [this](int row, const QString& value) { grid2SetEditText(row, value); };
    Notebook1->addTab(grid2, QStringLiteral("Prop"));
    connect(Notebook1, &QTabWidget::currentChanged, this, &TMainForm::Notebook1PageChanged);
    auto* clientLayout = new QVBoxLayout(ClientPanel);
    clientLayout->setContentsMargins(0, 0, 0, 0);
    clientLayout->addWidget(Notebook1);

    GrabBar1 = new QSplitter(Qt::Horizontal, this);
    GrabBar1->setHandleWidth(2);
    GrabBar1->setChildrenCollapsible(false);
    SidePanel->setMinimumWidth(1);
    ClientPanel->setMinimumWidth(75);
    GrabBar1->addWidget(SidePanel);
    GrabBar1->addWidget(ClientPanel);
    GrabBar1->setStretchFactor(1, 1);
    setCentralWidget(GrabBar1);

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
    StatusPanel[2]->setText(AppTitle);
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

    TextMenu = menuBar()->addMenu(QStringLiteral("Te&xt"));
    TextMenu->addAction(FontItem);
    TextMenu->addSeparator();
    TextMenu->addActions({BoldItem, ItalicItem, UnderlineItem, StrikeItem, BulletItem});
    TextMenu->addSeparator();
    TextMenu->addActions({LeftItem, CenterItem, RightItem});
    connect(TextMenu, &QMenu::aboutToShow, this, &TMainForm::Text1Click);

    ToolsMenu = menuBar()->addMenu(QStringLiteral("T&ools"));
    ToolsMenu->addActions({LinkItem, ImageItem, ButtonItem, EndStaticItem, AnchorItem});
    ToolsMenu->addSeparator();
    ToolsMenu->addActions({SpellCheckItem, ThesaurusItem, ContentsEditorItem});
    ToolsFixedEnd = ContentsEditorItem;

    QMenu* project = menuBar()->addMenu(QStringLiteral("&Project"));
    project->addActions({CheckProjectItem, CompileAct, ShowHelpAct});
    project->addSeparator();
    project->addActions({ExportHtmlAct, CompileHtmlAct, PreviewHtmlAct});
    project->addSeparator();
    project->addActions({ProjectWindowsItem, ProjectOptionsItem});
    project->addSeparator();
    project->addAction(ReportItem);

    QMenu* topic = menuBar()->addMenu(QStringLiteral("&Topic"));
    topic->addActions({AddAct, RemoveAct});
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
    GridPopup->addActions({QuickLinkItem, QuickPopupItem, SpecialLinkItem});
    GridPopup->addSeparator();
    GridPopup->addAction(FootnotesAct);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(grid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { GridPopup->popup(grid->viewport()->mapToGlobal(p)); });
}

void TMainForm::createToolbars()
{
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

    MainTbar = bar("MainTbar", "Main");
    MainTbar->addActions({FileNewAct, FileOpenAct, FileSaveAct});
    MainTbar->addSeparator();
    MainTbar->addActions({FindAct, SpellCheckBtn});

    TopicTbar = bar("TopicTbar", "Topic");
    TopicTbar->addActions({AddAct, RemoveAct, PropertiesBtn});

    HelpTbar = bar("HelpTbar", "Help Tools");
    HelpTbar->addActions({LinkBtn, AnchorBtn, ImageBtn, ButtonBtn, EndStaticBtn});

    FontTbar = bar("FontTbar", "Font");
    for (QComboBox* box : {FontName, FontSize, cbcolor}) {
        box->setParent(FontTbar);
        FontTbar->addWidget(box);
    }

    ProjectTbar = bar("ProjectTbar", "Project");
    ProjectTbar->addActions({ProjectOptionsBtn, WindowsBtn, ContentsBtn});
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
    const char* const captions[] = {"&Main",       "&Project", "&Style",      "&Text", "&Font",
                                    "&Help Tools", "T&opic",   "&Navigation", "&HTML"};
    const char* const hints[] = {"main",       "project", "style",      "text", "font",
                                 "help tools", "topic",   "navigation", "HTML"};
    TbarPopup = new QMenu(this);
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
    auto syncChecks = [this] {
        for (int i = 0; i < Toolbars.size(); ++i)
            ToolbarActs[i]->setChecked(!Toolbars[i]->isHidden());
    };
    connect(ToolbarsMenu, &QMenu::aboutToShow, this, syncChecks);
    connect(TbarPopup, &QMenu::aboutToShow, this, syncChecks);
}

void TMainForm::applySettings()
{
    move(Prefs.Left, Prefs.Top);
    resize(Prefs.Width, Prefs.Height);
    if (Prefs.Maximized)
        setWindowState(windowState() | Qt::WindowMaximized);
    GrabBar1->setSizes({Prefs.GrabLeft, qMax(75, Prefs.Width - Prefs.GrabLeft)});
    grid->setIdColumnWidth(Prefs.Col0);
    grid->setColumnWidth(0, Prefs.Col1);
    grid->setColumnWidth(1, Prefs.Col2);
    grid->setColumnWidth(2, 75);
    ApplyGridFont(Prefs.GridFontName, Prefs.GridFontSize);
    statusBar()->setVisible(Prefs.Status);
    StatusBarAct->setChecked(Prefs.Status);
    Ruler->setVisible(Prefs.Ruler);
    RulerAct->setChecked(Prefs.Ruler);

    using toolbarlayout::Place;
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
    font.setPointSize(qMax(1, size));
    grid->applyFont(font);
    grid2->applyFont(font);
}

bool TMainForm::event(QEvent* event)
{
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
    for (int i = 0; i < ToolbarActs.size(); ++i)
        ToolbarActs[i]->setChecked(!Toolbars[i]->isHidden());
    menu->addActions(ToolbarActs);
    return menu;
}

void TMainForm::rebuildRecentMenu()
{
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
        QAction* a =
            FileMenu->addAction(QStringLiteral("&%1 %2").arg(i).arg(QFileInfo(path).fileName()));
        a->setStatusTip(path);
        connect(a, &QAction::triggered, this, [this, path] { MRUList1MRUItemClick(path); });
        m_recentActions << a;
    }
}

// ---- Start and close ------------------------------------------------------

void TMainForm::FormShow(const QStringList& arguments)
{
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
    if (ConfirmSave())
        event->accept();
    else
        event->ignore();
}

void TMainForm::Exit1Click()
{
    close();
}

// ---- View -----------------------------------------------------------------

void TMainForm::Ruler1Click()
{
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
    if (!box.store(Prefs, [this](const QString& name, int size) { ApplyGridFont(name, size); }))
        return; // reported; what was stored before the column width stays
    grid->setIdColumnWidth(Prefs.Col0);
    rebuildTools();
    PrefsAccepted = true;
}

void TMainForm::rebuildTools()
{
    // The menu's own items stay; the user's tools follow them.
    const int fixedItems = int(ToolsMenu->actions().indexOf(ToolsFixedEnd)) + 1;
    rebuildToolsMenu(ToolsMenu, fixedItems, Prefs.ToolList, [this](int i) {
        if (i >= 0 && i < Prefs.ToolList.size())
            ShellOpen(QString(), {toolPath(Prefs.ToolList[i])});
    });
}

void TMainForm::About1Click()
{
    TAboutBox box(this);
    box.exec();
}
