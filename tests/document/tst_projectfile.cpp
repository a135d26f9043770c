/*
 * Checks the project file format in both directions. serializeProject writes a TProjectData as CR
 * LF lines: a [PROJECT] block of KEY=value settings, then the [WINDOWS], [CONFIG], [BMPROOTS] and
 * [FILES] lists, each with its count, then under [TOPICS] one record per topic, made of key lines,
 * the topic's RTF text and a "~" line. parseProject reads such bytes into a TProjectData and
 * returns an empty string on success or an error message. TProjectDocument builds NewDocument,
 * LoadProject and SaveProject on these, and also keeps the file name, the modified flag and its
 * signal. Failed loads and saves must leave the open document as it was. Most checks compare exact
 * bytes, so reading and writing again must give back the writer's output.
 */
#include "document/project.h"
#include "document/projectfile.h"
#include "platform/outputfile.h"
#include "specialfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// Joins lines with CR LF after each, as the project file is written.
QByteArray crlf(std::initializer_list<QByteArrayView> lines)
{
    // Every line, the last one included, ends in CR LF; an empty list gives empty bytes.
    QByteArray out;
    for (QByteArrayView l : lines) {
        out += l;
        out += "\r\n";
    }
    return out;
}

// A short RTF document in CR LF lines, used as topic text wherever a test needs one.
const QByteArray kRtf = crlf({"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}",
                              "{\\colortbl\\red0\\green0\\blue0;}",
                              "\\deflang1033\\pard\\plain\\f0\\fs22 Hi", "\\par }"});

// The header of an empty project as the writer produces it.
const QByteArray kEmptyHeader =
    crlf({"[PROJECT]", "12",         "TITLE=",     "HELP=",     "CNT=",   "COPYRIGHT=",
          "CITATION=", "CONTENTS=",  "COMPRESS=1", "ERROR=1",   "SHOW=1", "INCLUDE=",
          "EXCLUDE=",  "TEMPLATE=",  "HTMLPATH=",  "[WINDOWS]", "0",      "[CONFIG]",
          "0",         "[BMPROOTS]", "0",          "[FILES]",   "0",      "[TOPICS]"});

// Writes the keys in the writer's order, with the context string "qlry" followed by the id and the
// comment Editing, then the text and the "~" terminator line.
QByteArray topicRecord(QByteArrayView id, QByteArrayView title, const QByteArray& text)
{
    return crlf({"C=" + id.toByteArray(), "A=qlry" + id.toByteArray(), "T=" + title.toByteArray(),
                 "K=", "O=", "B=", "S=", "W=", "M=", "X=Editing"}) +
           text + crlf({"~"});
}

// True only if the file opened and every byte was written.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as empty bytes, the same as an empty file.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestProjectFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void newDocument();
    void writerLayout();
    void reader_data();
    void reader();
    void readerErrors_data();
    void readerErrors();
    void lineEndsReadAlike_data();
    void lineEndsReadAlike();
    void notAProjectFile_data();
    void notAProjectFile();
    void readerStopsAtEndInsideRecord_data();
    void readerStopsAtEndInsideRecord();
    void writerGuardsRecordBoundaries();
    void roundTripOfWriterOutput();
    void failedLoadKeepsOpenDocument();
    void missingFileChangesNothing();
    void saveThroughTemporaryFile();
    void saveFailureKeepsModified();
    void saveRefusesWhatIsNotAFile_data();
    void saveRefusesWhatIsNotAFile();
    void saveThroughLinkUpdatesItsFile();
    void exportFolderMarksModified();
};

