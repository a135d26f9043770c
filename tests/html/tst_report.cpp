/*
 * Qt tests for the project report: the HTML and tab-separated bytes BuildReport makes from topics,
 * columns and a labels flag; the TReportBox dialog's defaults, file browsing and drag reordering
 * of columns; the main window's report command; and the command-line tool's --report option.
 * Dialog tests script a ScriptedPrompter by setting each answer before the click that asks for it.
 * Where a test ends with allAnswered, that call checks every scripted answer was used. Each _data
 * slot supplies rows to the slot of the same name through QFETCH and QTEST.
 */
#include "html/report.h"
#include "html/ui/reportbox.h"
#include "mainwindow/main.h"
#include "scriptedprompter.h"

#include <QCheckBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

class TestReport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void report_data();
    void report();
    void dialogStartsAndNeedsAFile();
    void browseFilterFollowsType_data();
    void browseFilterFollowsType();
    void draggingReordersColumns();
    void commandWritesOrReportsFailure();
    void cli_data();
    void cli();
};

namespace
{

// Builds a topic with the given number, title, context string and keywords; keywords default to
// empty because most reports here leave the Keywords column unmarked.
std::unique_ptr<TTopic> topic(qint32 id, const char* title, const char* context,
                              const char* keywords = "")
{
    auto t = std::make_unique<TTopic>();
    t->Number = id;
    t->Title = title;
    t->ContextString = context;
    t->Keywords = keywords;
    return t;
}

// Keeps the initial columns in their order but clears every mark, so a report from it has rows but
// no cells.
QList<ReportColumn> noneMarked()
{
    QList<ReportColumn> columns = initialReportColumns();
    for (ReportColumn& c : columns)
        c.marked = false;
    return columns;
}

} // namespace

// HTML puts labels in TH cells and topics in TD cells, one TR each, with CRLF inside each TR; text
// ends every cell with a tab and every row with CRLF. With one topic and labels on, text gives
// "Title\tID\tContext String\t\r\n" then "Intro\t1\tqlry1\t\r\n".
void TestReport::report_data()
{
    QTest::addColumn<int>("topics");  // 0: none, 1: Intro, 2: Intro and a title with markup
    QTest::addColumn<bool>("marked"); // the first three columns, or none
    QTest::addColumn<bool>("html");
    QTest::addColumn<bool>("labels");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("the example") << 1 << true << true << true
                                 << QByteArray("<TABLE border=\"1\"><TR>\r\n"
                                               "<TH>Title</TH><TH>ID</TH><TH>Context String</TH>"
                                               "\r\n</TR><TR>\r\n"
                                               "<TD>Intro</TD><TD>1</TD><TD>qlry1</TD>"
                                               "\r\n</TR></TABLE>");
    QTest::newRow("text, labels") << 1 << true << false << true
                                  << QByteArray("Title\tID\tContext String\t\r\n"
                                                "Intro\t1\tqlry1\t\r\n");
    QTest::newRow("no topics, html") << 0 << true << true << true
                                     << QByteArray("<TABLE border=\"1\"><TR>\r\n"
                                                   "<TH>Title</TH><TH>ID</TH><TH>Context "
                                                   "String</TH>\r\n</TR></TABLE>");
    QTest::newRow("no topics, text")
        << 0 << true << false << true << QByteArray("Title\tID\tContext String\t\r\n");
    // Without labels or topics, HTML still writes the empty TABLE, while text writes no bytes at
    // all.
    QTest::newRow("no topics, no labels, html")
        << 0 << true << true << false << QByteArray("<TABLE border=\"1\"></TABLE>");
    QTest::newRow("no topics, no labels, text") << 0 << true << false << false << QByteArray();
    // With no column marked, each of the two topics still yields a row, so HTML has two empty TRs
    // and text has two bare CRLFs.
    QTest::newRow("no column, html") << 2 << false << true << false
                                     << QByteArray("<TABLE border=\"1\"><TR>\r\n\r\n</TR>"
                                                   "<TR>\r\n\r\n</TR></TABLE>");
    QTest::newRow("no column, text") << 2 << false << false << false << QByteArray("\r\n\r\n");
    // In HTML, <, >, & and the double quote become entities; the text rows below keep the same
    // title unchanged.
    QTest::newRow("markup escaped in html")
        << 2 << true << true << false
        << QByteArray("<TABLE border=\"1\"><TR>\r\n"
                      "<TD>Intro</TD><TD>1</TD><TD>qlry1</TD>\r\n</TR><TR>\r\n"
                      "<TD>Use &lt;Ctrl&gt; keys &amp; Q&amp;A</TD><TD>2</TD>"
                      "<TD>&quot;q&quot;</TD>\r\n</TR></TABLE>");
    QTest::newRow("markup unchanged in text")
        << 2 << true << false << false
        << QByteArray("Intro\t1\tqlry1\t\r\nUse <Ctrl> keys & Q&A\t2\t\"q\"\t\r\n");
}

