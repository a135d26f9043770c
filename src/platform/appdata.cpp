/*
 * Looks for a data file near the program by trying, in order, ../share/quillory/, the program
 * folder itself, and its parent. It returns the first path that exists, as a clean absolute path,
 * or an empty string; the one-argument form uses the running program's folder.
 */
#include "appdata.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

QString programDataFile(const QString& relative, const QString& programFolder)
{
    const QDir bin(programFolder);
    for (const QString& candidate : {bin.filePath(QStringLiteral("../share/quillory/") + relative),
                                     bin.filePath(relative),
                                     bin.filePath(QStringLiteral("../") + relative)}) {
        const QFileInfo info(candidate);
        if (info.exists())
            return QDir::cleanPath(info.absoluteFilePath());
    }
    return QString();
}

QString programDataFile(const QString& relative)
{
    return programDataFile(relative, QCoreApplication::applicationDirPath());
}
