#include "winhelpbuild.h"

#include "platform/ansicodec.h"
#include "platform/messagetext.h"
#include "platform/outputfile.h"
#include "platform/process.h"
#include "winhelp/helpproject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <cstring>
#include <utility>

namespace
{

void writeLines(const QString& path, const QByteArrayList& lines)
{
    OutputFile file(path);
    if (!file.open())
        throw WinHelpBuildError(file.errorString());
    // In pieces, so that a large file is never held twice.
    constexpr qsizetype kChunk = 1 << 20;
    QByteArray chunk;
    chunk.reserve(kChunk + 4096);
    auto flush = [&] {
        if (!file.write(chunk))
            throw WinHelpBuildError(file.errorString());
        chunk.resize(0);
    };
    for (const QByteArray& line : lines) {
        chunk += line;
        chunk += "\r\n";
        if (chunk.size() >= kChunk)
            flush();
    }
    flush();
    if (!file.commit())
        throw WinHelpBuildError(file.errorString());
}

// Stops the build before anything is written when an output would land on
// the project file itself or where something other than a file stands.
void checkOutputs(const QString& projectFile, const QList<std::pair<QString, const char*>>& outputs)
{
    for (const auto& [path, role] : outputs) {
        const QString shown = shownPath(QDir::toNativeSeparators(path));
        if (!projectFile.isEmpty() && isSameFile(projectFile, path))
            throw WinHelpBuildError(
                QStringLiteral("The %1 %2 is the project file itself; nothing was written")
                    .arg(QLatin1String(role), shown));
        if (const QString what = describeNonRegular(fileKindAt(path)); !what.isEmpty())
            throw WinHelpBuildError(
                QStringLiteral("Cannot write %1: it is %2, not a file").arg(shown, what));
    }
}

// The topic file, written in pieces as its lines are finished, so that it
// is never held whole. A file that cannot be made or written is reported
// when the build is done, as if the file had only been made then: an error
// of the build itself comes first, and what stood at the name stays.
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
        if (!line.isEmpty()) // an empty view may have no data at all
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
        if (!m_failed && !m_file.commit())
            m_failed = true;
        if (m_failed)
            throw WinHelpBuildError(m_file.errorString());
    }

private:
    static constexpr qsizetype kChunk = 1 << 20;

    void flush()
    {
        const qsizetype size = std::exchange(m_size, 0);
        if (m_failed)
            return;
        if (!m_opened) {
            m_opened = true;
            if (!m_file.open()) {
                m_failed = true;
                return;
            }
        }
        if (!m_file.write(QByteArrayView(m_chunk.constData(), size)))
            m_failed = true;
    }

    OutputFile m_file;
    QByteArray m_chunk;
    qsizetype m_size = 0;
    bool m_opened = false;
    bool m_failed = false;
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
        QList<std::pair<QString, const char*>> outputs{{result.topicFile, "topic file"},
                                                       {result.projectFile, "help project file"}};
        if (!options.compilerPath.isEmpty())
            outputs.append({toLocalPath(compilerLog), "compiler log"});
        checkOutputs(options.projectFile.isEmpty() ? QString() : toLocalPath(options.projectFile),
                     outputs);
        // Files count as the build's once written: a write that fails leaves
        // what stood there.
        TopicFile topicFile(result.topicFile);
        forEachTopicFileLine(project.Topics, log, options.status,
                             [&topicFile](QByteArrayView line) { topicFile.add(line); });
        topicFile.finish();
        files.paths << result.topicFile;

        const HelpProjectPaths paths{options.projectFile, compilerLog, result.topicFile,
                                     options.projectFolder};
        writeLines(result.projectFile, buildHelpProject(project, paths));
        files.paths << result.projectFile;

        if (!options.compilerPath.isEmpty()) {
            if (options.status)
                options.status(QStringLiteral("RUNNING HELP COMPILER"));
            result.compilerStarted =
                RunAndWait(options.compilerPath, options.projectFolder,
                           {QStringLiteral("-x"), options.baseName + QStringLiteral(".hpj")},
                           ShowState::Normal);
            if (project.ShowHelp && options.showHelpFile)
                options.showHelpFile();
            log.AddLogLine(QByteArray(55, '-'));
            // Read only when the compiler left a file there: a pipe would
            // never end.
            QFile logFile(toLocalPath(compilerLog));
            if (fileKindAt(logFile.fileName()) == FileKind::Regular &&
                logFile.open(QIODevice::ReadOnly)) {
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
