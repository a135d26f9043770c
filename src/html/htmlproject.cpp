#include "htmlproject.h"

#include "contents/contents.h"
#include "editing/rtflayout.h"
#include "html/rtf2html.h"
#include "platform/ansicodec.h"
#include "platform/messagetext.h"
#include "platform/outputfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

namespace
{

// Writes the pages in order on a thread of its own, so that the file
// system's share of a page (as large as the conversion's) overlaps the
// building of the next ones. The thread only writes bytes it was handed; the
// pages are built, and the log is written, on the caller's thread. The first
// page that cannot be written ends the writing: no page after it is written.
class BackgroundWrites
{
public:
    BackgroundWrites() : m_thread([this] { run(); }) {}
    ~BackgroundWrites()
    {
        {
            std::unique_lock lock(m_mutex);
            m_stop = true;
            m_queue.clear();
            m_changed.notify_all();
        }
        m_thread.join();
    }
    BackgroundWrites(const BackgroundWrites&) = delete;
    BackgroundWrites& operator=(const BackgroundWrites&) = delete;

    struct Progress {
        qsizetype written = 0; // pages written, in the order they were added
        QString error;         // why the next one was not
    };

    // Adds a page; waits while many pages wait already.
    void add(QString path, QByteArray bytes)
    {
        std::unique_lock lock(m_mutex);
        waitUntil(lock, [this] {
            return !m_error.isEmpty() ||
                   (m_queue.size() < kMaxPages && m_queuedBytes < kMaxBytes);
        });
        if (!m_error.isEmpty())
            return;
        m_queuedBytes += bytes.size();
        m_queue.push_back({std::move(path), std::move(bytes)});
        // Woken for a few pages at a time rather than for each.
        if (m_writerIdle && (m_queue.size() >= kWakePages || m_queuedBytes >= kWakeBytes))
            m_changed.notify_all();
    }

    // Whether add() would wait now.
    bool full()
    {
        const std::lock_guard lock(m_mutex);
        return m_queue.size() >= kMaxPages || m_queuedBytes >= kMaxBytes;
    }

    // How far the writing is, without waiting.
    Progress progress()
    {
        const std::lock_guard lock(m_mutex);
        return {m_written, m_error};
    }

    // Waits until every page added is written, or one failed.
    Progress finish()
    {
        std::unique_lock lock(m_mutex);
        if (m_writerIdle && !m_queue.empty())
            m_changed.notify_all();
        waitUntil(lock, [this] { return !m_error.isEmpty() || (m_queue.empty() && !m_busy); });
        return {m_written, m_error};
    }

private:
    static constexpr size_t kMaxPages = 64;
    static constexpr qsizetype kMaxBytes = 16 << 20;
    static constexpr size_t kWakePages = 8;
    static constexpr qsizetype kWakeBytes = 1 << 20;

    struct Page {
        QString path;
        QByteArray bytes;
    };

    template <typename Done>
    void waitUntil(std::unique_lock<std::mutex>& lock, Done done)
    {
        m_callerWaiting = true;
        m_changed.wait(lock, done);
        m_callerWaiting = false;
    }

    void run()
    {
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_writerIdle = true;
            m_changed.wait(lock, [this] { return !m_queue.empty() || m_stop; });
            m_writerIdle = false;
            if (m_stop)
                return;
            Page page = std::move(m_queue.front());
            m_queue.pop_front();
            m_busy = true;
            lock.unlock();
            QString error = writeExportFile(page.path, page.bytes);
            lock.lock();
            m_busy = false;
            m_queuedBytes -= page.bytes.size();
            if (error.isEmpty()) {
                ++m_written;
            } else {
                m_error = std::move(error);
                m_queue.clear();
            }
            if (m_callerWaiting)
                m_changed.notify_all();
        }
    }

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Page> m_queue;
    qsizetype m_queuedBytes = 0;
    qsizetype m_written = 0;
    QString m_error;
    bool m_busy = false;
    bool m_writerIdle = false;
    bool m_callerWaiting = false;
    bool m_stop = false;
    std::thread m_thread; // last: started once the members above exist
};

