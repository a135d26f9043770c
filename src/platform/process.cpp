/*
 * Starts outside programs and opens files in the way each platform needs. On Windows,
 * windowsArgument() quotes the arguments into one command line, which RunAndWait() hands to
 * CreateProcess through Qt's arguments modifier. Elsewhere the program gets a plain argument list,
 * with wine put in front of it when the file is a Windows executable. Off Windows, toLocalPath()
 * turns backslashed paths into local ones before any file is looked at. TempFolder(),
 * ShowHelpViewer() and ShellOpen() use the same conversions to find the temporary folder, show a
 * help file at a context number, and hand a file to the desktop.
 */
#include "process.h"

#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>

#ifdef Q_OS_WIN
#include <memory>
#include <qt_windows.h>
#include <string>
#endif

namespace
{

#ifndef Q_OS_WIN
// A Windows executable, which needs wine here. A script or native program
// that merely carries the name (a stand-in HCRTF.EXE) starts on its own.
bool isWindowsExecutable(const QString& path)
{
    // Only the extension and the two-byte MZ signature are checked. A file that cannot be read
    // counts as not a Windows executable and is started directly.
    if (!path.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        return false;
    QFile file(path);
    return file.open(QIODevice::ReadOnly) && file.read(2) == "MZ";
}
#endif

// The folder counts when it exists; a bare drive ("C:\") when the system has it.
bool isExistingFolder(const QString& value)
{
    if (value.isEmpty())
        return false;
#ifdef Q_OS_WIN
    // A bare drive root is matched against QDir::drives() instead: "c:\" becomes "C:/", the form
    // it is compared with.
    if (value.size() == 3 && value[1] == QLatin1Char(':') && value[2] == QLatin1Char('\\')) {
        const QString root = value.left(1).toUpper() + QStringLiteral(":/");
        for (const QFileInfo& drive : QDir::drives())
            if (drive.absoluteFilePath().compare(root, Qt::CaseInsensitive) == 0)
                return true;
        return false;
    }
#endif
    QString path = toLocalPath(value);
    // A trailing separator is dropped, but not from a lone "/"; for example, "/tmp/" is tested as
    // "/tmp".
    if (path.size() > 1 && (path.endsWith(QLatin1Char('/')) || path.endsWith(QLatin1Char('\\'))))
        path.chop(1);
    return QFileInfo(path).isDir();
}

} // namespace

QString windowsArgument(const QString& argument)
{
    // An empty argument is quoted too, since left bare it would vanish from the command line.
    const bool plain = !argument.isEmpty() &&
                       std::none_of(argument.begin(), argument.end(), [](QChar c) {
                           return c == QLatin1Char(' ') || c == QLatin1Char('\t') ||
                                  c == QLatin1Char('\n') || c == QLatin1Char('\v') ||
                                  c == QLatin1Char('"');
                       });
    if (plain)
        return argument;
    QString quoted = QStringLiteral("\"");
    qsizetype backslashes = 0;
    // Backslashes are only counted until the next character shows whether they stand before a
    // quote. Example: a\"b becomes "a\\\"b", because the one backslash before the quote turns into
    // three, followed by the escaped quote.
    for (const QChar c : argument) {
        if (c == QLatin1Char('\\')) {
            ++backslashes;
            continue;
        }
        // Backslashes count double before a quote, which itself is escaped.
        const qsizetype n = c == QLatin1Char('"') ? 2 * backslashes + 1 : backslashes;
        quoted += QString(n, QLatin1Char('\\'));
        quoted += c;
        backslashes = 0;
    }
    quoted += QString(2 * backslashes, QLatin1Char('\\'));
    quoted += QLatin1Char('"');
    return quoted;
}

QString WindowsCommandLine(const QString& program, const QStringList& arguments)
{
    QStringList quoted;
    quoted.reserve(arguments.size());
    for (const QString& a : arguments)
        quoted.append(windowsArgument(a));
    return QLatin1Char('"') + program + QLatin1Char('"') + quoted.join(QLatin1Char(' '));
}

QString toLocalPath(const QString& path)
{
#ifdef Q_OS_WIN
    return path;
#else
    QString local = path;
    local.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return local;
#endif
}

bool setProgramAndArguments(QProcess& process, const QString& program,
                            const QStringList& arguments)
{
#ifdef Q_OS_WIN
    // The command line is quoted here rather than by Qt, so that it is the
    // one RunAndWait starts.
    QStringList quoted;
    for (const QString& a : arguments)
        quoted.append(windowsArgument(a));
    process.setProgram(program);
    // The quoted text is passed on unchanged, so the process gets the same arguments that
    // RunAndWait's command line gives it.
    process.setNativeArguments(quoted.join(QLatin1Char(' ')));
#else
    const QString local = toLocalPath(program);
    QStringList list = arguments;
    if (isWindowsExecutable(local)) {
        const QString wine = QStandardPaths::findExecutable(QStringLiteral("wine"));
        if (wine.isEmpty())
            return false;
        // wine gets the Windows program as its first argument, followed by the original arguments.
        list.prepend(local);
        process.setProgram(wine);
    } else {
        process.setProgram(local);
    }
    process.setArguments(list);
#endif
    return true;
}

bool RunAndWait(const QString& program, const QString& workingFolder,
                const QStringList& arguments, ShowState show)
{
    QProcess process;
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(toLocalPath(workingFolder));
    // Output goes straight to this program's own channels. Input is the null device, so a program
    // that reads input gets end of file instead of waiting.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
#ifdef Q_OS_WIN
    // CreateProcess may write into the command line, so it lives in a buffer
    // of its own for as long as the process object does.
    auto commandLine =
        std::make_shared<std::wstring>(WindowsCommandLine(program, arguments).toStdWString());
    process.setProgram(program);
    process.setCreateProcessArgumentsModifier([commandLine,
                                               show](QProcess::CreateProcessArguments* args) {
        args->applicationName = nullptr; // the program comes from the command line
        args->arguments = commandLine->data();
        args->inheritHandles = false;
        // Qt's no-window flag gives way to a new console. Without STARTF_USESTDHANDLES and
        // inherited handles, the child writes to that console, and show decides whether its window
        // is visible.
        args->flags &= ~DWORD(CREATE_NO_WINDOW);
        args->flags |= CREATE_NEW_CONSOLE | NORMAL_PRIORITY_CLASS;
        args->startupInfo->dwFlags &= ~DWORD(STARTF_USESTDHANDLES);
        args->startupInfo->dwFlags |= STARTF_USESHOWWINDOW;
        args->startupInfo->wShowWindow = WORD(show == ShowState::Hidden ? SW_HIDE : SW_SHOWNORMAL);
    });
#else
    Q_UNUSED(show);
    if (!setProgramAndArguments(process, program, arguments))
        return false;
#endif
    process.start();
    // Waits without a limit. The exit code is never looked at; only a failure to start returns
    // false.
    if (!process.waitForStarted(-1))
        return false;
    process.waitForFinished(-1);
    return true;
}

QString TempFolder()
{
    QString folder;
    // TMP wins over TEMP, and a variable that names no existing folder is passed over.
    for (const char* name : {"TMP", "TEMP"}) {
        const QString value = qEnvironmentVariable(name);
        if (isExistingFolder(value)) {
            folder = value;
            break;
        }
    }
    if (folder.isEmpty()) {
#ifdef Q_OS_WIN
        wchar_t buffer[MAX_PATH + 1];
        const UINT n = GetWindowsDirectoryW(buffer, MAX_PATH + 1);
        // n is the length written, without the terminating null.
        folder = QString::fromWCharArray(buffer, int(n));
#else
        folder = QDir::tempPath();
#endif
    }
    // Off Windows, backslashes become slashes before the path is made absolute. The result is then
    // given native separators and exactly one trailing separator.
    folder = QDir::toNativeSeparators(QFileInfo(toLocalPath(folder)).absoluteFilePath());
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder;
}

bool ShowHelpViewer(const QString& helpFile, qint32 contextNumber, quintptr ownerWindow,
                    QString* whyNot)
{
    auto fail = [whyNot](const QString& why) {
        if (whyNot)
            *whyNot = why;
        return false;
    };
#ifdef Q_OS_WIN
    const std::wstring path = QDir::toNativeSeparators(helpFile).toStdWString();
    // The context number's bits pass as an unsigned value, so a negative number reaches WinHelp as
    // a large one.
    if (WinHelpW(reinterpret_cast<HWND>(ownerWindow), path.c_str(), HELP_CONTEXT,
                 ULONG_PTR(quint32(contextNumber))))
        return true;
    return fail(QStringLiteral("WinHelp could not open %1").arg(helpFile));
#else
    Q_UNUSED(ownerWindow);
    const QString wine = QStandardPaths::findExecutable(QStringLiteral("wine"));
    if (wine.isEmpty())
        return fail(
            QStringLiteral("cannot show %1: wine (for winhlp32) is not installed").arg(helpFile));
    // winhlp32 runs in the file's folder and gets the bare name, so that no
    // Unix path has to pass through the Windows side.
    const QFileInfo info(toLocalPath(helpFile));
    // Started detached: the viewer stays open after this returns and is never waited for.
    if (!QProcess::startDetached(wine,
                                 {QStringLiteral("winhlp32.exe"), QStringLiteral("-n"),
                                  QString::number(contextNumber), info.fileName()},
                                 info.absolutePath()))
        return fail(QStringLiteral("cannot start winhlp32 for %1").arg(helpFile));
    return true;
#endif
}

bool ShellOpen(const QString& path)
{
    QString local = toLocalPath(path);
    // A name with no separator that is not a file in the current folder is looked up on the PATH;
    // if nothing is found there, the name is opened as it stands.
    if (!local.contains(QLatin1Char('/')) && !local.contains(QLatin1Char('\\')) &&
        !QFileInfo::exists(local)) {
        const QString found = QStandardPaths::findExecutable(local);
        if (!found.isEmpty())
            local = found;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(local));
}