void TestReport::report()
{
    QFETCH(int, topics);
    QFETCH(bool, marked);
    QFETCH(bool, html);
    QFETCH(bool, labels);
    // topics is a count: 1 adds Intro, 2 adds the markup title after it.
    TTopicList list;
    if (topics >= 1)
        list.Add(topic(1, "Intro", "qlry1"));
    if (topics >= 2)
        list.Add(topic(2, "Use <Ctrl> keys & Q&A", "\"q\""));
    const QByteArray out = BuildReport(list, marked ? initialReportColumns() : noneMarked(),
                                       html ? ReportType::Html : ReportType::Text, labels);
    QTEST(out, "expected");
}

// The dialog lists all ten columns, marks the first three, picks HTML with labels on, keeps the
// file field read-only and leaves Button1 disabled until BitBtn1 yields a file.
void TestReport::dialogStartsAndNeedsAFile()
{
    ScriptedPrompter prompter;
    TReportBox box(prompter);
    box.show();
    QCOMPARE(box.windowTitle(), QStringLiteral("Project Report"));
    QStringList shown, marked;
    for (int i = 0; i < box.CheckList->count(); ++i) {
        shown << box.CheckList->item(i)->text();
        if (box.CheckList->item(i)->checkState() == Qt::Checked)
            marked << box.CheckList->item(i)->text();
    }
    QCOMPARE(shown,
             QStringList({"Title", "ID", "Context String", "Keywords", "AKeywords", "Comment",
                          "Build Tag", "Window", "Browse Sequence", "Entry Macro"}));
    QCOMPARE(marked, QStringList({"Title", "ID", "Context String"}));
    QVERIFY(box.otypeHtml->isChecked());
    QVERIFY(box.labels->isChecked());
    QVERIFY(box.fname->isReadOnly());
    QVERIFY(!box.Button1->isEnabled());
    // A cancelled save dialog leaves the dialog without a file.
    prompter.answerSaveFile(std::nullopt);
    QTest::mouseClick(box.BitBtn1, Qt::LeftButton);
    QVERIFY(!box.Button1->isEnabled());
    prompter.answerSaveFile(QStringLiteral("/tmp/report.htm"));
    QTest::mouseClick(box.BitBtn1, Qt::LeftButton);
    QCOMPARE(box.fname->text(), QStringLiteral("/tmp/report.htm"));
    QVERIFY(box.Button1->isEnabled());
    // The save dialog asks before overwriting and starts with an empty name, even after a
    // cancelled first attempt.
    QVERIFY(prompter.lastFileDialog().confirmOverwrite);
    QCOMPARE(prompter.lastFileDialog().initialName, QString());
    QVERIFY(prompter.allAnswered());
}

// The filter string is the same for both types; only its index (0 text, 1 HTML) and the default
// suffix follow the chosen type.
void TestReport::browseFilterFollowsType_data()
{
    QTest::addColumn<bool>("text");
    QTest::addColumn<int>("filterIndex");
    QTest::addColumn<QString>("suffix");
    QTest::newRow("text") << true << 0 << QStringLiteral("txt");
    QTest::newRow("html") << false << 1 << QStringLiteral("htm");
}

