#pragma once

#include "check/projectcheck.h"
#include "document/project.h"
#include "mainwindow/mainsettings.h"
#include "mainwindow/recentfiles.h"

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QMenu;
class QSplitter;
class QTabWidget;
class QToolBar;
class Prompter;
class TErrorBox;
class TSRichEdit;
class TSpeller;
class TThesaurus;
class Tsearchbox;
class TanlRuler;
class QComboBox;
class TPropertyGrid;
class TPropertyModel;
class TTopicGrid;
class TTopicGridModel;
namespace markup
{
struct Link;
}

// The main window: holds the open project, the topic grid, the editor, the
// menus, toolbars and status bar. Handlers are thin; the document keeps the
// rules of the file, the topic list those of the topics.
class TMainForm : public QMainWindow
{
    Q_OBJECT
public:
    // Reads the stored settings (FormCreate). Questions go to the prompter.
    TMainForm(SettingsStore& settings, Prompter& prompter, QWidget* parent = nullptr);
    // Writes the settings (FormDestroy).
    ~TMainForm() override;

    // Opens the project named by the first argument, or makes a new one
    // when there is none (FormShow).
    void FormShow(const QStringList& arguments);

    // Document and preferences.
    TProjectDocument Doc;
    TMainSettings Prefs;
    bool PrefsAccepted = false;
    TRecentFiles Recent;

    // Components.
    TTopicGrid* grid;
    TTopicGridModel* gridModel;
    TPropertyGrid* grid2;
    TPropertyModel* grid2Model;
    QTabWidget* Notebook1;
    TanlRuler* Ruler;
    TSRichEdit* RichEdit1;
    QSplitter* GrabBar1;
    QWidget* SidePanel;
    QWidget* ClientPanel;
    QLabel* StatusPanel[3];
    TErrorBox* ErrorBox;
    QList<QToolBar*> Toolbars; // in the order of the View menu's items
    QToolBar *MainTbar, *ProjectTbar, *StyleTbar, *TextTbar, *FontTbar, *HelpTbar, *TopicTbar,
        *NavTbar, *HtmlTbar;
    QMenu* FileMenu;
    QMenu* ToolsMenu;
    QAction* ToolsFixedEnd; // the last of the Tools menu's own items; the user's tools follow
    QMenu* ToolbarsMenu;
    QMenu* TbarPopup;
    QMenu* GridPopup;

    // Actions, one per command, shared by menus, toolbars and pop-ups.
    QAction *FileNewAct, *FileOpenAct, *FileSaveAct, *FileSaveAsAct, *ExitAct;
    // Edit menu: to whichever control has the focus.
    QAction *UndoAct, *CutAct, *CopyAct, *PasteAct, *SelectAllAct;
    // Text toolbar and editor menu: to the editor.
    QAction *UndoBtn, *CutBtn, *CopyBtn, *PasteBtn;
    QAction *UndoItem, *CutItem, *CopyItem, *PasteItem, *SelectAllItem;
    QMenu* EditorPopup;

    // Formatting controls.
    QAction *BoldBtn, *ItalBtn, *UndBtn, *StrikeBtn, *BulletBtn, *LeftBtn, *RightBtn, *CenterBtn;
    QAction *FontItem, *BoldItem, *ItalicItem, *UnderlineItem, *StrikeItem, *BulletItem, *LeftItem,
        *CenterItem, *RightItem;
    QMenu* TextMenu;
    QComboBox* FontName;
    QComboBox* FontSize;
    QComboBox* cbcolor;
    QAction *AddAct, *RemoveAct, *SortIdAct, *SortTitleAct, *PropertiesAct, *PropertiesBtn;
    QAction *FirstAct, *PreviousAct, *NextAct, *LastAct;
    QAction *RulerAct, *StatusBarAct, *ErrorLogAct, *OptionsAct, *AboutAct, *HelpTopicsAct;
    QAction *OpenTopicAct, *DeleteTopicAct, *FootnotesAct;
    QList<QAction*> ToolbarActs;

    // File commands. Each returns false when the user cancelled, so that the
    // command that asked stops as well.
    void FileNew();
    void FileOpen();
    bool FileSave();
    bool FileSaveAs();
    void MRUList1MRUItemClick(const QString& fileName);
    bool ConfirmSave();
    void LoadProject(const QString& path);

    // Topics.
    void StoreEditorText();
    void ShowTopic(int position);
    void FillTopicGrid(bool showFirst);
    void ApplyGridFont(const QString& name, int size);
    void AddBtnClick();
    void RemoveTopic(int position);
    void RemoveBtnClick();
    void Remove1Click();
    void Delete1Click();
    void Edit2Click();
    void SortTopics(int key);
    void FirstBtnClick();
    void PreviousBtnClick();
    void NextBtnClick();
    void LastBtnClick();

    // Properties page and footnote dialog.
    void grid2SetEditText(int row, const QString& value); // row 0 is the topic ID
    void Properties1Click();
    void PropertiesItem();
    void Notebook1PageChanged(int page);
    void Footnotes1Click();
    void FootnoteDialog(int position);

    // Formatting.
    void SelectionChange();
    void RichEdit1Change();
    void RulerIndentChange(QObject* sender, int indentId);
    void Font1Click();
    void Text1Click();
    void EditorPopupPopup();

