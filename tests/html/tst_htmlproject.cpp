/*
 * Tests whole-project export and compilation. ExportHtmlProject writes one page per topic, named
 * by the topic's number, together with an .hhp project file, an .hhk index built from the keywords
 * and, when a contents file is found, an .hhc built from it. It adds lines to a LogLines and stops
 * at the first page that cannot be converted or written. CompileHtmlProject runs a compiler on the
 * .hhp through a run function and decides success from the exit status and whether a .chm is left.
 * Helpers build topics, read and write files, build expected sitemap entries, and read one entry
 * out of a compiled file's #SYSTEM stream.
 */
#include "html/htmlcompile.h"
#include "html/htmlproject.h"

#include "document/projectfile.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// The editor's RTF envelope around a body; each topic's text defaults to doc("x").
QByteArray doc(const QByteArray& body)
{
    return "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss "
           "Arial;}}\r\n{\\colortbl\\red0\\green0\\blue0;}"
           "\r\n\\deflang1033\\pard\\plain\\f0\\fs24 " +
           body + "\r\n\\par }\r\n";
}

// Keywords are one semicolon-separated string.
std::unique_ptr<TTopic> topic(qint32 number, const QByteArray& context,
                              const QByteArray& keywords = {}, const QByteArray& text = doc("x"))
{
    auto t = std::make_unique<TTopic>();
    t->Number = number;
    t->ContextString = context;
    t->Keywords = keywords;
    t->Text = text;
    return t;
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // Returning "(missing)" for an absent file makes a comparison fail with that word in view.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("(missing)");
}

// Creates the parent folders first; a failure aborts the test run.
void write(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write fixture");
}

// Every sitemap the export writes starts with this head.
const QByteArray SitemapHead =
    "<HTML>\r\n<HEAD>\r\n<meta name=\"GENERATOR\" content=\"Quillory\">\r\n</HEAD><BODY>\r\n";

// One list entry. Local is written only when a page is given, so an entry with no page shows only
// its name.
QByteArray entry(const QByteArray& name, const QByteArray& local = {})
{
    return "  <LI> <OBJECT type=\"text/sitemap\">\r\n       <param name=\"Name\" value=\"" + name +
           "\">\r\n" +
           (local.isEmpty() ? QByteArray()
                            : "       <param name=\"Local\" value=\"" + local + "\">\r\n") +
           "       </OBJECT>\r\n";
}

// The data of one entry of a compiled help file's #SYSTEM stream: a version
// word, then entries of a 16-bit code, a 16-bit length and that many bytes
// (code 2, the default topic, is NUL-terminated text). Empty when absent.
QByteArray systemEntry(const QByteArray& system, quint16 code)
{
    // Reads a little-endian 16-bit word.
    const auto word = [&](qsizetype at) {
        return quint16(quint8(system[at]) | quint8(system[at + 1]) << 8);
    };
    // The first 4 bytes are skipped; each entry then takes 4 bytes of code and length, plus its
    // data.
    for (qsizetype at = 4; at + 4 <= system.size();) {
        const quint16 length = word(at + 2);
        // An entry whose length runs past the stream's end stops the search and gives an empty
        // result.
        if (at + 4 + length > system.size())
            break;
        if (word(at) == code) {
            const QByteArray data = system.mid(at + 4, length);
            // The data is cut at its first NUL.
            return data.left(data.indexOf('\0'));
        }
        at += 4 + length;
    }
    return QByteArray();
}

} // namespace

class TestHtmlProject : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void baseName_data();
    void baseName();
    void folderSetting();
    void projectIndexAndLog();
    void emptyProject();
    void defaultTopic_data();
    void defaultTopic();
    void contentsLookup_data();
    void contentsLookup();
    void sitemapLevelsAndLocal();
    void corpusSitemaps_data();
    void corpusSitemaps();
    void pageErrorStopsExport();
    void unwritableFolderFails();
    void writeErrorStopsAtItsPage();
    void exportMatchesPagesBuiltInTurn();
    void compilerLog_data();
    void compilerLog();
    void compileSampleWithChmcmd();
    void compilerGetsTheProjectWhole();
};

