// Reading WinHelp sources back: our own build round-trips, real files import.

#include "document/projectfile.h"
#include "editing/rtfreader.h"
#include "editing/rtfwriter.h"
#include "platform/ansicodec.h"
#include "winhelp/helpproject.h"
#include "winhelp/import.h"
#include "winhelp/winhelpbuild.h"

#include <QDir>
#include <QProcess>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

namespace
{

// Reads RTF through the program's reader into a QTextDocument and returns its text, so comparisons
// ignore formatting and how the RTF spells it.
QString plainText(const QByteArray& rtfText)
{
    QTextDocument doc;
    rtf::read(rtfText, &doc);
    return doc.toPlainText();
}

// The words of a topic, region markers left out (the import puts the marker
// at the end of the region's last paragraph) and links as one word (where
// they lead is compared on its own).
QStringList wordsOf(const QByteArray& rtfText)
{
    // The pattern stops at the first closing bracket; for example "go[href=12]" becomes
    // "go[link]".
    static const QRegularExpression link(QStringLiteral("\\[(href|link)=[^\\]]*\\]"));
    QString text = plainText(rtfText);
    text.remove(QStringLiteral("[endstatic]")).remove(QStringLiteral("[keepn]"));
    text.replace(link, QStringLiteral("[link]"));
    // Splitting on any run of whitespace hides paragraph breaks and spacing changes.
    return text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts);
}

// Where each link of a topic leads: a topic position, or the target as typed.
QStringList linkTargets(const QByteArray& rtfText, const TTopicList& topics)
{
    // Captures: 1 the kind, 2 an optional leading % or * mark, 3 the target up to > or ], 4 an
    // optional >window.
    static const QRegularExpression link(
        QStringLiteral("\\[(href|link)=([%*]?)([^>\\]]*)(>\\w+)?\\]"));
    QStringList out;
    auto it = link.globalMatch(plainText(rtfText));
    while (it.hasNext()) {
        const auto m = it.next();
        int pos = -1;
        // An href target is a topic number and maps to that topic's index; a link target is
        // matched case-insensitively against the encoded context strings.
        if (m.captured(1) == QLatin1String("href"))
            pos = topics.FindTopicByNumber(m.captured(3).toInt());
        else
            for (int i = 0; i < topics.Count() && pos < 0; ++i)
                if (topics.Get(i)->ContextString.bytes().compare(ansi::encode(m.captured(3)),
                                                                 Qt::CaseInsensitive) == 0)
                    pos = i;
        // Mark and window are kept around the resolved index; for example "[href=*42>pop2]" with
        // topic 42 at index 3 gives "*3>pop2", and an unresolved target stays as typed.
        out << m.captured(2) + (pos >= 0 ? QString::number(pos) : m.captured(3)) + m.captured(4);
    }
    return out;
}

