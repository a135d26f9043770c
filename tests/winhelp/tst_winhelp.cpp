/*
 * Tests the help build: byte and line helpers, the merging of topic RTF texts into one topic file,
 * hotspot markup translation, help project generation, and whole builds run in-process and from
 * the command line. The helpers before the test class create topic texts in the editor's layout,
 * add topics to a TTopicList and join lines with CRLF, so each test can build the lines it
 * expects. Each test creates its own TTopicList or TProjectData and, where files are involved, its
 * own QTemporaryDir. The only shared state touched is the TMP and TEMP environment, which
 * tempFolder saves and restores.
 */
#include "document/projectfile.h"
#include "platform/process.h"
#include "standins.h"
#include "winhelp/helpproject.h"
#include "winhelp/topicrtf.h"
#include "winhelp/winhelpbuild.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// The first topic's font table in most tests: Arial as 0 and Courier New as 1. A later topic's
// fonts are renumbered against these two, and new ones start at 2.
const QByteArray kFonts = "{\\f0\\fswiss Arial;}{\\f1\\fmodern Courier New;}";
// Two colours, black as 0 and red as 1. Merged topics are checked against this colour table.
const QByteArray kColours = "\\red0\\green0\\blue0;\\red255\\green0\\blue0;";

// A topic text in the editor's layout: the two table lines, the first
// paragraph on the \deflang line, each further one after "\par ".
QByteArray topicRtf(const QByteArrayList& paragraphs, const QByteArray& fonts = kFonts,
                    const QByteArray& colours = kColours)
{
    // The result has the font table line, the colour table line, then the \deflang line with the
    // first paragraph. For an empty list, paragraphs.value(0) gives an empty first paragraph. For
    // {"one"} the text ends "\deflang1033\pard\plain\f0\fs22 one\r\n\par }\r\n".
    QByteArray rtf = "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl" + fonts + "}\r\n{\\colortbl" +
                     colours + "}\r\n\\deflang1033\\pard\\plain\\f0\\fs22 " + paragraphs.value(0);
    for (qsizetype i = 1; i < paragraphs.size(); ++i)
        rtf += "\r\n\\par " + paragraphs[i];
    // In a built topic file, only the last topic keeps this "\par }" line; earlier topics lose the
    // brace before their "\page".
    return rtf + "\r\n\\par }\r\n";
}

// Builds a topic from the given fields and appends it to topics. It returns the topic so a test
// can set further properties, or read back what the build wrote into it.
TTopic& addTopic(TTopicList& topics, qint32 number, const QByteArray& context,
                 const QByteArray& title, const QByteArray& keywords, const QByteArray& text)
{
    auto topic = std::make_unique<TTopic>();
    topic->SetNumber(number);
    topic->ContextString = context;
    topic->Title = title;
    topic->Keywords = keywords;
    topic->Text = text;
    // The reference is taken before the move, which leaves topic empty. It stays valid while
    // topics owns the object.
    TTopic& ref = *topic;
    topics.Add(std::move(topic));
    return ref;
}

QByteArray joined(const QByteArrayList& lines)
{
    // Every line, the last included, gets CRLF, as the built files end their lines. An empty list
    // gives an empty array.
    QByteArray out;
    for (const QByteArray& line : lines)
        out += line + "\r\n";
    return out;
}

// Braces of RTF text, escapes skipped: the depth after the text, and the
// least depth reached inside it (below 1 means a group closed too early).
std::pair<int, int> braceDepth(QByteArray text)
{
    // Trimming drops the trailing CRLF, so a document's final closing brace is the last byte and
    // is not counted as closing too early.
    text = text.trimmed();
    int depth = 0, least = 1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i] == '\\')
            ++i;
        else if (text[i] == '{')
            ++depth;
        else if (text[i] == '}' && --depth < least && i + 1 < text.size())
            least = depth;
    }
    return {depth, least};
}

// Two topics: the first with the standard tables, the second as given.
QByteArrayList twoTopicFile(const QByteArray& secondText, LogLines& log)
{
    // In the built lines of these two topics, index 0 is the merged font table and 1 the colour
    // table. Indexes 2 to 4 are the first topic's footnotes, 5 its paragraph, 6 "\par " and 7
    // "\page". Indexes 8 to 10 are the second topic's three footnotes and 11 its first text line.
    TTopicList topics;
    addTopic(topics, 10, "a", "A", "k", topicRtf({"one"}));
    addTopic(topics, 20, "b", "B", "k", secondText);
    return buildTopicFile(topics, log);
}

} // namespace

// Each private slot is one Qt Test case; a slot ending in _data fills the rows that its namesake
// reads with QFETCH.
class TestWinHelp : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void splitLines_data();
    void splitLines();
    void escapeHighChars();
    void replaceAll_data();
    void replaceAll();

    void oneTopicProject();
    void furtherTopicsFootnoteOrder();
    void defaultContextAndKeywordWarning();
    void footnoteValuesStayText();
    void fontMerge_data();
    void fontMerge();
    void twelveColours();
    void longFontNameKeepsEscapesWhole();
    void textsOutsideTheLayoutAreNormalized_data();
    void textsOutsideTheLayoutAreNormalized();
    void keepRegion_data();
    void keepRegion();
    void keepRegionInFurtherTopic();
    void keepRegionInRenumberedTopic();
    void hotspots_data();
    void hotspots();
    void hrefWithoutNumberStopsTheBuild_data();
    void hrefWithoutNumberStopsTheBuild();

    void helpProjectMinimal();
    void helpProjectFull();
    void helpProjectElsewhere_data();
    void helpProjectElsewhere();
    void helpFilePath_data();
    void helpFilePath();
    void compilerName_data();
    void compilerName();
    void missingHelpFileIsLogged();

    void buildRunsStandInCompiler();
    void failedBuildLeavesNothing();
    void topicFileWrittenOnlyByAGoodBuild_data();
    void topicFileWrittenOnlyByAGoodBuild();
    void runAndWait();
    void tempFolder();
    void commandLineBuild();
};

void TestWinHelp::splitLines_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArrayList>("lines");
    // CR, LF and CRLF each end a line, and a break at the very end adds no empty last line.
    QTest::newRow("crlf") << QByteArray("a\r\nb\r\n") << QByteArrayList{"a", "b"};
    QTest::newRow("cr and lf") << QByteArray("a\rb\nc") << QByteArrayList{"a", "b", "c"};
    // LF followed by CR is not taken as one pair, so an empty line comes between them.
    QTest::newRow("lf cr is two breaks") << QByteArray("a\n\rb") << QByteArrayList{"a", "", "b"};
    QTest::newRow("empty line kept") << QByteArray("a\r\n\r\nb") << QByteArrayList{"a", "", "b"};
    // The explicit size keeps the NUL and what follows it in the array. Splitting stops at the
    // NUL, so "~x" is never returned.
    QTest::newRow("nul ends the text") << QByteArray("a\r\n\0~x\r\n", 8) << QByteArrayList{"a"};
    QTest::newRow("empty") << QByteArray() << QByteArrayList{};
}

void TestWinHelp::splitLines()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArrayList, lines);
    // The :: reaches the free function, which the slot of the same name would otherwise hide.
    QCOMPARE(::splitLines(text), lines);
}

void TestWinHelp::escapeHighChars()
{
    // Only bytes from 0x80 up become \'XX with upper-case hex digits; braces, backslashes and the
    // tilde at 0x7E pass unchanged.
    QCOMPARE(EscapeHighChars("Caf\xe9 {\\b} \x80\xff~"), QByteArray("Caf\\'E9 {\\b} \\'80\\'FF~"));
}

