/*
 * Implements the open project: a modified flag whose signal fires only on a real change, the file
 * name behind the caption, emptying and creating a document, and loading and saving. A load reads
 * the file into a fresh TProjectData and swaps it in only after the whole file has been read. Two
 * helpers choose a new topic's ID and record bitmap folders.
 */
#include "project.h"

#include "document/projectfile.h"
#include "platform/ansicodec.h"
#include "platform/apptitle.h"

#include "platform/outputfile.h"

#include <QFileInfo>

bool addBitmapFolder(QByteArrayList& roots, const QByteArray& folder,
                     const QByteArray& projectFolder)
{
    // The project folder is compared byte for byte. Listed folders are decoded and compared with
    // letter case ignored.
    if (folder == projectFolder)
        return false;
    const QString name = ansi::decode(folder);
    for (const QByteArray& root : roots)
        if (ansi::decode(root).compare(name, Qt::CaseInsensitive) == 0)
            return false;
    roots.append(folder);
    return true;
}

// Mode 1 with 3 topics and increment 10 gives 40. Mode 0 with a largest ID of 120 gives 130. A
// largest ID of 2147483640 plus 10 wraps to -2147483646.
qint32 candidateTopicId(const TTopicList& topics, int idMode, int idIncrement)
{
    // 64-bit arithmetic, then wrapped to 32 bits as the topic ID is.
    if (idMode == 1)
        return qint32(quint32((qint64(topics.Count()) + 1) * idIncrement));
    if (topics.Count() == 0)
        return idIncrement;
    return qint32(quint32(qint64(topics.MaxNumber()) + idIncrement));
}

TProjectDocument::TProjectDocument(QObject* parent) : QObject(parent) {}

void TProjectDocument::SetModified(bool modified)
{
    if (modified == m_modified)
        return;
    m_modified = modified;
    Q_EMIT modifiedChanged(modified);
}

void TProjectDocument::SetExportFolder(const QByteArray& path)
{
    if (path == HtmlPath)
        return;
    HtmlPath = path;
    SetModified(true);
}

void TProjectDocument::SetFileName(const QString& name)
{
    FileName = name;
    Q_EMIT fileNameChanged(name);
}

QString TProjectDocument::Caption() const
{
    return QStringLiteral("%1 - %2").arg(QFileInfo(FileName).fileName(), QString(AppTitle));
}

void TProjectDocument::ClearDocument()
{
    Topics.Clear();
    for (ShortText* t : {&HelpTitle, &Copyright, &Citation, &DefaultTopic, &HelpFile, &ContentsFile,
                         &IncludeTag, &ExcludeTag, &TopicTemplate})
        *t = ShortText();
    // Going through SetExportFolder marks the document modified if a folder was set.
    SetExportFolder(QByteArray());
    ShowErrorLog = true;
    ShowHelp = true;
    WindowDefs.clear();
    ConfigMacros.clear();
    BitmapRoots.clear();
    RtfFiles.clear();
    CurrentTopic = -1;
}

void TProjectDocument::NewDocument(int idMode, int idIncrement)
{
    ClearDocument();
    // This must come after ClearDocument, which may have marked the document modified.
    SetModified(false);
    SetFileName(Untitled);
    auto topic = std::make_unique<TTopic>();
    topic->SetNumber(candidateTopicId(Topics, idMode, idIncrement));
    // The context string is derived from the number, so the number has to be set first.
    topic->ContextString = defaultContextString(topic->Number);
    CurrentTopic = Topics.Add(std::move(topic));
    ConfigMacros.append(QByteArrayLiteral("BrowseButtons()"));
    Compress = true;
}

TProjectDocument::LoadResult TProjectDocument::LoadProject(const QString& path,
                                                          TProjectData* previous)
{
    if (!QFileInfo(path).isFile()) {
        const FileKind kind = fileKindBehindLinks(path);
        return {LoadStatus::NoFile, kind == FileKind::Missing
                                        ? QStringLiteral("no such file")
                                        : QStringLiteral("it is %1, not a file")
                                              .arg(describeNonRegular(kind))};
    }
    TProjectData loaded;
    // A failed read must not leave a half-filled document that a later Save
    // could write over the file that was open before.
    if (const QString error = readProjectFile(path, loaded); !error.isEmpty())
        return {LoadStatus::Failed, error};
    if (previous)
        *previous = std::move(static_cast<TProjectData&>(*this));
    static_cast<TProjectData&>(*this) = std::move(loaded);
    // An old current index could lie beyond the new list, so it is reset.
    CurrentTopic = Topics.Count() > 0 ? 0 : -1;
    SetFileName(path);
    SetModified(false);
    return {LoadStatus::Loaded, QString()};
}

QString TProjectDocument::SaveProject()
{
    const QString error = writeProjectFile(FileName, *this);
    // On failure the modified state is left as it was.
    if (error.isEmpty())
        SetModified(false);
    return error;
}
