/*
 * Runs the quillory-build program as a child process and checks its exit code, its standard error
 * and output, and the files it leaves behind. The cases cover bad arguments, unreadable projects,
 * folders, pipes and devices at input or output paths, converted line ends, failed writes and the
 * --check report. runCli is the usual way in, and readFile, writeFile, sample and entries compare
 * bytes and folder listings against the bundled guide.qlp example. Each *_data table feeds the
 * test of the same name, row by row. Each test works in its own QTemporaryDir, so a listing with
 * nothing extra shows the program wrote no stray files.
 */
#include "platform/outputfile.h"
#include "specialfiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <cstring>

namespace
{

// The outcome of one run of the program, filled in by runCli; tests compare its fields with exact
// bytes.
struct Run {
    int exitCode; // -1: crashed; -2: still running after a minute (killed)
    // Everything the program wrote to standard error, raw; expected messages are built with line()
    // so the prefix and final newline match.
    QByteArray err;
    // Everything the program wrote to standard output, raw; --help, --version and --check report
    // here.
    QByteArray out;
};

// Runs quillory-build; a run that hangs (on a pipe, say) is ended and fails.
Run runCli(const QStringList& args, const QString& workingFolder = QString())
{
    // A fresh process per call, so no output or state carries over from one run to the next.
    QProcess p;
    if (!workingFolder.isEmpty())
        p.setWorkingDirectory(workingFolder);
    // QUILLORY_CLI is a string macro given at build time; pasting it into QStringLiteral needs it
    // to be a literal.
    p.start(QStringLiteral(QUILLORY_CLI), args);
    // The wait is 60000 ms, one minute. waitForFinished also returns false when the program fails
    // to start, so that case comes back as -2 as well.
    if (!p.waitForFinished(60000)) {
        p.kill();
        // Waits without limit after the kill so the process has ended before its remaining output
        // is read and before the QProcess is destroyed.
        p.waitForFinished(-1);
        return {-2, p.readAllStandardError(), p.readAllStandardOutput()};
    }
    // After a crash the exit code means nothing, so -1 is reported in its place, matching the
    // field's comment.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, p.readAllStandardError(),
            p.readAllStandardOutput()};
}

// An unopenable or missing file reads as empty bytes, so a comparison cannot tell it from an empty
// file; tests that care also check the folder listing.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only when the file opened and every byte was written; WriteOnly truncates any file already
// there.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// The bytes of the bundled example project, the reference for the round-trip and line-end tests.
QByteArray sample()
{
    return readFile(QStringLiteral(QUILLORY_EXAMPLES "/guide.qlp"));
}

// AllEntries with System also lists pipes, devices and broken links, so a special file left behind
// shows up. Hidden names are not listed, since QDir::Hidden is not set. Sorting by name keeps
// comparisons with expected lists stable.
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::System,
                                  QDir::Name);
}

// One expected line of standard error: the program's prefix, the message in the local 8-bit
// encoding, and a newline.
QByteArray line(const QString& message)
{
    return "quillory-build: " + message.toLocal8Bit() + '\n';
}

} // namespace

class TestCli : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void saveReproducesSample();
    void helpAndVersion();
    void usage_data();
    void usage();
    void failures_data();
    void failures();
    void check_data();
    void check();
    void projectThatIsNotAFile_data();
    void projectThatIsNotAFile();
    void saveReadsAnyLineEnds_data();
    void saveReadsAnyLineEnds();
    void saveRefusesWhatIsNotAFile_data();
    void saveRefusesWhatIsNotAFile();
    void buildsNeverWriteTheProject_data();
    void buildsNeverWriteTheProject();
    void outputsReplaceLinks_data();
    void outputsReplaceLinks();
    void outputsRefuseWhatIsNotAFile_data();
    void outputsRefuseWhatIsNotAFile();
    void writeErrorsGiveTheReason_data();
    void writeErrorsGiveTheReason();
};