void TestProjectFile::newDocument()
{
    TProjectDocument doc;
    doc.HelpTitle = "old";
    doc.Topics.Add(std::make_unique<TTopic>());
    doc.SetModified(true);
    // The spy starts after SetModified(true), so it counts only the change that NewDocument makes.
    QSignalSpy modified(&doc, &TProjectDocument::modifiedChanged);
    doc.NewDocument();

    QCOMPARE(doc.Topics.Count(), 1);
    const TTopic& t = *doc.Topics.Get(0);
    // The first topic is numbered 10 and gets the matching context string qlry10.
    QCOMPARE(t.Number, 10);
    QCOMPARE(t.ContextString.bytes(), QByteArray("qlry10"));
    QCOMPARE(t.Title.bytes(), QByteArray("[new topic]"));
    QCOMPARE(t.Comment.bytes(), QByteArray("Editing"));
    QCOMPARE(doc.CurrentTopic, 0);
    QCOMPARE(doc.ConfigMacros, QByteArrayList{"BrowseButtons()"});
    QVERIFY(doc.Compress && doc.ShowErrorLog && doc.ShowHelp);
    QVERIFY(doc.HelpTitle.isEmpty());
    QCOMPARE(doc.FileName, QStringLiteral("Untitled"));
    QCOMPARE(doc.Caption(), QStringLiteral("Untitled - Quillory"));
    QVERIFY(!doc.isModified());
    // NewDocument clears the modified flag and signals that change exactly once.
    QCOMPARE(modified.count(), 1);

    // Another increment, and the counting rule, give other first IDs.
    doc.NewDocument(1, 5);
    // With these arguments the first topic is numbered 5 instead of 10.
    QCOMPARE(doc.Topics.Get(0)->Number, 5);
    QCOMPARE(doc.Topics.Get(0)->ContextString.bytes(), QByteArray("qlry5"));

    // Saved before the editor stored any text, the topic still reads back as one.
    doc.NewDocument();
    // The topic text is empty, so the "~" line follows the X= line directly.
    const QByteArray bytes = serializeProject(doc);
    QCOMPARE(bytes, crlf({"[PROJECT]",  "12",         "TITLE=",    "HELP=",
                          "CNT=",       "COPYRIGHT=", "CITATION=", "CONTENTS=",
                          "COMPRESS=1", "ERROR=1",    "SHOW=1",    "INCLUDE=",
                          "EXCLUDE=",   "TEMPLATE=",  "HTMLPATH=", "[WINDOWS]",
                          "0",          "[CONFIG]",   "1",         "BrowseButtons()",
                          "[BMPROOTS]", "0",          "[FILES]",   "0",
                          "[TOPICS]",   "C=10",       "A=qlry10",  "T=[new topic]",
                          "K=",         "O=",         "B=",        "S=",
                          "W=",         "M=",         "X=Editing", "~"}));
    TProjectData back;
    // An empty message means that the read succeeded.
    QCOMPARE(parseProject(bytes, back), QString());
    QCOMPARE(back.Topics.Count(), 1);
    QCOMPARE(serializeProject(back), bytes);
}

void TestProjectFile::writerLayout()
{
    TProjectData d;
    d.HelpTitle = "Guide";
    d.HelpFile = "guide.hlp";
    d.ContentsFile = "guide.cnt";
    // A byte above 127 is written as it is, with no conversion.
    d.Copyright = "\xa9 2026";
    d.Citation = "From the guide";
    d.DefaultTopic = "qlry10";
    d.Compress = false;
    d.ShowErrorLog = true;
    d.ShowHelp = false;
    d.IncludeTag = "web";
    d.ExcludeTag = "draft";
    d.TopicTemplate = "C:\\tpl.rtf";
    d.HtmlPath = "/tmp/out";
    d.WindowDefs = {"main=\"Guide\",(-1,-1,-1,-1),0,(r16777215),(r16777215),0"};
    d.ConfigMacros = {"BrowseButtons()", "CB(\"x\",\"y\")"};
    d.BitmapRoots = {"images"};
    auto t = std::make_unique<TTopic>();
    // A negative number is written as it stands, C=-5.
    t->SetNumber(-5);
    t->ContextString = "intro";
    t->Title = "Welcome";
    t->Keywords = "a;b";
    t->AKeywords = "ak";
    t->BuildTag = "web";
    t->BrowseSeq = "main:1";
    t->Window = "main";
    t->EntryMacro = "Back()";
    t->Comment = "Done";
    t->Text = kRtf + QByteArray(1, '\0'); // as the editor leaves it
    d.Topics.Add(std::move(t));

    // The NUL that the editor leaves is written just before the "~", on the text's last line.
    const QByteArray expected = crlf({"[PROJECT]",
                                      "12",
                                      "TITLE=Guide",
                                      "HELP=guide.hlp",
                                      "CNT=guide.cnt",
                                      "COPYRIGHT=\xa9 2026",
                                      "CITATION=From the guide",
                                      "CONTENTS=qlry10",
                                      "COMPRESS=0",
                                      "ERROR=1",
                                      "SHOW=0",
                                      "INCLUDE=web",
                                      "EXCLUDE=draft",
                                      "TEMPLATE=C:\\tpl.rtf",
                                      "HTMLPATH=/tmp/out",
                                      "[WINDOWS]",
                                      "1",
                                      "main=\"Guide\",(-1,-1,-1,-1),0,(r16777215),(r16777215),0",
                                      "[CONFIG]",
                                      "2",
                                      "BrowseButtons()",
                                      "CB(\"x\",\"y\")",
                                      "[BMPROOTS]",
                                      "1",
                                      "images",
                                      "[FILES]",
                                      "0",
                                      "[TOPICS]",
                                      "C=-5",
                                      "A=intro",
                                      "T=Welcome",
                                      "K=a;b",
                                      "O=ak",
                                      "B=web",
                                      "S=main:1",
                                      "W=main",
                                      "M=Back()",
                                      "X=Done"}) +
                                kRtf + QByteArray("\0~\r\n", 4);
    const QByteArray bytes = serializeProject(d);
    QCOMPARE(bytes, expected);

    // Read back, the NUL is gone and the terminator is a plain "~" line; from
    // then on the bytes are stable.
    TProjectData back;
    QCOMPARE(parseProject(bytes, back), QString());
    QCOMPARE(back.Topics.Get(0)->Text, kRtf);
    QByteArray once = serializeProject(back);
    // Written again, the NUL is gone, and only the "\0~" pair changes to "~".
    QCOMPARE(once, QByteArray(expected).replace(QByteArray("\0~", 2), "~"));
    TProjectData again;
    QCOMPARE(parseProject(once, again), QString());
    QCOMPARE(serializeProject(again), once);
}

