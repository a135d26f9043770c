#pragma once

#include "document/project.h"
#include "html/logsink.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// Starts a program hidden with the arguments in the working folder and
// waits for it; returns whether it could be started.
using RunProgram = std::function<bool(const QString& program, const QString& workingFolder,
                                      const QStringList& arguments)>;

// Writes an export file (a page, the .hhp, .hhk or .hhc) as a new file in
// place of what stood at its name, unless that file already holds the bytes.
// A folder, device, pipe or socket at the name is left alone and reported.
// Returns an empty string or the message.
QString writeExportFile(const QString& path, QByteArrayView bytes);

// The text without the characters of code 32 or less at either end.
QByteArray trimmedText(QByteArrayView text);

// "help" + topic ID + ".html": the page of a topic.
QByteArray topicPageName(qint32 number);

// The name with its extension replaced (or added): "pic.bmp" -> "pic.png".
QByteArray changeFileExt(QByteArrayView name, QByteArrayView ext);

// A markup name ("images\pic.png") as a path inside `folder`, or nothing when
// it would lead outside it (absolute names, ".." above the folder).
std::optional<QString> pathInsideFolder(const QString& folder, QByteArrayView name);

struct HtmlPageSettings {
    QString exportFolder;  // where pages, images and media lie
    QString projectFolder; // the project file's folder; empty for an unsaved project
    QString converterPath; // the bitmap converter; empty means "bmptopng.exe" next to the program
    RunProgram run;        // empty means the platform's launcher
};

// Builds the pages of one project: converts a topic's RTF, wraps it in the
// page template and translates the help markup into HTML. Links between
// topics are resolved through an index of context strings and anchors made
// once, on first need, from the topics as they are then.
class HtmlPageWriter
{
public:
    HtmlPageWriter(const TProjectData& project, HtmlPageSettings settings, LogSink& log);

    // The page of the topic at `position`. Throws RtfToHtmlError.
    QByteArray BuildTopicPage(int position);
    // Builds the page and writes it to `path`; returns an empty string or the
    // message that names the topic or the file.
    QString WriteTopicPage(int position, const QString& path);

    // The URL a general link's target or a button's macro ("!...") leads to,
    // empty when it cannot be expressed in HTML.
    QByteArray ResolveLinkTarget(QByteArrayView target, int position);
    // Makes "name.png" in the export folder from the bitmap "name.bmp".
    bool AutoConvertImage(QByteArrayView name);

private:
    QByteArray translate(QByteArray page, int position);
    qsizetype topicLink(QByteArray& page, qsizetype at);
    qsizetype generalLink(QByteArray& page, qsizetype at, int position);
    qsizetype anchor(QByteArray& page, qsizetype at);
    qsizetype image(QByteArray& page, qsizetype at, int position);
    qsizetype button(QByteArray& page, qsizetype at, int position);
    qsizetype multimedia(QByteArray& page, qsizetype at, int position);
    QByteArray resolveMacro(QByteArrayView target);
    bool existsInExport(QByteArrayView name) const;
    void buildIndex();

    const TProjectData& m_project;
    HtmlPageSettings m_settings;
    LogSink& m_log;
    bool m_indexed = false;
    QHash<QByteArray, int> m_contexts; // context string -> first topic position
    QHash<QByteArray, int> m_anchors;  // anchor name -> first topic position
};