// A project with the shapes authors write: varied properties, jumps and
// pop-ups with marks and windows, general links, anchors, regions.
void randomProject(quint32 seed, TProjectData& p)
{
    // A seeded generator makes each row reproducible: the same seed always builds the same
    // project.
    QRandomGenerator rng(seed);
    // The words include an accented one, braces and a backslash, so writing and reading the RTF
    // must escape them.
    const QStringList words = {QStringLiteral("alpha"),     QStringLiteral("beta"),
                               QStringLiteral("caf\u00e9"), QStringLiteral("delta"),
                               QStringLiteral("{brace}"),   QStringLiteral("back\\slash"),
                               QStringLiteral("echo")};
    auto some = [&](int n) {
        QStringList w;
        for (int i = 0; i < n; ++i)
            w << words[rng.bounded(words.size())];
        return w.join(QLatin1Char(' '));
    };
    p.HelpTitle = "Random";
    p.WindowDefs << "main=\"Main\",(-1,-1,-1,-1),0,(r16777215),(r16777215),0"
                 << "pop2=\"Second\",(10,20,300,400),3076,(r255),(r12632256),1";
    p.ConfigMacros << "BrowseButtons()";
    // 3 to 14 topics, since bounded(n) returns 0 to n-1.
    const int count = 3 + rng.bounded(12);
    QList<qint32> ids;
    // Numbers are drawn from 1 to 5000 and redrawn on a repeat, so each topic gets a distinct
    // number.
    while (ids.size() < count) {
        const qint32 id = 1 + rng.bounded(5000);
        if (!ids.contains(id))
            ids << id;
    }
    for (int i = 0; i < count; ++i) {
        auto t = std::make_unique<TTopic>();
        t->SetNumber(ids[i]);
        // About half the topics use the default context string for their number and the rest a
        // "Ctx_i" name, so both forms go through the round trip.
        t->ContextString = rng.bounded(2) ? defaultContextString(ids[i])
                                          : QByteArray("Ctx_") + QByteArray::number(i);
        t->Title = ansi::encode(some(1 + rng.bounded(4)));
        if (rng.bounded(3))
            t->Keywords = ansi::encode(some(1) + QLatin1Char(';') + some(2));
        if (rng.bounded(3) == 0)
            t->AKeywords = "akw" + QByteArray::number(i);
        if (rng.bounded(3) == 0)
            t->BuildTag = "TAG";
        if (rng.bounded(3) == 0)
            t->BrowseSeq = "seq:" + QByteArray::number(i);
        if (rng.bounded(4) == 0)
            t->Window = "pop2";
        if (rng.bounded(4) == 0)
            t->EntryMacro = "Back()";
        p.Topics.Add(std::move(t));
    }
    for (int i = 0; i < count; ++i) {
        QTextDocument doc;
        QTextCursor c(&doc);
        QTextCharFormat plain;
        const int paragraphs = 1 + rng.bounded(5);
        for (int k = 0; k < paragraphs; ++k) {
            if (k > 0)
                c.insertBlock();
            QTextCharFormat bold;
            bold.setFontWeight(QFont::Bold);
            c.insertText(some(3) + QLatin1Char(' '), rng.bounded(2) ? bold : plain);
            // kind picks the paragraph's hotspot: 0 a strike-out jump by number, 1 an underlined
            // pop-up by number with mark * and window pop2, 2 a strike-out general link by context
            // string with mark %, 3 an underlined link into another help file, 4 an anchor with no
            // hotspot.
            const int kind = rng.bounded(5);
            QTextCharFormat hot;
            if (kind == 0 || kind == 2)
                hot.setFontStrikeOut(true);
            else
                hot.setFontUnderline(true);
            // The target may be the topic itself.
            const TTopic* target = p.Topics.Get(rng.bounded(count));
            switch (kind) {
            case 0:
                c.insertText(some(2), hot);
                c.insertText(QStringLiteral("[href=%1]").arg(target->Number), plain);
                break;
            case 1:
                c.insertText(some(1), hot);
                c.insertText(QStringLiteral("[href=*%1>pop2]").arg(target->Number), plain);
                break;
            case 2:
                c.insertText(some(1), hot);
                c.insertText(QStringLiteral("[link=%") +
                                 ansi::decode(target->ContextString.bytes()) + QLatin1Char(']'),
                             plain);
                break;
            case 3:
                c.insertText(some(1), hot);
                c.insertText(QStringLiteral("[link=other@c:\\x.hlp]"), plain);
                break;
            default:
                c.insertText(QStringLiteral(" [#=a%1] ").arg(k), plain);
                break;
            }
            c.insertText(QLatin1Char(' ') + some(2), plain);
            // Only the first paragraph of a topic with more than one may end a region with
            // [endstatic], and only about half the time.
            if (k == 0 && paragraphs > 1 && rng.bounded(2))
                c.insertText(QStringLiteral("[endstatic]"), plain);
        }
        // The topic text is stored as RTF from the program's own writer.
        p.Topics.Get(i)->Text = rtf::write(doc);
    }
}

} // namespace

class TestImport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void roundTrip_data();
    void roundTrip();
    void corpusProjects_data();
    void corpusProjects();
    void corpusTopicFiles_data();
    void corpusTopicFiles();
    void helpProjectForms();
    void topicFileForms();
    void cliImport();
    void bothReadings_data();
    void bothReadings();
};

void TestImport::roundTrip_data()
{
    QTest::addColumn<quint32>("seed"); // 0: the sample project
    QTest::newRow("sample") << 0u;
    // Eight random projects, seeds 1 to 8, follow the sample.
    for (quint32 s = 1; s <= 8; ++s)
        QTest::newRow(qPrintable(QStringLiteral("random %1").arg(s))) << s;
}

