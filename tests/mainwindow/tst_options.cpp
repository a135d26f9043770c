/*
 * Exercises the options dialog, the tool-entry dialog, the tool-entry string helpers, the
 * tools-menu rebuild and the colour-list item painter, mostly through a scripted prompter that
 * supplies file-dialog and message answers without showing anything. Each test starts from a fresh
 * prompter and default settings, and cleanup fails the test if a scripted answer was never asked
 * for. Modal dialogs are driven by a callback that runs once the dialog's own event loop is
 * running. The command test repeats the main window's order: load, exec, store only on OK, then
 * rebuild the menu.
 */
#include "editing/palette.h"
#include "mainwindow/mainsettings.h"
#include "mainwindow/toolsmenu.h"
#include "mainwindow/ui/options.h"
#include "mainwindow/ui/tooldlg.h"
#include "scriptedprompter.h"
#include "modal.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

namespace
{

// A tool entry is a title and a program path joined by a bar; the helpers split it at the first
// bar.
const QString kEditor = QStringLiteral("Editor|C:\\Tools\\edit.exe");

// The T&ools menu's nine fixed items.
void addFixedItems(QMenu& menu)
{
    // Five items, a separator and three more make nine actions, which is the fixed count passed to
    // rebuildToolsMenu in every call below.
    for (const char* text : {"&Link...", "&Image...", "&Button...", "&EndStatic", "&Anchor..."})
        menu.addAction(QString::fromLatin1(text));
    menu.addSeparator();
    for (const char* text : {"&Spell Check...", "&Thesaurus...", "&Contents Editor..."})
        menu.addAction(QString::fromLatin1(text));
}

// Separators come out as "-" so comparisons also check where the separator sits.
QStringList menuTexts(const QMenu& menu)
{
    QStringList texts;
    for (const QAction* a : menu.actions())
        texts << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return texts;
}

QStringList listTexts(const QListWidget* list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

// Gives -1 when nothing is selected, so tests can tell "no selection" apart from row 0.
int selectedRow(const QListWidget* list)
{
    const auto items = list->selectedItems();
    return items.isEmpty() ? -1 : list->row(items.constFirst());
}

} // namespace

class TestOptions : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();

    void toolEntries_data();
    void toolEntries();
    void toolsMenuFollowsTheList();

    void toolItemBrowse_data();
    void toolItemBrowse();
    void addAndEditTools();
    void eleventhToolIsNotAdded();
    void deleteKeepsTheLine_data();
    void deleteKeepsTheLine();
    void moveTools_data();
    void moveTools();

    void loadShowsTheSettings();
    void okStoresInOrder();
    void okStopsAtNonNumericColumnWidth();
    void gridFontMissingFromTheSystemIsKept();
    void sampleFollowsFontNameAndSize();
    void arrowRanges_data();
    void arrowRanges();
    void compilerBrowse_data();
    void compilerBrowse();

    void optionsCommandOkAndCancel();

    void colorItemDrawing_data();
    void colorItemDrawing();

private:
    // Runs `act` on the modal dialog that `open` shows; the dialog is
    // cancelled afterwards if `act` left it open. Returns whether one showed.
    template <class Dialog>
    bool withModal(const std::function<void(Dialog&)>& act, const std::function<void()>& open);
    // Replaces any earlier box, so each call starts from a newly loaded dialog with a column width
    // of 30.
    TOptionsBox& loadedBox(const QStringList& tools);
    // The main window's command as it is wired: fill, show, store on OK,
    // rebuild the tools menu.
    bool optionsClick(TMainSettings& prefs, QMenu& toolsMenu,
                      const std::function<void(TOptionsBox&)>& act);

    // Recreated in init for each test; the dialogs under test keep a reference to it.
    std::unique_ptr<ScriptedPrompter> m_prompter;
    // Kept in the fixture so loadedBox can return a reference that stays valid until cleanup.
    std::unique_ptr<TOptionsBox> m_box;
    TMainSettings m_prefs;
};

void TestOptions::init()
{
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_prefs = TMainSettings();
}

void TestOptions::cleanup()
{
    // The box goes first because it holds a reference to the prompter that is checked next.
    m_box.reset();
    QVERIFY2(m_prompter->allAnswered(), "a scripted answer was not asked for");
}

template <class Dialog>
bool TestOptions::withModal(const std::function<void(Dialog&)>& act,
                            const std::function<void()>& open)
{
    return runModal<Dialog>(this, act, open);
}

