// The search window and the find and replace commands, driven as the author
// drives them: keys in the window's fields, clicks on its buttons, F3 and F4.
#include "document/topic.h"
#include "editing/ui/searchbox.h"
#include "editing/ui/srichedit.h"
#include "mainwindow/main.h"
#include "scriptedprompter.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

namespace
{

const QString kEnd = QStringLiteral("message: Quillory: Reached the end of the file.");

QByteArray topicRtf(const QByteArray& text)
{
    return "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman"
           "\\fcharset2 Symbol;}}\r\n{\\colortbl\\red0\\green0\\blue0;}\r\n"
           "\\deflang1033\\pard\\plain\\f0\\fs22 " +
           text + "\r\n\\par }\r\n";
}

} // namespace

class TestFindCommands : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void searchWindow();
    void findNext();
    void wholeWords();
    void replace();
    void replaceAll_data();
    void replaceAll();
    void replaceAllTopics();

private:
    Tsearchbox* box() const { return m_form->searchbox; }
    TSRichEdit* editor() const { return m_form->RichEdit1; }
    void setText(const QString& text);
    // Opens the window from the toolbar command and types the entries.
    void enter(const QString& find, const QString& replace = {});
    void expectEnd() { m_prompter->answerMessage(Prompter::Ok); }
    QString selected() const { return editor()->textCursor().selectedText(); }
    // A click on the box itself; the check box is wider than its text.
    static void check(QCheckBox* c)
    {
        QTest::mouseClick(c, Qt::LeftButton, {}, {8, c->height() / 2});
    }

    std::unique_ptr<TempSettings> m_settings;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<TMainForm> m_form;
};

void TestFindCommands::init()
{
    m_settings = std::make_unique<TempSettings>();
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_form = std::make_unique<TMainForm>(m_settings->store(), *m_prompter);
    m_form->show();
    m_form->FormShow({});
}

void TestFindCommands::cleanup()
{
    m_form.reset();
    QVERIFY2(m_prompter->allAnswered(), "a scripted answer was not asked for");
}

void TestFindCommands::setText(const QString& text)
{
    editor()->selectAll();
    editor()->insertPlainText(text);
    editor()->setSelection(0, 0);
    m_form->Doc.SetModified(false);
}

void TestFindCommands::enter(const QString& find, const QString& replace)
{
    m_form->FindAct->trigger();
    QVERIFY(box()->isVisible());
    box()->find->clear();
    QTest::keyClicks(box()->find, find);
    box()->replace->clear();
    QTest::keyClicks(box()->replace, replace);
}

