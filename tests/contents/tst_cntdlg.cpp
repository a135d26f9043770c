/*
 * Drives the contents-file editor TContentsBox and its child dialogs with simulated keys, clicks
 * and drags, then checks the entry lines in Doc.Entries, the selection, the Modified flag, the
 * stored settings and the files written. init gives each test fresh settings and a
 * ScriptedPrompter that answers and records prompts and beeps. It also makes a temporary folder
 * and three topics, and box() writes a .cnt file from given lines and opens the editor on it.
 * withModal acts on a modal dialog that an action opens, and cleanup fails a test that left a
 * scripted answer unused. The last test builds a tree from the main window, saves it, and checks
 * the HTML contents the command-line program makes from it.
 */
#include "contents/ui/cntdlg.h"
#include "contents/ui/cntitem.h"
#include "contents/ui/indexdlg.h"
#include "contents/ui/linkdlg.h"
#include "contents/ui/tabs.h"
#include "html/htmlproject.h"
#include "mainwindow/main.h"
#include "scriptedprompter.h"
#include "modal.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSplitter>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestContentsEditor : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void moves_data();
    void moves();
    void dropTopic_data();
    void dropTopic();
    void dragRowWithinList();
    void addAndDelete();
    void entryDialogControlsByType_data();
    void entryDialogControlsByType();
    void editKeepsLevelAndMacroText();
    void headerLists();
    void splitterOnlyAsksNothing();
    void savePrompts_data();
    void savePrompts();
    void contentsFilePathRule_data();
    void contentsFilePathRule();
    void buildTreeAndExport();

private:
    // Writes the lines as t.cnt, opens a new editor on that file with the three topics, and
    // returns it; the editor is owned by m_box.
    TContentsBox& box(const QByteArrayList& lines);
    // Runs `act` on the modal dialog of type T that `open` shows, then closes it.
    template <class T>
    void withModal(const std::function<void(T&)>& act, const std::function<void()>& open);
    // Drags row fromRow of the list `from` onto row toRow of the contents list, or below its last
    // row when toRow is -1.
    void dragTo(TContentsBox& box, QListWidget* from, int fromRow, int toRow);

    // Settings store shared by the editor and the main window; replaced in init so each test
    // starts from empty settings.
    std::unique_ptr<TempSettings> m_settings;
    // Supplies scripted answers and beeps, and records what was asked; the tests queue answers
    // before the action that asks.
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<QTemporaryDir> m_dir;
    // The editor under test; cleanup destroys it before checking that every scripted answer was
    // used.
    std::unique_ptr<TContentsBox> m_box;
    // The project topics handed to each editor by box(); init fills it with IDs 10, 20 and 30.
    TTopicList m_topics;
};

namespace
{
// On the button's circle: a radio button takes clicks on its circle and text only.
void clickRadio(QRadioButton* button)
{
    // The click lands at the button's vertical middle, near its left edge.
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}
} // namespace

// Runs before every test, so settings, prompter answers, files and topics never carry over from
// one test to the next.
void TestContentsEditor::init()
{
    m_settings = std::make_unique<TempSettings>();
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_dir = std::make_unique<QTemporaryDir>();
    m_topics.Clear();
    // Each topic gets a context string made from "qlry" and its ID, such as qlry20 for Printing,
    // which is how dropped topics appear in entry lines.
    for (auto [id, title] : {std::pair{10, "Intro"}, {20, "Printing"}, {30, "Saving"}}) {
        auto t = std::make_unique<TTopic>();
        t->SetNumber(id);
        t->Title = title;
        t->ContextString = "qlry" + QByteArray::number(id);
        m_topics.Add(std::move(t));
    }
}

void TestContentsEditor::cleanup()
{
    // The editor is destroyed first, then any scripted answer left unused fails the test.
    m_box.reset();
    QVERIFY2(m_prompter->allAnswered(), "a scripted answer was not asked for");
}

TContentsBox& TestContentsEditor::box(const QByteArrayList& lines)
{
    const QString path = m_dir->filePath(QStringLiteral("t.cnt"));
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    // Lines are joined with CR LF and end with one, so an empty list gives a file holding a single
    // empty line.
    file.write(lines.join("\r\n") + "\r\n");
    file.close();
    m_box = std::make_unique<TContentsBox>(m_settings->store(), *m_prompter);
    // The window names "main" and "glossary" are offered to the editor's window choices.
    m_box->setProject(m_topics, {"main", "glossary"});
    m_box->openOrStart(path, "Help", "help.hlp");
    m_box->show();
    (void)QTest::qWaitForWindowExposed(m_box.get());
    return *m_box;
}