// Converts the topics' texts to pages on a thread of its own, in topic order
// and at most some pages ahead of the export: the conversion needs nothing
// but the topic's title and text, which are taken when the export starts.
// Once the export hands it the index of link names, the thread translates
// the links of the pages it makes too (their log goes with the page); the
// export's own thread, where pictures, buttons and media are looked up and
// the log is written, is then left the smaller part of each page. A page the
// thread has not begun when the export comes to it is converted by the
// export itself, so that neither waits for the other. A text outside the
// editor's layout is left to the export, which logs it and makes it as the
// editor would.
class ConversionsAhead
{
public:
    explicit ConversionsAhead(const TProjectData& project)
        : m_project(project), m_items(size_t(project.Topics.Count()))
    {
        for (int i = 0; i < project.Topics.Count(); ++i) {
            m_items[size_t(i)].title = project.Topics.Get(i)->Title.bytes();
            m_items[size_t(i)].text = project.Topics.Get(i)->Text;
        }
        m_thread = std::thread([this] { run(); });
    }
    ~ConversionsAhead()
    {
        {
            const std::lock_guard lock(m_mutex);
            m_stop = true;
        }
        m_changed.notify_all();
        m_thread.join();
    }
    ConversionsAhead(const ConversionsAhead&) = delete;
    ConversionsAhead& operator=(const ConversionsAhead&) = delete;

    // The converted page of the topic at `position`; nothing for a text the
    // export is to convert itself. Positions come in order.
    std::optional<PreparedPage> take(int position)
    {
        Item& item = m_items[size_t(position)];
        std::unique_lock lock(m_mutex);
        m_taken = position;
        if (m_claimed <= position) {
            // Not begun: made here, and the thread goes on after it.
            m_claimed = position + 1;
            if (m_converterWaiting)
                m_changed.notify_all();
            lock.unlock();
            convert(item, position, nullptr);
        } else {
            // While the thread makes it, the next page not begun is made here.
            while (!item.ready && claimNext(lock))
                ;
            m_callerWaiting = true;
            m_changed.wait(lock, [&] { return item.ready; });
            m_callerWaiting = false;
            m_heldBytes -= item.prepared.page.size();
            if (m_converterWaiting)
                m_changed.notify_all(); // one more page of room
        }
        if (!item.converted)
            return std::nullopt;
        return std::move(item.prepared);
    }

    // Makes the next page not begun, if it is within the bounds the thread
    // keeps to; for the export's thread when it would otherwise wait.
    bool helpAhead()
    {
        std::unique_lock lock(m_mutex);
        return claimNext(lock);
    }

    // From now on the thread translates the links of the pages it makes,
    // through this index, with a writer of its own that reads nothing else.
    void startLinking(std::shared_ptr<const LinkIndex> links)
    {
        auto linker = std::make_unique<HtmlPageWriter>(m_project, HtmlPageSettings{}, m_linkLog);
        linker->SetLinksOnly(std::move(links));
        const std::lock_guard lock(m_mutex);
        m_linker = std::move(linker);
    }

private:
    bool mayClaim() const
    {
        return m_claimed < int(m_items.size()) && m_claimed <= m_taken + kAhead &&
               (m_heldBytes < kMaxHeldBytes || m_claimed <= m_taken + 1);
    }

    // Claims the next page and makes it on the calling thread, the lock
    // released meanwhile; false when there is none to make now.
    bool claimNext(std::unique_lock<std::mutex>& lock, bool onThread = false)
    {
        if (!mayClaim())
            return false;
        const int position = m_claimed++;
        Item& item = m_items[size_t(position)];
        // Only the thread translates links: the writer is its own.
        HtmlPageWriter* const linker = onThread ? m_linker.get() : nullptr;
        lock.unlock();
        convert(item, position, linker);
        lock.lock();
        item.ready = true;
        m_heldBytes += item.prepared.page.size();
        if (m_callerWaiting)
            m_changed.notify_all();
        return true;
    }

    // How far ahead: enough pages for the conversion to go on while the
    // export's thread is busy elsewhere (at first with the index of link
    // names), within a bound on the memory the waiting pages take.
    static constexpr int kAhead = 256;
    static constexpr qsizetype kMaxHeldBytes = 16 << 20;

    struct Item {
        QByteArray title;
        QByteArray text;
        PreparedPage prepared;
        bool converted = false;
        bool ready = false; // made ahead of its turn
    };

