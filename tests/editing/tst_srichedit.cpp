// The editor control as the editing commands and the author use it.
#include "editing/srichedit.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextBlock>
#include <QTextFrame>

namespace
{

const QByteArray kHead =
    "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman"
    "\\fcharset2 Symbol;}}\r\n{\\colortbl\\red0\\green0\\blue0;}\r\n";

QByteArray body(const QByteArray& rtf)
{
    const qsizetype at = rtf.indexOf("\\deflang1033");
    return at < 0 ? rtf : rtf.mid(at + 12);
}

} // namespace

class TestSRichEdit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void loadTypeUndoStore();
};

// Loading is no edit; typing is one, undoable; storing writes the layout.
void TestSRichEdit::loadTypeUndoStore()
{
    TSRichEdit edit;
    edit.resize(300, 200);
    const QByteArray stored = kHead + "\\deflang1033\\pard\\plain\\f0\\fs22 Hello\r\n\\par }\r\n";
    edit.setRtf(stored);
    QVERIFY(!edit.isModified());
    QVERIFY(!edit.canUndo());
    QCOMPARE(edit.rtf(), stored);

    edit.setSelection(5, 0);
    QTest::keyClicks(&edit, " you");
    QVERIFY(edit.isModified());
    QCOMPARE(edit.plainText(), QStringLiteral("Hello you"));
    QCOMPARE(body(edit.rtf()), QByteArray("\\pard\\plain\\f0\\fs22 Hello you\r\n\\par }\r\n"));
    QVERIFY(edit.canUndo());
    edit.undo();
    QCOMPARE(edit.rtf(), stored);
}

QTEST_MAIN(TestSRichEdit)
#include "tst_srichedit.moc"
