/*
 * Makes a non-regular file of a chosen kind at a path for tests, returning an empty string on
 * success or a reason fit for QSKIP. Folders are made with QDir on every platform; devices, pipes
 * and Unix sockets use POSIX calls and are reported as impossible on Windows.
 */
#include "specialfiles.h"

#include <QDir>
#include <QFile>

#ifndef Q_OS_WIN
#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/un.h>
#ifdef Q_OS_LINUX
#include <sys/sysmacros.h> // makedev
#endif
#include <unistd.h>
#endif

QString makeSpecialFile(const QString& path, SpecialFile kind)
{
    if (kind == SpecialFile::Folder)
        return QDir().mkdir(path) ? QString() : QStringLiteral("cannot make a folder");
#ifdef Q_OS_WIN
    return QStringLiteral("no devices, pipes or sockets in the file system here");
#else
    const QByteArray name = QFile::encodeName(path);
    // Builds the reason from errno right after the failing call, before anything else can change
    // it.
    auto why = [](const char* what) {
        return QStringLiteral("cannot make %1: %2")
            .arg(QLatin1String(what), QString::fromLocal8Bit(std::strerror(errno)));
    };
    switch (kind) {
    case SpecialFile::Device:
        // A null device of its own, never the system's.
        return ::mknod(name.constData(), S_IFCHR | 0666, makedev(1, 3)) == 0 ? QString()
                                                                             : why("a device");
    case SpecialFile::Pipe:
        return ::mkfifo(name.constData(), 0666) == 0 ? QString() : why("a pipe");
    case SpecialFile::Socket: {
        sockaddr_un address{};
        address.sun_family = AF_UNIX;
        // sun_path needs room for a terminating zero, which the zero-initialised address supplies,
        // so a path exactly as long as the array is rejected.
        if (size_t(name.size()) >= sizeof address.sun_path)
            return QStringLiteral("the socket's path is too long");
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        if (fd < 0)
            return why("a socket");
        // Binding creates the socket file in the file system; closing the descriptor afterwards
        // leaves that file in place.
        const bool bound = ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        const QString error = bound ? QString() : why("a socket");
        ::close(fd);
        return error;
    }
    // Folder was handled at the top; this case only keeps the switch complete.
    case SpecialFile::Folder:
        break;
    }
    return QString();
#endif
}