TOptionsBox& TestOptions::loadedBox(const QStringList& tools)
{
    // The project name "Untitled" stands for a project that has never been saved, which matters to
    // the compiler browse.
    m_box = std::make_unique<TOptionsBox>(*m_prompter, QStringLiteral("Untitled"));
    m_prefs.ToolList = tools;
    m_box->load(m_prefs, 30);
    return *m_box;
}

bool TestOptions::optionsClick(TMainSettings& prefs, QMenu& toolsMenu,
                               const std::function<void(TOptionsBox&)>& act)
{
    TOptionsBox box(*m_prompter, QStringLiteral("Untitled"));
    box.load(prefs, prefs.Col0);
    // A zero-delay timer fires only once exec below has started its event loop, so the dialog is
    // already the active modal widget; capturing by reference works because exec blocks until the
    // lambda has run.
    QTimer::singleShot(0, this, [&] {
        auto* shown = qobject_cast<TOptionsBox*>(QApplication::activeModalWidget());
        QVERIFY(shown == &box);
        act(box);
        // Cancelling when act left the dialog open lets exec return instead of hanging the test.
        if (box.isVisible())
            box.CancelBtn->click();
    });
    // Cancel returns before store, so prefs and the menu keep their earlier values.
    if (box.exec() != QDialog::Accepted)
        return false;
    // store reports failure, for example on a column width that is not a number, and the menu is
    // then left as it was.
    if (!box.store(prefs, {}))
        return false;
    // The 9 keeps the fixed items; the run callback does nothing because this path only checks the
    // menu texts.
    rebuildToolsMenu(&toolsMenu, 9, prefs.ToolList, [](int) {});
    return true;
}

// ---- Tool entries and the menu ----------------------------------------------

void TestOptions::toolEntries_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("title");
    QTest::addColumn<QString>("path");
    // Rows show the split at the first bar: "A|B|c.exe" gives title "A" and path "B|c.exe", and an
    // entry with no bar gives itself as both title and path.
    QTest::newRow("title and path") << kEditor << "Editor"
                                    << "C:\\Tools\\edit.exe";
    QTest::newRow("no bar: both") << "notepad.exe"
                                  << "notepad.exe"
                                  << "notepad.exe";
    QTest::newRow("bar in the title splits there") << "A|B|c.exe"
                                                   << "A"
                                                   << "B|c.exe";
    QTest::newRow("empty title") << "|x.exe"
                                 << ""
                                 << "x.exe";
    QTest::newRow("empty") << ""
                           << ""
                           << "";
}

void TestOptions::toolEntries()
{
    QFETCH(QString, entry);
    QFETCH(QString, title);
    QFETCH(QString, path);
    QCOMPARE(toolTitle(entry), title);
    QCOMPARE(toolPath(entry), path);
    // The round trip is checked only for entries that contain a bar, since an entry without one
    // has no bar for toolEntry to restore.
    if (entry.contains(QLatin1Char('|')))
        QCOMPARE(toolEntry(title, path), entry);
}

void TestOptions::toolsMenuFollowsTheList()
{
    QMenu menu;
    addFixedItems(menu);
    const QStringList fixed = menuTexts(menu);
    QList<int> ran;
    auto run = [&ran](int i) { ran << i; };

    // One tool adds a separator and then its title after the nine fixed actions.
    rebuildToolsMenu(&menu, 9, {kEditor}, run);
    QCOMPARE(menuTexts(menu), fixed + QStringList({"-", "Editor"}));

    // Built again with two tools: the old items go, a title with "|" shows
    // only its first part, and each item runs its own position.
    rebuildToolsMenu(&menu, 9, {kEditor, QStringLiteral("My|Tool|/bin/true")}, run);
    QCOMPARE(menuTexts(menu), fixed + QStringList({"-", "Editor", "My"}));
    // Actions 0 to 8 are fixed, 9 is the separator, 10 is "Editor" and 11 is "My"; triggering 11
    // and then 10 must pass zero-based list positions 1 and then 0.
    menu.actions().at(11)->trigger();
    menu.actions().at(10)->trigger();
    QCOMPARE(ran, (QList<int>{1, 0}));

    // Removing the last tool removes the separator too.
    rebuildToolsMenu(&menu, 9, {}, run);
    QCOMPARE(menuTexts(menu), fixed);
    // The last action is the fixed item again, so the rebuild also removed the separator it had
    // added.
    QCOMPARE(menu.actions().constLast()->text(), QStringLiteral("&Contents Editor..."));
}

// ---- Tool item dialog and the tool list page ----------------------------------

