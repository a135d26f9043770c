/*
 * Exercises the contents-file code through its public functions: ParseEntryLine splits one entry
 * line into level, title, target, file and window, EntryKind classifies the parsed result, and
 * BuildEntryLine turns parts back into a line. TContentsDocument is tested as a whole: Load reads
 * header commands into its Default*, Tabs, Indexes and Links fields and keeps the other lines in
 * Entries, while Serialize, Save and SaveAs write them back. Fixture files go into QTemporaryDir
 * folders. The corpus test loads, saves and reloads each sample file to check that the second pass
 * reproduces the first.
 */
#include "contents/contents.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// Registers TEntryKind with the meta-type system so its values can travel through QTest data
// columns and QTEST comparisons.
Q_DECLARE_METATYPE(TEntryKind)

class TestContents : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parseEntryLine_data();
    void parseEntryLine();
    void kinds_data();
    void kinds();
    void buildEntryLine_data();
    void buildEntryLine();
    void loadHeaderAndEntries();
    void loadMissingFileKeepsNameAndState();
    void saveWritesHeaderThenEntries();
    void saveWithoutHeaderWritesOnlyEntries();
    void saveUntitledNeedsName();
    void saveFailureKeepsModified();
    void corpusRoundTrip_data();
    void corpusRoundTrip();
};

void TestContents::parseEntryLine_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<int>("level");
    QTest::addColumn<QByteArray>("title");
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("window");
    // Outside macros, '=' ends the title, '@' starts the file and '>' starts the window, so this
    // row fills all four fields.
    QTest::newRow("topic in another file and window")
        << QByteArray("2 Printing=qlry120@other.hlp>main") << 2 << QByteArray("Printing")
        << QByteArray("qlry120") << QByteArray("other.hlp") << QByteArray("main");
    QTest::newRow("window only") << QByteArray("1 A=ctx>w") << 1 << QByteArray("A")
                                 << QByteArray("ctx") << QByteArray() << QByteArray("w");
    // Without '=' nothing is split, so the '>' stays inside the title and target, file and window
    // stay empty.
    QTest::newRow("no equals sign: all title")
        << QByteArray("3 Setup>pop") << 3 << QByteArray("Setup>pop") << QByteArray() << QByteArray()
        << QByteArray();
    // The target keeps its leading '!'; the comment after the semicolon and the blank before it
    // are dropped.
    QTest::newRow("macro, comment cut")
        << QByteArray("1 Start=!Search() ; first") << 1 << QByteArray("Start")
        << QByteArray("!Search()") << QByteArray() << QByteArray();
    // Inside a macro '@' and '>' are not separators, so the whole macro text lands in the target
    // and file and window stay empty.
    QTest::newRow("macro keeps @ and >")
        << QByteArray("1 M=!JI(a.hlp>w,x)@y") << 1 << QByteArray("M")
        << QByteArray("!JI(a.hlp>w,x)@y") << QByteArray() << QByteArray();
    // Only the last semicolon ends the macro, so semicolons between macro calls are kept.
    QTest::newRow("macro list: text before the last semicolon")
        << QByteArray("1 M=!Back();Search();") << 1 << QByteArray("M")
        << QByteArray("!Back();Search()") << QByteArray() << QByteArray();
    // A line starting with ';' is not cut at its semicolons and gets level 0.
    QTest::newRow("comment line is its own title")
        << QByteArray(";a comment; more") << 0 << QByteArray(";a comment; more") << QByteArray()
        << QByteArray() << QByteArray();
    // A colon command gets level 0 and its trailing comment is cut, as with macros.
    QTest::newRow("command line") << QByteArray(":include extra.cnt ;x") << 0
                                  << QByteArray(":include extra.cnt") << QByteArray()
                                  << QByteArray() << QByteArray();
    QTest::newRow("empty") << QByteArray() << 0 << QByteArray() << QByteArray() << QByteArray()
                           << QByteArray();
    QTest::newRow("no level") << QByteArray("Heading") << 0 << QByteArray("eading") << QByteArray()
                              << QByteArray() << QByteArray();
    QTest::newRow("heading") << QByteArray("1 Getting started") << 1
                             << QByteArray("Getting started") << QByteArray() << QByteArray()
                             << QByteArray();
    // A level beyond int range clamps to 2147483647 rather than wrapping.
    QTest::newRow("huge level saturates")
        << QByteArray("99999999999999 X") << 2147483647 << QByteArray("X") << QByteArray()
        << QByteArray() << QByteArray();
    // Title and target are each truncated to 255 bytes, here from 300.
    QTest::newRow("fields cut at 255")
        << QByteArray("1 " + QByteArray(300, 't') + "=" + QByteArray(300, 'c')) << 1
        << QByteArray(255, 't') << QByteArray(255, 'c') << QByteArray() << QByteArray();
}

