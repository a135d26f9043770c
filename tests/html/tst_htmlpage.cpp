/*
 * Tests HtmlPageWriter, which turns a topic's RTF into an HTML page and rewrites the link, anchor,
 * button, picture and media markers found in the text. The helpers wrap a body in the editor's RTF
 * envelope, mark hotspots, and cut a built page down to what lies between its body tag and its
 * page end, so most cases compare only that part. initTestCase fills one shared project and
 * creates fixture files in the export folder. markup, resolveLinkTarget and
 * linksOnAnotherThreadsWriter read that project and put each case's text into the topic at
 * m_current; the other tests build a project of their own. Each case makes a new writer, so its
 * log holds only that case's lines.
 */
#include "html/htmlpage.h"
#include "html/rtf2html.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// Builds a topic text in the layout the editor stores: one Arial font, a one-entry black colour
// table, 12-point text and a closing paragraph. That last \par is why every expected body ends in
// "\r\n<BR>".
QByteArray doc(const QByteArray& body)
{
    return "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss Arial;}}\r\n"
           "{\\colortbl\\red0\\green0\\blue0;}\r\n\\deflang1033\\pard\\plain\\f0\\fs24 " +
           body + "\r\n\\par }\r\n";
}
// A jump hotspot and a pop-up hotspot as the editor writes them.
QByteArray jump(const QByteArray& text)
{
    // The \plain run after the hotspot returns to the envelope's base formatting, and the expected
    // bodies show no font markup around the link.
    return "\\strike " + text + "\\plain\\f0\\fs24 ";
}
QByteArray popup(const QByteArray& text)
{
    return "\\ul " + text + "\\plain\\f0\\fs24 ";
}

// Must match the writer's output byte for byte, because bodyOf finds the page body by it.
const QByteArray BodyTag = "<BODY BGCOLOR=\"#FFFFFF\" TEXT=\"#000000\" LINK=\"#008040\" "
                           "VLINK=\"#808080\" ALINK=\"#C0C0C0\">\r\n";
const QByteArray PageEnd = "\r\n</BODY>\r\n</HTML>";

QByteArray bodyOf(const QByteArray& page)
{
    // A marker without its closing bracket takes the page's end with it.
    const qsizetype start = page.indexOf(BodyTag);
    // A page without the body tag is returned whole behind a prefix, so a comparison fails with
    // the page in view.
    if (start < 0)
        return "(not a page) " + page;
    // Without PageEnd at the end, everything after the body tag is kept. In the "a replacement
    // that makes a marker before itself" case that leaves only <A HREF=", because the rest of the
    // page went into a log line.
    const qsizetype end = page.endsWith(PageEnd) ? page.size() - PageEnd.size() : page.size();
    return page.mid(start + BodyTag.size(), end - start - BodyTag.size());
}

// Creates an empty file and its parent folders; a failure aborts the whole test run.
void touch(const QString& path)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        qFatal("cannot create fixture");
}

std::unique_ptr<TTopic> topic(qint32 number, const QByteArray& context, const QByteArray& text)
{
    auto t = std::make_unique<TTopic>();
    t->Number = number;
    t->ContextString = context;
    // The title "Topic N" shows up in log lines, such as the "Topic 7" of
    // textsOutsideTheLayoutExport.
    t->Title = "Topic " + QByteArray::number(number);
    t->Text = text;
    return t;
}

} // namespace

class TestHtmlPage : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void pageTemplate();
    void markup_data();
    void markup();
    void resolveLinkTarget_data();
    void resolveLinkTarget();
    void linksOnAnotherThreadsWriter();
    void autoConvert_data();
    void autoConvert();
    void autoConvertWithoutConverter_data();
    void autoConvertWithoutConverter();
    void conversionErrorNamesTopic();
    void textsOutsideTheLayoutExport_data();
    void textsOutsideTheLayoutExport();

private:
    TProjectData m_project;
    // Lives as long as the test object, so the fixture files made in initTestCase stay for every
    // test.
    QTemporaryDir m_dir;
    // The export folder given to each writer built on m_project; pictures and media are looked up
    // in it.
    QString m_export;
    int m_current = 0; // the topic whose page the cases build
};

