/*
 * Qt Test cases exercise the window definitions dialog TWindowBox, its TSizerBox placement dialog
 * and the TButtonsBox button picker, answering every prompt through a ScriptedPrompter. TWindowBox
 * loads a list of window definition strings and shows the selected one in its fields. It writes
 * that window back when another is chosen or added, or when OK is clicked, and definitions() then
 * gives the result. Modal dialogs are driven with onModal, which is set up before the click that
 * opens them. Button sets are compared as ten-character strings of checked or enabled flags, one
 * per box in bit-table order.
 */
#include "document/windowdef.h"
#include "modal.h"
#include "scriptedprompter.h"
#include "winhelp/ui/sizer.h"
#include "winhelp/ui/wbuttons.h"
#include "winhelp/ui/windowbox.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>

class TestWindowBox : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void addFirstAndFurther();
    void positionStored_data();
    void positionStored();
    void listHandling();
    void handMadeDefinitionKept();
    void keyFilters();
    void needsAWindow();
    void colours();
    void sizerMapsScreenUnits();
    void buttonsShown_data();
    void buttonsShown();
    void buttonsClickRules();
    void buttonsDialogFromTheList();

private:
    TWindowBox& box(const QByteArrayList& definitions);

    std::unique_ptr<ScriptedPrompter> m_prompter;
    // Rebuilt by box(). Cleanup destroys it before checking that every scripted answer was used.
    std::unique_ptr<TWindowBox> m_box;
};

void TestWindowBox::init()
{
    m_prompter = std::make_unique<ScriptedPrompter>();
}

void TestWindowBox::cleanup()
{
    m_box.reset();
    QVERIFY2(m_prompter->allAnswered(), "a scripted answer was not asked for");
}

TWindowBox& TestWindowBox::box(const QByteArrayList& definitions)
{
    m_box = std::make_unique<TWindowBox>(*m_prompter);
    m_box->load(definitions);
    m_box->show();
    return *m_box;
}

void TestWindowBox::addFirstAndFurther()
{
    TWindowBox& b = box({});
    // An empty list has no current window, so Current is -1.
    QCOMPARE(b.Current, -1);
    b.AddBtn->click();
    // The first window added is the FirstWindow definition. Later ones are named new and stay on
    // top.
    QCOMPARE(b.Definitions, QByteArrayList{windowdef::FirstWindow});
    QCOMPARE(b.wName->text(), QStringLiteral("main"));
    QVERIFY(!b.wstayontop->isChecked());
    for (QLineEdit* e : {b.wx, b.wy, b.ww, b.wh})
        QCOMPARE(e->text(), QStringLiteral("-1"));
    QCOMPARE(b.wbuttons->text(), QStringLiteral("0"));
    b.AddBtn->click();
    QCOMPARE(b.wName->text(), QStringLiteral("new"));
    QVERIFY(b.wstayontop->isChecked());
    QCOMPARE(b.WindBox->currentRow(), 1);
    // Adding wrote the first window back: its unset position is stored empty.
    b.OKBtn->click();
    // Position fields of -1 store as an empty position field, hence the double comma in both
    // definitions.
    QCOMPARE(b.definitions(), (QByteArrayList{"main=\"\",,0,(r16777215),(r16777215),0",
                                              "new=\"\",,0,(r16777215),(r16777215),1"}));
}

void TestWindowBox::positionStored_data()
{
    QTest::addColumn<QStringList>("typed");
    QTest::addColumn<QByteArray>("position");
    QTest::addColumn<QStringList>("reloaded");
    // Four -1 values mean no position. An x of -1 with the rest set is stored. A y of -1, a zero
    // height or an empty width drops the whole position, which reloads as four -1s.
    const QStringList unset{"-1", "-1", "-1", "-1"};
    QTest::newRow("all -1") << unset << QByteArray() << unset;
    QTest::newRow("x -1") << QStringList{"-1", "0", "300", "200"} << QByteArray("(-1,0,300,200)")
                          << QStringList{"-1", "0", "300", "200"};
    QTest::newRow("placed") << QStringList{"10", "20", "30", "40"} << QByteArray("(10,20,30,40)")
                            << QStringList{"10", "20", "30", "40"};
    QTest::newRow("y -1") << QStringList{"10", "-1", "30", "40"} << QByteArray() << unset;
    QTest::newRow("h 0") << QStringList{"10", "20", "30", "0"} << QByteArray() << unset;
    QTest::newRow("w empty") << QStringList{"10", "20", "", "40"} << QByteArray() << unset;
}