// Loads the example and saves it again; the saved bytes must equal the original byte for byte,
// with nothing on standard error.
void TestCli::saveReproducesSample()
{
    QTemporaryDir dir;
    const QString sample = QStringLiteral(QUILLORY_EXAMPLES "/guide.qlp");
    const QString out = dir.filePath(QStringLiteral("out.qlp"));
    const Run r = runCli({sample, QStringLiteral("--save"), out});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.err, QByteArray());
    QCOMPARE(readFile(out), readFile(sample));
    // The action may come first.
    const QString first = dir.filePath(QStringLiteral("first.qlp"));
    // The same save with --save and its file name placed before the project argument.
    QCOMPARE(runCli({QStringLiteral("--save"), first, sample}).exitCode, 0);
    QCOMPARE(readFile(first), readFile(sample));
}

void TestCli::helpAndVersion()
{
    // Help goes to standard output with exit code 0, starting with the usage line.
    Run r = runCli({QStringLiteral("--help")});
    QCOMPARE(r.exitCode, 0);
    QVERIFY(r.out.startsWith("usage: quillory-build PROJECT.qlp ACTION"));
    QVERIFY(r.out.contains("--version"));
    // x.qlp does not exist, so a zero exit shows --version is answered without reading the
    // project.
    r = runCli({QStringLiteral("x.qlp"), QStringLiteral("--version")});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.out, QByteArray("quillory-build " QUILLORY_VERSION "\n"));
}

// Each row gives an argument list and the message expected before " (see --help)"; every row must
// end with exit code 2.
void TestCli::usage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    const QString p = QStringLiteral("p.qlp");
    QTest::newRow("nothing") << QStringList{} << QStringLiteral("no project file given");
    QTest::newRow("no action") << QStringList{p} << QStringLiteral("nothing to do");
    QTest::newRow("unknown option") << QStringList{p, "--frobnicate"}
                                    << QStringLiteral("unknown option --frobnicate");
    // The option here is "--" plus 70 x's, 72 characters. The message quotes "--" and only 57 x's,
    // then "...".
    QTest::newRow("long unknown option")
        << QStringList{p, "--" + QString(70, 'x')}
        << "unknown option --" + QString(57, 'x') + QStringLiteral("...");
    QTest::newRow("operand missing") << QStringList{p, "--save"}
                                     << QStringLiteral("--save needs a file name");
    // An empty operand is reported as missing, the same as no operand at all.
    QTest::newRow("empty file name") << QStringList{p, "--save", ""}
                                     << QStringLiteral("--save needs a file name");
    QTest::newRow("empty folder name") << QStringList{p, "--html", ""}
                                       << QStringLiteral("--html needs a folder");
    // An empty project name is a usage error of its own, not a failure to read a file.
    QTest::newRow("empty project name") << QStringList{"", "--save", "x.qlp"}
                                        << QStringLiteral("the project file name is empty");
    QTest::newRow("two projects") << QStringList{p, "q.qlp", "--save", "x.qlp"}
                                  << QStringLiteral("unexpected argument 'q.qlp'; one project at "
                                                    "a time");
    QTest::newRow("second action") << QStringList{p, "--save", "x.qlp", "--html", "out"}
                                   << QStringLiteral("--save and --html: one action at a time");
    // The action may also come before the project, as here; giving it twice is still refused.
    QTest::newRow("action repeated") << QStringList{"--winhelp", "a", p, "--winhelp", "b"}
                                     << QStringLiteral("--winhelp given more than once");
    // --compiler is accepted only next to a build action; with --save it is a usage error.
    QTest::newRow("compiler for a save") << QStringList{p, "--save", "x.qlp", "--compiler", "c"}
                                         << QStringLiteral("--compiler serves --winhelp or "
                                                           "--html only");
    QTest::newRow("compiler missing") << QStringList{p, "--html", "out", "--compiler"}
                                      << QStringLiteral("--compiler needs a program");
}

// Runs inside an empty temporary folder, so relative names such as p.qlp or x.qlp would be created
// there if the program wrote anything.
void TestCli::usage()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const Run r = runCli(args, dir.path());
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.err, line(message + QStringLiteral(" (see --help)")));
    // The folder is still empty afterwards: an argument error stops the program before any file is
    // written.
    QCOMPARE(entries(dir.path()), QStringList{});
}

