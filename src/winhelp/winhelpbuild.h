#pragma once

#include "document/project.h"
#include "platform/logsink.h"
#include "winhelp/topicrtf.h"

#include <QString>
#include <functional>

// One WinHelp build from start to end: the topic file, the help project
// file, the compiler run with its log, and the removal of the files. The
// program's Compile command and quillory-build both call it.

struct WinHelpBuildOptions {
    QString projectFile;    // the project's file name, with its folder
    QString tempFolder;     // topic file and compiler log; ends with a separator
    QString projectFolder;  // help project file; the compiler's working folder
    QString baseName;       // of the three files; "qlry" + N in the program
    QString compilerPath;   // empty: no compiler runs
    bool keepFiles = false; // leave the topic and help project files in place
    BuildStatus status;     // status-bar texts, may be empty
    // Called after the compiler has run when the project asks for its help
    // file to be shown; may be empty.
    std::function<void()> showHelpFile;
};

struct WinHelpBuildResult {
    enum Status {
        Built,          // the files were written (and the compiler run, if any)
        NothingToBuild, // the first topic has no text
        Failed          // `error` says why; nothing was left behind
    };
    Status status = Failed;
    QString error;
    QString topicFile; // full paths of the two files
    QString projectFile;
    bool compilerStarted = false;
};

// "qlry" and a number from 0 to 254, drawn afresh for every build.
QString randomBaseName();

// Runs the build. The first log line is the project file's name; the build's
// findings follow and, after a compiler run, a line of hyphens and the
// compiler's log. Changes to the project: default context strings for topics
// that had none, and the default help file name.
WinHelpBuildResult runWinHelpBuild(TProjectData& project, const WinHelpBuildOptions& options,
                                   LogSink& log);

// Shows the built help file at a topic in the help viewer; a missing file or
// a viewer that cannot be started gives a log line.
void showHelpFile(const TProjectData& project, const QString& projectFile, qint32 contextNumber,
                  quintptr ownerWindow, LogSink& log);
