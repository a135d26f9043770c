// quillory-build: headless builds of a project, no display needed.
//
//   quillory-build PROJECT.qlp --save FILE
//   quillory-build PROJECT.qlp --winhelp DIR [--compiler PATH]
//   quillory-build PROJECT.qlp --html DIR [--compiler PATH]
//   quillory-build PROJECT.qlp --normalize FILE
//   quillory-build PROJECT.qlp --check [--warnings-as-errors]
//   quillory-build PROJECT.qlp --report FILE [--text] [--fields A,B,...] [--no-labels]
//   quillory-build --import FILE.hpj --save OUT.qlp
//   quillory-build --help | --version
//
// One action at a time; options may stand anywhere.
// Log lines go to stderr. Exit status: 0 success, 1 failed build,
// 2 bad usage or a project that cannot be read.

#include "check/projectcheck.h"
#include "document/project.h"
#include "document/projectfile.h"
#include "editing/rtflayout.h"
#include "editing/rtfreader.h"
#include "editing/rtfwriter.h"
#include "html/htmlcompile.h"
#include "html/htmlproject.h"
#include "html/report.h"
#include "platform/ansicodec.h"
#include "platform/messagetext.h"
#include "platform/process.h"
#include "winhelp/helpproject.h"
#include "winhelp/import.h"
#include "winhelp/winhelpbuild.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>
#include <QTextDocument>
#include <algorithm>
#include <cstdio>
#include <optional>

namespace
{

enum Exit { Success = 0, BuildFailed = 1, Usage = 2 };

// Log lines on their way to stderr; see StderrLog.
QByteArray& pendingErr()
{
    static QByteArray bytes;
    return bytes;
}

// Every byte reaches stderr, a NUL in a log line too.
void flushErr()
{
    QByteArray& bytes = pendingErr();
    if (!bytes.isEmpty())
        std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    bytes.clear();
}

// One message line, after the log lines before it.
void err(const QString& line)
{
    pendingErr() += (line + QLatin1Char('\n')).toLocal8Bit();
    flushErr();
}

const char* const kUsage = "usage: quillory-build PROJECT.qlp ACTION [--compiler PATH]\n"
                           "One action, before or after the project:\n"
                           "  --save FILE    read the project and write it to FILE\n"
                           "  --winhelp DIR  write the WinHelp topic file and help project\n"
                           "                 file into DIR; with --compiler PATH also run\n"
                           "                 the help compiler there and print its log\n"
                           "  --html DIR     export the HTML pages, .hhp, .hhk and .hhc into\n"
                           "                 DIR; with --compiler PATH also run the HTML Help\n"
                           "                 compiler on the .hhp and print its log\n"
                           "  --normalize FILE  pass every topic's text through the editor's\n"
                           "                 RTF reader and writer, write the project to FILE\n"
                           "  --check        print every problem of the project, one line each,\n"
                           "                 and a summary; exit status 1 when there is an error\n"
                           "                 (with --warnings-as-errors also for a warning)\n"
                           "  --report FILE  write the topic report to FILE, an HTML table;\n"
                           "                 --text for tab-delimited text, --fields A,B,...\n"
                           "                 the columns in order by their labels (default\n"
                           "                 \"Title,ID,Context String\"), --no-labels for no\n"
                           "                 label row\n"
                           "  --help         show this text\n"
                           "  --version      show the version\n"
                           "or: quillory-build --import FILE.hpj --save OUT.qlp\n"
                           "                 read a WinHelp project and its RTF topic files\n"
                           "                 into a new project\n"
                           "Exit status: 0 success, 1 failed build, 2 bad usage or a project\n"
                           "that cannot be read.\n";

// An option as the user would type it: "--save", "-h".
QString optionName(const QString& name)
{
    return (name.size() == 1 ? QStringLiteral("-") : QStringLiteral("--")) + shownValue(name);
}
QString optionName(const QCommandLineOption& option)
{
    return optionName(option.names().last());
}

// Whether an argument is one of the spellings of the option ("--save", "-save").
bool isSpellingOf(const QString& argument, const QCommandLineOption& option)
{
    for (const QString& n : option.names())
        if (argument == QStringLiteral("--") + n || argument == QStringLiteral("-") + n)
            return true;
    return false;
}

struct Action {
    QCommandLineOption option;
    const char* operand; // what its value is, for messages
};

int usage(const QString& problem)
{
    err(QStringLiteral("quillory-build: ") + problem + QStringLiteral(" (see --help)"));
    return Usage;
}

// The build's log lines on stderr. A held log gathers them into large
// writes (an export may log tens of thousands of lines) until it ends, a
// message follows or a program is started that writes there too.
class StderrLog final : public LogSink
{
public:
    explicit StderrLog(bool held = false) : m_held(held) {}
    ~StderrLog() override { flushErr(); }
    StderrLog(const StderrLog&) = delete;
    StderrLog& operator=(const StderrLog&) = delete;