// %1 in a message stands for the project path and is filled in by failures(); an empty project
// cell means no file is created.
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
    // A NUL in the value is shown, and the message goes on after it.
    QTest::newRow("NUL in a value")
        << QByteArray("[PROJECT]\r\n12\r\nERROR=o\0n\r\n[TOPICS]\r\n", 32)
        << QStringList{QStringLiteral("--save"), QStringLiteral("x.qlp")}
        << QByteArray("cannot read project %1: 'o\\x00n' is not a valid integer value");
    // A value of 5000 sevens followed by x is quoted as 57 sevens and "...", the same cut as the
    // long unknown option in usage_data.
    QTest::newRow("long value")
        << "[PROJECT]\r\n12\r\n[TOPICS]\r\nC=" + QByteArray(5000, '7') + "x\r\n~\r\n"
        << QStringList{QStringLiteral("--save"), QStringLiteral("x.qlp")}
        << "cannot read project %1: '" + QByteArray(57, '7') + "...' is not a valid integer value";
    // A file that does not look like a project gives a message naming it in quotes, without the
    // "cannot read project" prefix.
    QTest::newRow("not a project file")
        << QByteArray("{\\rtf1 just a document}\r\n")
        << QStringList{QStringLiteral("--html"), QStringLiteral("out")}
        << QByteArray("'%1' is not a Quillory project file");
    // With a real project file present, an unknown option still gets the usage message and exit
    // code 2.
    QTest::newRow("unknown option")
        << QByteArray("[PROJECT]\r\n") << QStringList{QStringLiteral("--frobnicate")}
        << QByteArray("unknown option --frobnicate (see --help)");
    QTest::newRow("operand missing")
        << QByteArray("[PROJECT]\r\n") << QStringList{QStringLiteral("--save")}
        << QByteArray("--save needs a file name (see --help)");
    // --check must stand alone; pairing it with --save is a usage error.
    QTest::newRow("check with another action")
        << QByteArray("[PROJECT]\r\n")
        << QStringList{QStringLiteral("--check"), QStringLiteral("--save"), QStringLiteral("x.qlp")}
        << QByteArray("--check goes with no other action (see --help)");
}

// The project is written as p.qlp in a temporary folder, and the program runs with that folder as
// its working directory.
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
    // The project path comes first and the options after it.
    const Run r = runCli(QStringList{path} + options, dir.path());
    QCOMPARE(r.exitCode, 2);
    // One line naming the problem (and the file, when it is the project).
    QCOMPARE(r.err,
             "quillory-build: " + QString::fromLatin1(message).arg(path).toLocal8Bit() + '\n');
    // Only the project file may remain, and nothing at all when there was none, so x.qlp and any
    // output folder were never created.
    QCOMPARE(entries(dir.path()),
             project.isEmpty() ? QStringList{} : QStringList{QStringLiteral("p.qlp")});
}

void TestCli::projectThatIsNotAFile_data()
{
    // Each row creates one kind of special entry at the project's path, with the words the message
    // should use for it.
    QTest::addColumn<SpecialFile>("kind");
    QTest::addColumn<QString>("what");
    QTest::newRow("folder") << SpecialFile::Folder << QStringLiteral("a folder");
    QTest::newRow("pipe") << SpecialFile::Pipe << QStringLiteral("a pipe");
    QTest::newRow("device") << SpecialFile::Device << QStringLiteral("a device");
}

// Said as it is, rather than "no such file"; a pipe is never opened.
void TestCli::projectThatIsNotAFile()
{
    QFETCH(SpecialFile, kind);
    QFETCH(QString, what);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("guide.qlp"));
    // makeSpecialFile returns a reason when this system cannot create that kind of entry, and the
    // row is then skipped rather than failed.
    if (const QString why = makeSpecialFile(path, kind); !why.isEmpty())
        QSKIP(qPrintable(why));
    // If the program opened the pipe for reading it would block, and runCli would report -2 after
    // a minute instead of exit code 2.
    const Run r = runCli({path, QStringLiteral("--save"), dir.filePath(QStringLiteral("x.qlp"))});
    QCOMPARE(r.exitCode, 2);
    QCOMPARE(r.err, line(QStringLiteral("cannot read project %1: it is %2, not a file")
                             .arg(path, what)));
}

void TestCli::saveReadsAnyLineEnds_data()
{
    // The example's CR LF line ends are replaced by each of these before it is saved.
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::newRow("LF") << QByteArray("\n");
    QTest::newRow("CR") << QByteArray("\r");
}

