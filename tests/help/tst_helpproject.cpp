// The program's own help project: it has a topic for every help context
// number the windows carry, its links and contents resolve, and it stays in
// the editor's layout. And the rules that pick the file, page and viewer.

#include "check/projectcheck.h"
#include "document/projectfile.h"
#include "editing/rtfreader.h"
#include "editing/rtfwriter.h"
#include "platform/ansicodec.h"
#include "platform/programhelp.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextDocument>

class TestHelpProject : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void everyHelpContextHasATopic();
    void everyTopicHasTitleAndKeywords();
    void linksAndContentsResolve();
    void topicsAreInTheEditorsLayout();
    void helpCall_data();
    void helpCall();
    void missingPageShowsTheContents();

private:
    QString m_path;
    TProjectData m_project;
};

void TestHelpProject::initTestCase()
{
    m_path = QStringLiteral(QUILLORY_SOURCE "/help/quillory.qlp");
    QCOMPARE(readProjectFile(m_path, m_project), QString());
    QVERIFY(m_project.Topics.Count() > 0);
}

void TestHelpProject::everyHelpContextHasATopic()
{
    // The numbers as the windows set them, read from the sources so that a
    // new window without a topic fails here.
    static const QRegularExpression setting(QStringLiteral(R"(HelpContextProperty,\s*(\d+)\))"));
    QSet<int> numbers{HelpContentsTopic};
    QDirIterator it(QStringLiteral(QUILLORY_SOURCE "/src"), {QStringLiteral("*.cpp")}, QDir::Files,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        for (const auto& m : setting.globalMatch(text))
            numbers.insert(m.captured(1).toInt());
    }
    // Those the main window's own parts carry, at least.
    for (int n : {10, 100, 120, 130, 970, 980})
        QVERIFY2(numbers.contains(n), qPrintable(QString::number(n)));
    for (int n : numbers)
        QVERIFY2(m_project.Topics.FindTopicByNumber(n) >= 0, qPrintable(QString::number(n)));
    QCOMPARE(m_project.DefaultTopic.bytes(), "qlry" + QByteArray::number(HelpContentsTopic));
}

void TestHelpProject::everyTopicHasTitleAndKeywords()
{
    for (int i = 0; i < m_project.Topics.Count(); ++i) {
        const TTopic& t = *m_project.Topics.Get(i);
        const QByteArray id = QByteArray::number(t.Number);
        QVERIFY2(!t.Title.bytes().trimmed().isEmpty(), id.constData());
        QVERIFY2(!t.Keywords.bytes().trimmed().isEmpty(), id.constData());
        QVERIFY2(!t.ContextString.bytes().isEmpty(), id.constData());
    }
}

void TestHelpProject::linksAndContentsResolve()
{
    const check::Result result = check::checkProject(m_project, m_path);
    QByteArray lines;
    for (const check::Problem& p : result.problems)
        lines += check::problemLine(p) + '\n';
    QVERIFY2(result.problems.empty(), lines.constData());

    // Every topic entry of the contents names a topic of the project.
    QFile cnt(QStringLiteral(QUILLORY_SOURCE "/help/quillory.cnt"));
    QVERIFY(cnt.open(QIODevice::ReadOnly));
    int entries = 0;
    for (QByteArray line : cnt.readAll().split('\n')) {
        line = line.trimmed();
        const qsizetype eq = line.indexOf('=');
        if (line.isEmpty() || line.startsWith(':') || eq < 0)
            continue;
        QByteArray target = line.mid(eq + 1);
        target = target.left(target.indexOf('>') < 0 ? target.size() : target.indexOf('>'));
        QVERIFY2(m_project.Topics.FindTopicByContext(target) >= 0, line.constData());
        ++entries;
    }
    QVERIFY(entries >= m_project.Topics.Count());
}

void TestHelpProject::topicsAreInTheEditorsLayout()
{
    // What the editor would store after showing each topic: the same bytes,
    // so that opening the help project in Quillory changes nothing.
    for (int i = 0; i < m_project.Topics.Count(); ++i) {
        const TTopic& t = *m_project.Topics.Get(i);
        QTextDocument text;
        rtf::read(t.Text, &text);
        QVERIFY2(rtf::write(text) == t.Text, QByteArray::number(t.Number).constData());
    }
}

