#pragma once

#include "document/topic.h"

#include <QByteArrayList>
#include <QObject>
#include <QString>

// Everything one .qlp file holds: the project settings, the four lists and
// the topics. Movable, so that a file can be read into a fresh instance and
// swapped in only when the whole file was read.
struct TProjectData {
    ShortText HelpTitle;
    ShortText Copyright;
    ShortText DefaultTopic;
    ShortText ContentsFile;
    ShortText HelpFile;
    ShortText IncludeTag;
    ShortText ExcludeTag;
    ShortText Citation;
    ShortText TopicTemplate;
    QByteArray HtmlPath; // no length limit
    bool ShowErrorLog = true;
    bool ShowHelp = true;
    bool Compress = false;     // set by New and by the reader
    QByteArrayList WindowDefs; // "name=definition" entries
    QByteArrayList ConfigMacros;
    QByteArrayList RtfFiles;
    TTopicList Topics;
    QByteArrayList BitmapRoots;
};

// The new-ID rule for an added topic: mode 0 takes the largest ID plus the
// increment, mode 1 counts the topics; other modes count as 0.
qint32 candidateTopicId(const TTopicList& topics, int idMode, int idIncrement);

// Records the folder of an image chosen from outside the project's folder
// (both with their trailing separator) in the bitmap folders, once: a folder
// listed in any letter case is not added again. Returns whether it was added.
bool addBitmapFolder(QByteArrayList& roots, const QByteArray& folder,
                     const QByteArray& projectFolder);

// The one open project: its data, its file name, the current topic and the
// modified state. The editor drives the modified state once it exists; the
// document keeps it and tells listeners when it changes.
class TProjectDocument : public QObject, public TProjectData
{
    Q_OBJECT
public:
    static inline const QString Untitled = QStringLiteral("Untitled");

    explicit TProjectDocument(QObject* parent = nullptr);

    QString FileName = Untitled; // full path; "Untitled" while never saved or opened
    int CurrentTopic = -1;

    bool isModified() const { return m_modified; }
    void SetModified(bool modified);

    // Stores a new HTML export folder; a different one marks the document modified.
    void SetExportFolder(const QByteArray& path);

    void SetFileName(const QString& name);
    // "guide.qlp - Quillory", "Untitled - Quillory".
    QString Caption() const;

    // Empties the data: settings, lists and topics; the two display flags set,
    // Compress kept; no current topic.
    void ClearDocument();

    // The content of a new document: one topic with the ID the new-ID rule
    // gives for an empty project, its default context string, current; the
    // macro "BrowseButtons()"; compression on; named "Untitled"; not modified.
    void NewDocument(int idMode = 0, int idIncrement = 10);

    enum class LoadStatus { Loaded, NoFile, Failed };
    struct LoadResult {
        LoadStatus status;
        QString message; // for Failed: the text to show the user; for NoFile:
                         // "no such file" or what stands there instead
    };
    // Reads a project file. A missing file (or a folder, a device...) changes nothing; a file that cannot
    // be read leaves the document exactly as it was. On success the document
    // holds the file, is named after it, shows topic 0 (if any) and is not modified.
    // `previous`, when given, receives what the document held before instead
    // of its being freed here, so that a caller can free a large project
    // after showing the new one.
    LoadResult LoadProject(const QString& path, TProjectData* previous = nullptr);

    // Writes the document to FileName; on success clears the modified state.
    // Returns the error text on failure (the document then stays modified).
    QString SaveProject();

Q_SIGNALS:
    void modifiedChanged(bool modified);
    void fileNameChanged(const QString& name);

private:
    bool m_modified = false;
};
