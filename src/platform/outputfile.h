#pragma once

#include <QByteArrayView>
#include <QFile>
#include <QString>
#include <QStringList>

// Files the system writes, and what may stand at their names.

// What stands at a path; a link is reported as a link, not followed.
enum class FileKind { Missing, Regular, Link, Folder, Device, Pipe, Socket, Other };
FileKind fileKindAt(const QString& path);

// The same for what a chain of links at the path leads to.
FileKind fileKindBehindLinks(const QString& path);

// "a folder", "a device", "a pipe", "a socket", "not a regular file"; empty for
// a regular file, a link and nothing at all.
QString describeNonRegular(FileKind kind);

// A build output: written as a new file beside its name, which then replaces
// whatever stood at the name (where nothing stands, made at the name itself
// and removed again unless committed). A link standing there is replaced, never
// followed; a folder, device, pipe or socket there stops the write before
// anything is written. Nothing is synced: outputs are made again from the
// project each time.
class OutputFile
{
public:
    explicit OutputFile(const QString& path);
    ~OutputFile(); // removes the new file unless it was committed
    OutputFile(const OutputFile&) = delete;
    OutputFile& operator=(const OutputFile&) = delete;

    // Made at the name itself if nothing stands there; otherwise false, and
    // open() is still to come.
    bool openIfNew();
    bool open();
    bool write(QByteArrayView bytes);
    // Closes the new file and puts it in place of the old one.
    bool commit();
    // The message for the user when a step failed, with the system's reason.
    const QString& errorString() const { return m_error; }

private:
    bool fail(const QString& message);

    QString m_path;
    QFile m_file;
    QString m_error;
    bool m_committed = false;
    bool m_inPlace = false; // made at m_path itself: nothing stood there
};

// Writes all the bytes to the device, going on after a short write: the
// system says why a write failed (a full disk, a file size limit) only when
// the rest is written again. Best on a device opened Unbuffered, where a
// failure shows at once rather than when the buffer is flushed.
bool writeFully(QIODevice& device, QByteArrayView bytes);

// Writes the bytes as one OutputFile. Returns an empty string or the message.
QString writeOutputFile(const QString& path, QByteArrayView bytes);

// Whether writing a new file at `output` would replace the existing `file`,
// or its link, or the file a link there leads to ("." and ".." resolved).
bool isSameFile(const QString& file, const QString& output);

// Which of the names, taken in the folder, is the file at `file` (resolved as
// isSameFile does): the first such name, or an empty string. One resolution
// of each path, however many names.
QString nameOfFileIn(const QString& file, const QString& folder, const QStringList& names);

// A path resolved as isSameFile compares it: the canonical path of an
// existing file, else that of its folder with the name appended.
QString resolvedFilePath(const QString& path);