void TestHtmlPage::initTestCase()
{
    // The first topic holds the anchor "target", a later one has it as context string.
    m_project.Topics.Add(topic(10, "intro", doc("Intro [#=target] and [#=a[#=b]")));
    // Topic 20's context string has the same name as topic 10's anchor. A link prefers the anchor
    // (help10.html#target), while the JumpId macro finds the context string (help20.html).
    m_project.Topics.Add(topic(20, "target", doc("x")));
    // A negative number: a [href=-5] jump links to help5.html, while resolving the context string
    // "neg" keeps the sign and gives help-5.html.
    m_project.Topics.Add(topic(-5, "neg", doc("x")));
    // Add returns the new topic's index. Topic 30 starts empty and takes each markup case's text,
    // which is why those log lines name topic #30.
    m_current = m_project.Topics.Add(topic(30, "here", QByteArray()));
    // A context string and an anchor that both hold "]", for the lookups in resolveLinkTarget.
    m_project.Topics.Add(topic(40, "c]d", doc("[#=x]y]")));
    // Names of 16 bytes and longer, one the other's start.
    m_project.Topics.Add(topic(50, "context_longer_than_16",
                               doc("[#=anchor16_abcdefg] [#=anchor16_abcdefgh]")));
    m_export = m_dir.filePath(QStringLiteral("out"));
    // pic.png exists only as a PNG, both.* exists as a GIF and a PNG, img/sub.png sits in a
    // subfolder, and have.avi is a media file that is found.
    for (const char* name : {"pic.png", "both.gif", "both.png", "img/sub.png", "have.avi"})
        touch(m_export + QLatin1Char('/') + QLatin1String(name));
}

void TestHtmlPage::pageTemplate()
{
    TProjectData project;
    // Lowercase [keepn] and [endstatic] each become <HR>; the capitalised forms stay as text.
    project.Topics.Add(topic(7, "c", doc("[keepn] [endstatic] [Keepn] [Endstatic]")));
    // The expected title keeps & and < as they are, unescaped.
    project.Topics.Get(0)->Title = "A & <B>";
    LogLines log;
    // The settings are the export folder, no project folder, the converter program "/none" and no
    // run function.
    HtmlPageWriter writer(project, {m_export, QString(), QStringLiteral("/none"), {}}, log);
    const QString path = m_dir.filePath(QStringLiteral("page.html"));
    // WriteTopicPage returns an empty string when the page is written.
    QVERIFY(writer.WriteTopicPage(0, path).isEmpty());
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    QCOMPARE(f.readAll(), "<HTML>\r\n<HEAD>\r\n<TITLE>A & <B></TITLE>\r\n</HEAD>\r\n" + BodyTag +
                              "<HR> <HR> [Keepn] [Endstatic]\r\n<BR>" + PageEnd);
    QVERIFY(log.lines.isEmpty());
}