// A checkout that converted the line ends: the project reads whole and is
// written back with CR LF, byte for byte the original.
void TestCli::saveReadsAnyLineEnds()
{
    QFETCH(QByteArray, lineEnd);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("guide.qlp"));
    // For example, "A\r\nB" becomes "A\nB" in the LF row and "A\rB" in the CR row.
    QVERIFY(writeFile(path, sample().replace("\r\n", lineEnd)));
    // Saves over the very file it reads, so the whole project must be read before the file is
    // written.
    const Run r = runCli({path, QStringLiteral("--save"), path});
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(r.err, QByteArray());
    // The result equals the unconverted example, so every line end is written back as CR LF.
    QCOMPARE(readFile(path), sample());
}

void TestCli::saveRefusesWhatIsNotAFile_data()
{
    QTest::addColumn<SpecialFile>("kind");
    QTest::addColumn<QString>("what");
    QTest::addColumn<QString>("action");
    QTest::newRow("save onto a device") << SpecialFile::Device << "a device" << "--save";
    QTest::newRow("save onto a pipe") << SpecialFile::Pipe << "a pipe" << "--save";
    // --normalize writes to a target file like --save and is refused in the same way.
    QTest::newRow("normalize onto a device") << SpecialFile::Device << "a device" << "--normalize";
    QTest::newRow("save onto a folder") << SpecialFile::Folder << "a folder" << "--save";
}

void TestCli::saveRefusesWhatIsNotAFile()
{
    QFETCH(SpecialFile, kind);
    QFETCH(QString, what);
    QFETCH(QString, action);
    QTemporaryDir dir;
    const QString target = dir.filePath(QStringLiteral("target"));
    if (const QString why = makeSpecialFile(target, kind); !why.isEmpty())
        QSKIP(qPrintable(why));
    // Records what kind of entry stands at the target, to show afterwards that it was neither
    // replaced nor removed.
    const FileKind before = fileKindAt(target);
    const Run r = runCli({QStringLiteral(QUILLORY_EXAMPLES "/guide.qlp"), action, target});
    // Refusing a target is exit code 1, unlike the usage and read errors, which exit with 2.
    QCOMPARE(r.exitCode, 1);
    QCOMPARE(r.err, line(QStringLiteral("Cannot save to %1: it is %2, not a file").arg(target, what)));
    QCOMPARE(fileKindAt(target), before);
    // Only the target remains in the folder, so the save left no side file next to it.
    QCOMPARE(entries(dir.path()), QStringList{QStringLiteral("target")});
}

void TestCli::buildsNeverWriteTheProject_data()
{
    // The project is given the name of a file the build would write into the output folder, so
    // writing that output would overwrite the project.
    QTest::addColumn<QString>("name"); // the project's file name, in the output folder
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("message");
    QTest::newRow(".hhp") << "guide.hhp" << "--html" << "The export file %1 is the project file "
                                                        "itself; nothing was written";
    QTest::newRow(".hhk") << "guide.hhk" << "--html" << "The export file %1 is the project file "
                                                        "itself; nothing was written";
    QTest::newRow(".hhc") << "guide.hhc" << "--html" << "The export file %1 is the project file "
                                                        "itself; nothing was written";
    QTest::newRow(".chm") << "guide.chm" << "--html" << "The export file %1 is the project file "
                                                        "itself; nothing was written";
    QTest::newRow("a page") << "help30.html" << "--html"
                            << "The export file %1 is the project file itself; nothing was "
                               "written";
    // For --winhelp the message names which output clashes: the help project file or the topic
    // file.
    QTest::newRow(".hpj") << "guide.hpj" << "--winhelp" << "The help project file %1 is the "
                                                           "project file itself; nothing was "
                                                           "written";
    QTest::newRow(".rtf") << "guide.rtf" << "--winhelp" << "The topic file %1 is the project "
                                                           "file itself; nothing was written";
}

