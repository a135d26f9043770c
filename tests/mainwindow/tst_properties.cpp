/*
 * Tests the topic property page, the topic grid and the footnote dialog of the main form, using a
 * project of three topics written afresh before every test. The page shows one property per row in
 * column 0 of grid2Model. Edits reach the document either through grid2SetEditText or through real
 * key presses in the cell editors. The tests then check that the topic grid, the status bar and
 * the document follow. Tests that run the footnote dialog for a topic act on it from a zero-delay
 * timer that fires inside its modal loop. Messages are answered by the scripted prompter, and
 * every queued answer must be used.
 */
#include "document/projectfile.h"
#include "mainwindow/main.h"
#include "mainwindow/propgrid.h"
#include "mainwindow/topicgrid.h"
#include "mainwindow/ui/footbox.h"
#include "scriptedprompter.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestProperties : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void topicIdFollowsContextString();
    void typingIdDigitByDigit();
    void firstKeyReachesValue_data();
    void firstKeyReachesValue();
    void otherRows();
    void typedTextShowsAsStored_data();
    void typedTextShowsAsStored();
    void pageToggle();
    void footBoxKeyLimits_data();
    void footBoxKeyLimits();
    void footBoxContextFollowsId();
    void footnoteDialogLists();
    void footnoteDialogOkAndCancel();

private:
    std::unique_ptr<TMainForm> makeForm();
    // The value column of the property page. Rows used below: 0 ID, 1 title, 2 context string, 3
    // keywords, 7 window, 8 entry macro, 9 comment.
    QString value(int row) const { return m_form->grid2Model->index(row, 0).data().toString(); }
    // Runs the footnote dialog for a topic, letting `act` work on it while it is open.
    void runDialog(int position, const std::function<void(TFootBox&)>& act);

    std::unique_ptr<TempSettings> m_settings;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    // Lives as long as the test object, so each init rewrites the same p.qlp inside it.
    QTemporaryDir m_dir;
    std::unique_ptr<TMainForm> m_form;
};

void TestProperties::init()
{
    m_settings = std::make_unique<TempSettings>();
    m_prompter = std::make_unique<ScriptedPrompter>();
    TProjectData d;
    // Two context strings are qlry followed by the topic's ID and one is not. Tests can then tell
    // a context string that follows ID changes from a typed one. The tags BETA and beta differ
    // only in case.
    for (auto [id, ctx, title, tag] : {std::tuple{10, "qlry10", "First", "BETA"},
                                       {20, "Intro", "Second", "beta"},
                                       {30, "qlry30", "Third", "FINAL"}}) {
        auto t = std::make_unique<TTopic>();
        t->SetNumber(id);
        t->ContextString = ctx;
        t->Title = title;
        t->BuildTag = tag;
        t->Text = "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\r\n"
                  "{\\colortbl\\red0\\green0\\blue0;}\r\n\\deflang1033\\pard\\plain\\f0\\fs22 x\r\n"
                  "\\par }\r\n";
        d.Topics.Add(std::move(t));
    }
    // The window names main and glossary are what the footnote dialog's window list must show.
    d.WindowDefs = {"main=\"Guide\",(-1,-1,-1,-1),0,(r16777215),(r16777215),0",
                    "glossary=\"G\",,4,(r16777215),(r16777215),1"};
    const QString path = m_dir.filePath(QStringLiteral("p.qlp"));
    // An empty string from writeProjectFile means the file was written.
    QCOMPARE(writeProjectFile(path, d), QString());
    m_form = std::make_unique<TMainForm>(m_settings->store(), *m_prompter);
    m_form->show();
    // Opens the written project with the first topic, ID 10, as the current one.
    m_form->FormShow({path});
}

void TestProperties::cleanup()
{
    m_form.reset();
    QVERIFY2(m_prompter->allAnswered(), "a scripted answer was not asked for");
}

void TestProperties::runDialog(int position, const std::function<void(TFootBox&)>& act)
{
    bool ran = false;
    // Queued before FootnoteDialog, which blocks in the dialog's event loop. The zero timer fires
    // inside that loop while the box is the active modal widget. The captured locals outlive the
    // lambda because FootnoteDialog returns only after the box closes.
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<TFootBox*>(QApplication::activeModalWidget());
        // A failing QVERIFY only leaves the lambda, so ran stays false and the check after the
        // dialog fails the test.
        QVERIFY(box);
        act(*box);
        ran = true;
        // Rejects a dialog that act left open; otherwise FootnoteDialog would never return.
        if (box->isVisible())
            box->reject();
    });
    m_form->FootnoteDialog(position);
    QVERIFY(ran);
}

