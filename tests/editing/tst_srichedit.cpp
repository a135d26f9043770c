// The editor control as the editing commands and the author use it.
#include "editing/rtfcommon.h"
#include "editing/ui/srichedit.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextFrame>
#include <QTextLayout>

namespace
{

const QByteArray kFonts =
    "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman"
    "\\fcharset2 Symbol;}";
// The writer's header when the colour table holds only black, as in the RTF tests.
const QByteArray kHead = kFonts + "}\r\n{\\colortbl\\red0\\green0\\blue0;}\r\n";

// The part after "\deflang1033": the paragraphs.
QByteArray body(const QByteArray& rtf)
{
    // Returns what follows the first \deflang1033, skipping its 12 characters; text without one
    // comes back whole.
    const qsizetype at = rtf.indexOf("\\deflang1033");
    return at < 0 ? rtf : rtf.mid(at + 12);
}

QByteArray document(const QByteArray& paragraphs)
{
    return kHead + "\\deflang1033" + paragraphs;
}

// Types any characters, also those without a key of their own.
void type(QWidget* widget, const QString& text)
{
    // Each character goes as a click carrying it as text. A tab goes as Key_Tab so the editor
    // handles the tab key, and the rest as Key_unknown, so characters without a key of their own
    // still type.
    for (const QChar c : text)
        QTest::sendKeyEvent(QTest::Click, widget, c == u'\t' ? Qt::Key_Tab : Qt::Key_unknown,
                            QString(c), Qt::NoModifier);
}

} // namespace

// Each private slot is a test function, fed rows by the slot named with _data where there is one.
class TestSRichEdit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void loadTypeUndoStore();
    void typingKeepsToTheLayout();
    void bulletInsideAndLinesAligned_data();
    void bulletInsideAndLinesAligned();
    void textLimit();
    void currentLineAndColumn_data();
    void currentLineAndColumn();
    void characterAttributes_data();
    void characterAttributes();
    void settingCharacterAttributes();
    void paragraphAttributes();
    void settingParagraphAttributes_data();
    void settingParagraphAttributes();
    void copyAndPaste();
    void pasteChoosesRtfThenText_data();
    void pasteChoosesRtfThenText();
    void selectionBarAndFormattingRectangle();
    void scrollSignals();
};

// Loading is no edit; typing is one, undoable; storing writes the layout.
void TestSRichEdit::loadTypeUndoStore()
{
    TSRichEdit edit;
    edit.resize(300, 200);
    const QByteArray stored = document("\\pard\\plain\\f0\\fs22 Hello\r\n\\par }\r\n");
    // setRtf loads without marking the editor modified or adding an undo step, and rtf() gives the
    // loaded bytes back unchanged.
    edit.setRtf(stored);
    QVERIFY(!edit.isModified());
    QVERIFY(!edit.canUndo());
    QCOMPARE(edit.rtf(), stored);

    // Offset 5 puts the caret after Hello, so typing appends there.
    edit.setSelection(5, 0);
    QTest::keyClicks(&edit, " you");
    QVERIFY(edit.isModified());
    QCOMPARE(edit.plainText(), QStringLiteral("Hello you"));
    QCOMPARE(body(edit.rtf()), QByteArray("\\pard\\plain\\f0\\fs22 Hello you\r\n\\par }\r\n"));
    QVERIFY(edit.canUndo());
    edit.undo();
    // One undo takes back all of the typed text and restores the exact stored bytes.
    QCOMPARE(edit.rtf(), stored);

    edit.setRtf(QByteArray());
    QCOMPARE(edit.plainText(), QString());
    // An empty load writes one empty paragraph at \fs22.
    QCOMPARE(edit.rtf(), document("\\pard\\plain\\f0\\fs22 \r\n\\par }\r\n"));

    // An emptied editor types plain text, whatever the caret stood in before.
    edit.setRtf(document("\\pard\\plain\\f0\\fs22 a \\plain\\f0\\fs28\\strike struck\r\n\\par }\r\n"));
    // Position 5 lies inside struck, so the caret's format has strike-out before clear().
    edit.setSelection(5, 0);
    QVERIFY(edit.textCursor().charFormat().fontStrikeOut());
    edit.clear();
    QTest::keyClicks(&edit, "new");
    QCOMPARE(body(edit.rtf()), QByteArray("\\pard\\plain\\f0\\fs22 new\r\n\\par }\r\n"));
}