// "cd p; quillory-build guide.hhp --html ." must not turn the project into
// an [OPTIONS] file; it stops, naming the clash, before writing anything.
void TestCli::buildsNeverWriteTheProject()
{
    QFETCH(QString, name);
    QFETCH(QString, action);
    QFETCH(QString, message);
    QTemporaryDir dir;
    const QString project = dir.filePath(name);
    QVERIFY(writeFile(project, sample()));
    // The project is named relatively and the output folder is ".", so the two only meet once the
    // paths are resolved against the working folder.
    const Run r = runCli({name, action, QStringLiteral(".")}, dir.path());
    QCOMPARE(r.exitCode, 1);
    // endsWith allows for other lines written earlier on standard error; the clash must be the
    // last line.
    QVERIFY2(r.err.endsWith(line(message.arg(project))), r.err.constData());
    QCOMPARE(readFile(project), sample());
    // The project is unchanged and is the only entry left, so no output was written before the
    // build stopped.
    QCOMPARE(entries(dir.path()), QStringList{name});
}

void TestCli::outputsReplaceLinks_data()
{
    // Each row names an action and one of the files it writes into the output folder.
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("output");
    QTest::newRow("topic file") << "--winhelp" << "guide.rtf";
    QTest::newRow("help project file") << "--winhelp" << "guide.hpj";
    QTest::newRow("page") << "--html" << "help10.html";
    QTest::newRow("index") << "--html" << "guide.hhk";
}

// A link placed in the output folder at an output's name is replaced by the
// output; the file it led to, outside the folder, keeps its bytes.
void TestCli::outputsReplaceLinks()
{
    QFETCH(QString, action);
    QFETCH(QString, output);
    // Two folders, so the file the link points to lies outside the output folder.
    QTemporaryDir dir, outside;
    const QString precious = outside.filePath(QStringLiteral("precious"));
    QVERIFY(writeFile(precious, "keep me"));
    const QString out = dir.filePath(QStringLiteral("out"));
    QVERIFY(QDir().mkdir(out));
    // A link at the output's name, pointing to the file outside.
    QVERIFY(QFile::link(precious, out + QLatin1Char('/') + output));
    const Run r = runCli({QStringLiteral(QUILLORY_EXAMPLES "/guide.qlp"), action, out});
    QCOMPARE(r.exitCode, 0);
    // The file behind the link keeps its bytes, so the build did not write through the link.
    QCOMPARE(readFile(precious), QByteArray("keep me"));
    // A regular file now stands at the output's name, in place of the link.
    QCOMPARE(fileKindAt(out + QLatin1Char('/') + output), FileKind::Regular);
    // More than 100 bytes shows a real output was written, not an empty file.
    QVERIFY(readFile(out + QLatin1Char('/') + output).size() > 100);
}

void TestCli::outputsRefuseWhatIsNotAFile_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("output");
    QTest::addColumn<SpecialFile>("kind");
    QTest::addColumn<QString>("what");
    QTest::newRow("pipe as a page") << "--html" << "help30.html" << SpecialFile::Pipe << "a pipe";
    QTest::newRow("device as the index") << "--html" << "guide.hhk" << SpecialFile::Device
                                         << "a device";
    QTest::newRow("pipe as the topic file") << "--winhelp" << "guide.rtf" << SpecialFile::Pipe
                                            << "a pipe";
    QTest::newRow("folder as the help project file")
        << "--winhelp" << "guide.hpj" << SpecialFile::Folder << "a folder";
}

// The build stops with a message instead of blocking on a pipe or writing
// to a device; what stands there stays.
void TestCli::outputsRefuseWhatIsNotAFile()
{
    QFETCH(QString, action);
    QFETCH(QString, output);
    QFETCH(SpecialFile, kind);
    QFETCH(QString, what);
    QTemporaryDir dir;
    // The special entry stands at the very name the build would write into the output folder,
    // which is the temporary folder itself.
    const QString special = dir.filePath(output);
    if (const QString why = makeSpecialFile(special, kind); !why.isEmpty())
        QSKIP(qPrintable(why));
    const FileKind before = fileKindAt(special);
    const Run r = runCli({QStringLiteral(QUILLORY_EXAMPLES "/guide.qlp"), action, dir.path()});
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.endsWith(
                 line(QStringLiteral("Cannot write %1: it is %2, not a file").arg(special, what))),
             r.err.constData());
    // The special entry is still of the same kind after the refusal.
    QCOMPARE(fileKindAt(special), before);
}