void TestWindowBox::positionStored()
{
    QFETCH(QStringList, typed);
    QFETCH(QByteArray, position);
    QFETCH(QStringList, reloaded);
    // The loaded position (1,2,3,4) is overwritten by the typed values before OK, so only the
    // position field of the stored string changes.
    TWindowBox& b = box({"sec=\"Second\",(1,2,3,4),4,(r255),(r0),1"});
    QLineEdit* const edits[] = {b.wx, b.wy, b.ww, b.wh};
    for (int i = 0; i < 4; ++i)
        edits[i]->setText(typed[i]);
    b.OKBtn->click();
    QCOMPARE(b.definitions(), QByteArrayList{"sec=\"Second\"," + position + ",4,(r255),(r0),1"});
    const QByteArrayList stored = b.definitions();
    // Loading the stored list again checks what the fields show for it.
    TWindowBox& again = box(stored);
    QLineEdit* const shown[] = {again.wx, again.wy, again.ww, again.wh};
    for (int i = 0; i < 4; ++i)
        QCOMPARE(shown[i]->text(), reloaded[i]);
}

void TestWindowBox::listHandling()
{
    TWindowBox& b =
        box({"main=\"Guide\",,0,(r1),(r2),0", "a=\"A\",,0,(r1),(r2),1", "b=\"B\",,0,(r1),(r2),1"});
    QCOMPARE(b.WindBox->count(), 3);
    QCOMPARE(b.wCaption->text(), QStringLiteral("Guide"));
    // Typing a name shows it in the list at once; choosing another window
    // writes the current one back.
    QTest::keyClicks(b.wName, QStringLiteral("x"));
    // setText leaves the cursor at the end, so typing x turns main into mainx in the list entry
    // too.
    QCOMPARE(b.WindBox->item(0)->text(), QStringLiteral("mainx"));
    b.WindBox->setCurrentRow(2);
    // Switching to row 2 wrote row 0 back with its new name before loading b into the fields.
    QCOMPARE(b.Definitions[0], QByteArray("mainx=\"Guide\",,0,(r1),(r2),0"));
    QCOMPARE(b.wName->text(), QStringLiteral("b"));
    QCOMPARE(b.WindBox->item(0)->text(), QStringLiteral("mainx"));
    // A deleted window is not written back; the new last one is shown.
    b.wCaption->setText(QStringLiteral("changed"));
    // The caption change on b is lost with it. Row 1, a, becomes current as the new last entry.
    b.DeleteBtn->click();
    QCOMPARE(b.Definitions.size(), 2);
    QCOMPARE(b.WindBox->currentRow(), 1);
    QCOMPARE(b.wName->text(), QStringLiteral("a"));
    b.WindBox->setCurrentRow(0);
    // Deleting main at row 0 leaves a as the only window, and it stays shown.
    b.DeleteBtn->click();
    QCOMPARE(b.wName->text(), QStringLiteral("a"));
    b.DeleteBtn->click();
    // Deleting the last window leaves no current row.
    QCOMPARE(b.Current, -1);
    QCOMPARE(b.WindBox->count(), 0);
    b.DeleteBtn->click(); // nothing selected
    b.CancelBtn->click();
    QVERIFY(b.definitions().isEmpty());

    // The list stops at 50 windows.
    TWindowBox& full = box({});
    // Fifty-one clicks add only fifty windows; the last click is refused.
    for (int i = 0; i < 51; ++i)
        full.AddBtn->click();
    QCOMPARE(full.Definitions.size(), 50);
}

