// The editor's RTF: reading into a QTextDocument, writing its fixed layout,
// and the round trip between the two.
#include "document/projectfile.h"
#include "editing/rtfcommon.h"
#include "editing/rtflayout.h"
#include "editing/rtfreader.h"
#include "editing/rtfwriter.h"
#include "platform/ansicodec.h"

#include <QDirIterator>
#include <QFile>
#include <QRandomGenerator>
#include <QTest>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>

namespace
{

// One line per paragraph: its words in angle brackets (only those that are
// not the default), then each run as {font size attributes colour}text.
QString dump(const QTextDocument& doc)
{
    QStringList lines;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        const QTextBlockFormat f = b.blockFormat();
        QStringList words;
        // Only the horizontal bits count, and centre is tested before right and justify, so a
        // block prints at most one alignment word.
        const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
        if (a & Qt::AlignHCenter)
            words << "qc";
        else if (a & Qt::AlignRight)
            words << "qr";
        else if (a & Qt::AlignJustify)
            words << "qj";
        // Any list membership prints as a bullet, and rtf::firstLineIndent is given that flag
        // along with the block format.
        const bool bullet = b.textList() != nullptr;
        // Indents are kept in units of 15 twips, so multiplying by 15 prints them as the twips
        // they were read from: \li200 reads to a margin of about 13.33 and prints as li200 again.
        // A zero indent prints nothing, so a plain paragraph has no angle brackets.
        if (const int fi = qRound(rtf::firstLineIndent(f, bullet) * 15))
            words << QStringLiteral("fi%1").arg(fi);
        if (const int li = qRound(f.leftMargin() * 15))
            words << QStringLiteral("li%1").arg(li);
        if (const int ri = qRound(f.rightMargin() * 15))
            words << QStringLiteral("ri%1").arg(ri);
        if (bullet)
            words << "bullet";
        // A bullet paragraph's first line starts at the left indent like the
        // others, the bullet before it.
        if (bullet && f.textIndent() != 0)
            words << "hanging";
        QString line = words.isEmpty() ? QString() : "<" + words.join(' ') + ">";
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat c = it.fragment().charFormat();
            // Each run starts with its first font family and its point size; a run with no family
            // set prints an empty first word.
            QStringList attrs{c.fontFamilies().toStringList().value(0),
                              QString::number(c.fontPointSize())};
            // Weights above Medium print as bold, so DemiBold counts and Medium does not.
            if (c.fontWeight() > QFont::Medium)
                attrs << "b";
            if (c.fontItalic())
                attrs << "i";
            if (c.fontUnderline())
                attrs << "ul";
            if (c.fontStrikeOut())
                attrs << "strike";
            // A NoBrush foreground means no colour was set, so only runs with an explicit colour
            // print one, as #rrggbb from QColor::name().
            if (c.foreground().style() != Qt::NoBrush)
                attrs << c.foreground().color().name();
            line += "{" + attrs.join(' ') + "}" + it.fragment().text();
        }
        lines << line;
    }
    return lines.join('\n');
}

// Reads the bytes into a fresh document and writes it back. Comparing the result with its input
// shows the writer's output is a fixed point.
QByteArray readWrite(const QByteArray& rtf)
{
    QTextDocument doc;
    rtf::read(rtf, &doc);
    return rtf::write(doc);
}

// The first bytes of the writer's output for a document without colours
// other than black and no fonts but the editor's two.
const QByteArray kFonts = "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss "
                          "Arial;}{\\f1\\froman\\fcharset2 Symbol;}";
// The writer's header when the colour table holds only black; rows append \deflang1033 and the
// paragraphs to it.
const QByteArray kHead = kFonts + "}\r\n{\\colortbl\\red0\\green0\\blue0;}\r\n";

// Takes the bytes by value, so the NUL is appended to the copy that is returned.
QByteArray withNul(QByteArray bytes)
{
    return bytes.append('\0');
}

} // namespace

