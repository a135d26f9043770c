/*
 * Checks the Project menu's check command from end to end. A two-topic project is written to a
 * temporary folder, opened in the main form, and the command is triggered. The test compares the
 * problem lines shown in the error log and double-clicks them to reach the topic and selection
 * each one names. Each run gets new settings, a scripted prompter, a temporary folder and a form
 * from init(). cleanup() destroys the form before it checks that every scripted answer was used.
 */
#include "document/projectfile.h"
#include "editing/ui/srichedit.h"
#include "mainwindow/main.h"
#include "scriptedprompter.h"
#include "standins.h"
#include "winhelp/ui/errorlog.h"

#include <QAction>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>

namespace
{

// A topic text with a one-font, one-colour header at fs22 that ends with a \par.
QByteArray rtfOf(const QByteArray& body)
{
    return "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss Arial;}}\r\n"
           "{\\colortbl\\red0\\green0\\blue0;}\r\n"
           "\\deflang1033\\pard\\plain\\f0\\fs22 " +
           body + "\r\n\\par }\r\n";
}

// The context string is derived from the ID, so the check's reports can be led back to topics 10
// and 20.
std::unique_ptr<TTopic> makeTopic(qint32 id, const char* title, const char* keywords,
                                  const QByteArray& body)
{
    auto t = std::make_unique<TTopic>();
    t->SetNumber(id);
    t->ContextString = defaultContextString(id);
    t->Title = title;
    t->Keywords = keywords;
    t->Text = rtfOf(body);
    return t;
}

// Where a user double-clicks to hit a line of the log.
QPoint pointOfLine(QPlainTextEdit* memo, int line)
{
    // Log line numbers are block numbers in the memo's document.
    QTextCursor cursor(memo->document()->findBlockByNumber(line));
    // Three characters into the line, so the centre of the cursor rectangle falls on the line's
    // text.
    cursor.movePosition(QTextCursor::Right, QTextCursor::MoveAnchor, 3);
    return memo->cursorRect(cursor).center();
}

} // namespace

class TestCheckCommands : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void checkListsProblemsAndLeadsToThem();

private:
    std::unique_ptr<TempSettings> m_settings;
    std::unique_ptr<ScriptedPrompter> m_prompter;
    std::unique_ptr<QTemporaryDir> m_dir;
    // Declared last so it is destroyed first; it holds references to the settings store and the
    // prompter.
    std::unique_ptr<TMainForm> m_form;
};

void TestCheckCommands::init()
{
    m_settings = std::make_unique<TempSettings>();
    m_prompter = std::make_unique<ScriptedPrompter>();
    m_dir = std::make_unique<QTemporaryDir>();
    // The form borrows the settings store and the prompter, so both must outlive it.
    m_form = std::make_unique<TMainForm>(m_settings->store(), *m_prompter);
    m_form->show();
}

void TestCheckCommands::cleanup()
{
    // The form goes first, so anything it asks while closing is counted before allAnswered() is
    // checked.
    m_form.reset();
    QVERIFY2(m_prompter->allAnswered(), "a scripted answer was not asked for");
}