void TestWinHelp::replaceAll_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("pattern");
    QTest::addColumn<QByteArray>("replacement");
    QTest::addColumn<QByteArray>("result");
    // Both "\f~" occurrences become "\f" in one call.
    QTest::newRow("each occurrence") << QByteArray("\\f~1\\b\\f~22") << QByteArray("\\f~")
                                     << QByteArray("\\f") << QByteArray("\\f1\\b\\f22");
    // Each replacement completes the next occurrence, as a search from the
    // start of the line finds.
    QTest::newRow("replacement completes another")
        << QByteArray("x\\f~~~3") << QByteArray("\\f~") << QByteArray("\\f") << QByteArray("x\\f3");
    // In "\f1\f1\fs22" the two "\f1\" occurrences share a backslash. After the first becomes
    // "\f~0\", the second is still found, starting in the replacement's last byte, which gives
    // "\f~0\f~0\fs22".
    QTest::newRow("occurrence begins in the replacement")
        << QByteArray("\\f1\\f1\\fs22") << QByteArray("\\f1\\") << QByteArray("\\f~0\\")
        << QByteArray("\\f~0\\f~0\\fs22");
    // Text that a replacement wholly inserts is not searched again, so the call ends even when the
    // replacement holds the pattern: "aXa" with "a" replaced by "aa" stops at "aaXaa".
    QTest::newRow("replacement holds the pattern")
        << QByteArray("aXa") << QByteArray("a") << QByteArray("aa") << QByteArray("aaXaa");
    // A line without the pattern is left as it was.
    QTest::newRow("absent") << QByteArray("plain") << QByteArray("\\f~") << QByteArray("\\f")
                            << QByteArray("plain");
}

void TestWinHelp::replaceAll()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, pattern);
    QFETCH(QByteArray, replacement);
    QFETCH(QByteArray, result);
    // ReplaceAll changes line in place.
    ReplaceAll(line, pattern, replacement);
    QCOMPARE(line, result);
}

void TestWinHelp::oneTopicProject()
{
    TTopicList topics;
    // The only topic's own font table becomes the file's table, and the \fcharset2 word is dropped
    // from its Symbol entry in the expected output.
    TTopic& t = addTopic(topics, 10, "intro", "Welcome", "start;intro",
                         topicRtf({"Hello \\b world", "Bye"},
                                  "{\\f0\\fswiss Arial;}{\\f1\\froman\\fcharset2 Symbol;}"));
    // Each of these optional properties adds one footnote. For the first topic the order is *, !,
    // +, #, $, K, A, >, which differs from the order used for later topics.
    t.AKeywords = "overview";
    t.BuildTag = "draft";
    t.BrowseSeq = "main:010";
    t.Window = "main";
    t.EntryMacro = "CloseWindow()";
    LogLines log;
    const QByteArrayList lines = buildTopicFile(topics, log);
    // Footnote lines end in a blank, and the K footnote has two blanks before its keywords. The
    // text lines after the footnotes are the topic's own, from \deflang on.
    QCOMPARE(joined(lines),
             QByteArray("{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss Arial;}"
                        "{\\f1\\froman Symbol;}}\r\n"
                        "{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\r\n"
                        "*{\\footnote draft} \r\n"
                        "!{\\footnote CloseWindow()} \r\n"
                        "+{\\footnote main:010} \r\n"
                        "#{\\footnote intro} \r\n"
                        "${\\footnote Welcome} \r\n"
                        "K{\\footnote  start;intro} \r\n"
                        "A{\\footnote overview} \r\n"
                        ">{\\footnote main} \r\n"
                        "\\deflang1033\\pard\\plain\\f0\\fs22 Hello \\b world\r\n"
                        "\\par Bye\r\n"
                        "\\par }\r\n"));
    // Nothing is logged, because the one topic has keywords.
    QCOMPARE(log.lines, QByteArrayList{});
}

void TestWinHelp::furtherTopicsFootnoteOrder()
{
    TTopicList topics;
    addTopic(topics, 10, "a", "A", "k", topicRtf({"one"}));
    // Bytes above 0x7F in the context string, title and keywords are written as \'E9 escapes in
    // the footnotes.
    TTopic& t = addTopic(topics, 20, "b\xe9", "Caf\xe9", "k\xe9", topicRtf({"two"}));
    t.AKeywords = "ak";
    t.BuildTag = "tag";
    t.BrowseSeq = "seq";
    t.Window = "win";
    t.EntryMacro = "M()";
    LogLines log;
    // The first topic ends with "\par " and a "\page" line instead of its closing brace. The
    // second topic's footnotes follow in the order *, #, $, K, A, >, +, !, and only the last topic
    // keeps "\par }".
    QCOMPARE(joined(buildTopicFile(topics, log)),
             QByteArray("{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl" + kFonts +
                        "}\r\n"
                        "{\\colortbl" +
                        kColours +
                        "}\r\n"
                        "#{\\footnote a} \r\n"
                        "${\\footnote A} \r\n"
                        "K{\\footnote  k} \r\n"
                        "\\deflang1033\\pard\\plain\\f0\\fs22 one\r\n"
                        "\\par \r\n"
                        "\\page\r\n"
                        "*{\\footnote tag} \r\n"
                        "#{\\footnote b\\'E9} \r\n"
                        "${\\footnote Caf\\'E9} \r\n"
                        "K{\\footnote  k\\'E9} \r\n"
                        "A{\\footnote ak} \r\n"
                        ">{\\footnote win} \r\n"
                        "+{\\footnote seq} \r\n"
                        "!{\\footnote M()} \r\n"
                        "\\deflang1033\\pard\\plain\\f0\\fs22 two\r\n"
                        "\\par }\r\n"));
}

void TestWinHelp::defaultContextAndKeywordWarning()
{
    TTopicList topics;
    // Topics 10 and 7 have empty context strings and keywords; topic 10 links to topic 7, which
    // comes after it in the list.
    addTopic(topics, 10, "", "First", "", topicRtf({"[href=7]"}));
    TTopic& second = addTopic(topics, 7, "", "Caf\xe9", "", topicRtf({"x"}));
    addTopic(topics, 8, "c", "Kept", "k", topicRtf({"y"}));
    LogLines log;
    const QByteArrayList lines = buildTopicFile(topics, log);
    // The build writes "qlry" plus the topic number into each empty context string, so the topics
    // themselves change, not just the output.
    QCOMPARE(topics.Get(0)->ContextString.bytes(), QByteArray("qlry10"));
    QCOMPARE(second.ContextString.bytes(), QByteArray("qlry7"));
    QVERIFY(lines.contains("#{\\footnote qlry10} "));
    QVERIFY(lines.contains("#{\\footnote qlry7} "));
    // The link resolves to the default context string given in this build.
    QVERIFY(lines.contains("\\deflang1033\\pard\\plain\\f0\\fs22 {\\v qlry7}"));
    // There is one warning per topic without keywords, in list order, showing the title's raw
    // bytes rather than the escaped form. Topic 8 has keywords and gives none.
    QCOMPARE(log.lines, (QByteArrayList{"   - Topic \"First\" has no keywords.",
                                        "   - Topic \"Caf\xe9\" has no keywords."}));
}

void TestWinHelp::footnoteValuesStayText()
{
    // Backslashes and braces in a property would end the footnote early or
    // unbalance the file's groups; they are written as escaped text.
    TTopicList topics;
    // The title "C:\Docs {draft}" must come out with each backslash doubled and each brace
    // escaped, and the context string and keywords likewise.
    addTopic(topics, 10, "ctx{1}", "C:\\Docs {draft}", "a\\b", topicRtf({"[href=10]"}));
    LogLines log;
    const QByteArrayList lines = buildTopicFile(topics, log);
    QVERIFY(lines.contains("${\\footnote C:\\\\Docs \\{draft\\}} "));
    QVERIFY(lines.contains("#{\\footnote ctx\\{1\\}} "));
    QVERIFY(lines.contains("K{\\footnote  a\\\\b} "));
    // The link to the topic's own number writes the same escaped context string as hidden text.
    QVERIFY(lines.contains("\\deflang1033\\pard\\plain\\f0\\fs22 {\\v ctx\\{1\\}}"));
}

