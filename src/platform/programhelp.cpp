/*
 * Locates the program's help in three forms (a WinHelp file beside the program, a compiled HTML
 * help file and a folder of HTML pages) and turns a help context number into the call that shows
 * it. findProgramHelp runs first and fills ProgramHelpFiles. programHelpCall then reads only that
 * struct, the platform and the caller's program lookup, so its choice of viewer can be tested
 * without a display. helpPageName gives the page name used both inside the compiled help and among
 * the loose pages.
 */
#include "programhelp.h"

#include "appdata.h"

#include <QDir>
#include <QFileInfo>

ProgramHelpFiles findProgramHelp(const QString& programFolder)
{
    ProgramHelpFiles files;
    if (const QFileInfo hlp(QDir(programFolder).filePath(QStringLiteral("Quillory.hlp")));
        hlp.isFile())
        files.winHelpFile = hlp.absoluteFilePath();
    files.chmFile = programDataFile(QStringLiteral("help/quillory.chm"), programFolder);
    // The pages folder is found through the contents page: when help1.html is absent, no folder is
    // recorded even if other pages exist.
    const QString page =
        programDataFile(QStringLiteral("help/") + helpPageName(HelpContentsTopic), programFolder);
    if (!page.isEmpty())
        files.pagesFolder = QFileInfo(page).absolutePath();
    return files;
}

QString helpPageName(int context)
{
    // Context 0 means the contents, so 0 and 1 both give "help1.html"; 10 gives "help10.html".
    return QStringLiteral("help%1.html").arg(context == 0 ? HelpContentsTopic : context);
}

std::optional<HelpCall> programHelpCall(const ProgramHelpFiles& files, int context,
                                        HelpPlatform platform,
                                        const std::function<QString(const QString&)>& findProgram)
{
    const QString page = helpPageName(context);
    if (platform == HelpPlatform::Windows) {
        if (!files.winHelpFile.isEmpty()) {
            const QString hlp = QDir::toNativeSeparators(files.winHelpFile);
            if (context == 0)
                return HelpCall{QStringLiteral("winhlp32.exe"), {hlp}};
            return HelpCall{QStringLiteral("winhlp32.exe"),
                            {QStringLiteral("-n"), QString::number(context), hlp}};
        }
        if (!files.chmFile.isEmpty()) {
            const QString chm = QDir::toNativeSeparators(files.chmFile);
            return HelpCall{QStringLiteral("hh.exe"),
                            {context == 0 ? chm : chm + QStringLiteral("::/") + page}};
        }
    } else if (!files.chmFile.isEmpty()) {
        // xchm opens a page inside the file when given it as a URL.
        if (const QString xchm = findProgram(QStringLiteral("xchm")); !xchm.isEmpty()) {
            if (context == 0)
                return HelpCall{xchm, {files.chmFile}};
            return HelpCall{
                xchm, {QStringLiteral("file:") + files.chmFile + QStringLiteral("#xchm:/") + page}};
        }
        if (const QString kchm = findProgram(QStringLiteral("kchmviewer")); !kchm.isEmpty())
            return HelpCall{kchm, {files.chmFile}};
    }
    // Reached when no viewer fits: on Windows with neither file, elsewhere with no .chm or no CHM
    // viewer found on the PATH.
    if (files.pagesFolder.isEmpty())
        return std::nullopt;
    const QString path = QDir(files.pagesFolder).filePath(page);
    if (!QFileInfo(path).isFile()) {
        // A context number without a topic of its own shows the contents.
        const QString contents = QDir(files.pagesFolder).filePath(helpPageName(0));
        if (!QFileInfo(contents).isFile())
            return std::nullopt;
        return HelpCall{QString(), {contents}};
    }
    return HelpCall{QString(), {path}};
}