// Each row: file bytes, then checks on the data read.
void TestProjectFile::reader_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("title");
    QTest::addColumn<QByteArrayList>("windows");
    QTest::addColumn<QByteArray>("flags");      // Compress, ShowErrorLog, ShowHelp as 0/1
    QTest::addColumn<QByteArrayList>("topics"); // per topic: "id|context|title|comment|text"

    const QByteArray rec10 = topicRecord("10", "Intro", kRtf);
    const QByteArray rec20 = topicRecord("20", "Next", kRtf);
    // Builds the same "id|context|title|comment|text" form that reader() assembles from each
    // parsed topic.
    auto topicLine = [](QByteArrayView id, QByteArrayView ctx, QByteArrayView title,
                        QByteArrayView comment, const QByteArray& text) {
        return id.toByteArray() + '|' + ctx.toByteArray() + '|' + title.toByteArray() + '|' +
               comment.toByteArray() + '|' + text;
    };
    const QByteArray t10 = topicLine("10", "qlry10", "Intro", "Editing", kRtf);
    const QByteArray t20 = topicLine("20", "qlry20", "Next", "Editing", kRtf);

    QTest::newRow("writer layout")
        << kEmptyHeader + rec10 + rec20 << QByteArray() << QByteArrayList() << QByteArray("111")
        << QByteArrayList{t10, t20};
    // Header keys and section names other than [TOPICS] ignore case. A window entry is kept whole,
    // with both of its '=' signs.
    QTest::newRow("keys ignore case")
        << crlf({"[PROJECT]", "12", "title=Guide", "Compress=0", "[Windows]", "1", "w=x=y",
                 "[TOPICS]"})
        << QByteArray("Guide") << QByteArrayList{"w=x=y"} << QByteArray("011") << QByteArrayList();
    // Unlike [Windows] above, a lower-case [topics] does not start the topic section, so the
    // record after it gives no topic.
    QTest::newRow("[topics] in lower case is a header line")
        << crlf({"[PROJECT]", "12", "TITLE=T", "[topics]"}) + rec10 << QByteArray("T")
        << QByteArrayList() << QByteArray("111") << QByteArrayList();
    // A missing COMPRESS keeps its default 1, ERROR=0 turns that flag off, and SHOW=5 counts as
    // on.
    QTest::newRow("missing, zero and five")
        << crlf({"[PROJECT]", "12", "ERROR=0", "SHOW=5", "[TOPICS]"}) << QByteArray()
        << QByteArrayList() << QByteArray("101") << QByteArrayList();
    // An empty value keeps the default instead of reading as 0.
    QTest::newRow("empty flag value is the default")
        << crlf({"[PROJECT]", "12", "ERROR=", "COMPRESS=", "[TOPICS]"}) << QByteArray()
        << QByteArrayList() << QByteArray("111") << QByteArrayList();
    // The first matching key wins, and its value is everything after the first '=', so a later
    // TITLE line is ignored.
    QTest::newRow("first matching key wins, value after first '='")
        << crlf({"[PROJECT]", "12", "TITLE=a=b", "TITLE=c", "[TOPICS]"}) << QByteArray("a=b")
        << QByteArrayList() << QByteArray("111") << QByteArrayList();
    // The line after [PROJECT] is never checked.
    QTest::newRow("format line may hold anything")
        << crlf({"[PROJECT]", "whatever 99", "TITLE=x", "[TOPICS]"}) << QByteArray("x")
        << QByteArrayList() << QByteArray("111") << QByteArrayList();
    // Blank lines are skipped and leading blanks removed, and a section's count covers only the
    // entries that are left.
    QTest::newRow("blanks before header lines from the third on are skipped")
        << crlf({"[PROJECT]", "12", "  TITLE=x", "", "\t[WINDOWS]", "2", "", "  a=1", "b=2",
                 "[TOPICS]"})
        << QByteArray("x") << QByteArrayList{"a=1", "b=2"} << QByteArray("111") << QByteArrayList();
    // The key search looks at every line: the first TITLE line is counted as a window entry and
    // also sets the title, and TITLE=Real loses.
    QTest::newRow("window definitions with '=' are entries, not keys")
        << crlf({"[PROJECT]", "12", "[WINDOWS]", "2", "TITLE=not a key", "main=\"a=b\",,0",
                 "TITLE=Real", "[TOPICS]"})
        << QByteArray("not a key") << QByteArrayList{"TITLE=not a key", "main=\"a=b\",,0"}
        << QByteArray("111") << QByteArrayList();
    // Without an A line the context string stays empty; the comment falls back to Editing.
    QTest::newRow("only C and T") << crlf({"[PROJECT]", "12", "[TOPICS]", "C=7", "T=Short"}) +
                                         kRtf + crlf({"~"})
                                  << QByteArray() << QByteArrayList() << QByteArray("111")
                                  << QByteArrayList{topicLine("7", "", "Short", "Editing", kRtf)};
    // t=Intro, Z=1 and a bare T set nothing, so the title falls back to "[new topic]" while X=Done
    // still takes effect.
    QTest::newRow("lower-case and unknown keys ignored")
        << crlf({"[PROJECT]", "12", "[TOPICS]", "C=7", "t=Intro", "Z=1", "T", "X=Done"}) + kRtf +
               crlf({"~"})
        << QByteArray() << QByteArrayList() << QByteArray("111")
        << QByteArrayList{topicLine("7", "", "[new topic]", "Done", kRtf)};
    // Within a record the last C and the last T win. Because the context string was the default
    // qlry5, it is renamed along with the new number, to qlry8.
    QTest::newRow("C after A renames a default context string")
        << crlf({"[PROJECT]", "12", "[TOPICS]", "A=qlry5", "C=5", "C=8", "T=a", "T=b"}) + kRtf +
               crlf({"~"})
        << QByteArray() << QByteArrayList() << QByteArray("111")
        << QByteArrayList{topicLine("8", "qlry8", "b", "Editing", kRtf)};
    // Blank lines inside a topic's text are kept, but blank and whitespace-only lines between
    // records are dropped.
    QTest::newRow("empty lines in text kept, between records skipped")
        << kEmptyHeader + crlf({"", ""}) +
               topicRecord("10", "Intro", crlf({"{\\rtf1 a", "", "", "b}"})) +
               crlf({"", "  ", ""}) + rec20 + crlf({"", ""})
        << QByteArray() << QByteArrayList() << QByteArray("111")
        << QByteArrayList{
               topicLine("10", "qlry10", "Intro", "Editing", crlf({"{\\rtf1 a", "", "", "b}"})),
               t20};
    // A NUL just before the terminator is dropped from the text.
    QTest::newRow("NUL before the terminator")
        << kEmptyHeader + topicRecord("10", "Intro", kRtf + QByteArray(1, '\0')) + rec20
        << QByteArray() << QByteArrayList() << QByteArray("111") << QByteArrayList{t10, t20};
    // A lone LF and a lone CR each end a line: the title is only "a", and the text lines get CR LF
    // again.
    QTest::newRow("lone LF and lone CR end lines")
        << crlf({"[PROJECT]", "12", "TITLE=a\nb", "[TOPICS]", "C=1"}) + "{x\ry\nz\r\n~\r\n"
        << QByteArray("a") << QByteArrayList() << QByteArray("111")
        << QByteArrayList{topicLine("1", "", "[new topic]", "Editing", crlf({"{x", "y", "z"}))};
    // Reading stops at byte 0x1a, so the second record is never read.
    QTest::newRow("Ctrl+Z ends the file")
        << kEmptyHeader + rec10 + "\x1a" + rec20 << QByteArray() << QByteArrayList()
        << QByteArray("111") << QByteArrayList{t10};
    // Short fields keep at most 255 bytes, in the header and in topic records alike.
    QTest::newRow("255 characters kept, more cut")
        << crlf({"[PROJECT]", "12", "TITLE=" + QByteArray(300, 'x'), "[TOPICS]", "C=1",
                 "T=" + QByteArray(255, 'y'), "X=" + QByteArray(256, 'z'), "~"})
        << QByteArray(255, 'x') << QByteArrayList() << QByteArray("111")
        << QByteArrayList{topicLine("1", "", QByteArray(255, 'y'), QByteArray(255, 'z'), {})};
    // A "~" right after the keys ends the record with empty text, and the next C line starts a new
    // record.
    QTest::newRow("record without text ends at its terminator")
        << kEmptyHeader + crlf({"C=1", "T=a", "~", "C=2", "T=b", "~"}) << QByteArray()
        << QByteArrayList() << QByteArray("111")
        << QByteArrayList{topicLine("1", "", "a", "Editing", {}),
                          topicLine("2", "", "b", "Editing", {})};
    // A file with no [TOPICS] line still reads, with its header and no topics.
    QTest::newRow("no [TOPICS] line") << crlf({"[PROJECT]", "12", "TITLE=x"}) << QByteArray("x")
                                      << QByteArrayList() << QByteArray("111") << QByteArrayList();
}

