// Find and replace in topic text: the matching rules, replacement in a
// document, and replacement in the visible text of every topic.
#include "document/topic.h"
#include "editing/findreplace.h"
#include "editing/rtfreader.h"
#include "editing/rtfwriter.h"

#include <QTest>
#include <QTextCursor>
#include <QTextDocument>

using findreplace::Query;

namespace
{

Query query(const QString& find, const QString& replace = {}, bool matchCase = false,
            bool wholeWord = false)
{
    Query q;
    q.find = find;
    q.replace = replace;
    q.matchCase = matchCase;
    q.wholeWord = wholeWord;
    return q;
}

const QByteArray kFonts = "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss "
                          "Arial;}{\\f1\\froman\\fcharset2 Symbol;}}\r\n";
const QByteArray kHead = kFonts + "{\\colortbl\\red0\\green0\\blue0;}\r\n";

// Visible text: "par b fs2 bold par plain b" / "fs22 and {\b}", with
// "bold par" in bold: every word also names a control word of its own source.
QByteArray wordsTopic(const QByteArray& first, const QByteArray& boldPart,
                      const QByteArray& afterBold, const QByteArray& second)
{
    return kHead + "\\deflang1033\\pard\\plain\\f0\\fs22 " + first + "\\b " + boldPart +
           "\\plain\\f0\\fs22 " + afterBold + "\r\n\\par " + second + "\r\n\\par }\r\n";
}

// A hotspot in the highlight colour.
QByteArray markupTopic(const QByteArray& target)
{
    return kFonts +
           "{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;}\r\n"
           "\\deflang1033\\pard\\plain\\f0\\fs22 See \\cf1 [href=" +
           target + "]\\plain\\f0\\fs22  here\r\n\\par }\r\n";
}

// Not in the writer's layout, so writing it again would change its bytes.
const QByteArray kForeignTopic =
    "{\\rtf1\\ansi{\\fonttbl{\\f0 Times;}}\\pard\\b Hello\\b0  world\\par\\fs20 again\\par}";

} // namespace

class TestFindReplace : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void findNext_data();
    void findNext();
    void isOccurrence();
    void replaceAllInDocument();
    void replaceKeepsFormatting();
    void replaceInTopics_data();
    void replaceInTopics();
};

void TestFindReplace::findNext_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("from");
    QTest::addColumn<QString>("find");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<int>("found");

    const QString text = QStringLiteral("Word in a word, word\u2029words end word");
    QTest::newRow("first, any case") << text << 0 << "WORD" << false << false << 0;
    QTest::newRow("after the start") << text << 1 << "word" << false << false << 10;
    QTest::newRow("case sensitive") << text << 0 << "Word" << true << false << 0;
    QTest::newRow("case sensitive, later") << text << 1 << "Word" << true << false << -1;
    QTest::newRow("never wraps") << text << 36 << "word" << false << false << -1;
    QTest::newRow("from the very end") << text << int(text.size()) << "d" << false << false << -1;
    QTest::newRow("beyond the end") << text << int(text.size()) + 5 << "d" << false << false << -1;
    QTest::newRow("empty search string") << text << 0 << "" << false << false << -1;
    // Whole words: the blank before and after belong to the pattern, so the
    // start, punctuation and paragraph ends do not count as word edges.
    QTest::newRow("whole word at the start") << text << 0 << "Word" << true << true << -1;
    QTest::newRow("whole word before a comma") << text << 0 << "word" << true << true << -1;
    QTest::newRow("whole word before a break")
        << "a, word\u2029x" << 0 << "word" << false << true << -1;
    QTest::newRow("whole word at the end") << text << 26 << "word" << false << true << -1;
    QTest::newRow("whole word inside") << text << 0 << "END" << false << true << 26;
    QTest::newRow("whole word, not part of one")
        << "swords word " << 0 << "word" << false << true << 6;
    // Upper case, letter by letter, in the code page's range.
    QTest::newRow("accents") << QStringLiteral("caf\u00e9 CAF\u00c9") << 1
                             << QStringLiteral("Caf\u00e9") << false << false << 5;
    QTest::newRow("sharp s keeps its place")
        << QStringLiteral("Stra\u00dfe x") << 0 << "X" << false << false << 7;
    QTest::newRow("no blank for a nbsp")
        << QStringLiteral("a\u00a0b a b") << 0 << "a b" << false << false << 4;
}

void TestFindReplace::findNext()
{
    QFETCH(QString, text);
    QFETCH(int, from);
    QFETCH(QString, find);
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeWord);
    QFETCH(int, found);
    QCOMPARE(findreplace::findNext(text, from, query(find, {}, matchCase, wholeWord)),
             qsizetype(found));
}

void TestFindReplace::isOccurrence()
{
    QVERIFY(findreplace::isOccurrence(u"WoRd", query("word")));
    QVERIFY(!findreplace::isOccurrence(u"WoRd", query("word", {}, true)));
    QVERIFY(findreplace::isOccurrence(u"word", query("word", {}, true, true)));
    QVERIFY(!findreplace::isOccurrence(u" word ", query("word", {}, false, true)));
    QVERIFY(!findreplace::isOccurrence(u"", query("")));
}