void TestImport::roundTrip()
{
    QFETCH(quint32, seed);
    QTemporaryDir dir;
    const QString projectFile = dir.filePath(QStringLiteral("p.qlp"));
    TProjectData original;
    if (seed == 0)
        QCOMPARE(readProjectFile(QStringLiteral(QUILLORY_EXAMPLES "/guide.qlp"), original),
                 QString());
    else
        randomProject(seed, original);

    WinHelpBuildOptions options;
    options.projectFile = projectFile;
    // The temporary and project folders are both the folder of a path inside dir, and keepFiles
    // leaves the generated files there for the import to read.
    options.tempFolder = folderOf(dir.filePath(QStringLiteral("x")));
    options.projectFolder = options.tempFolder;
    options.baseName = QStringLiteral("p");
    options.keepFiles = true;
    LogLines buildLog;
    const WinHelpBuildResult built = runWinHelpBuild(original, options, buildLog);
    QCOMPARE(built.status, WinHelpBuildResult::Built);

    TProjectData back;
    LogLines log;
    const HelpImportResult imported =
        importHelpProject(built.projectFile, back, log, folderOf(projectFile));
    QVERIFY(imported.ok);
    QCOMPARE(back.Topics.Count(), original.Topics.Count());
    QCOMPARE(back.HelpTitle.bytes(), original.HelpTitle.bytes());
    QCOMPARE(back.DefaultTopic.bytes(), original.DefaultTopic.bytes());
    QCOMPARE(back.Copyright.bytes(), original.Copyright.bytes());
    QCOMPARE(back.WindowDefs, original.WindowDefs);
    QCOMPARE(back.ConfigMacros, original.ConfigMacros);
    QCOMPARE(back.BitmapRoots, original.BitmapRoots);
    QCOMPARE(back.Compress, original.Compress);
    // Topics are compared by position, so the import must keep the build's topic order.
    for (int i = 0; i < original.Topics.Count(); ++i) {
        const TTopic& a = *original.Topics.Get(i);
        const TTopic& b = *back.Topics.Get(i);
        QCOMPARE(b.Number, a.Number);
        QCOMPARE(b.ContextString.bytes(), a.ContextString.bytes());
        QCOMPARE(b.Title.bytes(), a.Title.bytes());
        QCOMPARE(b.Keywords.bytes(), a.Keywords.bytes());
        QCOMPARE(b.AKeywords.bytes(), a.AKeywords.bytes());
        QCOMPARE(b.BuildTag.bytes(), a.BuildTag.bytes());
        QCOMPARE(b.BrowseSeq.bytes(), a.BrowseSeq.bytes());
        QCOMPARE(b.Window.bytes(), a.Window.bytes());
        QCOMPARE(b.EntryMacro.bytes(), a.EntryMacro.bytes());
        // Text is compared by words, link targets by resolved position and [endstatic] only by
        // presence, since the import may move the marker within its region.
        QCOMPARE(wordsOf(b.Text), wordsOf(a.Text));
        QCOMPARE(linkTargets(b.Text, back.Topics), linkTargets(a.Text, original.Topics));
        QCOMPARE(plainText(b.Text).contains(QStringLiteral("[endstatic]")),
                 plainText(a.Text).contains(QStringLiteral("[endstatic]")));
    }
}

void TestImport::corpusProjects_data()
{
    QTest::addColumn<QString>("hpj");
    // One row per file in the corpus hpj folder; an empty folder gives no rows.
    const QDir hpj(QStringLiteral(QUILLORY_TEST_DATA "/corpus/hpj"));
    for (const QString& f : hpj.entryList(QDir::Files))
        QTest::newRow(qPrintable(f)) << hpj.filePath(f);
}

