#pragma once

#include "document/project.h"
#include "html/htmlpage.h"
#include "platform/logsink.h"

#include <QByteArray>
#include <QString>
#include <functional>

// The HTML Help project of a Quillory project: one page per topic, the
// project file (.hhp), the keyword index (.hhk) and, from the project's .cnt
// file, the contents sitemap (.hhc), all in the export folder and all named
// after the project file ("guide.qlp" gives guide.hhp, guide.hhk, ...).

// The path of the contents file the project names (empty when it names
// none): a name without folder, or starting with ".", is looked up beside the
// help file when that has a folder, else beside the project file.
QString contentsFilePath(const TProjectData& project, const QString& projectFileName);

// "guide" for ".../guide.qlp"; "Untitled" for a project never saved.
QString htmlBaseName(const QString& projectFileName);

// The export folder setting (bytes, ending in a separator) as a folder path,
// and back.
QString exportFolderPath(const QByteArray& htmlPath);
QByteArray exportFolderSetting(const QString& folder);

// The page the compiled help opens on: that of the topic whose context string
// is the project's default topic, else the first topic's; empty without topics.
QByteArray htmlDefaultPage(const TProjectData& project);

struct HtmlExportOptions {
    QString converterPath; // the bitmap converter; empty: "bmptopng.exe" next to the program
    RunProgram run;        // empty: the platform's launcher
    // Called before each topic's page, so that the GUI can handle pending events.
    std::function<void(int position, int count)> beforeTopic;
};

struct HtmlExportResult {
    QString error;   // empty on success; else the message, and the export stopped there
    QString hhpPath; // the project file the export writes
    bool ok() const { return error.isEmpty(); }
};

// Writes every page and the project files into `exportFolder`. A page that
// cannot be converted or written stops the export before the .hhk and .hhp.
HtmlExportResult ExportHtmlProject(const TProjectData& project, const QString& projectFileName,
                                   const QString& exportFolder, LogSink& log,
                                   const HtmlExportOptions& options = {});

// Converts a contents file into a contents sitemap. Returns false, writing
// nothing, when the contents file does not exist; `error` tells a sitemap
// that could not be written.
bool WriteSitemapContents(const QString& contentsPath, const QString& sitemapPath,
                          const TTopicList& topics, QString* error = nullptr);

// The bytes of the sitemap for the lines of a contents file.
QByteArray SitemapContents(QByteArrayView contentsFile, const TTopicList& topics);