void TestFindCommands::searchWindow()
{
    // One window for the program's life, above the main window, not modal.
    QCOMPARE(box()->parentWidget(), m_form.get());
    QVERIFY(!box()->isModal());
    QCOMPARE(box()->windowTitle(), QStringLiteral("Search"));
    QStringList captions;
    for (QLabel* l : box()->findChildren<QLabel*>())
        captions << l->text();
    for (QAbstractButton* b : {static_cast<QAbstractButton*>(box()->FindBtn),
                               static_cast<QAbstractButton*>(box()->ReplaceBtn),
                               static_cast<QAbstractButton*>(box()->ReplaceAllBtn),
                               static_cast<QAbstractButton*>(box()->CancelBtn),
                               static_cast<QAbstractButton*>(box()->matchcase),
                               static_cast<QAbstractButton*>(box()->wholeword),
                               static_cast<QAbstractButton*>(box()->all)})
        captions << b->text();
    QCOMPARE(captions,
             QStringList({"Find what:", "Replace with:", "Find", "Replace", "Replace All", "Cancel",
                          "Case Sensitive", "Whole words only", "All topics in project"}));
    QCOMPARE(m_form->FindAct->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    QVERIFY(m_form->FindAct->isEnabled() && m_form->FindNextAct->isEnabled() &&
            m_form->ReplaceAct->isEnabled());

    // The selected text becomes the search string while there is none.
    setText(QStringLiteral("alpha beta gamma"));
    editor()->setSelection(6, 4);
    m_form->FindAct->trigger();
    QVERIFY(box()->isVisible());
    QCOMPARE(box()->find->text(), QStringLiteral("beta"));
    QVERIFY(QTest::qWaitForWindowActive(box()));
    QCOMPARE(QApplication::focusWidget(), box()->find);

    // "All topics in project" leaves only Replace All.
    check(box()->all);
    QVERIFY(!box()->FindBtn->isEnabled() && !box()->ReplaceBtn->isEnabled());
    QVERIFY(box()->ReplaceAllBtn->isEnabled());
    check(box()->all);
    QVERIFY(box()->FindBtn->isEnabled() && box()->ReplaceBtn->isEnabled());

    // Esc closes; the entries stay, and a selection no longer replaces them.
    QTest::keyClick(box()->find, Qt::Key_Escape);
    QVERIFY(!box()->isVisible());
    editor()->setSelection(0, 5);
    m_form->FindAct->trigger();
    QCOMPARE(box()->find->text(), QStringLiteral("beta"));

    // A button closes the window first, then acts on the editor.
    box()->find->clear();
    QTest::keyClicks(box()->find, QStringLiteral("GAMMA"));
    QTest::mouseClick(box()->FindBtn, Qt::LeftButton);
    QVERIFY(!box()->isVisible());
    QCOMPARE(selected(), QStringLiteral("gamma"));
    QCOMPARE(m_form->searchbox, box()); // still the same window
}

void TestFindCommands::findNext()
{
    setText(QStringLiteral("one two one two one"));
    enter(QStringLiteral("two"));
    QTest::keyClick(box(), Qt::Key_Escape);
    // From the properties page: the text page comes back with the find.
    m_form->Notebook1->setCurrentIndex(1);
    m_form->FindNextAct->trigger();
    QCOMPARE(m_form->Notebook1->currentIndex(), 0);
    QCOMPARE(editor()->selectionStart(), 4);
    QCOMPARE(selected(), QStringLiteral("two"));
    m_form->FindNextAct->trigger();
    QCOMPARE(editor()->selectionStart(), 12);
    // After the last one: the end message, the selection as it was, no wrap.
    expectEnd();
    m_form->FindNextAct->trigger();
    QCOMPARE(m_prompter->asked().last(), kEnd);
    QCOMPARE(m_prompter->lastIcon(), Prompter::Icon::Information);
    QCOMPARE(editor()->selectionStart(), 12);
    QCOMPARE(editor()->selectionLength(), 3);
    QVERIFY(m_form->SearchEnd);
    // Letter case counts only when asked.
    box()->find->setText(QStringLiteral("ONE"));
    editor()->setSelection(0, 0);
    m_form->FindNextAct->trigger();
    QCOMPARE(editor()->selectionStart(), 0);
    box()->matchcase->setChecked(true);
    expectEnd();
    m_form->FindNextAct->trigger();
    QCOMPARE(editor()->selectionStart(), 0);
    QCOMPARE(editor()->selectionLength(), 3);
    QVERIFY(!m_form->Doc.isModified());
}

void TestFindCommands::wholeWords()
{
    setText(QStringLiteral("word, a word and\nword"));
    enter(QStringLiteral("word"));
    check(box()->wholeword);
    QTest::mouseClick(box()->FindBtn, Qt::LeftButton);
    // Only the one with a blank on both sides; the blanks are selected too.
    QCOMPARE(editor()->selectionStart(), 7);
    QCOMPARE(selected(), QStringLiteral(" word "));
    setText(QStringLiteral("word, word"));
    expectEnd();
    m_form->FindNextAct->trigger();
    QCOMPARE(m_prompter->asked().last(), kEnd);
}

void TestFindCommands::replace()
{
    setText(QStringLiteral("cat dog cat dog cat"));
    editor()->setSelection(2, 0);
    enter(QStringLiteral("cat"), QStringLiteral("cow"));
    // Nothing selected: the next one is replaced at once and the one after
    // it selected.
    QTest::mouseClick(box()->ReplaceBtn, Qt::LeftButton);
    QCOMPARE(editor()->toPlainText(), QStringLiteral("cat dog cow dog cat"));
    QCOMPARE(editor()->selectionStart(), 16);
    QCOMPARE(selected(), QStringLiteral("cat"));
    QVERIFY(m_form->Doc.isModified());
    // F4 replaces the selected occurrence; at the end the message.
    expectEnd();
    m_form->ReplaceAct->trigger();
    QCOMPARE(editor()->toPlainText(), QStringLiteral("cat dog cow dog cow"));
    QCOMPARE(m_prompter->asked().last(), kEnd);
    // An author's own selection of the word in whole-word mode takes the
    // replacement as it is, without doubled blanks.
    box()->wholeword->setChecked(true);
    editor()->setSelection(0, 3);
    expectEnd();
    m_form->ReplaceAct->trigger();
    QCOMPARE(editor()->toPlainText(), QStringLiteral("cow dog cow dog cow"));
    // Found in whole-word mode, the blanks go with it.
    box()->find->setText(QStringLiteral("dog"));
    box()->replace->setText(QStringLiteral("pig"));
    editor()->setSelection(0, 0);
    m_form->ReplaceAct->trigger();
    QCOMPARE(editor()->toPlainText(), QStringLiteral("cow pig cow dog cow"));
    QCOMPARE(selected(), QStringLiteral(" dog "));
}

void TestFindCommands::replaceAll_data()
{
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replace");
    QTest::addColumn<int>("caret");
    QTest::addColumn<QString>("result"); // empty: nothing happens, no message
    QTest::addColumn<int>("end");        // the caret afterwards

    const QString text = QStringLiteral("Ab ab\nab xab");
    QTest::newRow("from the caret on") << "ab"
                                       << "c" << 2 << "Ab c\nc xc" << 9;
    QTest::newRow("holding the search string") << "ab"
                                               << "abab" << 0 << "abab abab\nabab xabab" << 20;
    QTest::newRow("none after the caret") << "ab"
                                          << "c" << 11 << text << 11;
    QTest::newRow("same text") << "ab"
                               << "ab" << 0 << "" << 0;
    QTest::newRow("empty search string") << ""
                                         << "x" << 0 << "" << 0;
    QTest::newRow("differs in case only") << "ab"
                                          << "AB" << 0 << "AB AB\nAB xAB" << 12;
}

void TestFindCommands::replaceAll()
{
    QFETCH(QString, find);
    QFETCH(QString, replace);
    QFETCH(int, caret);
    QFETCH(QString, result);
    QFETCH(int, end);
    const QString text = QStringLiteral("Ab ab\nab xab");
    setText(text);
    editor()->setSelection(caret, 0);
    enter(find, replace);
    if (!result.isEmpty())
        expectEnd();
    QTest::mouseClick(box()->ReplaceAllBtn, Qt::LeftButton);
    QVERIFY(!box()->isVisible());
    if (result.isEmpty()) {
        QCOMPARE(editor()->toPlainText(), text);
        QVERIFY(m_prompter->asked().isEmpty());
        return;
    }
    QCOMPARE(editor()->toPlainText(), result);
    QCOMPARE(m_prompter->asked(), QStringList{kEnd}); // once
    QCOMPARE(editor()->selectionStart(), end);
    QCOMPARE(editor()->selectionLength(), 0);
    QCOMPARE(m_form->Doc.isModified(), result != text);
    // One undo step.
    if (result != text) {
        editor()->undo();
        QCOMPARE(editor()->toPlainText(), text);
    }
}

void TestFindCommands::replaceAllTopics()
{
    TTopicList& topics = m_form->Doc.Topics;
    topics.Get(0)->Text = topicRtf("par one \\b par\\plain\\f0\\fs22  two");
    for (const QByteArray& text : {topicRtf("no match here"), topicRtf("one par")}) {
        auto topic = std::make_unique<TTopic>();
        topic->Text = text;
        topics.Add(std::move(topic));
    }
    m_form->FillTopicGrid(false);
    m_form->ShowTopic(0);
    m_form->Doc.SetModified(false);
    // An edit not yet stored counts.
    editor()->setSelection(0, 0);
    editor()->insertPlainText(QStringLiteral("par "));
    m_form->Doc.SetModified(false);

    enter(QStringLiteral("zzz"), QStringLiteral("x"));
    check(box()->all);
    m_prompter->answerMessage(Prompter::Ok);
    QTest::mouseClick(box()->ReplaceAllBtn, Qt::LeftButton);
    QCOMPARE(m_prompter->asked().last(),
             QStringLiteral("message: Quillory: 0 occurrences replaced."));
    QVERIFY(!m_form->Doc.isModified());

    m_form->FindAct->trigger();
    QVERIFY(box()->all->isChecked());
    box()->find->setText(QStringLiteral("PAR"));
    box()->replace->setText(QStringLiteral("row"));
    m_prompter->answerMessage(Prompter::Ok);
    QTest::mouseClick(box()->ReplaceAllBtn, Qt::LeftButton);
    QCOMPARE(m_prompter->asked().last(),
             QStringLiteral("message: Quillory: 4 occurrences replaced."));
    QVERIFY(m_form->Doc.isModified());
    QCOMPARE(topics.Get(0)->Text, topicRtf("row row one \\b row\\plain\\f0\\fs22  two"));
    QCOMPARE(topics.Get(1)->Text, topicRtf("no match here"));
    QCOMPARE(topics.Get(2)->Text, topicRtf("one row"));
    // The editor shows the current topic's new text.
    QCOMPARE(editor()->toPlainText(), QStringLiteral("row row one row two"));
    QCOMPARE(m_form->Doc.CurrentTopic, 0);
}

QTEST_MAIN(TestFindCommands)
#include "tst_findcmds.moc"
