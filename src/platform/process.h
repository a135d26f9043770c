#pragma once

#include <QString>

class QProcess;

// Starting outside programs (the help compilers, the image converter, the
// help viewer) and the temporary folder.

enum class ShowState { Normal, Hidden };

// Starts a program and waits for it to end, without a time limit. `arguments`
// is the text that follows the program on its command line. On Windows the
// command line is exactly WindowsCommandLine(program, arguments), run in a new
// console with the show state. Elsewhere the text is split like a shell would
// split it, and a Windows program (a name ending in ".exe" whose file starts
// with the "MZ" signature) is started through wine when wine is installed;
// any other file, a script named HCRTF.EXE too, is started directly.
// An empty working folder means the current one. Returns whether it started.
bool RunAndWait(const QString& program, const QString& workingFolder, const QString& arguments,
                ShowState show);

// Gives a process its program and arguments as RunAndWait starts them: on
// Windows the argument text as it stands; elsewhere split like a shell would
// split it, with a Windows program run through wine. False when the program
// needs wine and wine is not installed.
bool setProgramAndArguments(QProcess& process, const QString& program, const QString& arguments);

// The command line of a Windows process: the program in double quotes, then
// the arguments with nothing in between.
QString WindowsCommandLine(const QString& program, const QString& arguments);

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