void TestHtmlPage::markup_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QByteArray>("body");
    QTest::addColumn<QByteArrayList>("log");
    const QByteArrayList none;

    // The "*" mark and the ">proc4" window are dropped. The number alone names the page, even
    // though no topic 120 exists.
    QTest::newRow("topic link: mark and window dropped")
        << jump("Printing") + "[href=*120>proc4]"
        << QByteArray("<A HREF=\"help120.html\">Printing</A>\r\n<BR>") << none;
    QTest::newRow("negative ID links to the positive page")
        << jump("Back") + "[href=-5]" << QByteArray("<A HREF=\"help5.html\">Back</A>\r\n<BR>")
        << none;
    // Both hotspot kinds become plain links, each closed where its \plain run begins.
    QTest::newRow("pop-up hotspot, two links")
        << popup("one") + "[href=1] and " + jump("two") + "[href=2]"
        << QByteArray("<A HREF=\"help1.html\">one</A> and <A HREF=\"help2.html\">two</A>\r\n<BR>")
        << none;
    // A marker with no hotspot before it is deleted, and both blanks around it remain.
    QTest::newRow("marker without a tag before it is removed")
        << QByteArray("plain [href=3] text") << QByteArray("plain  text\r\n<BR>") << none;
    QTest::newRow("anchor of an earlier topic beats a later context string")
        << jump("go") + "[link=target]"
        << QByteArray("<A HREF=\"help10.html#target\">go</A>\r\n<BR>") << none;
    // The leading "%" and the ">main" window are dropped before the context string is looked up.
    QTest::newRow("context string with a window part")
        << jump("go") + "[link=%intro>main]" << QByteArray("<A HREF=\"help10.html\">go</A>\r\n<BR>")
        << none;
    // No topic has the context string "setup", so the hotspot becomes plain text. The logged
    // target shows the RTF's doubled backslashes undone.
    QTest::newRow("unresolved link: plain text, whole target logged")
        << jump("Setup") + "[link=setup@C:\\\\docs\\\\other.hlp]" << QByteArray("Setup\r\n<BR>")
        << QByteArrayList{"Unable to resolve link \"setup@C:\\docs\\other.hlp\" in topic #30"};
    // JI looks up "intro" among the context strings; its file argument takes no part in the URL.
    QTest::newRow("macro link to the first topic")
        << jump("Intro") + "[link=!JI(main.hlp, intro)]"
        << QByteArray("<A HREF=\"help10.html\">Intro</A>\r\n<BR>") << none;
    // A macro that gives no URL leaves the hotspot's text and, unlike an unresolved link, logs
    // nothing.
    QTest::newRow("untranslatable macro: plain text, no log")
        << jump("Back") + "[link=!Back();]" << QByteArray("Back\r\n<BR>") << none;
    // EF's argument "[link=x" is written into the HREF and is then read as a new link marker with
    // no closing bracket, whose target runs to the page's end. That marker is logged as
    // unresolved, and the page stops at <A HREF=".
    QTest::newRow("a replacement that makes a marker before itself")
        << jump("A") + "[link=!EF([link=x)]" << QByteArray("<A HREF=\"")
        << QByteArrayList{"Unable to resolve link \"x\">A</A>\r\n<BR>\r\n</BODY>\r\n</HTML>\" in "
                          "topic #30"};
    QTest::newRow("anchor") << QByteArray("[#=step2]Step")
                            << QByteArray("<A NAME=\"step2\"></A>Step\r\n<BR>") << none;
    // JumpId in a button resolves the way a link does, and the blanks around the label are
    // trimmed.
    QTest::newRow("button kept")
        << QByteArray("\\{button  Home , JumpId(main.hlp, intro)\\}")
        << QByteArray("<BUTTON onClick=\"document.location='help10.html'\">Home</BUTTON>\r\n<BR>")
        << none;
    // A button whose macro gives no URL is removed whole, so "a" and "b" join.
    QTest::newRow("button dropped")
        << QByteArray("a\\{button Contents, Contents();\\}b") << QByteArray("ab\r\n<BR>") << none;
    // The .bmp name is replaced by the file with the same base name in the export folder.
    QTest::newRow("image: png when only png exists")
        << QByteArray("\\{bmc pic.bmp\\}") << QByteArray("<IMG SRC=\"pic.png\">\r\n<BR>") << none;
    // When both files exist, the GIF is chosen.
    QTest::newRow("image: gif before png") << QByteArray("\\{bmlt both.bmp\\}")
                                           << QByteArray("<IMG SRC=\"both.gif\">\r\n<BR>") << none;
    // The backslash folder part stays in SRC as written.
    QTest::newRow("image: folder part kept")
        << QByteArray("\\{bmr img\\\\sub.bmp\\}")
        << QByteArray("<IMG SRC=\"img\\sub.png\">\r\n<BR>") << none;
    // When neither file exists, SRC falls back to the .gif name and the miss is logged with two
    // leading blanks.
    QTest::newRow("image: unresolved")
        << QByteArray("\\{bmc none.bmp\\}") << QByteArray("<IMG SRC=\"none.gif\">\r\n<BR>")
        << QByteArrayList{"  Unresolved image link to: \"none.bmp\" in topic #30"};
    // A media marker with no file stays as text, with its opening brace written as &#123;.
    QTest::newRow("mci without a file")
        << QByteArray("\\{mci\\}") << QByteArray("&#123;mci}\r\n<BR>") << none;
    QTest::newRow("mci, file present") << QByteArray("\\{mci have.avi\\}")
                                       << QByteArray("<EMBED SRC=\"have.avi\">\r\n<BR>") << none;
    // The placement suffix and the PLAY option are dropped and the last item is taken as the file.
    // A missing file is still embedded, with a log line.
    QTest::newRow("mci, option and items")
        << QByteArray("\\{mci_left PLAY, movie.avi\\}")
        << QByteArray("<EMBED SRC=\"movie.avi\">\r\n<BR>")
        << QByteArrayList{"  Multimedia file not found: \"movie.avi\" in topic #30"};
    // The media marker comes first in the text, yet its log line follows the picture's.
    QTest::newRow("pictures, buttons and media in one run: the media logged after the pictures")
        << QByteArray("\\{mci_left PLAY, movie.avi\\} \\{bmc none.bmp\\} "
                      "\\{button  Home , JumpId(main.hlp, intro)\\}")
        << QByteArray("<EMBED SRC=\"movie.avi\"> <IMG SRC=\"none.gif\"> "
                      "<BUTTON onClick=\"document.location='help10.html'\">Home</BUTTON>\r\n<BR>")
        << QByteArrayList{"  Unresolved image link to: \"none.bmp\" in topic #30",
                          "  Multimedia file not found: \"movie.avi\" in topic #30"};
    // Removing the button leaves "{" directly before "mci movie.avi}", and the joined text is then
    // read as one media marker.
    QTest::newRow("a button dropped joins a brace before it and what follows into a media marker")
        << QByteArray("\\{\\{button ,\\}mci movie.avi\\}")
        << QByteArray("<EMBED SRC=\"movie.avi\">\r\n<BR>")
        << QByteArrayList{"  Multimedia file not found: \"movie.avi\" in topic #30"};
    // The picture pass runs first and takes the name up to the first closing brace, "{mci z.avi".
    // Unresolved, it becomes "{mci z.gif" in SRC, and the media pass then reads z.gif"> as its
    // file.
    QTest::newRow("a media marker inside a picture's name")
        << QByteArray("\\{bmc \\{mci z.avi\\}\\}")
        << QByteArray("<IMG SRC=\"<EMBED SRC=\"z.gif\">\">\r\n<BR>")
        << QByteArrayList{"  Unresolved image link to: \"{mci z.avi\" in topic #30",
                          "  Multimedia file not found: \"z.gif\">\" in topic #30"};
    // Marker words match only in lowercase; here the escaped braces come out as plain braces.
    QTest::newRow("keywords in other case stay text")
        << QByteArray("[HREF=1] [Link=x] \\{BMC a.bmp\\} \\{Button x\\}")
        << QByteArray("[HREF=1] [Link=x] {BMC a.bmp} {Button x}\r\n<BR>") << none;
    // The second marker has no hotspot directly before it, so it links "one", the hotspot the
    // first marker left over.
    QTest::newRow("bare links take the tags no marker took, the last first")
        << popup("one") + " " + popup("two") + "[link=intro] x [link=intro]"
        << QByteArray("<A HREF=\"help10.html\">one</A> <A HREF=\"help10.html\">two</A> x "
                      "\r\n<BR>")
        << none;
    // The underline is not closed before the marker, so the link wraps the text on both sides and
    // a <U> is left open after the final <BR>.
    QTest::newRow("closing tag after the marker")
        << QByteArray("\\ul open [link=intro] more")
        << QByteArray("<A HREF=\"help10.html\">open  more</A>\r\n<BR><U>") << none;
    // Unresolved, the text stays and the open underline carries on into the next paragraph.
    QTest::newRow("closing tag after the marker, link unresolved")
        << QByteArray("\\ul open [link=nowhere] more\\par next")
        << QByteArray("open  more\r\n<BR><U>next</U>\r\n<BR><U>")
        << QByteArrayList{"Unable to resolve link \"nowhere\" in topic #30"};
    // The expected text shows the inner marker replaced first; its output is then read as part of
    // the outer anchor's name.
    QTest::newRow("anchor name holding a marker")
        << QByteArray("[#=a[#=b] x]")
        << QByteArray("<A NAME=\"a<A NAME=\"b\"></A> x\"></A>\r\n<BR>") << none;
}