// Each private slot is a test function, and a slot whose name ends in _data supplies the rows for
// the slot of the same name.
class TestRtf : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readAndWrite_data();
    void readAndWrite();
    void writeFromEditing();
    void writeNeverStartsALineWithTildeOrNul();
    void writeRange_data();
    void writeRange();
    void pasteFragment_data();
    void pasteFragment();
    void corpus_data();
    void corpus();
    void hostileInput_data();
    void hostileInput();
    void editorLayout_data();
    void editorLayout();
};

// RTF in, the document it gives, and the RTF written back ("" means the input
// itself: the writer's own layout is a fixed point).
void TestRtf::readAndWrite_data()
{
    // The document column is dump()'s output, one line per paragraph.
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("document");
    QTest::addColumn<QByteArray>("output");

    // The writer's layout: added words while formatting only adds, \plain and
    // the full formatting when something switches off or after \pard; \pard
    // only when paragraph words change; the bullet group on a list's first item.
    QTest::newRow("editor layout")
        << kFonts + "}\r\n{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;"
                    "\\red0\\green128\\blue0;}\r\n"
                    "\\deflang1033\\pard\\plain\\f0\\fs22 Plain \\b bold\\i  both"
                    "\\plain\\f0\\fs22  and \\cf1 [href=20]\\cf2\\ul  link\\plain\\f0"
                    "\\fs22\\strike  gone\r\n"
                    "\\par \\pard\\qc\\plain\\f0\\fs22 Centred\r\n"
                    "\\par Centred too\r\n"
                    "\\par \\pard\\qr\\fi-100\\li400\\ri300\\plain\\f0\\fs22 Right\r\n"
                    "\\par \\pard{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}\\fi-200"
                    "\\li200{\\pntext\\f1\\'b7\\tab}\\plain\\f0\\fs22 First\r\n"
                    "\\par {\\pntext\\f1\\'b7\\tab}\\fs28 Second\r\n"
                    "\\par \\pard\\plain\\f0\\fs22 \r\n"
                    "\\par \\b \r\n"
                    "\\par }\r\n"
        << "{Arial 11}Plain {Arial 11 b}bold{Arial 11 b i} both{Arial 11} and {Arial 11 "
           "#ff0000}[href=20]{Arial 11 ul #008000} link{Arial 11 strike} gone\n"
           "<qc>{Arial 11}Centred\n"
           "<qc>{Arial 11}Centred too\n"
           "<qr fi-100 li400 ri300>{Arial 11}Right\n"
           "<fi-200 li200 bullet>{Arial 11}First\n"
           "<fi-200 li200 bullet>{Arial 14}Second\n"
           "\n"
        << QByteArray();

    // Escaped backslash and braces read as literal characters, \tab as a tab, and \' hex bytes
    // through the code page, \'00 surviving as a NUL character. The tilde is written unchanged
    // because its line starts with \par, not with the tilde.
    QTest::newRow("characters")
        << kHead +
               "\\deflang1033\\pard\\plain\\f0\\fs22 a\\\\b\\{bmc x.bmp\\}\\tab c\\tab\\'e9\\'80"
               "\\'01\\'1a\\'00\r\n\\par ~tilde\r\n\\par }\r\n"
        << QString::fromUtf8("{Arial 11}a\\b{bmc x.bmp}\tc\t\u00e9\u20ac\x01\x1a") + QChar(0) +
               "\n{Arial 11}~tilde"
        << QByteArray();

    // A bare header gives an empty document. Writing it still produces the full header and one
    // empty paragraph, here at \fs24, closed by \par }.
    QTest::newRow("empty") << QByteArray("{\\rtf1}") << QString()
                           << kHead + "\\deflang1033\\pard\\plain\\f0"
                                      "\\fs24 \r\n\\par }\r\n";

    // Classic rich edit output: its own font table with a font 0 the text does
    // not use, \plain before every run, bullets, a trailing NUL.
    QTest::newRow("rich edit")
        << withNul("{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss MS Sans Serif;}"
                   "{\\f1\\froman\\fcharset2 Symbol;}{\\f2\\fswiss\\fprq2 Arial;}{\\f3\\fmodern "
                   "Courier New;}}\r\n{\\colortbl\\red0\\green0\\blue0;\\red0\\green0\\blue255;}"
                   "\r\n\\deflang1033\\pard\\plain\\f2\\fs20 Hello \\plain\\f2\\fs20\\cf1\\b "
                   "world\\plain\\f3\\fs20 !\r\n\\par \\pard{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0"
                   "{\\pntxtb\\'b7}}\\fi-200\\li200{\\pntext\\f1\\'b7\\tab}\\plain\\f2\\fs20 One"
                   "\r\n\\par {\\pntext\\f1\\'b7\\tab}Two\r\n\\par }\r\n")
        << "{Arial 10}Hello {Arial 10 b #0000ff}world{Courier New 10}!\n"
           "<fi-200 li200 bullet>{Arial 10}One\n"
           "<fi-200 li200 bullet>{Arial 10}Two"
        << kFonts +
               "{\\f2\\fmodern Courier New;}}\r\n{\\colortbl\\red0\\green0\\blue0;\\red0"
               "\\green0\\blue255;}\r\n\\deflang1033\\pard\\plain\\f0\\fs20 Hello \\cf1\\b world"
               "\\plain\\f2\\fs20 !\r\n\\par "
               "\\pard{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}"
               "\\fi-200\\li200{\\pntext\\f1\\'b7\\tab}\\plain\\f0\\fs20 One\r\n\\par {\\pntext\\f1"
               "\\'b7\\tab}Two\r\n\\par }\r\n";

    // A word processor: style sheet, \b0-style switches, groups, \u with its
    // fallback, \ls lists (bullet and numbered), a picture, a field, a table
    // and justified text.
    QTest::newRow("word processor")
        << QByteArray(
               "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\froman\\fprq2\\fcharset0 "
               "Times New Roman;}{\\f1\\fswiss{\\*\\panose 020b0604020202020204}Verdana;}}\n"
               "{\\colortbl;\\red255\\green0\\blue0;}\n"
               "{\\stylesheet{\\s0\\f1\\fs20 Normal;}{\\s1\\b\\fs32 Heading 1;}}\n"
               "{\\*\\listtable{\\list\\listtemplateid1{\\listlevel\\levelnfc23{\\leveltext "
               "\\'01\\u8226 ?;}}\\listid7}{\\list{\\listlevel\\levelnfc0{\\leveltext "
               "\\'02\\'00.;}}"
               "\\listid8}}{\\listoverridetable{\\listoverride\\listid7\\ls1}{\\listoverride"
               "\\listid8\\ls2}}\n"
               "{\\info{\\title Secret}{\\author Me}}\n"
               "\\pard\\plain\\s1\\qj\\f1\\fs32\\b Title\\b0  plain {\\i italic} \\ul u\\ulnone "
               "\\strike s\\strike0  caf\\u233\\'e9 \\u8364?\\uc2\\u20320**\\uc1 \\cf1 red\\par\n"
               "{\\listtext\\'95\\tab}\\pard\\plain\\ls1\\li720\\fi-360 bullet\\par\n"
               "{\\listtext 1.\\tab}\\pard\\plain\\ls2\\li720\\fi-360 number\\par\n"
               "\\pard\\plain pic{\\*\\shppict{\\pict\\pngblip 89504e47}}{\\pict\\wmetafile8\\bin4 "
               "{}\\}}"
               "end{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}\\par\n"
               "\\trowd\\cellx1000\\cellx2000\\pard\\intbl A\\cell B\\cell\\row\n"
               "\\pard after{\\footnote note}\\line next\\par}")
        << QString::fromUtf8(
               "<qj>{Verdana 16 b}Title{Verdana 16} plain {Verdana 16 i}italic{Verdana 16} "
               "{Verdana "
               "16 ul}u{Verdana 16 strike}s{Verdana 16} café €?{Verdana 16 #ff0000}red\n"
               "<fi-360 li720 bullet>{Times New Roman 12}bullet\n"
               "<fi-360 li720>{Times New Roman 12}1.\tnumber\n"
               "{Times New Roman 12}picendlink\n"
               "{Times New Roman 12}A\tB\n"
               "{Times New Roman 12}after\n"
               "{Times New Roman 12}next")
        << kFonts + "{\\f2\\fswiss Verdana;}{\\f3\\froman Times New "
                    "Roman;}}\r\n{\\colortbl\\red0\\green0"
                    "\\blue0;\\red255\\green0\\blue0;}\r\n\\deflang1033\\pard\\plain\\f2\\fs32\\b "
                    "Title\\plain\\f2\\fs32  plain \\i italic\\plain\\f2\\fs32  \\ul "
                    "u\\plain\\f2\\fs32\\strike "
                    "s\\plain\\f2\\fs32  caf\\'e9 \\'80?\\cf1 red\r\n"
                    "\\par \\pard{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}\\fi-360\\li720"
                    "{\\pntext\\f1\\'b7\\tab}\\plain\\f3\\fs24 bullet\r\n"
                    "\\par \\pard\\fi-360\\li720\\plain\\f3\\fs24 1.\\tab number\r\n"
                    "\\par \\pard\\plain\\f3\\fs24 picendlink\r\n\\par A\\tab B\r\n\\par after\r\n"
                    "\\par next\r\n\\par }\r\n";

    // Bytes without an RTF header read as plain text, one paragraph per line end, CRLF or LF. The
    // high bytes come back as \' escapes and the tab as \tab.
    QTest::newRow("not rtf") << QByteArray("line one\r\nline\ttwo \x93q\x94\nthree")
                             << QString::fromUtf8("{Arial 11}line one\n{Arial 11}line\ttwo "
                                                  "\u201cq\u201d\n{Arial 11}three")
                             << kHead + "\\deflang1033\\pard\\plain\\f0\\fs22 line one\r\n\\par "
                                        "line\\tab two \\'93q\\'94\r\n\\par three\r\n\\par }\r\n";
}

