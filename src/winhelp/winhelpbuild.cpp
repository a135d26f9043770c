#include "winhelpbuild.h"

#include "platform/ansicodec.h"
#include "platform/process.h"
#include "winhelp/helpproject.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

namespace
{

void writeLines(const QString& path, const QByteArrayList& lines)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw WinHelpBuildError(QStringLiteral("Cannot create file %1").arg(path));
    // In pieces, so that a large file is never held twice.
    constexpr qsizetype kChunk = 1 << 20;
    QByteArray chunk;
    chunk.reserve(kChunk + 4096);
    auto flush = [&] {
        if (file.write(chunk) != chunk.size())
            throw WinHelpBuildError(
                QStringLiteral("Cannot write file %1: %2").arg(path, file.errorString()));
        chunk.resize(0);
    };
    for (const QByteArray& line : lines) {
        chunk += line;
        chunk += "\r\n";
        if (chunk.size() >= kChunk)
            flush();
    }
    flush();
    if (!file.flush())
        throw WinHelpBuildError(
            QStringLiteral("Cannot write file %1: %2").arg(path, file.errorString()));
}

// Deletes the build's files however the build ends.
struct BuildFiles {
    QStringList paths;
    bool keep = false;
    ~BuildFiles()
    {
        if (!keep)
            for (const QString& path : paths)
                QFile::remove(path);
    }
};

} // namespace

QString randomBaseName()
{
    return QStringLiteral("qlry") + QString::number(QRandomGenerator::global()->bounded(255));
}

WinHelpBuildResult runWinHelpBuild(TProjectData& project, const WinHelpBuildOptions& options,
                                   LogSink& log)
{
    WinHelpBuildResult result;
    if (project.Topics.Count() == 0 || project.Topics.Get(0)->Text.isEmpty()) {
        result.status = WinHelpBuildResult::NothingToBuild;
        return result;
    }
    log.AddLogLine(fileNamePart(ansi::encode(options.projectFile)));

    result.topicFile = options.tempFolder + options.baseName + QStringLiteral(".rtf");
    result.projectFile = options.projectFolder + options.baseName + QStringLiteral(".hpj");
    const QString compilerLog = options.tempFolder + options.baseName + QStringLiteral(".txt");
    BuildFiles files;
    files.keep = options.keepFiles;
    try {
        files.paths << result.topicFile;
        withTopicFileLines(project.Topics, log, options.status, [&](const QByteArrayList& lines) {
            writeLines(result.topicFile, lines);
        });

        const HelpProjectPaths paths{options.projectFile, compilerLog, result.topicFile};
        files.paths << result.projectFile;
        writeLines(result.projectFile, buildHelpProject(project, paths));

        if (!options.compilerPath.isEmpty()) {
            if (options.status)
                options.status(QStringLiteral("RUNNING HELP COMPILER"));
            result.compilerStarted =
                RunAndWait(options.compilerPath, options.projectFolder,
                           QStringLiteral("-x ") + options.baseName + QStringLiteral(".hpj"),
                           ShowState::Normal);
            if (project.ShowHelp && options.showHelpFile)
                options.showHelpFile();
            log.AddLogLine(QByteArray(55, '-'));
            QFile logFile(toLocalPath(compilerLog));
            if (logFile.open(QIODevice::ReadOnly)) {
                for (const QByteArray& line : splitLines(logFile.readAll()))
                    log.AddLogLine(line);
                logFile.close();
                logFile.remove();
            }
        }
    } catch (const WinHelpBuildError& e) {
        files.keep = false;
        result.status = WinHelpBuildResult::Failed;
        result.error = e.message();
        return result;
    }
    result.status = WinHelpBuildResult::Built;
    return result;
}

void showHelpFile(const TProjectData& project, const QString& projectFile, qint32 contextNumber,
                  quintptr ownerWindow, LogSink& log)
{
    const QString path = helpFilePath(project.HelpFile.bytes(), projectFile);
    if (!QFileInfo(path).isFile() || !ShowHelpViewer(path, contextNumber, ownerWindow))
        log.AddLogLine("    Error - Unable to display help file");
}