template <class T>
void TestContentsEditor::withModal(const std::function<void(T&)>& act,
                                   const std::function<void()>& open)
{
    // A false result from runModal fails the test, with the dialog's class name as the message.
    QVERIFY2(runModal<T>(this, act, open), T::staticMetaObject.className());
}

void TestContentsEditor::dragTo(TContentsBox& box, QListWidget* from, int fromRow, int toRow)
{
    QListWidget* to = box.cntlist;
    const QPoint start = from->visualItemRect(from->item(fromRow)).center();
    // For -1 the drop point is 20 pixels in from the left and 3 above the bottom of the viewport,
    // below the last row in these short lists.
    const QPoint end = toRow >= 0 ? to->visualItemRect(to->item(toRow)).center()
                                  : QPoint(20, to->viewport()->height() - 3);
    QTest::mousePress(from->viewport(), Qt::LeftButton, {}, start);
    // A first move away from the press point, still inside the source list, so a drag begins
    // before the pointer crosses to the contents list.
    QTest::mouseMove(from->viewport(), start + QPoint(0, 12));
    QTest::mouseMove(to->viewport(), end);
    QTest::mouseRelease(to->viewport(), Qt::LeftButton, {}, end);
}

// ---- Level changes -------------------------------------------------------

void TestContentsEditor::moves_data()
{
    // Each row gives the file's lines, the row to act on, the key, whether a beep is expected, and
    // the row's line afterwards.
    QTest::addColumn<QByteArrayList>("lines");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("beep");
    QTest::addColumn<QByteArray>("after"); // the row's line afterwards

    // Space moves an entry a level deeper and Backspace a level up; the rows cover both moves and
    // refusals.
    const QByteArrayList tree = {"1 Book", "2 Page=a", "2 Other=b", ":include x.cnt"};
    QTest::newRow("right, first entry")
        << tree << 0 << int(Qt::Key_Space) << true << QByteArray("2 Book");
    QTest::newRow("right, under a page of its level")
        << tree << 2 << int(Qt::Key_Space) << true << QByteArray("3 Other=b");
    QTest::newRow("right, under a deeper heading")
        << QByteArrayList{"2 Book", "1 Page=a"} << 1 << int(Qt::Key_Space) << false
        << QByteArray("2 Page=a");
    // At level 9 a move right leaves the line unchanged, with no beep.
    QTest::newRow("right, at level 9 nothing")
        << QByteArrayList{"1 Book", "9 Deep=a"} << 1 << int(Qt::Key_Space) << false
        << QByteArray("9 Deep=a");
    // Backspace on a level-1 entry leaves it unchanged, and an include line has no level to
    // change.
    QTest::newRow("left, level 1")
        << tree << 0 << int(Qt::Key_Backspace) << true << QByteArray("1 Book");
    QTest::newRow("left, include")
        << tree << 3 << int(Qt::Key_Backspace) << true << QByteArray(":include x.cnt");
    QTest::newRow("left, page out of its heading")
        << tree << 1 << int(Qt::Key_Backspace) << true << QByteArray("1 Page=a");
    QTest::newRow("left, heading") << QByteArrayList{"1 A", "2 B"} << 1 << int(Qt::Key_Backspace)
                                   << false << QByteArray("1 B");
}

void TestContentsEditor::moves()
{
    QFETCH(QByteArrayList, lines);
    QFETCH(int, row);
    QFETCH(int, key);
    QFETCH(bool, beep);
    TContentsBox& b = box(lines);
    b.cntlist->setCurrentRow(row);
    // The beep is scripted before the key, so cleanup fails if it was expected and did not come.
    if (beep)
        m_prompter->expectBeep();
    QTest::keyClick(b.cntlist, Qt::Key(key));
    QTEST(b.Doc.Entries[row], "after");
    // Modified must be set exactly when the entries differ from the file; "left, level 1" changes
    // nothing, so it stays false.
    QCOMPARE(b.Doc.Modified, b.Doc.Entries != lines);
    // The selection stays on the row that was moved.
    QCOMPARE(b.selectedEntry(), row);
    // With a modifier held the key does nothing.
    const QByteArrayList before = b.Doc.Entries;
    // The same key with Control held must not change any entry.
    QTest::keyClick(b.cntlist, Qt::Key(key), Qt::ControlModifier);
    QCOMPARE(b.Doc.Entries, before);
}