void TestWinHelp::fontMerge_data()
{
    QTest::addColumn<QByteArray>("fonts");
    QTest::addColumn<QByteArray>("paragraph");
    QTest::addColumn<QByteArray>("fontLine");
    QTest::addColumn<QByteArray>("textLine");
    // header is the first topic's font table without its closing brace, so each row's expected
    // first line adds any new entries and then "}".
    const QByteArray header = "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl" + kFonts;
    const QByteArray deflang = "\\deflang1033\\pard\\plain";
    // The second topic's fonts are Courier New as 0 and Arial as 1. Its 0 becomes 1 and its 1
    // becomes 0, in the \deflang line's "\f0\fs22" as well as in the paragraph.
    QTest::newRow("same fonts in another order")
        << QByteArray("{\\f0\\fmodern Courier New;}{\\f1\\fswiss Arial;}")
        << QByteArray("code \\plain\\f1\\fs22 text") << header + "}"
        << deflang + "\\f1\\fs22 code \\plain\\f0\\fs22 text";
    // Times New Roman is not in the first table, so it is appended as 2 and the second topic's \f1
    // becomes \f2.
    QTest::newRow("new font gets the next number")
        << QByteArray("{\\f0\\fswiss Arial;}{\\f1\\froman Times New Roman;}")
        << QByteArray("\\f1\\fs22 x") << header + "{\\f2\\froman Times New Roman;}}"
        << deflang + "\\f0\\fs22 \\f2\\fs22 x";
    // \fcharset and \fprq words are not part of an entry's key and are not written. Symbol, being
    // new, becomes "{\f2\fnil Symbol;}".
    QTest::newRow("charset and pitch words dropped")
        << QByteArray("{\\f0\\fswiss\\fcharset0\\fprq2 Arial;}{\\f1\\fnil\\fcharset2 Symbol;}")
        << QByteArray("\\f1\\fs22 x") << header + "{\\f2\\fnil Symbol;}}"
        << deflang + "\\f0\\fs22 \\f2\\fs22 x";
    // "\fMODERN courier new" matches "\fmodern Courier New" and "ARIAL" matches "Arial", so
    // nothing is appended and only the numbers change.
    QTest::newRow("keys differing in case are one font")
        << QByteArray("{\\f0\\fMODERN courier new;}{\\f1\\fswiss ARIAL;}")
        << QByteArray("\\f1\\fs22 x") << header + "}" << deflang + "\\f1\\fs22 \\f0\\fs22 x";
    // "\f1 " and "\f0 " are renumbered. "\f10" is read as number 10, which the second table lacks,
    // so it stays.
    QTest::newRow("references ended by a blank or a digit")
        << QByteArray("{\\f0\\fmodern Courier New;}{\\f1\\fswiss Arial;}")
        << QByteArray("\\f1 code\\f0 text\\f10 x") << header + "}"
        << deflang + "\\f1\\fs22 \\f0 code\\f1 text\\f10 x";
    // Two adjacent references to 1 both become 0.
    QTest::newRow("reference next to a renumbered one")
        << QByteArray("{\\f0\\fmodern Courier New;}{\\f1\\fswiss Arial;}")
        << QByteArray("\\f1\\f1\\fs22 x") << header + "}"
        << deflang + "\\f1\\fs22 \\f0\\f0\\fs22 x";
    // Entries are looked up by their number, not their position: \f70000 is the second entry and
    // becomes \f2.
    QTest::newRow("table numbers far beyond the table's length")
        << QByteArray("{\\f0\\fswiss Arial;}{\\f70000\\froman Times New Roman;}")
        << QByteArray("\\f70000\\fs22 x") << header + "{\\f2\\froman Times New Roman;}}"
        << deflang + "\\f0\\fs22 \\f2\\fs22 x";
    // "\f01" is not read as font 1 and stays, while the later "\f1" becomes "\f0".
    QTest::newRow("a number written otherwise is not that number")
        << QByteArray("{\\f0\\fmodern Courier New;}{\\f1\\fswiss Arial;}")
        << QByteArray("\\f01 x\\f1 y") << header + "}" << deflang + "\\f1\\fs22 \\f01 x\\f0 y";
}

void TestWinHelp::fontMerge()
{
    QFETCH(QByteArray, fonts);
    QFETCH(QByteArray, paragraph);
    QFETCH(QByteArray, fontLine);
    QFETCH(QByteArray, textLine);
    LogLines log;
    // The row's fonts and paragraph form the second topic. Only the merged table and the second
    // topic's first text line are checked.
    const QByteArrayList lines = twoTopicFile(topicRtf({paragraph}, fonts), log);
    QCOMPARE(lines.value(0), fontLine);
    QCOMPARE(lines.value(11), textLine);
    QCOMPARE(log.lines, QByteArrayList{});
}

// A font name longer than the 255-character key field is cut before an
// escape it would cut in two (found by the build fuzz target: the cut left
// a backslash that escaped the table entry's closing brace).
void TestWinHelp::longFontNameKeepsEscapesWhole()
{
    // Padding of 0 to 3 bytes shifts the escapes, so the 255-byte limit falls on each of the four
    // bytes of an escape in turn.
    for (int pad = 0; pad < 4; ++pad) {
        // 70 escapes of 4 bytes make a name of 280 to 283 bytes, longer than the field.
        const QByteArray name = QByteArray(pad, 'x') + QByteArray("\\'e9").repeated(70);
        TTopicList topics;
        addTopic(topics, 10, "a", "A", "k", topicRtf({"\\f1 x"}, "{\\f0\\fswiss Arial;}{\\f1\\fnil " + name + ";}"));
        LogLines log;
        const QByteArrayList lines = buildTopicFile(topics, log);
        // "\fnil " and as many whole escapes as fit in the field.
        const qsizetype kept = pad + (255 - 6 - pad) / 4 * 4;
        // With "\fnil " taking 6 of the 255 bytes, pad 1 keeps 1 + 248 / 4 * 4 = 249 name bytes:
        // the x and 62 whole escapes. The cut entry is written without its semicolon.
        QCOMPARE(lines.value(0), "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\fnil " +
                                     name.left(kept) + "}}");
        // (0, 1) means the whole file's groups close exactly at its last brace, so no cut escape
        // swallowed a closing brace.
        QCOMPARE(braceDepth(joined(lines)), std::pair(0, 1));
    }
}

void TestWinHelp::twelveColours()
{
    // Both colour tables get twelve entries: reds 0, 10, …, 110, with green and blue 0.
    QByteArray first, second;
    for (int i = 0; i < 12; ++i) {
        // The second topic swaps colours 1 and 2 and writes colour 3 in other letter case.
        const int j = i == 1 ? 2 : i == 2 ? 1 : i;
        first += "\\red" + QByteArray::number(i * 10) + "\\green0\\blue0;";
        // Entry 3 written in mixed case must still match the first topic's entry 3.
        second += i == 3 ? QByteArray("\\red30\\GREEN0\\Blue0;")
                         : "\\red" + QByteArray::number(j * 10) + "\\green0\\blue0;";
    }
    TTopicList topics;
    addTopic(topics, 10, "a", "A", "k", topicRtf({"one"}, kFonts, first));
    addTopic(topics, 20, "b", "B", "k",
             topicRtf({"\\cf1 a\\cf2 b\\cf10 c\\cf11 d\\cf3 e\\cf12 f"}, kFonts, second));
    LogLines log;
    const QByteArrayList lines = buildTopicFile(topics, log);
    // The colour table stays the first topic's, since every colour of the second topic is already
    // in it.
    QCOMPARE(lines.value(1), "{\\colortbl" + first + "}");
    // \cf1 and \cf2 trade numbers, and \cf10 and \cf11 are not mistaken for \cf1. \cf3 stays,
    // since letter case is ignored. \cf12 names no entry of a twelve-entry table and is kept.
    QCOMPARE(lines.value(11),
             QByteArray("\\deflang1033\\pard\\plain\\f0\\fs22 \\cf2 a\\cf1 b\\cf10 c\\cf11 d\\cf3 "
                        "e\\cf12 f"));
}

void TestWinHelp::textsOutsideTheLayoutAreNormalized_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArrayList>("block"); // the topic's lines after its footnotes
    // What the editor stores for one paragraph in Arial, the first topic's font 0;
    // fonts of its own come after Symbol, merged after the first topic's two.
    const QByteArrayList plainX{"\\deflang1033\\pard\\plain\\f0\\fs22 x", "\\par "};
    // An entry with only a name still ends up as font 0, with the text's own \fs22.
    QTest::newRow("font entry without family word")
        << QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\r\n{\\colortbl\\red0\\green0\\blue0;}"
                      "\r\n\\deflang1033\\pard\\plain\\f0\\fs22 x\r\n\\par }\r\n")
        << plainX;
    // Times New Roman, entry 1 of a table spread over several lines, is merged as 3. With no size
    // in the text, the paragraph gets \fs24.
    QTest::newRow("font table over several lines")
        << QByteArray("{\\rtf1\\ansi\\deff0\r\n{\\fonttbl\r\n\\f0\\fswiss Arial;\r\n"
                      "\\f1\\froman Times New Roman;\r\n}\r\n\\pard\\plain\\f1 x\\par\r\n}\r\n")
        << QByteArrayList{"\\deflang1033\\pard\\plain\\f3\\fs24 x", "\\par "};
    // A whole document on one line is read as the single paragraph x, with size 24.
    QTest::newRow("one line")
        << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\plain\\f0 x\\par }")
        << QByteArrayList{"\\deflang1033\\pard\\plain\\f0\\fs24 x", "\\par "};
    // A text that ends inside an unclosed group keeps the group's words and control words without
    // the open brace, and still gets a closing paragraph line.
    QTest::newRow("cut off inside a group")
        << QByteArray("{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss Arial;}}\r\n"
                      "{\\colortbl\\red0\\green0\\blue0;}\r\n\\deflang1033\\pard\\plain\\f0\\fs22 x "
                      "{\\b bold")
        << QByteArrayList{"\\deflang1033\\pard\\plain\\f0\\fs22 x \\b bold", "\\par "};
    // Blank lines before a record's terminator are part of its text.
    QTest::newRow("empty line after the end") << topicRtf({"x"}) + "\r\n" << plainX;
    // Text before the first \par becomes the first paragraph, set in font 0 at size 24.
    QTest::newRow("no tables")
        << QByteArray("{\\rtf1 no tables\r\n\\deff0\r\n\\par x\r\n\\par }\r\n")
        << QByteArrayList{"\\deflang1033\\pard\\plain\\f0\\fs24 no tables", "\\par x",
                          "\\par "};
}