void TestHelpProject::helpCall_data()
{
    QTest::addColumn<bool>("windows");
    QTest::addColumn<QString>("hlp");
    QTest::addColumn<QString>("chm");
    QTest::addColumn<QString>("viewer"); // the CHM viewer on the PATH, or none
    QTest::addColumn<int>("context");
    QTest::addColumn<QStringList>("call"); // program, then arguments

    const QString hlp = QStringLiteral("/p/Quillory.hlp");
    const QString chm = QStringLiteral("/s/help/quillory.chm");
    QTest::newRow("winhelp at a topic")
        << true << hlp << chm << QString() << 120
        << QStringList{"winhlp32.exe", "-n", "120", QDir::toNativeSeparators(hlp)};
    QTest::newRow("winhelp contents") << true << hlp << chm << QString() << 0
                                      << QStringList{"winhlp32.exe", QDir::toNativeSeparators(hlp)};
    QTest::newRow("chm in hh at a topic")
        << true << QString() << chm << QString() << 80
        << QStringList{"hh.exe", QDir::toNativeSeparators(chm) + "::/help80.html"};
    QTest::newRow("chm in hh, contents") << true << QString() << chm << QString() << 0
                                         << QStringList{"hh.exe", QDir::toNativeSeparators(chm)};
    QTest::newRow("hlp is for windows only")
        << false << hlp << chm << "xchm" << 10
        << QStringList{"/usr/bin/xchm", "file:" + chm + "#xchm:/help10.html"};
    QTest::newRow("xchm contents")
        << false << QString() << chm << "xchm" << 0 << QStringList{"/usr/bin/xchm", chm};
    QTest::newRow("kchmviewer gets the file") << false << QString() << chm << "kchmviewer" << 10
                                              << QStringList{"/usr/bin/kchmviewer", chm};
}

void TestHelpProject::helpCall()
{
    QFETCH(bool, windows);
    QFETCH(QString, hlp);
    QFETCH(QString, chm);
    QFETCH(QString, viewer);
    QFETCH(int, context);
    QFETCH(QStringList, call);
    const ProgramHelpFiles files{hlp, chm, QString()};
    const auto found = programHelpCall(
        files, context, windows ? HelpPlatform::Windows : HelpPlatform::Other,
        [&](const QString& name) { return name == viewer ? "/usr/bin/" + name : QString(); });
    QVERIFY(found);
    QCOMPARE(QStringList{found->program} + found->arguments, call);
}

void TestHelpProject::missingPageShowsTheContents()
{
    // Without a CHM viewer or a .chm: the page in the browser; a number
    // without a page of its own shows the contents; no pages, no call.
    QTemporaryDir dir;
    const auto none = [](const QString&) { return QString(); };
    QVERIFY(!programHelpCall(findProgramHelp(dir.path()), 10, HelpPlatform::Other, none));
    QDir(dir.path()).mkpath(QStringLiteral("help"));
    for (const char* page : {"help1.html", "help10.html"}) {
        QFile f(dir.filePath(QStringLiteral("help/") + QLatin1String(page)));
        QVERIFY(f.open(QIODevice::WriteOnly));
    }
    const ProgramHelpFiles files = findProgramHelp(dir.path());
    QVERIFY(files.chmFile.isEmpty());
    for (const HelpPlatform platform : {HelpPlatform::Other, HelpPlatform::Windows}) {
        const auto page = programHelpCall(files, 10, platform, none);
        QVERIFY(page);
        QCOMPARE(page->program, QString());
        QCOMPARE(page->arguments, QStringList{dir.filePath(QStringLiteral("help/help10.html"))});
        const auto other = programHelpCall(files, 4242, platform, none);
        QVERIFY(other);
        QCOMPARE(other->arguments, QStringList{dir.filePath(QStringLiteral("help/help1.html"))});
    }
}

QTEST_GUILESS_MAIN(TestHelpProject)
#include "tst_helpproject.moc"