    // Help markup: links, anchors, images, buttons, end of region.
    // Inserts markup text at the caret in the highlight colour, one undo step.
    void InsertMarkup(const QString& markup);
    // The hotspot and marker of a link; a topic link to a topic that is no
    // longer there inserts nothing.
    void InsertLink(const markup::Link& link);
    void LinkBtnClick();
    void LinkClick(bool popup); // the grid menu's quick links
    void AnchBtnClick();
    void ImgBtnClick();
    void ButtonBtnClick();
    void KeepBtnClick();
    QAction *LinkItem, *ImageItem, *ButtonItem, *EndStaticItem, *AnchorItem;
    QAction *LinkBtn, *AnchorBtn, *ImageBtn, *ButtonBtn, *EndStaticBtn;
    QAction *QuickLinkItem, *QuickPopupItem, *SpecialLinkItem;

    // Find and replace, with the search window's entries.
    QAction *FindAct, *FindNextAct, *ReplaceAct;
    Tsearchbox* searchbox;  // lives as long as the main window
    bool SearchEnd = false; // the last search found nothing more
    void Find1Click();
    void FindNext1Click();
    void Replace1Click();
    void ReplaceAllClick();
    void ReplaceInAllTopics();

    // Spelling.
    void SpellCheck1Click();
    void Thesaurus1Click();
    QAction *SpellCheckItem, *ThesaurusItem, *SpellCheckBtn;
    // Opened on first use; the words ignored last as long as the program.
    std::shared_ptr<TSpeller> Speller;
    std::shared_ptr<TThesaurus> Thesaurus;

    // WinHelp build.
    void Compile();
    void ShowBtn1Click();
    void ImportWinHelpProject();
    QAction *CompileAct, *ShowHelpAct, *ExportRtfAct, *ImportRtfAct;

    // Project settings and help windows.
    void Options1Click();
    void Windows1Click();
    QAction *ProjectOptionsItem, *ProjectWindowsItem, *ProjectOptionsBtn, *WindowsBtn;

    // Project check: the problems go to the error log; a double-click on one
    // shows its topic with the markup at fault selected.
    void CheckProjectClick();
    void ErrorBoxLineActivated(int line);
    QAction* CheckProjectItem;

    // Contents editor.
    void CntBtn1Click();
    QAction *ContentsEditorItem, *ContentsBtn;

    // HTML build.
    bool ExportBtnClick(); // false when the folder dialog was cancelled
    void RunWebBtnClick();
    void ShowHtmlBtnClick();
    void vHTMLTbarClick();
    void Report1Click();
    QAction *ExportHtmlAct, *CompileHtmlAct, *PreviewHtmlAct, *ReportItem;

    // Preferences.
    void Options2Click();

    // The program's own help: Help Topics opens its contents, F1 the topic of
    // the window in front (the nearest HelpContextProperty up its parents).
    void Contents1Click();
    void ShowProgramHelp(int context); // 0: the contents
    QString HelpProgramFolder;         // where the help is looked for; a seam for tests

    // Opens a file or a URL the way the desktop does (a seam for tests).
    std::function<bool(const QString& program, const QStringList& arguments)> ShellOpen;

    // View.
    void Ruler1Click();
    void StatusBar1Click();
    void ErrorLog1Click();
    void About1Click();
    void Exit1Click();

    // The grid row the pop-up menu acts on (the selected row), or -1.
    int selectedGridTopic() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QMenu* createPopupMenu() override;

private:
    void createActions();
    void createFormatting();
    void applyStyle(int bit, bool on);
    void applyAlignment(int alignment);
    void applyBullet(bool on);
    void updatePasteButton();
    // Checks style, bullet and alignment controls (bold, italic, underline,
    // strike-out, bullet, left, right, centre) from the selection.
    void checkSelectionState(const std::array<QAction*, 8>& controls);
    void createMenus();
    void createToolbars();
    void createLayout();
    void applySettings();
    void rebuildRecentMenu();
    void setHint(const QString& hint);
    void focusEditorOrProperties();
    void fillEmptyEditor();
    // Shows a project that just took the document's place: its topic list,
    // topic 0 or the read-only empty editor, and the focus.
    void showNewProject();
    void reportError(const QString& message);
    // The open-file dialog from the last folder used; the chosen file's
    // folder becomes the next start. Empty when cancelled.
    std::optional<QString> askFileToOpen(const QString& title, const QString& filter);
    // Each subsystem's command file creates, connects and enables its actions.
    void createMarkupCommands();
    void createFindCommands();
    void reportSearchEnd();
    void showFound(int start, int length);
    void createSpellCommands();
    void createWinHelpCommands();
    void createProjectCommands();
    void createCheckCommands();
    void createHtmlCommands();
    void createContentsCommands();
    void createHelpCommands();
    void rebuildTools();
    bool chooseExportFolder(const QString& startFolder);
    bool exportHtml();
    // Shows a compiled help file (at a page) or a single page.
    void showHtml(const QString& chmPath, const QString& page);

    SettingsStore& m_settings;
    Prompter& m_prompter;
    QString m_dialogDir;
    QList<QAction*> m_recentActions;
    bool m_loading = false;      // editor changes while loading a topic are not edits
    bool m_refreshing = false;   // the formatting controls follow the selection
    bool m_formatting = false;   // a formatting command is being applied
    check::Result m_checkResult; // the problems the error log lists, line by line
};
