/*
 * Tests the project checker in two ways: topicPlainText turning topic RTF into plain text, and
 * checkProject reporting problems as "file:ID: error|warning: message (title)" lines whose counts
 * must match. For each data row, problems builds a fresh two-topic project in a temporary folder,
 * applies the row's single change, and compares every reported line and both counts. Two further
 * tests load the bundled guide project, which must give no errors and one known warning, and check
 * that a problem tells which of several identical markups it refers to.
 */
#include "check/projectcheck.h"
#include "check/topictext.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// Wraps body in the RTF head the topics use, with one font and a two-entry colour table, and ends
// it with \par so the body forms one paragraph.
QByteArray rtfOf(const QByteArray& body)
{
    return "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss Arial;}}\r\n"
           "{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\r\n"
           "\\deflang1033\\pard\\plain\\f0\\fs22 " +
           body + "\r\n\\par }\r\n";
}

// Every topic gets the keyword "k", so only rows that clear it get a keyword warning.
std::unique_ptr<TTopic> makeTopic(qint32 id, const char* context, const char* title,
                                  const QByteArray& body)
{
    auto t = std::make_unique<TTopic>();
    t->SetNumber(id);
    t->ContextString = context;
    t->Title = title;
    t->Keywords = "k";
    t->Text = rtfOf(body);
    return t;
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // QVERIFY in a void helper returns only from the helper; the test goes on, and a missing file
    // shows up later in the check results.
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Turns each problem into its text line, in the order the checker reports them, so rows compare
// whole lines.
QByteArrayList lines(const check::Result& result)
{
    QByteArrayList out;
    for (const check::Problem& p : result.problems)
        out << check::problemLine(p);
    return out;
}

} // namespace

class TestCheck : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void plainText_data();
    void plainText();
    void problems_data();
    void problems();
    void sampleHasNoErrors();
    void occurrenceOfRepeatedMarkup();
};

void TestCheck::plainText_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QByteArray>("text");
    // Formatting control words vanish along with their delimiting space, and \par becomes "\n";
    // the final newline comes from the \par that rtfOf appends.
    QTest::newRow("editor layout") << rtfOf("A \\b bold\\plain\\f0\\fs22  [href=10]\r\n\\par B")
                                   << QByteArray("A bold [href=10]\nB\n");
    QTest::newRow("escaped braces and bytes")
        << QByteArray("{\\rtf1 \\{bmc caf\\'e9.bmp\\}\\tab x\\\\y}")
        << QByteArray("{bmc caf\xe9.bmp}\tx\\y");
    // The font table, the \* groups and the \pntext bullet text are all dropped, so only the item
    // text and its paragraph end remain.
    QTest::newRow("bullets and destinations skipped")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\*\\generator W;}\\pard{\\*\\pn\\pnlvlblt"
                      "{\\pntxtb\\'b7}}{\\pntext\\f1\\'b7\\tab}Item\\par}")
        << QByteArray("Item\n");
    QTest::newRow("unicode with stand-in")
        << QByteArray("{\\rtf1\\uc1 a\\u91?href=1\\u93?\\u8364?}") << QByteArray("a[href=1]?");
    // This input has no RTF header and comes back unchanged.
    QTest::newRow("not RTF") << QByteArray("[link=x]") << QByteArray("[link=x]");
}

void TestCheck::plainText()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QByteArray, text);
    QCOMPARE(topicPlainText(rtf), text);
}