void TestOptions::toolItemBrowse_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("startWithExistingFile");
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<QString>("expectedTitle");
    QTest::addColumn<bool>("fnameChanged");
    const std::optional<QString> notepad = QStringLiteral("C:\\Windows\\notepad.exe");
    // The title is filled from the chosen file's name only when it is empty:
    // "C:\Windows\notepad.exe" gives "notepad.exe" and "/usr/bin/vi" gives "vi".
    QTest::newRow("empty title takes the file name")
        << "" << false << notepad << "notepad.exe" << true;
    QTest::newRow("existing title stays") << "Notes" << false << notepad << "Notes" << true;
    QTest::newRow("starts with the file already named")
        << "" << true << std::optional<QString>(QStringLiteral("/usr/bin/vi")) << "vi" << true;
    // An empty optional answer cancels the file dialog, so fname keeps the starting path.
    QTest::newRow("cancel changes nothing")
        << "" << true << std::optional<QString>() << "" << false;
}

void TestOptions::toolItemBrowse()
{
    QFETCH(QString, title);
    QFETCH(bool, startWithExistingFile);
    QFETCH(std::optional<QString>, answer);
    QFETCH(QString, expectedTitle);
    QFETCH(bool, fnameChanged);

    // A real empty file is created because the dialog suggests the current name only when that
    // file exists.
    QTemporaryDir dir;
    const QString existing = dir.filePath(QStringLiteral("tool.sh"));
    QFile file(existing);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.close();
    const QString start = startWithExistingFile ? existing : QStringLiteral("/no/such/tool.exe");

    TToolEdit dialog(*m_prompter);
    dialog.title->setText(title);
    dialog.fname->setText(start);
    m_prompter->answerOpenFile(answer);
    dialog.BitBtn1Click();

    const Prompter::FileDialog& asked = m_prompter->lastFileDialog();
    QCOMPARE(asked.title, QStringLiteral("Select Tool File"));
    QCOMPARE(asked.filter, QStringLiteral("Programs|*.exe|All files|*.*"));
    QVERIFY(asked.mustExist);
    QVERIFY(asked.keepLinks);
    // The nonexistent start path gives an empty initial name; only the file that exists is passed
    // on.
    QCOMPARE(asked.initialName, startWithExistingFile ? existing : QString());
    QCOMPARE(dialog.title->text(), expectedTitle);
    // Without a change the edit must still show the starting path, whether or not that file
    // existed.
    QCOMPARE(dialog.fname->text(), fnameChanged ? *answer : start);
}

void TestOptions::addAndEditTools()
{
    TOptionsBox& box = loadedBox({QStringLiteral("Notepad|C:\\Windows\\notepad.exe")});
    QCOMPARE(listTexts(box.lbTool), QStringList{"Notepad"});

    // Add fills an empty dialog and selects the new last line.
    QVERIFY(withModal<TToolEdit>(
        [](TToolEdit& d) {
            QCOMPARE(d.title->text(), QString());
            QCOMPARE(d.fname->text(), QString());
            d.title->setText(QStringLiteral("Editor"));
            d.fname->setText(QStringLiteral("C:\\Tools\\edit.exe"));
            d.OKBtn->click();
        },
        [&] { box.AddTool->click(); }));
    QCOMPARE(box.Tools, (QStringList{"Notepad|C:\\Windows\\notepad.exe", kEditor}));
    QCOMPARE(listTexts(box.lbTool), (QStringList{"Notepad", "Editor"}));
    // The new entry is appended, so the selection moves to row 1, the new last line.
    QCOMPARE(selectedRow(box.lbTool), 1);

    // Add, cancelled: nothing changes.
    QVERIFY(withModal<TToolEdit>([](TToolEdit& d) { d.CancelBtn->click(); },
                                 [&] { box.AddToolClick(); }));
    // A cancelled edit neither appends an entry nor adds a list line.
    QCOMPARE(box.Tools.size(), 2);

    // Edit shows the selected entry split in two, replaces it on OK and keeps
    // the line selected.
    box.lbTool->setCurrentRow(0);
    QVERIFY(withModal<TToolEdit>(
        [](TToolEdit& d) {
            QCOMPARE(d.title->text(), QStringLiteral("Notepad"));
            QCOMPARE(d.fname->text(), QStringLiteral("C:\\Windows\\notepad.exe"));
            d.title->setText(QStringLiteral("Notes"));
            d.OKBtn->click();
        },
        [&] { box.EditTool->click(); }));
    QCOMPARE(box.Tools.first(), QStringLiteral("Notes|C:\\Windows\\notepad.exe"));
    QCOMPARE(listTexts(box.lbTool), (QStringList{"Notes", "Editor"}));
    QCOMPARE(selectedRow(box.lbTool), 0);

    // A double click edits too; without a selected line nothing opens.
    QVERIFY(withModal<TToolEdit>([](TToolEdit&) {},
                                 [&] { emit box.lbTool->itemDoubleClicked(box.lbTool->item(1)); }));
    box.lbTool->clearSelection();
    // withModal returns false here because with no selected line Edit opens no dialog.
    QVERIFY(!withModal<TToolEdit>([](TToolEdit&) {}, [&] { box.EditToolClick(); }));
}

