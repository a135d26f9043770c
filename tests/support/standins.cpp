/*
 * Writes a shell script named HCRTF.EXE into a folder for the help build to run as its compiler,
 * and marks it executable for the owner. On Windows nothing is written and an empty path is
 * returned.
 */
#include "standins.h"

#include <QFile>

namespace
{
// tr turns backslashes into slashes so Windows-style paths in the project work here; the topic
// count is the number of lines beginning "#{" in the first file listed after [FILES].
const char kStandInCompiler[] = R"sh(#!/bin/sh
value() { sed -n "s/^$1=//p" "$2" | tr -d '\r' | tr '\\' '/'; }
[ "$#" -eq 2 ] && [ "$1" = "-x" ] || { echo "bad arguments: $*" >&2; exit 2; }
log=$(value ERRORLOG "$2")
hlp=$(value HLP "$2")
rtf=$(sed -n '/^\[FILES\]/{n;p;}' "$2" | tr -d '\r')
printf 'Compiling %s\r\n%s\r\nTopics: %s\r\n' "$2" "$(pwd)" "$(grep -c '^#{' "$rtf")" > "$log"
: > "$hlp"
)sh";
} // namespace

QString writeStandInHelpCompiler(const QString& folder)
{
#ifdef Q_OS_WIN
    Q_UNUSED(folder);
    return {};
#else
    const QString path = folder + QStringLiteral("/HCRTF.EXE");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(kStandInCompiler);
    file.close();
    // Adds owner execute permission to the permissions the file already has; a failure here is not
    // reported.
    file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
    return path;
#endif
}