void TestProjectFile::reader()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, title);
    QFETCH(QByteArrayList, windows);
    QFETCH(QByteArray, flags);
    QFETCH(QByteArrayList, topics);

    TProjectData d;
    QCOMPARE(parseProject(file, d), QString());
    QCOMPARE(d.HelpTitle.bytes(), title);
    QCOMPARE(d.WindowDefs, windows);
    // The three flags as digits, in the same order as the flags column.
    const QByteArray got{d.Compress ? "1" : "0"};
    QCOMPARE(got + (d.ShowErrorLog ? "1" : "0") + (d.ShowHelp ? "1" : "0"), flags);
    QByteArrayList gotTopics;
    for (int i = 0; i < d.Topics.Count(); ++i) {
        const TTopic& t = *d.Topics.Get(i);
        gotTopics << QByteArray::number(t.Number) + '|' + t.ContextString.bytes() + '|' +
                         t.Title.bytes() + '|' + t.Comment.bytes() + '|' + t.Text;
    }
    QCOMPARE(gotTopics, topics);
}

void TestProjectFile::readerErrors_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message");
    QTest::newRow("topic ID") << kEmptyHeader + crlf({"C=1x", "~"})
                              << QStringLiteral("'1x' is not a valid integer value");
    QTest::newRow("empty topic ID")
        << kEmptyHeader + crlf({"C=", "~"}) << QStringLiteral("'' is not a valid integer value");
    // One past the largest 32-bit int is refused, the same as text that is not a number.
    QTest::newRow("ID out of range") << kEmptyHeader + crlf({"C=2147483648", "~"})
                                     << QStringLiteral("'2147483648' is not a valid integer value");
    QTest::newRow("section count") << crlf({"[PROJECT]", "12", "[CONFIG]", "two", "[TOPICS]"})
                                   << QStringLiteral("'two' is not a valid integer value");
    QTest::newRow("flag") << crlf({"[PROJECT]", "12", "SHOW=yes", "[TOPICS]"})
                          << QStringLiteral("'yes' is not a valid integer value");
    // A count that runs past the lines of its own section is an error, not a short list.
    QTest::newRow("count past the header")
        << crlf({"[PROJECT]", "12", "[FILES]", "3", "a.rtf", "[TOPICS]"})
        << QStringLiteral("List index out of bounds (5)");
    QTest::newRow("section name is the last line")
        << crlf({"[PROJECT]", "12", "[BMPROOTS]", "[TOPICS]"})
        << QStringLiteral("List index out of bounds (3)");
}