void TestWindowBox::handMadeDefinitionKept()
{
    // Spaces around the separators, missing fields and a non-numeric position are forms the box
    // does not write itself.
    const QByteArrayList handMade{"main = \"Guide\", (1,2,3,4), 0", "sec=\"Second\"",
                                  "x=\"\",(a,b,c,d),0,(r1),(r2),0"};
    TWindowBox& b = box(handMade);
    // Looking at every window and closing changes nothing.
    b.WindBox->setCurrentRow(1);
    b.WindBox->setCurrentRow(2);
    b.WindBox->setCurrentRow(0);
    b.OKBtn->click();
    // Viewing windows without editing writes each definition back unchanged.
    QCOMPARE(b.definitions(), handMade);
    // A window the user changes is written in the stored form.
    TWindowBox& edited = box(handMade);
    edited.WindBox->setCurrentRow(1);
    edited.wCaption->setText(QStringLiteral("Second!"));
    edited.OKBtn->click();
    // The edited window is rewritten whole. Its position and buttons come out empty, its colours
    // as (r16777215) and its last flag as 0, while the untouched first window keeps its hand-made
    // text.
    QCOMPARE(edited.definitions().at(1), QByteArray("sec=\"Second!\",,,(r16777215),(r16777215),0"));
    QCOMPARE(edited.definitions().at(0), handMade.at(0));
}

void TestWindowBox::keyFilters()
{
    TWindowBox& b = box({windowdef::FirstWindow});
    b.wName->setFocus();
    b.wName->setText(QString());
    // The name takes at most eight characters, so i and j are refused.
    QTest::keyClicks(b.wName, QStringLiteral("abcdefghij"));
    QCOMPARE(b.wName->text(), QStringLiteral("abcdefgh"));
    QTest::keyClick(b.wName, Qt::Key_Backspace);
    QCOMPARE(b.wName->text(), QStringLiteral("abcdefg"));
    b.wCaption->setText(QString(49, QLatin1Char('c')));
    b.wCaption->end(false);
    // Starting at 49 characters, only d fits, bringing the caption to its limit of 50.
    QTest::keyClicks(b.wCaption, QStringLiteral("de"));
    QCOMPARE(b.wCaption->text().size(), 50);
    b.wx->setText(QString());
    // Only digits pass in wx, so the minus sign, the letter, the blank and the dot are refused.
    QTest::keyClicks(b.wx, QStringLiteral("-1a2 .3"));
    QCOMPARE(b.wx->text(), QStringLiteral("123"));
    // DefaultBtn puts wx back to -1, and DefButtons puts the buttons value back to 0.
    b.DefaultBtn->click();
    QCOMPARE(b.wx->text(), QStringLiteral("-1"));
    b.wbuttons->setText(QStringLiteral("4"));
    b.DefButtons->click();
    QCOMPARE(b.wbuttons->text(), QStringLiteral("0"));
}

void TestWindowBox::needsAWindow()
{
    TWindowBox& b = box({});
    // Each of these buttons needs a selected window. With an empty list, every click shows the
    // same message, answered with Ok.
    for (QPushButton* button : {b.FixedBtn, b.ScrollBtn, b.EasyBtn, b.Buttons}) {
        m_prompter->answerMessage(Prompter::Ok);
        button->click();
        QCOMPARE(m_prompter->asked().last(),
                 QStringLiteral("message: Quillory: Please add a window to the list first."));
    }
}

void TestWindowBox::colours()
{
    TWindowBox& b = box({windowdef::FirstWindow});
    // Answers are taken in click order: red goes to the scroll colour, and the pale yellow goes to
    // the fixed colour.
    m_prompter->answerColor(QColor(Qt::red)).answerColor(QColor(255, 255, 226));
    b.ScrollBtn->click();
    // The prompt shows the colour it starts from, white for the FirstWindow scroll area.
    QCOMPARE(m_prompter->asked().last(), QStringLiteral("color: #ffffff"));
    b.FixedBtn->click();
    QCOMPARE(b.sPanel->palette().color(QPalette::Window), QColor(Qt::red));
    QCOMPARE(b.fPanel->palette().color(QPalette::Window), QColor(255, 255, 226));
    // A double click on a sample opens its colour dialog; a cancel keeps the colour.
    m_prompter->answerColor(std::nullopt);
    QTest::mouseDClick(b.fPanel, Qt::LeftButton);
    // The double click opens the dialog with the fixed panel's current colour, and the cancel
    // answer leaves that colour unchanged.
    QCOMPARE(m_prompter->asked().last(), QStringLiteral("color: #ffffe2"));
    b.OKBtn->click();
    // Colours are stored with red in the low byte. Red gives r255, and (255,255,226) gives
    // 226*65536 + 255*256 + 255 = 14876671.
    QCOMPARE(b.definitions(), QByteArrayList{"main=\"\",,0,(r255),(r14876671),0"});
}