// Shift+Enter starts a paragraph like Enter (the layout has no line breaks
// inside one); a character the code page lacks shows as the best fit or "?" it
// is stored as.
void TestSRichEdit::typingKeepsToTheLayout()
{
    TSRichEdit edit;
    edit.setRtf(QByteArray());
    QTest::keyClicks(&edit, "a");
    // Shift+Return makes a new paragraph, written as \par like a plain Return.
    QTest::keyClick(&edit, Qt::Key_Return, Qt::ShiftModifier);
    // Ω, 中, ł and a thin space show as they are stored: O, ?, l and a space. é and the tab keep
    // their own form.
    type(&edit, QString::fromUtf8("b\u03a9\u4e2d\tc\u00e9\u0142\u2009"));
    QCOMPARE(edit.plainText(), QString::fromUtf8("a\nbO?\tc\u00e9l "));
    QCOMPARE(body(edit.rtf()),
             QByteArray("\\pard\\plain\\f0\\fs22 a\r\n\\par bO?\\tab c\\'e9l \r\n\\par }\r\n"));

    // Tab at the start of a bullet item is a tab, not a deeper list level.
    const QByteArray bullet = "\\pard{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}\\fi-200"
                              "\\li200{\\pntext\\f1\\'b7\\tab}\\plain\\f0\\fs22 ";
    edit.setRtf(document(bullet + "item\r\n\\par }\r\n"));
    // Tab at the start of the item inserts \tab before item, and the bullet group and indents stay
    // as they were.
    QTest::keyClick(&edit, Qt::Key_Tab);
    QCOMPARE(body(edit.rtf()), bullet + "\\tab item\r\n\\par }\r\n");
}

void TestSRichEdit::bulletInsideAndLinesAligned_data()
{
    QTest::addColumn<bool>("typed");
    QTest::newRow("read from the file") << false;
    QTest::newRow("bullet, then typing in an empty topic") << true;
}

// A bullet paragraph shows as the file places it: the bullet inside the text
// area, in the hanging space before the left indent, and the first line's
// text where the wrapped lines start.
void TestSRichEdit::bulletInsideAndLinesAligned()
{
    QFETCH(bool, typed);
    const QByteArray bullet = "\\pard{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}\\fi-200"
                              "\\li200{\\pntext\\f1\\'b7\\tab}\\plain\\f0\\fs22 ";
    const QString words = QStringLiteral("a bullet item long enough to wrap onto more lines");
    TSRichEdit edit;
    edit.resize(200, 300);
    edit.show();
    // The window must be shown and exposed for line wrapping and cursorRect to give real
    // positions.
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    if (typed) {
        edit.setRtf(QByteArray());
        edit.setParagraphBullet(true); // as the Bullets button does
        // After the bullet, a left indent of 10 gives \fi-200\li200, the same words the file row
        // holds.
        edit.setLeftIndent(10);
        QTest::keyClicks(&edit, words);
    } else {
        edit.setRtf(document(bullet + words.toLatin1() + "\r\n\\par }\r\n"));
    }
    QCOMPARE(body(edit.rtf()), bullet + words.toLatin1() + "\r\n\\par }\r\n");
    // fi-200 li200 at 20 twips a point puts the first line at 0 points and the left indent 10
    // points past it.
    QCOMPARE(edit.firstIndent(), 0);
    QCOMPARE(edit.leftIndent(), 10);

    const QTextBlock block = edit.document()->firstBlock();
    QVERIFY(block.layout()->lineCount() > 1);
    const int firstLine = edit.cursorRect(QTextCursor(block)).left();
    QTextCursor wrapped(block);
    // lineAt(1).textStart() is the offset of the first wrapped line in the block, and its caret
    // must sit at the same x as the first line's.
    wrapped.setPosition(block.position() + block.layout()->lineAt(1).textStart());
    QCOMPARE(edit.cursorRect(wrapped).left(), firstLine);
    // The bullet is drawn a blank and its own width (a third of the line
    // spacing) before the first line's text.
    const QFontMetricsF metrics(rtf::baseFont());
    // The bullet's left edge is the first line's x less a space and a third of the line spacing in
    // the base font. It must not fall left of the formatting margin.
    const qreal bulletLeft =
        firstLine - metrics.horizontalAdvance(QLatin1Char(' ')) - metrics.lineSpacing() / 3;
    QVERIFY2(bulletLeft >= edit.formattingMargins().left(),
             qPrintable(QString::number(bulletLeft)));

    // Without the bullet, the first line goes back to its first-line indent.
    edit.selectAll();
    edit.setParagraphBullet(false);
    QCOMPARE(body(edit.rtf()),
             "\\pard\\fi-200\\li200\\plain\\f0\\fs22 " + words.toLatin1() + "\r\n\\par }\r\n");
    // Without the bullet the first line starts at fi-200 plus li200, which is zero, so its caret
    // sits at the formatting margin.
    QCOMPARE(edit.cursorRect(QTextCursor(block)).left(), edit.formattingMargins().left());
}

