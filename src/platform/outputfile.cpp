/*
 * Writes build outputs so that a failed write leaves the old file at its name, and tells what kind
 * of thing stands at a path. OutputFile first tries to create the output exclusively at its own
 * name. When something already stands there, a folder, device, pipe or socket stops it; otherwise
 * a randomly named sibling "<name>.new<suffix>" is created exclusively, written, and renamed over
 * the name on commit. m_inPlace, m_committed and the QFile's file name carry the state between
 * calls. Calls go open(), then write() any number of times, then commit(); writeOutputFile() does
 * all three.
 */
#include "outputfile.h"

#include "platform/messagetext.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <filesystem>
#include <system_error>

namespace fs = std::filesystem;

namespace
{

// std::filesystem is given wide text on Windows and the bytes QFile's own name encoding produces
// elsewhere.
fs::path toFsPath(const QString& path)
{
#ifdef Q_OS_WIN
    return fs::path(path.toStdWString());
#else
    return fs::path(QFile::encodeName(path).toStdString());
#endif
}

// A lookup that fails with an error reports none, which counts as Missing just like a path where
// nothing stands.
FileKind kindOf(const fs::file_status& status)
{
    switch (status.type()) {
    case fs::file_type::not_found:
    case fs::file_type::none:
        return FileKind::Missing;
    case fs::file_type::regular:
        return FileKind::Regular;
    case fs::file_type::symlink:
        return FileKind::Link;
    case fs::file_type::directory:
        return FileKind::Folder;
    case fs::file_type::block:
    case fs::file_type::character:
        return FileKind::Device;
    case fs::file_type::fifo:
        return FileKind::Pipe;
    case fs::file_type::socket:
        return FileKind::Socket;
    default:
        return FileKind::Other;
    }
}

QString systemMessage(const std::error_code& error)
{
    return QString::fromLocal8Bit(error.message());
}

} // namespace

FileKind fileKindAt(const QString& path)
{
    std::error_code error;
    return kindOf(fs::symlink_status(toFsPath(path), error));
}

FileKind fileKindBehindLinks(const QString& path)
{
    std::error_code error;
    return kindOf(fs::status(toFsPath(path), error));
}

QString describeNonRegular(FileKind kind)
{
    switch (kind) {
    case FileKind::Missing:
    case FileKind::Regular:
    case FileKind::Link:
        return QString();
    case FileKind::Folder:
        return QStringLiteral("a folder");
    case FileKind::Device:
        return QStringLiteral("a device");
    case FileKind::Pipe:
        return QStringLiteral("a pipe");
    case FileKind::Socket:
        return QStringLiteral("a socket");
    case FileKind::Other:
        break;
    }
    return QStringLiteral("not a regular file");
}

OutputFile::OutputFile(const QString& path) : m_path(path) {}

OutputFile::~OutputFile()
{
    if (m_file.isOpen())
        m_file.close();
    // An empty file name means no file of this object's making exists: both openers clear the name
    // after a failed attempt, so nothing that stood there before is removed.
    if (!m_committed && !m_file.fileName().isEmpty())
        QFile::remove(m_file.fileName());
}

bool OutputFile::fail(const QString& message)
{
    m_error = message;
    return false;
}

bool OutputFile::openIfNew()
{
    // Made exclusively, a name is never a link's, and nothing stood there to
    // keep. Tried before anything is looked up: most outputs are new.
    m_file.setFileName(m_path);
    // NewOnly fails when anything already stands at the name, so nothing is truncated. Unbuffered
    // lets writeFully() see a write error at once.
    if (m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
        m_inPlace = true;
        return true;
    }
    m_file.setFileName(QString());
    return false;
}

bool OutputFile::open()
{
    if (m_file.isOpen())
        return true;
    if (openIfNew())
        return true;
    const QString shown = shownPath(QDir::toNativeSeparators(m_path));
    // fileKindAt does not follow links, so a link, even one to a folder, passes here and is later
    // replaced by the rename.
    if (const QString what = describeNonRegular(fileKindAt(m_path)); !what.isEmpty())
        return fail(QStringLiteral("Cannot write %1: it is %2, not a file").arg(shown, what));
    // A fresh name beside the output: created, never opened through a link.
    const QString stem = m_path + QStringLiteral(".new");
    // Up to 16 random names are tried. When the failed name is still missing, the cause is not a
    // name collision (no permission, no such folder), so trying again cannot help.
    for (int attempt = 0; attempt < 16; ++attempt) {
        // The number below 1000000 is written in base 36; for example, 35 gives "z", so "out.hlp"
        // gets the sibling "out.hlp.newz".
        const QString name =
            stem + QString::number(QRandomGenerator::global()->generate() % 1000000, 36);
        m_file.setFileName(name);
        if (m_file.open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered))
            return true;
        if (fileKindAt(name) == FileKind::Missing)
            break;
    }
    // The last attempt's reason is kept before the name is cleared.
    const QString reason = m_file.errorString();
    m_file.setFileName(QString());
    return fail(QStringLiteral("Cannot create file %1: %2").arg(shown, reason));
}

