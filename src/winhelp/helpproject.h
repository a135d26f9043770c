#pragma once

#include "document/project.h"

#include <QByteArrayList>
#include <QString>

// The help project file (.hpj) that tells the help compiler what to build.

struct HelpProjectPaths {
    QString projectFile;  // the .qlp file: its folder is the first bitmap folder
    QString errorLogFile; // full path of the compiler's log ("ERRORLOG=")
    QString topicFile;    // full path of the topic RTF file ("[FILES]")
    // Where the help project file is written. Elsewhere than the project's
    // folder, the project's relative bitmap folders and extra RTF files are
    // written from the project's folder, so that they still point where they
    // did; empty or the project's own folder, they stand as they are.
    QString helpProjectFolder = {};
};

// The lines of the help project file. A project without a help file name
// gets ".\" + the project's name + ".hlp", stored into the project.
QByteArrayList buildHelpProject(TProjectData& project, const HelpProjectPaths& paths);

// The last part of a path written with "\", "/" or a drive colon.
QByteArray fileNamePart(QByteArrayView path);

// The folder of a file, in native form with a trailing separator.
QString folderOf(const QString& file);

// Where the help file is: as named when it starts at a drive or a root,
// else in the project file's folder. "\" and "/" are both accepted.
QString helpFilePath(const QByteArray& helpFile, const QString& projectFile);

// Whether a compiler path names the WinHelp compiler ("HCRTF.EXE", any case).
bool isHelpCompilerName(const QString& compilerPath);