void TestHtmlProject::baseName_data()
{
    QTest::addColumn<QString>("project");
    QTest::addColumn<QString>("base");
    QTest::newRow("saved") << QStringLiteral("/work/guide.qlp") << QStringLiteral("guide");
    // Backslash separators are handled on any system.
    QTest::newRow("Windows path") << QStringLiteral("C:\\work\\guide.qlp")
                                  << QStringLiteral("guide");
    // Only the last extension is dropped.
    QTest::newRow("last extension only") << QStringLiteral("/w/a.b.qlp") << QStringLiteral("a.b");
    // A name with no folder or extension is used whole.
    QTest::newRow("unsaved") << QStringLiteral("Untitled") << QStringLiteral("Untitled");
}

void TestHtmlProject::baseName()
{
    QFETCH(QString, project);
    QTEST(htmlBaseName(project), "base");
}

void TestHtmlProject::folderSetting()
{
    // The setting is the folder in native separators with a trailing separator.
    const QByteArray setting = exportFolderSetting(QStringLiteral("/tmp/out"));
    QCOMPARE(setting, QDir::toNativeSeparators(QStringLiteral("/tmp/out/")).toLatin1());
    // A folder that already ends in "/" gives the same setting.
    QCOMPARE(exportFolderSetting(QStringLiteral("/tmp/out/")), setting);
    // exportFolderPath turns the setting back into the folder.
    QCOMPARE(QDir(exportFolderPath(setting)).absolutePath(), QStringLiteral("/tmp/out"));
}

void TestHtmlProject::projectIndexAndLog()
{
    QTemporaryDir dir;
    TProjectData p;
    p.HelpTitle = "User Guide";
    // The contents file is named relative to the project, and the .cnt below is written beside
    // guide.qlp.
    p.ContentsFile = "guide.cnt";
    p.Topics.Add(topic(1, "one", "print;;setup"));
    p.Topics.Add(topic(2, "two", "print; "));
    p.Topics.Add(topic(2, "again", " ; x ;"));
    write(dir.filePath(QStringLiteral("guide.cnt")), "1 One=one\r\n");
    const QString out = dir.filePath(QStringLiteral("out"));
    // A page of an earlier export, longer than the new one, is replaced.
    write(out + QStringLiteral("/help2.html"), QByteArray(5000, 'o'));
    LogLines log;
    const HtmlExportResult r =
        ExportHtmlProject(p, dir.filePath(QStringLiteral("guide.qlp")), out, log);
    QVERIFY2(r.ok(), qPrintable(r.error));
    const QString hhp = out + QStringLiteral("/guide.hhp");
    // The .hhp takes the project's base name and lies in the export folder.
    QCOMPARE(r.hhpPath, hhp);
    // Pages by relative name, the log beside the .hhp; a repeated ID is listed twice.
    QCOMPARE(readAll(hhp), QByteArray("[OPTIONS]\r\nAuto Index=No\r\nCompiled file=guide.chm\r\n"
                                      "Contents file=guide.hhc\r\nDefault topic=help1.html\r\n"
                                      "Compatibility=1.1\r\nError log file=guide.log\r\n"
                                      "Display compile progress=No\r\nFull-text search=Yes\r\n"
                                      "Index file=guide.hhk\r\nTitle=User Guide\r\n\r\n"
                                      "[FILES]\r\nhelp1.html\r\nhelp2.html\r\nhelp2.html\r\n"));
    // The index lists the keywords in topic order. For help1.html the doubled ";" yields an empty
    // name; help2.html, which two topics share, gets print, one empty name and x.
    QCOMPARE(readAll(out + QStringLiteral("/guide.hhk")),
             SitemapHead + "<UL>\r\n" + entry("print", "help1.html") + entry("", "help1.html") +
                 entry("setup", "help1.html") + entry("print", "help2.html") +
                 entry("", "help2.html") + entry("x", "help2.html") +
                 "</UL>\r\n</BODY></HTML>\r\n");
    QCOMPARE(readAll(out + QStringLiteral("/guide.hhc")),
             SitemapHead + "<UL>\r\n" + entry("One", "help1.html") + "</UL>\r\n</BODY></HTML>\r\n");
    // The log is a header, the .hhp path in native separators and the local encoding, and an empty
    // line; no page logged anything.
    QCOMPARE(log.lines, (QByteArrayList{"Quillory HTML Export",
                                        QDir::toNativeSeparators(hhp).toLocal8Bit(), ""}));
    // The new page ends where its own text ends, so the longer old file was cut short rather than
    // partly overwritten.
    QVERIFY(
        readAll(out + QStringLiteral("/help2.html")).endsWith("x\r\n<BR>\r\n</BODY>\r\n</HTML>"));
}