void TestReport::browseFilterFollowsType()
{
    QFETCH(bool, text);
    ScriptedPrompter prompter;
    TReportBox box(prompter);
    box.show();
    // Away from the type and back, as a user who changes their mind.
    QTest::mouseClick(text ? box.otypeHtml : box.otypeText, Qt::LeftButton);
    QTest::mouseClick(text ? box.otypeText : box.otypeHtml, Qt::LeftButton);
    prompter.answerSaveFile(std::nullopt);
    QTest::mouseClick(box.BitBtn1, Qt::LeftButton);
    const auto& dialog = prompter.lastFileDialog();
    QCOMPARE(dialog.filter,
             QStringLiteral("Text file  (*.txt)|*.txt|HTML file  (*.htm)|*.htm; *.html"));
    QTEST(dialog.filterIndex, "filterIndex");
    QTEST(dialog.defaultSuffix, "suffix");
}

void TestReport::draggingReordersColumns()
{
    ScriptedPrompter prompter;
    TReportBox box(prompter);
    box.show();
    // Waiting for exposure gives the list real geometry, so visualItemRect returns usable points
    // for the simulated drag.
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    QListWidget* list = box.CheckList;
    auto center = [list](int row) { return list->visualItemRect(list->item(row)).center(); };
    // "Keywords" dragged onto "Title" takes its place, then is marked.
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, center(3));
    QTest::mouseMove(list->viewport(), center(2));
    QTest::mouseMove(list->viewport(), center(0));
    QCOMPARE(list->currentRow(), 0); // the selection follows the pointer
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, center(0));
    QCOMPARE(list->item(0)->text(), QStringLiteral("Keywords"));
    QCOMPARE(list->item(1)->text(), QStringLiteral("Title"));
    QCOMPARE(list->currentRow(), 0);
    QCOMPARE(list->item(0)->checkState(), Qt::Unchecked); // the mark moves with it
    // Marking the moved Keywords makes it the first column in both reports below.
    list->item(0)->setCheckState(Qt::Checked);
    // A drop on the row it came from, or a click, changes nothing.
    QTest::mousePress(list->viewport(), Qt::LeftButton, {}, center(1));
    // A 20-pixel move stays inside row 1, so the release drops on the same row.
    QTest::mouseMove(list->viewport(), center(1) + QPoint(20, 0));
    QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, center(1) + QPoint(20, 0));
    QCOMPARE(list->item(1)->text(), QStringLiteral("Title"));

    TTopicList topics;
    topics.Add(topic(1, "Intro", "qlry1", "start;welcome"));
    // columns() reports the list's current order and marks, so the header reads Keywords, Title,
    // ID, Context String.
    QCOMPARE(BuildReport(topics, box.columns(), ReportType::Text, true),
             QByteArray("Keywords\tTitle\tID\tContext String\t\r\n"
                        "start;welcome\tIntro\t1\tqlry1\t\r\n"));
    QCOMPARE(BuildReport(topics, box.columns(), ReportType::Html, false),
             QByteArray("<TABLE border=\"1\"><TR>\r\n<TD>start;welcome</TD><TD>Intro</TD>"
                        "<TD>1</TD><TD>qlry1</TD>\r\n</TR></TABLE>"));
}