void TestHtmlPage::markup()
{
    QFETCH(QByteArray, rtf);
    // Each case overwrites topic 30's text, so no case depends on what an earlier one left there.
    m_project.Topics.Get(m_current)->Text = doc(rtf);
    LogLines log;
    HtmlPageWriter writer(m_project, {m_export, QString(), QStringLiteral("/none"), {}}, log);
    QTEST(bodyOf(writer.BuildTopicPage(m_current)), "body");
    QTEST(log.lines, "log");
}

void TestHtmlPage::resolveLinkTarget_data()
{
    QTest::addColumn<QByteArray>("target");
    QTest::addColumn<QByteArray>("url");
    // An empty target gives an empty URL.
    QTest::newRow("empty") << QByteArray() << QByteArray();
    QTest::newRow("context string") << QByteArray("neg") << QByteArray("help-5.html");
    // Topic 10's text "[#=a[#=b]" defines an anchor that is found under the name "a[#=b".
    QTest::newRow("anchor found with [ in its name")
        << QByteArray("a[#=b") << QByteArray("help10.html#a[#=b");
    // Topic 40's text "[#=x]y]" yields an anchor that is found under the name "x]y".
    QTest::newRow("anchor holding ]") << QByteArray("x]y") << QByteArray("help40.html#x]y");
    QTest::newRow("context string holding ]") << QByteArray("c]d") << QByteArray("help40.html");
    // The rows with names of 16 bytes and longer check that long names, one the start of the
    // other, are told apart.
    QTest::newRow("long context string")
        << QByteArray("context_longer_than_16") << QByteArray("help50.html");
    QTest::newRow("anchor of 16 bytes")
        << QByteArray("anchor16_abcdefg") << QByteArray("help50.html#anchor16_abcdefg");
    QTest::newRow("anchor of 17 bytes, the other and one more")
        << QByteArray("anchor16_abcdefgh") << QByteArray("help50.html#anchor16_abcdefgh");
    QTest::newRow("@ file part ignored")
        << QByteArray("intro@other.hlp") << QByteArray("help10.html");
    // JC with a file argument points into that file's compiled help: ".hlp" becomes ".chm",
    // followed by "::/" and the page.
    QTest::newRow("JC with file") << QByteArray("!JC(other.hlp, 12)")
                                  << QByteArray("other.chm::/help12.html");
    // Without a file argument the URL is the local page, even for a number no topic has.
    QTest::newRow("JumpContext") << QByteArray("!JumpContext(12)") << QByteArray("help12.html");
    // Quotes around arguments are removed, and a comma inside them does not split the arguments.
    QTest::newRow("PopupContext, quoted")
        << QByteArray("!PopupContext(\"a,b.hlp\", '7')") << QByteArray("a,b.chm::/help7.html");
    // Macro names match in any case. JumpId looks up context strings, so "target" gives topic 20
    // rather than topic 10's anchor.
    QTest::newRow("JI, any case") << QByteArray("!jumpid('x.hlp', 'target')")
                                  << QByteArray("help20.html");
    // An unknown context string gives an empty URL, not a page in the other file.
    QTest::newRow("JI, unknown context") << QByteArray("!JI(x.hlp, nowhere)") << QByteArray();
    // The window after ">" in the file argument is ignored, and the context string resolves to a
    // local page.
    QTest::newRow("PI, window in the file")
        << QByteArray("!PI(x.hlp>win, neg)") << QByteArray("help-5.html");
    // ExecFile gives its second argument unchanged as the URL.
    QTest::newRow("ExecFile, second argument")
        << QByteArray("!ExecFile(notepad.exe, readme.txt)") << QByteArray("readme.txt");
    QTest::newRow("EF, one argument") << QByteArray("!EF(index.htm)") << QByteArray("index.htm");
    QTest::newRow("EF, comma in quotes")
        << QByteArray("!EF(\"a, b.htm\")") << QByteArray("a, b.htm");
    // With no ")", the last character is cut off as if it were one, so "12x" reads as 12.
    QTest::newRow("no closing parenthesis: last character dropped")
        << QByteArray("!JC(12x") << QByteArray("help12.html");
    QTest::newRow("other macro") << QByteArray("!Contents()") << QByteArray();
}