void TestProjectFile::readerErrors()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    TProjectData d;
    QCOMPARE(parseProject(file, d), message);
}

void TestProjectFile::lineEndsReadAlike_data()
{
    QTest::addColumn<QByteArray>("project"); // as the writer writes it, CR LF
    QTest::addColumn<QByteArray>("lineEnd");
    // A sample project from the examples folder whose path is given at build time.
    QFile sample(QStringLiteral(QUILLORY_EXAMPLES "/guide.qlp"));
    QVERIFY(sample.open(QIODevice::ReadOnly));
    const QByteArray guide = sample.readAll();
    const QByteArray small = kEmptyHeader + topicRecord("10", "Intro", kRtf) +
                             topicRecord("20", "Next", crlf({"{\\rtf1 a", "", "b}"}));
    // Each project is tried with LF, CR and CR LF line ends; the CR LF row leaves the bytes
    // unchanged.
    for (const auto& [name, bytes] : {std::pair("sample", guide), std::pair("small", small)}) {
        QTest::addRow("%s, LF", name) << bytes << QByteArray("\n");
        QTest::addRow("%s, CR", name) << bytes << QByteArray("\r");
        QTest::addRow("%s, CR LF", name) << bytes << QByteArray("\r\n");
    }
}

// A file whose line ends were converted (a checkout, a copy through another
// system) reads as the original, and writing it gives the original's bytes.
void TestProjectFile::lineEndsReadAlike()
{
    QFETCH(QByteArray, project);
    QFETCH(QByteArray, lineEnd);
    const QByteArray converted = QByteArray(project).replace("\r\n", lineEnd);
    TProjectData d;
    QCOMPARE(parseProject(converted, d), QString());
    QVERIFY(d.Topics.Count() > 0);
    // The writer brings back CR LF, so the output matches the project's original bytes.
    QCOMPARE(serializeProject(d), project);
}

void TestProjectFile::notAProjectFile_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("blank lines") << QByteArray("\r\n\r\n  \r\n");
    // Binary bytes with NULs inside; the explicit length keeps the ones after the first NUL.
    QTest::newRow("binary") << QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\x01", 18);
    QTest::newRow("RTF") << kRtf;
    QTest::newRow("text") << QByteArray("TITLE=x\nHELP=y\n");
}