bool writeFully(QIODevice& device, QByteArrayView bytes)
{
    while (!bytes.isEmpty()) {
        const qint64 written = device.write(bytes.data(), bytes.size());
        // Zero or a negative count is a failure. Otherwise the rest is offered again, so after a
        // short write on a full disk the next call reports the system's reason.
        if (written <= 0)
            return false;
        bytes = bytes.sliced(written);
    }
    return true;
}

bool OutputFile::write(QByteArrayView bytes)
{
    if (!m_file.isOpen())
        return false;
    if (!writeFully(m_file, bytes))
        return fail(QStringLiteral("Cannot write file %1: %2")
                        .arg(shownPath(QDir::toNativeSeparators(m_path)), m_file.errorString()));
    return true;
}

bool OutputFile::commit()
{
    if (!m_file.isOpen())
        return false;
    const QString shown = shownPath(QDir::toNativeSeparators(m_path));
    // The reason is read before close() so that the message tells why the flush failed; the error
    // state is checked after close() so that a failure while closing counts too.
    const bool flushed = m_file.flush();
    const QString reason = m_file.errorString();
    m_file.close();
    if (!flushed || m_file.error() != QFileDevice::NoError)
        return fail(QStringLiteral("Cannot write file %1: %2").arg(shown, reason));
    // A file made at the name itself is already in place. A sibling is renamed over the name,
    // replacing a file or link there. If the rename fails, the destructor removes the sibling and
    // the old file stays.
    if (!m_inPlace) {
        std::error_code error;
        fs::rename(toFsPath(m_file.fileName()), toFsPath(m_path), error);
        if (error)
            return fail(
                QStringLiteral("Cannot write file %1: %2").arg(shown, systemMessage(error)));
    }
    m_committed = true;
    return true;
}

QString writeOutputFile(const QString& path, QByteArrayView bytes)
{
    OutputFile file(path);
    if (file.open() && file.write(bytes) && file.commit())
        return QString();
    return file.errorString();
}

QString resolvedFilePath(const QString& path)
{
    // Example: for "out/../a.hlp" where a.hlp does not exist yet, the folder "out/.." is resolved
    // and "a.hlp" is appended; only when the folder is missing too is the cleaned absolute path
    // used.
    const QFileInfo info(path);
    if (const QString canonical = info.canonicalFilePath(); !canonical.isEmpty())
        return canonical;
    const QString folder = info.absoluteDir().canonicalPath();
    return folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath())
                            : folder + QLatin1Char('/') + info.fileName();
}

#if defined(Q_OS_WIN) || defined(Q_OS_DARWIN)
// On Windows and macOS, "A.HLP" and "a.hlp" count as one name in every comparison below.
constexpr Qt::CaseSensitivity kFileNameCase = Qt::CaseInsensitive;
#else
constexpr Qt::CaseSensitivity kFileNameCase = Qt::CaseSensitive;
#endif


QString nameOfFileIn(const QString& file, const QString& folder, const QStringList& names)
{
    const QString canonicalFolder = QDir(folder).canonicalPath();
    if (canonicalFolder.isEmpty())
        return QString();
    // The file's own entry (a link there would be replaced) and the file it
    // leads to.
    const QFileInfo info(file);
    const QFileInfo resolved(resolvedFilePath(file));
    QStringList taken;
    // The entry counts only when its folder, resolved, is this folder. Its own name is kept
    // unresolved, so the name of a link there matches as well.
    if (QDir(info.absolutePath()).canonicalPath().compare(canonicalFolder, kFileNameCase) == 0)
        taken.append(info.fileName());
    if (resolved.absolutePath().compare(canonicalFolder, kFileNameCase) == 0)
        taken.append(resolved.fileName());
    // Names are tried in the order given, so the first one that matches either candidate wins.
    for (const QString& name : names)
        for (const QString& t : taken)
            if (name.compare(t, kFileNameCase) == 0)
                return name;
    return QString();
}

bool isSameFile(const QString& file, const QString& output)
{
    const QFileInfo info(output);
    // The output is split into folder and name so that the output itself need not exist.
    return !nameOfFileIn(file, info.absolutePath(), {info.fileName()}).isEmpty();
}
