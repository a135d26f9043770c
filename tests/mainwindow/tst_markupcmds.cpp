// The help markup commands of the main window: what the author sees in the
// editor after each, what one undo takes back, and what the builds make of a
// project written only through them.
#include "document/markup.h"
#include "editing/palette.h"
#include "editing/ui/imageb.h"
#include "editing/ui/linkdlg.h"
#include "editing/ui/srichedit.h"
#include "html/htmlpage.h"
#include "mainwindow/main.h"
#include "mainwindow/topicgrid.h"
#include "platform/logsink.h"
#include "scriptedprompter.h"
#include "winhelp/topicrtf.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <cctype>
#include <functional>

namespace
{

// Hotspot colour the link commands give jumps and pop-ups. It reappears as colour table entry 1
// (0,128,0) in the WinHelp topic file and as 008000 in the HTML pages.
const QColor kGreen(0x00, 0x80, 0x00);
const QColor kRed(0xFF, 0x00, 0x00); // the highlight colour by default

// Runs `drive` on the modal dialog of type T that the next command opens.
template <typename T> void onDialog(std::function<void(T*)> drive)
{
    // singleShot(0) only queues the lambda, which runs once the modal dialog's own event loop
    // spins. So onDialog must be called before the command that opens the dialog, and the check
    // for the dialog happens only then.
    QTimer::singleShot(0, [drive] {
        auto* box = qobject_cast<T*>(QApplication::activeModalWidget());
        if (!box) {
            QFAIL("the expected dialog did not open");
            return;
        }
        drive(box);
    });
}

// Moves with keys as a user would, so the box sends its usual signals. Home goes to the first item
// and each Down goes one further; index 1 gives one Down, which lands on the second item.
void choose(QComboBox* box, int index)
{
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(box, Qt::Key_Down);
}

void clickOk(QDialogButtonBox* buttons)
{
    // Uses a real mouse click, so the dialog's own accept path runs and nothing is called on it
    // directly.
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

} // namespace

// Each test slot gets a fresh main window from init, on temporary settings and a scripted
// prompter. cleanup discards the window and checks that every scripted answer was used.
class TestMarkupCommands : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void linkDialogWithKeys();
    void linkInsertion_data();
    void linkInsertion();
    void quickLinks();
    void anchorPrompt_data();
    void anchorPrompt();
    void imageAndButtonCommands();
    void endOfRegion_data();
    void endOfRegion();
    void endOfRegionSecondPressSelects();
    void projectMadeByCommandsBuilds();

private:
    TSRichEdit* editor() const { return m_form->RichEdit1; }
    void setText(const QString& text, int style = 0);
    void select(int start, int length) { editor()->setSelection(start, length); }
    // Style bits and colour of a range of the text.
    std::pair<int, QColor> formatOf(int start, int length);
    // Style bits and colour of a character typed at the caret.
    std::pair<int, QColor> typed();
    void addTopic(qint32 number, const QString& title);
    // The main window active again, as after a dialog, so that shortcuts reach it.
    void activate();

    // Declared before m_form, so they are destroyed after it. The form is built with references to
    // the settings store and the prompter.
    std::unique_ptr<TempSettings> m_settings;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<TMainForm> m_form;
};

void TestMarkupCommands::init()
{
    m_settings = std::make_unique<TempSettings>();
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_form = std::make_unique<TMainForm>(m_settings->store(), *m_prompter);
    m_form->show();
    // Key clicks sent as shortcuts only reach the form once it is the active window.
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
    m_form->FormShow({});
    // The new project's topic gets ID 10; a second one has ID 120.
    m_form->grid2SetEditText(1, QStringLiteral("Welcome"));
    addTopic(120, QStringLiteral("Printing a report"));
    // Shows the first topic (ID 10) in the editor, which is where the tests type.
    m_form->ShowTopic(0);
}

