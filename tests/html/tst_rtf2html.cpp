/*
 * Tests the RTF-to-HTML converter with table-driven cases: each row pairs RTF bytes with the exact
 * HTML that RtfToHtml must return, or expects RtfToHtmlError for a font or colour index the tables
 * do not hold. Most rows wrap a short body in doc(), so they share one header and one closing
 * paragraph. Two loop tests slide a delimiter or an ending byte through many offsets, so bulk
 * reads are checked at every position.
 */
#include "html/rtf2html.h"

#include <QTest>

namespace
{

// The editor's header: fonts 0 Arial, 1 Symbol, 2 Courier New; black and red.
QByteArray doc(const QByteArray& body)
{
    // The closing "\par" after the body is why most expected outputs end in "\r\n<BR>". Only font
    // indices 0 to 2 and colour indices 0 and 1 are valid under this header.
    return "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman\\fcharset2 "
           "Symbol;}{\\f2\\fmodern Courier New;}}\r\n"
           "{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\r\n"
           "\\deflang1033" +
           body + "\r\n\\par }\r\n";
}

// Two list items share one pn group. No closing \pard follows, so the list is still open where the
// body ends. Bullets.sliced(5) drops the leading "\pard" so a caller can put its own paragraph
// settings in front.
const QByteArray Bullets =
    "\\pard{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}\\fi-200\\li200{\\pntext\\f1\\'"
    "b7\\tab}"
    "\\plain\\f0\\fs24 First item\r\n\\par {\\pntext\\f1\\'b7\\tab}Second item";

} // namespace

class TestRtfToHtml : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void convert_data();
    void convert();
    void outOfRange_data();
    void outOfRange();
    void controlWordEndsOnlyAtItsDelimiters();
    void textRunEndsAtEveryPlace();
};