    void AddLogLine(const QByteArray& line) override
    {
        QByteArray& bytes = pendingErr();
        // ASCII reads the same in the code page and the local encoding.
        if (std::all_of(line.begin(), line.end(), [](char c) { return uchar(c) < 0x80; }))
            bytes.append(line).append('\n');
        else
            bytes += (ansi::decode(line) + QLatin1Char('\n')).toLocal8Bit();
        if (!m_held || bytes.size() >= 64 * 1024)
            flushErr();
    }

private:
    const bool m_held;
};

// Starts a program the way the builds do, after the log lines so far.
bool runAfterLog(const QString& program, const QString& folder, const QStringList& arguments)
{
    flushErr();
    return RunAndWait(program, folder, arguments, ShowState::Hidden);
}

// The WinHelp build into a folder of the caller's: the files are named after
// the project and stay; the project itself is not saved back.
int buildWinHelp(TProjectDocument& doc, const QString& dirPath, const QString& compiler)
{
    if (!QDir().mkpath(dirPath)) {
        err(QStringLiteral("quillory-build: cannot create folder %1").arg(shownPath(dirPath)));
        return BuildFailed;
    }
    QString folder = QDir::toNativeSeparators(QDir(dirPath).absolutePath());
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    WinHelpBuildOptions options;
    options.projectFile = QDir::toNativeSeparators(QFileInfo(doc.FileName).absoluteFilePath());
    options.tempFolder = folder;
    options.projectFolder = folder;
    options.baseName = QFileInfo(doc.FileName).completeBaseName();
    if (!compiler.isEmpty())
        options.compilerPath = QFileInfo(toLocalPath(compiler)).absoluteFilePath();
    options.keepFiles = true;
    StderrLog log;
    const WinHelpBuildResult result = runWinHelpBuild(doc, options, log);
    switch (result.status) {
    case WinHelpBuildResult::NothingToBuild:
        err(QStringLiteral("quillory-build: the first topic has no text; nothing was built"));
        return BuildFailed;
    case WinHelpBuildResult::Failed:
        err(QStringLiteral("quillory-build: ") + result.error);
        return BuildFailed;
    case WinHelpBuildResult::Built:
        break;
    }
    if (!compiler.isEmpty() && !result.compilerStarted) {
        err(QStringLiteral("quillory-build: cannot start the help compiler %1")
                .arg(shownPath(compiler)));
        return BuildFailed;
    }
    return Success;
}

// The HTML export into a folder of the caller's, then the compiler if asked
// for. The folder is not stored in the project.
int buildHtml(const TProjectDocument& doc, const QString& dirPath, const QString& compiler)
{
    if (!QDir().mkpath(dirPath)) {
        err(QStringLiteral("quillory-build: cannot create folder %1").arg(shownPath(dirPath)));
        return BuildFailed;
    }
    StderrLog log(true);
    HtmlExportOptions options;
    options.run = runAfterLog;
    const HtmlExportResult exported =
        ExportHtmlProject(doc, QFileInfo(doc.FileName).absoluteFilePath(),
                          QDir(dirPath).absolutePath(), log, options);
    if (!exported.ok()) {
        err(QStringLiteral("quillory-build: ") + exported.error);
        return BuildFailed;
    }
    if (compiler.isEmpty())
        return Success;
    // A bare name ("chmcmd") is looked up on the PATH.
    QString program = QFileInfo(toLocalPath(compiler)).absoluteFilePath();
    if (!QFileInfo(program).isFile() && !compiler.contains(QLatin1Char('/')) &&
        !compiler.contains(QLatin1Char('\\')))
        program = QStandardPaths::findExecutable(compiler);
    const HtmlCompileResult compiled = CompileHtmlProject(program, exported.hhpPath, log);
    if (!compiled.run.started) {
        err(QStringLiteral("quillory-build: cannot start the HTML Help compiler %1")
                .arg(shownPath(compiler)));
        return BuildFailed;
    }
    if (compiled.failureReported) {
        err(QStringLiteral("quillory-build: the HTML Help compiler reported failure"));
        return BuildFailed;
    }
    if (!compiled.produced) {
        err(QStringLiteral("quillory-build: the HTML Help compiler wrote no %1")
                .arg(shownPath(QDir::toNativeSeparators(compiled.chmPath))));
        return BuildFailed;
    }
    return Success;
}

// The report's columns from "--fields": the named ones marked, in the given
// order, the others after them unmarked. An unknown label is an error.
std::optional<QList<ReportColumn>> reportColumns(const QString& fields, QString* unknown)
{
    QList<ReportColumn> columns;
    for (const QString& name : fields.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const auto field = reportFieldByLabel(name.trimmed());
        if (!field) {
            *unknown = name.trimmed();
            return std::nullopt;
        }
        if (std::none_of(columns.begin(), columns.end(),
                         [&](const ReportColumn& c) { return c.field == *field; }))
            columns.append({*field, true});
    }
    for (const ReportColumn& c : initialReportColumns())
        if (std::none_of(columns.begin(), columns.end(),
                         [&](const ReportColumn& m) { return m.field == c.field; }))
            columns.append({c.field, false});
    return columns;
}

// Every topic's text as the editor would store it after showing it.
void normalizeTopics(TProjectData& data)
{
    for (int i = 0; i < data.Topics.Count(); ++i)
        data.Topics.Get(i)->Text = rtf::normalized(data.Topics.Get(i)->Text);
}

// The problems of the project on stdout, one line each, then the summary.
int checkProject(const TProjectDocument& doc, bool warningsAsErrors)
{
    const check::Result result = check::checkProject(doc, doc.FileName);
    for (const check::Problem& problem : result.problems)
        std::fputs((check::problemLine(problem) + '\n').constData(), stdout);
    std::fputs((check::summaryLine(result, doc.FileName) + '\n').constData(), stdout);
    return result.errors > 0 || (warningsAsErrors && result.warnings > 0) ? BuildFailed : Success;
}

// A WinHelp project read into a new project file: FILE.hpj --save OUT.qlp.
int importProject(const QStringList& args)
{
    if (args.size() != 3 || args[1] != QLatin1String("--save"))
        return usage(QStringLiteral("--import needs FILE.hpj --save OUT.qlp"));
    TProjectData project;
    StderrLog log;
    const HelpImportResult imported =
        importHelpProject(toLocalPath(args[0]), project, log, folderOf(args[2]));
    if (!imported.ok) {
        err(QStringLiteral("quillory-build: ") + imported.error);
        return Usage;
    }
    if (const QString error = writeProjectFile(args[2], project); !error.isEmpty()) {
        err(QStringLiteral("quillory-build: ") + error);
        return BuildFailed;
    }
    return Success;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("quillory-build"));
    QCoreApplication::setApplicationVersion(QStringLiteral(QUILLORY_VERSION));