// A file that names none of the sections is refused, and the open document
// stays as it was.
void TestProjectFile::notAProjectFile()
{
    QFETCH(QByteArray, bytes);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("notes.txt"));
    QVERIFY(writeFile(path, bytes));
    TProjectDocument doc;
    doc.NewDocument();
    doc.SetModified(true);
    // The message names the path. The file name, the topics and the modified flag are all checked
    // unchanged below.
    const auto result = doc.LoadProject(path);
    QCOMPARE(result.status, TProjectDocument::LoadStatus::Failed);
    QCOMPARE(result.message, "'" + path + "' is not a Quillory project file");
    QCOMPARE(doc.FileName, QStringLiteral("Untitled"));
    QCOMPARE(doc.Topics.Count(), 1);
    QVERIFY(doc.isModified());
}

void TestProjectFile::readerStopsAtEndInsideRecord_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QByteArray>("text");
    // The file ends among the key lines: the topic keeps its title and gets empty text.
    QTest::newRow("in the key phase")
        << kEmptyHeader + crlf({"C=10", "T=Intro", "K=k"}) << QByteArray();
    // A text line cut off by the end of the file is still kept, with CR LF added.
    QTest::newRow("in the text phase")
        << kEmptyHeader + crlf({"C=10", "T=Intro", "{\\rtf1 a"}) << crlf({"{\\rtf1 a"});
    // Even a last line with no line end is stored as a CR LF line.
    QTest::newRow("last line without CR LF")
        << kEmptyHeader + crlf({"C=10", "T=Intro"}) + "{\\rtf1 a}" << crlf({"{\\rtf1 a}"});
}

void TestProjectFile::readerStopsAtEndInsideRecord()
{
    QFETCH(QByteArray, file);
    QFETCH(QByteArray, text);
    TProjectData d;
    QCOMPARE(parseProject(file, d), QString());
    QCOMPARE(d.Topics.Count(), 1);
    QCOMPARE(d.Topics.Get(0)->Title.bytes(), QByteArray("Intro"));
    QCOMPARE(d.Topics.Get(0)->Text, text);
}

void TestProjectFile::writerGuardsRecordBoundaries()
{
    TProjectData d;
    // The empty macro is not written, so the count is 2 and reading back gives two macros.
    d.ConfigMacros = {"A()", "", "B()"};
    auto t = std::make_unique<TTopic>();
    t->Title = "one";
    // The text has no final line break, so the writer adds CR LF to keep "~" on a line of its own;
    // the next record starts with C=0.
    t->Text = "{\\rtf1 no line break}";
    d.Topics.Add(std::move(t));
    auto u = std::make_unique<TTopic>();
    u->Title = "two";
    u->Text = kRtf;
    d.Topics.Add(std::move(u));

    const QByteArray bytes = serializeProject(d);
    QVERIFY(bytes.contains(crlf({"[CONFIG]", "2", "A()", "B()", "[BMPROOTS]"})));
    QVERIFY(bytes.contains(crlf({"{\\rtf1 no line break}", "~", "C=0"})));
    TProjectData back;
    QCOMPARE(parseProject(bytes, back), QString());
    QCOMPARE(back.ConfigMacros, QByteArrayList({"A()", "B()"}));
    QCOMPARE(back.Topics.Count(), 2);
    QCOMPARE(back.Topics.Get(1)->Title.bytes(), QByteArray("two"));
    QCOMPARE(back.Topics.Get(1)->Text, kRtf);
}