void TestHtmlProject::emptyProject()
{
    QTemporaryDir dir;
    TProjectData p;
    // A title of 255 bytes is cut to 249 in the .hhp.
    p.HelpTitle = QByteArray(255, 't');
    LogLines log;
    QVERIFY(ExportHtmlProject(p, QStringLiteral("Untitled"), dir.path(), log).ok());
    // With no topics and no contents file, the Default topic and Contents file lines are left out.
    QCOMPARE(readAll(dir.filePath(QStringLiteral("Untitled.hhp"))),
             "[OPTIONS]\r\nAuto Index=No\r\nCompiled file=Untitled.chm\r\nCompatibility=1.1\r\n"
             "Error log file=Untitled.log\r\nDisplay compile progress=No\r\n"
             "Full-text search=Yes\r\nIndex file=Untitled.hhk\r\nTitle=" +
                 QByteArray(249, 't') + "\r\n\r\n[FILES]\r\n");
    // An empty index is still written.
    QCOMPARE(readAll(dir.filePath(QStringLiteral("Untitled.hhk"))),
             SitemapHead + "<UL>\r\n</UL>\r\n</BODY></HTML>\r\n");
}

void TestHtmlProject::defaultTopic_data()
{
    QTest::addColumn<QByteArray>("setting");
    QTest::addColumn<bool>("contents");
    QTest::addColumn<QByteArray>("hhp");
    const QByteArray head = "[OPTIONS]\r\nAuto Index=No\r\nCompiled file=guide.chm\r\n";
    // Pages are listed in topic order, not by number.
    const QByteArray tail = "Compatibility=1.1\r\nError log file=guide.log\r\n"
                            "Display compile progress=No\r\nFull-text search=Yes\r\n"
                            "Index file=guide.hhk\r\nTitle=\r\n\r\n"
                            "[FILES]\r\nhelp7.html\r\nhelp3.html\r\nhelp5.html\r\n";
    const QByteArray contents = "Contents file=guide.hhc\r\n";
    // "welcome" matches topic 3's context string, so that topic's page is the default.
    QTest::newRow("named topic") << QByteArray("welcome") << true
                                 << head + contents + "Default topic=help3.html\r\n" + tail;
    QTest::newRow("named topic, no contents")
        << QByteArray("welcome") << false << head + "Default topic=help3.html\r\n" + tail;
    // The third topic has an empty context string: an empty setting is not a match for it.
    QTest::newRow("empty") << QByteArray() << true
                           << head + contents + "Default topic=help7.html\r\n" + tail;
    // An unknown name falls back to the first topic, help7.html, not to the lowest number.
    QTest::newRow("unknown") << QByteArray("nowhere") << false
                             << head + "Default topic=help7.html\r\n" + tail;
}

void TestHtmlProject::defaultTopic()
{
    QFETCH(QByteArray, setting);
    QFETCH(bool, contents);
    QTemporaryDir dir;
    TProjectData p;
    p.DefaultTopic = setting;
    p.Topics.Add(topic(7, "qlry7"));
    p.Topics.Add(topic(3, "welcome"));
    p.Topics.Add(topic(5, ""));
    // Only this case names a .cnt; without one, the .hhp has no Contents file line.
    if (contents) {
        p.ContentsFile = "guide.cnt";
        write(dir.filePath(QStringLiteral("guide.cnt")), "1 Welcome=welcome\r\n");
    }
    LogLines log;
    QVERIFY(ExportHtmlProject(p, dir.filePath(QStringLiteral("guide.qlp")), dir.path(), log).ok());
    QTEST(readAll(dir.filePath(QStringLiteral("guide.hhp"))), "hhp");
}

