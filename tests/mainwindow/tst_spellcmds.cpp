/*
 * Drives the main window's spell-check (F7) and thesaurus (F8) commands through real key presses
 * in the editor, and answers each modal box from inside a handler. Each test gets a fresh settings
 * store, scripted prompter and main form from init. cleanup destroys the form before it checks
 * that the prompter used every scripted answer. pressAndAnswer makes the form active, registers
 * the handler for the box type the key should open, sends the key, and then verifies the handler
 * ran. Message answers are queued on the prompter before the key press, because the prompts come
 * while the command is running.
 */
#include "editing/ui/srichedit.h"
#include "mainwindow/main.h"
#include "modal.h"
#include "scriptedprompter.h"
#include "spelling/speller.h"
#include "spelling/ui/spellbox.h"
#include "spelling/ui/thesbox.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

class TestSpellCommands : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void spellCheckTheTopic();
    void changeAllGoesOnThroughTheOtherTopics();
    void thesaurusReplacesTheWord();

private:
    void typeText(const QString& text);
    // Presses the key in the editor as the user would, in the active window,
    // and runs `act` on the modal window of type T it opens.
    template <typename T> void pressAndAnswer(Qt::Key key, std::function<void(T&)> act)
    {
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form.get()));
        bool shown = false;
        // The handler is registered before the key press because the box is modal: keyClick
        // returns only after the box closes, so the flag checked next tells whether a box of type
        // T appeared at all.
        onModal<T>(this, act, &shown);
        QTest::keyClick(m_form->RichEdit1, key);
        QVERIFY(shown);
    }

    // Declared before the form, which is built from the store and the prompter; members are
    // destroyed in reverse order, so the form goes first.
    std::unique_ptr<TempSettings> m_settings;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<TMainForm> m_form;
};

void TestSpellCommands::initTestCase()
{
    // Every expectation below (the unknown words, the suggestion "The", the thesaurus entries)
    // depends on this dictionary, so the whole case is skipped without it.
    if (!availableSpellLanguages().contains(QStringLiteral("en_US")))
        QSKIP("the en_US Hunspell dictionary (hunspell-en-us) is not installed");
}

void TestSpellCommands::init()
{
    m_settings = std::make_unique<TempSettings>();
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_form = std::make_unique<TMainForm>(m_settings->store(), *m_prompter);
    m_form->show();
    m_form->FormShow({});
}

void TestSpellCommands::cleanup()
{
    // The form is destroyed first, so anything it asks while closing is counted before allAnswered
    // is checked.
    m_form.reset();
    QVERIFY2(m_prompter->allAnswered(), "a scripted answer was not asked for");
}

void TestSpellCommands::typeText(const QString& text)
{
    // Focus must be in the editor, or the typed keys would go elsewhere.
    m_form->RichEdit1->setFocus();
    QTest::keyClicks(m_form->RichEdit1, text);
}