void TestRtf::readAndWrite()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, document);
    QFETCH(QByteArray, output);
    if (output.isEmpty())
        output = input;

    QTextDocument doc;
    rtf::read(input, &doc);
    // Comparing the split lists rather than whole strings makes a failure name the first paragraph
    // that differs.
    QCOMPARE(dump(doc).split(QLatin1Char('\n')), document.split(QLatin1Char('\n')));
    // Reading replaces the content without leaving an undo step.
    QCOMPARE(doc.isUndoAvailable(), false);
    const QByteArray written = rtf::write(doc);
    QCOMPARE(written, output);
    // Writing the reread output again must give the same bytes, for every row and not only those
    // that expect their input back.
    QCOMPARE(readWrite(written), written);
}

// A document made by editing rather than by reading: what Qt's own commands
// leave in the formats (unset properties, a justified block, a line separator,
// characters outside the code page, Qt's list indent) writes in the layout.
void TestRtf::writeFromEditing()
{
    QTextDocument doc;
    // Runs without a family or size of their own use this font, and they are written as \f0 at
    // \fs22.
    doc.setDefaultFont(QFont("Arial", 11));
    QTextCursor c(&doc);
    c.insertText("Default ");
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    bold.setFontFamilies({"Courier New"});
    bold.setForeground(QColor(0, 0, 255));
    c.insertText("code", bold);
    QTextCharFormat black;
    // An explicit black foreground writes no \cf word, since black is entry 0 of the colour table.
    black.setForeground(Qt::black);
    // ł, Ω and 中 have no byte in the code page and are written as their best fit or ?, giving lO?.
    // The U+2028 line separator becomes a paragraph break before two.
    c.insertText(QString::fromUtf8(" \u0142\u03a9\u4e2d\u2028two"), black);
    QTextBlockFormat justified;
    justified.setAlignment(Qt::AlignJustify);
    // The justification is dropped on writing. The one indent level becomes \li600: Qt's default
    // indent width of 40 at 15 twips a unit.
    justified.setIndent(1);
    c.insertBlock(justified);
    c.insertText("item");
    // A decimal list still writes the bullet group, the only list form the writer produces.
    c.createList(QTextListFormat::ListDecimal);

    QCOMPARE(
        rtf::write(doc),
        QByteArray("{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman"
                   "\\fcharset2 Symbol;}{\\f2\\fmodern Courier New;}}\r\n{\\colortbl\\red0"
                   "\\green0\\blue0;\\red0\\green0\\blue255;}\r\n\\deflang1033\\pard\\plain\\f0"
                   "\\fs22 Default \\f2\\cf1\\b code\\plain\\f0\\fs22  lO?\r\n\\par two\r\n"
                   "\\par \\pard{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}\\li600"
                   "{\\pntext\\f1\\'b7\\tab}\\plain\\f0\\fs22 item\r\n\\par }\r\n"));
}