void TestContents::parseEntryLine()
{
    QFETCH(QByteArray, line);
    // Every field is checked on every row, so empty expectations also prove that a field was left
    // unset.
    const TContentsEntry e = ParseEntryLine(line);
    QTEST(e.Level, "level");
    QTEST(e.Title, "title");
    QTEST(e.Target, "target");
    QTEST(e.File, "file");
    QTEST(e.Window, "window");
}

void TestContents::kinds_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<TEntryKind>("kind");
    // A level with no '=' is a heading, a plain target makes a topic, a '!' target a macro, and
    // ':include' in any letter case an include.
    QTest::newRow("book") << QByteArray("1 Getting started") << TEntryKind::Heading;
    QTest::newRow("page") << QByteArray("2 Printing=qlry120@other.hlp>main") << TEntryKind::Topic;
    QTest::newRow("macro") << QByteArray("2 Visit index=!Search()") << TEntryKind::Macro;
    QTest::newRow("include, any case") << QByteArray(":INCLUDE extra.cnt") << TEntryKind::Include;
    QTest::newRow("include") << QByteArray(":include extra.cnt") << TEntryKind::Include;
}

void TestContents::kinds()
{
    QFETCH(QByteArray, line);
    QTEST(EntryKind(ParseEntryLine(line)), "kind");
}

void TestContents::buildEntryLine_data()
{
    QTest::addColumn<TEntryKind>("kind");
    QTest::addColumn<QByteArray>("title");
    QTest::addColumn<QByteArray>("context");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("window");
    QTest::addColumn<QByteArray>("line"); // empty: nothing built
    QTest::newRow("topic, all parts")
        << TEntryKind::Topic << QByteArray("T") << QByteArray("c") << QByteArray("f.hlp")
        << QByteArray("w") << QByteArray("2 T=c@f.hlp>w");
    // With no context the '=' is left out and the file follows the title directly after '@'.
    QTest::newRow("topic, file without context")
        << TEntryKind::Topic << QByteArray("T") << QByteArray() << QByteArray("file")
        << QByteArray() << QByteArray("2 T@file");
    // A macro gets '!' prepended to the context, and the file and window given are ignored.
    QTest::newRow("macro") << TEntryKind::Macro << QByteArray("Find") << QByteArray("Search()")
                           << QByteArray("x") << QByteArray("y") << QByteArray("2 Find=!Search()");
    // A heading writes only level and title; the context is ignored.
    QTest::newRow("heading") << TEntryKind::Heading << QByteArray("Book") << QByteArray("c")
                             << QByteArray() << QByteArray() << QByteArray("2 Book");
    // An include ignores the level passed and writes the title after ':include '.
    QTest::newRow("include") << TEntryKind::Include << QByteArray("more.cnt") << QByteArray()
                             << QByteArray() << QByteArray() << QByteArray(":include more.cnt");
    QTest::newRow("empty title builds nothing")
        << TEntryKind::Topic << QByteArray() << QByteArray("c") << QByteArray() << QByteArray()
        << QByteArray();
}

void TestContents::buildEntryLine()
{
    QFETCH(TEntryKind, kind);
    QFETCH(QByteArray, title);
    QFETCH(QByteArray, context);
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, window);
    QFETCH(QByteArray, line);
    // The level is "2" for every row; an empty expected line means BuildEntryLine must return no
    // value, which the has_value comparison checks before the content.
    const auto built = BuildEntryLine(kind, "2", title, context, file, window);
    QCOMPARE(built.has_value(), !line.isEmpty());
    if (built)
        QCOMPARE(*built, line);
}

