#pragma once

#include <QString>
#include <QStringList>

class QProcess;

// Starting outside programs (the help compilers, the image converter, the
// help viewer) and the temporary folder.

enum class ShowState { Normal, Hidden };

// Starts a program and waits for it to end, without a time limit. Each
// argument reaches the program as it stands: elsewhere as a list, on Windows
// in the command line WindowsCommandLine(program, arguments), run in a new
// console with the show state. Off Windows a Windows program (a name ending
// in ".exe" whose file starts with the "MZ" signature) is started through
// wine when wine is installed; any other file, a script named HCRTF.EXE too,
// is started directly. An empty working folder means the current one.
// Returns whether it started.
bool RunAndWait(const QString& program, const QString& workingFolder,
                const QStringList& arguments, ShowState show);

// Gives a process its program and arguments as RunAndWait starts them. False
// when the program needs wine and wine is not installed.
bool setProgramAndArguments(QProcess& process, const QString& program,
                            const QStringList& arguments);

// The command line of a Windows process: the program in double quotes, then
// the arguments, each quoted as windowsArgument does, separated by blanks and
// with nothing between the program's closing quote and the first of them.
QString WindowsCommandLine(const QString& program, const QStringList& arguments);

// One argument as the Windows C runtime splits a command line back into
// arguments: as it stands when it holds no blank, tab or double quote and is
// not empty; else in double quotes, with a quote and the backslashes before
// it (or before the closing quote) escaped by backslashes.
QString windowsArgument(const QString& argument);

// The temporary folder, as a full path ending with a separator: TMP, else
// TEMP, else the Windows folder (the system's temporary folder elsewhere).
QString TempFolder();

// A path as the user or a project file wrote it, with "\" or "/" between
// folders, in the form this system's file functions accept.
QString toLocalPath(const QString& path);

// Opens a help file in the help viewer at a context number: the WinHelp call
// on Windows, wine's winhlp32 elsewhere. Returns false, with the reason in
// `whyNot`, when no viewer could be asked to show it.
bool ShowHelpViewer(const QString& helpFile, qint32 contextNumber, quintptr ownerWindow,
                    QString* whyNot = nullptr);

// Asks the shell to open a file or program, as a double click would, with no
// parameters and no working folder. A bare program name is looked up on the
// PATH. Returns whether the shell accepted the request.
bool ShellOpen(const QString& path);