// Each row's html is the whole expected output, byte for byte, including CR LF pairs and any tags
// left unclosed.
void TestRtfToHtml::convert_data()
{
    QTest::addColumn<QByteArray>("rtf");
    QTest::addColumn<QByteArray>("html");

    // The \fs20 becomes SIZE="2" and \f2 resolves to Arial from this header's own table. The final
    // \par after bold text opens a fresh <B> that stays unclosed before </FONT>.
    QTest::newRow("worked example: two lines, the second bold")
        << QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Helvetica;}{\\f1\\froman "
                      "Symbol;}{\\f2\\fswiss Arial;}}\r\n{\\colortbl\\red0\\green0\\blue0;}\r\n"
                      "\\deflang1033\\pard\\plain\\f2\\fs20 One\r\n\\par \\b Two\r\n\\par }")
        << QByteArray("<FONT FACE=\"Arial\" COLOR=\"#000000\" SIZE=\"2\">One\r\n<BR><B>Two</B>"
                      "\r\n<BR><B></FONT>");
    // Empty input gives empty output and no exception, even with no font or colour table.
    QTest::newRow("empty") << QByteArray() << QByteArray();
    // Only < and > are escaped; & and the double quote are copied as they are.
    QTest::newRow("& passes, < and > escaped") << doc("\\pard\\plain\\f0\\fs24 a & \"b\" < c > d")
                                               << QByteArray("a & \"b\" &lt; c &gt; d\r\n<BR>");
    QTest::newRow("b0 still asks for bold, never closed at the end")
        << doc("\\pard\\plain\\f0\\fs24\\b0 bold") << QByteArray("<B>bold</B>\r\n<BR><B>");
    // The tags open in a fixed order, B STRIKE I U, although the source says b i ul strike, and
    // \plain closes them in that same order.
    QTest::newRow("plain closes every attribute at once, in tag order")
        << doc("\\pard\\plain\\f0\\fs24 a\\b\\i\\ul\\strike b\\plain\\f0\\fs24  c")
        << QByteArray("a<B><STRIKE><I><U>b</B></STRIKE></I></U> c\r\n<BR>");
    // Each colour change closes the open FONT tag and opens a new one. The last FONT tag closes
    // only after the final <BR>.
    QTest::newRow("colour and back to black")
        << doc("\\pard\\plain\\f0\\fs24\\cf1 red\\plain\\f0\\fs24  black")
        << QByteArray("<FONT FACE=\"Arial\" COLOR=\"#FF0000\" SIZE=\"3\">red</FONT>"
                      "<FONT FACE=\"Arial\" COLOR=\"#000000\" SIZE=\"3\"> black\r\n<BR></FONT>");
    // \fs is in half-points; these pairs fix the edges of the mapping: 16 gives 1, 18 gives 2, 36
    // gives 5, 38 gives 6, and 0 also gives 6.
    for (const auto& [fs, size] :
         std::initializer_list<std::pair<int, int>>{{16, 1}, {18, 2}, {36, 5}, {38, 6}, {0, 6}}) {
        QTest::addRow("fs%d gives size %d", fs, size)
            << doc("\\pard\\plain\\f0\\fs" + QByteArray::number(fs) + " x")
            << "<FONT FACE=\"Arial\" COLOR=\"#000000\" SIZE=\"" + QByteArray::number(size) +
                   "\">x\r\n<BR></FONT>";
    }
    // \deff2 picks Courier New while no \f has been seen. The later "\f2" changes nothing, so one
    // FONT tag covers "x y". With no closing \par there is no <BR>.
    QTest::newRow("default font from deff")
        << QByteArray("{\\rtf1\\ansi\\deff2{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman Symbol;}"
                      "{\\f2\\fmodern Courier New;}}\r\n{\\colortbl\\red0\\green0\\blue0;}\r\n"
                      "\\deflang1033\\pard\\plain\\fs20 x\\f2  y}")
        << QByteArray("<FONT FACE=\"Courier New\" COLOR=\"#000000\" SIZE=\"2\">x y</FONT>");
    // Arial at fs24 in black counts as the default, so no FONT tag is written.
    QTest::newRow("font 0, fs24, colour 0: no font tag")
        << doc("\\pard\\plain\\f0\\fs24 x") << QByteArray("x\r\n<BR>");
    // Together with the next row this places the blockquote threshold between \li20 and \li21.
    QTest::newRow("li20 does not indent")
        << doc("\\pard\\li20\\plain\\f0\\fs24 quoted\r\n\\par \\pard after")
        << QByteArray("quoted\r\n<BR>after\r\n<BR>");
    QTest::newRow("li21 opens a blockquote, pard closes it")
        << doc("\\pard\\li21\\plain\\f0\\fs24 quoted\r\n\\par \\pard after")
        << QByteArray("\r\n<BLOCKQUOTE>quoted\r\n<BR>\r\n</BLOCKQUOTE>after\r\n<BR>");
    QTest::newRow("two bullets, then a paragraph")
        << doc(Bullets + "\r\n\\par \\pard\\plain\\f0\\fs24 After")
        << QByteArray("\r\n<UL>\r\n<LI>First item\r\n<LI>Second item\r\n</UL>After\r\n<BR>");
    // The FONT tag for f2 lands just after <UL>. The item's own \plain\f0 then closes it and opens
    // an Arial tag, which stays open at the end.
    QTest::newRow("font tag due after UL")
        << doc("\\pard\\plain\\f2\\fs24" + Bullets.sliced(5))
        << QByteArray("\r\n<UL><FONT FACE=\"Courier New\" COLOR=\"#000000\" SIZE=\"3\">"
                      "\r\n<LI></FONT><FONT FACE=\"Arial\" COLOR=\"#000000\" SIZE=\"3\">"
                      "First item\r\n<LI>Second item</FONT>");
    QTest::newRow("text ending inside the list leaves it open")
        << doc(Bullets) << QByteArray("\r\n<UL>\r\n<LI>First item\r\n<LI>Second item");
    // \li720 alone would open a blockquote, but the list that starts in the same paragraph means
    // no BLOCKQUOTE tag appears.
    QTest::newRow("blockquote pending when a list starts is dropped")
        << doc("\\pard\\li720" + Bullets.sliced(5))
        << QByteArray("\r\n<UL>\r\n<LI>First item\r\n<LI>Second item");
    // Each \par closes the right-aligned P and opens another. The \pard then closes the empty last
    // one before "L".
    QTest::newRow("right-aligned paragraphs")
        << doc("\\pard\\qr\\plain\\f0\\fs24 R1\r\n\\par R2\r\n\\par \\pard L")
        << QByteArray("\r\n<P ALIGN=RIGHT>R1</P>\r\n<P ALIGN=RIGHT>R2</P>\r\n<P ALIGN=RIGHT>"
                      "</P>L\r\n<BR>");
    QTest::newRow("centred paragraph closed at the end")
        << doc("\\pard\\qc\\plain\\f0\\fs24 C")
        << QByteArray("\r\n<P ALIGN=CENTER>C</P>\r\n<P ALIGN=CENTER></P>");
    // \'e9 passes through as a raw byte, \'95 becomes &#149;, \'3c is escaped like a literal <, \~
    // becomes one &nbsp; and \tab becomes four.
    QTest::newRow("hex escapes, nbsp, tab")
        << doc("\\pard\\plain\\f0\\fs24 caf\\'e9 \\'95 \\'3c a\\~b\\tab c")
        << QByteArray("caf\xe9 &#149; &lt; a&nbsp;b&nbsp;&nbsp;&nbsp;&nbsp;c\r\n<BR>");
    QTest::newRow("bullet and dashes")
        << doc("\\pard\\plain\\f0\\fs24 a\\bullet b\\endash c\\emdash d")
        << QByteArray("a&#149;b&#150;c&#151;d\r\n<BR>");
    QTest::newRow("escaped braces and backslash")
        << doc("\\pard\\plain\\f0\\fs24 \\{x\\} \\\\y") << QByteArray("{x} \\y\r\n<BR>");
    // The whole \* group is dropped, nested group included.
    QTest::newRow("ignorable group without bullets leaves no trace")
        << doc("\\pard\\plain\\f0\\fs24 {\\*\\bkmkstart a{b}}x") << QByteArray("x\r\n<BR>");
    QTest::newRow("markup passes through")
        << doc("\\pard\\plain\\f0\\fs24\\strike Printing\\plain\\f0\\fs24\\cf1 "
               "[href=*120>proc4]\\plain\\f0\\fs24  more")
        << QByteArray("<STRIKE>Printing</STRIKE><FONT FACE=\"Arial\" COLOR=\"#FF0000\" "
                      "SIZE=\"3\">[href=*120&gt;proc4]</FONT><FONT FACE=\"Arial\" "
                      "COLOR=\"#000000\" SIZE=\"3\"> more\r\n<BR></FONT>");
    // Raw bytes above 127 are copied unchanged, unlike the escaped \'95 in the hex row, which
    // turns into an entity.
    QTest::newRow("bytes above 127 after the first pass unchanged")
        << doc("\\pard\\plain\\f0\\fs24 x\x95\xa0y") << QByteArray("x\x95\xa0y\r\n<BR>");
    // Each component is written in hex with at least two digits. Colour 1 is "01" "02" "12C",
    // giving "#010212C". Colour 0 is "1000" "1000" "00", and "#1000100000" cut to ten characters
    // leaves "#100010000".
    QTest::newRow("a colour past 255 has more digits, the whole cut to ten characters")
        << QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\r\n"
                      "{\\colortbl\\red4096\\green4096\\blue0;\\red1\\green2\\blue300;}\r\n"
                      "\\deflang1033\\pard\\plain\\f0\\fs24\\cf1 a\\cf0  b}")
        << QByteArray("<FONT FACE=\"Arial\" COLOR=\"#010212C\" SIZE=\"3\">a</FONT>"
                      "<FONT FACE=\"Arial\" COLOR=\"#100010000\" SIZE=\"3\"> b</FONT>");
    // Input that stops inside the font table gives empty output rather than an exception.
    QTest::newRow("unterminated input ends cleanly")
        << QByteArray("{\\rtf1{\\fonttbl{\\f0\\fswiss Ar") << QByteArray();
}

