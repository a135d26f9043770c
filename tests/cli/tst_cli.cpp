#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

namespace
{

struct Run {
    int exitCode;
    QByteArray err;
};

Run runCli(const QStringList& args)
{
    QProcess p;
    p.start(QStringLiteral(QUILLORY_CLI), args);
    p.waitForFinished(-1);
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardError()};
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

QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