// Whatever the text holds, the project file's terminators ("~" or NUL at the
// start of a line) and Ctrl+Z never appear, and the output is a fixed point.
void TestRtf::writeNeverStartsALineWithTildeOrNul()
{
    // A fixed seed makes every run build the same documents, so a failure can be reproduced.
    QRandomGenerator rng(20261212);
    for (int round = 0; round < 200; ++round) {
        QTextDocument doc;
        QTextCursor c(&doc);
        for (int run = rng.bounded(1, 12); run > 0; --run) {
            QByteArray bytes;
            for (int i = rng.bounded(0, 12); i > 0; --i)
                bytes +=
                    char(rng.bounded(4) == 0 ? "~\0\r\n\x1a\t"[rng.bounded(6)] : rng.bounded(256));
            QTextCharFormat f;
            // Random weight, italic, size, colour and paragraph breaks make the writer switch
            // formatting often, giving many line starts to check.
            f.setFontWeight(rng.bounded(2) ? QFont::Bold : QFont::Normal);
            f.setFontItalic(rng.bounded(2));
            f.setFontPointSize(rng.bounded(6, 30));
            if (rng.bounded(2))
                f.setForeground(QColor::fromRgb(rng.generate() & 0xFFFFFF));
            c.insertText(QString::fromLatin1(bytes), f);
            if (rng.bounded(3) == 0) {
                QTextBlockFormat b;
                b.setAlignment(rng.bounded(2) ? Qt::AlignHCenter : Qt::AlignLeft);
                c.insertBlock(b);
                if (rng.bounded(2))
                    c.createList(QTextListFormat::ListDisc);
            }
        }
        const QByteArray out = rtf::write(doc);
        QVERIFY(!out.contains('\x1a'));
        QVERIFY(!out.contains("\n~"));
        QVERIFY(!out.contains(QByteArray("\n\0", 2)));
        // With no doubled CR and as many CRs as LFs, line ends cannot split into stray CRs the
        // project file would keep.
        QVERIFY(!out.contains("\r\r"));
        QCOMPARE(out.count('\r'), out.count('\n'));
        // Whatever the random content, the written form must reread and rewrite to the same bytes.
        QCOMPARE(readWrite(out), out);
    }
}