// Typing and pasting stop at the limit; loading never cuts.
void TestSRichEdit::textLimit()
{
    TSRichEdit edit;
    // The default limit is 200000 characters.
    QCOMPARE(edit.textLimit(), 200000);
    edit.setTextLimit(10);
    // Bytes without an RTF header load as plain text.
    edit.setRtf("12345678");
    edit.moveCursor(QTextCursor::End);
    QTest::keyClicks(&edit, "abc");
    // Only two of the three typed characters fit under the limit of 10, so c is dropped.
    QCOMPARE(edit.plainText(), QStringLiteral("12345678ab"));
    QTest::keyClick(&edit, Qt::Key_Return);
    // Return at the limit adds nothing, so the length stays 10.
    QCOMPARE(edit.textLength(), 10);

    // Replacing a selection counts what it removes.
    edit.setSelection(0, 2);
    QApplication::clipboard()->setText(QStringLiteral("xyz"));
    // Replacing 2 characters with 3 would make 11, over the limit, so nothing at all is pasted,
    // not a shortened paste.
    edit.paste();
    QCOMPARE(edit.plainText(), QStringLiteral("12345678ab"));
    edit.setSelection(0, 3);
    // Replacing 3 with 3 stays at 10, so the paste goes in.
    edit.paste();
    QCOMPARE(edit.plainText(), QStringLiteral("xyz45678ab"));

    // A 16-character load over the limit of 10 is kept whole.
    edit.setRtf("0123456789ABCDEF");
    QCOMPARE(edit.plainText(), QStringLiteral("0123456789ABCDEF"));
}

// Lines count as the view wraps them: a monospaced font in a view ten
// characters wide.
void TestSRichEdit::currentLineAndColumn_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<int>("line");
    QTest::addColumn<int>("column");
    // "aaaa bbbb cccc dddd" wraps after "bbbb "; then "x" and an empty paragraph
    QTest::newRow("start") << 0 << 0 << 0;
    QTest::newRow("first line") << 7 << 0 << 7;
    QTest::newRow("wrapped line") << 12 << 1 << 2;
    QTest::newRow("end of paragraph") << 19 << 1 << 9;
    QTest::newRow("next paragraph") << 21 << 2 << 1;
    // The trailing newline makes an empty last paragraph starting at 22.
    QTest::newRow("empty last") << 22 << 3 << 0;
}

