#pragma once

#include "document/project.h"

#include <QByteArray>
#include <QString>
#include <optional>
#include <vector>

// Finds, before a build, what the builds would report one at a time or not
// at all: links to topics, context strings, anchors and windows that do not
// exist, duplicate topic IDs, context strings and anchors, context strings
// the help compiler refuses, missing images, markup left open, topics
// without title or keywords and topics nothing leads to; the project's
// default topic and its contents file are checked too. Linear in the size
// of the project: one pass over each topic's text, lookups by hash.
namespace check
{

enum class Severity { Warning, Error };

struct Problem {
    Severity severity = Severity::Error;
    QString file;               // the project's or the contents file's name, without folder
    std::optional<qint64> line; // topic ID, or line of the contents file; none for the project
    int topic = -1;             // position of the topic concerned, or -1
    QByteArray title;           // the topic's or contents entry's title; may be empty
    QByteArray message;         // ANSI bytes
    QByteArray markup;          // the markup at fault as it stands in the topic's text
    qsizetype offset = -1;      // where it starts in topicPlainText() of the topic, or -1
};

struct Result {
    std::vector<Problem> problems; // topics in list order, then the project, then the contents
    int errors = 0;
    int warnings = 0;
};

// `projectFileName` is the project's path ("Untitled" for a project never
// saved): images and the contents file are looked up from its folder.
Result checkProject(const TProjectData& project, const QString& projectFileName);

// "FILE:ID: error: message (title)", or "FILE: warning: message".
QByteArray problemLine(const Problem& problem);
// "guide.qlp: 2 errors, 1 warning".
QByteArray summaryLine(const Result& result, const QString& projectFileName);

// Which occurrence (0 for the first) of the problem's markup in its topic's
// plain text the problem names, so that an editor holding the same text can
// find it; -1 when the problem names no markup.
int markupOccurrence(const Problem& problem, const TProjectData& project);

} // namespace check