void TestSpellCommands::spellCheckTheTopic()
{
    // The text has two misspellings, a bracketed link tag and an unknown name; the reported words
    // on the next lines show that the tag is never offered as a misspelling.
    typeText(QStringLiteral("Teh quick brwon fox [href=12] jumps Quillory"));
    m_form->RichEdit1->moveCursor(QTextCursor::Start);
    QStringList shown, firstSuggestions;
    // One Ok answers the completion message that is shown once Add closes the box.
    m_prompter->answerMessage(Prompter::Ok);
    // Inside one box: Change replaces "Teh" with the ChangeTo text and moves on, Ignore skips
    // "brwon", and Add stores "Quillory" and ends the check because no words are left.
    pressAndAnswer<TSpellBox>(Qt::Key_F7, [&](TSpellBox& box) {
        shown << box.word();
        firstSuggestions << box.Suggestions->item(0)->text();
        QCOMPARE(box.ChangeTo->text(), QStringLiteral("The"));
        box.ChangeBtn->click();
        shown << box.word();
        box.IgnoreBtn->click();
        shown << box.word();
        box.AddBtn->click();
        QVERIFY(!box.isVisible());
    });
    QCOMPARE(shown, QStringList({"Teh", "brwon", "Quillory"}));
    QCOMPARE(firstSuggestions, QStringList{"The"});
    QCOMPARE(m_prompter->asked().last(),
             QStringLiteral("message: Quillory: The spelling check is complete."));
    QCOMPARE(m_form->RichEdit1->toPlainText(),
             QStringLiteral("The quick brwon fox [href=12] jumps Quillory"));
    QVERIFY(m_form->Doc.isModified());

    // The added word is in the word list beside the settings, for the next run.
    QFile words(QDir(m_settings->store().folder()).filePath(QStringLiteral("user.dic")));
    QVERIFY(words.open(QIODevice::ReadOnly));
    QCOMPARE(words.readAll(), QByteArray("Quillory\n"));

    // One undo takes the change back, formatting and all.
    m_form->RichEdit1->undo();
    QCOMPARE(m_form->RichEdit1->toPlainText(),
             QStringLiteral("Teh quick brwon fox [href=12] jumps Quillory"));

    // "brwon" was ignored for that check only; Ignore All lasts the session.
    m_form->RichEdit1->moveCursor(QTextCursor::Start);
    pressAndAnswer<TSpellBox>(Qt::Key_F7, [&](TSpellBox& box) {
        QCOMPARE(box.word(), QStringLiteral("Teh"));
        box.IgnoreAllBtn->click();
        QCOMPARE(box.word(), QStringLiteral("brwon"));
        // Cancel ends the check with no completion message; none is scripted, and an unscripted
        // message would fail the test.
        box.CancelBtn->click();
    });
    m_form->RichEdit1->moveCursor(QTextCursor::Start);
    // A third run starts at "brwon", which shows that Ignore All outlasted the run it was given
    // in.
    pressAndAnswer<TSpellBox>(Qt::Key_F7, [&](TSpellBox& box) {
        QCOMPARE(box.word(), QStringLiteral("brwon"));
        box.CancelBtn->click();
    });
}

void TestSpellCommands::changeAllGoesOnThroughTheOtherTopics()
{
    typeText(QStringLiteral("We recieve mail."));
    // AddBtnClick adds a second topic, and the next typed text goes into it; FirstBtnClick then
    // shows the first topic again.
    m_form->AddBtnClick();
    typeText(QStringLiteral("They recieve it too."));
    m_form->FirstBtnClick();
    m_form->RichEdit1->moveCursor(QTextCursor::Start);
    // Yes answers the question about going on to the other topics, and Ok answers the completion
    // message.
    m_prompter->answerMessage(Prompter::Yes).answerMessage(Prompter::Ok);
    pressAndAnswer<TSpellBox>(Qt::Key_F7, [&](TSpellBox& box) {
        QCOMPARE(box.word(), QStringLiteral("recieve"));
        box.ChangeTo->setText(QStringLiteral("receive"));
        box.ChangeAllBtn->click();
        QVERIFY(!box.isVisible());
    });
    QVERIFY(m_prompter->asked()[0].contains(QStringLiteral("Continue with the other topics")));
    // The check ended in the second topic, changed without asking again.
    QCOMPARE(m_form->Doc.CurrentTopic, 1);
    QCOMPARE(m_form->RichEdit1->toPlainText(), QStringLiteral("They receive it too."));
    m_form->FirstBtnClick();
    QCOMPARE(m_form->RichEdit1->toPlainText(), QStringLiteral("We receive mail."));
}

void TestSpellCommands::thesaurusReplacesTheWord()
{
    typeText(QStringLiteral("the quick fox"));
    QTextCursor cursor = m_form->RichEdit1->textCursor();
    // Position 6 lies between "qu" and "ick" (t=0, h=1, e=2, blank=3, q=4, u=5), so the command
    // has to find the whole word around the cursor.
    cursor.setPosition(6); // inside "quick"
    m_form->RichEdit1->setTextCursor(cursor);
    pressAndAnswer<TThesBox>(Qt::Key_F8, [&](TThesBox& box) {
        QCOMPARE(box.LookedUp->text(), QStringLiteral("quick"));
        QVERIFY(box.Meanings->count() >= 2);
        // Matching by start is enough to find an entry that begins with "fast"; selecting it fills
        // ReplaceWith.
        const auto fast = box.Synonyms->findItems(QStringLiteral("fast"), Qt::MatchStartsWith);
        QVERIFY(!fast.isEmpty());
        box.Synonyms->setCurrentItem(fast.first());
        QCOMPARE(box.ReplaceWith->text(), QStringLiteral("fast"));
        box.ReplaceBtn->click();
    });
    QCOMPARE(m_form->RichEdit1->toPlainText(), QStringLiteral("the fast fox"));
}

QTEST_MAIN(TestSpellCommands)
#include "tst_spellcmds.moc"