// A project of two topics that reach each other, changed by one row: the
// second topic's text gets `body`; `change` sets a property of the second
// topic ("T=", "K=", "A=", "W=", "C=") or of the project ("DEFAULT=",
// "CNT=" for contents file lines).
void TestCheck::problems_data()
{
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArray>("change");
    QTest::addColumn<QByteArrayList>("expected");
    // Problems in the second topic end with its title in parentheses, and their location is p.qlp
    // followed by its topic ID, 20.
    const QByteArray two = " (Two)";
    // Everything here resolves: ID 10 with the window main, a JI macro whose empty file part means
    // this help file and names topic one, and here.bmp, which problems() writes into images.
    QTest::newRow("clean") << QByteArray("[href=10>main] [link=!JI(`',`one')] \\{bmc here.bmp\\}")
                           << QByteArray() << QByteArrayList();
    QTest::newRow("topic link to a missing ID")
        << QByteArray("[href=999]") << QByteArray()
        << QByteArrayList{"p.qlp:20: error: link \"[href=999]\": no topic has the ID 999" + two};
    QTest::newRow("topic link without an ID")
        << QByteArray("[href=*abc]") << QByteArray()
        << QByteArrayList{"p.qlp:20: error: topic link \"[href=*abc]\" is not of the form "
                          "[href=ID] or [href=ID>window]" +
                          two};
    QTest::newRow("general link to nothing; other files and macros pass")
        << QByteArray("[link=nowhere] [link=x@other.hlp] [link=!Back();] [link=!JI(other.hlp, x)]")
        << QByteArray()
        << QByteArrayList{"p.qlp:20: error: link \"[link=nowhere]\": \"nowhere\" is no context "
                          "string or anchor of the project" +
                          two};
    QTest::newRow("macro jump in this help file, in a link and a button")
        << QByteArray("[link=!JumpId(, gone)] \\{button Go, JI(`p.hlp>main', `lost');\\}")
        << QByteArray()
        << QByteArrayList{"p.qlp:20: error: macro \"JumpId(, gone)\": \"gone\" is no context "
                          "string or anchor of the project" +
                              two,
                          "p.qlp:20: error: macro \"JI(`p.hlp>main', `lost')\": \"lost\" is no "
                          "context string or anchor of the project" +
                              two};
    QTest::newRow("link in other letter case")
        << QByteArray("[link=ONE]") << QByteArray()
        << QByteArrayList{"p.qlp:20: warning: link \"[link=ONE]\": \"ONE\" matches a context "
                          "string or anchor only in other letter case: the HTML export does not "
                          "resolve it" +
                          two};
    QTest::newRow("anchor defined twice, anchor named like a context string")
        << QByteArray("[#=step] [#=Step] [#=one]") << QByteArray()
        << QByteArrayList{
               "p.qlp:20: error: anchor \"Step\" is already defined in topic 20" + two,
               "p.qlp:20: error: anchor \"one\" has the name of the context string of topic 10" +
                   two};
    // Renumbering the second topic to 10 leaves the first topic's [href=20] with no target and no
    // link reaching the renumbered topic, so all three lines sit at ID 10.
    QTest::newRow("duplicate topic ID")
        << QByteArray() << QByteArray("C=10")
        << QByteArrayList{"p.qlp:10: error: link \"[href=20]\": no topic has the ID 20 (One)",
                          "p.qlp:10: error: topic ID already used by the topic \"One\"" + two,
                          "p.qlp:10: warning: topic is in no contents entry and no link leads "
                          "to it" +
                              two};
    QTest::newRow("context string with characters refused")
        << QByteArray() << QByteArray("A=O ne")
        << QByteArrayList{"p.qlp:20: error: context string \"O ne\" holds characters the help "
                          "compiler refuses (letters, digits, \".\" and \"_\" only)" +
                          two};
    QTest::newRow("duplicate context string")
        << QByteArray() << QByteArray("A=ONE")
        << QByteArrayList{"p.qlp:20: error: context string \"ONE\" already used by topic 10" + two};
    // T= clears both title and keywords, so these lines carry no title suffix.
    QTest::newRow("no title, no keywords")
        << QByteArray() << QByteArray("T=")
        << QByteArrayList{"p.qlp:20: warning: topic has no title",
                          "p.qlp:20: warning: topic has no keywords"};
    QTest::newRow("no keywords") << QByteArray() << QByteArray("K=")
                                 << QByteArrayList{"p.qlp:20: warning: topic has no keywords" +
                                                   two};
    QTest::newRow("windows not defined")
        << QByteArray("[href=10>popup] [link=one>a_b]") << QByteArray("W=popup")
        << QByteArrayList{"p.qlp:20: error: topic window \"popup\" is not defined" + two,
                          "p.qlp:20: error: link \"[href=10>popup]\": window \"popup\" is not "
                          "defined" +
                              two,
                          "p.qlp:20: error: window part \"a_b\" of \"[link=one>a_b]\" may hold "
                          "only letters and digits" +
                              two};
    QTest::newRow("missing image")
        << QByteArray("\\{bmct gone.bmp\\} \\{bmc\\}") << QByteArray()
        << QByteArrayList{"p.qlp:20: error: image \"gone.bmp\" is neither beside the project "
                          "nor in a bitmap folder" +
                              two,
                          "p.qlp:20: error: image \"{bmc}\" names no file" + two};
    // Project-wide problems name only the project file, with no topic ID.
    QTest::newRow("default topic missing")
        << QByteArray() << QByteArray("DEFAULT=nowhere")
        << QByteArrayList{"p.qlp: error: default topic: \"nowhere\" is no context string or "
                          "anchor of the project"};
    QTest::newRow("contents entries")
        << QByteArray("[#=step]")
        << QByteArray("CNT=:Base p.hlp>side\r\n; comment\r\n1 Book\r\n2 One=one\r\n"
                      "2 Step=step>main\r\n2 Gone=gone\r\n2 Elsewhere=x@other.hlp\r\n"
                      "2 Win=two>side\r\n")
        << QByteArrayList{"p.cnt:1: error: default window \"side\" is not defined",
                          "p.cnt:6: error: entry: \"gone\" is no context string or anchor of the "
                          "project (Gone)",
                          "p.cnt:8: error: entry: window \"side\" is not defined (Win)"};
    // The contents file is named but, since the value is empty, never written.
    QTest::newRow("contents file missing")
        << QByteArray() << QByteArray("CNT=")
        << QByteArrayList{"p.qlp: error: contents file \"p.cnt\" cannot be read"};
    // Both openings reach the paragraph end at \par before any closing character.
    QTest::newRow("markup not closed")
        << QByteArray("[href=10 and \\{bmc logo.bmp\r\n\\par [#=x]") << QByteArray()
        << QByteArrayList{"p.qlp:20: error: \"[href=\" is not closed by \"]\" in its paragraph" +
                              two,
                          "p.qlp:20: error: \"{bm\" is not closed by \"}\" in its paragraph" + two};
    QTest::newRow("keyword in other letter case")
        << QByteArray("[HREF=10]") << QByteArray()
        << QByteArrayList{"p.qlp:20: warning: \"[HREF=\" in other letter case: the HTML export "
                          "leaves it as text" +
                          two};
}