// Copying: paragraphs whose mark is selected end with \par, a cut one does not.
void TestRtf::writeRange_data()
{
    QTest::addColumn<int>("from");
    QTest::addColumn<int>("to");
    QTest::addColumn<QByteArray>("body");
    // "one\u2029two\u2029three": one 0..3, two 4..7, three 8..13
    QTest::newRow("inside a word") << 1 << 2 << QByteArray("\\pard\\plain\\f0\\fs22 n}\r\n");
    // The range 1..4 reaches past the first paragraph's mark at 3, so the copy ends with \par
    // before the closing brace.
    QTest::newRow("with the mark")
        << 1 << 4 << QByteArray("\\pard\\plain\\f0\\fs22 ne\r\n\\par }\r\n");
    // Positions 2..6 take e, the mark and tw. The bold of two is written as an added \b after
    // \par, and the cut second paragraph ends with no \par.
    QTest::newRow("across") << 2 << 6
                            << QByteArray("\\pard\\plain\\f0\\fs22 e\r\n\\par \\b tw}\r\n");
    // The last paragraph ends at 13 with no mark that can be selected, so no \par follows three;
    // its centring is written as \qc after \pard.
    QTest::newRow("to the end") << 8 << 13 << QByteArray("\\pard\\qc\\plain\\f0\\fs22 three}\r\n");
}