void TestWindowBox::sizerMapsScreenUnits()
{
    TWindowBox& b = box({"w=\"\",(100,200,300,400),0,(r255),(r65280),1"});
    b.ScreenSize = QSize(1024, 1024);
    // onModal is set up before the EasyBtn click so that its lambda drives the sizer dialog that
    // the click opens.
    onModal<TSizerBox>(this, [](TSizerBox& s) {
        // On a 1024-pixel screen the pixels are the stored values.
        QCOMPARE(s.pos(), QPoint(100, 200));
        QCOMPARE(s.size(), QSize(300, 400));
        QCOMPARE(s.palette().color(QPalette::Window), QColor(Qt::red));
        // The sizer shows the scroll colour as its own background and the fixed colour on Label1,
        // stored as r255 and r65280.
        QCOMPARE(s.Label1->palette().color(QPalette::Window), QColor(0, 255, 0));
        s.move(150, 250);
        s.resize(320, 410);
        // Button1 accepts, writing the new place and size into the four fields.
        s.Button1->click();
    });
    b.EasyBtn->click();
    QCOMPARE((QStringList{b.wx->text(), b.wy->text(), b.ww->text(), b.wh->text()}),
             (QStringList{"150", "250", "320", "410"}));

    // Another screen: units of 1/1024, halves to even; Cancel keeps the fields.
    b.ScreenSize = QSize(1280, 800);
    // The fields now hold 150 and 250, and 150*1280/1024 = 187.5 while 250*800/1024 = 195.3.
    onModal<TSizerBox>(this, [](TSizerBox& s) {
        QCOMPARE(s.pos(), QPoint(188, 195)); // 187.5 -> 188, 195.3 -> 195
        s.move(640, 400);
        // Button2 cancels, so the fields keep 150.
        s.Button2->click();
    });
    b.EasyBtn->click();
    QCOMPARE(b.wx->text(), QStringLiteral("150"));
    // On accept the pixels map back: 640*1024/1280 = 512, 400*1024/800 = 512, 1280*1024/1280 =
    // 1024 and 200*1024/800 = 256.
    onModal<TSizerBox>(this, [](TSizerBox& s) {
        s.move(640, 400);
        s.resize(1280, 200);
        s.Button1->click();
    });
    b.EasyBtn->click();
    QCOMPARE((QStringList{b.wx->text(), b.wy->text(), b.ww->text(), b.wh->text()}),
             (QStringList{"512", "512", "1024", "256"}));
}

namespace
{
// The boxes in the order of the bit table, highest first.
QList<QCheckBox*> boxesOf(TButtonsBox& b)
{
    return {b.xfind,     b.xback,   b.xprint,   b.xtopics, b.xindex,
            b.xcontents, b.xbrowse, b.xoptions, b.xnodef,  b.xmax};
}
// Builds one 1 or 0 per box in boxesOf order, from the enabled state or the checked state.
QString states(TButtonsBox& b, bool enabled)
{
    QString s;
    for (QCheckBox* c : boxesOf(b))
        s += (enabled ? c->isEnabled() : c->isChecked()) ? QLatin1Char('1') : QLatin1Char('0');
    return s;
}
} // namespace

