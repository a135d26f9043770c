#pragma once

#include <QString>

// A stand-in for the WinHelp help compiler, written as HCRTF.EXE into the
// folder: a shell script that checks its arguments ("-x" and the help
// project file), reads the help project file it is given, writes a log where
// ERRORLOG= says (the project file, the working folder and the number of
// topics) and an empty help file where HLP= says. Returns its path, or an
// empty string where shell scripts cannot run.
QString writeStandInHelpCompiler(const QString& folder);