void TestSRichEdit::currentLineAndColumn()
{
    QFETCH(int, position);
    QFETCH(int, line);
    QFETCH(int, column);
    TSRichEdit edit;
    QFont mono(QStringLiteral("DejaVu Sans Mono"), 10);
    // QFontInfo reports the font actually matched. Without a fixed-pitch match the ten-column wrap
    // would not break at these positions, so the test is skipped.
    if (!QFontInfo(mono).fixedPitch())
        QSKIP("needs a monospaced font");
    // Zero margins and a wrap at 10 columns make the line breaks depend only on the characters.
    edit.setFormattingMargins(QMargins());
    edit.setLineWrapMode(QTextEdit::FixedColumnWidth);
    edit.setLineWrapColumnOrWidth(10);
    edit.resize(400, 300);
    edit.setPlainText(QStringLiteral("aaaa bbbb cccc dddd\nx\n"));
    QTextCursor all(edit.document());
    all.select(QTextCursor::Document);
    QTextCharFormat f;
    f.setFont(mono);
    all.setCharFormat(f);
    edit.setSelection(position, 3);
    QCOMPARE(edit.CurrentLine(), line);
    QCOMPARE(edit.CurrentColumn(), column);
}

// "ab" bold red Arial 10, "cd" italic Courier New 12, "ef" plain Arial 12.
void TestSRichEdit::characterAttributes_data()
{
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("length");
    QTest::addColumn<int>("style");
    QTest::addColumn<QColor>("color");
    QTest::addColumn<int>("size");
    QTest::addColumn<QString>("name");
    // A caret inside ab reports ab's attributes: red, 10 points, Arial.
    QTest::newRow("insertion point") << 1 << 0 << 1 << QColor(Qt::red) << 10 << "Arial";
    QTest::newRow("one run") << 2 << 2 << 2 << QColor(Qt::black) << 12 << "Courier New";
    // 1..3 spans b and c, which differ in every attribute, so each reports its mixed value: 0, an
    // invalid colour, 0 and an empty name.
    QTest::newRow("mixed") << 1 << 2 << 0 << QColor() << 0 << "";
    // d and e share size 12 and black but not the font, so only the name comes back empty.
    QTest::newRow("same size, mixed fonts") << 3 << 2 << 0 << QColor(Qt::black) << 12 << "";
}

void TestSRichEdit::characterAttributes()
{
    QFETCH(int, start);
    QFETCH(int, length);
    TSRichEdit edit;
    edit.setRtf(kFonts +
                "{\\f2\\fmodern Courier New;}}\r\n{\\colortbl\\red0\\green0\\blue0;"
                "\\red255\\green0\\blue0;}\r\n\\deflang1033\\pard\\plain\\f0\\fs20\\cf1\\b "
                "ab\\plain\\f2\\fs24\\i cd\\plain\\f0\\fs24 ef\r\n\\par }\r\n");
    edit.setSelection(start, length);
    QTEST(edit.selectionStyle(), "style");
    QTEST(edit.selectionColor(), "color");
    QTEST(edit.selectionSize(), "size");
    QTEST(edit.selectionFontName(), "name");
}

void TestSRichEdit::settingCharacterAttributes()
{
    TSRichEdit edit;
    edit.setRtf(document("\\pard\\plain\\f0\\fs22 one two\r\n\\par }\r\n"));
    edit.setSelection(0, 3);
    // Style flags combine with |, and each setter changes only the selected one.
    edit.setSelectionStyle(TSRichEdit::fsBold | TSRichEdit::fsStrikeOut);
    edit.setSelectionColor(QColor(0, 128, 0));
    edit.setSelectionSize(14);
    edit.setSelectionFontName(QStringLiteral("Courier New"));
    QCOMPARE(edit.selectionStyle(), TSRichEdit::fsBold | TSRichEdit::fsStrikeOut);
    // The green is added to the colour table as entry 1, size 14 becomes \fs28 and Courier New
    // becomes font 2, while two keeps the plain formatting.
    QCOMPARE(edit.rtf(), kFonts +
                             "{\\f2\\fmodern Courier New;}}\r\n{\\colortbl\\red0\\green0\\blue0;"
                             "\\red0\\green128\\blue0;}\r\n\\deflang1033\\pard\\plain\\f2\\fs28"
                             "\\cf1\\b\\strike one\\plain\\f0\\fs22  two\r\n\\par }\r\n");
    // With nothing selected the attributes are those of the text typed next.
    edit.setSelection(7, 0);
    edit.setSelectionStyle(TSRichEdit::fsItalic);
    QTest::keyClicks(&edit, "!");
    // The ! takes the format at the caret, the plain one of two, with italic added, so only \i is
    // written before it.
    QCOMPARE(body(edit.rtf()), QByteArray("\\pard\\plain\\f2\\fs28\\cf1\\b\\strike one\\plain\\f0"
                                          "\\fs22  two\\i !\r\n\\par }\r\n"));
}