// ---- Dragging ------------------------------------------------------------

void TestContentsEditor::dropTopic_data()
{
    // Row 1 of the topic list, Printing, is dropped on the given row of the contents list.
    QTest::addColumn<QByteArrayList>("lines");
    QTest::addColumn<int>("target"); // -1: below the last row
    QTest::addColumn<QByteArrayList>("expected");
    QTest::addColumn<int>("selected");
    const QByteArrayList tree = {"1 Book", "2 Part", "2 Page=a"};
    // Dropped on the level-2 heading "2 Part", the topic goes right after it one level deeper, as
    // "3 Printing=qlry20", and is selected at row 2.
    QTest::newRow("on a level-2 heading")
        << tree << 1 << QByteArrayList{"1 Book", "2 Part", "3 Printing=qlry20", "2 Page=a"} << 2;
    // Dropped on a level-2 page, it goes after that page at the same level 2.
    QTest::newRow("on a level-2 page")
        << tree << 2 << QByteArrayList{"1 Book", "2 Part", "2 Printing=qlry20", "2 Page=a"} << 2;
    // Below the last row, it follows the last entry at that page's level 2; below a heading, as in
    // the next row, it goes one level under it.
    QTest::newRow("below a page") << tree << -1
                                  << QByteArrayList{"1 Book", "2 Part", "2 Page=a",
                                                    "2 Printing=qlry20"}
                                  << 3;
    QTest::newRow("below a heading")
        << QByteArrayList{"1 Book"} << -1 << QByteArrayList{"1 Book", "2 Printing=qlry20"} << 1;
    // In an empty list the topic becomes the first entry, at level 1.
    QTest::newRow("into an empty list")
        << QByteArrayList{} << -1 << QByteArrayList{"1 Printing=qlry20"} << 0;
}

void TestContentsEditor::dropTopic()
{
    QFETCH(QByteArrayList, lines);
    QFETCH(int, target);
    TContentsBox& b = box(lines);
    if (lines.isEmpty())
        b.Doc.Entries.clear(); // the file held one empty line
    // Drags row 1 of the topic list, Printing, in every row of the table.
    dragTo(b, b.TopicsList, 1, target);
    QTEST(b.Doc.Entries, "expected");
    QTEST(b.selectedEntry(), "selected");
    QVERIFY(b.Doc.Modified);
}

void TestContentsEditor::dragRowWithinList()
{
    TContentsBox& b = box({"1 A", "1 B", "1 C"});
    // Dragging row 0 onto row 2 moves "1 A" to the end, and the selection follows it to row 2.
    dragTo(b, b.cntlist, 0, 2);
    QCOMPARE(b.Doc.Entries, QByteArrayList({"1 B", "1 C", "1 A"}));
    QCOMPARE(b.selectedEntry(), 2);
    // The flag is cleared so the second drag can show it changes nothing at all.
    b.Doc.Modified = false;
    dragTo(b, b.cntlist, 1, -1); // below the last row: nothing
    QCOMPARE(b.Doc.Entries, QByteArrayList({"1 B", "1 C", "1 A"}));
    QVERIFY(!b.Doc.Modified);
}

// ---- Add, edit, delete ---------------------------------------------------

