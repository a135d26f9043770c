#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

class TestHtmlCli : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void exitStatus_data();
    void exitStatus();
};

void TestHtmlCli::exitStatus_data()
{
    QTest::addColumn<QStringList>("args"); // after the project; "@" is the output folder
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("stderrHas");
    QTest::newRow("export") << QStringList{"--html", "@"} << 0
                            << QStringLiteral("Quillory HTML Export");
    QTest::newRow("compiler reports failure")
        << QStringList{"--html", "@", "--compiler", "/bin/false"} << 1
        << QStringLiteral("reported failure");
    QTest::newRow("compiler writes no chm")
        << QStringList{"--html", "@", "--compiler", "/bin/true"} << 1 << QStringLiteral(".chm");
    QTest::newRow("compiler missing")
        << QStringList{"--html", "@", "--compiler", "/nonexistent/hhc"} << 1
        << QStringLiteral("cannot start");
    QTest::newRow("folder missing")
        << QStringList{"--html"} << 2 << QStringLiteral("--html needs a folder");
}

void TestHtmlCli::exitStatus()
{
    QFETCH(QStringList, args);
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    args.replaceInStrings(QRegularExpression(QStringLiteral("^@$")), out);
    QProcess cli;
    cli.start(QStringLiteral(QUILLORY_CLI),
              QStringList{QStringLiteral(QUILLORY_EXAMPLES "/guide.qlp")} + args);
    QVERIFY(cli.waitForFinished(-1));
    const QString err = QString::fromLocal8Bit(cli.readAllStandardError());
    QTEST(cli.exitCode(), "status");
    QFETCH(QString, stderrHas);
    QVERIFY2(err.contains(stderrHas), qPrintable(err));
    if (cli.exitCode() != 2) {
        QVERIFY(QFileInfo::exists(out + QStringLiteral("/guide.hhp")));
        QVERIFY(QFileInfo::exists(out + QStringLiteral("/help10.html")));
    }
}

QTEST_GUILESS_MAIN(TestHtmlCli)
#include "tst_htmlcli.moc"
