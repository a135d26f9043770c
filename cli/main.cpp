// quillory-build: headless builds of a project, no display needed.
//
//   quillory-build PROJECT.qlp --save FILE
//   quillory-build PROJECT.qlp --winhelp DIR [--compiler PATH]
//   quillory-build PROJECT.qlp --html DIR [--compiler PATH]
//   quillory-build PROJECT.qlp --normalize FILE
//   quillory-build PROJECT.qlp --check [--warnings-as-errors]
//   quillory-build PROJECT.qlp --report FILE [--text] [--fields A,B,...] [--no-labels]
//   quillory-build --import FILE.hpj --save OUT.qlp
//
// Log lines go to stderr. Exit status: 0 success, 1 failed build,
// 2 bad usage or a project that cannot be read.

#include "check/projectcheck.h"
#include "document/project.h"
#include "document/projectfile.h"
#include "editing/rtfreader.h"
#include "editing/rtfwriter.h"
#include "html/htmlcompile.h"
#include "html/htmlproject.h"
#include "html/report.h"
#include "platform/ansicodec.h"
#include "platform/process.h"
#include "winhelp/helpproject.h"
#include "winhelp/import.h"
#include "winhelp/winhelpbuild.h"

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

void err(const QString& line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stderr);
}

const char* const kUsage = "usage: quillory-build PROJECT.qlp ACTION\n"
                          "actions:\n"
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
                          "or: quillory-build --import FILE.hpj --save OUT.qlp\n"
                          "                 read a WinHelp project and its RTF topic files\n"
                          "                 into a new project\n";

int usage(const QString& problem)
{
    err(QStringLiteral("quillory-build: ") + problem + QStringLiteral(" (see --help)"));
    return Usage;
}

// The build's log lines on stderr.
class StderrLog final : public LogSink
{
public:
    void AddLogLine(const QByteArray& line) override { err(ansi::decode(line)); }
};

// The WinHelp build into a folder of the caller's: the files are named after
// the project and stay; the project itself is not saved back.
int buildWinHelp(TProjectDocument& doc, const QString& dirPath, const QString& compiler)
{
    if (!QDir().mkpath(dirPath)) {
        err(QStringLiteral("quillory-build: cannot create folder %1").arg(dirPath));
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
        err(QStringLiteral("quillory-build: cannot start the help compiler %1").arg(compiler));
        return BuildFailed;
    }
    return Success;
}