void TestCheck::problems()
{
    QFETCH(QByteArray, body);
    QFETCH(QByteArray, change);
    QFETCH(QByteArrayList, expected);
    QTemporaryDir dir;
    // images is the bitmap root the project names, so here.bmp in the clean row is found while
    // gone.bmp is not.
    QDir(dir.path()).mkdir(QStringLiteral("images"));
    writeFile(dir.filePath(QStringLiteral("images/here.bmp")), "BM");

    TProjectData project;
    project.HelpFile = "p.hlp";
    project.BitmapRoots = {"images"};
    project.Topics.Add(makeTopic(10, "one", "One", "See [href=20]"));
    project.Topics.Add(makeTopic(20, "two", "Two", "Back to [link=one] " + body));
    TTopic& second = *project.Topics.Get(1);
    // change is split at its first "="; for an empty change the key is empty, matches no branch,
    // and the project stays as built.
    const qsizetype eq = change.indexOf('=');
    const QByteArray key = change.left(eq);
    const QByteArray value = change.mid(eq + 1);
    if (key == "T")
        second.Title = value, second.Keywords = value;
    else if (key == "K")
        second.Keywords = value;
    else if (key == "A")
        second.ContextString = value;
    else if (key == "W")
        second.Window = value;
    else if (key == "C")
        second.SetNumber(value.toInt());
    else if (key == "DEFAULT")
        project.DefaultTopic = value;
    else if (key == "CNT") {
        // Naming ContentsFile is enough for the checker to look for p.cnt next to the project
        // path, as the expected lines show.
        project.ContentsFile = "p.cnt";
        if (!value.isEmpty())
            writeFile(dir.filePath(QStringLiteral("p.cnt")), value);
    }

    // No p.qlp is written; the path gives the checker the folder and the file name its lines show.
    const check::Result result =
        check::checkProject(project, dir.filePath(QStringLiteral("p.qlp")));
    QCOMPARE(lines(result), expected);
    // The expected counts come from the expected lines: those with ": error: " are errors, the
    // rest warnings.
    int errors = 0;
    for (const QByteArray& line : expected)
        errors += line.contains(": error: ");
    QCOMPARE(result.errors, errors);
    QCOMPARE(result.warnings, int(expected.size()) - errors);
}

void TestCheck::sampleHasNoErrors()
{
    const QString path = QStringLiteral(QUILLORY_EXAMPLES "/guide.qlp");
    TProjectDocument doc;
    // The sample must load before its check means anything; here the checker takes the loaded
    // document itself.
    QCOMPARE(doc.LoadProject(path).status, TProjectDocument::LoadStatus::Loaded);
    const check::Result result = check::checkProject(doc, path);
    QCOMPARE(result.errors, 0);
    // Only the draft topic, which the release build leaves out, is reached by nothing.
    QCOMPARE(lines(result), QByteArrayList{"guide.qlp:110: warning: topic is in no contents entry "
                                           "and no link leads to it (Questions and answers "
                                           "(draft))"});
    // The summary uses the singular "warning" for a count of 1.
    QCOMPARE(check::summaryLine(result, path), QByteArray("guide.qlp: 0 errors, 1 warning"));
}

void TestCheck::occurrenceOfRepeatedMarkup()
{
    // The second of two identical broken links is the one a problem names.
    TProjectData project;
    // After the replace the text reads "[href=9] [href=10] [href=9]": topic 10 links to itself, so
    // it is reached, and only the two links to the missing ID 9 are problems.
    project.Topics.Add(makeTopic(10, "one", "One", "[href=9] ok [link=one] [href=9]"));
    project.Topics.Get(0)->Text.replace("ok [link=one]", "[href=10]");
    const check::Result result = check::checkProject(project, TProjectDocument::Untitled);
    QCOMPARE(result.problems.size(), size_t(2));
    // markupOccurrence counts the earlier identical markups in the topic, giving 0 for the first
    // link and 1 for the second.
    QCOMPARE(check::markupOccurrence(result.problems[0], project), 0);
    QCOMPARE(check::markupOccurrence(result.problems[1], project), 1);
    QCOMPARE(result.problems[1].markup, QByteArray("[href=9]"));
}

// Runs the tests without a GUI application object.
QTEST_GUILESS_MAIN(TestCheck)
#include "tst_check.moc"
