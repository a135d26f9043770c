/*
 * Runs the command-line build program, whose path comes from the QUILLORY_CLI macro, as a child
 * process on the sample project and checks its exit status, its standard error and the files it
 * writes. exitStatus takes each row's arguments, swaps "@" for a folder under a fresh temporary
 * directory, and expects the row's status and a piece of the stderr text. Rows that are not usage
 * errors must also leave the exported project behind. logInOrder gives the sample project
 * thousands of unresolvable links and a shell-script compiler that prints one line and fails, then
 * checks the order of the lines on stderr.
 */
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
    void logInOrder();
};

void TestHtmlCli::exitStatus_data()
{
    QTest::addColumn<QStringList>("args"); // after the project; "@" is the output folder
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("stderrHas");
    // With no compiler named, the export alone succeeds with status 0.
    QTest::newRow("export") << QStringList{"--html", "@"} << 0
                            << QStringLiteral("Quillory HTML Export");
    QTest::newRow("compiler reports failure")
        << QStringList{"--html", "@", "--compiler", "/bin/false"} << 1
        << QStringLiteral("reported failure");
    // /bin/true exits with success yet writes no .chm, and that still gives status 1 and an error
    // naming ".chm".
    QTest::newRow("compiler writes no chm")
        << QStringList{"--html", "@", "--compiler", "/bin/true"} << 1 << QStringLiteral(".chm");
    QTest::newRow("compiler missing")
        << QStringList{"--html", "@", "--compiler", "/nonexistent/hhc"} << 1
        << QStringLiteral("cannot start");
    // --html with nothing after it is a usage error with status 2; exitStatus then skips the file
    // checks.
    QTest::newRow("folder missing")
        << QStringList{"--html"} << 2 << QStringLiteral("--html needs a folder");
}

void TestHtmlCli::exitStatus()
{
    QFETCH(QStringList, args);
    QTemporaryDir dir;
    const QString out = dir.filePath(QStringLiteral("out"));
    // The pattern matches only an argument that is exactly "@", so only the folder slot is
    // replaced.
    args.replaceInStrings(QRegularExpression(QStringLiteral("^@$")), out);
    QProcess cli;
    cli.start(QStringLiteral(QUILLORY_CLI),
              QStringList{QStringLiteral(QUILLORY_EXAMPLES "/guide.qlp")} + args);
    QVERIFY(cli.waitForFinished(-1));
    const QString err = QString::fromLocal8Bit(cli.readAllStandardError());
    QTEST(cli.exitCode(), "status");
    QFETCH(QString, stderrHas);
    // On failure the whole stderr text is printed.
    QVERIFY2(err.contains(stderrHas), qPrintable(err));
    // A failing compiler runs after the export, so status 1 still leaves guide.hhp and the page of
    // topic 10 in the folder.
    if (cli.exitCode() != 2) {
        QVERIFY(QFileInfo::exists(out + QStringLiteral("/guide.hhp")));
        QVERIFY(QFileInfo::exists(out + QStringLiteral("/help10.html")));
    }
}

// The export's log reaches stderr whole and in order, however many lines it
// has, then the compiler's output and the closing message; a character above
// ASCII in the local encoding.
void TestHtmlCli::logInOrder()
{
    QFile guide(QStringLiteral(QUILLORY_EXAMPLES "/guide.qlp"));
    QVERIFY(guide.open(QIODevice::ReadOnly));
    QByteArray project = guide.readAll();
    QByteArray links;
    QStringList expected;
    // There are 3000 unresolvable links, each expected as its own log line in the same order, so a
    // log this long must come through whole.
    for (int i = 0; i < 3000; ++i) {
        links += "[link=nosuch" + QByteArray::number(i) + "] ";
        expected << QStringLiteral("Unable to resolve link \"nosuch%1\" in topic #10").arg(i);
    }
    // An RTF hex escape, expected back in the log as "é" once the output is decoded in the local
    // encoding.
    links += "[link=caf\\'e9]";
    expected << QStringLiteral("Unable to resolve link \"caf\u00e9\" in topic #10");
    // The insertion point is the first paragraph end after the [TOPICS] header, inside the topic
    // that the log lines name as #10; the links go in before it as a new paragraph.
    const qsizetype end = project.indexOf("\r\n\\par }\r\n", project.indexOf("[TOPICS]"));
    QVERIFY(end > 0);
    project.insert(end, "\r\n\\par " + links);

    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("many.qlp"));
    const QString compiler = dir.filePath(QStringLiteral("hhc"));
    QFile qlp(file), script(compiler);
    QVERIFY(qlp.open(QIODevice::WriteOnly) && qlp.write(project) == project.size());
    qlp.close();
    QVERIFY(script.open(QIODevice::WriteOnly));
    // The compiler script writes one line to stderr and exits with 1, so the build ends with
    // status 1.
    script.write("#!/bin/sh\necho compiler-says >&2\nexit 1\n");
    script.close();
    QVERIFY(script.setPermissions(script.permissions() | QFileDevice::ExeOwner));

    QProcess cli;
    cli.start(QStringLiteral(QUILLORY_CLI), {file, QStringLiteral("--html"),
                                             dir.filePath(QStringLiteral("out")),
                                             QStringLiteral("--compiler"), compiler});
    QVERIFY(cli.waitForFinished(-1));
    QCOMPARE(cli.exitCode(), 1);
    const QStringList lines =
        QString::fromLocal8Bit(cli.readAllStandardError()).split(QLatin1Char('\n'));
    // A value above 0 also requires some line, such as the export's header, to come before the
    // first expected one.
    const qsizetype first = lines.indexOf(expected.first());
    QVERIFY(first > 0);
    QCOMPARE(lines.mid(first, expected.size()), expected);
    const QStringList after = lines.mid(first + expected.size());
    QVERIFY2(after.indexOf(QStringLiteral("compiler-says")) >= 0, qPrintable(after.join('|')));
    // The compiler's line must come before the closing failure message.
    QVERIFY(after.indexOf(QStringLiteral("compiler-says")) <
            after.indexOf(QStringLiteral("quillory-build: the HTML Help compiler reported failure")));
}

QTEST_GUILESS_MAIN(TestHtmlCli)
#include "tst_htmlcli.moc"