// A writer that only translates links, given another's index, translates
// them as that one does, logs the same, and reads nothing of its own project.
void TestHtmlPage::linksOnAnotherThreadsWriter()
{
    // One text with every link form: a numeric jump, a link with a window, an unresolved link, a
    // macro, a bare link, an anchor and a picture.
    const QByteArray text =
        doc(jump("Intro") + "[href=10] " + popup("Target") + "[link=target>main] " +
            jump("Gone") + "[link=nowhere] " + jump("Macro") + "[link=!JI(x.hlp, neg)] " +
            "[link=intro] [#=here] \\{bmc pic.bmp\\}");
    // The text is converted once, so both writers translate the same HTML.
    const QByteArray converted = ConvertedPage("T", text);
    LogLines fullLog;
    HtmlPageWriter full(m_project, {m_export, QString(), QStringLiteral("/none"), {}}, fullLog);
    const QByteArray expected = full.TranslateLinks(converted, m_current);

    const TProjectData nothing;
    LogLines linkLog;
    // An empty project and default settings, so any lookup in them would change the result.
    HtmlPageWriter linker(nothing, {}, linkLog);
    // The link index taken from the full writer is all this writer gets.
    linker.SetLinksOnly(full.Links());
    QCOMPARE(linker.TranslateLinks(converted, m_current), expected);
    QCOMPARE(linkLog.lines, fullLog.lines);
    // Only the unresolved link logs a line; TranslateLinks leaves the picture marker untouched and
    // logs nothing for it.
    QCOMPARE(linkLog.lines, QByteArrayList{"Unable to resolve link \"nowhere\" in topic #30"});
    QVERIFY(expected.contains("<A HREF=\"help10.html#target\">Target</A>"));
    QVERIFY(expected.contains("{bmc pic.bmp}")); // pictures are the export thread's
}

