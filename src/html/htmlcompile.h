#pragma once

#include "platform/logsink.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>

// What a finished compiler run left: whether it started, how it ended and
// what it printed.
struct CompilerRun {
    bool started = false;
    int exitCode = 0;
    bool crashed = false;
    QByteArray output; // standard output and standard error, in order
};

// Runs a program hidden in the working folder with the arguments, waits for
// it without a time limit and keeps what it printed.
using RunCapturing = std::function<CompilerRun(const QString& program, const QString& workingFolder,
                                               const QStringList& arguments)>;
CompilerRun runCapturing(const QString& program, const QString& workingFolder,
                         const QStringList& arguments);

struct HtmlCompileResult {
    CompilerRun run;
    bool failureReported = false; // crashed, or an exit status that means failure
    bool produced = false;        // the .chm was written by this run
    bool ok() const { return run.started && !failureReported && produced; }
    QString chmPath;
};

// Runs the HTML Help compiler on the .hhp, in the .hhp's folder, and appends
// the separator line and its log to `log`: the log file named in the .hhp
// (base name + ".log", beside it; read, then deleted) or, when the compiler
// wrote none, what it printed. Without either nothing is appended.
HtmlCompileResult CompileHtmlProject(const QString& compilerPath, const QString& hhpPath,
                                     LogSink& log, const RunCapturing& run = {});
