#pragma once

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The program's own help: where it is and how it is shown. No widgets, so
// that the rules can be checked without a display.

// The topic the help opens on when asked for its contents: the welcome topic,
// which lists every other topic.
inline constexpr int HelpContentsTopic = 1;

// The help files that were found; empty when missing.
struct ProgramHelpFiles {
    QString winHelpFile; // Quillory.hlp beside the program (read on Windows only)
    QString chmFile;     // the compiled HTML help, quillory.chm
    QString pagesFolder; // the folder of the HTML pages, help<ID>.html
};

// Looks for the help beside the program, installed in share/quillory/help or
// in the build folder (see programDataFile).
ProgramHelpFiles findProgramHelp(const QString& programFolder);

// A program with its arguments; an empty program means "the desktop opens
// arguments[0]" (the default browser for a page).
struct HelpCall {
    QString program;
    QStringList arguments;
};

enum class HelpPlatform { Windows, Other };

// The call that shows the topic with the help context number `context`, or
// the contents when `context` is 0. On Windows the WinHelp file wins, then
// the .chm in hh.exe; elsewhere the .chm in a CHM viewer that `findProgram`
// finds on the PATH (empty when not found), then the HTML page in the
// browser. Empty when no help is there to show.
std::optional<HelpCall> programHelpCall(const ProgramHelpFiles& files, int context,
                                        HelpPlatform platform,
                                        const std::function<QString(const QString&)>& findProgram);

// The page of a help context number: "help10.html"; the contents topic's for 0.
QString helpPageName(int context);