void TestHtmlPage::resolveLinkTarget()
{
    QFETCH(QByteArray, target);
    LogLines log;
    HtmlPageWriter writer(m_project, {m_export, QString(), QStringLiteral("/none"), {}}, log);
    QTEST(writer.ResolveLinkTarget(target, m_current), "url");
    // Resolving a target never logs, not even when it gives no URL.
    QVERIFY(log.lines.isEmpty());
}

void TestHtmlPage::autoConvert_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<bool>("converted");
    QTest::addColumn<QString>("bitmap"); // where the converter is told to read, under the temp dir
    // logo.bmp is found beside the project.
    QTest::newRow("beside the project")
        << QByteArray("logo.bmp") << true << QStringLiteral("proj/logo.bmp");
    // Found under the "images" bitmap root; the uppercase extension is kept in the path passed to
    // the converter.
    QTest::newRow("in a bitmap folder")
        << QByteArray("art.BMP") << true << QStringLiteral("proj/images/art.BMP");
    QTest::newRow("not a bitmap") << QByteArray("logo.wmf") << false << QString();
    QTest::newRow("missing") << QByteArray("nothere.bmp") << false << QString();
    // escape.bmp exists in the temporary folder, one level above the project, yet it is refused.
    QTest::newRow("outside the export folder")
        << QByteArray("..\\escape.bmp") << false << QString();
    QTest::newRow("absolute") << QByteArray("/tmp/abs.bmp") << false << QString();
    // This bitmap exists beside the project, but its name never reaches the
    // converter: split at its quotes, it would put the PNG outside the folder.
    QTest::newRow("quote") << QByteArray("a\" \"..\\x.bmp") << false << QString();
}

