// quillory-build --normalize: every topic's text as the editor stores it.
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace
{

// Every file built here shares one header; only the topic texts differ. Each topic gets the next
// number and a matching "qlry" name, and its text is ended by "~". For example, three texts give
// C=10, 20 and 30.
QByteArray project(const QList<QByteArray>& texts)
{
    QByteArray p =
        "[PROJECT]\r\n12\r\nTITLE=T\r\nHELP=\r\nCNT=\r\nCOPYRIGHT=\r\nCITATION=\r\n"
        "CONTENTS=\r\nCOMPRESS=1\r\nERROR=1\r\nSHOW=1\r\nINCLUDE=\r\nEXCLUDE=\r\n"
        "TEMPLATE=\r\nHTMLPATH=\r\n[WINDOWS]\r\n0\r\n[CONFIG]\r\n0\r\n[BMPROOTS]\r\n0\r\n"
        "[FILES]\r\n0\r\n[TOPICS]\r\n";
    int id = 10;
    for (const QByteArray& text : texts) {
        const QByteArray n = QByteArray::number(id);
        p += "C=" + n + "\r\nA=qlry" + n +
             "\r\nT=[new topic]\r\nK=\r\nO=\r\nB=\r\nS=\r\nW=\r\n"
             "M=\r\nX=Editing\r\n" +
             text + "~\r\n";
        id += 10;
    }
    return p;
}

// The font and colour tables of a topic as the editor writes them.
const QByteArray kHead =
    "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman"
    "\\fcharset2 Symbol;}}\r\n{\\colortbl\\red0\\green0\\blue0;}\r\n";

// A file that cannot be read gives an empty array.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Runs the command-line tool on "in" and writes the result to "out". A run that does not finish
// within 60 seconds, cannot start, or crashes gives -1; otherwise the result is its exit code.
int normalize(const QString& in, const QString& out)
{
    QProcess p;
    p.start(QStringLiteral(QUILLORY_CLI), {in, QStringLiteral("--normalize"), out});
    if (!p.waitForFinished(60000))
        return -1;
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
}

} // namespace

class TestNormalize : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void normalizesEveryTopic();
    void sampleIsAFixedPoint();
};

// Classic rich edit output, an empty text and a word processor's RTF become
// the layout;
// a second run changes nothing.
void TestNormalize::normalizesEveryTopic()
{
    QTemporaryDir dir;
    const QString in = dir.filePath("in.qlp");
    const QString once = dir.filePath("once.qlp");
    const QString twice = dir.filePath("twice.qlp");
    {
        QFile f(in);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(
            project({"{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss MS Sans Serif;}{\\f2\\fswiss "
                     "Arial;}}\r\n{\\colortbl\\red0\\green0\\blue0;}\r\n\\deflang1033\\pard\\plain"
                     "\\f2\\fs20 One \\plain\\f2\\fs20\\b two\r\n\\par }\r\n",
                     "", "{\\rtf1{\\fonttbl{\\f0 Times New Roman;}}\\qj\\f0 caf\\u233?}\r\n"}));
    }
    QCOMPARE(normalize(in, once), 0);
    QCOMPARE(
        readFile(once),
        project({kHead + "\\deflang1033\\pard\\plain\\f0\\fs20 One \\b two\r\n\\par }\r\n",
                 kHead + "\\deflang1033\\pard\\plain\\f0\\fs22 \r\n\\par }\r\n",
                 kHead.left(kHead.indexOf("}}")) +
                     "}{\\f2\\froman Times New Roman;}}\r\n{\\colortbl\\red0\\green0\\blue0;}\r\n"
                     "\\deflang1033\\pard\\plain\\f2\\fs24 caf\\'e9\r\n\\par }\r\n"}));
    QCOMPARE(normalize(once, twice), 0);
    // The second run must give exactly the bytes of the first.
    QCOMPARE(readFile(twice), readFile(once));
}

void TestNormalize::sampleIsAFixedPoint()
{
    const QString sample = QStringLiteral(QUILLORY_EXAMPLES "/guide.qlp");
    // The test is skipped, not failed, when the examples folder holds no sample project.
    if (!QFile::exists(sample))
        QSKIP("no sample project");
    QTemporaryDir dir;
    QCOMPARE(normalize(sample, dir.filePath("once.qlp")), 0);
    QCOMPARE(normalize(dir.filePath("once.qlp"), dir.filePath("twice.qlp")), 0);
    // The second output is compared with the first, not with the sample, which may be in another
    // layout.
    QCOMPARE(readFile(dir.filePath("twice.qlp")), readFile(dir.filePath("once.qlp")));
}

QTEST_MAIN(TestNormalize)
#include "tst_normalize.moc"
