// Replace all in all topics of a project, as the search window does it, and
// the project written again: the same reading and writing as
// quillory-build --normalize, so the two compare directly.
//
//   quillory-bench-replace PROJECT.qlp FIND REPLACE OUT.qlp
//
// Prints the number of replacements.

#include "document/project.h"
#include "document/projectfile.h"
#include "editing/findreplace.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 5) {
        std::fputs("usage: quillory-bench-replace PROJECT.qlp FIND REPLACE OUT.qlp\n", stderr);
        return 2;
    }
    TProjectData project;
    if (const QString error = readProjectFile(args[1], project); !error.isEmpty()) {
        std::fputs(qPrintable(error + QLatin1Char('\n')), stderr);
        return 2;
    }
    findreplace::Query query;
    query.find = args[2];
    query.replace = args[3];
    query.allTopics = true;
    const int count = findreplace::replaceInTopics(project.Topics, query);
    if (const QString error = writeProjectFile(args[4], project); !error.isEmpty()) {
        std::fputs(qPrintable(error + QLatin1Char('\n')), stderr);
        return 1;
    }
    std::printf("%d occurrences replaced.\n", count);
    return 0;
}