// Indents in points, the first absolute and the left relative to it.
void TestSRichEdit::paragraphAttributes()
{
    TSRichEdit edit;
    edit.setRtf(
        document("\\pard\\qc\\fi-200\\li400\\ri100\\plain\\f0\\fs22 centred\r\n"
                 "\\par \\pard{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}\\qr\\fi300"
                 "{\\pntext\\f1\\'b7\\tab}\\plain\\f0\\fs22 item\r\n\\par }\r\n"));
    // Offset 3 lies in centred.
    edit.setSelection(3, 0);
    QCOMPARE(edit.paragraphAlignment(), int(TSRichEdit::taCenter));
    QCOMPARE(edit.paragraphBullet(), false);
    // fi-200 li400 puts the first line at 200 twips, 10 points, and the left indent 400 minus 200
    // twips, another 10 points; ri100 is 5 points.
    QCOMPARE(edit.firstIndent(), 10);
    QCOMPARE(edit.leftIndent(), 10);
    QCOMPARE(edit.rightIndent(), 5);
    // Offset 10 lies in item, the second paragraph.
    edit.setSelection(10, 0);
    QCOMPARE(edit.paragraphAlignment(), int(TSRichEdit::taRightJustify));
    QCOMPARE(edit.paragraphBullet(), true);
    QCOMPARE(edit.firstIndent(), 15);
    // fi300 with no \li puts the first line at 15 points, and the left indent at 0 is 15 points
    // before it, so -15.
    QCOMPARE(edit.leftIndent(), -15);
    QCOMPARE(edit.rightIndent(), 0);
}

void TestSRichEdit::settingParagraphAttributes_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<int>("value");
    QTest::addColumn<QByteArray>("paragraphs");
    const QByteArray rest =
        "\\plain\\f0\\fs22 one\r\n\\par two\r\n\\par \\pard\\plain\\f0\\fs22 three"
        "\r\n\\par }\r\n";
    // From \li200, a left indent 10 points past the first line at 10 puts li at 20 points, 400
    // twips, and fi at -200 so the first line stays where it was.
    QTest::newRow("left indent") << "left" << 10 << "\\pard\\fi-200\\li400" + rest;
    // A first indent of 5 moves both to 100 twips, since the left indent stays 0 relative to it.
    QTest::newRow("first indent") << "first" << 5 << "\\pard\\li100" + rest;
    // 3 points is 60 twips.
    QTest::newRow("right indent") << "right" << 3 << "\\pard\\li200\\ri60" + rest;
    // Right alignment adds \qr and keeps \li200.
    QTest::newRow("alignment") << "align" << int(TSRichEdit::taRightJustify)
                               << "\\pard\\qr\\li200" + rest;
    // The bullet group goes on the first paragraph only, and the second gets only its \pntext
    // group.
    QTest::newRow("bullet on")
        << "bullet" << 1
        << QByteArray("\\pard{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}\\li200"
                      "{\\pntext\\f1\\'b7\\tab}\\plain\\f0\\fs22 one\r\n\\par {\\pntext"
                      "\\f1\\'b7\\tab}two\r\n\\par \\pard\\plain\\f0\\fs22 three\r\n"
                      "\\par }\r\n");
}