void TestProperties::topicIdFollowsContextString()
{
    QCOMPARE(value(0), QStringLiteral("10"));
    // The context string qlry10 matched qlry plus the old ID, so it becomes qlry12. The topic
    // grid's vertical header shows the new number too.
    m_form->grid2SetEditText(0, QStringLiteral("12"));
    QCOMPARE(m_form->Doc.Topics.Get(0)->Number, 12);
    QCOMPARE(value(2), QStringLiteral("qlry12"));
    QCOMPARE(m_form->gridModel->headerData(0, Qt::Vertical, Qt::DisplayRole).toString(),
             QStringLiteral("12"));
    QVERIFY(m_form->Doc.isModified());
    // The ID of another topic is accepted: IDs may end up duplicated.
    m_form->grid2SetEditText(0, QStringLiteral("30"));
    // Topics 0 and 2 now both have ID 30, and the lookup gives 0, the first of them.
    QCOMPARE(m_form->Doc.Topics.FindTopicByNumber(30), 0);
    // Not a number: the message, and nothing changes.
    m_prompter->answerMessage(Prompter::Ok);
    // The prompter answers the message, and the ID keeps 30.
    m_form->grid2SetEditText(0, QStringLiteral("3x"));
    QCOMPARE(m_prompter->asked().last(),
             QStringLiteral("message: Quillory: '3x' is not a valid integer value"));
    QCOMPARE(m_form->Doc.Topics.Get(0)->Number, 30);
    // Empty: the ID becomes 0.
    m_form->grid2SetEditText(0, QString());
    QCOMPARE(m_form->Doc.Topics.Get(0)->Number, 0);
    // A typed context string does not follow.
    m_form->NextBtnClick();
    m_form->grid2SetEditText(0, QStringLiteral("21"));
    QCOMPARE(value(2), QStringLiteral("Intro"));
}

void TestProperties::typingIdDigitByDigit()
{
    m_form->PropertiesItem();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    m_form->grid2->setCurrentIndex(m_form->grid2Model->index(0, 0));
    auto* editor =
        qobject_cast<QLineEdit*>(m_form->grid2->indexWidget(m_form->grid2Model->index(0, 0)));
    QVERIFY(editor); // always open on the selected value
    // The first digit replaces 10, so the context string follows each key: qlry1, then qlry12,
    // then qlry123.
    editor->selectAll();
    QStringList contexts;
    for (char digit : {'1', '2', '3'}) {
        QTest::keyClick(editor, digit);
        contexts << value(2);
    }
    QCOMPARE(contexts, QStringList({"qlry1", "qlry12", "qlry123"}));
    QCOMPARE(editor->text(), QStringLiteral("123")); // typing was not disturbed
    QCOMPARE(m_form->Doc.Topics.Get(0)->Number, 123);
}

void TestProperties::firstKeyReachesValue_data()
{
    QTest::addColumn<bool>("byTab");
    QTest::newRow("click on the cell") << false;
    QTest::newRow("tab into the grid") << true;
}

void TestProperties::firstKeyReachesValue()
{
    QFETCH(bool, byTab);
    m_form->PropertiesItem();
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    // Row 7 is the window property.
    const QModelIndex window = m_form->grid2Model->index(7, 0);
    // Both ways into the grid must leave focus on a widget that takes the very first key, so no
    // character of main:130 is lost.
    if (byTab) {
        m_form->grid2->setCurrentIndex(window);
        m_form->grid2->setFocus(Qt::TabFocusReason);
    } else {
        m_form->grid2->setFocus(Qt::MouseFocusReason);
        QTest::mouseClick(m_form->grid2->viewport(), Qt::LeftButton, {},
                          m_form->grid2->visualRect(window).center());
    }
    QVERIFY(QApplication::focusWidget());
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("main:130"));
    QCOMPARE(m_form->Doc.Topics.Get(0)->Window.bytes(), QByteArray("main:130"));
    QCOMPARE(value(7), QStringLiteral("main:130"));
    // Tab goes on to the next value, whose first key counts as well.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Go()"));
    QCOMPARE(m_form->Doc.Topics.Get(0)->EntryMacro.bytes(), QByteArray("Go()"));
}

