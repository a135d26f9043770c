/*
 * Writes the lines of a WinHelp help project file from a project's settings and topics, and
 * provides the path helpers that the build uses around it. buildHelpProject always emits the
 * [OPTIONS], [MAP] and [FILES] sections. It emits [WINDOWS], [CONFIG], [INCLUDE] and [EXCLUDE]
 * only when the project has entries for them, and puts an empty line before each section after the
 * first. Paths are written through ansi::encode like the rest of the text. When the help project
 * file is written somewhere other than the project's folder, relative bitmap folders and RTF files
 * are prefixed with the project's folder. The function may also fill in the project's help file
 * name.
 */
#include "helpproject.h"

#include "platform/ansicodec.h"
#include "platform/process.h"

#include <QDir>
#include <QFileInfo>

namespace
{

QByteArray pathBytes(const QString& path)
{
    return ansi::encode(path);
}

} // namespace

QByteArray fileNamePart(QByteArrayView path)
{
    // Walks back from the end to the last "\", "/" or ":". "C:\help\a.rtf" and "C:a.rtf" both give
    // "a.rtf", and a name with none of these characters comes back whole.
    qsizetype i = path.size();
    while (i > 0 && path[i - 1] != '\\' && path[i - 1] != '/' && path[i - 1] != ':')
        --i;
    return path.sliced(i).toByteArray();
}

QString folderOf(const QString& file)
{
    // The path is made absolute and native, then given exactly one trailing separator, so a file
    // name can be appended directly.
    QString folder = QDir::toNativeSeparators(QFileInfo(toLocalPath(file)).absolutePath());
    if (!folder.endsWith(QDir::separator()))
        folder += QDir::separator();
    return folder;
}

QString helpFilePath(const QByteArray& helpFile, const QString& projectFile)
{
    const QString name = ansi::decode(helpFile);
    // A drive letter such as "C:" or a leading slash of either kind counts as rooted. Any other
    // name, such as "help\a.hlp", is joined to the project file's folder before the path is
    // cleaned.
    const bool rooted = (name.size() > 1 && name[1] == QLatin1Char(':')) ||
                        name.startsWith(QLatin1Char('\\')) || name.startsWith(QLatin1Char('/'));
    const QString path = rooted ? name : folderOf(projectFile) + name;
    return QDir::cleanPath(toLocalPath(path));
}

bool isHelpCompilerName(const QString& compilerPath)
{
    // The last part of the path is compared in upper case, so "hcrtf.exe" in any folder matches.
    return fileNamePart(ansi::encode(compilerPath)).toUpper() == "HCRTF.EXE";
}

namespace
{

// "\x", "/x" and "C:x" are absolute: rooted, or on a drive.
bool isAbsoluteEntry(QByteArrayView entry)
{
    return entry.startsWith('\\') || entry.startsWith('/') || (entry.size() > 1 && entry[1] == ':');
}

} // namespace

QByteArrayList buildHelpProject(TProjectData& project, const HelpProjectPaths& paths)
{
    const QByteArray projectFolder = pathBytes(folderOf(paths.projectFile));
    // The help project folder counts as elsewhere only when it is non-empty and its absolute path
    // differs from the project file's folder.
    const bool elsewhere = !paths.helpProjectFolder.isEmpty() &&
                           QDir(toLocalPath(paths.helpProjectFolder)).absolutePath() !=
                               QFileInfo(toLocalPath(paths.projectFile)).absolutePath();
    // A relative, non-empty entry such as "art" then becomes the project's folder plus "art".
    // Absolute and empty entries are left as they are.
    auto fromProject = [&](const QByteArray& entry) {
        return elsewhere && !entry.isEmpty() && !isAbsoluteEntry(entry) ? projectFolder + entry
                                                                        : entry;
    };
    QByteArrayList out;
    out << "[OPTIONS]";
    out << (project.Compress ? QByteArrayLiteral("COMPRESS=24") : QByteArrayLiteral("COMPRESS=0"));
    out << "ERRORLOG=" + pathBytes(paths.errorLogFile);
    out << "REPORT=Yes";
    if (!project.DefaultTopic.isEmpty())
        out << "CONTENTS=" + project.DefaultTopic.bytes();
    if (!project.HelpTitle.isEmpty())
        out << "TITLE=" + project.HelpTitle.bytes();
    // Only the file name of the contents file is written, without its folder.
    if (!project.ContentsFile.isEmpty())
        out << "CNT=" + fileNamePart(project.ContentsFile.bytes());
    if (!project.Copyright.isEmpty())
        out << "COPYRIGHT=" + project.Copyright.bytes();
    if (!project.Citation.isEmpty())
        out << "CITATION=" + project.Citation.bytes();
    // A project file "Guide.qlp" with no help file gets ".\Guide.hlp", and the name is stored back
    // into the project. The last four bytes are always cut, so a name of four bytes or fewer gives
    // ".\.hlp".
    if (project.HelpFile.isEmpty()) {
        const QByteArray name = fileNamePart(pathBytes(paths.projectFile));
        project.HelpFile = ".\\" + name.chopped(std::min<qsizetype>(4, name.size())) + ".hlp";
    }
    out << "HLP=" + project.HelpFile.bytes();
    // The project's own folder is always the first bitmap folder, ahead of the folders the project
    // lists.
    out << "BMROOT=" + projectFolder;
    for (const QByteArray& folder : project.BitmapRoots)
        out << "BMROOT=" + fromProject(folder);

    out << QByteArray() << "[MAP]";
    const QByteArray& exclude = project.ExcludeTag.bytes();
    // Topics whose build tag equals the excluded tag are left out of the map. A topic without a
    // tag is always mapped.
    for (int i = 0; i < project.Topics.Count(); ++i) {
        const TTopic& topic = *project.Topics.Get(i);
        if (!topic.BuildTag.isEmpty() && topic.BuildTag == exclude)
            continue;
        // Each map line is the context string, two blanks and the topic's number.
        out << topic.ContextString.bytes() + "  " + QByteArray::number(topic.Number);
    }

    out << QByteArray() << "[FILES]";
    // The topic RTF file is always the first file listed, ahead of the project's extra RTF files.
    out << pathBytes(paths.topicFile);
    for (const QByteArray& file : project.RtfFiles)
        out << fromProject(file);

    if (!project.WindowDefs.isEmpty()) {
        out << QByteArray() << "[WINDOWS]";
        // Each window line is taken by value, so removing the default position "(-1,-1,-1,-1)"
        // changes only the written line. That position field is then left empty.
        for (QByteArray window : project.WindowDefs)
            out << window.replace("(-1,-1,-1,-1)", "");
    }
    if (!project.ConfigMacros.isEmpty()) {
        out << QByteArray() << "[CONFIG]";
        out += project.ConfigMacros;
    }
    if (!project.IncludeTag.isEmpty())
        out << QByteArray() << "[INCLUDE]" << project.IncludeTag.bytes();
    if (!project.ExcludeTag.isEmpty())
        out << QByteArray() << "[EXCLUDE]" << project.ExcludeTag.bytes();
    return out;
}