void TestRtfToHtml::convert()
{
    QFETCH(QByteArray, rtf);
    // QTEST compares the converter's output with the row's "html" column.
    QTEST(RtfToHtml(rtf), "html");
}

void TestRtfToHtml::outOfRange_data()
{
    QTest::addColumn<QByteArray>("rtf");
    // Font 3 does not exist, since doc() defines only fonts 0 to 2.
    QTest::newRow("font") << doc("\\pard\\plain\\f3\\fs24 x");
    // Colour 2 does not exist, since doc() defines only black and red.
    QTest::newRow("colour") << doc("\\pard\\plain\\f0\\fs24\\cf2 x");
    // An \fs with neither a font table nor a colour table must also throw.
    QTest::newRow("no tables") << QByteArray("{\\rtf1\\deflang1033\\pard\\fs20 x}");
}

void TestRtfToHtml::outOfRange()
{
    QFETCH(QByteArray, rtf);
    QVERIFY_THROWS_EXCEPTION(RtfToHtmlError, RtfToHtml(rtf));
}

// A control word runs on through every byte but a blank, "-", ";", "\\",
// a brace or a digit: also through capitals, line breaks and bytes above 127,
// wherever such a byte falls in the eight bytes the converter reads at once.
void TestRtfToHtml::controlWordEndsOnlyAtItsDelimiters()
{
    // The trailing backslash starts the control word that the loop completes.
    const QByteArray start = "\\pard\\plain\\f0\\fs24 x\\";
    // The two references: "joined" is the output when the unknown word vanishes, and "ended" is
    // the output when "par y" stays text.
    const QByteArray joined = RtfToHtml(doc("\\pard\\plain\\f0\\fs24 xy"));
    const QByteArray ended = RtfToHtml(doc("\\pard\\plain\\f0\\fs24 xpar y"));
    // Lengths one to ten shift the byte after the word by one place each step, so it lands at
    // every offset modulo eight.
    for (int letters = 1; letters <= 10; ++letters) {
        const QByteArray word(letters, 'q');
        // Capitals, a backtick, "*", CR and bytes above 127 must not end the word, so "par" is
        // absorbed into it and the output equals "joined".
        for (const char odd : {'A', 'Z', '`', '*', '\r', '\x80', '\xe1', '\xfa'}) {
            // One unknown word: "y" follows "x" at once.
            QVERIFY2(
                RtfToHtml(doc(start + word + odd + "par y")) == joined,
                qPrintable(
                    QStringLiteral("%1 letters, then byte %2").arg(letters).arg(int(uchar(odd)))));
        }
        // The word ends at a blank, ";" or a brace, which is passed over:
        // "par y" is text.
        for (const char end : {' ', ';', '{', '}'})
            QVERIFY2(RtfToHtml(doc(start + word + end + "par y")) == ended,
                     qPrintable(QStringLiteral("%1 letters, then %2").arg(letters).arg(end)));
        // A word that runs to the end of the text.
        QCOMPARE(RtfToHtml("{\\rtf1 \\" + word), QByteArray());
    }
}