void TestReport::commandWritesOrReportsFailure()
{
    // Temporary settings and the scripted prompter let the main window run without user input.
    TempSettings settings;
    ScriptedPrompter prompter;
    QTemporaryDir dir;
    TMainForm form(settings.store(), prompter);
    form.show();
    // Opens the example project so that ReportItem is enabled.
    form.FormShow({QStringLiteral(QUILLORY_EXAMPLES "/guide.qlp")});
    QAction* item = form.findChild<QAction*>(QStringLiteral("ReportItem"));
    QVERIFY(item && item->isEnabled());

    // The report command shows the dialog modally, so trigger blocks; the zero-delay timer runs
    // the clicks inside that modal loop. The clicks choose text, browse to the scripted path and
    // press Button1.
    auto run = [&](const QString& path, bool fails) {
        prompter.answerSaveFile(path);
        // Only a failed write expects a message box, answered Ok.
        if (fails)
            prompter.answerMessage(Prompter::Ok);
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<TReportBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            QTest::mouseClick(box->otypeText, Qt::LeftButton);
            QTest::mouseClick(box->BitBtn1, Qt::LeftButton);
            QTest::mouseClick(box->Button1, Qt::LeftButton);
            // After a failure the dialog is still open; rejecting it ends the modal loop so
            // trigger returns.
            if (box->isVisible())
                box->reject();
        });
        item->trigger();
    };
    const QString good = dir.filePath(QStringLiteral("topics.txt"));
    run(good, false);
    QFile file(good);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray written = file.readAll();
    // Text output with labels; the example project's first topic is number 10.
    QVERIFY(written.startsWith("Title\tID\tContext String\t\r\n"
                               "Welcome to the Quillory Guide\t10\tqlry10\t\r\n"));

    // A folder that does not exist: the file layer's message, nothing written.
    const QString bad = dir.filePath(QStringLiteral("missing/topics.txt"));
    run(bad, true);
    // The last prompt is the failure message, which must carry the file layer's text.
    QVERIFY(prompter.asked().last().contains(QStringLiteral("Cannot create file")));
    QVERIFY(!QFile::exists(bad));
    QVERIFY(prompter.allAnswered());
}

void TestReport::cli_data()
{
    // Each row's args follow the project path and --report FILE on the tool's command line.
    QTest::addColumn<QStringList>("args"); // after the project and "--report FILE"
    QTest::addColumn<int>("status");
    QTest::addColumn<QByteArray>("start"); // of the report, or of stderr when it fails
    QTest::newRow("default columns") << QStringList{} << 0
                                     << QByteArray("<TABLE border=\"1\"><TR>\r\n<TH>Title</TH>"
                                                   "<TH>ID</TH><TH>Context String</TH>\r\n</TR>");
    QTest::newRow("fields in order, text")
        << QStringList{"--text", "--fields", "ID,Browse Sequence"} << 0
        << QByteArray("ID\tBrowse Sequence\t\r\n10\tmain:010\t\r\n20\t");
    QTest::newRow("no labels") << QStringList{"--text", "--no-labels", "--fields", "ID"} << 0
                               << QByteArray("10\t\r\n20\t\r\n");
    // Status 2 and a single stderr line naming the unknown label; no report file is written.
    QTest::newRow("unknown label") << QStringList{"--fields", "ID,Topic"} << 2
                                   << QByteArray("quillory-build: unknown report column \"Topic\"");
    // Label matching is case-sensitive: "title" is rejected though "Title" exists.
    QTest::newRow("labels are exact") << QStringList{"--fields", "title"} << 2
                                      << QByteArray("quillory-build: unknown report column");
}

void TestReport::cli()
{
    QFETCH(QStringList, args);
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("report.out"));
    QProcess cli;
    cli.start(QStringLiteral(QUILLORY_CLI),
              QStringList{QStringLiteral(QUILLORY_EXAMPLES "/guide.qlp"),
                          QStringLiteral("--report"), out} +
                  args);
    // -1 waits with no timeout for the tool to exit.
    QVERIFY(cli.waitForFinished(-1));
    QTEST(cli.exitCode(), "status");
    QFETCH(QByteArray, start);
    // On failure the expected prefix is checked against stderr instead of the file.
    if (cli.exitCode() != 0) {
        const QByteArray err = cli.readAllStandardError();
        QVERIFY2(err.startsWith(start), err.constData());
        QCOMPARE(err.count('\n'), 1); // one line
        QVERIFY(!QFile::exists(out));
        return;
    }
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // On mismatch the first 200 bytes of the report are printed as the failure message.
    QVERIFY2(bytes.startsWith(start), bytes.left(200).constData());
}

// QTEST_MAIN supplies the application object the dialog tests need; the moc include is required
// because Q_OBJECT is declared in this .cpp file.
QTEST_MAIN(TestReport)
#include "tst_report.moc"