void TestOptions::eleventhToolIsNotAdded()
{
    QStringList ten;
    for (int i = 0; i < 10; ++i)
        ten << QStringLiteral("T%1|/bin/t%1").arg(i);
    TOptionsBox& box = loadedBox(ten);
    // With ten entries Add opens no dialog, so withModal returns false and the list is unchanged.
    QVERIFY(!withModal<TToolEdit>([](TToolEdit& d) { d.OKBtn->click(); },
                                  [&] { box.AddTool->click(); }));
    QCOMPARE(box.Tools, ten);
    QCOMPARE(box.lbTool->count(), 10);

    // Below the limit again, Add works.
    box.lbTool->setCurrentRow(9);
    // Deleting row 9 brings the list down to nine, under the limit of ten.
    box.DeleteToolClick();
    QVERIFY(
        withModal<TToolEdit>([](TToolEdit& d) { d.OKBtn->click(); }, [&] { box.AddToolClick(); }));
    QCOMPARE(box.Tools.size(), 10);
    // OK on an empty dialog still adds an entry: an empty title and an empty path joined give a
    // lone bar.
    QCOMPARE(box.Tools.last(), QStringLiteral("|"));
}

void TestOptions::deleteKeepsTheLine_data()
{
    QTest::addColumn<QStringList>("tools");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("expectedSelection");
    const QStringList abc{"a|1", "b|2", "c|3"};
    // After a delete the same row index stays selected; deleting the last row selects the new last
    // row, and emptying the list leaves no selection.
    QTest::newRow("first") << abc << 0 << QStringList{"b|2", "c|3"} << 0;
    QTest::newRow("middle") << abc << 1 << QStringList{"a|1", "c|3"} << 1;
    QTest::newRow("last: the new last line") << abc << 2 << QStringList{"a|1", "b|2"} << 1;
    QTest::newRow("only: nothing selected") << QStringList{"a|1"} << 0 << QStringList{} << -1;
    // With no selected row Delete does nothing to the list.
    QTest::newRow("no selection: nothing") << abc << -1 << abc << -1;
}

void TestOptions::deleteKeepsTheLine()
{
    QFETCH(QStringList, tools);
    QFETCH(int, selected);
    QFETCH(QStringList, expected);
    QFETCH(int, expectedSelection);
    TOptionsBox& box = loadedBox(tools);
    box.lbTool->setCurrentRow(selected);
    box.DeleteTool->click();
    QCOMPARE(box.Tools, expected);
    QCOMPARE(box.lbTool->count(), expected.size());
    QCOMPARE(selectedRow(box.lbTool), expectedSelection);
}

void TestOptions::moveTools_data()
{
    QTest::addColumn<bool>("up");
    QTest::addColumn<int>("selected");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<int>("expectedSelection");
    const QStringList abc{"a|1", "b|2", "c|3"};
    // The selection moves with the entry; moving past either end leaves list and selection as they
    // were.
    QTest::newRow("first up: nothing") << true << 0 << abc << 0;
    QTest::newRow("last down: nothing") << false << 2 << abc << 2;
    QTest::newRow("last up") << true << 2 << QStringList{"a|1", "c|3", "b|2"} << 1;
    QTest::newRow("first down") << false << 0 << QStringList{"b|2", "a|1", "c|3"} << 1;
    QTest::newRow("no selection: nothing") << true << -1 << abc << -1;
}

void TestOptions::moveTools()
{
    QFETCH(bool, up);
    QFETCH(int, selected);
    QFETCH(QStringList, expected);
    QFETCH(int, expectedSelection);
    TOptionsBox& box = loadedBox({"a|1", "b|2", "c|3"});
    box.lbTool->setCurrentRow(selected);
    (up ? box.UpTool : box.DownTool)->click();
    QCOMPARE(box.Tools, expected);
    QStringList titles;
    for (const QString& e : expected)
        titles << toolTitle(e);
    QCOMPARE(listTexts(box.lbTool), titles);
    QCOMPARE(selectedRow(box.lbTool), expectedSelection);
}