void TestHtmlProject::contentsLookup_data()
{
    QTest::addColumn<QByteArray>("cnt"); // "@" stands for the temporary folder
    QTest::addColumn<QByteArray>("help");
    QTest::addColumn<QString>("found"); // where the .cnt is found, empty: not used
    QTest::newRow("beside the project")
        << QByteArray("guide.cnt") << QByteArray("guide.hlp") << QStringLiteral("proj/guide.cnt");
    // A name starting with ".\" is found in the project's folder.
    QTest::newRow("dot name beside the project")
        << QByteArray(".\\guide.cnt") << QByteArray(".\\out\\guide.hlp")
        << QStringLiteral("proj/guide.cnt");
    // proj also holds a guide.cnt, so this row shows the help file's folder being tried before the
    // project's.
    QTest::newRow("beside the help file")
        << QByteArray("guide.cnt") << QByteArray("@\\helpdir\\guide.hlp")
        << QStringLiteral("helpdir/guide.cnt");
    // A full path to the .cnt is used as it is, whatever folder the help file names.
    QTest::newRow("path used as it is")
        << QByteArray("@\\other\\guide.cnt") << QByteArray("@\\helpdir\\guide.hlp")
        << QStringLiteral("other/guide.cnt");
    // A .cnt found nowhere means no .hhc and no Contents file line, and the export still succeeds.
    QTest::newRow("missing file") << QByteArray("none.cnt") << QByteArray() << QString();
}

void TestHtmlProject::contentsLookup()
{
    QFETCH(QByteArray, cnt);
    QFETCH(QByteArray, help);
    QFETCH(QString, found);
    QTemporaryDir dir;
    // The temporary folder in native separators, put in place of "@" in the rows' backslash paths.
    const QByteArray root = QDir::toNativeSeparators(dir.path()).toLocal8Bit();
    // Each copy holds one level-1 line naming its folder, so the name in the .hhc shows which copy
    // was read.
    for (const char* where : {"proj", "helpdir", "other"})
        write(dir.filePath(QLatin1String(where) + QStringLiteral("/guide.cnt")),
              "1 " + QByteArray(where) + "\r\n");
    TProjectData p;
    p.ContentsFile = cnt.replace("@", root);
    p.HelpFile = help.replace("@", root);
    const QString out = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    LogLines log;
    QVERIFY(ExportHtmlProject(p, dir.filePath(QStringLiteral("proj/guide.qlp")), out, log).ok());
    const QByteArray hhc = readAll(out + QStringLiteral("/guide.hhc"));
    if (found.isEmpty()) {
        QCOMPARE(hhc, QByteArray("(missing)"));
        QVERIFY(!readAll(out + QStringLiteral("/guide.hhp")).contains("Contents file="));
    } else {
        // The first path component of found is that folder's name.
        QVERIFY2(hhc.contains("value=\"" + found.section(QLatin1Char('/'), 0, 0).toLatin1() + "\""),
                 hhc.constData());
        QVERIFY(
            readAll(out + QStringLiteral("/guide.hhp")).contains("Contents file=guide.hhc\r\n"));
    }
}

void TestHtmlProject::sitemapLevelsAndLocal()
{
    TTopicList topics;
    topics.Add(topic(10, "intro"));
    topics.Add(topic(20, "setup"));
    // The lines cover the ":Base" and ":include" directives and a ";comment" line, which give no
    // entry; a book with no page; levels that jump; links to another help file, a macro and an
    // unknown context string; an empty name; level 0; and a window and trailing comment after a
    // context string.
    const QByteArray cnt =
        ":Base guide.hlp>main\r\n;comment\r\n1 Book\r\n3 Deep=intro\r\n"
        "2 Other file=nowhere@other.hlp>w\r\n2 Same name elsewhere=intro@other.hlp\r\n"
        "2 Macro=!Search()\r\n"
        "2 Unknown=missing\r\n2 =setup\r\n0 Level zero=intro\r\n"
        "1 Setup=setup>main ;note\r\n:include more.cnt\r\n4 Last=setup";
    QCOMPARE(SitemapContents(cnt, topics),
             SitemapHead + "<UL>\r\n" + entry("Book") + "<UL>\r\n<UL>\r\n" +
                 entry("Deep", "help10.html") + "</UL>\r\n" + entry("Other file") +
                 entry("Same name elsewhere") + entry("Macro") + entry("Unknown") + "</UL>\r\n" +
                 entry("Setup", "help20.html") + "<UL>\r\n<UL>\r\n<UL>\r\n" +
                 entry("Last", "help20.html") +
                 "</UL>\r\n</UL>\r\n</UL>\r\n</UL>\r\n</BODY></HTML>\r\n");
    // A damaged level cannot open more lists than contents files have levels.
    QCOMPARE(SitemapContents("4000000000 Huge", topics).count("<UL>"), 9);
}