// A topic text the builds cannot read line by line is read and written as
// the editor would store it first: the topic file stays one RTF document.
void TestWinHelp::textsOutsideTheLayoutAreNormalized()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArrayList, block);
    LogLines log;
    const QByteArrayList lines = twoTopicFile(text, log);
    // One log line names the topic by number and title; the text is built, not rejected.
    QCOMPARE(log.lines, QByteArrayList{"   - Topic #20 \"B\": RTF not in the editor's layout, built "
                                       "as the editor would store it"});
    // The second topic's block is found after "\page", which appears only between topics.
    const qsizetype page = lines.indexOf("\\page");
    QVERIFY(page > 0);
    // \page, three footnotes, then the text; the document's closing brace last.
    block.last() += '}';
    // page + 4 skips "\page" and the second topic's three footnotes.
    QCOMPARE(lines.mid(page + 4), block);
    // The normalized text keeps the braces of the whole file balanced.
    QCOMPARE(braceDepth(joined(lines)), std::pair(0, 1));
}

void TestWinHelp::keepRegion_data()
{
    QTest::addColumn<QByteArrayList>("lines");
    QTest::addColumn<QByteArrayList>("result");
    // These two lines take the place of the header lines before the \deflang line, which the call
    // leaves alone.
    const QByteArray t0 = "{fonts}", t1 = "{colours}";
    // The marker is removed and \keepn goes after the \pard of the \deflang line. The line after
    // the marker's line gets "\pard" right after its "\par", which ends the region there.
    QTest::newRow("endstatic") << QByteArrayList{t0, t1,
                                                 "\\deflang1033\\pard\\plain\\b Title[endstatic]",
                                                 "\\par \\plain body", "\\par }"}
                               << QByteArrayList{t0, t1,
                                                 "\\deflang1033\\pard\\keepn\\plain\\b Title",
                                                 "\\par\\pard \\plain body", "\\par }"};
    // Only the first marker counts. B's marker is removed and C's stays as text, though C still
    // starts the plain region.
    QTest::newRow("second keepn stays as typed")
        << QByteArrayList{"\\deflang1033\\pard A", "\\par B[keepn]", "\\par C[keepn]", "\\par }"}
        << QByteArrayList{"\\deflang1033\\pard\\keepn A", "\\par B", "\\par\\pard C[keepn]",
                          "\\par }"};
    // With both markers on one line, [keepn] is taken and [endstatic] is left in the text.
    QTest::newRow("keepn wins in a line with both")
        << QByteArrayList{"\\deflang1033\\pard A[endstatic][keepn]", "\\par }"}
        << QByteArrayList{"\\deflang1033\\pard\\keepn A[endstatic]", "\\par\\pard }"};
    // "\[keepn]" is escaped text, so the marker on line B is the one used.
    QTest::newRow("escaped marker is text")
        << QByteArrayList{"\\deflang1033\\pard A\\[keepn]}", "\\par B[keepn]", "\\par }"}
        << QByteArrayList{"\\deflang1033\\pard\\keepn A\\[keepn]}", "\\par B",
                          "\\par\\pard }"};
    // A following line without "\par" gets "\par \pard" put in front of it.
    QTest::newRow("next line without par")
        << QByteArrayList{"\\deflang1033\\pard A[keepn]", "\\plain B"}
        << QByteArrayList{"\\deflang1033\\pard\\keepn A", "\\par \\pard\\plain B"};
    // When the marker's line is the last, the marker is removed and no line gets \pard.
    QTest::newRow("marker in the last line")
        << QByteArrayList{"\\deflang1033\\pard A", "\\par B[endstatic]"}
        << QByteArrayList{"\\deflang1033\\pard\\keepn A", "\\par B"};
    // A marker before the \deflang line still ends the region at the next line. No \keepn is
    // added, since the \deflang line comes after the marker.
    QTest::newRow("marker before the first paragraph")
        << QByteArrayList{"[keepn]x", "\\par y", "\\deflang1033\\pard z"}
        << QByteArrayList{"x", "\\par\\pard y", "\\deflang1033\\pard z"};
    // Markers match only in lower case.
    QTest::newRow("upper case is no marker")
        << QByteArrayList{"\\deflang1033\\pard A[Endstatic]", "\\par }"}
        << QByteArrayList{"\\deflang1033\\pard A[Endstatic]", "\\par }"};
}

void TestWinHelp::keepRegion()
{
    QFETCH(QByteArrayList, lines);
    QFETCH(QByteArrayList, result);
    // ApplyKeepRegion edits the list in place.
    ApplyKeepRegion(lines);
    QCOMPARE(lines, result);
}

// The lines the region marker changes are renumbered like every other line,
// whichever comes first.
void TestWinHelp::keepRegionInRenumberedTopic()
{
    TTopicList topics;
    addTopic(topics, 10, "a", "A", "k", topicRtf({"one"}));
    // The second topic's fonts are swapped against the first's, so every \f0 and \f1 in its text
    // is renumbered, on the lines the marker edits too.
    addTopic(topics, 20, "b", "B", "k",
             topicRtf({"\\f1 Head", "\\f0 x[keepn]\\f1 y", "\\f0 body", "\\f1 end"},
                      "{\\f0\\fmodern Courier New;}{\\f1\\fswiss Arial;}"));
    LogLines log;
    const QByteArrayList lines = buildTopicFile(topics, log);
    // mid(11) starts at the second topic's \deflang line.
    QCOMPARE(joined(lines.mid(11)),
             QByteArray("\\deflang1033\\pard\\keepn\\plain\\f1\\fs22 \\f0 Head\r\n"
                        "\\par \\f1 x\\f0 y\r\n"
                        "\\par\\pard \\f1 body\r\n"
                        "\\par \\f0 end\r\n"
                        "\\par }\r\n"));
}

void TestWinHelp::keepRegionInFurtherTopic()
{
    TTopicList topics;
    // Each topic gets its own region; the first topic's marker ends the region at "two".
    addTopic(topics, 10, "a", "A", "k", topicRtf({"one[keepn]", "two"}));
    // In the second topic only the first marker, [endstatic], counts, so "body[keepn]" keeps its
    // text.
    addTopic(topics, 20, "b", "B", "k", topicRtf({"Head[endstatic]", "body[keepn]"}));
    LogLines log;
    QCOMPARE(joined(buildTopicFile(topics, log)),
             QByteArray("{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl" + kFonts +
                        "}\r\n"
                        "{\\colortbl" +
                        kColours +
                        "}\r\n"
                        "#{\\footnote a} \r\n"
                        "${\\footnote A} \r\n"
                        "K{\\footnote  k} \r\n"
                        "\\deflang1033\\pard\\keepn\\plain\\f0\\fs22 one\r\n"
                        "\\par\\pard two\r\n"
                        "\\par \r\n"
                        "\\page\r\n"
                        "#{\\footnote b} \r\n"
                        "${\\footnote B} \r\n"
                        "K{\\footnote  k} \r\n"
                        "\\deflang1033\\pard\\keepn\\plain\\f0\\fs22 Head\r\n"
                        "\\par\\pard body[keepn]\r\n"
                        "\\par }\r\n"));
}