void TestContentsEditor::addAndDelete()
{
    // Row 0 is selected so a new entry has a place to follow.
    TContentsBox& b = box({"1 A", "1 B"});
    b.cntlist->setCurrentRow(0);
    // An empty title adds nothing.
    withModal<TCntItemBox>([](TCntItemBox& d) { d.OKBtn->click(); },
                           [&] { QTest::keyClick(b.cntlist, Qt::Key_Insert); });
    QCOMPARE(b.Doc.Entries.size(), 2);
    QVERIFY(!b.Doc.Modified);
    // A topic entry goes right after the selected entry.
    withModal<TCntItemBox>(
        [](TCntItemBox& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Add Contents Item"));
            QVERIFY(d.TypeBtn[0]->isChecked());
            // Button 1 is the topic type, as the entryDialogControlsByType table shows.
            clickRadio(d.TypeBtn[1]);
            QTest::keyClicks(d.xTitle, QStringLiteral("Printing"));
            QTest::keyClicks(d.xFile, QStringLiteral("other.hlp"));
            d.OKBtn->click();
        },
        [&] { QTest::keyClick(b.cntlist, Qt::Key_Insert); });
    // The new entry takes level 1, goes after row 0, and is written as title, "@" and file, since
    // no topic was chosen.
    QCOMPARE(b.Doc.Entries, QByteArrayList({"1 A", "1 Printing@other.hlp", "1 B"}));
    QCOMPARE(b.selectedEntry(), 1);
    // Deleting selects the entry now in that place, or the new last one.
    QTest::keyClick(b.cntlist, Qt::Key_Delete);
    // Deleting the new row 1 leaves "1 B" there, so row 1 stays selected.
    QCOMPARE(b.selectedEntry(), 1);
    QTest::keyClick(b.cntlist, Qt::Key_Delete);
    QCOMPARE(b.Doc.Entries, QByteArrayList({"1 A"}));
    QCOMPARE(b.selectedEntry(), 0);
    QTest::keyClick(b.cntlist, Qt::Key_Delete); // the only entry
    QVERIFY(b.Doc.Entries.isEmpty());
    // With no entries the list widget is empty and selectedEntry reports -1.
    QCOMPARE(b.cntlist->count(), 0);
    QCOMPARE(b.selectedEntry(), -1);
    QTest::keyClick(b.cntlist, Qt::Key_Delete); // nothing left: no harm
    // The deletions left the document modified, so closing asks; the scripted No closes without
    // saving.
    m_prompter->answerMessage(Prompter::No);    // closing asks about the changes
    b.reject();
}

void TestContentsEditor::entryDialogControlsByType_data()
{
    // Each row clicks one type button and lists the labels and which controls should be enabled or
    // shown.
    QTest::addColumn<int>("type");
    QTest::addColumn<QString>("titleLabel");
    QTest::addColumn<QString>("secondLabel");
    QTest::addColumn<bool>("secondEnabled");
    QTest::addColumn<bool>("macroShown");
    QTest::addColumn<bool>("fileEnabled");
    // Type indexes follow the button order: 0 heading, 1 topic, 2 macro, 3 include.
    QTest::newRow("heading") << 0 << "Title:"
                             << "Topic:" << false << false << false;
    QTest::newRow("topic") << 1 << "Title:"
                           << "Topic:" << true << false << true;
    QTest::newRow("macro") << 2 << "Title:"
                           << "Macro:" << true << true << false;
    // For an include the first label reads "Include file:" and the second "Title:", with all other
    // fields disabled.
    QTest::newRow("include") << 3 << "Include file:"
                             << "Title:" << false << false << false;
}

void TestContentsEditor::entryDialogControlsByType()
{
    QFETCH(int, type);
    // The dialog is built directly, with one topic context string and one window name.
    TCntItemBox d({"qlry10"}, {"main"});
    d.show();
    clickRadio(d.TypeBtn[type]);
    QTEST(d.TitleLabel->text(), "titleLabel");
    QTEST(d.TopicLabel->text(), "secondLabel");
    QTEST(d.TopicLabel->isEnabled(), "secondEnabled");
    QFETCH(bool, macroShown);
    // The macro field and the topic list share one place: exactly one of them is visible.
    QCOMPARE(d.xMacro->isVisible(), macroShown);
    QCOMPARE(d.xTopic->isVisible(), !macroShown);
    // Whichever of the two is visible is enabled exactly when its label is.
    QCOMPARE((macroShown ? static_cast<QWidget*>(d.xMacro) : d.xTopic)->isEnabled(),
             d.TopicLabel->isEnabled());
    QTEST(d.xFile->isEnabled(), "fileEnabled");
    // The file label, the window field and the window label are all enabled together with the file
    // field.
    QCOMPARE(d.FileLabel->isEnabled(), d.xFile->isEnabled());
    QCOMPARE(d.xWindow->isEnabled(), d.xFile->isEnabled());
    QCOMPARE(d.WindowLabel->isEnabled(), d.xFile->isEnabled());
    // The topic list given to the constructor fills the topic choices.
    QCOMPARE(d.xTopic->itemText(0), QStringLiteral("qlry10"));
}

