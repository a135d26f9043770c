#pragma once

#include "document/project.h"
#include "platform/logsink.h"

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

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

// A bitmap named by an image markup: beside the project, else in the first
// of the project's bitmap folders that holds it (relative folders are the
// project folder's). Empty when none has it; `projectFolder` is empty for a
// project never saved.
QString findProjectBitmap(const TProjectData& project, const QString& projectFolder,
                          QByteArrayView name);

struct HtmlPageSettings {
    QString exportFolder;  // where pages, images and media lie
    QString projectFolder; // the project file's folder; empty for an unsaved project
    QString converterPath; // the bitmap converter; empty means "bmptopng.exe" next to the program
    RunProgram run;        // empty means the platform's launcher
};

// A topic's page before its help markup is translated: the page template
// around the topic text (in the editor's layout) converted to HTML. Depends
// on nothing else, so it may be made on any thread. Throws RtfToHtmlError.
QByteArray ConvertedPage(QByteArrayView title, QByteArrayView text);

// What a project's links are resolved through: the topics a name leads to
// (the first in list order whose context string it is, and the first whose
// text defines it as an anchor; names holding "]" aside, which no anchor
// marker can hold), and each topic's page name and number. Made once from
// the topics as they are then and never changed, so that any thread may
// read it.
class LinkIndex
{
public:
    struct Topics {
        int context = -1;
        int anchor = -1;
    };
    explicit LinkIndex(const TProjectData& project);
    Topics find(QByteArrayView name) const;
    QByteArrayView pageName(int position) const;
    qint32 number(int position) const { return m_numbers[size_t(position)]; }

private:
    // One array of slots and one of key bytes, so that a look-up, made for
    // every link, touches little memory and makes no key. 32 bytes a slot:
    // two to a cache line. A key of up to 16 bytes (most context strings and
    // anchor names) lies in the slot itself, a longer one in m_keys, its
    // offset in the slot.
    struct Slot {
        quint32 hash = 0;
        qint32 length = -1; // -1: empty
        Topics topics;
        char key[16] = {};
    };
    QByteArrayView keyOf(const Slot& slot) const;
    Slot* slotFor(QByteArrayView key); // null for a name too long to index
    void grow();
    std::vector<Slot> m_slots;
    QByteArray m_keys;
    qsizetype m_count = 0;
    QByteArray m_pageNames;                // every topic's page name, in list order
    std::vector<qsizetype> m_pageNameEnds; // where each ends in m_pageNames
    std::vector<qint32> m_numbers;
};

// A converted page made ahead of its turn, or why the text could not be
// converted; with its links translated when `linked`, and what that logged.
struct PreparedPage {
    QByteArray page;
    std::optional<std::string> error;
    bool linked = false;
    QByteArrayList log;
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
    // The same into `page`; returns an empty string or the message that names
    // the topic.
    QString BuildTopicPage(int position, QByteArray* page);
    // The same from the topic's converted page, made ahead by ConvertedPage
    // from the topic's title and its text in the editor's layout.
    QString BuildTopicPage(int position, QByteArray* page, PreparedPage prepared);
    // Builds the page and writes it to `path`; returns an empty string or the
    // message that names the topic or the file.
    QString WriteTopicPage(int position, const QString& path);

    // The index the writer resolves links through, made on first need from
    // the topics as they are then; for writers on other threads.
    std::shared_ptr<const LinkIndex> Links();
    // Makes this a writer for another thread that only translates links,
    // through the given index, never reading the project's topics.
    void SetLinksOnly(std::shared_ptr<const LinkIndex> links);
    // The converted page with its topic links, general links and anchors
    // translated, as BuildTopicPage does first, and what that logs.
    QByteArray TranslateLinks(QByteArray page, int position);

    // Called before the export folder is searched for a page or project
    // file, which the caller's write under way may yet make.
    void SetSettleWrites(std::function<void()> settle) { m_settleWrites = std::move(settle); }
    // The URL a general link's target or a button's macro ("!...") leads to,
    // empty when it cannot be expressed in HTML.
    QByteArray ResolveLinkTarget(QByteArrayView target, int position);
    // Makes "name.png" in the export folder from the bitmap "name.bmp".
    bool AutoConvertImage(QByteArrayView name);

private:
    class PageEditor;
    template <typename Handler>
    QByteArray translateAll(QByteArray page, QByteArrayView pattern, Handler handle);
    QByteArray translate(QByteArray page, int position);
    QByteArray translateObjects(QByteArray page, int position);
    struct ObjectMarker {
        qsizetype at;
        enum Kind { Image, Button, Media } kind;
    };
    static bool objectsInOneRun(QByteArrayView page, std::vector<ObjectMarker>& markers);
    void logMissingMedia(const QByteArray& file, int position);
    QString conversionError(int position, const char* reason) const;
    qsizetype topicLink(PageEditor& page, qsizetype at);
    qsizetype generalLink(PageEditor& page, qsizetype at, int position);
    qsizetype anchor(PageEditor& page, qsizetype at);
    qsizetype image(PageEditor& page, qsizetype at, int position);
    qsizetype button(PageEditor& page, qsizetype at, int position);
    qsizetype multimedia(PageEditor& page, qsizetype at, int position);
    // ResolveLinkTarget into `url`, which must not hold the target.
    void resolveInto(QByteArrayView target, int position, QByteArray& url);
    // A macro target ("!JI(...)") into `url`, which is empty.
    void resolveMacro(QByteArrayView target, QByteArray& url);
    int topicByContext(QByteArrayView context);
    // The topics of a link's name, anchors with "]" included.
    LinkIndex::Topics topicsOf(QByteArrayView name);
    const LinkIndex& links();
    bool existsInExport(QByteArrayView name);
    bool converterExists();

    const TProjectData& m_project;
    HtmlPageSettings m_settings;
    LogSink& m_log;
    std::function<void()> m_settleWrites;
    std::shared_ptr<const LinkIndex> m_links;
    bool m_linksOnly = false; // made by SetLinksOnly
    QByteArray m_url;         // room for a link's URL
    QByteArray m_room;        // a buffer for the next pass's page
    QByteArray m_scratch;     // room for the passes' hotspots
    QByteArray m_target;      // room for a button's macro target
    QByteArray m_objectText;  // room for what replaces a picture, button or media
    std::string m_macroArgs[2]; // room for a macro's arguments
    std::string m_macroFile;
    std::vector<ObjectMarker> m_objects; // room for a page's objects
    QByteArrayList m_mediaFiles;         // looked for after a page's pictures
    bool m_deferMedia = false;
    QHash<QByteArray, int> m_bracketAnchors; // the same for names holding "]"
    // Files of the export folder that the export itself does not write, as
    // found; the converter's PNG files are noted when it runs.
    QHash<QByteArray, bool> m_exists;
    std::optional<bool> m_converterExists;
    bool m_converterRan = false;
    // What an image name became, for names the converter did not run for.
    struct ImageSource {
        QByteArray source;
        enum Kind { Found, Converted, Unresolved } kind = Found;
    };
    QHash<QByteArray, ImageSource> m_images;
};