void TestProperties::otherRows()
{
    // Row 1 is the title.
    m_form->grid2SetEditText(1, QStringLiteral("First"));
    QVERIFY(!m_form->Doc.isModified()); // the same title changes nothing
    m_form->grid2SetEditText(1, QStringLiteral("Renamed"));
    QVERIFY(m_form->Doc.isModified());
    QCOMPARE(m_form->gridModel->index(0, 0).data().toString(), QStringLiteral("Renamed"));
    QCOMPARE(m_form->ClientPanel->statusTip(), QStringLiteral("Renamed"));
    // Keywords show in the topic grid's column 1. The comment in row 9 shows in column 2 and in
    // the second status panel.
    m_form->grid2SetEditText(3, QStringLiteral("k"));
    QCOMPARE(m_form->gridModel->index(0, 1).data().toString(), QStringLiteral("k"));
    m_form->grid2SetEditText(9, QStringLiteral("Done"));
    QCOMPARE(m_form->gridModel->index(0, 2).data().toString(), QStringLiteral("Done"));
    QCOMPARE(m_form->StatusPanel[1]->text(), QStringLiteral("Done"));
    // The entry macro in row 8 is cut from 300 characters to 255 when stored.
    m_form->grid2SetEditText(8, QString(300, QLatin1Char('m')));
    QCOMPARE(m_form->Doc.Topics.Get(0)->EntryMacro.size(), 255);
    QCOMPARE(m_form->grid2Model->headerData(7, Qt::Vertical, Qt::DisplayRole).toString(),
             QStringLiteral("Window"));
    // Editing the topic grid in place shows on the page of the current topic.
    m_form->gridModel->setData(m_form->gridModel->index(0, 0), QStringLiteral("Again"));
    QCOMPARE(value(1), QStringLiteral("Again"));
}

void TestProperties::typedTextShowsAsStored_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<int>("row"); // of the property page, or -1 for the topic grid
    QTest::newRow("title on the property page") << "page" << 1;
    QTest::newRow("keywords on the property page") << "page" << 3;
    QTest::newRow("title in the topic grid") << "grid" << -1;
    QTest::newRow("topic properties dialog") << "dialog" << -1;
}

// A character the code page cannot hold shows at once as what the project
// stores: its best fit, as the editor shows it.
void TestProperties::typedTextShowsAsStored()
{
    QFETCH(QString, where);
    QFETCH(int, row);
    // Worked example: Ł becomes L, ź becomes z and the thin space a plain space, while ó is kept
    // as byte 0xF3.
    const QString typed = QString::fromUtf8("\u0141\u00f3d\u017a\u2009x");
    const QString stored = QString::fromUtf8("L\u00f3dz x");
    // Split into two literals, because \xf3d in one literal would be read as a single hex escape.
    const QByteArray bytes("L\xf3"
                           "dz x");
    // Types any characters, also those without a key of their own.
    auto type = [](QWidget* widget, const QString& text) {
        for (const QChar c : text)
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    };
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    const TTopic& topic = *m_form->Doc.Topics.Get(0);
    if (where == QLatin1String("page")) {
        m_form->PropertiesItem();
        const QModelIndex cell = m_form->grid2Model->index(row, 0);
        m_form->grid2->setFocus(Qt::MouseFocusReason);
        QTest::mouseClick(m_form->grid2->viewport(), Qt::LeftButton, {},
                          m_form->grid2->visualRect(cell).center());
        auto* editor = qobject_cast<QLineEdit*>(m_form->grid2->indexWidget(cell));
        QVERIFY(editor);
        editor->selectAll();
        type(editor, typed);
        QCOMPARE(editor->text(), stored);
        // The cursor stays at the end after the typed text is replaced by its stored form.
        QCOMPARE(editor->cursorPosition(), int(stored.size()));
        QCOMPARE(value(row), stored);
        // Row 1 holds the title and row 3 the keywords.
        QCOMPARE(row == 1 ? topic.Title.bytes() : topic.Keywords.bytes(), bytes);
    } else if (where == QLatin1String("grid")) {
        const QModelIndex cell = m_form->gridModel->index(0, 0);
        m_form->grid->setFocus(Qt::MouseFocusReason);
        m_form->grid->setCurrentIndex(cell);
        type(m_form->grid, typed.left(1)); // the first key opens the cell's editor
        auto* editor = qobject_cast<QLineEdit*>(m_form->grid->indexWidget(cell));
        QVERIFY(editor);
        QCOMPARE(editor->text(), stored.left(1));
        type(editor, typed.mid(1));
        QCOMPARE(editor->text(), stored);
        // Return commits the editor; the property page's title row then follows.
        QTest::keyClick(editor, Qt::Key_Return);
        QCOMPARE(cell.data().toString(), stored);
        QCOMPARE(topic.Title.bytes(), bytes);
        QCOMPARE(value(1), stored);
    } else {
        // Runs the dialog for the first topic. Each of the three edits must show the stored form
        // while typing, before OK writes it.
        runDialog(0, [&](TFootBox& box) {
            for (QLineEdit* edit : {box.title1, box.keywords1, box.comment1->lineEdit()}) {
                edit->selectAll();
                type(edit, typed);
                QCOMPARE(edit->text(), stored);
            }
            box.accept();
        });
        QCOMPARE(topic.Title.bytes(), bytes);
        QCOMPARE(topic.Keywords.bytes(), bytes);
        QCOMPARE(topic.Comment.bytes(), bytes);
    }
}