// The commands change every paragraph the selection touches and nothing else.
void TestSRichEdit::settingParagraphAttributes()
{
    QFETCH(QString, command);
    QFETCH(int, value);
    TSRichEdit edit;
    edit.setRtf(document("\\pard\\li200\\plain\\f0\\fs22 one\r\n\\par two\r\n\\par \\pard\\plain"
                         "\\f0\\fs22 three\r\n\\par }\r\n"));
    // Selecting ne, the mark and tw touches one and two, so both change while three keeps its own
    // \pard.
    edit.setSelection(1, 4); // "ne\ntw"
    if (command == "left")
        edit.setLeftIndent(value);
    else if (command == "first")
        edit.setFirstIndent(value);
    else if (command == "right")
        edit.setRightIndent(value);
    else if (command == "align")
        edit.setParagraphAlignment(value);
    else
        edit.setParagraphBullet(value);
    QTEST(body(edit.rtf()), "paragraphs");
    QVERIFY(edit.canUndo());
    if (command == "bullet") {
        // Turning the bullet off restores the original paragraphs exactly.
        edit.setParagraphBullet(false);
        QCOMPARE(body(edit.rtf()), QByteArray("\\pard\\li200\\plain\\f0\\fs22 one\r\n\\par two"
                                              "\r\n\\par \\pard\\plain\\f0\\fs22 three\r\n\\par }"
                                              "\r\n"));
    }
}

// Copy puts the selection's RTF and its plain text on the clipboard; paste
// brings the formatting back.
void TestSRichEdit::copyAndPaste()
{
    TSRichEdit source;
    source.setRtf(document("\\pard\\plain\\f0\\fs22 plain \\b bold\r\n\\par next\r\n\\par }\r\n"));
    // Offset 6 is the b of bold, and six characters take bold, its mark and n.
    source.setSelection(6, 6); // "bold\nn"
    source.copy();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    QVERIFY(data);
    // The clipboard RTF holds the full header. The copy keeps the bold and its \par, and ends
    // after n with no \par because that paragraph is cut.
    QCOMPARE(data->data("text/rtf"), document("\\pard\\plain\\f0\\fs22\\b bold\r\n\\par n}\r\n"));
    QCOMPARE(data->text(), QStringLiteral("bold\nn"));

    TSRichEdit target;
    target.setRtf(document("\\pard\\plain\\f0\\fs22 [] end\r\n\\par }\r\n"));
    target.setSelection(1, 0);
    target.paste();
    // Pasted at 1, the bold text and its mark split [] into two paragraphs. n joins ] end, which
    // goes back to plain through \plain.
    QCOMPARE(body(target.rtf()), QByteArray("\\pard\\plain\\f0\\fs22 [\\b bold\r\n\\par n\\plain"
                                            "\\f0\\fs22 ] end\r\n\\par }\r\n"));
    QVERIFY(target.isModified());

    source.setSelection(0, 6);
    // cut() removes plain and its space and leaves them on the clipboard as text.
    source.cut();
    QCOMPARE(source.plainText(), QStringLiteral("bold\nnext"));
    QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("plain "));
}

void TestSRichEdit::pasteChoosesRtfThenText_data()
{
    QTest::addColumn<QStringList>("types");
    QTest::addColumn<QString>("result");
    // RTF wins over the text and HTML offered with it, pasting a bold B.
    QTest::newRow("rtf first") << QStringList{"text/rtf", "text/plain", "text/html"}
                               << "[B] (bold)";
    // Qt's Windows clipboard format for RTF is read as RTF too.
    QTest::newRow("windows rtf")
        << QStringList{"application/x-qt-windows-mime;value=\"Rich Text Format\""} << "[B] (bold)";
    // With HTML and text on offer, the plain T is pasted.
    QTest::newRow("text over html") << QStringList{"text/html", "text/plain"} << "[T] (plain)";
    // HTML or an image alone pastes nothing, leaving [] as it was.
    QTest::newRow("html alone") << QStringList{"text/html"} << "[] (plain)";
    QTest::newRow("image alone") << QStringList{"image/png"} << "[] (plain)";
}