// Each help project with the topic file the corpus holds for it (named as
// its [FILES] section names it): settings read, every topic with its title
// and context string.
void TestImport::corpusProjects()
{
    QFETCH(QString, hpj);
    QTemporaryDir dir;
    const QString base = QFileInfo(hpj).baseName();
    // The project is copied into a temporary folder so its topic file can be put beside it under
    // the name the project expects.
    const QString copy = dir.filePath(QFileInfo(hpj).fileName());
    QVERIFY(QFile::copy(hpj, copy));
    QFile f(hpj);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray text = f.readAll();
    const QString rtf = QStringLiteral(QUILLORY_TEST_DATA "/corpus/rtf-winhelp/") + base + ".rtf";
    // Finds [FILES] in any case and takes the first line after it; for example "[FILES]\r\nT.RTF"
    // gives "T.RTF" once trimmed.
    const qsizetype files = text.toUpper().indexOf("[FILES]");
    QString named;
    if (files >= 0)
        named = QString::fromLatin1(text.mid(files + 7).trimmed().split('\n').value(0).trimmed());
    if (QFileInfo::exists(rtf) && !named.isEmpty())
        QVERIFY(QFile::copy(rtf, dir.filePath(named)));
    TProjectData p;
    LogLines log;
    QVERIFY(importHelpProject(copy, p, log).ok);
    // Without a corpus topic file the import only has to succeed; with one it must find topics and
    // log no line containing "Error".
    if (QFileInfo::exists(rtf)) {
        QVERIFY(p.Topics.Count() > 0);
        for (const QByteArray& line : log.lines)
            QVERIFY2(!line.contains("Error"), line.constData());
    }
    if (base == QLatin1String("leakybin")) {
        QCOMPARE(p.HelpTitle.bytes(), QByteArray("LeakyBin Application Help"));
        QCOMPARE(p.DefaultTopic.bytes(), QByteArray("Overview"));
        QCOMPARE(p.ConfigMacros, QByteArrayList{"BrowseButtons()"});
    }
}

void TestImport::corpusTopicFiles_data()
{
    QTest::addColumn<QString>("rtf");
    const QDir d(QStringLiteral(QUILLORY_TEST_DATA "/corpus/rtf-winhelp"));
    for (const QString& f : d.entryList(QDir::Files))
        QTest::newRow(qPrintable(f)) << d.filePath(f);
}

// The titles and context strings, page by page, as a plain scan of the
// file's footnotes finds them.
void TestImport::corpusTopicFiles()
{
    QFETCH(QString, rtf);
    QFile f(rtf);
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray data = f.readAll();
    QByteArrayList contexts, titles;
    // Footnotes in file order: the first "#" and "$" of every page.
    static const QRegularExpression footnoteOrPage(
        QStringLiteral("\\{\\\\footnote(?![a-z])|\\\\page(?![a-z])"));
    const QString text = QString::fromLatin1(data);
    bool haveContext = false, haveTitle = false;
    auto it = footnoteOrPage.globalMatch(text);
    while (it.hasNext()) {
        const auto m = it.next();
        if (m.captured(0).startsWith(QLatin1String("\\page"))) {
            // Each \page starts a new topic, so the first # and $ are looked for again.
            haveContext = haveTitle = false;
            continue;
        }
        // The footnote's text: to its closing brace, groups and words removed.
        int depth = 1;
        qsizetype i = m.capturedEnd();
        QString body;
        for (; i < text.size() && depth > 0; ++i) {
            const QChar c = text[i];
            if (c == u'{')
                ++depth;
            else if (c == u'}')
                --depth;
            else if (c == u'\\') {
                // A control word is skipped with its letters and numeric parameter; one following
                // space is its delimiter and is dropped, while any other character is stepped back
                // to so the loop reads it.
                ++i;
                while (i < text.size() && text[i].isLetter())
                    ++i;
                while (i < text.size() && (text[i].isDigit() || text[i] == u'-'))
                    ++i;
                if (i < text.size() && text[i] != u' ')
                    --i;
            } else if (c != u'\r' && c != u'\n')
                body += c;
        }
        body = body.trimmed();
        // The mark: the last character before the footnote, its own group's
        // braces and blanks left aside.
        qsizetype k = m.capturedStart() - 1;
        while (k > 0 && (text[k] == u'}' || text[k].isSpace()))
            --k;
        const QChar mark = text[k];
        // A body that starts with the mark itself loses it, so both spellings give the same
        // context or title.
        if (body.startsWith(mark))
            body = body.mid(1).trimmed();
        // Only the first # and the first $ of a page count; later ones, such as an anchor # inside
        // the text, are ignored.
        if (mark == u'#' && !haveContext) {
            haveContext = true;
            contexts << body.toLatin1();
        } else if (mark == u'$' && !haveTitle) {
            haveTitle = true;
            titles << body.toLatin1();
        }
    }
    TProjectData p;
    LogLines log;
    QVERIFY(importTopicFile(rtf, p, log));
    QByteArrayList gotContexts, gotTitles;
    // Every topic gives its context string but only titled topics a title, matching the scan,
    // where a page without $ adds no title.
    for (int i = 0; i < p.Topics.Count(); ++i) {
        gotContexts << p.Topics.Get(i)->ContextString.bytes();
        if (!p.Topics.Get(i)->Title.isEmpty())
            gotTitles << p.Topics.Get(i)->Title.bytes();
    }
    // A file without any # footnote would make the comparison empty, so at least one is required.
    QVERIFY(!contexts.isEmpty());
    QCOMPARE(gotContexts, contexts);
    QCOMPARE(gotTitles, titles);
}