void TestProperties::pageToggle()
{
    QCOMPARE(m_form->PropertiesAct->text(), QStringLiteral("&Properties"));
    m_form->PropertiesItem();
    // Index 1 is the property page. While it shows, the action text becomes &Text, offering the
    // way back.
    QCOMPARE(m_form->Notebook1->currentIndex(), 1);
    QVERIFY(m_form->PropertiesBtn->isChecked());
    QCOMPARE(m_form->PropertiesAct->text(), QStringLiteral("&Text"));
    m_form->PropertiesBtn->trigger(); // the toolbar button, up again
    QCOMPARE(m_form->Notebook1->currentIndex(), 0);
    QCOMPARE(m_form->PropertiesAct->text(), QStringLiteral("&Properties"));
    m_form->Notebook1->setCurrentIndex(1); // the page's tab
    QVERIFY(m_form->PropertiesBtn->isChecked());
    QCOMPARE(m_form->PropertiesAct->text(), QStringLiteral("&Text"));
    // Switching pages leaves the editor's text alone.
    QCOMPARE(m_form->Doc.isModified(), false);
}

void TestProperties::footBoxKeyLimits_data()
{
    QTest::addColumn<QString>("box");
    QTest::addColumn<int>("limit");
    QTest::newRow("title") << "title1" << 120;
    QTest::newRow("browse sequence") << "browse1" << 49;
    QTest::newRow("comment") << "comment1" << 49;
    QTest::newRow("keywords") << "keywords1" << 254;
    QTest::newRow("entry macro, by its own length") << "macro1" << 254;
}

void TestProperties::footBoxKeyLimits()
{
    QFETCH(QString, box);
    QFETCH(int, limit);
    TFootBox dialog(*m_prompter);
    const std::map<QString, QLineEdit*> boxes = {
        {QStringLiteral("title1"), dialog.title1},
        {QStringLiteral("browse1"), dialog.browse1},
        {QStringLiteral("comment1"), dialog.comment1->lineEdit()},
        {QStringLiteral("keywords1"), dialog.keywords1},
        {QStringLiteral("macro1"), dialog.macro1}};
    QLineEdit* edit = boxes.at(box);
    // Fills the box to the limit with setText, which the key filter does not check.
    edit->setText(QString(limit, QLatin1Char('a')));
    QTest::keyClick(edit, Qt::Key_B); // one more than the limit can still be typed
    QCOMPARE(edit->text().size(), limit + 1);
    QTest::keyClick(edit, Qt::Key_C); // then no more
    QCOMPARE(edit->text().size(), limit + 1);
    QTest::keyClick(edit, Qt::Key_Backspace); // control keys always pass
    QCOMPARE(edit->text().size(), limit);
    edit->setText(QString(300, QLatin1Char('p'))); // pasting longer text is accepted
    QCOMPARE(edit->text().size(), 300);
}