// ---- Filling and storing ------------------------------------------------------

void TestOptions::loadShowsTheSettings()
{
    m_prefs.CompilerPath = QStringLiteral("C:\\HCW\\HCRTF.EXE");
    m_prefs.HhcPath = QStringLiteral("hhc.exe");
    m_prefs.InsColor = 12;
    m_prefs.DelWarn = false;
    m_prefs.IdAsk = true;
    // An increment of 0 lies below the arrows' minimum of 1, so the edit shows "1".
    m_prefs.IdIncrement = 0; // below the arrows' range
    m_prefs.IdMode = 1;
    // 40 is above the font arrows' maximum, so their position stops at 28 while the edit keeps the
    // stored text.
    m_prefs.GridFontSize = 40; // above it: the edit shows it as it is
    m_prefs.FocusGrid = true;
    TOptionsBox& box = loadedBox({kEditor, QStringLiteral("notepad.exe")});
    QCOMPARE(box.compiler->text(), m_prefs.CompilerPath);
    QCOMPARE(box.hhc->text(), m_prefs.HhcPath);
    QCOMPARE(box.inscolor->currentIndex(), 12);
    // Index 12 of the colour list is named "Blue" there.
    QCOMPARE(box.inscolor->currentText(), QStringLiteral("Blue"));
    QVERIFY(!box.warn->isChecked());
    QVERIFY(box.ask->isChecked());
    QCOMPARE(box.inc->text(), QStringLiteral("1"));
    QCOMPARE(box.choose->currentText(), QStringLiteral("Counting the topics"));
    QCOMPARE(box.gfsize->text(), QStringLiteral("40"));
    QCOMPARE(box.UpDown1->position(), 28);
    QCOMPARE(box.col1->text(), QStringLiteral("30"));
    QVERIFY(box.cFocusGrid->isChecked());
    QCOMPARE(listTexts(box.lbTool), (QStringList{"Editor", "notepad.exe"}));
    // Loading selects no tool line.
    QCOMPARE(selectedRow(box.lbTool), -1);

    // Colour and ID rule beyond their lists show no item and stay as they were.
    m_prefs.InsColor = 200;
    m_prefs.IdMode = 7;
    box.load(m_prefs, 30);
    QCOMPARE(box.inscolor->currentIndex(), -1);
    QCOMPARE(box.choose->currentIndex(), -1);
    TMainSettings stored = m_prefs;
    QVERIFY(box.store(stored, {}));
    QCOMPARE(stored.InsColor, quint8(200));
    QCOMPARE(stored.IdMode, quint8(7));
}

void TestOptions::okStoresInOrder()
{
    TOptionsBox& box = loadedBox({kEditor});
    // 300 characters are typed, and only the first 255 are stored.
    box.compiler->setText(QString(300, QLatin1Char('c')));
    box.hhc->setText(QStringLiteral("/opt/hhc"));
    box.inscolor->setCurrentIndex(4);
    box.warn->setChecked(false);
    box.ask->setChecked(true);
    box.incUD->setPosition(25);
    box.choose->setCurrentIndex(1);
    box.UpDown1->setPosition(12);
    box.col1->setText(QStringLiteral("45"));
    box.cFocusGrid->setChecked(true);
    box.lbTool->setCurrentRow(0);
    // The deleted tool is stored as an empty ToolList, which proves store copies the working list.
    box.DeleteToolClick();

    QStringList calls;
    TMainSettings prefs = m_prefs;
    // The callback receives the grid font name and size; inside it GridFontSize is already 12
    // while Col0 is not yet 45, which fixes the order of those steps.
    QVERIFY(box.store(prefs, [&](const QString& name, int size) {
        // The grid font is applied once its values are stored, before the
        // column width is read.
        QCOMPARE(prefs.GridFontSize, 12);
        QCOMPARE(prefs.Col0, 30);
        calls << name + QLatin1Char(' ') + QString::number(size);
    }));
    // The callback runs exactly once, with the stored font name and size.
    QCOMPARE(calls, QStringList{prefs.GridFontName + QStringLiteral(" 12")});
    QCOMPARE(prefs.CompilerPath, QString(255, QLatin1Char('c')));
    QCOMPARE(prefs.HhcPath, QStringLiteral("/opt/hhc"));
    QCOMPARE(prefs.InsColor, quint8(4));
    QVERIFY(!prefs.DelWarn);
    QVERIFY(prefs.IdAsk);
    QCOMPARE(prefs.IdIncrement, quint8(25));
    QCOMPARE(prefs.IdMode, quint8(1));
    QCOMPARE(prefs.Col0, 45);
    QVERIFY(prefs.FocusGrid);
    QCOMPARE(prefs.ToolList, QStringList());
}