void TestHtmlProject::corpusSitemaps_data()
{
    QTest::addColumn<QString>("path");
    // QUILLORY_CORPUS is a macro; each .cnt file in its cnt folder becomes one row.
    const QDir dir(QStringLiteral(QUILLORY_CORPUS "/cnt"));
    for (const QString& name : dir.entryList({QStringLiteral("*.cnt")}, QDir::Files))
        QTest::newRow(qPrintable(name)) << dir.filePath(name);
}

void TestHtmlProject::corpusSitemaps()
{
    QFETCH(QString, path);
    QTemporaryDir dir;
    TTopicList topics;
    // OVERVIEW is the only context string, so entries naming any other find no page.
    topics.Add(topic(1, "OVERVIEW"));
    const QString hhc = dir.filePath(QStringLiteral("x.hhc"));
    QString error;
    // WriteSitemapContents reports success and leaves the error empty.
    QVERIFY(WriteSitemapContents(path, hhc, topics, &error));
    QVERIFY(error.isEmpty());
    const QByteArray out = readAll(hhc);
    QVERIFY(out.startsWith(SitemapHead));
    QVERIFY(out.endsWith("</BODY></HTML>\r\n"));
    // The counts of opening and closing list and object tags must match.
    QCOMPARE(out.count("<UL>"), out.count("</UL>"));
    QCOMPARE(out.count("<OBJECT"), out.count("</OBJECT>"));
}

void TestHtmlProject::pageErrorStopsExport()
{
    QTemporaryDir dir;
    TProjectData p;
    p.Topics.Add(topic(1, "a"));
    // \cf4 names a colour that the one-entry colour table lacks, so converting topic 2 fails.
    p.Topics.Add(topic(2, "b", {}, doc("\\cf4 bad")));
    p.Topics.Add(topic(3, "c"));
    LogLines log;
    const HtmlExportResult r =
        ExportHtmlProject(p, QStringLiteral("/x/guide.qlp"), dir.path(), log);
    QVERIFY(!r.ok());
    // The error names the topic by its number.
    QVERIFY2(r.error.contains(QLatin1String("#2")), qPrintable(r.error));
    // The page before the failing one is written; the failing page, the pages after it, the .hhp
    // and the .hhk are not.
    QVERIFY(QFileInfo::exists(dir.filePath(QStringLiteral("help1.html"))));
    for (const char* name : {"help2.html", "help3.html", "guide.hhp", "guide.hhk"})
        QVERIFY2(!QFileInfo::exists(dir.filePath(QLatin1String(name))), name);
}

void TestHtmlProject::unwritableFolderFails()
{
    QTemporaryDir dir;
    const QString notAFolder = dir.filePath(QStringLiteral("file"));
    // The export folder path is a file, so no page can be created in it.
    write(notAFolder, "x");
    TProjectData p;
    p.Topics.Add(topic(1, "a"));
    LogLines log;
    const HtmlExportResult r =
        ExportHtmlProject(p, QStringLiteral("/x/guide.qlp"), notAFolder, log);
    // The error names the first page that could not be created.
    QVERIFY2(r.error.startsWith(QLatin1String("Cannot create file")) &&
                 r.error.contains(QLatin1String("help1.html")),
             qPrintable(r.error));
}

