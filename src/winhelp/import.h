#pragma once

#include "document/project.h"
#include "platform/logsink.h"

#include <QString>

// Existing WinHelp sources into a new project: the help project file (.hpj)
// with its settings, windows, configuration macros and context numbers, and
// its RTF topic files, each topic with its footnotes as properties and its
// hidden-text hotspots as our link markup. What has no place in a project
// stays as text in the topic and gets a log line.

// How the topic files are read, for tests that compare the two ways. A file
// is read straight into the editor's layout where that is sure to give what
// reading it into the editor's documents gives, else into the documents.
struct TopicReading {
    bool documentOnly = false; // always through the documents
    int viaDocument = 0;       // counts the files read through the documents
};

struct HelpImportResult {
    bool ok = false;
    QString error; // one line, when the help project file cannot be read
};

// Reads the help project file and every topic file it names into `project`
// (which should be empty). `projectFolder` is where the new project will be
// kept: a bitmap folder equal to it is left out, since every build adds it.
HelpImportResult importHelpProject(const QString& hpjPath, TProjectData& project, LogSink& log,
                                   const QString& projectFolder = {},
                                   TopicReading* reading = nullptr);

// Appends the topics of one RTF topic file, as the import of a help project
// does, then gives every topic its ID and translates its links. Returns false
// when the file cannot be read.
bool importTopicFile(const QString& rtfPath, TProjectData& project, LogSink& log,
                     TopicReading* reading = nullptr);