void TestMarkupCommands::cleanup()
{
    // The form goes first so that it no longer holds the prompter while the answers are checked.
    m_form.reset();
    QVERIFY2(m_prompter->allAnswered(), "a scripted answer was not asked for");
}

void TestMarkupCommands::addTopic(qint32 number, const QString& title)
{
    // IdIncrement is the gap from the highest ID so far. With the first topic at 10 and number 120
    // it is 110, so AddBtnClick gives the new topic 120.
    m_form->Prefs.IdMode = 0;
    m_form->Prefs.IdIncrement = number - m_form->Doc.Topics.MaxNumber();
    m_form->AddBtnClick();
    // Column 1 of the topic grid holds the title.
    m_form->grid2SetEditText(1, title);
}

void TestMarkupCommands::activate()
{
    m_form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
}

void TestMarkupCommands::setText(const QString& text, int style)
{
    // The given style is applied to the whole new text, so rows of linkInsertion_data can start
    // from struck-out, underlined or bold text.
    editor()->selectAll();
    editor()->insertPlainText(text);
    editor()->selectAll();
    editor()->setSelectionStyle(style);
    // Leaves the caret at 0 with nothing selected.
    select(0, 0);
    // Clears what setText itself did, so canUndo and undo in the tests see only the steps the
    // commands add.
    editor()->document()->clearUndoRedoStacks();
}

std::pair<int, QColor> TestMarkupCommands::formatOf(int start, int length)
{
    // The old selection is restored afterwards, so later checks of the caret position are not
    // disturbed by reading a format.
    const int oldStart = editor()->selectionStart();
    const int oldLength = editor()->selectionLength();
    select(start, length);
    const std::pair<int, QColor> f{editor()->selectionStyle(), editor()->selectionColor()};
    select(oldStart, oldLength);
    return f;
}

std::pair<int, QColor> TestMarkupCommands::typed()
{
    editor()->setFocus();
    QTest::keyClick(editor(), Qt::Key_X);
    // The typed x sits just before the caret. It is undone again, so the text is as before,
    // assuming the keystroke is a single undo step.
    const int at = editor()->selectionStart() - 1;
    const auto f = formatOf(at, 1);
    editor()->undo();
    return f;
}