static QString writeFile(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    // A failed open or a short write aborts the whole run with qFatal, since later checks would be
    // meaningless without the fixture.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write fixture");
    return path;
}

void TestContents::loadHeaderAndEntries()
{
    QTemporaryDir dir;
    // The fixture mixes CRLF, bare LF and bare CR endings, several keyword cases, a comment, a
    // blank line and an unknown command, so one Load covers each splitting and matching rule.
    const QString path = writeFile(dir, QStringLiteral("a.cnt"),
                                   ";comment\r\n:base help.hlp>main\r\n:TITLE The Title\r\n"
                                   ":Tab t=x.dll\n:Index i=a.hlp\r:Link l.hlp\r\n"
                                   ":Other command\r\n\r\n1 Intro\r\n:Include more.cnt\r\n"
                                   "2 Page=ctx ;kept as read\r\n:Index=noblank\r\n");
    TContentsDocument doc;
    // Set beforehand so the later check proves that a successful Load clears it.
    doc.Modified = true;
    QVERIFY(doc.Load(path));
    // ':base help.hlp>main' is split at '>' into DefaultFile and DefaultWindow.
    QCOMPARE(doc.DefaultFile, QByteArray("help.hlp"));
    QCOMPARE(doc.DefaultWindow, QByteArray("main"));
    QCOMPARE(doc.DefaultTitle, QByteArray("The Title"));
    QCOMPARE(doc.Tabs, QByteArrayList{"t=x.dll"});
    QCOMPARE(doc.Indexes, QByteArrayList{"i=a.hlp"});
    QCOMPARE(doc.Links, QByteArrayList{"l.hlp"});
    // A colon line without a blank has no keyword, so it is an entry.
    QCOMPARE(doc.Entries, (QByteArrayList{"1 Intro", ":Include more.cnt",
                                          "2 Page=ctx ;kept as read", ":Index=noblank"}));
    QCOMPARE(doc.FileName, path);
    QVERIFY(!doc.Modified);

    // Loading a second file into the same document must replace the earlier state: neither the
    // previous window nor the previous entries survive.
    const QString plain = writeFile(dir, QStringLiteral("b.cnt"), ":Base help.hlp\r\n");
    QVERIFY(doc.Load(plain));
    QCOMPARE(doc.DefaultFile, QByteArray("help.hlp"));
    QVERIFY(doc.DefaultWindow.isEmpty());
    QVERIFY(doc.Entries.isEmpty());
}

void TestContents::loadMissingFileKeepsNameAndState()
{
    TContentsDocument doc;
    doc.Entries = {"1 Old"};
    doc.FileName = QStringLiteral("/somewhere/old.cnt");
    doc.Modified = true;
    // A failed Load empties Entries but leaves FileName and Modified as they were, so the document
    // still points at its previous file.
    QVERIFY(!doc.Load(QStringLiteral("/nonexistent/x.cnt")));
    QVERIFY(doc.Entries.isEmpty());
    QCOMPARE(doc.FileName, QStringLiteral("/somewhere/old.cnt"));
    QVERIFY(doc.Modified);
}

void TestContents::saveWritesHeaderThenEntries()
{
    QTemporaryDir dir;
    TContentsDocument doc;
    // New sets FileName to the Untitled value compared against below.
    doc.New();
    QCOMPARE(doc.FileName, TContentsDocument::Untitled);
    doc.DefaultFile = "help.hlp";
    doc.DefaultWindow = "main";
    doc.DefaultTitle = "T";
    doc.Tabs = {"a=b.dll"};
    doc.Indexes = {"i=x.hlp", "j=y.hlp"};
    doc.Links = {"l.hlp"};
    doc.Entries = {"1 Intro", "2 P=c"};
    doc.Modified = true;
    const QString path = dir.filePath(QStringLiteral("out.cnt"));
    QCOMPARE(doc.SaveAs(path).status, TContentsDocument::SaveStatus::Saved);
    QVERIFY(!doc.Modified);
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // Header lines come first in a fixed order with their own keyword case, one ':Index' line per
    // list item, then the entries, each line ending in CRLF.
    QCOMPARE(f.readAll(), QByteArray(":Base help.hlp>main\r\n:Title T\r\n:Tab a=b.dll\r\n"
                                     ":Index i=x.hlp\r\n:Index j=y.hlp\r\n:Link l.hlp\r\n"
                                     "1 Intro\r\n2 P=c\r\n"));
    // A default window alone makes no ":Base" line.
    doc.DefaultFile.clear();
    QVERIFY(!doc.Serialize().contains(":Base"));
}