void TestContentsEditor::editKeepsLevelAndMacroText()
{
    // A macro entry, a topic entry with a file and window, and an include line; editing must keep
    // each as it is apart from what is changed.
    TContentsBox& b = box({"3 Tools=!Search();Back()", "2 Print=p@o.hlp>main", ":include x.cnt"});
    b.cntlist->setCurrentRow(0);
    withModal<TCntItemBox>(
        [](TCntItemBox& d) {
            QCOMPARE(d.windowTitle(), QStringLiteral("Edit Contents Item"));
            // Button 2 is the macro type, checked because the entry's text starts with "!".
            QVERIFY(d.TypeBtn[2]->isChecked());
            // The type cannot be changed while editing an existing entry.
            QVERIFY(!d.RadioType->isEnabled());
            QCOMPARE(d.xMacro->text(), QStringLiteral("Search();Back()"));
            d.xTitle->setText(QStringLiteral("Find"));
            d.OKBtn->click();
        },
        [&] {
            // Clicks the row and then double-clicks it; the double-click opens the edit dialog.
            const QPoint at = b.cntlist->visualItemRect(b.cntlist->item(0)).center();
            QTest::mouseClick(b.cntlist->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(b.cntlist->viewport(), Qt::LeftButton, {}, at);
        });
    // Only the title changed; the level 3 and the macro text are kept.
    QCOMPARE(b.Doc.Entries[0], QByteArray("3 Find=!Search();Back()"));
    for (int row : {1, 2}) {
        b.cntlist->setCurrentRow(row);
        // Opened through the edit action and accepted unchanged, each line must come back exactly
        // as it was read.
        withModal<TCntItemBox>([](TCntItemBox& d) { d.OKBtn->click(); },
                               [&] { b.EditBtn->trigger(); });
    }
    QCOMPARE(b.Doc.Entries[1], QByteArray("2 Print=p@o.hlp>main"));
    QCOMPARE(b.Doc.Entries[2], QByteArray(":include x.cnt"));
    // The flag is cleared so the editor is left with no unsaved changes.
    b.Doc.Modified = false;
}

void TestContentsEditor::headerLists()
{
    TContentsBox& b = box({"1 A"});
    // Set directly, with spaces around the parts and a trailing "; old", to show how editing
    // rewrites such a line.
    b.Doc.Indexes = {"Other = other.hlp ; old"};
    // Index: edit drops the comment and splits at "=".
    withModal<TIndexBox>(
        [this](TIndexBox& d) {
            d.ListBox1->setCurrentRow(0);
            withModal<TIndexEdit>(
                [](TIndexEdit& e) {
                    QCOMPARE(e.xTitle->text(), QStringLiteral("Other"));
                    QCOMPARE(e.xFile->text(), QStringLiteral("other.hlp"));
                    e.xFile->setText(QStringLiteral("o2.hlp"));
                    e.OKBtn->click();
                },
                [&] { d.EditBtn->click(); });
            // Added with an empty file: nothing.
            withModal<TIndexEdit>(
                [](TIndexEdit& e) {
                    e.xTitle->setText(QStringLiteral("X"));
                    e.OKBtn->click();
                },
                [&] { d.AddBtn->click(); });
            d.OKBtn->click();
        },
        [&] { b.IndexBtn->click(); });
    // Only the edited line remains, written without spaces or comment.
    QCOMPARE(b.Doc.Indexes, QByteArrayList({"Other=o2.hlp"}));
    // Tabs: Cancel changes nothing.
    withModal<TTabBox>(
        [this](TTabBox& d) {
            withModal<TTabEdit>(
                [](TTabEdit& e) {
                    e.xTitle->setText(QStringLiteral("Extra"));
                    e.xFile->setText(QStringLiteral("extra.dll"));
                    e.OKBtn->click();
                },
                [&] { d.AddBtn->click(); });
            QCOMPARE(d.ListBox1->count(), 1);
            // The tab added inside the dialog is dropped because the dialog is cancelled.
            d.CancelBtn->click();
        },
        [&] { b.TabsBtn->click(); });
    QVERIFY(b.Doc.Tabs.isEmpty());
    // Links through the prompt; the index files shown beside.
    m_prompter->answerInput(QStringLiteral("more.hlp")).answerInput(std::nullopt);
    withModal<TCLinkBox>(
        [](TCLinkBox& d) {
            // The index list edited above is shown beside the links.
            QCOMPARE(d.IndexList->item(0)->text(), QStringLiteral("Other=o2.hlp"));
            d.AddBtn->click();
            d.AddBtn->click(); // cancelled
            d.OKBtn->click();
        },
        [&] { b.LinkBtn->click(); });
    QCOMPARE(b.Doc.Links, QByteArrayList({"more.hlp"}));
    // The prompter records each prompt's kind, title, label and starting text, so the first one
    // asked can be checked.
    QCOMPARE(m_prompter->asked().value(0),
             QStringLiteral("input: Add Link to Help File: Help filename: []"));
    b.Doc.Modified = false;
}

// ---- Settings and saving -------------------------------------------------

void TestContentsEditor::splitterOnlyAsksNothing()
{
    TContentsBox& b = box({"1 A"});
    // The left panel width and the dialog size expected when the settings are empty.
    QCOMPARE(b.GrabBar1->sizes().value(0), 152);
    QCOMPARE(b.size(), QSize(425, 375));
    // Drag the splitter's handle 40 pixels to the right.
    QWidget* handle = b.GrabBar1->handle(1);
    const QPoint at = handle->rect().center();
    QTest::mousePress(handle, Qt::LeftButton, {}, at);
    QTest::mouseMove(handle, at + QPoint(40, 0));
    QTest::mouseRelease(handle, Qt::LeftButton, {}, at + QPoint(40, 0));
    const int moved = b.GrabBar1->sizes().value(0);
    QVERIFY(moved > 152);
    // Nothing was modified, so closing asks nothing.
    b.reject(); // asks nothing
    QVERIFY(!b.isVisible());
    // The stored values are checked only after the editor is destroyed.
    m_box.reset();
    // The left width is stored under ContentEd/GrabLeft as a number string.
    QCOMPARE(m_settings->store().value(QStringLiteral("ContentEd/GrabLeft")),
             QString::number(moved));
    QCOMPARE(m_settings->store().value(QStringLiteral("ContentEd/WindowState")),
             QStringLiteral("Normal"));
    // The panels keep their minimum width.
    box({"1 A"});
    m_box->GrabBar1->setSizes({10, 400});
    // A left width of 10 is not accepted; the left panel stays at least 85 pixels wide.
    QVERIFY(m_box->GrabBar1->sizes().value(0) >= 85);
}

void TestContentsEditor::savePrompts_data()
{
    // The answer to "Save changes?" and whether the Save As dialog that follows a Yes is
    // cancelled; the last two columns are the expected outcome.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("saveAsCancelled");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<bool>("saved");
    QTest::newRow("yes") << int(Prompter::Yes) << false << true << true;
    // Yes followed by a cancelled Save As keeps the editor open and writes nothing.
    QTest::newRow("yes, save as cancelled") << int(Prompter::Yes) << true << false << false;
    QTest::newRow("no") << int(Prompter::No) << false << true << false;
    QTest::newRow("cancel") << int(Prompter::Cancel) << false << false << false;
}

void TestContentsEditor::savePrompts()
{
    QFETCH(int, answer);
    QFETCH(bool, saveAsCancelled);
    TContentsBox& b = box({"1 A"});
    QCOMPARE(b.windowTitle(), QStringLiteral("t.cnt - Quillory Contents Editor"));
    // Starts a new, untitled document; the opened file was not modified, so nothing is asked.
    b.NewBtnClick(); // not modified: asks nothing
    QCOMPARE(b.windowTitle(), QStringLiteral("Untitled - Quillory Contents Editor"));
    // Typing into the title field marks the document modified.
    QTest::keyClicks(b.xTitle, QStringLiteral("T"));
    QVERIFY(b.Doc.Modified);
    const QString target = m_dir->filePath(QStringLiteral("new.cnt"));
    // Answers are queued before the close: first the message, then, for Yes, the file to save to.
    m_prompter->answerMessage(Prompter::Button(answer));
    if (answer == Prompter::Yes)
        m_prompter->answerSaveFile(saveAsCancelled ? std::nullopt : std::optional(target));
    b.reject();
    QCOMPARE(m_prompter->asked().value(0),
             QStringLiteral("message: Quillory: Save changes to Untitled?"));
    QCOMPARE(m_prompter->lastIcon(), Prompter::Icon::Question);
    QTEST(!b.isVisible(), "closed");
    QTEST(QFile::exists(target), "saved");
    if (QFile::exists(target)) {
        QFile file(target);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The new document holds only its title, written as one ":Title" line with CR LF.
        QCOMPARE(file.readAll(), QByteArray(":Title T\r\n"));
        QCOMPARE(m_prompter->lastFileDialog().title, QStringLiteral("Save Contents File"));
        QCOMPARE(m_prompter->lastFileDialog().defaultSuffix, QStringLiteral("cnt"));
    } else {
        // A close that did not save leaves the document marked as modified.
        QVERIFY(b.Doc.Modified); // unsaved changes stay marked
    }
    // The flag is cleared so the editor is left with no unsaved changes.
    b.Doc.Modified = false;
}

void TestContentsEditor::contentsFilePathRule_data()
{
    // Each row gives the project path, the contents and help file names from the project, and the
    // full contents path expected.
    QTest::addColumn<QString>("project");
    QTest::addColumn<QByteArray>("cnt");
    QTest::addColumn<QByteArray>("help");
    QTest::addColumn<QString>("expected");
    QTest::newRow("beside the project")
        << "/p/guide.qlp" << QByteArray("guide.cnt") << QByteArray("guide.hlp") << "/p/guide.cnt";
    // With an absolute help file, a plain contents name goes beside it: /out/guide.hlp gives
    // /out/guide.cnt.
    QTest::newRow("beside the help file") << "/p/guide.qlp" << QByteArray("guide.cnt")
                                          << QByteArray("/out/guide.hlp") << "/out/guide.cnt";
    // A help file named relative to the current folder does not count, so the name goes beside the
    // project.
    QTest::newRow("help file relative") << "/p/guide.qlp" << QByteArray("guide.cnt")
                                        << QByteArray("./out/guide.hlp") << "/p/guide.cnt";
    // A contents name starting with "./" is joined to the project's folder as it stands, "."
    // included.
    QTest::newRow("dotted name is relative")
        << "/p/guide.qlp" << QByteArray("./c/guide.cnt") << QByteArray() << "/p/./c/guide.cnt";
    // A contents name that already has an absolute folder is kept as given.
    QTest::newRow("with a folder") << "/p/guide.qlp" << QByteArray("/c/guide.cnt")
                                   << QByteArray("/out/guide.hlp") << "/c/guide.cnt";
    // For an untitled project a plain name is returned unchanged.
    QTest::newRow("untitled project")
        << "Untitled" << QByteArray("guide.cnt") << QByteArray("/out/guide.hlp") << "guide.cnt";
    // With no contents file named the result is an empty string.
    QTest::newRow("none") << "/p/guide.qlp" << QByteArray() << QByteArray() << QString();
}

void TestContentsEditor::contentsFilePathRule()
{
    QFETCH(QString, project);
    QFETCH(QByteArray, cnt);
    QFETCH(QByteArray, help);
    TProjectData data;
    data.ContentsFile = cnt;
    data.HelpFile = help;
    QTEST(contentsFilePath(data, project), "expected");
}

// ---- The whole way: the editor's tree in the HTML contents ---------------

void TestContentsEditor::buildTreeAndExport()
{
    QDir dir(m_dir->path());
    dir.mkdir(QStringLiteral("images"));
    // Only the project and its image are copied; with no guide.cnt present, the editor starts an
    // untitled document.
    for (const char* f : {"guide.qlp", "images/logo.bmp"}) // no guide.cnt yet
        QVERIFY(QFile::copy(QStringLiteral(QUILLORY_EXAMPLES "/") + QLatin1String(f),
                            dir.filePath(QLatin1String(f))));
    const QString cnt = dir.filePath(QStringLiteral("guide.cnt"));
    TMainForm form(m_settings->store(), *m_prompter);
    form.show();
    // Opens the copied project in the main window, so the editor gets its topics and settings.
    form.FormShow({dir.filePath(QStringLiteral("guide.qlp"))});
    // One beep is expected, and the save prompt is answered with guide.cnt in the test folder.
    m_prompter->expectBeep().answerSaveFile(cnt);

    withModal<TContentsBox>(
        [this](TContentsBox& b) {
            QCOMPARE(b.windowTitle(), QStringLiteral("Untitled - Quillory Contents Editor"));
            // The title and help file fields start from the project's own settings.
            QCOMPARE(b.xTitle->text(), QStringLiteral("Quillory Guide"));
            QCOMPARE(b.xFile->text(), QStringLiteral("guide.hlp"));
            QCOMPARE(b.xWindow->itemText(1), QStringLiteral("glossary"));
            QCOMPARE(b.TopicsList->item(1)->text(), QStringLiteral("Creating a project"));
            // Gives the contents list the focus so the Insert key reaches it.
            b.cntlist->setFocus();
            withModal<TCntItemBox>(
                [](TCntItemBox& d) {
                    QTest::keyClicks(d.xTitle, QStringLiteral("Tour"));
                    d.OKBtn->click();
                },
                [&] { QTest::keyClick(b.cntlist, Qt::Key_Insert); });
            auto drag = [&](int topic, int target) { dragTo(b, b.TopicsList, topic, target); };
            // Dropped on the level-1 heading "Tour", "Creating a project" goes under it at level
            // 2.
            drag(1, 0);  // onto the heading
            // Below the last row, after a level-2 page, "Writing topics" also takes level 2.
            drag(2, -1); // below the last row
            drag(0, -1);
            // As in the moves row for a page under a page of its own level, this beeps, which is
            // the scripted beep, and moves the entry to level 3.
            QTest::keyClick(b.cntlist, Qt::Key_Space); // the last one a level deeper
            withModal<TCntItemBox>(
                [](TCntItemBox& d) {
                    // Button 2 makes a macro entry, written as "!" and the macro text.
                    clickRadio(d.TypeBtn[2]);
                    QTest::keyClicks(d.xTitle, QStringLiteral("Search"));
                    QTest::keyClicks(d.xMacro, QStringLiteral("Search()"));
                    d.OKBtn->click();
                },
                [&] { b.AddBtn->trigger(); });
            // The document is untitled, so saving asks for a file name and gets the scripted
            // guide.cnt.
            b.SaveBtn->trigger();
            QCOMPARE(b.windowTitle(), QStringLiteral("guide.cnt - Quillory Contents Editor"));
            // After a successful save nothing is unsaved, so closing asks nothing.
            b.reject(); // saved: asks nothing
        },
        [&] { form.findChild<QAction*>(QStringLiteral("ContentsEditorItem"))->trigger(); });

    QFile file(cnt);
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The file starts with the help file and title lines from the header fields, followed by the
    // entries in the order and at the levels built above.
    QCOMPARE(file.readAll(), QByteArray(":Base guide.hlp\r\n:Title Quillory Guide\r\n1 Tour\r\n"
                                        "2 Creating a project=new_project\r\n"
                                        "2 Writing topics=writing_topics\r\n"
                                        "3 Welcome to the Quillory Guide=qlry10\r\n"
                                        "1 Search=!Search()\r\n"));

    // The command-line program builds HTML from the saved project into an html folder, using the
    // contents file the editor just wrote.
    QProcess cli;
    const QString out = dir.filePath(QStringLiteral("html"));
    cli.start(QStringLiteral(QUILLORY_CLI),
              {dir.filePath(QStringLiteral("guide.qlp")), QStringLiteral("--html"), out});
    // Waits without a time limit, unlike runCli in the CLI tests.
    QVERIFY(cli.waitForFinished(-1));
    QCOMPARE(cli.exitCode(), 0);
    QFile hhc(QDir(out).filePath(QStringLiteral("guide.hhc")));
    QVERIFY(hhc.open(QIODevice::ReadOnly));
    // Builds one sitemap item as it appears in the contents file; an entry with no page, such as a
    // heading or macro, gets no Local line.
    auto entry = [](const char* name, const char* page) {
        QByteArray e = QByteArray("  <LI> <OBJECT type=\"text/sitemap\">\r\n"
                                  "       <param name=\"Name\" value=\"") +
                       name + "\">\r\n";
        if (*page)
            e += QByteArray("       <param name=\"Local\" value=\"") + page + "\">\r\n";
        return e + "       </OBJECT>\r\n";
    };
    // Each step one level deeper opens a nested UL, and both are closed after the level-3 entry
    // before "Search" returns to level 1. The level-3 topic with context string qlry10 appears as
    // help10.html.
    QCOMPARE(hhc.readAll(),
             QByteArray("<HTML>\r\n<HEAD>\r\n<meta name=\"GENERATOR\" content=\"Quillory\">\r\n"
                        "</HEAD><BODY>\r\n<UL>\r\n") +
                 entry("Tour", "") + "<UL>\r\n" + entry("Creating a project", "help20.html") +
                 entry("Writing topics", "help30.html") + "<UL>\r\n" +
                 entry("Welcome to the Quillory Guide", "help10.html") + "</UL>\r\n</UL>\r\n" +
                 entry("Search", "") + "</UL>\r\n</BODY></HTML>\r\n");
}

// QTEST_MAIN creates a QApplication, which the editor and the main window need as widgets.
QTEST_MAIN(TestContentsEditor)
#include "tst_cntdlg.moc"