// Only RTF and plain text are pasted: never HTML or images as such.
void TestSRichEdit::pasteChoosesRtfThenText()
{
    QFETCH(QStringList, types);
    QFETCH(QString, result);
    // QClipboard::setMimeData takes ownership of data, so it is not deleted here.
    auto* data = new QMimeData;
    for (const QString& type : types) {
        if (type == "text/plain")
            data->setText("T");
        else if (type == "text/html")
            data->setHtml("<b>H</b><img src=x.png>");
        else if (type == "image/png")
            data->setData(type, QByteArray("\x89PNG", 4));
        else
            data->setData(type, "{\\rtf1{\\fonttbl{\\f0 Arial;}}\\b B}");
    }
    QApplication::clipboard()->setMimeData(data);
    TSRichEdit edit;
    edit.setRtf("[]");
    edit.setSelection(1, 0);
    edit.paste();
    // The character before ] is the last one pasted, or [ when nothing was, and its bold flag
    // shows which format won.
    edit.setSelection(edit.plainText().indexOf(']') - 1, 1);
    QCOMPARE(edit.plainText() +
                 (edit.selectionStyle() & TSRichEdit::fsBold ? " (bold)" : " (plain)"),
             result);
}

// The selection bar takes the line beside a click; margins place the text.
void TestSRichEdit::selectionBarAndFormattingRectangle()
{
    TSRichEdit edit;
    edit.resize(300, 200);
    edit.setRtf(document("\\pard\\plain\\f0\\fs22 first\r\n\\par second\r\n\\par third\r\n"
                         "\\par }\r\n"));
    QTextFrameFormat f = edit.document()->rootFrame()->frameFormat();
    // The formatting rectangle is kept as the root frame's margins: 4 left and right, 1 at the
    // top.
    QCOMPARE(f.leftMargin(), 4.0);
    QCOMPARE(f.topMargin(), 1.0);
    QCOMPARE(f.rightMargin(), 4.0);

    edit.setSelectionBar(true);
    QVERIFY(edit.SelectionBar());
    // The bar widens the left margin by SelectionBarWidth, so the text starts right of it.
    QCOMPARE(edit.document()->rootFrame()->frameFormat().leftMargin(),
             4.0 + TSRichEdit::SelectionBarWidth);
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    const QRect second = edit.cursorRect(QTextCursor(edit.document()->findBlockByNumber(1)));
    // x 2 lies in the left margin, inside the bar, at the height of the second line.
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, QPoint(2, second.center().y()));
    QCOMPARE(edit.selectionStart(), 6);
    QCOMPARE(edit.selectionLength(), 7); // "second" and its paragraph mark
    QTest::mouseDClick(edit.viewport(), Qt::LeftButton, {}, QPoint(2, second.center().y()));
    // A double click in the bar still takes the line, not a word.
    QCOMPARE(edit.selectionLength(), 7);

    // Without the bar a click there only places the caret.
    edit.setSelectionBar(false);
    QTest::mouseClick(edit.viewport(), Qt::LeftButton, {}, QPoint(2, second.center().y()));
    QCOMPARE(edit.selectionLength(), 0);

    // A new load keeps the rectangle.
    edit.setSelectionBar(true);
    edit.setRtf(QByteArray());
    // setRtf keeps the widened margin, so loading does not reset the rectangle.
    QCOMPARE(edit.document()->rootFrame()->frameFormat().leftMargin(),
             4.0 + TSRichEdit::SelectionBarWidth);
}

void TestSRichEdit::scrollSignals()
{
    TSRichEdit edit;
    edit.resize(200, 80);
    QByteArray paragraphs = "\\pard\\plain\\f0\\fs22 line";
    // Forty-one lines cannot fit a view 80 pixels high, so the vertical scroll bar has room to
    // move.
    for (int i = 0; i < 40; ++i)
        paragraphs += "\r\n\\par line";
    edit.setRtf(document(paragraphs + "\r\n\\par }\r\n"));
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit));
    QSignalSpy vertical(&edit, &TSRichEdit::OnVScroll);
    edit.verticalScrollBar()->setValue(edit.verticalScrollBar()->maximum());
    // Moving the bar to its end emits OnVScroll once, with the editor as its argument.
    QCOMPARE(vertical.count(), 1);
    QCOMPARE(vertical.first().first().value<QObject*>(), &edit);
}

QTEST_MAIN(TestSRichEdit)
#include "tst_srichedit.moc"