// The forms real help projects use: "=" and blank map lines, #define, hex
// numbers; window lines with RGB colours, partial positions, flag words;
// options the project has no place for are logged; an unreadable file fails.
void TestImport::helpProjectForms()
{
    QTemporaryDir dir;
    QFile hpj(dir.filePath(QStringLiteral("h.hpj")));
    QVERIFY(hpj.open(QIODevice::WriteOnly));
    hpj.write("; comment\r\n[OPTIONS]\r\nTitle=My Help\r\nCOMPRESS=12 Hall Zeck\r\nLCID=0x409\r\n"
              "BMROOT=img,art\r\nBUILD=RELEASE\r\n"
              "[FILES]\r\nT.RTF\r\n"
              "[WINDOWS]\r\nmain=\"Main\",(,,500,),20740,(192,192,192),(r255),f3\r\n"
              "sec=\"S\",(1,2,3,4),0x4,,\r\n"
              "[MAP]\r\none=5\r\n#define two 0x10\r\nthree  7\r\n#include x.h\r\n");
    hpj.close();
    QFile rtf(dir.filePath(QStringLiteral("t.rtf")));
    QVERIFY(rtf.open(QIODevice::WriteOnly));
    // The file is written as t.rtf while [FILES] names T.RTF, so the import has to find it
    // whatever the case; the third topic, four, has no map entry.
    rtf.write("{\\rtf1{\\fonttbl\\f0\\fswiss Arial;}#{\\footnote one}${\\footnote One}\\par\\page\n"
              "#{\\footnote two}${\\footnote Two}\\par\\page #{\\footnote four}${\\footnote "
              "Four}x\\par}");
    rtf.close();
    TProjectData p;
    LogLines log;
    QVERIFY(importHelpProject(hpj.fileName(), p, log).ok);
    QCOMPARE(p.HelpTitle.bytes(), QByteArray("My Help"));
    // COMPRESS=12 with trailing words still counts as compression on.
    QVERIFY(p.Compress);
    QCOMPARE(p.IncludeTag.bytes(), QByteArray("RELEASE"));
    QCOMPARE(p.BitmapRoots, (QByteArrayList{"img", "art"}));
    // Window lines are normalised: hex flags become decimal, missing colours get defaults, and the
    // partly given position (,,500,) yields -1 in all four places.
    QCOMPARE(p.WindowDefs, (QByteArrayList{"main=\"Main\",(-1,-1,-1,-1),20740,(r12632256),(r255),1",
                                           "sec=\"S\",(1,2,3,4),4,(r16777215),(r16777215),0"}));
    QCOMPARE(p.Topics.Count(), 3);
    // one=5 is read as decimal and "#define two 0x10" as hex, giving 16; "three  7" names no topic
    // in the file.
    QCOMPARE(p.Topics.Get(0)->Number, 5);
    QCOMPARE(p.Topics.Get(1)->Number, 16);
    QCOMPARE(p.Topics.Get(2)->Number, 26); // no number: the largest plus 10
    // Options with no place in the project are logged indented, with their section and the line as
    // written.
    QVERIFY(log.lines.contains("    Not imported: [OPTIONS] LCID=0x409"));
    QVERIFY(log.lines.contains("    Not imported: [MAP] #include x.h"));

    TProjectData none;
    // A missing project returns ok false with a non-empty error.
    const HelpImportResult missing =
        importHelpProject(dir.filePath(QStringLiteral("no.hpj")), none, log);
    QVERIFY(!missing.ok);
    QVERIFY(!missing.error.isEmpty());
}