void TestRtf::writeRange()
{
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(QByteArray, body);
    QTextDocument doc;
    rtf::read(kHead +
                  "\\deflang1033\\pard\\plain\\f0\\fs22 one\r\n\\par \\b two\r\n\\par \\pard\\qc"
                  "\\plain\\f0\\fs22 three\r\n\\par }\r\n",
              &doc);
    // The range is written with the full header, so the rows differ only in the body after
    // \deflang1033.
    QCOMPARE(rtf::write(doc, from, to), kHead + "\\deflang1033" + body);
}

void TestRtf::pasteFragment_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QString>("result");
    // The fragment is pasted at position 1 of xy. Without a final \par its last paragraph joins
    // the text after the caret, giving xA then By.
    QTest::newRow("no mark joins") << QByteArray("{\\rtf1 A\\par B}") << "xA\nBy";
    // A final \par ends B's paragraph, so y starts a third one.
    QTest::newRow("final mark breaks") << QByteArray("{\\rtf1 A\\par B\\par}") << "xA\nB\ny";
    // An empty fragment inserts nothing and leaves xy.
    QTest::newRow("empty") << QByteArray("{\\rtf1 }") << "xy";
}

void TestRtf::pasteFragment()
{
    QFETCH(QByteArray, rtf);
    QFETCH(QString, result);
    QTextDocument doc;
    doc.setPlainText("xy");
    QTextCursor c(&doc);
    c.setPosition(1);
    rtf::insert(rtf, c);
    QCOMPARE(doc.toPlainText(), result);
}

// Every RTF file of the real-world corpus, and every topic of the sample
// project, reads, keeps its text and becomes stable after one pass through
// the writer.
void TestRtf::corpus_data()
{
    QTest::addColumn<QByteArray>("input");
    // QUILLORY_CORPUS is a path defined at build time. Every file under it, subdirectories
    // included, is read and kept only when rtf::isRtf accepts its bytes, with the path relative to
    // the corpus as the row name.
    QDirIterator it(QUILLORY_CORPUS, QDir::Files, QDirIterator::Subdirectories);
    int files = 0;
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        if (rtf::isRtf(bytes)) {
            QTest::newRow(qPrintable(QDir(QUILLORY_CORPUS).relativeFilePath(path))) << bytes;
            ++files;
        }
    }
    // At least seven files must be found, so a missing or emptied corpus fails instead of passing
    // with no rows.
    QVERIFY(files >= 7);
    TProjectData sample;
    // Topics of the sample project are added only when readProjectFile returns an empty string.
    // Each row is named by the topic's Number and holds its Text bytes as they are.
    if (readProjectFile(QStringLiteral(QUILLORY_EXAMPLES "/guide.qlp"), sample).isEmpty()) {
        for (int i = 0; i < sample.Topics.Count(); ++i)
            QTest::addRow("sample topic %d", sample.Topics.Get(i)->Number)
                << sample.Topics.Get(i)->Text;
    }
}

void TestRtf::corpus()
{
    QFETCH(QByteArray, input);
    QTextDocument doc;
    rtf::read(input, &doc);
    const QString text = doc.toPlainText();
    // More than twenty characters after simplification shows the text was read. No \par or fonttbl
    // in it shows control words were not taken as text.
    QVERIFY(text.simplified().size() > 20);
    QVERIFY(!text.contains(QLatin1String("\\par")));
    QVERIFY(!text.contains(QLatin1String("fonttbl")));
    const QByteArray once = rtf::write(doc);
    QCOMPARE(readWrite(once), once);
    // The first write must already be in the editor layout, whatever layout the file had.
    QVERIFY(rtf::isEditorLayout(once));
    // What the layout holds survives: the text in the code page, every
    // run's formatting, the paragraph words (justified becoming left).
    QTextDocument again;
    rtf::read(once, &again);
    // The second read must equal the first text passed through the code page and back, so only
    // characters the code page lacks may change.
    QCOMPARE(again.toPlainText(), ansi::decode(ansi::encode(text)));
    // Both dumps go through the code page, and <qj> is removed whether it stands alone or has
    // other words after it, since justified paragraphs are written left-aligned.
    const auto comparable = [](const QTextDocument& d) {
        return ansi::decode(ansi::encode(dump(d)))
            .replace(QLatin1String("<qj>"), QString())
            .replace(QLatin1String("<qj "), QLatin1String("<"))
            .split(QLatin1Char('\n'));
    };
    QCOMPARE(comparable(again), comparable(doc));
}