void TestWinHelp::hotspots_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QByteArray>("result");
    QTest::addColumn<QByteArrayList>("log");
    // none marks the rows that log nothing.
    const QByteArrayList none;
    // A character before the number, here %, is kept before the context string, and the window
    // name after ">" follows it; the markup's brackets go.
    QTest::newRow("href with modifier and window")
        << QByteArray("\\strike Print\\plain [href=%12>win2] more")
        << QByteArray("\\strike Print\\plain {\\v %printing>win2} more") << none;
    // The keyword matches in any letter case; the window name keeps its case.
    QTest::newRow("href in upper case")
        << QByteArray("[HREF=%12>Win2]") << QByteArray("{\\v %printing>Win2}") << none;
    // The context string's byte above 0x7F is written as \'E9.
    QTest::newRow("context string escaped")
        << QByteArray("[href=30]") << QByteArray("{\\v Ex\\'E9mple}") << none;
    // A number naming no topic removes the whole markup and logs the number as written, leading
    // zero included.
    QTest::newRow("missing topic dropped and logged")
        << QByteArray("see [href=099] here") << QByteArray("see  here")
        << QByteArrayList{"    Topic ID 099 not found."};
    // What ends a window name early stays: only a "]" goes with the markup.
    QTest::newRow("window name ends at other characters")
        << QByteArray("[href=12>my_win]") << QByteArray("{\\v printing>my}_win]") << none;
    // The window name stops at the backslash, so "\}]" and "\{]" stay as text after the closing
    // brace of the hidden text.
    QTest::newRow("escaped brace after a window name")
        << QByteArray("{\\b [href=12>ab\\}] [link=x>w\\{]}")
        << QByteArray("{\\b {\\v printing>ab}\\}] {\\v x>w}\\{]}") << none;
    // An empty window name drops the ">" and leaves the "]" as text.
    QTest::newRow("empty window name") << QByteArray("[href=12>] [link=y>]")
                                       << QByteArray("{\\v printing}] {\\v y}]") << none;
    // RTF no editor writes, which still must not unbalance the topic file:
    // an escaped bracket starts no markup, and a backslash before a closing
    // brace of the build's is doubled.
    QTest::newRow("escaped brackets")
        << QByteArray("\\[href=x] \\[link=y] \\[#=z] \\\\[#=w]")
        << QByteArray("\\[href=x] \\[link=y] \\[#=z] \\\\#{\\footnote w}") << none;
    // A single backslash at the end of a target is doubled, so it cannot escape the closing brace
    // the build adds. A target that already ends in two backslashes is kept as it is.
    QTest::newRow("backslash before the closing bracket")
        << QByteArray("[link=a\\] [#=b\\] [link=c\\\\]")
        << QByteArray("{\\v a\\\\} #{\\footnote b\\\\} {\\v c\\\\}") << none;
    // A backslash used as the modifier is doubled too.
    QTest::newRow("backslash as the modifier")
        << QByteArray("[href=\\12]") << QByteArray("{\\v \\\\printing}") << none;
    // Link targets are copied as typed, up to the "]", with no topic lookup and no doubling of the
    // backslashes inside, as "C:\docs\o.hlp" shows.
    QTest::newRow("link kept as typed")
        << QByteArray("[link=*Not_A_Topic>w1] [LINK=setup@C:\\docs\\o.hlp] [link=!Back();]")
        << QByteArray("{\\v *Not_A_Topic>w1} {\\v setup@C:\\docs\\o.hlp} {\\v !Back();}") << none;
    // An anchor becomes a # footnote in place.
    QTest::newRow("anchor") << QByteArray("x[#=step2]y") << QByteArray("x#{\\footnote step2}y")
                            << none;
    // Each of the three kinds in one line is translated.
    QTest::newRow("all three kinds")
        << QByteArray("[#=a] [link=%b] [href=12]")
        << QByteArray("#{\\footnote a} {\\v %b} {\\v printing}") << none;
    // Dropping the inner markup completes an outer one, which is found as a
    // search from the start of the line would find it.
    QTest::newRow("markup completed by a deletion")
        << QByteArray("[HR[href=99]EF=12]") << QByteArray("{\\v printing}")
        << QByteArrayList{"    Topic ID 99 not found."};
    // Inserted text holding the markup it came from is not read again: a
    // context string that names its own topic would be inserted for ever.
    QTest::newRow("context string holding its own markup")
        << QByteArray("[href=40] and [href=12]")
        << QByteArray("{\\v loop[href=40]} and {\\v printing}") << none;
    // A link target runs to the first "]", so "[LINK=x" is the first target and the second link is
    // still found.
    QTest::newRow("link target holding link markup")
        << QByteArray("[link=[LINK=x] [link=y]") << QByteArray("{\\v [LINK=x} {\\v y}") << none;
    // A link with no "]" takes the rest of the line, and the markup inside it is not read again.
    QTest::newRow("unclosed links to the end of the line")
        << QByteArray("a[link=[link=[link=") << QByteArray("a{\\v [link=[link=}") << none;
    // The anchor name likewise ends at the first "]", leaving "c]" as text.
    QTest::newRow("anchor name holding anchor markup")
        << QByteArray("[#=a[#=b]c]") << QByteArray("#{\\footnote a[#=b}c]") << none;
}

void TestWinHelp::hotspots()
{
    QFETCH(QByteArray, line);
    QFETCH(QByteArray, result);
    QFETCH(QByteArrayList, log);
    TTopicList topics;
    // Topic 12 is the target of the working links, topic 30 has a byte above 0x7F, and topic 40's
    // context string holds its own href markup.
    addTopic(topics, 12, "printing", "", "", "");
    addTopic(topics, 30, "Ex\xe9mple", "", "", "");
    addTopic(topics, 40, "loop[href=40]", "", "", "");
    LogLines lines;
    // TranslateHotspots rewrites line in place and appends not-found messages to the log.
    TranslateHotspots(line, topics, lines);
    QCOMPARE(line, result);
    QCOMPARE(lines.lines, log);
}

void TestWinHelp::hrefWithoutNumberStopsTheBuild_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QString>("message");
    // The message shows the markup as it stands, cut to 60 characters.
    QTest::newRow("no digits") << QByteArray("a [href=] b")
                               << QStringLiteral("'' is not a valid integer value in [href=]");
    // The whole markup up to its "]" is shown, while the digits part is empty.
    QTest::newRow("modifier only") << QByteArray("[href=%>w]")
                                   << QStringLiteral("'' is not a valid integer value in [href=%>w]");
    QTest::newRow("letters") << QByteArray("see [href=abc] here")
                             << QStringLiteral("'' is not a valid integer value in [href=abc]");
    QTest::newRow("end of line") << QByteArray("x [HREF=")
                                 << QStringLiteral("'' is not a valid integer value in [HREF=");
    // 2147483648 is one past the largest qint32 value, so its digits are shown but refused.
    QTest::newRow("too large")
        << QByteArray("[href=2147483648]")
        << QStringLiteral("'2147483648' is not a valid integer value in [href=2147483648]");
    // The 108-byte markup is shown as its first 57 characters, "[href=x" and 50 y's, then "...",
    // which makes 60.
    QTest::newRow("long marker")
        << QByteArray("[href=x" + QByteArray(100, 'y') + "]")
        << QStringLiteral("'' is not a valid integer value in [href=x") + QString(50, 'y') +
               QStringLiteral("...");
}

void TestWinHelp::hrefWithoutNumberStopsTheBuild()
{
    QFETCH(QByteArray, line);
    QFETCH(QString, message);
    TTopicList topics;
    LogLines log;
    try {
        // The bad markup must be thrown as WinHelpBuildError rather than logged.
        TranslateHotspots(line, topics, log);
        // Reached only when the call returns normally.
        QFAIL("no error");
    } catch (const WinHelpBuildError& e) {
        QCOMPARE(e.message(), message);
    }
}

namespace
{

QByteArray nativeFolder(const QString& folder)
{
    // Gives the folder's Latin-1 bytes with native separators and one trailing separator, the form
    // in which BMROOT lines are expected.
    return QDir::toNativeSeparators(folder).toLatin1() + QDir::separator().toLatin1();
}

} // namespace