// Hotspots: double underline and strike-out are jumps, underline a pop-up;
// the hidden text becomes [href=] for an imported topic, [link=] otherwise,
// with marks and windows; an inner "#" is an anchor; an unknown footnote
// stays as text and is logged; the \keepn paragraphs end with [endstatic].
void TestImport::topicFileForms()
{
    QTemporaryDir dir;
    QFile rtf(dir.filePath(QStringLiteral("t.rtf")));
    QVERIFY(rtf.open(QIODevice::WriteOnly));
    rtf.write("{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Arial;}}\\keepn\n"
              "#{\\footnote first} ${\\footnote First} K{\\footnote a;b}@{\\footnote note}\n"
              "Head\\par\\pard Go {\\uldb there}{\\v %SECOND>win} or {\\ul pop}{\\v else@f.hlp} "
              "{\\strike run}{\\v !Back()}#{\\footnote here} end\\par\\page\n"
              "#{\\footnote second}${\\footnote Second}Back {\\uldb home}{\\v first}\\par}");
    rtf.close();
    TProjectData p;
    LogLines log;
    QVERIFY(importTopicFile(rtf.fileName(), p, log));
    QCOMPARE(p.Topics.Count(), 2);
    const TTopic& t = *p.Topics.Get(0);
    QCOMPARE(t.Title.bytes(), QByteArray("First"));
    QCOMPARE(t.Keywords.bytes(), QByteArray("a;b"));
    // The unknown @ footnote stays in the text as @{note}, the keepn heading ends with
    // [endstatic], the jump to SECOND resolves case-insensitively to its topic's number 20 with
    // mark and window kept, and the pop-up into another file and the macro stay as [link=];
    // imported topics without map numbers get 10, 20 and so on.
    QCOMPARE(
        plainText(t.Text),
        QStringLiteral("@{note}Head[endstatic]\nGo there[href=%20>win] or pop[link=else@f.hlp] "
                       "run[link=!Back()][#=here] end"));
    QCOMPARE(plainText(p.Topics.Get(1)->Text), QStringLiteral("Back home[href=10]"));
    QVERIFY(t.Text.contains("\\strike there\\plain\\f0\\fs24 [href=%20>win]"));
    QVERIFY(t.Text.contains("\\ul pop\\plain\\f0\\fs24 [link=else@f.hlp]"));
    // The unknown footnote is logged exactly once.
    QCOMPARE(std::count_if(log.lines.cbegin(), log.lines.cend(),
                           [](const QByteArray& l) { return l.contains("@{note}"); }),
             1);
}

void TestImport::cliImport()
{
    QTemporaryDir dir;
    QProcess cli;
    // Importing a missing project from the command-line program must exit with status 2, print
    // exactly one line on stderr and save no project.
    cli.start(QStringLiteral(QUILLORY_CLI),
              {QStringLiteral("--import"), dir.filePath(QStringLiteral("none.hpj")),
               QStringLiteral("--save"), dir.filePath(QStringLiteral("o.qlp"))});
    // waitForFinished waits at most 30 seconds by default.
    QVERIFY(cli.waitForFinished());
    QCOMPARE(cli.exitCode(), 2);
    QCOMPARE(cli.readAllStandardError().count('\n'), 1);
    QVERIFY(!QFileInfo::exists(dir.filePath(QStringLiteral("o.qlp"))));
}

