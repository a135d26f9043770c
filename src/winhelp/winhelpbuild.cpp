#include "winhelpbuild.h"

#include "platform/ansicodec.h"
#include "platform/process.h"
#include "winhelp/helpproject.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cstring>

namespace
{

void writeBytes(const QString& path, QByteArrayView bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw WinHelpBuildError(QStringLiteral("Cannot create file %1").arg(path));
    if (file.write(bytes.data(), bytes.size()) != bytes.size() || !file.flush())
        throw WinHelpBuildError(
            QStringLiteral("Cannot write file %1: %2").arg(path, file.errorString()));
}

void writeLines(const QString& path, const QByteArrayList& lines)
{
    QByteArray bytes;
    for (const QByteArray& line : lines)
        bytes.append(line).append("\r\n");
    writeBytes(path, bytes);
}

// The topic file, written in pieces as its lines are finished, so that it
// is never held whole. A file that cannot be made or written is reported
// when the build is done, as if the file had only been made then: an error
// of the build itself comes first.
class TopicFile
{
public:
    explicit TopicFile(const QString& path)
        : m_file(path), m_chunk(kChunk + 4096, Qt::Uninitialized)
    {
    }

    void add(QByteArrayView line)
    {
        if (m_size + line.size() + 2 > m_chunk.size()) {
            flush();
            if (line.size() + 2 > m_chunk.size())
                m_chunk.resize(line.size() + 2);
        }
        char* const data = m_chunk.data();
        std::memcpy(data + m_size, line.data(), size_t(line.size()));
        m_size += line.size();
        data[m_size++] = '\r';
        data[m_size++] = '\n';
        if (m_size >= kChunk)
            flush();
    }

    void finish()
    {
        flush();
        if (m_error.isEmpty() && !m_file.flush())
            writeFailed();
        if (!m_error.isEmpty())
            throw WinHelpBuildError(m_error);
    }

private:
    static constexpr qsizetype kChunk = 1 << 20;

    void flush()
    {
        const qsizetype size = std::exchange(m_size, 0);
        if (!m_error.isEmpty())
            return;
        if (!m_file.isOpen() && !m_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            m_error = QStringLiteral("Cannot create file %1").arg(m_file.fileName());
            return;
        }
        if (m_file.write(m_chunk.constData(), size) != size)
            writeFailed();
    }
    void writeFailed()
    {
        m_error =
            QStringLiteral("Cannot write file %1: %2").arg(m_file.fileName(), m_file.errorString());
    }

    QFile m_file;
    QByteArray m_chunk;
    qsizetype m_size = 0;
    QString m_error;
};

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
        TopicFile topicFile(result.topicFile);
        forEachTopicFileLine(project.Topics, log, options.status,
                             [&topicFile](QByteArrayView line) { topicFile.add(line); });
        topicFile.finish();

        const HelpProjectPaths paths{options.projectFile, compilerLog, result.topicFile,
                                     options.projectFolder};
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