    // Makes the page; on the thread, with its links once it has a linker.
    void convert(Item& item, int position, HtmlPageWriter* linker)
    {
        item.converted = rtf::isEditorLayout(item.text);
        if (!item.converted)
            return;
        try {
            item.prepared.page = ConvertedPage(item.title, item.text);
        } catch (const RtfToHtmlError& e) {
            item.prepared.error = e.what();
            return;
        }
        if (!linker)
            return;
        item.prepared.page = linker->TranslateLinks(std::move(item.prepared.page), position);
        item.prepared.linked = true;
        item.prepared.log = std::move(m_linkLog.lines);
        m_linkLog.lines.clear();
    }

    void run()
    {
        const int count = int(m_items.size());
        std::unique_lock lock(m_mutex);
        for (;;) {
            m_converterWaiting = true;
            m_changed.wait(lock, [&] { return m_stop || m_claimed >= count || mayClaim(); });
            m_converterWaiting = false;
            if (m_stop || m_claimed >= count)
                return;
            claimNext(lock, true);
        }
    }

    const TProjectData& m_project;
    std::vector<Item> m_items;
    LogLines m_linkLog;                      // the thread's links' log, page by page
    std::unique_ptr<HtmlPageWriter> m_linker; // set once, under the mutex
    std::mutex m_mutex;
    std::condition_variable m_changed;
    int m_taken = 0;   // the position the export asked for last
    int m_claimed = 0; // positions below this are made or being made
    qsizetype m_heldBytes = 0; // of the pages made ahead and not yet taken
    bool m_converterWaiting = false;
    bool m_callerWaiting = false;
    bool m_stop = false;
    std::thread m_thread;
};

// Holds each page's log lines until the pages before it are known to be
// written, so that an export that stops at a page logs what it did up to
// there, as if each page were written as soon as it was built.
class HeldLog final : public LogSink
{
public:
    void AddLogLine(const QByteArray& line) override { m_current.append(line); }
    // The lines logged since the last call belong to the next page.
    void endPage()
    {
        m_pages.push_back(std::move(m_current));
        m_current.clear();
    }
    // Passes on the lines of every page whose pages before are written.
    void passTo(LogSink& log, qsizetype written)
    {
        for (; m_passed <= written && !m_pages.empty(); ++m_passed) {
            for (const QByteArray& line : std::as_const(m_pages.front()))
                log.AddLogLine(line);
            m_pages.pop_front();
        }
    }

private:
    QByteArrayList m_current;
    std::deque<QByteArrayList> m_pages;
    qsizetype m_passed = 0; // pages whose lines were passed on
};

const QByteArray SitemapHead =
    "<HTML>\r\n<HEAD>\r\n<meta name=\"GENERATOR\" content=\"Quillory\">\r\n"
    "</HEAD><BODY>\r\n";

bool isSeparator(QChar c)
{
    return c == QLatin1Char('\\') || c == QLatin1Char('/');
}
bool holdsSeparator(const QString& s)
{
    return std::any_of(s.begin(), s.end(), isSeparator);
}

QString localPath(QString path)
{
    if (QDir::separator() != QLatin1Char('\\'))
        path.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return path;
}

// The folder part of a path, separator included ("" when there is none).
QString folderPart(const QString& path)
{
    for (qsizetype i = path.size() - 1; i >= 0; --i)
        if (isSeparator(path[i]) || path[i] == QLatin1Char(':'))
            return path.left(i + 1);
    return QString();
}

void addLine(QByteArray& out, QByteArrayView line)
{
    out += line;
    out += "\r\n";
}

void addSitemapEntry(QByteArray& out, QByteArrayView name, QByteArrayView local)
{
    out.append("  <LI> <OBJECT type=\"text/sitemap\">\r\n       <param name=\"Name\" value=\"")
        .append(name)
        .append("\">\r\n");
    if (!local.isEmpty())
        out.append("       <param name=\"Local\" value=\"").append(local).append("\">\r\n");
    out.append("       </OBJECT>\r\n");
}

} // namespace

QString contentsFilePath(const TProjectData& project, const QString& projectFileName)
{
    const QString cnt = ansi::decode(project.ContentsFile.bytes());
    if (cnt.isEmpty())
        return QString();
    if (projectFileName == TProjectDocument::Untitled ||
        (holdsSeparator(cnt) && !cnt.startsWith(QLatin1Char('.'))))
        return localPath(cnt);
    const QString help = ansi::decode(project.HelpFile.bytes());
    const QString folder = holdsSeparator(help) && !help.startsWith(QLatin1Char('.'))
                               ? folderPart(help)
                               : folderPart(QDir::toNativeSeparators(projectFileName));
    return localPath(folder + cnt);
}

