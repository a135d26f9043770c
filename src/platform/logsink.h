#pragma once

#include <QByteArray>
#include <QByteArrayList>

// Where a build writes its findings, one line at a time, in ANSI bytes: the
// error log window in the program, stderr in quillory-build.
class LogSink
{
public:
    virtual ~LogSink() = default;
    virtual void AddLogLine(const QByteArray& line) = 0;
};

// Keeps the lines; for tests and for callers that show them afterwards.
class LogLines final : public LogSink
{
public:
    QByteArrayList lines;
    void AddLogLine(const QByteArray& line) override { lines.append(line); }
};