void TestProperties::footBoxContextFollowsId()
{
    TFootBox dialog(*m_prompter);
    dialog.id1->setText(QStringLiteral("7"));
    dialog.anchor1->setText(QStringLiteral("qlry7"));
    // Only digit keys reach the ID box, so of -a 5 only 5 is kept. The context qlry7 matched the
    // old ID, so it becomes qlry75.
    QTest::keyClicks(dialog.id1, QStringLiteral("-a 5"));
    QCOMPARE(dialog.id1->text(), QStringLiteral("75")); // digits only
    QCOMPARE(dialog.anchor1->text(), QStringLiteral("qlry75"));
    QVERIFY(dialog.okEnabled());
    // A context string that is not qlry plus the ID is left alone when the ID changes.
    dialog.anchor1->setText(QStringLiteral("Intro"));
    dialog.id1->setText(QStringLiteral("8"));
    QCOMPARE(dialog.anchor1->text(), QStringLiteral("Intro"));
    // An empty context string disables OK.
    dialog.anchor1->clear();
    QVERIFY(!dialog.okEnabled());
    dialog.anchor1->setText(QStringLiteral("x"));
    m_prompter->answerMessage(Prompter::Ok);
    dialog.id1->clear(); // an empty ID cannot be read: the message, and no OK
    QCOMPARE(m_prompter->asked().last(),
             QStringLiteral("message: Quillory: '' is not a valid integer value"));
    QVERIFY(!dialog.okEnabled());
}

void TestProperties::footnoteDialogLists()
{
    // Second topic, ID 20. The tags BETA, beta and FINAL give two list entries, while the topic's
    // own tag keeps its case as the current text.
    runDialog(1, [](TFootBox& box) {
        QStringList tags, windows;
        for (int i = 0; i < box.build1->count(); ++i)
            tags << box.build1->itemText(i);
        for (int i = 0; i < box.window1->count(); ++i)
            windows << box.window1->itemText(i);
        QCOMPARE(tags, QStringList({"BETA", "FINAL"}));
        QCOMPARE(windows, QStringList({"main", "glossary"}));
        QCOMPARE(box.title1->text(), QStringLiteral("Second"));
        QCOMPARE(box.id1->text(), QStringLiteral("20"));
        QCOMPARE(box.anchor1->text(), QStringLiteral("Intro"));
        QCOMPARE(box.build1->currentText(), QStringLiteral("beta"));
        QCOMPARE(box.comment1->currentText(), QStringLiteral("Editing"));
        // PrevNumber holds the ID the topic had when the dialog opened.
        QCOMPARE(box.PrevNumber, 20);
    });
}

void TestProperties::footnoteDialogOkAndCancel()
{
    // Cancel after the context string followed an ID change: nothing changes.
    runDialog(2, [](TFootBox& box) {
        // act leaves the box open, so runDialog rejects it.
        box.id1->setText(QStringLiteral("31"));
        QCOMPARE(box.anchor1->text(), QStringLiteral("qlry31"));
    });
    QCOMPARE(m_form->Doc.Topics.Get(2)->Number, 30);
    QCOMPARE(m_form->Doc.Topics.Get(2)->ContextString.bytes(), QByteArray("qlry30"));
    QVERIFY(!m_form->Doc.isModified());

    // OK on a topic that is not the current one: its grid row follows, the page does not.
    runDialog(2, [](TFootBox& box) {
        box.id1->setText(QStringLiteral("35"));
        box.title1->setText(QStringLiteral("Third, renamed"));
        box.comment1->setEditText(QStringLiteral("Testing"));
        box.accept();
    });
    const TTopic& t = *m_form->Doc.Topics.Get(2);
    QCOMPARE(t.Number, 35);
    QCOMPARE(t.ContextString.bytes(), QByteArray("qlry35"));
    QCOMPARE(t.Comment.bytes(), QByteArray("Testing"));
    // Topic 2 is not the current topic, topic 0 is, so the page still shows First.
    QCOMPARE(m_form->gridModel->index(2, 0).data().toString(), QStringLiteral("Third, renamed"));
    QCOMPARE(value(1), QStringLiteral("First"));
    QVERIFY(m_form->Doc.isModified());

    // OK with no change still marks the document modified; for the current
    // topic the page and the status bar follow.
    m_form->Doc.SetModified(false);
    m_form->grid->setCurrentIndex(m_form->gridModel->index(0, 0));
    bool shown = false;
    // Uses a timer of its own, since here the action opens the dialog, not runDialog.
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<TFootBox*>(QApplication::activeModalWidget());
        QVERIFY(box);
        box->comment1->setEditText(QStringLiteral("Done"));
        shown = true;
        box->accept();
    });
    m_form->FootnotesAct->trigger(); // the grid menu's item, for the selected row
    QVERIFY(shown);
    // Row 9 is the comment.
    QCOMPARE(value(9), QStringLiteral("Done"));
    QCOMPARE(m_form->StatusPanel[1]->text(), QStringLiteral("Done"));
    QVERIFY(m_form->Doc.isModified());
}

QTEST_MAIN(TestProperties)
#include "tst_properties.moc"