void TestOptions::okStopsAtNonNumericColumnWidth()
{
    TOptionsBox& box = loadedBox({kEditor});
    box.compiler->setText(QStringLiteral("/opt/hcrtf.exe"));
    box.inscolor->setCurrentIndex(2);
    box.incUD->setPosition(5);
    box.UpDown1->setPosition(14);
    box.col1->setText(QStringLiteral("4x"));
    box.cFocusGrid->setChecked(true);
    box.lbTool->setCurrentRow(0);
    box.DeleteToolClick();

    // The scripted Ok answers the error message that store shows for the bad width.
    m_prompter->answerMessage(Prompter::Ok);
    int applied = 0;
    TMainSettings prefs = m_prefs;
    // store fails on "4x"; the font callback still runs once, with the size 14 set on the arrows.
    QVERIFY(!box.store(prefs, [&](const QString&, int size) {
        QCOMPARE(size, 14);
        ++applied;
    }));
    QCOMPARE(m_prompter->asked(),
             QStringList{"message: Quillory: '4x' is not a valid integer value"});
    QCOMPARE(m_prompter->lastIcon(), Prompter::Icon::Error);
    // Stored before the width...
    QCOMPARE(prefs.CompilerPath, QStringLiteral("/opt/hcrtf.exe"));
    QCOMPARE(prefs.InsColor, quint8(2));
    QCOMPARE(prefs.IdIncrement, quint8(5));
    QCOMPARE(prefs.GridFontSize, 14);
    QCOMPARE(applied, 1);
    // ... not after it.
    QCOMPARE(prefs.Col0, m_prefs.Col0);
    QCOMPARE(prefs.FocusGrid, m_prefs.FocusGrid);
    QCOMPARE(prefs.ToolList, QStringList{kEditor});
}

void TestOptions::gridFontMissingFromTheSystemIsKept()
{
    m_prefs.GridFontName = QStringLiteral("No Such Font Anywhere");
    TOptionsBox& box = loadedBox({});
    // A font name that is not on the list selects nothing, and store then writes the name back
    // unchanged.
    QCOMPARE(box.gfname->currentIndex(), -1);
    TMainSettings prefs = m_prefs;
    QVERIFY(box.store(prefs, {}));
    QCOMPARE(prefs.GridFontName, QStringLiteral("No Such Font Anywhere"));

    // The rest needs two font names, so the test is skipped on systems that offer fewer.
    if (box.gfname->count() < 2)
        QSKIP("fewer than two screen fonts");
    // A name among the fonts is selected whatever its case, and a chosen
    // one is stored.
    const QString second = box.gfname->itemText(1);
    // The upper-cased name still selects item 1, so the match ignores case.
    m_prefs.GridFontName = second.toUpper();
    box.load(m_prefs, 30);
    QCOMPARE(box.gfname->currentIndex(), 1);
    box.gfname->setCurrentIndex(0);
    QVERIFY(box.store(prefs, {}));
    QCOMPARE(prefs.GridFontName, box.gfname->itemText(0));
}

void TestOptions::sampleFollowsFontNameAndSize()
{
    TOptionsBox& box = loadedBox({});
    // The default settings start the sample at size 8, the lowest size the arrows allow.
    QCOMPARE(box.Sample->font().pointSize(), 8);
    // One up click raises both the size edit and the sample font to 9.
    box.UpDown1->upButton->click();
    QCOMPARE(box.gfsize->text(), QStringLiteral("9"));
    QCOMPARE(box.Sample->font().pointSize(), 9);
    if (box.gfname->count() < 1)
        QSKIP("no screen fonts");
    box.gfname->setCurrentIndex(box.gfname->count() - 1);
    QCOMPARE(box.Sample->font().family(), box.gfname->currentText());
}