void TestHtmlPage::autoConvert()
{
    QFETCH(QByteArray, name);
    QFETCH(bool, converted);
    QFETCH(QString, bitmap);
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("proj"));
    const QString out = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(out);
    // The converter program exists only as an empty file, so only its presence counts; the run
    // function below is what gets called. A folder whose name holds quotes contains x.bmp for the
    // quote row, and a name with a tab serves the direct call at the end.
    for (const char* f : {"proj/logo.bmp", "proj/images/art.BMP", "escape.bmp", "bin/bmptopng.exe",
                          "proj/a\" \"../x.bmp", "proj/tab\t.bmp"})
        touch(dir.filePath(QLatin1String(f)));
    TProjectData data;
    data.BitmapRoots = {"images"};
    // Backslashes are doubled because RTF reads a single one as the start of a control word.
    data.Topics.Add(topic(4, "c", doc("\\{bmc " + QByteArray(name).replace("\\", "\\\\") + "\\}")));

    QStringList calls;
    // Records each call as program|folder|arguments.
    RunProgram fake = [&](const QString& program, const QString& folder, const QStringList& args) {
        calls << program + QLatin1Char('|') + folder + QLatin1Char('|') + args.join(QLatin1Char('|'));
        // The converter writes the PNG named by its second argument.
        touch(args.value(1));
        return true;
    };
    LogLines log;
    HtmlPageWriter writer(
        data, {out, project, dir.filePath(QStringLiteral("bin/bmptopng.exe")), fake}, log);
    const QByteArray body = bodyOf(writer.BuildTopicPage(0));
    const QByteArray png = changeFileExt(name, ".png");
    if (converted) {
        // Exactly one call: the converter, run in the export folder, with the bitmap's full path
        // and the PNG's path in the export folder.
        QCOMPARE(calls, QStringList{dir.filePath(QStringLiteral("bin/bmptopng.exe")) + '|' + out +
                                    '|' + dir.filePath(bitmap) + '|' + out + '/' +
                                    QString::fromLatin1(png)});
        QCOMPARE(body, "<IMG SRC=\"" + png + "\">\r\n<BR>");
        QCOMPARE(log.lines, QByteArrayList{"  Image Auto-Converted: \"" + name + "\" in topic #4"});
    } else {
        QVERIFY(calls.isEmpty());
        QByteArrayList expected;
        // A name with a quote is logged as refused, before the usual unresolved line.
        if (name.contains('"'))
            expected << "  Image name with a quote or control character not converted: \"" + name +
                            "\" in topic #4";
        expected << "  Unresolved image link to: \"" + name + "\" in topic #4";
        QCOMPARE(log.lines, expected);
    }
    // No row, the ".." one included, leaves a PNG beside escape.bmp.
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("escape.png"))));
    // A control character cannot come through the topic's text, which drops
    // them; any other caller is refused the same way.
    QVERIFY(!writer.AutoConvertImage("tab\t.bmp"));
    // The direct call added no converter run.
    QVERIFY(converted ? calls.size() == 1 : calls.isEmpty());
}

void TestHtmlPage::autoConvertWithoutConverter_data()
{
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("png"); // inside the export folder; empty: nothing written
    QTest::newRow("beside the project") << QByteArray("logo.bmp") << "logo.png";
    // A bitmap found under the "images" root is written as a PNG into the same subfolder of the
    // export folder.
    QTest::newRow("in a bitmap folder, into a subfolder")
        << QByteArray("images\\art.bmp") << "images/art.png";
    // logo.bmp exists one level above the project, yet nothing is written.
    QTest::newRow("outside the export folder") << QByteArray("..\\logo.bmp") << QString();
    QTest::newRow("not a bitmap") << QByteArray("notes.txt") << QString();
}

