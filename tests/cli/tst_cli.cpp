#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace
{

struct Run {
    int exitCode;
    QByteArray err;
    QByteArray out;
};

Run runCli(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(QUILLORY_CLI), args);
    p.waitForFinished(-1);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardError(),
            p.readAllStandardOutput()};
}

QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

class TestCli : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void saveReproducesSample();
    void failures_data();
    void failures();
    void check_data();
    void check();
};

void TestCli::saveReproducesSample()
{
    QTemporaryDir dir;
    const QString sample = QStringLiteral(QUILLORY_EXAMPLES "/guide.qlp");
    const QString out = dir.filePath(QStringLiteral("out.qlp"));
    const Run r = runCli({sample, QStringLiteral("--save"), out});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(readFile(out), readFile(sample));
}

void TestCli::failures_data()
{
    QTest::addColumn<QByteArray>("project"); // file contents; empty: no file
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QByteArray>("message");
    QTest::newRow("missing project")
        << QByteArray() << QStringList{QStringLiteral("--save"), QStringLiteral("x.qlp")}
        << QByteArray("cannot read project %1: no such file");
    QTest::newRow("unreadable project")
        << QByteArray("[PROJECT]\r\n12\r\nERROR=on\r\n[TOPICS]\r\n")
        << QStringList{QStringLiteral("--save"), QStringLiteral("x.qlp")}
        << QByteArray("cannot read project %1: 'on' is not a valid integer value");
    QTest::newRow("unknown option")
        << QByteArray("[PROJECT]\r\n") << QStringList{QStringLiteral("--frobnicate")}
        << QByteArray("unknown option --frobnicate (see --help)");
    QTest::newRow("operand missing")
        << QByteArray("[PROJECT]\r\n") << QStringList{QStringLiteral("--save")}
        << QByteArray("--save needs a file name (see --help)");
    QTest::newRow("check with another action")
        << QByteArray("[PROJECT]\r\n")
        << QStringList{QStringLiteral("--check"), QStringLiteral("--save"), QStringLiteral("x.qlp")}
        << QByteArray("--check goes with no other action (see --help)");
}

void TestCli::failures()
{
    QFETCH(QByteArray, project);
    QFETCH(QStringList, options);
    QFETCH(QByteArray, message);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.qlp"));
    if (!project.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(project);
    }
    const Run r = runCli(QStringList{path} + options);
    QCOMPARE(r.exitCode, 2);
    // One line naming the problem (and the file, when it is the project).
    QCOMPARE(r.err,
             "quillory-build: " + QString::fromLatin1(message).arg(path).toLocal8Bit() + '\n');
    QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("x.qlp"))));
}

void TestCli::check_data()
{
    QTest::addColumn<QString>("project"); // empty: a one-topic project with a broken link
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    const QString sample = QStringLiteral(QUILLORY_EXAMPLES "/guide.qlp");
    const QByteArray sampleOut =
        "guide.qlp:110: warning: topic is in no contents entry and no link "
        "leads to it (Questions and answers (draft))\n"
        "guide.qlp: 0 errors, 1 warning\n";
    const QByteArray brokenOut =
        "p.qlp:10: warning: topic has no keywords (One)\n"
        "p.qlp:10: error: link \"[href=99]\": no topic has the ID 99 (One)\n"
        "p.qlp: 1 error, 1 warning\n";
    QTest::newRow("warnings only")
        << sample << QStringList{QStringLiteral("--check")} << 0 << sampleOut;
    QTest::newRow("warnings as errors")
        << sample << QStringList{QStringLiteral("--warnings-as-errors"), QStringLiteral("--check")}
        << 1 << sampleOut;
    QTest::newRow("an error") << QString() << QStringList{QStringLiteral("--check")} << 1
                              << brokenOut;
}

void TestCli::check()
{
    QFETCH(QString, project);
    QFETCH(QStringList, options);
    QFETCH(int, exitCode);
    QFETCH(QByteArray, out);
    QTemporaryDir dir;
    if (project.isEmpty()) {
        project = dir.filePath(QStringLiteral("p.qlp"));
        QFile f(project);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("[PROJECT]\r\n12\r\nTITLE=\r\nHELP=\r\nCNT=\r\nCOPYRIGHT=\r\nCITATION=\r\n"
                "CONTENTS=\r\nCOMPRESS=0\r\nERROR=1\r\nSHOW=1\r\nINCLUDE=\r\nEXCLUDE=\r\n"
                "TEMPLATE=\r\nHTMLPATH=\r\n[WINDOWS]\r\n0\r\n[CONFIG]\r\n0\r\n[BMPROOTS]\r\n0\r\n"
                "[FILES]\r\n0\r\n[TOPICS]\r\nC=10\r\nA=one\r\nT=One\r\nK=\r\nO=\r\nB=\r\nS=\r\n"
                "W=\r\nM=\r\nX=\r\n{\\rtf1 See [href=99]}\r\n~\r\n");
    }
    const Run r = runCli(QStringList{project} + options);
    QCOMPARE(r.exitCode, exitCode);
    QCOMPARE(r.out, out);
    QCOMPARE(r.err, QByteArray());
}

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