// Malformed and hostile input reads to a document (in linear time, which the
// fuzz target watches; here only that it ends and what it keeps).
void TestRtf::hostileInput_data()
{
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("text");
    // 200000 nested groups, opened and closed, must still be read to an end, keeping the a, b and
    // c around them.
    QTest::newRow("deep nesting") << "{\\rtf1 a" + QByteArray(200000, '{') + "b" +
                                         QByteArray(200000, '}') + "c}"
                                  << "abc";
    // Text after the outermost group closes is dropped, so only a remains.
    QTest::newRow("unbalanced") << QByteArray("{\\rtf1 a}}}b{{") << "a";
    // Groups that never close still give their text.
    QTest::newRow("unterminated") << QByteArray("{\\rtf1 {\\b a{\\i b") << "ab";
    // A \' escape cut off after one hex digit keeps that digit as text, giving a4.
    QTest::newRow("cut escapes") << QByteArray("{\\rtf1 a\\'4") << "a4";
    // Non-hex characters after \' are kept as text.
    QTest::newRow("bad hex") << QByteArray("{\\rtf1 a\\'zzb}") << "azzb";
    // A \bin count larger than the input swallows the rest, so only a remains.
    QTest::newRow("huge bin") << QByteArray("{\\rtf1 a\\bin99999999999 xyz}") << "a";
    // Numbers too large for an int in the size, indent, colour and font words must not stop a from
    // being read.
    QTest::newRow("huge numbers")
        << QByteArray("{\\rtf1\\fs999999999999\\li-99999999999\\cf88888888\\f77777777 a}") << "a";
    QTest::newRow("negative u outside the code page")
        << QByteArray("{\\rtf1 \\u-4064?x\\u8482\\'99}") << QString::fromUtf8("?x\u2122");
    QTest::newRow("u to the best fit")
        << QByteArray("{\\rtf1 \\u321?\\u243?d\\u378?\\u8201?x\\u20013?}")
        << QString::fromUtf8("L\u00f3dz x?");
    QTest::newRow("uc skips words")
        << QByteArray("{\\rtf1\\uc3 \\u233\\'41\\tab B C}") << QString::fromUtf8("\u00e9 C");
    // A header cut before its version number gives an empty document.
    QTest::newRow("cut header") << QByteArray("{\\rtf") << "";
    // A group opened with \* is skipped whole even when a formatting word follows the star, so
    // hidden is not read.
    QTest::newRow("star before a plain word") << QByteArray("{\\rtf1 a{\\*\\b hidden}b}") << "ab";
    // The font table entry has no terminating semicolon, yet the \tab at the end of the font group
    // still gives a tab before N.
    QTest::newRow("tab ending a run")
        << QByteArray("{\\rtf1{\\fonttbl{\\f1Arial}}{\\f1 a\\tab}N}") << "a\tN";
    QTest::newRow("font names the table cannot hold")
        << QByteArray("{\\rtf1{\\fonttbl{\\f3\\} n\\'01;}{\\f4 n\\u937?;}{\\f5 n?;}{\\f6\\fswiss "
                      "a\\'0aroman\\'0a2;}}\\f3 x\\f4 y\\f5 z\\f6 w}")
        << "xyzw";
    // The file must open; its expected text is empty.
    QFile found(QUILLORY_TEST_DATA "/rtf/font-name-line-feed.rtf"); // from the fuzz target
    QVERIFY(found.open(QIODevice::ReadOnly));
    QTest::newRow("line feed in a font name") << found.readAll() << QString();
    // Table entries that are not in their own groups still leave t as the only text.
    QTest::newRow("font table without braces")
        << QByteArray("{\\rtf1{\\fonttbl\\f0\\fswiss Arial;\\f1\\froman Times;}\\f1 t}") << "t";
}

void TestRtf::hostileInput()
{
    QFETCH(QByteArray, input);
    QFETCH(QString, text);
    QTextDocument doc;
    rtf::read(input, &doc);
    QCOMPARE(doc.toPlainText(), text);
    const QByteArray once = rtf::write(doc);
    QCOMPARE(readWrite(once), once);
    QVERIFY(rtf::isEditorLayout(once));
    // No hostile input is already in the layout, so it is the writer's output that makes the check
    // pass.
    QVERIFY(!rtf::isEditorLayout(input));
}