QString htmlBaseName(const QString& projectFileName)
{
    const QString name = QFileInfo(localPath(projectFileName)).fileName();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString exportFolderPath(const QByteArray& htmlPath)
{
    return localPath(ansi::decode(htmlPath));
}

QByteArray exportFolderSetting(const QString& folder)
{
    QString text = QDir::toNativeSeparators(folder);
    if (!text.endsWith(QDir::separator()))
        text += QDir::separator();
    return ansi::encode(text);
}

QByteArray htmlDefaultPage(const TProjectData& project)
{
    const TTopicList& topics = project.Topics;
    if (topics.Count() == 0)
        return QByteArray();
    // An empty setting must not pick a topic whose context string is empty too.
    const int pos = project.DefaultTopic.isEmpty()
                        ? -1
                        : topics.FindTopicByContext(project.DefaultTopic.bytes());
    return topicPageName(topics.Get(std::max(pos, 0))->Number);
}

QByteArray SitemapContents(QByteArrayView contentsFile, const TTopicList& topics)
{
    // WinHelp contents have at most nine levels; a larger number in a damaged
    // file must not open millions of lists.
    constexpr int MaxLevel = 9;
    QByteArray out = SitemapHead;
    int open = 0;
    // The first topic of each context string, found once rather than by a
    // walk through the topics for every entry.
    QHash<QByteArray, int> contexts;
    contexts.reserve(topics.Count());
    for (int pos = topics.Count() - 1; pos >= 0; --pos)
        contexts.insert(topics.Get(pos)->ContextString.bytes(), pos);
    for (const QByteArray& line : SplitContentsLines(contentsFile)) {
        const TContentsEntry entry = ParseEntryLine(line);
        // Comments and colon commands carry their text as title at level 0.
        if (entry.Level == 0 || entry.Title.isEmpty())
            continue;
        const int level = std::min(entry.Level, MaxLevel);
        for (; open < level; ++open)
            addLine(out, "<UL>");
        for (; open > level; --open)
            addLine(out, "</UL>");
        QByteArray local;
        // A topic of another help file has no page here, even when this
        // project has a topic of the same context string.
        if (!entry.Target.isEmpty() && entry.File.isEmpty()) {
            if (const int pos = contexts.value(entry.Target, -1); pos >= 0)
                local = topicPageName(topics.Get(pos)->Number);
        }
        addSitemapEntry(out, entry.Title, local);
    }
    for (; open > 0; --open)
        addLine(out, "</UL>");
    addLine(out, "</BODY></HTML>");
    return out;
}

bool WriteSitemapContents(const QString& contentsPath, const QString& sitemapPath,
                          const TTopicList& topics, QString* error)
{
    QFile file(contentsPath);
    if (!QFileInfo(contentsPath).isFile() || !file.open(QIODevice::ReadOnly))
        return false;
    const QString saved = writeExportFile(sitemapPath, SitemapContents(file.readAll(), topics));
    if (error)
        *error = saved;
    return true;
}

HtmlExportResult ExportHtmlProject(const TProjectData& project, const QString& projectFileName,
                                   const QString& exportFolder, LogSink& log,
                                   const HtmlExportOptions& options)
{
    const QDir folder(exportFolder);
    const QString base = htmlBaseName(projectFileName);
    const QByteArray baseBytes = ansi::encode(base);
    HtmlExportResult result;
    result.hhpPath = folder.filePath(base + QStringLiteral(".hhp"));
    // Started first: the pages' conversion needs nothing of what follows.
    ConversionsAhead conversions(project);

    // No export writes onto the project it reads, nor leaves a project file
    // named like its compiled help or log for the compiler to overwrite.
    if (projectFileName != TProjectDocument::Untitled) {
        QStringList outputs;
        for (const char* ext : {".hhp", ".hhk", ".hhc", ".chm", ".log"})
            outputs.append(base + QLatin1String(ext));
        for (int pos = 0; pos < project.Topics.Count(); ++pos)
            outputs.append(QString::fromLatin1(topicPageName(project.Topics.Get(pos)->Number)));
        if (const QString clash =
                nameOfFileIn(localPath(projectFileName), folder.absolutePath(), outputs);
            !clash.isEmpty()) {
            result.error =
                QStringLiteral("The export file %1 is the project file itself; nothing was written")
                    .arg(shownPath(QDir::toNativeSeparators(folder.filePath(clash))));
            return result;
        }
    }

    log.AddLogLine("Quillory HTML Export");
    log.AddLogLine(ansi::encode(QDir::toNativeSeparators(result.hhpPath)));
    log.AddLogLine(QByteArray());

    QByteArray hhp;
    addLine(hhp, "[OPTIONS]");
    addLine(hhp, "Auto Index=No");
    addLine(hhp, "Compiled file=" + baseBytes + ".chm");
    if (const QString cnt = contentsFilePath(project, projectFileName);
        !cnt.isEmpty() && QFileInfo(cnt).isFile()) {
        QString error;
        WriteSitemapContents(cnt, folder.filePath(base + QStringLiteral(".hhc")), project.Topics,
                             &error);
        if (!error.isEmpty()) {
            result.error = error;
            return result;
        }
        addLine(hhp, "Contents file=" + baseBytes + ".hhc");
    }
    // Without it a viewer opens on an empty page until a contents entry is chosen.
    if (const QByteArray page = htmlDefaultPage(project); !page.isEmpty())
        addLine(hhp, "Default topic=" + page);
    addLine(hhp, "Compatibility=1.1");
    // Beside the .hhp: the compiler's log is read from there after the run.
    addLine(hhp, "Error log file=" + baseBytes + ".log");
    addLine(hhp, "Display compile progress=No");
    addLine(hhp, "Full-text search=Yes");
    addLine(hhp, "Index file=" + baseBytes + ".hhk");
    addLine(hhp, ("Title=" + project.HelpTitle.bytes()).left(255));
    addLine(hhp, "");
    addLine(hhp, "[FILES]");

    QByteArray hhk = SitemapHead;
    addLine(hhk, "<UL>");

    HtmlPageSettings settings;
    settings.exportFolder = exportFolder;
    if (projectFileName != TProjectDocument::Untitled)
        settings.projectFolder = QFileInfo(localPath(projectFileName)).absolutePath();
    settings.converterPath = options.converterPath;
    settings.run = options.run;
    BackgroundWrites writes;
    HeldLog held;
    HtmlPageWriter writer(project, settings, held);
    writer.SetSettleWrites([&writes] { writes.finish(); });
    // Stops the export when a page could not be written.
    auto passLog = [&](const BackgroundWrites::Progress& progress) {
        held.passTo(log, progress.written);
        result.error = progress.error;
        return progress.error.isEmpty();
    };

    const int count = project.Topics.Count();
    const std::shared_ptr<const LinkIndex> links = writer.Links();
    conversions.startLinking(links);
    for (int pos = 0; pos < count; ++pos) {
        if (options.beforeTopic)
            options.beforeTopic(pos, count);
        const TTopic& topic = *project.Topics.Get(pos);
        const QByteArrayView page = links->pageName(pos);
        QByteArray bytes;
        std::optional<PreparedPage> prepared = conversions.take(pos);
        const QString buildError = prepared
                                       ? writer.BuildTopicPage(pos, &bytes, std::move(*prepared))
                                       : writer.BuildTopicPage(pos, &bytes);
        held.endPage();
        if (!buildError.isEmpty()) {
            if (passLog(writes.finish()))
                result.error = buildError;
            return result;
        }
        if (!passLog(writes.progress()))
            return result;
        // Rather than wait for the writing, the export converts pages ahead.
        while (writes.full() && conversions.helpAhead())
            ;
        writes.add(folder.filePath(QString::fromLatin1(page)), std::move(bytes));
        // Names relative to the .hhp, which lies beside the pages.
        addLine(hhp, page);

        const QByteArray& keywords = topic.Keywords.bytes();
        qsizetype start = 0;
        for (qsizetype i = 0; i < keywords.size(); ++i) {
            if (keywords[i] == ';') {
                addSitemapEntry(hhk, trimmedText(QByteArrayView(keywords).sliced(start, i - start)),
                                page);
                start = i + 1;
            }
        }
        if (const QByteArray rest = trimmedText(QByteArrayView(keywords).sliced(start));
            !rest.isEmpty())
            addSitemapEntry(hhk, rest, page);
    }
    if (!passLog(writes.finish()))
        return result;
    addLine(hhk, "</UL>");
    addLine(hhk, "</BODY></HTML>");

    result.error = writeExportFile(folder.filePath(base + QStringLiteral(".hhk")), hhk);
    if (result.error.isEmpty())
        result.error = writeExportFile(result.hhpPath, hhp);
    return result;
}
