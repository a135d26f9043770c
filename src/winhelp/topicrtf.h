#pragma once

#include "document/topic.h"
#include "platform/logsink.h"

#include <QByteArrayList>
#include <QString>
#include <functional>
#include <stdexcept>

// The WinHelp topic file: every topic's RTF in project order, each after its
// footnotes, in one document with merged font and colour tables and the help
// markup translated into what the help compiler reads.

// An error that stops the build (its message is for the user).
class WinHelpBuildError : public std::runtime_error
{
public:
    explicit WinHelpBuildError(const QString& message)
        : std::runtime_error(message.toStdString()), m_message(message)
    {
    }
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

// Status-bar texts of a running build ("CREATING OUTPUT FILE 40%").
using BuildStatus = std::function<void(const QString&)>;

// Lines of a text as the build reads topic texts: a line ends at CR LF, CR
// or LF; a NUL ends the text; a final line break adds no empty line.
QByteArrayList splitLines(QByteArrayView text);

// Every byte above 127 as \'hh (upper-case hex digits); nothing else changes.
QByteArray EscapeHighChars(QByteArrayView text);

// Replaces the pattern, as a search from the start of the line after every
// replacement would, in linear time. A replacement that holds the pattern
// itself is not searched again.
void ReplaceAll(QByteArray& line, QByteArrayView pattern, QByteArrayView replacement);

// Makes the paragraphs before the first region marker the non-scrolling
// region and removes that marker: the first line holding "[keepn]" or
// "[endstatic]" has it ("[keepn]" where a line holds both); later markers stay.
void ApplyKeepRegion(QByteArrayList& lines);

// Hotspot, link and anchor markup into hidden text and footnotes. Throws
// WinHelpBuildError for an "[href=" without a valid number.
void TranslateHotspots(QByteArray& line, const TTopicList& topics, LogSink& log);

// The lines of the topic file for the topics. Topics without a context
// string get their default one, stored in the topic. Findings go to the log;
// throws WinHelpBuildError when the build cannot go on. No topics give no
// lines.
QByteArrayList buildTopicFile(TTopicList& topics, LogSink& log, const BuildStatus& status = {});

// The same lines, each handed to `use` as it is finished, in order, without
// a copy: a line's bytes are only valid during the call.
void forEachTopicFileLine(TTopicList& topics, LogSink& log, const BuildStatus& status,
                          const std::function<void(QByteArrayView)>& use);
