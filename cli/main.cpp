// quillory-build: headless builds of a project, no display needed.
//
//   quillory-build PROJECT.qlp --save FILE
//
// Log lines go to stderr. Exit status: 0 success, 1 failed build,
// 2 bad usage or a project that cannot be read.

#include "document/project.h"
#include "document/projectfile.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QStringList>
#include <cstdio>

namespace {

enum Exit { Success = 0, BuildFailed = 1, Usage = 2 };

void err(const QString& line)
{
    std::fputs(qPrintable(line + QLatin1Char('\n')), stderr);
}

const char* const kUsage = "usage: quillory-build PROJECT.qlp ACTION\n"
                          "actions:\n"
                          "  --save FILE    read the project and write it to FILE\n";

int usage(const QString& problem)
{
    err(QStringLiteral("quillory-build: ") + problem + QStringLiteral(" (see --help)"));
    return Usage;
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
    if (args.isEmpty())
        return usage(QStringLiteral("no project file given"));
    const QString projectPath = args.takeFirst();

    QString savePath;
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
        } else {
            return usage(QStringLiteral("unknown option ") + opt);
        }
    }
    if (savePath.isEmpty())
        return usage(QStringLiteral("nothing to do"));

    TProjectDocument doc;
    const auto loaded = doc.LoadProject(projectPath);
    if (loaded.status != TProjectDocument::LoadStatus::Loaded) {
        const QString why = loaded.status == TProjectDocument::LoadStatus::NoFile
                                ? QStringLiteral("no such file")
                                : loaded.message;
        err(QStringLiteral("quillory-build: cannot read project %1: %2").arg(projectPath, why));
        return Usage;
    }

    if (!savePath.isEmpty()) {
        if (const QString error = writeProjectFile(savePath, doc); !error.isEmpty()) {
            err(QStringLiteral("quillory-build: ") + error);
            return BuildFailed;
        }
    }
    return Success;
}