void TestMarkupCommands::linkDialogWithKeys()
{
    // Defines the window proc4 that the dialog's awindow box is filled with below.
    m_form->Doc.WindowDefs = {"main=\"Main\",(0,0,1023,1023),0", "proc4=\"Steps\",,0"};
    setText(QStringLiteral("See Printing now."));
    // Cleared so the later isModified check can only pass if the link command marked the project
    // modified.
    m_form->Doc.SetModified(false);
    // Positions 4 to 11 are the word Printing.
    select(4, 8);
    // Row 1 of the grid is topic 120, which the dialog preselects.
    m_form->grid->setCurrentIndex(m_form->gridModel->index(1, 0));
    onDialog<TLinkBox>([](TLinkBox* box) {
        // The grid's topic is chosen already.
        QCOMPARE(box->atopic->currentText(), QStringLiteral("120: Printing a report"));
        QTest::keyClicks(box->awindow->lineEdit(), QStringLiteral("proc4"));
        box->pop->setFocus();
        QTest::keyClick(box->pop, Qt::Key_Space);
        clickOk(box->Buttons);
    });
    editor()->setFocus();
    // Ctrl+L opens the link dialog, which the onDialog lambda above then fills in and accepts.
    QTest::keyClick(editor(), Qt::Key_L, Qt::ControlModifier);

    QCOMPARE(editor()->plainText(), QStringLiteral("See Printing[href=120>proc4] now."));
    // The caret sits after the marker: 4 + 8 for the hotspot plus 16 for [href=120>proc4] gives
    // 28.
    QCOMPARE(editor()->selectionStart(), 28);
    QCOMPARE(typed(), std::make_pair(0, QColor(Qt::black)));
    QCOMPARE(formatOf(4, 8), std::make_pair(int(TSRichEdit::fsUnderline), kGreen));
    // The marker (12 to 27) is unstyled and in the highlight colour.
    QCOMPARE(formatOf(12, 16), std::make_pair(0, kRed));
    QVERIFY(m_form->Doc.isModified());

    // One undo takes back the marker and the hotspot's formatting.
    activate();
    editor()->setFocus();
    QTest::keyClick(editor(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(editor()->plainText(), QStringLiteral("See Printing now."));
    QCOMPARE(formatOf(0, 17), std::make_pair(0, QColor(Qt::black)));
    // Nothing left to undo: the marker and the hotspot's formatting were one step.
    QVERIFY(!editor()->canUndo());

    // Cancel changes nothing.
    onDialog<TLinkBox>([](TLinkBox* box) {
        QTest::mouseClick(box->Buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    // Triggers the same command through the toolbar action rather than the shortcut.
    m_form->LinkBtn->trigger();
    QCOMPARE(editor()->plainText(), QStringLiteral("See Printing now."));
}

void TestMarkupCommands::linkInsertion_data()
{
    // Each row applies one link to "See Printing now." starting at position 4 and records the
    // expected text, the hotspot's format, and the style of text typed after the marker.
    QTest::addColumn<int>("style"); // of the whole text before
    QTest::addColumn<int>("selLength");
    QTest::addColumn<bool>("popup");
    QTest::addColumn<QString>("mark");
    QTest::addColumn<bool>("topicLink");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("text");      // the text after
    QTest::addColumn<int>("hotspotLength"); // from position 4
    QTest::addColumn<int>("hotspotStyle");
    QTest::addColumn<QColor>("hotspotColor");
    QTest::addColumn<int>("typedStyle"); // after the marker

    const int strike = TSRichEdit::fsStrikeOut;
    const int underline = TSRichEdit::fsUnderline;
    const int bold = TSRichEdit::fsBold;
    // Jumps get strike-out and green, pop-ups get underline and green. "jump removes underline"
    // shows a jump drops an underline already there, and "popup keeps strike-out" shows a pop-up
    // keeps strike-out. A mark of * keeps the colour black, % gives black underline, and bold
    // survives.
    QTest::newRow("jump over selection")
        << 0 << 8 << false << "" << true << "120"
        << "See Printing[href=120] now." << 8 << strike << kGreen << 0;
    QTest::newRow("popup keeps strike-out")
        << strike << 8 << true << "" << true << "120"
        << "See Printing[href=120] now." << 8 << (strike | underline) << kGreen << strike;
    QTest::newRow("jump removes underline")
        << underline << 8 << false << "" << true << "120"
        << "See Printing[href=120] now." << 8 << strike << kGreen << 0;
    QTest::newRow("other styles stay")
        << bold << 8 << false << "*" << true << "120"
        << "See Printing[href=*120] now." << 8 << (bold | strike) << QColor(Qt::black) << bold;
    // With no selection the topic's title, 17 characters long, is inserted as the hotspot before
    // the marker.
    QTest::newRow("title when nothing selected")
        << 0 << 0 << false << "" << true << "120"
        << "See Printing a report[href=120]Printing now." << 17 << strike << kGreen << 0;
    QTest::newRow("no colour mark")
        << 0 << 8 << true << "%" << false << "step2"
        << "See Printing[link=%step2] now." << 8 << underline << QColor(Qt::black) << 0;
    // A non-topic link with nothing selected inserts only the marker, so hotspotLength is 0 and no
    // hotspot format is checked.
    QTest::newRow("general link alone")
        << 0 << 0 << false << "" << false << "!Back();"
        << "See [link=!Back();]Printing now." << 0 << 0 << QColor() << 0;
    // Topic 99 does not exist, so the command leaves everything as it was.
    QTest::newRow("vanished topic") << 0 << 8 << false << "" << true << "99"
                                    << "See Printing now." << 8 << 0 << QColor(Qt::black) << 0;
}

void TestMarkupCommands::linkInsertion()
{
    QFETCH(int, style);
    QFETCH(int, selLength);
    QFETCH(bool, popup);
    QFETCH(QString, mark);
    QFETCH(bool, topicLink);
    QFETCH(QString, target);
    QFETCH(QString, text);
    QFETCH(int, hotspotLength);
    QFETCH(int, hotspotStyle);
    QFETCH(QColor, hotspotColor);
    QFETCH(int, typedStyle);

    setText(QStringLiteral("See Printing now."), style);
    m_form->Doc.SetModified(false);
    select(4, selLength);
    markup::Link link;
    link.popup = popup;
    link.mark = mark;
    link.topicLink = topicLink;
    link.target = target;
    m_form->InsertLink(link);

    QCOMPARE(editor()->plainText(), text);
    // Only the "vanished topic" row leaves the text unchanged.
    if (text == QStringLiteral("See Printing now.")) {
        // Nothing at all: no formatting, no undo step, not modified.
        QCOMPARE(formatOf(4, 8), std::make_pair(0, QColor(Qt::black)));
        QVERIFY(!editor()->canUndo());
        QVERIFY(!m_form->Doc.isModified());
        return;
    }
    // For "See Printing[href=120] now." markerStart is 12 and the first ] is at 21, so
    // markerLength is 21 + 1 - 12 = 10, the length of [href=120].
    const int markerStart = 4 + hotspotLength;
    const int markerLength = int(text.indexOf(QLatin1Char(']')) + 1 - markerStart);
    QCOMPARE(editor()->selectionStart(), markerStart + markerLength);
    QCOMPARE(editor()->selectionLength(), 0);
    // The next character typed has neither the hotspot's style nor its colour.
    QCOMPARE(typed(), std::make_pair(typedStyle, QColor(Qt::black)));
    // Skipped for "general link alone", which has no hotspot.
    if (hotspotLength > 0)
        QCOMPARE(formatOf(4, hotspotLength), std::make_pair(hotspotStyle, hotspotColor));
    QCOMPARE(formatOf(markerStart, markerLength).second, kRed);
    // A single undo restores the original text.
    editor()->undo();
    QCOMPARE(editor()->plainText(), QStringLiteral("See Printing now."));
}

void TestMarkupCommands::quickLinks()
{
    setText(QStringLiteral("Go "));
    select(3, 0);
    // Row 1 is topic 120, whose title becomes the hotspot.
    m_form->grid->setCurrentIndex(m_form->gridModel->index(1, 0));
    m_form->grid->setFocus();
    // Triggered while the grid has focus, the quick pop-up moves the focus to the editor and
    // inserts the title as an underlined green pop-up.
    m_form->QuickPopupItem->trigger();
    QVERIFY(editor()->hasFocus());
    QCOMPARE(editor()->plainText(), QStringLiteral("Go Printing a report[href=120]"));
    QCOMPARE(formatOf(3, 17), std::make_pair(int(TSRichEdit::fsUnderline), kGreen));

    // From the properties page the focus goes there; the link still goes
    // into the text.
    m_form->Notebook1->setCurrentIndex(1);
    // Row 0 is Welcome, ID 10.
    m_form->grid->setCurrentIndex(m_form->gridModel->index(0, 0));
    m_form->QuickLinkItem->trigger();
    QVERIFY(!editor()->hasFocus());
    QCOMPARE(editor()->plainText(),
             QStringLiteral("Go Printing a report[href=120]Welcome[href=10]"));
    // "Go Printing a report[href=120]" is 3 + 17 + 10 = 30 characters, so the new hotspot starts
    // at 30. Being a jump, it is struck out.
    QCOMPARE(formatOf(30, 7), std::make_pair(int(TSRichEdit::fsStrikeOut), kGreen));
}

void TestMarkupCommands::anchorPrompt_data()
{
    // An empty optional plays Cancel on the prompt. An empty string still inserts a marker with no
    // name.
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<QString>("text");
    QTest::newRow("name") << std::optional<QString>(QStringLiteral("step2")) << "ab[#=step2]";
    QTest::newRow("empty name") << std::optional<QString>(QString()) << "ab[#=]";
    QTest::newRow("cancel") << std::optional<QString>() << "ab";
}

void TestMarkupCommands::anchorPrompt()
{
    QFETCH(std::optional<QString>, answer);
    QFETCH(QString, text);
    setText(QStringLiteral("ab"));
    select(0, 2);
    // Queues the answer the next input prompt receives; cleanup checks that it was asked for.
    m_prompter->answerInput(answer);
    m_form->AnchorBtn->trigger();
    QCOMPARE(m_prompter->asked().constLast(), QStringLiteral("input: Quillory: Anchor name: []"));
    QCOMPARE(editor()->plainText(), text);
    // Only when a marker was inserted after the two selected letters is its colour checked.
    if (text.size() > 2)
        QCOMPARE(formatOf(2, int(text.size()) - 2).second, kRed);
    // The text selected stays as it was.
    QCOMPARE(formatOf(0, 2), std::make_pair(0, QColor(Qt::black)));
}

void TestMarkupCommands::imageAndButtonCommands()
{
    QTemporaryDir dir;
    // Gives the project a folder inside the temporary directory; the image's art folder lies below
    // it.
    m_form->Doc.SetFileName(dir.filePath(QStringLiteral("guide.qlp")));
    setText(QStringLiteral("x"));
    select(1, 0);
    m_form->Doc.SetModified(false);
    const QString art = QDir::toNativeSeparators(dir.filePath(QStringLiteral("art/arrow.bmp")));
    // One open-file answer for each of the two browses below.
    m_prompter->answerOpenFile(art).answerOpenFile(art);

    // Cancel after a browse inserts nothing and keeps the project's folders.
    onDialog<TImageBox>([](TImageBox* box) {
        // BitBtn1 asks for a file and uses the first queued answer.
        QTest::mouseClick(box->BitBtn1, Qt::LeftButton);
        QTest::mouseClick(box->Buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
    });
    m_form->ImageBtn->trigger();
    QCOMPARE(editor()->plainText(), QStringLiteral("x"));
    // No bitmap folder is added, and the project is not modified, when the dialog is cancelled
    // after the browse.
    QVERIFY(m_form->Doc.BitmapRoots.isEmpty());
    QVERIFY(!m_form->Doc.isModified());

    activate();
    onDialog<TImageBox>([](TImageBox* box) {
        QTest::mouseClick(box->BitBtn1, Qt::LeftButton);
        QTest::mouseClick(box->alignCharacter, Qt::LeftButton);
        QTest::mouseClick(box->trans, Qt::LeftButton);
        clickOk(box->Buttons);
    });
    editor()->setFocus();
    // Ctrl+G opens the image dialog. The browse, the alignCharacter and trans clicks and Ok lead
    // to the marker below, which holds only the file name.
    QTest::keyClick(editor(), Qt::Key_G, Qt::ControlModifier);
    QCOMPARE(editor()->plainText(), QStringLiteral("x{bmct arrow.bmp}"));
    QCOMPARE(formatOf(1, 16).second, kRed);
    // The expected root is the image's folder in native separators, in the local 8-bit encoding,
    // with a trailing separator.
    const QByteArray artFolder =
        QDir::toNativeSeparators(dir.filePath(QStringLiteral("art"))).toLocal8Bit() +
        QDir::separator().toLatin1();
    QCOMPARE(m_form->Doc.BitmapRoots, QByteArrayList{artFolder});
    QVERIFY(m_form->Doc.isModified());

    onDialog<TButtonBox>([](TButtonBox* box) {
        QTest::keyClicks(box->cap, QStringLiteral("Contents"));
        QTest::keyClicks(box->macro, QStringLiteral("Contents()"));
        clickOk(box->Buttons);
    });
    // The button marker goes in at the caret, here before the x.
    select(0, 0);
    m_form->ButtonItem->trigger();
    // A ; is added after the macro typed as Contents().
    QCOMPARE(editor()->plainText(),
             QStringLiteral("{button Contents, Contents();}x{bmct arrow.bmp}"));
    QCOMPARE(typed(), std::make_pair(0, QColor(Qt::black)));
    // {button Contents, Contents();} is 30 characters, all in the highlight colour.
    QCOMPARE(formatOf(0, 30).second, kRed);
}

void TestMarkupCommands::endOfRegion_data()
{
    // The whole text is set to points and selected with the caret at its end before Ctrl+K.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("points");
    QTest::addColumn<QString>("after");
    QTest::addColumn<int>("selStart"); // the selection after the command
    QTest::addColumn<int>("selLength");
    QTest::addColumn<int>("markerPoints"); // 0: nothing inserted
    // At 14 points the marker gets 8 points; at 12 points it keeps 12.
    QTest::newRow("14 points: marker at 8") << "Title" << 14 << "Title[endstatic]" << 16 << 0 << 8;
    QTest::newRow("12 points: size kept") << "Title" << 12 << "Title[endstatic]" << 16 << 0 << 12;
    // When a marker already exists, nothing is inserted and an existing marker is selected
    // instead. Here that is [keepn] at 13, length 7, or the first [endstatic] at 1, length 11.
    QTest::newRow("keepn selected")
        << "A[endstatic]B[keepn]" << 11 << "A[endstatic]B[keepn]" << 13 << 7 << 0;
    QTest::newRow("endstatic selected")
        << "A[endstatic]B[endstatic]" << 11 << "A[endstatic]B[endstatic]" << 1 << 11 << 0;
    // Matching is case-sensitive, so [Endstatic] is not found and a marker is appended, leaving
    // the caret at 22.
    QTest::newRow("other letter case not a marker")
        << "[Endstatic]" << 11 << "[Endstatic][endstatic]" << 22 << 0 << 11;
}

void TestMarkupCommands::endOfRegion()
{
    QFETCH(QString, text);
    QFETCH(int, points);
    QFETCH(QString, after);
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(int, markerPoints);
    setText(text);
    editor()->selectAll();
    // Gives the whole text the size in points that the row wants.
    editor()->setSelectionSize(points);
    // The caret at the end of a selection of the text's start.
    select(0, int(text.size()));
    // Clears the size change, so canUndo afterwards reflects only the command.
    editor()->document()->clearUndoRedoStacks();

    activate();
    editor()->setFocus();
    // Ctrl+K is the end-of-region shortcut.
    QTest::keyClick(editor(), Qt::Key_K, Qt::ControlModifier);
    QCOMPARE(editor()->plainText(), after);
    QCOMPARE(editor()->selectionStart(), selStart);
    QCOMPARE(editor()->selectionLength(), selLength);
    if (markerPoints == 0) {
        // When an existing marker is only selected, no undo step is added.
        QVERIFY(!editor()->canUndo());
        return;
    }
    // Typing goes on in the size and colour from before.
    QTest::keyClick(editor(), Qt::Key_X);
    // The typed x is the last character, at after.size().
    select(int(after.size()), 1);
    QCOMPARE(editor()->selectionSize(), points);
    QCOMPARE(editor()->selectionColor(), QColor(Qt::black));
    // The inserted marker, 11 characters, starts where the original text ended.
    select(int(text.size()), 11);
    QCOMPARE(editor()->selectionSize(), markerPoints);
    QCOMPARE(editor()->selectionColor(), kRed);
}

void TestMarkupCommands::endOfRegionSecondPressSelects()
{
    setText(QStringLiteral("Heading\nBody"));
    select(7, 0);
    // The toolbar button inserts the marker at the caret after Heading, at 7.
    m_form->EndStaticBtn->trigger();
    QCOMPARE(editor()->plainText(), QStringLiteral("Heading[endstatic]\nBody"));
    // The menu item, used a second time, selects the marker (7 to 17) and inserts nothing.
    m_form->EndStaticItem->trigger();
    QCOMPARE(editor()->plainText(), QStringLiteral("Heading[endstatic]\nBody"));
    QCOMPARE(editor()->selectionStart(), 7);
    QCOMPARE(editor()->selectionLength(), 11);
    // One undo step for the insertion.
    editor()->undo();
    QCOMPARE(editor()->plainText(), QStringLiteral("Heading\nBody"));
}

void TestMarkupCommands::projectMadeByCommandsBuilds()
{
    // Topic 10 links to topic 120 (jump) and to an anchor in it (pop-up);
    // topic 120 holds the anchor.
    m_form->Doc.WindowDefs = {"proc4=\"Steps\",,0"};
    setText(QStringLiteral("See "));
    // Caret at the end of "See ", with nothing selected, so the topic's title becomes the hotspot.
    select(4, 0);
    m_form->grid->setCurrentIndex(m_form->gridModel->index(1, 0));
    onDialog<TLinkBox>([](TLinkBox* box) {
        QTest::keyClicks(box->awindow->lineEdit(), QStringLiteral("proc4"));
        clickOk(box->Buttons);
    });
    // Row 1 (topic 120) is preselected, and the window typed into the dialog gives >proc4 in the
    // marker.
    m_form->LinkItem->trigger();
    editor()->setFocus();
    QTest::keyClicks(editor(), QStringLiteral(" and "));
    QTest::keyClicks(editor(), QStringLiteral("steps"));
    // Selects the last five characters, steps, as the second hotspot.
    select(int(editor()->plainText().size()) - 5, 5);
    onDialog<TLinkBox>([](TLinkBox* box) {
        // Picks the second item of loc, ticks pop, and types the anchor name, giving the marker
        // [link=step2].
        choose(box->loc, 1);
        box->pop->setFocus();
        QTest::keyClick(box->pop, Qt::Key_Space);
        QTest::keyClicks(box->topicedit, QStringLiteral("step2"));
        clickOk(box->Buttons);
    });
    m_form->LinkBtn->trigger();
    QCOMPARE(editor()->plainText(),
             QStringLiteral("See Printing a report[href=120>proc4] and steps[link=step2]"));

    m_form->grid->setCurrentIndex(m_form->gridModel->index(1, 0));
    // Opens topic 120, the grid's current row, in the editor; CurrentTopic is its index, 1.
    m_form->OpenTopicAct->trigger();
    QCOMPARE(m_form->Doc.CurrentTopic, 1);
    editor()->setFocus();
    QTest::keyClicks(editor(), QStringLiteral("Step two "));
    m_prompter->answerInput(QStringLiteral("step2"));
    // With the caret at the end of the typed text and no selection, the anchor marker named step2
    // is appended.
    m_form->AnchorItem->trigger();

    // Saved and read again.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("links.qlp"));
    m_prompter->answerSaveFile(path);
    // FileSaveAs takes its path from the scripted save answer.
    QVERIFY(m_form->FileSaveAs());
    TProjectDocument doc;
    // The builds below read a separately loaded copy, so they see only what was saved.
    QCOMPARE(doc.LoadProject(path).status, TProjectDocument::LoadStatus::Loaded);

    // The WinHelp topic file: strike-out or underlined hotspots, each with
    // its hidden target; the anchor as a context-string footnote.
    LogLines log;
    // Joined with CR LF. The split on \n below therefore leaves a \r at the end of each line,
    // which is why body appends one.
    const QByteArray topicFile = buildTopicFile(doc.Topics, log).join("\r\n");
    // Only the findings about keywords: every link found its topic.
    QCOMPARE(log.lines, QByteArrayList({"   - Topic \"Welcome\" has no keywords.",
                                        "   - Topic \"Printing a report\" has no keywords."}));
    log.lines.clear();
    const QByteArrayList lines = topicFile.split('\n');
    // The body lines byte for byte, in the text size the editor gave them.
    const QByteArray lineStart = "\\deflang1033\\pard\\plain\\f0\\fs";
    // Reads the digits after the first body line's \fs. For \fs20, fs becomes "\fs20" and every
    // \fsN in the expected lines is replaced with it.
    const qsizetype sizeAt = topicFile.indexOf(lineStart) + lineStart.size();
    QByteArray fs = "\\fs";
    for (qsizetype i = sizeAt; i < topicFile.size() && std::isdigit(uchar(topicFile[i])); ++i)
        fs += topicFile[i];
    auto body = [&fs](QByteArray line) { return line.replace("\\fsN", fs) + '\r'; };
    // cf1 is green and cf2 red in the colour table checked below. The jump is struck out and the
    // pop-up underlined, and each marker becomes hidden text after its hotspot.
    QVERIFY2(lines.contains(body("\\deflang1033\\pard\\plain\\f0\\fsN See \\cf1\\strike Printing a "
                                 "report\\plain\\f0\\fsN\\cf2 {\\v qlry120>proc4}\\plain\\f0\\fsN  "
                                 "and \\cf1\\ul steps\\plain\\f0\\fsN\\cf2 {\\v step2}")),
             topicFile.constData());
    QVERIFY2(lines.contains(
                 body("\\deflang1033\\pard\\plain\\f0\\fsN Step two \\cf2 #{\\footnote step2}")),
             topicFile.constData());
    // The colour table lists black, green and red in that order, which fixes the meaning of cf1
    // and cf2.
    QVERIFY(topicFile.contains("{\\colortbl\\red0\\green0\\blue0;\\red0\\green128\\blue0;"
                               "\\red255\\green0\\blue0;}"));

    // The HTML pages link to the topic's page and to the anchor in it.
    HtmlPageSettings settings;
    settings.exportFolder = dir.path();
    settings.projectFolder = dir.path();
    // The run callback does nothing and returns false.
    settings.run = [](const QString&, const QString&, const QStringList&) { return false; };
    HtmlPageWriter pages(doc, settings, log);
    const QByteArray first = pages.BuildTopicPage(0);
    const QByteArray font = "<FONT FACE=\"Arial\" COLOR=\"#";
    // Each hotspot is a green font with a link to help120.html, the pop-up to its #step2 anchor.
    // The first marker remains as an empty red font.
    QVERIFY2(first.contains("See " + font +
                            "008000\" SIZE=\"3\"><A HREF=\"help120.html\">Printing a "
                            "report</FONT>" +
                            font + "000000\" SIZE=\"3\"></A></FONT>" + font +
                            "FF0000\" SIZE=\"3\"></FONT>" + font +
                            "000000\" SIZE=\"3\"> and </FONT>" + font +
                            "008000\" SIZE=\"3\"><A HREF=\"help120.html#step2\">steps</FONT>" +
                            font + "000000\" SIZE=\"3\"></A></FONT>"),
             first.constData());
    const QByteArray second = pages.BuildTopicPage(1);
    QVERIFY2(second.contains("<A NAME=\"step2\"></A>"), second.constData());
    // The keyword findings were cleared above, so anything logged here came from the HTML pages.
    QVERIFY2(log.lines.isEmpty(), log.lines.join('\n').constData());
}

// QTEST_MAIN provides the QApplication and runs each slot between init and cleanup.
QTEST_MAIN(TestMarkupCommands)
#include "tst_markupcmds.moc"