    // The import reads a WinHelp project instead of a Quillory project.
    if (app.arguments().value(1) == QLatin1String("--import"))
        return importProject(app.arguments().mid(2));

    QCommandLineParser parser;
    // "-save" as well as "--save"; options may stand before or after the project.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption compiler(QStringLiteral("compiler"), QString(),
                                      QStringLiteral("PATH"));
    const QCommandLineOption check(QStringLiteral("check"));
    const QCommandLineOption warningsAsErrors(QStringLiteral("warnings-as-errors"));
    const QCommandLineOption fields(QStringLiteral("fields"), QString(), QStringLiteral("LIST"));
    const QCommandLineOption text(QStringLiteral("text"));
    const QCommandLineOption noLabels(QStringLiteral("no-labels"));
    const Action actions[] = {
        {QCommandLineOption(QStringLiteral("save"), QString(), QStringLiteral("FILE")),
         "a file name"},
        {QCommandLineOption(QStringLiteral("winhelp"), QString(), QStringLiteral("DIR")),
         "a folder"},
        {QCommandLineOption(QStringLiteral("html"), QString(), QStringLiteral("DIR")), "a folder"},
        {QCommandLineOption(QStringLiteral("normalize"), QString(), QStringLiteral("FILE")),
         "a file name"},
        {QCommandLineOption(QStringLiteral("report"), QString(), QStringLiteral("FILE")),
         "a file name"},
    };
    parser.addOptions({help, version, compiler, check, warningsAsErrors, fields, text, noLabels});
    for (const Action& a : actions)
        parser.addOption(a.option);

    if (!parser.parse(app.arguments())) {
        if (const QStringList unknown = parser.unknownOptionNames(); !unknown.isEmpty())
            return usage(QStringLiteral("unknown option ") + optionName(unknown.first()));
        // The one other failure: a value option at the end, without its value.
        const QString last = app.arguments().constLast();
        for (const Action& a : actions)
            if (isSpellingOf(last, a.option))
                return usage(optionName(a.option) + QStringLiteral(" needs ") +
                             QLatin1String(a.operand));
        if (isSpellingOf(last, compiler))
            return usage(QStringLiteral("--compiler needs a program"));
        if (isSpellingOf(last, fields))
            return usage(QStringLiteral("--fields needs a list of column labels"));
        return usage(parser.errorText());
    }
    if (parser.isSet(help)) {
        std::fputs(kUsage, stdout);
        return Success;
    }
    if (parser.isSet(version)) {
        std::printf("quillory-build %s\n", QUILLORY_VERSION);
        return Success;
    }

    const QStringList positional = parser.positionalArguments();
    if (positional.isEmpty())
        return usage(QStringLiteral("no project file given"));
    if (positional.size() > 1)
        return usage(QStringLiteral("unexpected argument '%1'; one project at a time")
                         .arg(shownValue(positional[1])));
    const QString projectPath = positional.first();
    if (projectPath.isEmpty())
        return usage(QStringLiteral("the project file name is empty"));

    // Exactly one action, given once, with a value.
    const Action* action = nullptr;
    QString target;
    for (const Action& a : actions) {
        const QStringList values = parser.values(a.option);
        if (values.isEmpty())
            continue;
        if (values.size() > 1)
            return usage(optionName(a.option) + QStringLiteral(" given more than once"));
        if (action)
            return usage(QStringLiteral("%1 and %2: one action at a time")
                             .arg(optionName(action->option), optionName(a.option)));
        if (values.first().isEmpty())
            return usage(optionName(a.option) + QStringLiteral(" needs ") +
                         QLatin1String(a.operand));
        action = &a;
        target = values.first();
    }
    const bool checking = parser.isSet(check);
    if (checking && action)
        return usage(QStringLiteral("--check goes with no other action"));
    if (parser.isSet(warningsAsErrors) && !checking)
        return usage(QStringLiteral("--warnings-as-errors goes with --check"));
    if (!action && !checking)
        return usage(QStringLiteral("nothing to do"));
    const QString name = action ? action->option.names().first() : QStringLiteral("check");
    const bool reportOption = parser.isSet(fields) || parser.isSet(text) || parser.isSet(noLabels);
    if (reportOption && name != QLatin1String("report"))
        return usage(QStringLiteral("--text, --fields and --no-labels serve --report"));
    QString unknownLabel;
    const auto columns = reportColumns(
        parser.isSet(fields) ? parser.value(fields) : QStringLiteral("Title,ID,Context String"),
        &unknownLabel);
    if (!columns)
        return usage(QStringLiteral("unknown report column \"%1\"; the columns are: %2")
                         .arg(unknownLabel, reportLabels().join(QLatin1Char(','))));
    const QStringList compilers = parser.values(compiler);
    if (compilers.size() > 1)
        return usage(QStringLiteral("--compiler given more than once"));
    const QString compilerPath = compilers.value(0);
    if (parser.isSet(compiler) && compilerPath.isEmpty())
        return usage(QStringLiteral("--compiler needs a program"));
    if (!compilerPath.isEmpty() && name != QLatin1String("winhelp") &&
        name != QLatin1String("html"))
        return usage(QStringLiteral("--compiler serves --winhelp or --html only"));

    TProjectDocument doc;
    const auto loaded = doc.LoadProject(projectPath);
    if (loaded.status != TProjectDocument::LoadStatus::Loaded) {
        // A message that names the file stands alone.
        if (loaded.message == notAProjectMessage(projectPath))
            err(QStringLiteral("quillory-build: ") + loaded.message);
        else
            err(QStringLiteral("quillory-build: cannot read project %1: %2")
                    .arg(shownPath(projectPath), loaded.message));
        return Usage;
    }

    if (checking)
        return checkProject(doc, parser.isSet(warningsAsErrors));
    if (name == QLatin1String("save") || name == QLatin1String("normalize")) {
        if (name == QLatin1String("normalize"))
            normalizeTopics(doc);
        if (const QString error = writeProjectFile(target, doc); !error.isEmpty()) {
            err(QStringLiteral("quillory-build: ") + error);
            return BuildFailed;
        }
        return Success;
    }
    if (name == QLatin1String("report")) {
        const QByteArray report = BuildReport(
            doc.Topics, *columns, parser.isSet(text) ? ReportType::Text : ReportType::Html,
            !parser.isSet(noLabels));
        if (const QString error = WriteReport(toLocalPath(target), report); !error.isEmpty()) {
            err(QStringLiteral("quillory-build: ") + error);
            return BuildFailed;
        }
        return Success;
    }
    if (name == QLatin1String("winhelp"))
        return buildWinHelp(doc, target, compilerPath);
    return buildHtml(doc, target, compilerPath);
}