// Pages are written while the next one is built: a page that cannot be
// written still ends the export there, with the log of the pages before it
// and nothing of the pages after; a page named by a later topic is there.
void TestHtmlProject::writeErrorStopsAtItsPage()
{
    QTemporaryDir dir;
    // A folder with the same name as topic 3's page blocks writing that page.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("help3.html")));
    TProjectData p;
    p.Topics.Add(topic(1, "a", {}, doc("\\{mci missing1.avi\\}")));
    // Topic 2's media names help1.html, which is already written by then, so topic 2 logs nothing.
    p.Topics.Add(topic(2, "b", {}, doc("\\{mci help1.html\\}")));
    p.Topics.Add(topic(3, "c", {}, doc("\\{mci missing3.avi\\}")));
    // Topic 4 comes after the blocked page; neither its page nor its log line may appear.
    p.Topics.Add(topic(4, "d", {}, doc("\\{mci missing4.avi\\}")));
    LogLines log;
    const HtmlExportResult r =
        ExportHtmlProject(p, QStringLiteral("/x/guide.qlp"), dir.path(), log);
    // The error names the blocked page and says that it is a folder.
    QVERIFY2(r.error.contains(QLatin1String("help3.html")) &&
                 r.error.contains(QLatin1String("a folder")),
             qPrintable(r.error));
    const QByteArrayList expected{"Quillory HTML Export",
                                  QDir::toNativeSeparators(dir.filePath(QStringLiteral("guide.hhp")))
                                      .toLocal8Bit(),
                                  "",
                                  "  Multimedia file not found: \"missing1.avi\" in topic #1",
                                  "  Multimedia file not found: \"missing3.avi\" in topic #3"};
    QCOMPARE(log.lines, expected);
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("help2.html"))).isFile());
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("help4.html"))));
}

// Pages are converted ahead and written behind on threads of their own: the
// export still writes, and logs, what building each page in turn gives,
// also for a text outside the editor's layout, which the export converts
// itself after logging it.
void TestHtmlProject::exportMatchesPagesBuiltInTurn()
{
    QTemporaryDir dir;
    TProjectData p;
    p.Topics.Add(topic(1, "a", {}, doc("\\{bmc one.bmp\\} [link=b]")));
    // Topic 2's text lacks the editor's envelope, so the export logs it and converts it itself.
    // The 198 topics added next each log a missing media file and an unresolved link, and each
    // also has a link that resolves.
    p.Topics.Add(topic(2, "b", {}, "{\\rtf1 {\\b outside} the layout [link=zz]\\par}"));
    // Each page logs in its links (which the conversion thread may translate)
    // and in its media (which the export's own thread looks up).
    for (int i = 3; i <= 200; ++i)
        p.Topics.Add(topic(i * 10, "t" + QByteArray::number(i), {},
                           doc("\\{mci m" + QByteArray::number(i) + ".avi\\} [link=a] [link=no" +
                               QByteArray::number(i) + "]")));
    LogLines log;
    const HtmlExportResult r =
        ExportHtmlProject(p, QStringLiteral("/x/guide.qlp"), dir.path(), log);
    QVERIFY2(r.ok(), qPrintable(r.error));

    // The page writer gets the same folders the export used, the project folder being that of
    // "/x/guide.qlp".
    HtmlPageSettings settings;
    settings.exportFolder = dir.path();
    settings.projectFolder = QStringLiteral("/x");
    LogLines inTurn;
    HtmlPageWriter writer(p, settings, inTurn);
    for (int i = 0; i < p.Topics.Count(); ++i) {
        // topicPageName gives the page's file name from the topic's number.
        const QByteArray name = topicPageName(p.Topics.Get(i)->Number);
        QCOMPARE(readAll(dir.filePath(QString::fromLatin1(name))), writer.BuildTopicPage(i));
    }
    // There must be at least two log lines for each of the 198 added topics, so the comparison
    // covers a long log.
    QVERIFY(inTurn.lines.size() > 2 * 198);
    // Past its three header lines, the export's log must equal the log of building each page in
    // topic order.
    QCOMPARE(log.lines.mid(3), inTurn.lines);
}