void TestWindowBox::buttonsShown_data()
{
    // Checked and enabled states, in the order Find, Back, Print, Help Topics,
    // Index, Contents, Browse, Options, No default buttons, Maximized.
    QTest::addColumn<QByteArray>("value");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("enabled");
    QTest::addColumn<QByteArray>("stored");
    // 3076 is 2048 + 1024 + 4, which is Index, Contents and No default buttons, as the checked
    // string shows.
    QTest::newRow("3076") << QByteArray("3076") << QByteArray("w") << "0000110010"
                          << "1110111111" << QByteArray("3076");
    // 5124 is 4096 + 1024 + 4. Help Topics wins over Contents, so Contents is unchecked and greyed
    // and its 1024 is dropped, storing 4100.
    QTest::newRow("5124: Help Topics clears Contents")
        << QByteArray("5124") << QByteArray("w") << "0001000010"
        << "1111001111" << QByteArray("4100");
    // For the window named main, 0 means the defaults Back, Print, Index and Contents. They are
    // shown checked and greyed and stored as 16384 + 8192 + 2048 + 1024 = 27648.
    QTest::newRow("0, main: WinHelp's defaults")
        << QByteArray("0") << QByteArray("main") << "0110110000"
        << "1000001111" << QByteArray("27648");
    // The name match is case-sensitive, so Main is not main and 0 only checks No default buttons,
    // stored as 4.
    QTest::newRow("0, other: no default buttons")
        << QByteArray("0") << QByteArray("Main") << "0000000010"
        << "1111111111" << QByteArray("4");
    QTest::newRow("all but Help Topics") << QByteArray("61189") << QByteArray("w") << "1110111111"
                                         << "1110111111" << QByteArray("61189");
}

void TestWindowBox::buttonsShown()
{
    QFETCH(QByteArray, value);
    QFETCH(QByteArray, name);
    QFETCH(QString, checked);
    QFETCH(QString, enabled);
    QFETCH(QByteArray, stored);
    TButtonsBox b;
    b.setValue(value, name);
    QCOMPARE(states(b, false), checked);
    QCOMPARE(states(b, true), enabled);
    // Loading is cleared once setValue returns.
    QVERIFY(!b.Loading);
    QCOMPARE(b.value(), stored);
}

void TestWindowBox::buttonsClickRules()
{
    TButtonsBox b;
    b.setValue("0", "w");
    b.show();
    // Checking Contents greys Help Topics, and unchecking it enables Help Topics again.
    QTest::mouseClick(b.xcontents, Qt::LeftButton);
    QVERIFY(b.xcontents->isChecked());
    QVERIFY(!b.xtopics->isEnabled());
    QTest::mouseClick(b.xcontents, Qt::LeftButton);
    QVERIFY(b.xtopics->isEnabled());
    // Checking Help Topics clears and greys both Contents and Index.
    QTest::mouseClick(b.xtopics, Qt::LeftButton);
    QVERIFY(b.xtopics->isChecked());
    QVERIFY(!b.xcontents->isEnabled() && !b.xindex->isEnabled());
    QVERIFY(!b.xcontents->isChecked() && !b.xindex->isChecked());
    QTest::mouseClick(b.xtopics, Qt::LeftButton);
    QVERIFY(b.xcontents->isEnabled() && b.xindex->isEnabled());
    // Help Topics checked, then the defaults back: it is cleared, the
    // defaults checked and greyed.
    QTest::mouseClick(b.xtopics, Qt::LeftButton);
    // Unchecking No default buttons brings back the main-window defaults even for window w.
    QTest::mouseClick(b.xnodef, Qt::LeftButton);
    QCOMPARE(states(b, false), QStringLiteral("0110110000"));
    QCOMPARE(states(b, true), QStringLiteral("1000001111"));
    QCOMPARE(b.value(), QByteArray("27648"));
}

void TestWindowBox::buttonsDialogFromTheList()
{
    TWindowBox& b = box({windowdef::FirstWindow, windowdef::FurtherWindow});
    // Row 1 is the FurtherWindow definition, whose buttons start with No default buttons checked.
    b.WindBox->setCurrentRow(1);
    onModal<TButtonsBox>(this, [](TButtonsBox& d) {
        QVERIFY(d.xnodef->isChecked());
        QTest::mouseClick(d.xindex, Qt::LeftButton);
        QTest::mouseClick(d.xback, Qt::LeftButton);
        d.OKBtn->click();
    });
    b.Buttons->click();
    // No default buttons 4, Index 2048 and Back 16384 add up to 18436.
    QCOMPARE(b.wbuttons->text(), QStringLiteral("18436"));
    onModal<TButtonsBox>(this, [](TButtonsBox& d) {
        QTest::mouseClick(d.xfind, Qt::LeftButton);
        d.CancelBtn->click();
    });
    b.Buttons->click();
    // Cancel leaves the field as the OK run set it.
    QCOMPARE(b.wbuttons->text(), QStringLiteral("18436"));
}

QTEST_MAIN(TestWindowBox)
#include "tst_windowbox.moc"