void TestOptions::arrowRanges_data()
{
    QTest::addColumn<QString>("arrows");
    QTest::addColumn<QString>("start");
    QTest::addColumn<int>("steps");
    QTest::addColumn<QString>("expected");
    // Ranges tried here: increment 1 to 255, font size 8 to 28 and column width 20 to 150 in steps
    // of 5.
    QTest::newRow("increment stops at 255") << "incUD"
                                            << "254" << 3 << "255";
    QTest::newRow("increment stops at 1") << "incUD"
                                          << "2" << -2 << "1";
    QTest::newRow("font size stops at 28") << "UpDown1"
                                           << "27" << 2 << "28";
    QTest::newRow("font size stops at 8") << "UpDown1"
                                          << "9" << -3 << "8";
    // Text of 40 is above the range; one step down starts from the clamped position 28 and gives
    // 27.
    QTest::newRow("font size above the range comes down") << "UpDown1"
                                                          << "40" << -1 << "27";
    // Steps count from the typed value, not from a multiple of 5: 33 plus 5 gives 38.
    QTest::newRow("width in steps of 5") << "UpDown2"
                                         << "33" << 1 << "38";
    QTest::newRow("width stops at 150") << "UpDown2"
                                        << "147" << 1 << "150";
    QTest::newRow("width stops at 20") << "UpDown2"
                                       << "24" << -2 << "20";
    // Text that is not a number leaves the arrows at their loaded position of 30, so one step up
    // gives 35.
    QTest::newRow("typed text that is no number: from the last position") << "UpDown2"
                                                                          << "abc" << 1 << "35";
}

void TestOptions::arrowRanges()
{
    QFETCH(QString, arrows);
    QFETCH(QString, start);
    QFETCH(int, steps);
    QFETCH(QString, expected);
    TOptionsBox& box = loadedBox({});
    TUpDown* upDown = arrows == QLatin1String("incUD")     ? box.incUD
                      : arrows == QLatin1String("UpDown1") ? box.UpDown1
                                                           : box.UpDown2;
    QLineEdit* edit = arrows == QLatin1String("incUD")     ? box.inc
                      : arrows == QLatin1String("UpDown1") ? box.gfsize
                                                           : box.col1;
    edit->setText(start);
    // Half of the steps by the buttons, the rest by the keys in the edit.
    for (int i = 0; i < qAbs(steps); ++i) {
        if (i % 2 == 0)
            (steps > 0 ? upDown->upButton : upDown->downButton)->click();
        else
            QTest::keyClick(edit, steps > 0 ? Qt::Key_Up : Qt::Key_Down);
    }
    QCOMPARE(edit->text(), expected);
    // Arrows and edit must agree after the last step.
    QCOMPARE(upDown->position(), expected.toInt());
}

void TestOptions::compilerBrowse_data()
{
    QTest::addColumn<bool>("html");
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("project");
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<QString>("initialDir");
    QTest::addColumn<QString>("result");
    const std::optional<QString> chosen = QStringLiteral("/opt/hcw/HCRTF.EXE");
    // The start folder is the folder of the current path, ending with a slash; an empty path uses
    // the project's folder, and an unsaved project gives no folder.
    QTest::newRow("winhelp: folder of the path")
        << false << "/usr/local/hcw/hcrtf.exe"
        << "/p/guide.qlp" << chosen << "/usr/local/hcw/" << *chosen;
    QTest::newRow("empty: folder of the project") << false << ""
                                                  << "/p/guide.qlp" << chosen << "/p/" << *chosen;
    QTest::newRow("empty, unsaved project") << true << ""
                                            << "Untitled" << chosen << "" << *chosen;
    // The cancelled answer keeps the edit's text, while the start folder still comes from that
    // text.
    QTest::newRow("html, cancelled") << true << "/w/hhc.exe"
                                     << "/p/guide.qlp" << std::optional<QString>() << "/w/"
                                     << "/w/hhc.exe";
}

void TestOptions::compilerBrowse()
{
    QFETCH(bool, html);
    QFETCH(QString, current);
    QFETCH(QString, project);
    QFETCH(std::optional<QString>, answer);
    QFETCH(QString, initialDir);
    QFETCH(QString, result);
    TOptionsBox box(*m_prompter, project);
    QLineEdit* edit = html ? box.hhc : box.compiler;
    edit->setText(current);
    m_prompter->answerOpenFile(answer);
    (html ? box.BitBtn2 : box.BitBtn1)->click();
    const Prompter::FileDialog& asked = m_prompter->lastFileDialog();
    QCOMPARE(asked.title, QStringLiteral("Find Help Compiler"));
    QCOMPARE(asked.filter, html ? QStringLiteral("Html Help Compilers|hhc.exe|Programs|*.exe")
                                : QStringLiteral("Help Compilers|hcrtf.exe|Programs|*.exe"));
    QVERIFY(asked.mustExist);
    QCOMPARE(asked.initialDir, initialDir);
    QCOMPARE(edit->text(), result);
}

// ---- The command as the main window runs it -----------------------------------