// A run of plain text is copied many bytes at a time: it must end at the
// first byte that ends it, wherever that falls, and keep every byte before.
void TestRtfToHtml::textRunEndsAtEveryPlace()
{
    // Eight different bytes, including a blank, DEL and bytes above 127, none of which ends a run.
    // Cycling them makes every position hold ordinary text.
    const QByteArray kinds = "a\xe9 Z~\x7f\x80|";
    // Each ending paired with what it shows in the output. A line break, a raw tab and raw braces
    // show nothing, and an escaped backslash shows one backslash.
    const std::pair<QByteArray, QByteArray> ends[] = {{"<", "&lt;"}, {">", "&gt;"}, {"\r\n", ""},
                                                      {"\t", ""},    {"{", ""},     {"}", ""},
                                                      {"\\\\", "\\"}};
    // Lengths 0 to 40 put each ending at every offset across several eight-byte reads, including
    // right at the start.
    for (int length = 0; length <= 40; ++length) {
        QByteArray run;
        for (int i = 0; i < length; ++i)
            run += kinds[i % kinds.size()];
        for (const auto& [end, shown] : ends) {
            // The expected output is the run unchanged, then the ending's shown form, then "b" and
            // the "\r\n<BR>" from doc's closing \par.
            QCOMPARE(RtfToHtml(doc("\\pard\\plain\\f0\\fs24 " + run + end + "b")),
                     run + shown + "b\r\n<BR>");
        }
    }
}

// The converter needs no widgets, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestRtfToHtml)
#include "tst_rtf2html.moc"