// A topic file read straight into the editor's layout gives what reading it
// into documents gives: every property, text and log line; what the straight
// reading cannot be sure of goes through the documents.
void TestImport::bothReadings_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<int>("viaDocument"); // files the default reading leaves to the documents
    const QByteArray tables = "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss Arial;}"
                              "{\\f1\\froman\\fcharset2 Symbol;}{\\f2\\fmodern Courier New;}}\r\n"
                              "{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\r\n";
    QTest::newRow("our build")
        << tables + "#{\\footnote a}\r\n${\\footnote A}\r\n"
                    "K{\\footnote  k;l}\r\n"
                    "\\deflang1033\\pard\\keepn\\plain\\f0\\fs22\\b Head\r\n"
                    "\\par \\pard{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}"
                    "\\fi-200\\li200{\\pntext\\f1\\'b7\\tab}\\plain\\f2\\fs20\\cf1 item "
                    "{\\uldb go}{\\v b>win}\r\n\\par {\\pntext\\f1\\'b7\\tab}two\r\n"
                    "\\par \\page\r\n#{\\footnote b}\r\n${\\footnote B}\r\n"
                    "\\deflang1033\\pard\\qr\\plain\\f0\\fs22 caf\\'e9 {\\ul pop}"
                    "{\\v %a}\\tab {\\strike x}{\\v !Back()}\r\n\\par }"
        << 0;
    QTest::newRow("hand-made")
        << tables + "\\pard before the first topic\\par\\page\n"
                    "#{\\footnote  c }${\\footnote C}${\\footnote C2}#{\\footnote in}"
                    "Z{\\footnote odd}{\\footnote bare}\\pard\\keepn\\b x\\b0  "
                    "{\\v   }\\par\\keepn\\par\\pard\\qj\\li-40 y {\\v [bad]}{\\v ok>no-win}"
                    "\\u8364?\\emdash\\~\\par\\page\n${\\footnote no context}\\f9\\fs0 "
                    "{\\i{\\ul deep}}{\\v%c}\\par\\page\n\\pard only text\\par\\page\n "
        << 0;
    QTest::newRow("tables, pictures, fields, lists")
        << tables +
               "#{\\footnote t}${\\footnote T}\\trowd\\cellx900\\intbl A\\cell {\\b B}\\cell"
               "\\row\\pard{\\pict\\wmetafile8 0102}{\\*\\unknown z}{\\field{\\*\\fldinst X}"
               "{\\fldrslt res}}\\par\\pard{\\pntext 1.\\tab}{\\*\\pn\\pnlvlbody\\pndec}n\\par"
               "{\\fonttbl{\\f4\\fdecor Late;}}\\f4\\cf2 z{\\colortbl;\\red1\\green2\\blue3;}\\par}"
        << 0;
    // The reader keeps the last run's format through a \\deff: so must the straight one.
    QTest::newRow("default font changed in the text")
        << QByteArray("{\\rtf1\\deff0{\\fonttbl{\\f0\\froman Times;}{\\f1\\fswiss Arial;}}"
                      "#{\\footnote d}${\\footnote D}x {\\b y}\\deff1 z\\par\\deff0 w\\par}")
        << 0;
    QTest::newRow("not RTF") << QByteArray("plain text\r\nsecond line") << 0;
    // This row and the next are expected to send their file through the documents even under the
    // default reading.
    QTest::newRow("footnote paragraph before a page")
        << tables + "#{\\footnote f}${\\footnote F}\\pard text\\par K{\\footnote late}\\page "
                    "#{\\footnote g}${\\footnote G}\\pard more\\par}"
        << 1;
    QTest::newRow("control character")
        << tables + "#{\\footnote h}${\\footnote H}\\pard one \\'01 two\\par}" << 1;
}

void TestImport::bothReadings()
{
    QFETCH(QByteArray, rtf);
    QFETCH(int, viaDocument);
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("t.rtf")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(rtf);
    file.close();
    // Both readings import into a fresh project with the same title and serialise it, so the
    // comparison covers every property and the whole text; a failed import gives an empty array.
    auto import = [&](TopicReading& reading, LogLines& log) {
        TProjectData p;
        p.HelpTitle = "x";
        if (!importTopicFile(file.fileName(), p, log, &reading))
            return QByteArray();
        return serializeProject(p);
    };
    TopicReading documents;
    // documentOnly forces the document path; straight keeps the defaults and decides per file.
    documents.documentOnly = true;
    TopicReading straight;
    LogLines documentLog, straightLog;
    const QByteArray expected = import(documents, documentLog);
    // Checking for "\nC=" keeps two failed imports, both empty, from passing as equal.
    QVERIFY(expected.contains("\nC="));
    QCOMPARE(import(straight, straightLog), expected);
    QCOMPARE(straightLog.lines, documentLog.lines);
    // viaDocument counts files read through the documents: one for the forced reading, and the
    // row's number for the default one.
    QCOMPARE(documents.viaDocument, 1);
    QCOMPARE(straight.viaDocument, viaDocument);
}

QTEST_MAIN(TestImport)
#include "tst_import.moc"