// Any document the program can hold (single-line fields without CR, LF and
// Ctrl+Z; RTF texts of CR LF lines, none beginning with '~' or NUL; section
// entries that do not begin with a blank) is written, read back and written
// again to the same bytes.
void TestProjectFile::roundTripOfWriterOutput()
{
    // A fixed seed, so every run builds the same 200 documents.
    QRandomGenerator rng(12345);
    // Random bytes other than CR, LF and 0x1a, from 0 to maxLen of them; if leading blanks are not
    // allowed, bytes up to 32 are stripped from the front.
    auto text = [&](int maxLen, bool leadingBlankOk) {
        QByteArray s;
        const int n = rng.bounded(maxLen + 1);
        for (int i = 0; i < n; ++i) {
            char c;
            do
                c = char(rng.bounded(256));
            while (c == '\r' || c == '\n' || c == '\x1a');
            s += c;
        }
        while (!leadingBlankOk && !s.isEmpty() && static_cast<unsigned char>(s[0]) <= 32)
            s.remove(0, 1);
        return s;
    };
    for (int round = 0; round < 200; ++round) {
        TProjectData d;
        for (ShortText* f :
             {&d.HelpTitle, &d.Copyright, &d.DefaultTopic, &d.ContentsFile, &d.HelpFile,
              &d.IncludeTag, &d.ExcludeTag, &d.Citation, &d.TopicTemplate})
            *f = text(300, true);
        d.HtmlPath = text(400, true);
        d.Compress = rng.bounded(2);
        d.ShowErrorLog = rng.bounded(2);
        d.ShowHelp = rng.bounded(2);
        for (QByteArrayList* l : {&d.WindowDefs, &d.ConfigMacros, &d.BitmapRoots, &d.RtfFiles})
            for (int i = rng.bounded(4); i > 0; --i)
                if (QByteArray e = text(40, false); !e.startsWith('['))
                    l->append(e);
        for (int i = rng.bounded(5); i > 0; --i) {
            auto t = std::make_unique<TTopic>();
            // Any 32-bit value, negative ones included.
            t->Number = qint32(rng.generate());
            for (ShortText* f :
                 {&t->Title, &t->ContextString, &t->BrowseSeq, &t->Keywords, &t->AKeywords,
                  &t->BuildTag, &t->Window, &t->Comment, &t->EntryMacro})
                *f = text(260, true);
            QByteArray rtf = "{\\rtf1";
            for (int j = rng.bounded(6); j > 0; --j) {
                QByteArray line = text(60, true);
                // A leading space keeps a text line from being read as the terminator or losing a
                // NUL.
                if (line.startsWith('~') || line.startsWith('\0'))
                    line.prepend(' ');
                rtf += line + "\r\n";
            }
            t->Text = rtf + "}\r\n";
            d.Topics.Add(std::move(t));
        }
        const QByteArray bytes = serializeProject(d);
        TProjectData back;
        QCOMPARE(parseProject(bytes, back), QString());
        QCOMPARE(serializeProject(back), bytes);
    }
}

void TestProjectFile::failedLoadKeepsOpenDocument()
{
    QTemporaryDir dir;
    const QString good = dir.filePath(QStringLiteral("good.qlp"));
    const QString bad = dir.filePath(QStringLiteral("bad.qlp"));
    QVERIFY(writeFile(good, kEmptyHeader + topicRecord("10", "Intro", kRtf)));
    // The first record is valid; the error comes from the second record's C line.
    QVERIFY(writeFile(bad, kEmptyHeader + topicRecord("20", "Other", kRtf) + crlf({"C=x", "~"})));

    TProjectDocument doc;
    QCOMPARE(doc.LoadProject(good).status, TProjectDocument::LoadStatus::Loaded);
    QCOMPARE(doc.Caption(), QStringLiteral("good.qlp - Quillory"));
    QCOMPARE(doc.CurrentTopic, 0);
    doc.Topics.Get(0)->Title = "Edited";
    doc.SetModified(true);

    TProjectData previous;
    // previous receives the document's old contents only when a load succeeds.
    const auto result = doc.LoadProject(bad, &previous);
    QCOMPARE(result.status, TProjectDocument::LoadStatus::Failed);
    QCOMPARE(result.message, QStringLiteral("'x' is not a valid integer value"));
    QCOMPARE(doc.FileName, good);
    QCOMPARE(doc.Topics.Count(), 1);
    QCOMPARE(doc.Topics.Get(0)->Title.bytes(), QByteArray("Edited"));
    QVERIFY(doc.isModified());
    // After the failed load, previous is still empty.
    QCOMPARE(previous.Topics.Count(), 0);

    // A load that succeeds hands what the document held to the caller.
    QCOMPARE(doc.LoadProject(good, &previous).status, TProjectDocument::LoadStatus::Loaded);
    QCOMPARE(previous.Topics.Count(), 1);
    QCOMPARE(previous.Topics.Get(0)->Title.bytes(), QByteArray("Edited"));
    QCOMPARE(doc.Topics.Get(0)->Title.bytes(), QByteArray("Intro"));
}

void TestProjectFile::missingFileChangesNothing()
{
    TProjectDocument doc;
    doc.NewDocument();
    doc.SetModified(true);
    QTemporaryDir dir;
    // A missing file has its own NoFile status, which is not Failed, and it leaves the document as
    // it was.
    QCOMPARE(doc.LoadProject(dir.filePath(QStringLiteral("none.qlp"))).status,
             TProjectDocument::LoadStatus::NoFile);
    QCOMPARE(doc.FileName, QStringLiteral("Untitled"));
    QCOMPARE(doc.Topics.Count(), 1);
    QVERIFY(doc.isModified());
    // A project without topics loads with no current topic.
    const QString empty = dir.filePath(QStringLiteral("empty.qlp"));
    QVERIFY(writeFile(empty, kEmptyHeader));
    QCOMPARE(doc.LoadProject(empty).status, TProjectDocument::LoadStatus::Loaded);
    QCOMPARE(doc.Topics.Count(), 0);
    // With no topics, the current topic is -1.
    QCOMPARE(doc.CurrentTopic, -1);
    QVERIFY(!doc.isModified());
}