void TestContents::saveWithoutHeaderWritesOnlyEntries()
{
    TContentsDocument doc;
    doc.Entries = {"1 A", "2 B=b"};
    // A default document has no header fields, so only the entries are written.
    QCOMPARE(doc.Serialize(), QByteArray("1 A\r\n2 B=b\r\n"));
    // After Clear nothing at all is written, not even a line ending.
    doc.Clear();
    QCOMPARE(doc.Serialize(), QByteArray());
}

void TestContents::saveUntitledNeedsName()
{
    TContentsDocument doc;
    doc.Entries = {"1 A"};
    doc.Modified = true;
    // Without a real file name Save writes nothing and asks for a name, leaving Modified set.
    QCOMPARE(doc.Save().status, TContentsDocument::SaveStatus::NeedsName);
    QVERIFY(doc.Modified);
}

void TestContents::saveFailureKeepsModified()
{
    QTemporaryDir dir;
    TContentsDocument doc;
    doc.Entries = {"1 A"};
    doc.Modified = true;
    const QString path = dir.filePath(QStringLiteral("missing-folder/x.cnt"));
    // The parent folder does not exist, so the write fails.
    const auto result = doc.SaveAs(path);
    QCOMPARE(result.status, TContentsDocument::SaveStatus::Failed);
    // The failure message names the file so the user can tell which save failed.
    QVERIFY(result.message.contains(QLatin1String("x.cnt")));
    QVERIFY(doc.Modified);
    // A failed SaveAs does not adopt the new path, so the name stays Untitled.
    QCOMPARE(doc.FileName, TContentsDocument::Untitled);
}

void TestContents::corpusRoundTrip_data()
{
    QTest::addColumn<QString>("path");
    // QUILLORY_CORPUS is a path string supplied at build time; each .cnt file in its cnt folder
    // becomes one row.
    const QDir dir(QStringLiteral(QUILLORY_CORPUS "/cnt"));
    const QStringList names = dir.entryList({QStringLiteral("*.cnt")}, QDir::Files);
    // An empty corpus fails here rather than letting the test pass with no rows.
    QVERIFY(!names.isEmpty());
    for (const QString& name : names)
        QTest::newRow(qPrintable(name)) << dir.filePath(name);
}

void TestContents::corpusRoundTrip()
{
    QFETCH(QString, path);
    TContentsDocument doc;
    QVERIFY(doc.Load(path));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArrayList lines = SplitContentsLines(f.readAll());
    // Every line that is not a comment, a blank or a dropped colon command survives.
    qsizetype kept = 0;
    for (const QByteArray& line : lines)
        if (!line.isEmpty() && !line.startsWith(';'))
            ++kept;
    // The count still includes header commands and dropped colon commands, so Entries can be at
    // most this count, not necessarily equal to it.
    QVERIFY(doc.Entries.size() <= kept);

    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("copy.cnt"));
    // Saving and reloading must reproduce every field and the exact bytes of Serialize, showing
    // that one load and save pass reaches a stable form.
    QCOMPARE(doc.SaveAs(out).status, TContentsDocument::SaveStatus::Saved);
    TContentsDocument again;
    QVERIFY(again.Load(out));
    QCOMPARE(again.DefaultFile, doc.DefaultFile);
    QCOMPARE(again.DefaultWindow, doc.DefaultWindow);
    QCOMPARE(again.DefaultTitle, doc.DefaultTitle);
    QCOMPARE(again.Tabs, doc.Tabs);
    QCOMPARE(again.Indexes, doc.Indexes);
    QCOMPARE(again.Links, doc.Links);
    QCOMPARE(again.Entries, doc.Entries);
    QCOMPARE(again.Serialize(), doc.Serialize());
}

// Runs the tests with only a QCoreApplication; the moc include supplies the meta-object code for
// the Q_OBJECT class defined in this file.
QTEST_GUILESS_MAIN(TestContents)
#include "tst_contents.moc"