void TestWinHelp::helpProjectMinimal()
{
    QTemporaryDir dir;
    TProjectData project;
    // Compress set to false gives COMPRESS=0.
    project.Compress = false;
    addTopic(project.Topics, 10, "a", "A", "k", "");
    // A negative topic number is written into [MAP] as it stands.
    addTopic(project.Topics, -5, "qlry-5", "B", "k", "");
    // The braced list gives the project file, the error log and the topic file; the optional
    // output folder is left out here.
    const QByteArrayList lines =
        buildHelpProject(project, {dir.path() + "/guide.qlp", "/t/qlry7.txt", "/t/qlry7.rtf"});
    // The first BMROOT is the project file's folder, and [FILES] lists the topic file.
    QCOMPARE(joined(lines), QByteArray("[OPTIONS]\r\n"
                                       "COMPRESS=0\r\n"
                                       "ERRORLOG=/t/qlry7.txt\r\n"
                                       "REPORT=Yes\r\n"
                                       "HLP=.\\guide.hlp\r\n"
                                       "BMROOT=" +
                                       nativeFolder(dir.path()) +
                                       "\r\n"
                                       "\r\n"
                                       "[MAP]\r\n"
                                       "a  10\r\n"
                                       "qlry-5  -5\r\n"
                                       "\r\n"
                                       "[FILES]\r\n"
                                       "/t/qlry7.rtf\r\n"));
    // An empty HelpFile is filled with ".\" plus the project file's base name and ".hlp", and the
    // project keeps that value.
    QCOMPARE(project.HelpFile.bytes(), QByteArray(".\\guide.hlp"));
}

void TestWinHelp::helpProjectElsewhere_data()
{
    QTest::addColumn<bool>("elsewhere");
    QTest::newRow("beside the project: entries as they stand") << false;
    QTest::newRow("another folder: relative entries from the project's folder") << true;
}

void TestWinHelp::helpProjectElsewhere()
{
    QFETCH(bool, elsewhere);
    QTemporaryDir dir, out;
    TProjectData project;
    project.HelpFile = "guide.hlp";
    // The roots are a relative folder, a drive path, a UNC path and a root path.
    project.BitmapRoots = {"images", "C:\\art", "\\\\server\\art", "/usr/share/art"};
    // "D:extra2.rtf" names a drive, so it is not treated as relative.
    project.RtfFiles = {"extra.rtf", "D:extra2.rtf"};
    addTopic(project.Topics, 10, "a", "A", "k", "");
    const QByteArray folder = nativeFolder(dir.path());
    // When the output folder differs from the project's, relative entries are prefixed with the
    // project folder, so they still point at the same files.
    const QByteArray prefix = elsewhere ? folder : QByteArray();
    const QByteArrayList lines =
        buildHelpProject(project, {dir.path() + "/guide.qlp", "/t/x.txt", "/t/x.rtf",
                                   elsewhere ? out.path() : dir.path()});
    // The HLP entry is written unchanged in both rows.
    QCOMPARE(joined(lines), QByteArray("[OPTIONS]\r\n"
                                       "COMPRESS=0\r\n"
                                       "ERRORLOG=/t/x.txt\r\n"
                                       "REPORT=Yes\r\n"
                                       "HLP=guide.hlp\r\n"
                                       "BMROOT=" +
                                       folder + "\r\nBMROOT=" + prefix +
                                       "images\r\n"
                                       "BMROOT=C:\\art\r\n"
                                       "BMROOT=\\\\server\\art\r\n"
                                       "BMROOT=/usr/share/art\r\n"
                                       "\r\n"
                                       "[MAP]\r\n"
                                       "a  10\r\n"
                                       "\r\n"
                                       "[FILES]\r\n"
                                       "/t/x.rtf\r\n" +
                                       prefix + "extra.rtf\r\nD:extra2.rtf\r\n"));
}

void TestWinHelp::helpProjectFull()
{
    QTemporaryDir dir;
    TProjectData project;
    // Compress set to true gives COMPRESS=24.
    project.Compress = true;
    project.DefaultTopic = "intro";
    project.HelpTitle = "Guide";
    // Only the file name after the last "\" or "/" is written as CNT.
    project.ContentsFile = "docs\\sub/guide.cnt";
    project.Copyright = "\xa9 2026";
    project.Citation = "From the Guide";
    project.HelpFile = "out\\guide.hlp";
    project.BitmapRoots = {"images", "C:\\art"};
    project.RtfFiles = {"extra.rtf"};
    // The first definition's "(-1,-1,-1,-1)" position is left out, leaving an empty field.
    project.WindowDefs = {"main=\"Guide\",(-1,-1,-1,-1),0,(r16777215),(r16777215),0",
                          "pop=\"P\",(10,10,200,200),4,(r16777215),(r12632256),1"};
    project.ConfigMacros = {"BrowseButtons()"};
    project.IncludeTag = "web";
    project.ExcludeTag = "draft";
    addTopic(project.Topics, 10, "intro", "A", "k", "");
    // A topic whose BuildTag equals ExcludeTag is left out of [MAP]; "Draft" differs in case and
    // stays.
    addTopic(project.Topics, 20, "hidden", "B", "k", "").BuildTag = "draft";
    addTopic(project.Topics, 30, "shown", "C", "k", "").BuildTag = "Draft";
    const QByteArrayList lines =
        buildHelpProject(project, {dir.path() + "/guide.qlp", "/t/x.txt", "/t/x.rtf"});
    QCOMPARE(joined(lines), QByteArray("[OPTIONS]\r\n"
                                       "COMPRESS=24\r\n"
                                       "ERRORLOG=/t/x.txt\r\n"
                                       "REPORT=Yes\r\n"
                                       "CONTENTS=intro\r\n"
                                       "TITLE=Guide\r\n"
                                       "CNT=guide.cnt\r\n"
                                       "COPYRIGHT=\xa9 2026\r\n"
                                       "CITATION=From the Guide\r\n"
                                       "HLP=out\\guide.hlp\r\n"
                                       "BMROOT=" +
                                       nativeFolder(dir.path()) +
                                       "\r\n"
                                       "BMROOT=images\r\n"
                                       "BMROOT=C:\\art\r\n"
                                       "\r\n"
                                       "[MAP]\r\n"
                                       "intro  10\r\n"
                                       "shown  30\r\n"
                                       "\r\n"
                                       "[FILES]\r\n"
                                       "/t/x.rtf\r\n"
                                       "extra.rtf\r\n"
                                       "\r\n"
                                       "[WINDOWS]\r\n"
                                       "main=\"Guide\",,0,(r16777215),(r16777215),0\r\n"
                                       "pop=\"P\",(10,10,200,200),4,(r16777215),(r12632256),1\r\n"
                                       "\r\n"
                                       "[CONFIG]\r\n"
                                       "BrowseButtons()\r\n"
                                       "\r\n"
                                       "[INCLUDE]\r\n"
                                       "web\r\n"
                                       "\r\n"
                                       "[EXCLUDE]\r\n"
                                       "draft\r\n"));
}

void TestWinHelp::helpFilePath_data()
{
    QTest::addColumn<QByteArray>("helpFile");
    QTest::addColumn<QString>("path");
    // ".\" and a backslash subfolder are resolved against the project file's folder.
    QTest::newRow("dot backslash")
        << QByteArray(".\\guide.hlp") << QDir::cleanPath(QDir::tempPath() + "/p/guide.hlp");
    QTest::newRow("subfolder") << QByteArray("out\\guide.hlp")
                               << QDir::cleanPath(QDir::tempPath() + "/p/out/guide.hlp");
#ifndef Q_OS_WIN
    // An absolute path is kept; this row runs only outside Windows.
    QTest::newRow("root") << QByteArray("/srv/help/g.hlp") << QStringLiteral("/srv/help/g.hlp");
#endif
}

void TestWinHelp::helpFilePath()
{
    QFETCH(QByteArray, helpFile);
    QFETCH(QString, path);
    // fromNativeSeparators lets one expected value serve every platform.
    QCOMPARE(QDir::fromNativeSeparators(::helpFilePath(helpFile, QDir::tempPath() + "/p/g.qlp")),
             path);
}

void TestWinHelp::compilerName_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<bool>("accepted");
    // The compiler's file name is matched in any letter case after the last "\", "/" or drive
    // colon; a different or longer name is refused.
    QTest::newRow("windows path") << QStringLiteral("C:\\Help Tools\\hcrtf.exe") << true;
    QTest::newRow("unix path") << QStringLiteral("/opt/hcw/HCRTF.EXE") << true;
    QTest::newRow("drive only") << QStringLiteral("D:HCRTF.EXE") << true;
    QTest::newRow("other compiler") << QStringLiteral("C:\\HCW\\HCW.EXE") << false;
    QTest::newRow("longer name") << QStringLiteral("/opt/HCRTF.EXE.bak") << false;
}