void TestFindReplace::replaceAllInDocument()
{
    QTextDocument doc;
    doc.setPlainText(QStringLiteral("cat cat\ncat concat"));
    // From the caret on; a replacement holding the search string is not
    // searched again, so the run ends.
    int end = -1;
    QCOMPARE(findreplace::replaceAll(doc, 4, query("CAT", "cats"), &end), 3);
    QCOMPARE(doc.toPlainText(), QStringLiteral("cat cats\ncats concats"));
    QCOMPARE(end, 21);
    QVERIFY(doc.isUndoAvailable());
    doc.undo(); // one step
    QCOMPARE(doc.toPlainText(), QStringLiteral("cat cat\ncat concat"));

    // Whole words; an occurrence's closing blank cannot open the next one.
    doc.setPlainText(QStringLiteral("a a a a b a c"));
    QCOMPARE(findreplace::replaceAll(doc, 0, query("a", "x", false, true), &end), 3);
    QCOMPARE(doc.toPlainText(), QStringLiteral("a x a x b x c"));
    QCOMPARE(end, 12);

    // Nothing found: nothing changes and the end stays at the start.
    QCOMPARE(findreplace::replaceAll(doc, 3, query("zz", "y"), &end), 0);
    QCOMPARE(end, 3);
    QCOMPARE(findreplace::replaceAll(doc, 0, query("", "y"), &end), 0);
}

void TestFindReplace::replaceKeepsFormatting()
{
    // "Pro" bold in "Quillory Pro": the new text takes the replaced text's
    // format; what both share keeps its own.
    QTextDocument doc;
    rtf::read(kHead + "\\deflang1033\\pard\\plain\\f0\\fs22 Quillory \\b Pro\\plain\\f0\\fs22  "
                      "now\r\n\\par }\r\n",
              &doc);
    QCOMPARE(findreplace::replaceAll(doc, 0, query("quillory pro", "Quillory Max")), 1);
    QCOMPARE(rtf::write(doc), kHead + "\\deflang1033\\pard\\plain\\f0\\fs22 Quillory \\b "
                                      "Max\\plain\\f0\\fs22  now\r\n\\par }\r\n");
    // A single replacement in place of a selection.
    QCOMPARE(findreplace::replaceAt(doc, 9, 3, QStringLiteral("Plus")), 13);
    QCOMPARE(doc.toPlainText(), QStringLiteral("Quillory Plus now"));
    QCOMPARE(rtf::write(doc), kHead + "\\deflang1033\\pard\\plain\\f0\\fs22 Quillory \\b "
                                      "Plus\\plain\\f0\\fs22  now\r\n\\par }\r\n");
}

void TestFindReplace::replaceInTopics_data()
{
    QTest::addColumn<QString>("find");
    QTest::addColumn<QString>("replace");
    QTest::addColumn<bool>("matchCase");
    QTest::addColumn<bool>("wholeWord");
    QTest::addColumn<int>("count");
    QTest::addColumn<QByteArray>("words");  // the first topic afterwards
    QTest::addColumn<QByteArray>("markup"); // the second

    const QByteArray markup = markupTopic("12");
    // Words that are control words of the topic's own source: only the
    // visible ones change, and the topic stays readable.
    QTest::newRow("par") << "par"
                         << "X" << false << false << 2
                         << wordsTopic("X b fs2 ", "bold X", " plain b", "fs22 and \\{\\\\b\\}")
                         << markup;
    QTest::newRow("b") << "b"
                       << "q" << true << false << 4
                       << wordsTopic("par q fs2 ", "qold par", " plain q", "fs22 and \\{\\\\q\\}")
                       << markup;
    QTest::newRow("fs2") << "FS2"
                         << "size" << false << false << 2
                         << wordsTopic("par b size ", "bold par", " plain b",
                                       "size2 and \\{\\\\b\\}")
                         << markup;
    QTest::newRow("whole word b") << "b"
                                  << "B" << false << true << 1
                                  << wordsTopic("par B fs2 ", "bold par", " plain b",
                                                "fs22 and \\{\\\\b\\}")
                                  << markup;
    // Text across a change from bold to plain is found; the new text takes
    // the format of the first character it replaces.
    QTest::newRow("across bold and plain")
        << "par plain"
        << "P" << true << false << 1
        << kHead + "\\deflang1033\\pard\\plain\\f0\\fs22 par b fs2 \\b bold P\\plain\\f0\\fs22  "
                   "b\r\n\\par fs22 and \\{\\\\b\\}\r\n\\par }\r\n"
        << markup;
    // Markup is text; the changed digit keeps the highlight colour.
    QTest::newRow("markup") << "[href=12]"
                            << "[href=14]" << false << false << 1
                            << wordsTopic("par b fs2 ", "bold par", " plain b",
                                          "fs22 and \\{\\\\b\\}")
                            << markupTopic("14");
    QTest::newRow("none") << "nowhere"
                          << "x" << false << false << 0
                          << wordsTopic("par b fs2 ", "bold par", " plain b",
                                        "fs22 and \\{\\\\b\\}")
                          << markup;
}

void TestFindReplace::replaceInTopics()
{
    QFETCH(QString, find);
    QFETCH(QString, replace);
    QFETCH(bool, matchCase);
    QFETCH(bool, wholeWord);
    QFETCH(int, count);
    QFETCH(QByteArray, words);
    QFETCH(QByteArray, markup);

    TTopicList topics;
    for (const QByteArray& text :
         {wordsTopic("par b fs2 ", "bold par", " plain b", "fs22 and \\{\\\\b\\}"),
          markupTopic("12"), kForeignTopic, QByteArray()}) {
        auto topic = std::make_unique<TTopic>();
        topic->Text = text;
        topics.Add(std::move(topic));
    }
    QCOMPARE(findreplace::replaceInTopics(topics, query(find, replace, matchCase, wholeWord)),
             count);
    QCOMPARE(topics.Get(0)->Text, words);
    QCOMPARE(topics.Get(1)->Text, markup);
    // Its source holds \par and \b, its text none of the strings: its bytes stay.
    QCOMPARE(topics.Get(2)->Text, kForeignTopic);
    QVERIFY(topics.Get(3)->Text.isEmpty());
}

QTEST_MAIN(TestFindReplace)
#include "tst_findreplace.moc"