void TestProjectFile::saveThroughTemporaryFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.qlp"));
    QVERIFY(writeFile(path, "old contents"));
    TProjectDocument doc;
    doc.NewDocument();
    doc.Topics.Get(0)->Text = kRtf;
    doc.SetFileName(path);
    doc.SetModified(true);
    QCOMPARE(doc.SaveProject(), QString());
    QVERIFY(!doc.isModified());
    QCOMPARE(readFile(path), serializeProject(doc));
    // Only the project file remains in the folder, so the save leaves no other file behind.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("p.qlp")});
}

void TestProjectFile::saveFailureKeepsModified()
{
    QTemporaryDir dir;
    // The folder "missing" does not exist, so the file cannot be created.
    const QString path = dir.filePath(QStringLiteral("missing/p.qlp"));
    TProjectDocument doc;
    doc.NewDocument();
    doc.SetFileName(path);
    doc.SetModified(true);
    QCOMPARE(doc.SaveProject(), QStringLiteral("Cannot create file ") + path);
    QVERIFY(doc.isModified());
}

void TestProjectFile::saveRefusesWhatIsNotAFile_data()
{
    QTest::addColumn<SpecialFile>("kind");
    QTest::addColumn<bool>("behindLink");
    QTest::addColumn<QString>("what");
    QTest::newRow("device") << SpecialFile::Device << false << QStringLiteral("a device");
    QTest::newRow("pipe") << SpecialFile::Pipe << false << QStringLiteral("a pipe");
    QTest::newRow("socket") << SpecialFile::Socket << false << QStringLiteral("a socket");
    QTest::newRow("folder") << SpecialFile::Folder << false << QStringLiteral("a folder");
    QTest::newRow("link to a device") << SpecialFile::Device << true << QStringLiteral("a device");
}

// Nothing is written and what stood there stays: saving onto a device would
// otherwise rename the new file over it.
void TestProjectFile::saveRefusesWhatIsNotAFile()
{
    QFETCH(SpecialFile, kind);
    QFETCH(bool, behindLink);
    QFETCH(QString, what);
    QTemporaryDir dir;
    const QString special = dir.filePath(QStringLiteral("special"));
    // makeSpecialFile returns a reason when this kind cannot be made here, and the row is then
    // skipped.
    if (const QString why = makeSpecialFile(special, kind); !why.isEmpty())
        QSKIP(qPrintable(why));
    // Recorded first, so the checks below can show that the special file was left alone.
    const FileKind before = fileKindAt(special);
    QString path = special;
    if (behindLink) {
        path = dir.filePath(QStringLiteral("link.qlp"));
        QVERIFY(QFile::link(special, path));
    }
    TProjectDocument doc;
    doc.NewDocument();
    doc.SetFileName(path);
    doc.SetModified(true);
    QCOMPARE(doc.SaveProject(),
             QStringLiteral("Cannot save to %1: it is %2, not a file").arg(path, what));
    QVERIFY(doc.isModified());
    QCOMPARE(fileKindAt(special), before);
    QCOMPARE(fileKindAt(path), behindLink ? FileKind::Link : before);
    // Nothing new is left in the folder: just the special file, plus the link when there is one.
    QCOMPARE(QDir(dir.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System)
                 .size(),
             behindLink ? 2 : 1);
}

void TestProjectFile::saveThroughLinkUpdatesItsFile()
{
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("real.qlp"));
    const QString link = dir.filePath(QStringLiteral("link.qlp"));
    QVERIFY(writeFile(target, "old"));
    QVERIFY(QFile::link(target, link));
    TProjectDocument doc;
    doc.NewDocument();
    doc.SetFileName(link);
    QCOMPARE(doc.SaveProject(), QString());
    // The link is still a link after the save, and the new bytes went to its target.
    QVERIFY(QFileInfo(link).isSymLink());
    QCOMPARE(readFile(target), serializeProject(doc));
}

void TestProjectFile::exportFolderMarksModified()
{
    TProjectDocument doc;
    // An empty folder matches the empty HtmlPath, so nothing changes.
    doc.SetExportFolder("");
    QVERIFY(!doc.isModified());
    doc.SetExportFolder("/out");
    QVERIFY(doc.isModified());
    doc.SetModified(false);
    // Setting the same folder again leaves the flag off.
    doc.SetExportFolder("/out");
    QVERIFY(!doc.isModified());
    QCOMPARE(doc.HtmlPath, QByteArray("/out"));
}

// Runs without a GUI application, because no widget is created.
QTEST_GUILESS_MAIN(TestProjectFile)
#include "tst_projectfile.moc"