void TestWinHelp::compilerName()
{
    QFETCH(QString, path);
    QFETCH(bool, accepted);
    QCOMPARE(isHelpCompilerName(path), accepted);
}

void TestWinHelp::missingHelpFileIsLogged()
{
    QTemporaryDir dir;
    TProjectData project;
    project.HelpFile = ".\\guide.hlp";
    LogLines log;
    // The folder has no guide.hlp, so showing it fails and the failure is logged.
    showHelpFile(project, dir.path() + "/guide.qlp", 10, 0, log);
    QCOMPARE(log.lines, QByteArrayList{"    Error - Unable to display help file"});
}

namespace
{

} // namespace

void TestWinHelp::buildRunsStandInCompiler()
{
#ifdef Q_OS_WIN
    QSKIP("the stand-in compiler is a shell script");
#else
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("proj") && QDir(dir.path()).mkdir("temp"));
    TProjectData project;
    addTopic(project.Topics, 10, "a", "A", "k", topicRtf({"one [href=20]"}));
    // Topic 20 has no context string and no keywords, so it gets a default context string and a
    // warning.
    addTopic(project.Topics, 20, "", "B", "", topicRtf({"two"}));
    WinHelpBuildOptions options;
    options.projectFile = dir.path() + "/proj/guide.qlp";
    // The temp and project folders end in "/", and the file names are joined to them.
    options.tempFolder = dir.path() + "/temp/";
    options.projectFolder = dir.path() + "/proj/";
    options.baseName = "qlry7";
    // The build runs the script at this returned path as its compiler.
    options.compilerPath = writeStandInHelpCompiler(dir.path());
    QStringList statuses;
    // Collects each progress text the build reports, in order.
    options.status = [&](const QString& s) { statuses << s; };
    LogLines log;
    qsizetype linesWhenShown = -1;
    // Records how many log lines exist when the build asks to show the help file.
    options.showHelpFile = [&] { linesWhenShown = log.lines.size(); };

    const WinHelpBuildResult result = runWinHelpBuild(project, options, log);
    QCOMPARE(result.status, WinHelpBuildResult::Built);
    QVERIFY(result.compilerStarted);
    // The build logs the project file name and the keyword warnings, then a 55-dash rule and the
    // lines the compiler run adds.
    QCOMPARE(log.lines, (QByteArrayList{"guide.qlp", "   - Topic \"B\" has no keywords.",
                                        QByteArray(55, '-'), "Compiling qlry7.hpj",
                                        QFile::encodeName(dir.path() + "/proj"), "Topics: 2"}));
    // The help file is shown when only the first two lines are logged, before the compiler's lines
    // are added.
    QCOMPARE(linesWhenShown, 2);
    // Translation progress rises in twelfths with the percentage truncated: 1/12 gives 8% and
    // 11/12 gives 91%.
    QCOMPARE(statuses, (QStringList{"CREATING OUTPUT FILE", "CREATING OUTPUT FILE 100%",
                                    "TRANSLATING COMMANDS 8%", "TRANSLATING COMMANDS 16%",
                                    "TRANSLATING COMMANDS 25%", "TRANSLATING COMMANDS 33%",
                                    "TRANSLATING COMMANDS 41%", "TRANSLATING COMMANDS 50%",
                                    "TRANSLATING COMMANDS 58%", "TRANSLATING COMMANDS 66%",
                                    "TRANSLATING COMMANDS 75%", "TRANSLATING COMMANDS 83%",
                                    "TRANSLATING COMMANDS 91%", "TRANSLATING COMMANDS 100%",
                                    "RUNNING HELP COMPILER"}));
    QVERIFY(QFile::exists(dir.path() + "/proj/guide.hlp"));
    // Without keepFiles the build's other files are removed from both folders, leaving only the
    // help file.
    QCOMPARE(QDir(dir.path() + "/temp").entryList(QDir::Files), QStringList{});
    QCOMPARE(QDir(dir.path() + "/proj").entryList(QDir::Files), QStringList{"guide.hlp"});
    // The build fills the empty HelpFile and topic 20's context string, and the project keeps
    // both.
    QCOMPARE(project.HelpFile.bytes(), QByteArray(".\\guide.hlp"));
    QCOMPARE(project.Topics.Get(1)->ContextString.bytes(), QByteArray("qlry20"));

    // Without a compiler and keeping the files: what quillory-build leaves.
    options.compilerPath.clear();
    // With no compiler path nothing is compiled, yet the result is still Built.
    options.keepFiles = true;
    LogLines second;
    QCOMPARE(runWinHelpBuild(project, options, second).status, WinHelpBuildResult::Built);
    // Without a compiler no rule or compiler lines are logged.
    QCOMPARE(second.lines, (QByteArrayList{"guide.qlp", "   - Topic \"B\" has no keywords."}));
    QFile rtf(dir.path() + "/temp/qlry7.rtf");
    QVERIFY(rtf.open(QIODevice::ReadOnly));
    LogLines ignored;
    // The kept topic file equals what buildTopicFile writes for the same topics, which now hold
    // topic 20's filled context string.
    QCOMPARE(rtf.readAll(), joined(buildTopicFile(project.Topics, ignored)));
    // The help project goes to the project folder under the base name, while the topic file stays
    // in the temp folder.
    QVERIFY(QFile::exists(dir.path() + "/proj/qlry7.hpj"));
#endif
}

void TestWinHelp::failedBuildLeavesNothing()
{
    QTemporaryDir dir;
    TProjectData project;
    addTopic(project.Topics, 10, "a", "A", "k", topicRtf({"good"}));
    // The second paragraph of topic 20 holds an href with no number, which fails the build.
    addTopic(project.Topics, 20, "b", "B", "k", topicRtf({"fine", "bad [href=] link"}));
    WinHelpBuildOptions options;
    options.projectFile = dir.path() + "/guide.qlp";
    options.tempFolder = dir.path() + "/";
    options.projectFolder = dir.path() + "/";
    options.baseName = "guide";
    // Even with keepFiles set, the failed build must leave no files.
    options.keepFiles = true;
    LogLines log;
    const WinHelpBuildResult result = runWinHelpBuild(project, options, log);
    QCOMPARE(result.status, WinHelpBuildResult::Failed);
    // The message names the markup and the topic it stands in.
    QCOMPARE(result.error, QStringLiteral("'' is not a valid integer value in [href=] of topic "
                                          "#20 \"B\""));
    // No file of the build remains in the folder.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{});
    // A failed build does not keep a default help file name.
    QVERIFY(project.HelpFile.isEmpty());

    // With the first topic's text empty, the result is NothingToBuild, not the Failed status that
    // topic 20's link gave above.
    project.Topics.Get(0)->Text.clear();
    QCOMPARE(runWinHelpBuild(project, options, log).status, WinHelpBuildResult::NothingToBuild);
}

// The topic file is written in pieces while the build runs; however the
// build ends, what it reports and leaves is as if the file were only made at
// the end.
void TestWinHelp::topicFileWrittenOnlyByAGoodBuild_data()
{
    QTest::addColumn<bool>("large"); // the error comes after the first megabyte
    QTest::addColumn<bool>("folderExists");
    QTest::addColumn<bool>("badLink");
    QTest::addColumn<QString>("error");
    const QString badLink =
        QStringLiteral("'' is not a valid integer value in [href=] of topic #20 \"B\"");
    QTest::newRow("error after the first megabyte") << true << true << true << badLink;
    // With both a missing folder and a bad link, the bad link's error is the one reported.
    QTest::newRow("missing folder and an error of the build") << true << false << true << badLink;
    // With the folder missing and no other error, the error names the file the build could not
    // create.
    QTest::newRow("missing folder")
        << false << false << false
        << QStringLiteral("Cannot create file %1/none/guide.rtf: No such file or directory");
}