void TestCli::writeErrorsGiveTheReason_data()
{
    QTest::addColumn<QString>("action");
    // For --save this is the output file; for builds it is the output folder.
    QTest::addColumn<QString>("target"); // in the temporary folder
    QTest::addColumn<QString>("file");   // the file named in the message
    // The file named in the message also holds "old" bytes beforehand, to check that a failed
    // write leaves them alone.
    QTest::newRow("save") << "--save" << "out.qlp" << "out.qlp";
    QTest::newRow("winhelp") << "--winhelp" << "out" << "out/guide.rtf";
    QTest::newRow("html") << "--html" << "out" << "out/guide.hhc";
}

// A write that fails part-way says why, in the system's words (the limit on
// the size of a file stands in for a full disk), and the file that stood
// there keeps its bytes.
void TestCli::writeErrorsGiveTheReason()
{
#ifdef Q_OS_WIN
    // The test needs a POSIX shell and its ulimit command, so it does not run on Windows.
    QSKIP("needs a shell's file size limit");
#else
    QFETCH(QString, action);
    QFETCH(QString, target);
    QFETCH(QString, file);
    QTemporaryDir dir;
    // The out folder exists beforehand so the old file can be placed in it for the build rows.
    QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("out")));
    QVERIFY(writeFile(dir.filePath(file), "old"));
    // One block of 512 bytes at most; the signal ignored, so that write fails.
    QProcess p;
    p.setWorkingDirectory(dir.path());
    // trap '' XFSZ ignores the file-size signal, so exceeding the limit makes the write fail with
    // EFBIG instead of killing the program. ulimit -f 1 sets the limit, and exec "$@" replaces the
    // shell with the program. "sh" fills $0, so $@ holds only the program and its arguments.
    p.start(QStringLiteral("/bin/sh"),
            {QStringLiteral("-c"), QStringLiteral("trap '' XFSZ; ulimit -f 1; exec \"$@\""),
             QStringLiteral("sh"), QStringLiteral(QUILLORY_CLI),
             QStringLiteral(QUILLORY_EXAMPLES "/guide.qlp"), action, dir.filePath(target)});
    // Unlike runCli, this waits for the program directly, and a run that takes over a minute fails
    // the test.
    QVERIFY(p.waitForFinished(60000));
    const QByteArray err = p.readAllStandardError();
    QCOMPARE(p.exitCode(), 1);
    // The expected reason is the C library's own text for EFBIG, so the test does not depend on
    // the wording of one system.
    const QByteArray reason = QByteArray(std::strerror(EFBIG));
    QVERIFY2(err.endsWith(line(QStringLiteral("Cannot write file %1: %2")
                                   .arg(dir.filePath(file), QString::fromLocal8Bit(reason)))),
             err.constData());
    // The old file keeps its bytes although the new content could not be written in full.
    QCOMPARE(readFile(dir.filePath(file)), QByteArray("old"));
    const QStringList left = entries(QFileInfo(dir.filePath(file)).absolutePath());
    // No name containing ".new" may be left in the file's folder; on failure the listing is
    // printed.
    QVERIFY2(left.filter(QStringLiteral(".new")).isEmpty(), qPrintable(left.join(' ')));
#endif
}

void TestCli::check_data()
{
    // Each row gives the project, the options, the exit code and the exact report expected on
    // standard output.
    QTest::addColumn<QString>("project"); // empty: a one-topic project with a broken link
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QByteArray>("out");
    const QString sample = QStringLiteral(QUILLORY_EXAMPLES "/guide.qlp");
    // The report names the project by its file name only, although the full path is passed.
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
    // With --warnings-as-errors the report is the same, but one warning now gives exit code 1.
    QTest::newRow("warnings as errors")
        << sample << QStringList{QStringLiteral("--warnings-as-errors"), QStringLiteral("--check")}
        << 1 << sampleOut;
    // An empty project cell makes check() write a small project with a broken link.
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
    // The project has one topic with ID 10 whose body links to [href=99]. No topic has ID 99 and
    // the keywords are empty, which gives the two lines in brokenOut.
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
    // No working folder is set, since the project path is absolute in every row.
    const Run r = runCli(QStringList{project} + options);
    QCOMPARE(r.exitCode, exitCode);
    QCOMPARE(r.out, out);
    // The report goes to standard output only; standard error stays empty even when errors are
    // found.
    QCOMPARE(r.err, QByteArray());
}

// No GUI application is needed: every test only runs child processes and reads files.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