void TestHtmlProject::compilerLog_data()
{
    QTest::addColumn<QByteArray>("logFile"); // what the compiler writes to guide.log, if anything
    QTest::addColumn<QByteArray>("output");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<bool>("writesChm");
    QTest::addColumn<QString>("compiler");
    QTest::addColumn<QByteArray>("shown");
    QTest::addColumn<bool>("ok");
    // When there is both a log file and printed output, the log file's text is shown.
    QTest::newRow("log file wins")
        << QByteArray("log text\r\n") << QByteArray("printed") << 0 << true
        << QStringLiteral("chmcmd") << QByteArray("log text\r\n") << true;
    QTest::newRow("printed output")
        << QByteArray() << QByteArray("Writing CHM\n") << 0 << true << QStringLiteral("chmcmd")
        << QByteArray("Writing CHM\n") << true;
    // A nonzero status fails even though a .chm was written.
    QTest::newRow("failure status") << QByteArray() << QByteArray("boom") << 217 << true
                                    << QStringLiteral("chmcmd") << QByteArray("boom") << false;
    // Without a .chm the run fails, and with nothing to show, no separator line is logged.
    QTest::newRow("no chm") << QByteArray() << QByteArray() << 0 << false
                            << QStringLiteral("chmcmd") << QByteArray() << false;
    // For a compiler file named HHC.EXE, an exit status of 1 counts as success.
    QTest::newRow("hhc.exe ends with 1 on success")
        << QByteArray("ok") << QByteArray() << 1 << true << QStringLiteral("HHC.EXE")
        << QByteArray("ok") << true;
}

void TestHtmlProject::compilerLog()
{
    QFETCH(QByteArray, logFile);
    QFETCH(QByteArray, output);
    QFETCH(int, exitCode);
    QFETCH(bool, writesChm);
    QFETCH(QString, compiler);
    QFETCH(QByteArray, shown);
    QFETCH(bool, ok);
    QTemporaryDir dir;
    const QString hhp = dir.filePath(QStringLiteral("guide.hhp"));
    // An old guide.log is present before the run. It is not shown when the compiler writes none,
    // and no row leaves a guide.log behind.
    write(dir.filePath(QStringLiteral("guide.log")), "stale log");
    QStringList calls;
    RunCapturing fake = [&](const QString& program, const QString& folder,
                            const QStringList& args) {
        // Records the program, the working folder and the arguments.
        calls << program << folder << args;
        if (!logFile.isEmpty())
            write(dir.filePath(QStringLiteral("guide.log")), logFile);
        if (writesChm)
            write(dir.filePath(QStringLiteral("guide.chm")), "ITSF");
        return CompilerRun{true, exitCode, false, output};
    };
    LogLines log;
    const HtmlCompileResult r = CompileHtmlProject(dir.filePath(compiler), hhp, log, fake);
    // The compiler runs in the .hhp's folder, with the native .hhp path as its one argument.
    QCOMPARE(calls, (QStringList{dir.filePath(compiler), QDir(dir.path()).absolutePath(),
                                 QDir::toNativeSeparators(hhp)}));
    QByteArrayList expected;
    // Any shown text comes after a dashed separator line; when nothing is shown, nothing is
    // logged.
    if (!shown.isEmpty())
        expected << "-----------------------------------" << shown;
    QCOMPARE(log.lines, expected);
    QCOMPARE(r.ok(), ok);
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("guide.log"))));
}