// What the builds can read line by line, and what they must not be given.
void TestRtf::editorLayout_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<bool>("layout");
    const QByteArray fonts = "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss Arial;}{\\f1"
                             "\\froman\\fcharset2 Symbol;}}";
    const QByteArray colours = "{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;}";
    const QByteArray body = "\\deflang1033\\pard\\plain\\f0\\fs22 a {\\pntext x}\\{b\\}\r\n\\par }\r\n";
    // Joins the lines with CRLF, the line end the writer uses.
    auto text = [](const QByteArrayList& lines) { return lines.join("\r\n"); };
    // The writer's header and a body holding a \pntext group and escaped braces.
    QTest::newRow("the writer's") << text({fonts, colours, body}) << true;
    // Font words the writer never uses, such as \fcharset0, \fprq2 and \fnil, a hex byte in a font
    // name, and colour words in mixed case are still accepted.
    QTest::newRow("classic rich edit words")
        << text({"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss\\fcharset0\\fprq2 MS Sans Serif;}"
                 "{\\f1\\fnil Caf\\'e9;}}",
                 "{\\colortbl\\RED0\\Green0\\blue0;}", body})
        << true;
    // LF alone is accepted as the line end.
    QTest::newRow("LF line ends") << QByteArray(text({fonts, colours, body})).replace("\r\n", "\n")
                                  << true;
    // A NUL after the closing line, and anything after it, is ignored.
    QTest::newRow("NUL after the end") << text({fonts, colours, body}) + QByteArray(1, '\0') + "}"
                                       << true;
    // Each font entry needs a family word such as \fswiss.
    QTest::newRow("font entry without family word")
        << text({"{\\rtf1{\\fonttbl{\\f0 Arial;}}", colours, body}) << false;
    QTest::newRow("font table over several lines")
        << text({"{\\rtf1{\\fonttbl", "{\\f0\\fswiss Arial;}}", colours, body}) << false;
    QTest::newRow("font entry with a group")
        << text({"{\\rtf1{\\fonttbl{\\f0\\fswiss{\\*\\panose 0} Arial;}}", colours, body}) << false;
    // A long run of header bytes before the font table is rejected.
    QTest::newRow("long header before the font table")
        << text({"{\\rtf1" + QByteArray(250, 'x') + "{\\fonttbl{\\f0\\fswiss Arial;}}", colours, body})
        << false;
    QTest::newRow("one line") << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fswiss Arial;}}\\par x}") << false;
    // Braces that do not balance are rejected either way, whether a group stays open or a brace
    // closes too many.
    QTest::newRow("cut off inside a group") << text({fonts, colours, "\\deflang1033 {\\b x"})
                                            << false;
    QTest::newRow("a brace too many") << text({fonts, colours, "\\deflang1033 x}\r\n\\par }"})
                                      << false;
    QTest::newRow("text after the end") << text({fonts, colours, body}) + "x" << false;
    // The builds would take the empty line for the last and keep the brace.
    QTest::newRow("empty line after the end") << text({fonts, colours, body}) + "\r\n" << false;
    // A colour table that starts with an empty entry is rejected.
    QTest::newRow("empty colour entry")
        << text({fonts, "{\\colortbl ;\\red255\\green0\\blue0;}", body}) << false;
    QTest::newRow("no deflang line") << text({fonts, colours, "\\pard x\r\n\\par }"}) << false;
    // Empty input is not the layout, even though normalized() turns it into one.
    QTest::newRow("empty") << QByteArray() << false;
}

void TestRtf::editorLayout()
{
    QFETCH(QByteArray, text);
    QFETCH(bool, layout);
    QCOMPARE(rtf::isEditorLayout(text), layout);
    // Whatever the input, normalized() must return text the check accepts.
    QVERIFY(rtf::isEditorLayout(rtf::normalized(text)));
}

QTEST_MAIN(TestRtf)
#include "tst_rtf.moc"