void TestOptions::optionsCommandOkAndCancel()
{
    QMenu menu;
    addFixedItems(menu);
    m_prefs.ToolList = {kEditor};
    // The menu starts with the one tool, so the cancel case can show that the tool stays in it.
    rebuildToolsMenu(&menu, 9, m_prefs.ToolList, [](int) {});
    const QStringList menuBefore = menuTexts(menu);

    // Cancel after deleting the tool: list and menu stay.
    TMainSettings prefs = m_prefs;
    // The tool is deleted and the path is changed before Cancel, so nothing done inside the dialog
    // may reach prefs or the menu.
    QVERIFY(!optionsClick(prefs, menu, [](TOptionsBox& box) {
        box.lbTool->setCurrentRow(0);
        box.DeleteToolClick();
        box.compiler->setText(QStringLiteral("/changed"));
        box.CancelBtn->click();
    }));
    QCOMPARE(prefs.ToolList, QStringList{kEditor});
    // The compiler path is still the default one, so "/changed" was never stored.
    QCOMPARE(prefs.CompilerPath, QString());
    QCOMPARE(menuTexts(menu), menuBefore);

    // OK: stored, and the menu ends with the fixed items again.
    QVERIFY(optionsClick(prefs, menu, [](TOptionsBox& box) {
        box.lbTool->setCurrentRow(0);
        box.DeleteToolClick();
        box.OKBtn->click();
    }));
    QCOMPARE(prefs.ToolList, QStringList());
    QCOMPARE(menu.actions().constLast()->text(), QStringLiteral("&Contents Editor..."));
    // Nine actions means the tool and its separator are both gone.
    QCOMPARE(menu.actions().size(), 9);
}

// ---- Colour items ---------------------------------------------------------------

void TestOptions::colorItemDrawing_data()
{
    QTest::addColumn<int>("index");
    QTest::addColumn<bool>("selected");
    // Rows cover a selected and an unselected item, including black and white swatches.
    QTest::newRow("red") << 9 << false;
    QTest::newRow("navy, selected") << 4 << true;
    QTest::newRow("white") << 15 << false;
    QTest::newRow("black, selected") << 0 << true;
}

void TestOptions::colorItemDrawing()
{
    QFETCH(int, index);
    QFETCH(bool, selected);
    QComboBox list;
    // Filling the list with every palette name gives the model indexes that the delegate paints.
    for (int i = 0; i < palette::Count; ++i)
        list.addItem(palette::name(i));
    TColorItemDelegate delegate;
    QStyleOptionViewItem option;
    option.initFrom(&list);
    option.rect = QRect(0, 0, 120, 18);
    if (selected)
        option.state |= QStyle::State_Selected;
    const QColor background =
        selected ? option.palette.highlight().color() : option.palette.base().color();

    QImage image(120, 18, QImage::Format_RGB32);
    // Magenta marks pixels that were never painted, so the background checks show the delegate
    // filled the whole row.
    image.fill(Qt::magenta);
    {
        QPainter p(&image);
        delegate.paint(&p, option, list.model()->index(index, 0));
    }
    const QColor gray(0x80, 0x80, 0x80), silver(0xC0, 0xC0, 0xC0);
    // Swatch from (2, 2) to (16, 15), ends excluded, framed on its outer pixels.
    QCOMPARE(image.pixelColor(1, 1), background);
    QCOMPARE(image.pixelColor(8, 8), palette::color(index));
    // The frame is gray along the top and left and silver along the bottom and right, with the
    // palette colour inside.
    QCOMPARE(image.pixelColor(2, 8), gray);    // left
    QCOMPARE(image.pixelColor(8, 2), gray);    // top
    QCOMPARE(image.pixelColor(8, 14), silver); // bottom
    QCOMPARE(image.pixelColor(15, 8), silver); // right
    QCOMPARE(image.pixelColor(16, 8), background);
    QCOMPARE(image.pixelColor(8, 15), background);
    // The name is written from 20 pixels in; nothing between swatch and name.
    bool text = false;
    // Any pixel that differs from the background from x = 20 on counts as text, and the loop stops
    // at the first one.
    for (int x = 20; x < 120 && !text; ++x)
        for (int y = 0; y < 18 && !text; ++y)
            text = image.pixelColor(x, y) != background;
    QVERIFY(text);
    // Columns 16 to 19 lie between the swatch and the text and must hold only background.
    for (int x = 16; x < 20; ++x)
        for (int y = 0; y < 18; ++y)
            QCOMPARE(image.pixelColor(x, y), background);
}

// QTEST_MAIN creates the application and runs every private slot as a test, with init before each
// and cleanup after.
QTEST_MAIN(TestOptions)
#include "tst_options.moc"