void TestHtmlPage::autoConvertWithoutConverter()
{
    // No converter program on this system: the bitmap is converted here.
    QFETCH(QByteArray, name);
    QFETCH(QString, png);
    QTemporaryDir dir;
    const QString project = dir.filePath(QStringLiteral("proj"));
    const QString out = dir.filePath(QStringLiteral("out"));
    QDir().mkpath(project + QStringLiteral("/images"));
    QDir().mkpath(out);
    // A 3×2 image with one corner pixel in a second colour, so the checks below catch lost
    // colours, a wrong size or a flipped image.
    QImage image(3, 2, QImage::Format_RGB32);
    image.fill(QColor(0, 0, 128));
    image.setPixelColor(2, 1, QColor(255, 255, 0));
    for (const char* f : {"proj/logo.bmp", "proj/images/art.bmp", "logo.bmp"})
        QVERIFY(image.save(dir.filePath(QLatin1String(f)), "BMP"));
    touch(dir.filePath(QStringLiteral("proj/notes.txt")));
    TProjectData data;
    data.BitmapRoots = {"images"};
    data.Topics.Add(topic(4, "c", doc("\\{bmc " + QByteArray(name).replace("\\", "\\\\") + "\\}")));
    LogLines log;
    bool ran = false;
    // The run function records a call; with a converter path that does not exist, it must never be
    // called.
    RunProgram never = [&](const QString&, const QString&, const QStringList&) { return ran = true; };
    HtmlPageWriter writer(data, {out, project, dir.filePath(QStringLiteral("missing.exe")), never},
                          log);
    const QByteArray body = bodyOf(writer.BuildTopicPage(0));
    QVERIFY(!ran);
    if (png.isEmpty()) {
        QCOMPARE(log.lines,
                 QByteArrayList{"  Unresolved image link to: \"" + name + "\" in topic #4"});
        // The temporary folder's root still holds only logo.bmp, so no PNG was written beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"logo.bmp"});
        QCOMPARE(QDir(out).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
        return;
    }
    QCOMPARE(log.lines, QByteArrayList{"  Image Auto-Converted: \"" + name + "\" in topic #4"});
    QCOMPARE(body, "<IMG SRC=\"" + changeFileExt(name, ".png") + "\">\r\n<BR>");
    QFile file(QDir(out).filePath(png));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The first eight bytes are the PNG file signature.
    QVERIFY(file.read(8) == QByteArray("\x89PNG\r\n\x1a\n", 8));
    file.close();
    const QImage back(file.fileName());
    QCOMPARE(back.size(), QSize(3, 2));
    QCOMPARE(back.pixelColor(0, 0), QColor(0, 0, 128));
    QCOMPARE(back.pixelColor(2, 1), QColor(255, 255, 0));
}

void TestHtmlPage::conversionErrorNamesTopic()
{
    TProjectData data;
    // \f9 names a font that the font table lacks, which stops the conversion.
    data.Topics.Add(topic(42, "c", doc("\\f9 x")));
    data.Topics.Get(0)->Title = "Broken";
    LogLines log;
    HtmlPageWriter writer(data, {m_export, QString(), QStringLiteral("/none"), {}}, log);
    // BuildTopicPage lets the RtfToHtmlError through.
    QVERIFY_THROWS_EXCEPTION(RtfToHtmlError, writer.BuildTopicPage(0));
    const QString path = m_dir.filePath(QStringLiteral("broken.html"));
    // WriteTopicPage catches the error and returns a message naming the topic's number and title,
    // and creates no file.
    const QString error = writer.WriteTopicPage(0, path);
    QVERIFY2(error.contains(QLatin1String("#42")) && error.contains(QLatin1String("Broken")),
             qPrintable(error));
    QVERIFY(!QFileInfo::exists(path));
}

void TestHtmlPage::textsOutsideTheLayoutExport_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QByteArray>("body");
    // The font entry lacks a family word, which the editor's own envelope always has.
    QTest::newRow("font entry without family word")
        << QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Arial;}}\r\n{\\colortbl\\red0\\green0\\blue0;}"
                      "\r\n\\deflang1033\\pard\\plain\\f0\\fs22 x\r\n\\par }\r\n")
        << QByteArray("x\r\n<BR>");
    // The table spans several lines and font 1 is used, so the result carries a FONT tag with that
    // face.
    QTest::newRow("font table over several lines")
        << QByteArray("{\\rtf1\\ansi\\deff0\r\n{\\fonttbl\r\n\\f0\\fswiss Arial;\r\n"
                      "\\f1\\froman Times New Roman;\r\n}\r\n\\pard\\plain\\f1 x\\par\r\n}\r\n")
        << QByteArray("<FONT FACE=\"Times New Roman\" COLOR=\"#000000\" SIZE=\"3\">x\r\n<BR></FONT>");
    QTest::newRow("one line")
        << QByteArray("{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\pard\\plain\\f0 x\\par }")
        << QByteArray("x\r\n<BR>");
    // The text ends inside an open bold group; the bold is closed at the paragraph break and a <B>
    // is left open after the final <BR>.
    QTest::newRow("cut off inside a group")
        << QByteArray("{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss Arial;}}\r\n"
                      "{\\colortbl\\red0\\green0\\blue0;}\r\n\\deflang1033\\pard\\plain\\f0\\fs22 x "
                      "{\\b bold")
        << QByteArray("x <B>bold</B>\r\n<BR><B>");
}

// Topic texts the converter would stop on are converted as the editor would
// store them, with a log line naming the topic.
void TestHtmlPage::textsOutsideTheLayoutExport()
{
    QFETCH(QByteArray, text);
    QFETCH(QByteArray, body);
    TProjectData data;
    data.Topics.Add(topic(7, "c", text));
    LogLines log;
    HtmlPageWriter writer(data, {m_export, QString(), QStringLiteral("/none"), {}}, log);
    QCOMPARE(bodyOf(writer.BuildTopicPage(0)), body);
    // Three leading blanks and a dash, followed by the topic's number and title.
    QCOMPARE(log.lines, QByteArrayList{"   - Topic #7 \"Topic 7\": RTF not in the editor's layout, "
                                       "built as the editor would store it"});
}

QTEST_GUILESS_MAIN(TestHtmlPage)
#include "tst_htmlpage.moc"
