/*
 * Runs the HTML Help compiler on a .hhp project and decides success from three facts: the program
 * started, no failure was reported, and a .chm newer than the start time exists. runCapturing is
 * the default runner, and a caller may pass another of the same shape. The compiler's log file
 * beside the .hhp is preferred over captured output, and it is deleted once read.
 */
#include "htmlcompile.h"

#include "platform/ansicodec.h"
#include "platform/process.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

namespace
{

bool isHhc(const QString& compilerPath)
{
    // Only the file name is compared, ignoring case, so "C:\Tools\HHC.EXE" matches but "hhc"
    // without the extension does not.
    return QFileInfo(compilerPath)
               .fileName()
               .compare(QLatin1String("hhc.exe"), Qt::CaseInsensitive) == 0;
}

} // namespace

CompilerRun runCapturing(const QString& program, const QString& workingFolder,
                         const QStringList& arguments)
{
    // The platform launcher lets the output through to the console; the
    // compiler's log is its output here, so this run keeps it.
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    // The compiler gets end of input at once, so a prompt cannot stall the unlimited wait below.
    process.setStandardInputFile(QProcess::nullDevice());
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    CompilerRun run;
    if (!setProgramAndArguments(process, program, arguments))
        return run;
    process.start();
    if (!process.waitForStarted(-1))
        return run;
    run.started = true;
    process.waitForFinished(-1);
    run.output = process.readAll();
    run.crashed = process.exitStatus() != QProcess::NormalExit;
    run.exitCode = process.exitCode();
    return run;
}

HtmlCompileResult CompileHtmlProject(const QString& compilerPath, const QString& hhpPath,
                                     LogSink& log, const RunCapturing& run)
{
    const QFileInfo hhp(hhpPath);
    const QDir folder = hhp.absoluteDir();
    const QString base = hhp.completeBaseName();
    const QString logPath = folder.filePath(base + QStringLiteral(".log"));
    HtmlCompileResult result;
    result.chmPath = folder.filePath(base + QStringLiteral(".chm"));
    QFile::remove(logPath); // a log left from an earlier run is not this run's

    // Two seconds are taken off so that a .chm whose stored time is rounded down (some file
    // systems keep two-second steps) still counts as this run's.
    const QDateTime started = QDateTime::currentDateTimeUtc().addSecs(-2);
    const QStringList arguments{QDir::toNativeSeparators(hhp.absoluteFilePath())};
    // An empty runner falls back to runCapturing.
    result.run = (run ? run : runCapturing)(compilerPath, folder.absolutePath(), arguments);
    // hhc.exe ends with 1 on success; for it only the .chm tells.
    result.failureReported =
        result.run.crashed || (!isHhc(compilerPath) && result.run.exitCode != 0);

    const QFileInfo chm(result.chmPath);
    result.produced = chm.isFile() && chm.lastModified().toUTC() >= started;

    QByteArray text;
    bool wroteLog = false;
    if (QFile file(logPath); file.open(QIODevice::ReadOnly)) {
        text = file.readAll();
        wroteLog = true;
        file.close();
        QFile::remove(logPath);
    } else {
        text = result.run.output;
    }
    // An empty log file still adds the separator, but empty output with no log file adds nothing.
    if (wroteLog || !text.isEmpty()) {
        log.AddLogLine("-----------------------------------");
        log.AddLogLine(text);
    }
    return result;
}