// The HTML export into a folder of the caller's, then the compiler if asked
// for. The folder is not stored in the project.
int buildHtml(const TProjectDocument& doc, const QString& dirPath, const QString& compiler)
{
    if (!QDir().mkpath(dirPath)) {
        err(QStringLiteral("quillory-build: cannot create folder %1").arg(dirPath));
        return BuildFailed;
    }
    StderrLog log;
    const HtmlExportResult exported = ExportHtmlProject(
        doc, QFileInfo(doc.FileName).absoluteFilePath(), QDir(dirPath).absolutePath(), log);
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
        err(QStringLiteral("quillory-build: cannot start the HTML Help compiler %1").arg(compiler));
        return BuildFailed;
    }
    if (compiled.failureReported) {
        err(QStringLiteral("quillory-build: the HTML Help compiler reported failure"));
        return BuildFailed;
    }
    if (!compiled.produced) {
        err(QStringLiteral("quillory-build: the HTML Help compiler wrote no %1")
                .arg(QDir::toNativeSeparators(compiled.chmPath)));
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
    for (int i = 0; i < data.Topics.Count(); ++i) {
        TTopic* topic = data.Topics.Get(i);
        QTextDocument text;
        rtf::read(topic->Text, &text);
        topic->Text = rtf::write(text);
    }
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
    QStringList args = app.arguments().mid(1);
    if (args.contains(QLatin1String("--help"))) {
        std::fputs(kUsage, stdout);
        return Success;
    }
    if (args.value(0) == QLatin1String("--import"))
        return importProject(args.mid(1));
    if (args.isEmpty())
        return usage(QStringLiteral("no project file given"));
    const QString projectPath = args.takeFirst();

    QString savePath;
    QString winhelpDir;
    QString htmlDir;
    QString compilerPath;
    QString normalizePath;
    bool check = false;
    bool warningsAsErrors = false;
    QString reportPath;
    QString reportFields = QStringLiteral("Title,ID,Context String");
    bool reportText = false;
    bool reportLabelRow = true;
    bool reportOption = false; // --text, --fields or --no-labels given
    while (!args.isEmpty()) {
        const QString opt = args.takeFirst();
        auto operand = [&](QString& into) {
            if (args.isEmpty())
                return false;
            into = args.takeFirst();
            return true;
        };
        if (opt == QLatin1String("--save")) {
            if (!operand(savePath))
                return usage(QStringLiteral("--save needs a file name"));
        } else if (opt == QLatin1String("--winhelp")) {
            if (!operand(winhelpDir))
                return usage(QStringLiteral("--winhelp needs a folder"));
        } else if (opt == QLatin1String("--html")) {
            if (!operand(htmlDir))
                return usage(QStringLiteral("--html needs a folder"));
        } else if (opt == QLatin1String("--normalize")) {
            if (!operand(normalizePath))
                return usage(QStringLiteral("--normalize needs a file name"));
        } else if (opt == QLatin1String("--check") ||
                   opt == QLatin1String("--warnings-as-errors")) {
            (opt == QLatin1String("--check") ? check : warningsAsErrors) = true;
        } else if (opt == QLatin1String("--report")) {
            if (!operand(reportPath))
                return usage(QStringLiteral("--report needs a file name"));
        } else if (opt == QLatin1String("--fields")) {
            if (!operand(reportFields))
                return usage(QStringLiteral("--fields needs a list of column labels"));
            reportOption = true;
        } else if (opt == QLatin1String("--text")) {
            reportText = reportOption = true;
        } else if (opt == QLatin1String("--no-labels")) {
            reportLabelRow = false;
            reportOption = true;
        } else if (opt == QLatin1String("--compiler")) {
            if (!operand(compilerPath))
                return usage(QStringLiteral("--compiler needs a program"));
        } else {
            return usage(QStringLiteral("unknown option ") + opt);
        }
    }
    if (savePath.isEmpty() && winhelpDir.isEmpty() && htmlDir.isEmpty() &&
        normalizePath.isEmpty() && reportPath.isEmpty() && !check)
        return usage(QStringLiteral("nothing to do"));
    if (check && !(savePath + winhelpDir + htmlDir + normalizePath + reportPath).isEmpty())
        return usage(QStringLiteral("--check goes with no other action"));
    if (warningsAsErrors && !check)
        return usage(QStringLiteral("--warnings-as-errors goes with --check"));
    if (reportOption && reportPath.isEmpty())
        return usage(QStringLiteral("--text, --fields and --no-labels serve --report"));
    QString unknownLabel;
    const auto columns = reportColumns(reportFields, &unknownLabel);
    if (!columns)
        return usage(QStringLiteral("unknown report column \"%1\"; the columns are: %2")
                         .arg(unknownLabel, reportLabels().join(QLatin1Char(','))));
    if (!winhelpDir.isEmpty() && !htmlDir.isEmpty() && !compilerPath.isEmpty())
        return usage(QStringLiteral("--compiler serves either --winhelp or --html, not both"));

    TProjectDocument doc;
    const auto loaded = doc.LoadProject(projectPath);
    if (loaded.status != TProjectDocument::LoadStatus::Loaded) {
        const QString why = loaded.status == TProjectDocument::LoadStatus::NoFile
                                ? QStringLiteral("no such file")
                                : loaded.message;
        err(QStringLiteral("quillory-build: cannot read project %1: %2").arg(projectPath, why));
        return Usage;
    }

    if (check)
        return checkProject(doc, warningsAsErrors);
    if (!savePath.isEmpty()) {
        if (const QString error = writeProjectFile(savePath, doc); !error.isEmpty()) {
            err(QStringLiteral("quillory-build: ") + error);
            return BuildFailed;
        }
    }
    if (!normalizePath.isEmpty()) {
        normalizeTopics(doc);
        if (const QString error = writeProjectFile(normalizePath, doc); !error.isEmpty()) {
            err(QStringLiteral("quillory-build: ") + error);
            return BuildFailed;
        }
    }
    if (!reportPath.isEmpty()) {
        const QByteArray report = BuildReport(
            doc.Topics, *columns, reportText ? ReportType::Text : ReportType::Html, reportLabelRow);
        if (const QString error = WriteReport(toLocalPath(reportPath), report); !error.isEmpty()) {
            err(QStringLiteral("quillory-build: ") + error);
            return BuildFailed;
        }
    }
    if (!winhelpDir.isEmpty()) {
        if (const int status = buildWinHelp(doc, winhelpDir, compilerPath); status != Success)
            return status;
    }
    if (!htmlDir.isEmpty())
        return buildHtml(doc, htmlDir, compilerPath);
    return Success;
}