void TestWinHelp::topicFileWrittenOnlyByAGoodBuild()
{
    QFETCH(bool, large);
    QFETCH(bool, folderExists);
    QFETCH(bool, badLink);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString folder = dir.path() + (folderExists ? "/" : "/none/");
    TProjectData project;
    QByteArrayList paragraphs;
    // Each of the 30000 paragraphs adds 48 characters plus "\r\n\par ", 55 bytes, about 1,650,000
    // bytes in all, past the 1,048,576 of a megabyte.
    for (int i = 0; i < (large ? 30000 : 1); ++i)
        paragraphs.append("a paragraph of some fifty characters, many times");
    addTopic(project.Topics, 10, "a", "A", "k", topicRtf(paragraphs));
    // Topic 20 holds either the bad link or a plain paragraph.
    addTopic(project.Topics, 20, "b", "B", "k", topicRtf({badLink ? "bad [href=] link" : "ok"}));
    WinHelpBuildOptions options;
    options.projectFile = dir.path() + "/guide.qlp";
    options.tempFolder = folder;
    options.projectFolder = folder;
    options.baseName = "guide";
    options.keepFiles = true;
    LogLines log;
    const WinHelpBuildResult result = runWinHelpBuild(project, options, log);
    QCOMPARE(result.status, WinHelpBuildResult::Failed);
    // The %1 in the expected message is replaced by the temporary folder's path.
    QCOMPARE(result.error, error.contains(QLatin1String("%1")) ? error.arg(dir.path()) : error);
    // No file is left in the temporary folder, whichever way the build failed.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{});
}

void TestWinHelp::runAndWait()
{
    // The program path is quoted because it holds a blank. The arguments follow the closing quote
    // without a blank and are joined by single blanks.
    QCOMPARE(WindowsCommandLine("C:\\Help Tools\\HCRTF.EXE", {"-x", "qlry7.hpj"}),
             QStringLiteral("\"C:\\Help Tools\\HCRTF.EXE\"-x qlry7.hpj"));
    QTemporaryDir dir;
    // A program that does not exist is reported with false.
    QVERIFY(!RunAndWait(dir.path() + "/missing.exe", dir.path(), {"-x", "a.hpj"},
                        ShowState::Normal));
#ifndef Q_OS_WIN
    const QString script = dir.path() + "/args.sh";
    QFile file(script);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The script sleeps first, so out.txt exists afterwards only if RunAndWait waited. The script
    // records its working folder and each argument in brackets.
    file.write("#!/bin/sh\nsleep 1\n{ pwd; for a in \"$@\"; do echo \"[$a]\"; done; } > out.txt\n");
    file.close();
    // Without the owner execute bit the script could not be started.
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    QVERIFY(QDir(dir.path()).mkdir("work"));
    // Waits for the end (the script sleeps first), in the working folder,
    // with each argument as it stands, quotes and blanks included.
    QVERIFY(RunAndWait(script, dir.path() + "/work", {"-x", "my \"project\".hpj"},
                       ShowState::Hidden));
    QFile out(dir.path() + "/work/out.txt");
    QVERIFY(out.open(QIODevice::ReadOnly));
    // The first output line shows the work folder was used, and the second argument arrives whole,
    // quotes and blank included.
    QCOMPARE(out.readAll(),
             QFile::encodeName(dir.path() + "/work") + "\n[-x]\n[my \"project\".hpj]\n");
#endif
}

void TestWinHelp::tempFolder()
{
    // The current values are saved so the loop at the end can restore them.
    const QByteArray oldTmp = qgetenv("TMP"), oldTemp = qgetenv("TEMP");
    QTemporaryDir a, b;
    // TMP names an existing folder, so it is used, with native separators and one trailing
    // separator.
    qputenv("TMP", QFile::encodeName(a.path()));
    QCOMPARE(TempFolder(), QDir::toNativeSeparators(a.path()) + QDir::separator());
    // TMP names a folder that does not exist, so TEMP is used instead, and TEMP's own trailing "/"
    // is not doubled.
    qputenv("TMP", QFile::encodeName(a.path() + "/no such folder"));
    qputenv("TEMP", QFile::encodeName(b.path() + "/"));
    QCOMPARE(TempFolder(), QDir::toNativeSeparators(b.path()) + QDir::separator());
    // A variable that read as null is unset again; any other gets its old value back.
    for (const auto& [name, value] : {std::pair{"TMP", oldTmp}, std::pair{"TEMP", oldTemp}}) {
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }
}

void TestWinHelp::commandLineBuild()
{
#ifdef Q_OS_WIN
    QSKIP("the stand-in compiler is a shell script");
#else
    QTemporaryDir dir;
    QVERIFY(QDir(dir.path()).mkdir("proj"));
    TProjectData project;
    // Topic 10's empty context string and its link to a missing topic 99 are logged, not fatal.
    addTopic(project.Topics, 10, "", "A", "k", topicRtf({"see [href=99]"}));
    const QString projectFile = dir.path() + "/proj/guide.qlp";
    // An empty string from writeProjectFile means the file was written.
    QCOMPARE(writeProjectFile(projectFile, project), QString());
    QFile file(projectFile);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray projectBytes = file.readAll();
    file.close();

    // Runs the command-line program with args, stores its standard error and returns its exit
    // code, or -1 when it did not end normally.
    auto run = [](const QStringList& args, QByteArray* err) {
        QProcess p;
        p.start(QStringLiteral(QUILLORY_CLI), args);
        p.waitForFinished(-1);
        *err = p.readAllStandardError();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    };
    const QString out = dir.path() + "/out";
    const QByteArray outFolder = QFile::encodeName(out) + '/';
    QByteArray err;
    // Without --compiler the build writes the help project and the topic file into out and exits
    // with 0.
    QCOMPARE(run({projectFile, "--winhelp", out}, &err), 0);
    // Standard error carries the log: the project file name and the missing-topic line.
    QCOMPARE(err, QByteArray("guide.qlp\n    Topic ID 99 not found.\n"));
    QFile hpj(out + "/guide.hpj");
    QVERIFY(hpj.open(QIODevice::ReadOnly));
    // ERRORLOG and the topic file point into out, while BMROOT is the project's folder, and topic
    // 10 is mapped under its default context string.
    QCOMPARE(hpj.readAll(), "[OPTIONS]\r\nCOMPRESS=0\r\nERRORLOG=" + outFolder +
                                "guide.txt\r\nREPORT=Yes\r\nHLP=.\\guide.hlp\r\nBMROOT=" +
                                QFile::encodeName(dir.path()) +
                                "/proj/\r\n\r\n[MAP]\r\nqlry10  "
                                "10\r\n\r\n[FILES]\r\n" +
                                outFolder + "guide.rtf\r\n");
    QVERIFY(QFile::exists(out + "/guide.rtf"));
    // The default context string and help file name are not saved back.
    QVERIFY(file.open(QIODevice::ReadOnly));
    QCOMPARE(file.readAll(), projectBytes);
    file.close();

    // With a compiler, the log adds the rule, the compiler's lines and its working folder, out.
    QCOMPARE(
        run({projectFile, "--winhelp", out, "--compiler", writeStandInHelpCompiler(dir.path())},
            &err),
        0);
    QCOMPARE(err, "guide.qlp\n    Topic ID 99 not found.\n" + QByteArray(55, '-') +
                      "\nCompiling guide.hpj\n" + QFile::encodeName(out) + "\nTopics: 1\n");
    // Only the three built files remain in out.
    QCOMPARE(QDir(out).entryList(QDir::Files),
             (QStringList{"guide.hlp", "guide.hpj", "guide.rtf"}));

    // A compiler path that does not exist gives exit code 1 and a message naming that path at the
    // end of standard error.
    QCOMPARE(run({projectFile, "--winhelp", out, "--compiler", dir.path() + "/none"}, &err), 1);
    QVERIFY(err.endsWith("quillory-build: cannot start the help compiler " +
                         QFile::encodeName(dir.path()) + "/none\n"));

    // Saving a bad href into the project makes the next build fail with exit code 1.
    project.Topics.Get(0)->Text = topicRtf({"bad [href=x]"});
    QCOMPARE(writeProjectFile(projectFile, project), QString());
    QCOMPARE(run({projectFile, "--winhelp", out}, &err), 1);
    // The error follows the project file name and names the markup and the topic by number and
    // title.
    QCOMPARE(err, QByteArray("guide.qlp\nquillory-build: '' is not a valid integer value in "
                             "[href=x] of topic #10 \"A\"\n"));
#endif
}

// Runs the tests under a QCoreApplication, without a GUI.
QTEST_GUILESS_MAIN(TestWinHelp)
#include "tst_winhelp.moc"