void TestHtmlProject::compileSampleWithChmcmd()
{
    // chmcmd and chmls must be on the PATH; without them the test is skipped.
    const QString chmcmd = QStandardPaths::findExecutable(QStringLiteral("chmcmd"));
    const QString chmls = QStandardPaths::findExecutable(QStringLiteral("chmls"));
    if (chmcmd.isEmpty() || chmls.isEmpty())
        QSKIP("chmcmd and chmls (package fp-utils) are not installed");
    TProjectData p;
    const QString qlp = QStringLiteral(QUILLORY_EXAMPLES "/guide.qlp");
    // readProjectFile returns an empty string on success.
    QVERIFY2(readProjectFile(qlp, p).isEmpty(), "cannot read the sample project");
    QVERIFY(p.Topics.Count() > 0);
    QTemporaryDir dir;
    LogLines log;
    const HtmlExportResult exported = ExportHtmlProject(p, qlp, dir.path(), log);
    QVERIFY2(exported.ok(), qPrintable(exported.error));

    // No run function is passed here, so chmcmd itself is started and must produce the .chm.
    const HtmlCompileResult compiled = CompileHtmlProject(chmcmd, exported.hhpPath, log);
    QVERIFY2(compiled.ok(), log.lines.join('\n').constData());
    QVERIFY(QFileInfo(dir.filePath(QStringLiteral("guide.chm"))).size() > 0);

    QProcess ls;
    ls.start(chmls, {QStringLiteral("list"), dir.filePath(QStringLiteral("guide.chm"))});
    QVERIFY(ls.waitForFinished(-1));
    const QString listing = QString::fromLocal8Bit(ls.readAllStandardOutput());
    for (int i = 0; i < p.Topics.Count(); ++i) {
        const QString page = QStringLiteral("/help%1.html").arg(p.Topics.Get(i)->Number);
        // Each topic's page must appear at the end of a listing line.
        QVERIFY2(listing.contains(QRegularExpression(QRegularExpression::escape(page) + '$',
                                                     QRegularExpression::MultilineOption)),
                 qPrintable(page + QStringLiteral(" not in:\n") + listing));
    }
    QVERIFY(listing.contains(QLatin1String("/guide.hhk")));
    // The full-text index that the viewer's search reads.
    QVERIFY2(listing.contains(QRegularExpression(QStringLiteral("/\\$FIftiMain$"),
                                                 QRegularExpression::MultilineOption)),
             qPrintable(listing));

    // The page the viewer opens first is the default topic's (qlry10, topic 10).
    const QString system = dir.filePath(QStringLiteral("system.bin"));
    QProcess extract;
    // Extracts the #SYSTEM stream into system.bin so that systemEntry can read it.
    extract.start(chmls, {QStringLiteral("extract"), dir.filePath(QStringLiteral("guide.chm")),
                          QStringLiteral("/#SYSTEM"), system});
    QVERIFY(extract.waitForFinished(-1));
    // Entry code 2 holds the page of the default topic.
    QCOMPARE(systemEntry(readAll(system), 2), QByteArray("help10.html"));
}

// An export folder whose name holds quotes and blanks reaches the compiler
// as one argument, not split where the quotes stand.
void TestHtmlProject::compilerGetsTheProjectWhole()
{
#ifdef Q_OS_WIN
    QSKIP("the stand-in compiler is a shell script");
#else
    QTemporaryDir dir;
    // The folder name holds quotes and blanks.
    const QString out = dir.filePath(QStringLiteral("my \"help\" out"));
    QVERIFY(QDir().mkdir(out));
    const QString compiler = dir.filePath(QStringLiteral("compile.sh"));
    // The script prints each argument in brackets, one per line, and creates the .chm beside the
    // .hhp named by its first argument.
    write(compiler, "#!/bin/sh\nfor a in \"$@\"; do echo \"[$a]\"; done\n: > \"${1%.hhp}.chm\"\n");
    QFile::setPermissions(compiler, QFile::permissions(compiler) | QFileDevice::ExeOwner);
    TProjectData p;
    p.Topics.Add(topic(1, "a"));
    LogLines log;
    const HtmlExportResult exported =
        ExportHtmlProject(p, QStringLiteral("/x/guide.qlp"), out, log);
    QVERIFY2(exported.ok(), qPrintable(exported.error));
    // The export's log is cleared, so only the compiler's lines are compared.
    log.lines.clear();
    const HtmlCompileResult compiled = CompileHtmlProject(compiler, exported.hhpPath, log);
    QVERIFY(compiled.ok());
    // A single bracketed line holding the whole .hhp path shows that the compiler got exactly one
    // argument.
    QCOMPARE(log.lines, (QByteArrayList{"-----------------------------------",
                                        "[" + QFile::encodeName(out) + "/guide.hhp]\n"}));
#endif
}

QTEST_GUILESS_MAIN(TestHtmlProject)
#include "tst_htmlproject.moc"