void TestCheckCommands::checkListsProblemsAndLeadsToThem()
{
    // Three kinds of problem: a topic without keywords, a link to a missing
    // topic (the second of two alike), an image that is nowhere.
    TProjectData data;
    // "[href=20]" resolves, and the escaped braces form the "{bmc nowhere.bmp}" image reference
    // that the check reports.
    data.Topics.Add(makeTopic(10, "Start", "start", "Go [href=20] and \\{bmc nowhere.bmp\\}"));
    // No keywords gives the one warning. "[href=10]" resolves, and the two "[href=99]" links on
    // separate paragraphs give two identical errors.
    data.Topics.Add(
        makeTopic(20, "Second", "", "Back [href=10], [href=99] here,\r\n\\par then [href=99]"));
    const QString path = m_dir->filePath(QStringLiteral("p.qlp"));
    // An empty string from writeProjectFile means the file was written.
    QCOMPARE(writeProjectFile(path, data), QString());
    m_form->FormShow({path});

    // The command is in the Project menu.
    QMenu* project = nullptr;
    // The menu is looked up by its caption, mnemonic included, so the test also fixes where the
    // command sits.
    for (QAction* menu : m_form->menuBar()->actions())
        if (menu->text() == QStringLiteral("&Project"))
            project = menu->menu();
    QVERIFY(project);
    QVERIFY(project->actions().contains(m_form->CheckProjectItem));
    QVERIFY(m_form->CheckProjectItem->isEnabled());
    m_form->CheckProjectItem->trigger();

    // The log may appear after the trigger returns, so the test waits for it.
    QTRY_VERIFY(m_form->ErrorBox->isVisible());
    // One line per problem, "file:ID: kind: message (title)", grouped by topic: topic 10's error
    // comes first, and topic 20's warning precedes its errors. A summary with the counts comes
    // last.
    QCOMPARE(
        m_form->ErrorBox->lines(),
        (QStringList{QStringLiteral("p.qlp:10: error: image \"nowhere.bmp\" is neither beside the "
                                    "project nor in a bitmap folder (Start)"),
                     QStringLiteral("p.qlp:20: warning: topic has no keywords (Second)"),
                     QStringLiteral("p.qlp:20: error: link \"[href=99]\": no topic has the ID 99 "
                                    "(Second)"),
                     QStringLiteral("p.qlp:20: error: link \"[href=99]\": no topic has the ID 99 "
                                    "(Second)"),
                     QStringLiteral("p.qlp: 3 errors, 1 warning")}));

    // A double-click on the second broken link shows its topic with that
    // link selected, not the first one alike.
    QPlainTextEdit* memo = m_form->ErrorBox->Memo;
    QTest::mouseDClick(memo->viewport(), Qt::LeftButton, {}, pointOfLine(memo, 3));
    // Index 1 is topic 20, the second topic added.
    QCOMPARE(m_form->Doc.CurrentTopic, 1);
    // Page 0 of the notebook is the text page.
    QCOMPARE(m_form->Notebook1->currentIndex(), 0);
    QTextCursor selected = m_form->RichEdit1->textCursor();
    QCOMPARE(selected.selectedText(), QStringLiteral("[href=99]"));
    // The selection must start at the last "[href=99]", which shows the log line tracks which
    // occurrence it means.
    QCOMPARE(selected.selectionStart(),
             int(m_form->RichEdit1->plainText().lastIndexOf(QStringLiteral("[href=99]"))));

    // The image of the first topic.
    QTest::mouseDClick(memo->viewport(), Qt::LeftButton, {}, pointOfLine(memo, 0));
    QCOMPARE(m_form->Doc.CurrentTopic, 0);
    QCOMPARE(m_form->RichEdit1->textCursor().selectedText(), QStringLiteral("{bmc nowhere.bmp}"));

    // A property problem shows the topic; the summary line leads nowhere.
    QTest::mouseDClick(memo->viewport(), Qt::LeftButton, {}, pointOfLine(memo, 1));
    // The keyword warning has no text to select, yet it still switches to topic 20.
    QCOMPARE(m_form->Doc.CurrentTopic, 1);
    QTest::mouseDClick(memo->viewport(), Qt::LeftButton, {}, pointOfLine(memo, 4));
    // The summary line leaves the current topic where it was.
    QCOMPARE(m_form->Doc.CurrentTopic, 1);

    // Once a build has written other lines, a double-click leads nowhere.
    m_form->ErrorBox->Clear();
    m_form->ErrorBox->AddLogLine("something else\nand more\nand more\nand more");
    QTest::mouseDClick(memo->viewport(), Qt::LeftButton, {}, pointOfLine(memo, 0));
    // Still topic 1 from the previous click: nothing changed.
    QCOMPARE(m_form->Doc.CurrentTopic, 1);
}

QTEST_MAIN(TestCheckCommands)
#include "tst_checkcmds.moc"
