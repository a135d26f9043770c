#include "winhelp/import.h"

#include "document/markup.h"
#include "editing/rtfmodel.h"
#include "editing/rtfreader.h"
#include "editing/rtfwriter.h"
#include "platform/ansicodec.h"
#include "winhelp/helpproject.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cstring>
#include <memory>
#include <vector>

namespace
{

// A link read from hidden text, resolved once every topic is known.
struct PendingLink {
    QString mark; // "", "*" or "%"
    QString target;
    QString window;
    bool operator==(const PendingLink&) const = default;
};

// Equal links hash alike, so finish makes each distinct marker only once.
size_t qHash(const PendingLink& link, size_t seed = 0)
{
    return qHashMulti(seed, link.mark, link.target, link.window);
}

// Stands for a link in the text until the topics are known: a character
// the writer always escapes, so the stand-in is easy to find in the RTF.
constexpr char16_t kLinkMark = 0x01;
// kLinkMark in the form the RTF writer escapes it; finish searches each topic's RTF for this form.
constexpr char kLinkMarkRtf[] = "\\'01";

// Where kLinkMarkRtf stands first in `in` from `from`, or -1: found by its
// quote, which the text holds far less often than backslashes.
qsizetype findLinkMark(const QByteArray& in, qsizetype from)
{
    const char* p = in.constData();
    const qsizetype n = in.size();
    // The quote search begins at from + 1, so a match can start at `from` itself, with its
    // backslash there.
    qsizetype at = from + 1;
    // memchr stops two bytes short of the end, so reading the "0" and "1" after a found quote
    // stays inside the data.
    while (at + 2 < n) {
        const void* q = std::memchr(p + at, '\'', size_t(n - 2 - at));
        if (!q)
            return -1;
        at = static_cast<const char*>(q) - p;
        // A quote that is not part of "\'01", such as "\'e9" or an apostrophe in the text, is
        // passed over.
        if (p[at - 1] == '\\' && p[at + 1] == '0' && p[at + 2] == '1')
            return at - 1;
        ++at;
    }
    return -1;
}

bool isWordChar(char c)
{
    // ASCII letters and digits only. These make up RTF control words and the window names accepted
    // in links.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// The text as the editor's writer writes plain characters.
QByteArray rtfEscape(const QString& text)
{
    static constexpr char hex[] = "0123456789abcdef";
    const QByteArray bytes = ansi::encode(text);
    // A byte takes at most four output bytes ("\'hh"), so the buffer is sized for the worst case
    // and then cut to what was written.
    QByteArray out(bytes.size() * 4, Qt::Uninitialized);
    char* d = out.data();
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        // Backslash and braces get a backslash before them. Control bytes and bytes above 0x7F
        // become "\'hh" in lower-case hex, so 0xE9 gives "\'e9".
        if (b == '\\' || b == '{' || b == '}') {
            *d++ = '\\';
            *d++ = char(b);
        } else if (b < 0x20 || b > 0x7F) {
            *d++ = '\\';
            *d++ = '\'';
            *d++ = hex[b >> 4];
            *d++ = hex[b & 15];
        } else {
            *d++ = char(b);
        }
    }
    out.truncate(d - out.constData());
    return out;
}

qint64 parseNumber(QByteArrayView text, bool* ok)
{
    const QByteArray t = text.trimmed().toByteArray();
    // A "0x" prefix reads hexadecimal, so " 0x1F " gives 31. Anything else is read as decimal, and
    // surrounding blanks are ignored.
    if (t.startsWith("0x") || t.startsWith("0X"))
        return t.mid(2).toLongLong(ok, 16);
    return t.toLongLong(ok, 10);
}

// What a hidden-text hotspot becomes: nothing when it is blank, else a link.
struct HiddenLink {
    bool blank = true;
    PendingLink link;
    bool keptAsTyped = false; // the target or window cannot be a link marker
};

// The hidden text with its paragraph marks as blanks.
HiddenLink hiddenLink(QStringView hidden)
{
    HiddenLink out;
    if (hidden.trimmed().isEmpty())
        return out;
    out.blank = false;
    PendingLink& link = out.link;
    QStringView rest(hidden);
    // A leading "%" or "*" is the link's mark, and the rest is "target>window". "%topic_a>main"
    // gives the mark "%", the target "topic_a" and the window "main".
    if (rest.startsWith(u'%') || rest.startsWith(u'*')) {
        link.mark = rest.first(1).toString();
        rest = rest.sliced(1);
    }
    const qsizetype gt = rest.indexOf(u'>');
    link.target = (gt < 0 ? rest : rest.first(gt)).toString();
    if (gt >= 0)
        link.window = rest.sliced(gt + 1).toString();
    // An empty window passes this check. Brackets in the target, or a window with anything but
    // ASCII letters and digits ("_" included), set keptAsTyped, which logLink reports.
    const bool windowOk = std::all_of(link.window.cbegin(), link.window.cend(), [](QChar ch) {
        return ch.unicode() < 128 && isWordChar(char(ch.unicode()));
    });
    out.keptAsTyped = link.target.contains(u']') || link.target.contains(u'[') || !windowOk;
    return out;
}

// The stand-in for link n: its number between two marks.
struct LinkStandIn {
    explicit LinkStandIn(size_t n)
    {
        // Digits are collected least significant first and written back in reverse, so link 42
        // becomes a mark, "4", "2" and a mark.
        char16_t digits[24];
        int count = 0;
        do {
            digits[count++] = char16_t(u'0' + n % 10);
            n /= 10;
        } while (n);
        chars[length++] = kLinkMark;
        while (count)
            chars[length++] = digits[--count];
        chars[length++] = kLinkMark;
    }
    QStringView view() const { return QStringView(chars, length); }
    // Room for the two marks and up to 24 digits, more than the 20 that a 64-bit size_t needs.
    char16_t chars[26];
    qsizetype length = 0;
};

class Importer
{
public:
    // m_first is the topic count before this import, so finish changes only the topics added here.
    Importer(TProjectData& project, LogSink& log, TopicReading* reading)
        : m_project(project), m_log(log), m_first(project.Topics.Count()), m_reading(reading)
    {
    }

    bool readTopicFile(const QString& path);
    // IDs from the map (lower-case context string -> number), then by the
    // add-topic rule; then the links.
    void finish(const QHash<QByteArray, qint32>& map);

private:
    // The topic being read and what its footnotes have set so far; startTopic replaces it on every
    // page.
    struct Current {
        std::unique_ptr<TTopic> topic;
        bool hasContext = false;
        bool hasTitle = false;
        bool anyFootnote = false;
        QByteArrayList keywords;
        QByteArrayList akeywords;
    };

    void startTopic();
    void finishTopic(QTextDocument& doc);
    QString footnote(QChar mark, const QString& text);
    void convertHidden(QTextDocument& doc);
    void markRegion(QTextDocument& doc);
    // The same reading without documents: false when the file needs them.
    bool readFast(const QByteArray& data);
    void finishTopic(rtf::TextModel& model);
    // What both ways of finishing a topic do once it is known to be one.
    template <typename Text, typename Write>
    void finishTopicText(Text& text, Write write);
    void convertHidden(rtf::TextModel& model);
    void markRegion(rtf::TextModel& model);
    int strippedStyle(int style);
    void log(const QByteArray& line);
    void addTopic(std::unique_ptr<TTopic> topic);
    void logLink(const HiddenLink& link, QStringView hidden);
    QByteArray linkMarker(const PendingLink& link) const;
    QString where() const;

    TProjectData& m_project;
    LogSink& m_log;
    int m_first; // the first topic of this import
    Current m_current;
    QString m_file;
    int m_topicInFile = 0;
    std::vector<PendingLink> m_links;
    // One flag per topic this import has finished, in project order, so flag i - m_first belongs
    // to topic i.
    std::vector<bool> m_hasLinks;       // per imported topic
    QHash<QByteArray, int> m_byContext; // lower-case context string -> position
    QHash<qint32, int> m_byNumber;      // topic ID -> first position
    TopicReading* m_reading;

    // A file read without documents is kept aside until its end, so that a
    // file that needs them after all leaves no trace.
    bool m_aside = false;
    QByteArrayList m_asideLog;
    std::vector<std::unique_ptr<TTopic>> m_asideTopics;
    // Styles of the fast reading's model. They are reset for each file, because the model's style
    // numbers index into them.
    rtf::TextStyles m_styles;
    std::vector<int> m_stripped; // style -> the style of its link marker
};

void Importer::log(const QByteArray& line)
{
    // While a file is read aside, log lines wait, so a failed fast reading leaves none in the log.
    if (m_aside)
        m_asideLog << line;
    else
        m_log.AddLogLine(line);
}

void Importer::addTopic(std::unique_ptr<TTopic> topic)
{
    if (m_aside)
        m_asideTopics.push_back(std::move(topic));
    else
        m_project.Topics.Add(std::move(topic));
}

void Importer::logLink(const HiddenLink& link, QStringView hidden)
{
    if (link.keptAsTyped)
        log(ansi::encode(QStringLiteral("    Link \"%1\" cannot be written as a link marker; it is "
                                        "kept as typed (%2)")
                             .arg(hidden.toString(), where())));
}

QString Importer::where() const
{
    // The topic number counts every page started in the file from 1, including blank pages that
    // are later dropped.
    return QStringLiteral("%1, topic %2").arg(QFileInfo(m_file).fileName()).arg(m_topicInFile);
}

void Importer::startTopic()
{
    m_current = Current{};
    m_current.topic = std::make_unique<TTopic>();
    m_current.topic->Title = "";
    ++m_topicInFile;
}

QString Importer::footnote(QChar mark, const QString& text)
{
    Current& c = m_current;
    TTopic& t = *c.topic;
    const QByteArray value = ansi::encode(text);
    c.anyFootnote = true;
    // A footnote kind that may appear once per topic. A second, different value is logged and
    // replaces the first; a repeat of the same value is silent.
    auto once = [&](ShortText& field, const char* what) {
        if (!field.isEmpty() && !(field == value))
            log(ansi::encode(
                QStringLiteral("    Second %1 footnote \"%2\" replaces \"%3\" (%4)")
                    .arg(QLatin1String(what), text, ansi::decode(field.bytes()), where())));
        field = value;
    };
    switch (mark.unicode()) {
    case u'#':
        // Only the first "#" footnote names the topic. Later ones return an anchor marker, which
        // stays in the text where the footnote was.
        if (!c.hasContext) {
            c.hasContext = true;
            t.ContextString = value;
            return {};
        }
        return markup::anchorMarker(text); // a place inside the topic
    case u'$':
        c.hasTitle = true;
        once(t.Title, "title");
        return {};
    case u'K':
        c.keywords << value;
        return {};
    case u'A':
        c.akeywords << value;
        return {};
    case u'+':
        once(t.BrowseSeq, "browse sequence");
        return {};
    case u'*':
        once(t.BuildTag, "build tag");
        return {};
    case u'>':
        once(t.Window, "window");
        return {};
    case u'!':
        // Entry macros accumulate, joined with ";", so "A()" and then "B()" give "A();B()".
        t.EntryMacro = t.EntryMacro.isEmpty() ? value : t.EntryMacro.bytes() + ';' + value;
        return {};
    default:
        break;
    }
    // No property holds it: it stays in the text, where the author sees it.
    const QString kept =
        (mark.isNull() ? QString() : QString(mark)) + QLatin1Char('{') + text + QLatin1Char('}');
    log(ansi::encode(
        QStringLiteral("    Footnote not imported, kept as text: %1 (%2)").arg(kept, where())));
    return kept;
}

void Importer::convertHidden(QTextDocument& doc)
{
    struct Range {
        int start, end;
        QTextCharFormat format;
    };
    std::vector<Range> ranges;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        for (auto it = b.begin(); !it.atEnd(); ++it) {
            const QTextFragment f = it.fragment();
            if (!f.charFormat().boolProperty(rtf::HiddenText))
                continue;
            // Adjoining hidden fragments merge into one range, which keeps the first fragment's
            // format.
            if (!ranges.empty() && ranges.back().end == f.position())
                ranges.back().end = f.position() + f.length();
            else
                ranges.push_back({f.position(), f.position() + f.length(), f.charFormat()});
        }
    }
    QTextCursor c(&doc);
    c.beginEditBlock();
    for (auto r = ranges.rbegin(); r != ranges.rend(); ++r) {
        c.setPosition(r->start);
        c.setPosition(r->end, QTextCursor::KeepAnchor);
        QString hidden = c.selectedText();
        hidden.replace(QChar::ParagraphSeparator, QLatin1Char(' '));
        QTextCharFormat format = r->format;
        format.clearProperty(rtf::HiddenText);
        format.setFontUnderline(false);
        format.setFontStrikeOut(false);
        HiddenLink link = hiddenLink(hidden);
        if (link.blank) {
            c.removeSelectedText();
            continue;
        }
        logLink(link, hidden);
        c.insertText(LinkStandIn(m_links.size()).view().toString(), format);
        m_links.push_back(std::move(link.link));
        // finishTopicText pushed this topic's flag before calling here, so back() is the current
        // topic.
        m_hasLinks.back() = true;
    }
    c.endEditBlock();
}

void Importer::markRegion(QTextDocument& doc)
{
    // Walks the keep-with-next paragraphs at the start of the topic and stops at the first
    // paragraph without it. A topic whose first paragraph is not keep-with-next gets no marker.
    QTextBlock last;
    for (QTextBlock b = doc.begin(); b.isValid(); b = b.next()) {
        if (!b.blockFormat().boolProperty(rtf::KeepWithNext))
            break;
        last = b;
    }
    if (!last.isValid())
        return;
    QTextCursor c(last);
    c.movePosition(QTextCursor::EndOfBlock);
    // The marker goes at the end of the last keep-with-next paragraph.
    c.insertText(QString::fromLatin1(markup::EndStatic));
}

void Importer::finishTopic(QTextDocument& doc)
{
    Current& cur = m_current;
    // A page with any footnote counts as a topic even when its text is blank.
    if (!cur.anyFootnote && doc.toPlainText().trimmed().isEmpty())
        return; // what stands before the first topic or after the last \page
    finishTopicText(doc, [&doc] { return rtf::write(doc); });
}

template <typename Text, typename Write>
void Importer::finishTopicText(Text& text, Write write)
{
    Current& cur = m_current;
    TTopic& t = *cur.topic;
    // Keywords from several K or A footnotes are joined with ";".
    t.Keywords = cur.keywords.join(';');
    t.AKeywords = cur.akeywords.join(';');
    if (!cur.hasTitle)
        log(ansi::encode(QStringLiteral("    Topic has no title footnote (%1)").arg(where())));
    // The flag is pushed before convertHidden, which sets it through back().
    m_hasLinks.push_back(false);
    // Hidden text is converted before the region is marked, and both happen before the text is
    // written out as RTF.
    convertHidden(text);
    markRegion(text);
    t.Text = write();
    if (!cur.hasContext)
        t.ContextString = ""; // given its default form with the ID
    addTopic(std::move(cur.topic));
}

// ------------------------------------------- topics without documents
//
// Each step does to the model what its namesake above does to the document.

int Importer::strippedStyle(int style)
{
    // Each style's stripped form is made once and cached, with -1 meaning not made yet. The cache
    // grows on demand to cover any style number it is asked for.
    if (size_t(style) >= m_stripped.size())
        m_stripped.resize(size_t(style) + 1, -1);
    if (m_stripped[size_t(style)] < 0) {
        // A copy is changed, so the original hidden style stays for the text that still uses it.
        rtf::TextStyle s = m_styles.list[size_t(style)];
        s.hidden = false;
        s.underline = false;
        s.strike = false;
        m_stripped[size_t(style)] = m_styles.add(s);
    }
    return m_stripped[size_t(style)];
}

void Importer::convertHidden(rtf::TextModel& model)
{
    // Runs of hidden text next to each other make one range, in the look of
    // its first; ranges never span paragraphs.
    struct Range {
        size_t paragraph;
        int start, end;
        int style;
        qsizetype link = -1; // the stand-in's number; -1 when the range goes
    };
    std::vector<Range> ranges;
    for (size_t i = 0; i < model.paragraphs.size(); ++i) {
        const rtf::TextParagraph& p = model.paragraphs[i];
        int start = 0;
        for (const rtf::TextRun& r : p.runs) {
            // Empty runs are skipped. Each run ends where the next one starts, so `start` carries
            // the previous run's end.
            if (r.end > start && m_styles.list[size_t(r.style)].hidden) {
                if (!ranges.empty() && ranges.back().paragraph == i && ranges.back().end == start)
                    ranges.back().end = r.end;
                else
                    ranges.push_back({i, start, r.end, r.style});
            }
            start = r.end;
        }
    }
    if (ranges.empty())
        return;
    // Last first, as the document is changed, for the numbers and the log.
    for (auto r = ranges.rbegin(); r != ranges.rend(); ++r) {
        // A model's text holds no paragraph marks.
        const QStringView hidden =
            QStringView(model.paragraphs[r->paragraph].text).sliced(r->start, r->end - r->start);
        HiddenLink link = hiddenLink(hidden);
        if (link.blank)
            continue;
        logLink(link, hidden);
        r->link = qsizetype(m_links.size());
        m_links.push_back(std::move(link.link));
        m_hasLinks.back() = true;
    }
    // Then each paragraph with ranges again, in order.
    for (size_t k = 0; k < ranges.size();) {
        const size_t at = ranges[k].paragraph;
        const rtf::TextParagraph& old = model.paragraphs[at];
        rtf::TextParagraph p;
        // The new paragraph copies every paragraph property; only its text and runs are rebuilt.
        p.text.reserve(old.text.size() + 16);
        p.runs.reserve(old.runs.size() + 4);
        p.blockStyle = old.blockStyle;
        p.align = old.align;
        p.left = old.left;
        p.right = old.right;
        p.first = old.first;
        p.bullet = old.bullet;
        p.keepn = old.keepn;
        // `run` only moves forward, because copy is called with rising positions within one
        // paragraph.
        size_t run = 0;
        // The characters from..to of the old text, in their runs' looks.
        auto copy = [&](int from, int to) {
            while (from < to) {
                while (old.runs[run].end <= from)
                    ++run;
                const int end = std::min(old.runs[run].end, to);
                p.append(QStringView(old.text).sliced(from, end - from), old.runs[run].style);
                from = end;
            }
        };
        int from = 0;
        for (; k < ranges.size() && ranges[k].paragraph == at; ++k) {
            copy(from, ranges[k].start);
            if (ranges[k].link >= 0)
                p.append(LinkStandIn(size_t(ranges[k].link)).view(),
                         strippedStyle(ranges[k].style));
            from = ranges[k].end;
        }
        // The text after the last range, in its own runs' styles.
        copy(from, int(old.text.size()));
        model.paragraphs[at] = std::move(p);
    }
}

void Importer::markRegion(rtf::TextModel& model)
{
    rtf::TextParagraph* last = nullptr;
    for (rtf::TextParagraph& p : model.paragraphs) {
        if (!p.keepn)
            break;
        last = &p;
    }
    if (!last)
        return;
    // The look of the character before, or the block's when it is empty.
    const int style = last->runs.empty() ? last->blockStyle : last->runs.back().style;
    last->append(QString::fromLatin1(markup::EndStatic), style);
}

void Importer::finishTopic(rtf::TextModel& model)
{
    Current& cur = m_current;
    if (!cur.anyFootnote) {
        // A topic is blank when every paragraph holds only white space; the loop stops at the
        // first paragraph with other text.
        bool blank = true;
        for (const rtf::TextParagraph& p : model.paragraphs) {
            for (const QChar c : p.text)
                blank = blank && c.isSpace();
            if (!blank)
                break;
        }
        if (blank)
            return; // what stands before the first topic or after the last \page
    }
    finishTopicText(model, [&] { return rtf::write(model, m_styles); });
}

bool Importer::readFast(const QByteArray& data)
{
    // These sizes let a failed reading take back the links and flags it added.
    const size_t links = m_links.size();
    const size_t hasLinks = m_hasLinks.size();
    m_aside = true;
    m_topicInFile = 0;
    // The style table and its stripped forms start empty for each file, because style numbers
    // belong to one reading.
    m_styles = {};
    m_stripped.clear();
    auto model = std::make_unique<rtf::TextModel>();
    startTopic();
    rtf::HelpModelReading help;
    help.footnote = [this](QChar mark, const QString& text) { return footnote(mark, text); };
    // Each page finishes the current topic and starts the next, reusing the same model.
    help.page = [&]() {
        finishTopic(*model);
        startTopic();
        return model.get(); // the reader empties it, keeping its storage
    };
    help.styles = &m_styles;
    // On failure no final topic is finished, and the topics and log lines held aside are thrown
    // away.
    const bool ok = rtf::readHelp(data, model.get(), help);
    if (ok)
        finishTopic(*model);
    m_aside = false;
    if (ok) {
        for (const QByteArray& line : std::as_const(m_asideLog))
            m_log.AddLogLine(line);
        for (auto& topic : m_asideTopics)
            m_project.Topics.Add(std::move(topic));
    } else {
        // Taking back the links and flags keeps m_hasLinks in step with the topics that were
        // really added.
        m_links.resize(links);
        m_hasLinks.resize(hasLinks);
    }
    m_asideLog.clear();
    m_asideTopics.clear();
    return ok;
}

bool Importer::readTopicFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    m_file = path;
    // The fast reading is skipped when the caller asks for documents only. When it fails, the
    // count of document readings rises and the whole file is read again from its start.
    if (!(m_reading && m_reading->documentOnly) && readFast(data))
        return true;
    if (m_reading)
        ++m_reading->viaDocument;
    m_topicInFile = 0;
    auto doc = std::make_unique<QTextDocument>();
    startTopic();
    rtf::HelpReading help;
    help.footnote = [this](QChar mark, const QString& text) { return footnote(mark, text); };
    help.page = [&]() {
        finishTopic(*doc);
        startTopic();
        // Each page gets a fresh document once the finished one has been written into its topic.
        doc = std::make_unique<QTextDocument>();
        return doc.get();
    };
    // The result of this reading is not used; the last page is finished either way.
    rtf::readHelp(data, doc.get(), help);
    finishTopic(*doc);
    return true;
}

QByteArray Importer::linkMarker(const PendingLink& link) const
{
    markup::Link m;
    m.mark = link.mark;
    m.target = link.target;
    m.window = link.window;
    // Targets that name a file or start with the macro prefix are written as given. Any other
    // target is looked up by its lower-case context string.
    if (!link.target.contains(QLatin1Char(markup::FileSeparator)) &&
        !link.target.startsWith(QLatin1Char(markup::MacroPrefix))) {
        const int pos = m_byContext.value(ansi::encode(link.target).toLower(), -1);
        if (pos >= 0) {
            // m_byNumber holds the first topic with each ID. If two topics share ID 5, only the
            // first is linked by number, and a link to the second keeps its context string.
            const qint32 id = m_project.Topics.Get(pos)->Number;
            // Only when the ID leads back to this very topic.
            if (m_byNumber.value(id, -1) == pos) {
                m.topicLink = true;
                m.target = QString::number(id);
            }
        }
    }
    // The marker is escaped as the writer escapes text, because it is pasted straight into the
    // RTF.
    return rtfEscape(markup::linkMarker(m));
}

void Importer::finish(const QHash<QByteArray, qint32>& map)
{
    TTopicList& topics = m_project.Topics;
    const int count = topics.Count();
    std::vector<bool> numbered(size_t(count), false);
    for (int i = m_first; i < count; ++i) {
        TTopic* t = topics.Get(i);
        // Map entries match context strings case-insensitively. Topics without a context string,
        // or with one missing from the map, are numbered in the next loop.
        const auto it = map.constFind(t->ContextString.bytes().toLower());
        if (!t->ContextString.isEmpty() && it != map.cend()) {
            t->Number = *it;
            numbered[size_t(i)] = true;
        }
    }
    for (int i = m_first; i < count; ++i) {
        TTopic* t = topics.Get(i);
        // Topics are numbered by candidateTopicId only after every map number is set, so it sees
        // the whole list.
        if (!numbered[size_t(i)])
            t->Number = candidateTopicId(topics, 0, 10);
        // Missing context strings are filled only now, from each topic's final number.
        if (t->ContextString.isEmpty())
            t->ContextString = defaultContextString(t->Number);
    }
    // A later topic with the same context string replaces an earlier one here, so the last wins.
    // The ID index below is built backwards, so there the first wins.
    for (int i = 0; i < count; ++i)
        m_byContext.insert(topics.Get(i)->ContextString.bytes().toLower(), i);
    for (int i = count - 1; i >= 0; --i)
        m_byNumber.insert(topics.Get(i)->Number, i);
    // One marker per distinct link, shared by every topic in this import.
    QHash<PendingLink, QByteArray> markers;
    for (int i = m_first; i < count; ++i) {
        if (!m_hasLinks[size_t(i - m_first)])
            continue;
        TTopic* t = topics.Get(i);
        const QByteArray& in = t->Text;
        QByteArray out;
        out.reserve(in.size() + 64);
        qsizetype from = 0;
        const QByteArrayView mark(kLinkMarkRtf);
        for (;;) {
            // Marks come in pairs, a opening and b closing. When no closing mark is found, the
            // rest of the text is copied unchanged.
            const qsizetype a = findLinkMark(in, from);
            const qsizetype b = a < 0 ? -1 : findLinkMark(in, a + mark.size());
            if (b < 0) {
                out += QByteArrayView(in).sliced(from);
                break;
            }
            out += QByteArrayView(in).sliced(from, a - from);
            bool ok = false;
            const qsizetype n =
                QByteArrayView(in).sliced(a + mark.size(), b - a - mark.size()).toLongLong(&ok);
            if (ok && n >= 0 && size_t(n) < m_links.size()) {
                // A control word just before needs its delimiting blank.
                qsizetype k = a;
                // For "\b\'01…", the walk back stops before "b" and finds one backslash, so a
                // blank is written to end the control word. In "\\b" there are two backslashes,
                // which make "\b" literal text and need no blank.
                while (k > 0 && (isWordChar(in[k - 1]) || in[k - 1] == '-'))
                    --k;
                qsizetype slashes = 0;
                while (k - slashes > 0 && in[k - slashes - 1] == '\\')
                    ++slashes;
                if (k < a && (slashes % 2) == 1 && !(in[k] >= '0' && in[k] <= '9'))
                    out += ' ';
                // Links to the same place are many: each marker is made once.
                const PendingLink& link = m_links[size_t(n)];
                auto made = markers.constFind(link);
                if (made == markers.cend())
                    made = markers.insert(link, linkMarker(link));
                out += *made;
            }
            // Scanning resumes after the closing mark; the text up to the next pair is copied on
            // the next turn.
            from = b + mark.size();
        }
        t->Text = out;
    }
}

// ------------------------------------------------------- help project file

QByteArrayList topLevelFields(QByteArrayView text)
{
    // Splits at commas outside parentheses and quotes, so "\"A, B\",(1,2,3,4),0" gives three
    // fields. Quotes stay in the fields, and an unmatched ")" never takes the depth below zero.
    QByteArrayList fields;
    QByteArray field;
    int depth = 0;
    bool quoted = false;
    for (const char c : text) {
        if (c == '"')
            quoted = !quoted;
        else if (!quoted && c == '(')
            ++depth;
        else if (!quoted && c == ')')
            depth = std::max(0, depth - 1);
        if (c == ',' && depth == 0 && !quoted) {
            fields << field.trimmed();
            field.clear();
        } else {
            field += c;
        }
    }
    fields << field.trimmed();
    return fields;
}

// A colour of a window line: "(r N)" holds the value, "(R,G,B)" the parts.
QByteArray colourValue(QByteArray field)
{
    if (field.startsWith('(') && field.endsWith(')'))
        field = field.mid(1, field.size() - 2).trimmed();
    bool ok = false;
    // An "r" value must fit in 24 bits, so "(r 255)" gives "255".
    if (field.startsWith('r') || field.startsWith('R')) {
        const qint64 v = parseNumber(field.mid(1), &ok);
        if (ok && v >= 0 && v <= 0xFFFFFF)
            return QByteArray::number(v);
    }
    const QByteArrayList parts = field.split(',');
    // Three parts are packed with red in the low byte, so "(255,0,0)" gives 255 and "(0,0,255)"
    // gives 16711680. A part out of range, or any other form, gives 16777215, which is all three
    // parts at 255.
    if (parts.size() == 3) {
        qint64 v = 0;
        for (int i = 0; i < 3; ++i) {
            const qint64 p = parseNumber(parts[i], &ok);
            if (!ok || p < 0 || p > 255)
                return "16777215";
            v |= p << (8 * i);
        }
        return QByteArray::number(v);
    }
    return "16777215";
}

// A window line of a help project in the form the project keeps; empty when
// the line is not a window definition.
QByteArray windowDefinition(const QByteArray& line)
{
    const qsizetype eq = line.indexOf('=');
    if (eq <= 0)
        return {};
    const QByteArray name = line.left(eq).trimmed();
    // The fields after "=" are caption, position, buttons, two colours and flags.
    // 'main="Help",(0,0,512,512),0,(r0),(255,255,255),f1' gives
    // 'main="Help",(0,0,512,512),0,(r0),(r16777215),1'.
    const QByteArrayList f = topLevelFields(QByteArrayView(line).sliced(eq + 1));
    QByteArray caption = f.value(0);
    if (caption.startsWith('"'))
        caption = caption.mid(1);
    if (caption.endsWith('"'))
        caption.chop(1);
    // A position that is not four numbers becomes "(-1,-1,-1,-1)". A valid one is rewritten in
    // decimal, so a part "0x10" becomes 16.
    QByteArray position = "(-1,-1,-1,-1)";
    QByteArray pos = f.value(1);
    if (pos.startsWith('(') && pos.endsWith(')')) {
        const QByteArrayList p = pos.mid(1, pos.size() - 2).split(',');
        bool all = p.size() == 4;
        for (const QByteArray& v : p) {
            bool ok = false;
            parseNumber(v, &ok);
            all = all && ok;
        }
        if (all) {
            QByteArrayList clean;
            for (const QByteArray& v : p) {
                bool ok = false;
                clean << QByteArray::number(parseNumber(v, &ok));
            }
            position = '(' + clean.join(',') + ')';
        }
    }
    bool ok = false;
    qint64 buttons = parseNumber(f.value(2), &ok);
    // Buttons that are missing, not a number or negative are written as 0.
    if (!ok || buttons < 0)
        buttons = 0;
    QByteArray top = f.value(5);
    if (top.startsWith('f') || top.startsWith('F'))
        top = top.mid(1);
    const qint64 flags = parseNumber(top, &ok);
    // Only bit 0 of the flags is kept, written as 0 or 1 for on top; an "f" or "F" before the
    // number is skipped.
    const bool onTop = ok && (flags & 1);
    return name + "=\"" + caption + "\"," + position + ',' + QByteArray::number(buttons) + ",(r" +
           colourValue(f.value(3)) + "),(r" + colourValue(f.value(4)) + ")," + (onTop ? '1' : '0');
}

// A file named in a help project: relative to its folder, "\" or "/",
// letter case as the file system has it.
QString resolveFile(const QDir& folder, QByteArray name)
{
    name = name.trimmed();
    // Surrounding quotes are dropped before the name is decoded.
    if (name.startsWith('"') && name.endsWith('"') && name.size() >= 2)
        name = name.mid(1, name.size() - 2);
    QString path = ansi::decode(name);
#ifndef Q_OS_WIN
    // Off Windows, backslashes become slashes, so "art\a.rtf" finds art/a.rtf.
    path.replace(QLatin1Char('\\'), QLatin1Char('/'));
#endif
    const QString full = folder.absoluteFilePath(path);
    // When the exact name is missing, a file in the same folder whose name differs only in letter
    // case is taken; folder names must match exactly. Without a match, the exact path is returned,
    // and reading it fails later.
    if (QFileInfo::exists(full))
        return full;
    const QFileInfo info(full);
    const QDir dir = info.absoluteDir();
    for (const QString& entry : dir.entryList(QDir::Files)) {
        if (entry.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return dir.absoluteFilePath(entry);
    }
    return full;
}

bool isFlagOff(const QByteArray& value)
{
    const QByteArray v = value.trimmed().toUpper();
    // Blank, "0", "no", "false" and "off", in any letter case, mean off; any other value means on.
    return v.isEmpty() || v == "0" || v == "NO" || v == "FALSE" || v == "OFF";
}

} // namespace

bool importTopicFile(const QString& rtfPath, TProjectData& project, LogSink& log,
                     TopicReading* reading)
{
    Importer importer(project, log, reading);
    if (!importer.readTopicFile(rtfPath))
        return false;
    // A single RTF file has no map, so every topic it adds is numbered by the add-topic rule.
    importer.finish({});
    return true;
}

HelpImportResult importHelpProject(const QString& hpjPath, TProjectData& project, LogSink& log,
                                   const QString& projectFolder, TopicReading* reading)
{
    HelpImportResult result;
    QFile file(hpjPath);
    if (!file.open(QIODevice::ReadOnly)) {
        result.error = QStringLiteral("cannot read %1: %2")
                           .arg(QDir::toNativeSeparators(hpjPath), file.errorString());
        return result;
    }
    const QByteArray data = file.readAll();
    const QDir folder = QFileInfo(hpjPath).absoluteDir();
    auto note = [&](const QString& text) { log.AddLogLine(ansi::encode(text)); };
    auto notImported = [&](const QByteArray& section, const QByteArray& line) {
        log.AddLogLine("    Not imported: [" + section + "] " + line);
    };

    QByteArray section;
    QByteArrayList files;
    QHash<QByteArray, qint32> map;
    // Lines are split on LF, and a trailing CR is dropped, so both line endings read alike. Lines
    // starting with ";" are comments.
    for (QByteArray line : data.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        if (line.startsWith('[') && line.endsWith(']')) {
            // Section names are compared in upper case.
            section = line.mid(1, line.size() - 2).trimmed().toUpper();
            continue;
        }
        if (section == "OPTIONS") {
            const qsizetype eq = line.indexOf('=');
            const QByteArray key = (eq < 0 ? line : line.left(eq)).trimmed().toUpper();
            const QByteArray value = eq < 0 ? QByteArray() : line.mid(eq + 1).trimmed();
            if (key == "TITLE")
                project.HelpTitle = value;
            else if (key == "CONTENTS")
                project.DefaultTopic = value;
            else if (key == "COPYRIGHT")
                project.Copyright = value;
            else if (key == "CITATION")
                project.Citation = value;
            else if (key == "HLP")
                project.HelpFile = value;
            else if (key == "CNT")
                project.ContentsFile = value;
            else if (key == "COMPRESS")
                project.Compress = !isFlagOff(value);
            else if (key == "BMROOT") {
                for (const QByteArray& root : value.split(',')) {
                    const QByteArray r = root.trimmed();
                    if (r.isEmpty() ||
                        (!projectFolder.isEmpty() && ansi::decode(r) == projectFolder))
                        continue; // every build names the project's folder first
                    project.BitmapRoots << r;
                }
            } else if (key == "BUILD" &&
                       std::all_of(value.cbegin(), value.cend(),
                                   [](char c) { return isWordChar(c) || c == '_'; }) &&
                       !value.isEmpty())
                project.IncludeTag = value;
            else if (key == "ERRORLOG" || key == "REPORT")
                ; // the build writes its own
            else
                notImported(section, line);
        } else if (section == "FILES") {
            // Topic files are only collected here and read once the whole project, including
            // [MAP], has been parsed.
            files << line;
        } else if (section == "WINDOWS") {
            const QByteArray def = windowDefinition(line);
            if (def.isEmpty())
                notImported(section, line);
            else
                project.WindowDefs << def;
        } else if (section == "CONFIG") {
            project.ConfigMacros << line;
        } else if (section == "MAP") {
            QByteArray l = line;
            // "#define name value" is read as "name value". Other lines starting with "#" are
            // reported as not imported.
            if (l.startsWith("#define"))
                l = l.mid(7).trimmed();
            else if (l.startsWith('#')) {
                notImported(section, line);
                continue;
            }
            // The separator is the first "=", or else the first blank, unless a tab comes earlier.
            // "topic_a 12", "topic_a=12" and "topic_a\t0x0C" all give topic_a mapped to 12.
            const qsizetype sep = l.indexOf('=') >= 0 ? l.indexOf('=') : l.indexOf(' ');
            const qsizetype tab = l.indexOf('\t');
            const qsizetype at = sep < 0 || (tab >= 0 && tab < sep) ? tab : sep;
            bool ok = false;
            const qint64 n = at < 0 ? 0 : parseNumber(l.mid(at + 1), &ok);
            // A line with no separator, or a value outside 32 bits, is reported as not imported.
            if (!ok || n < INT_MIN || n > INT_MAX) {
                notImported(section, line);
                continue;
            }
            const QByteArray context = l.left(at).trimmed().toLower();
            // The first mapping of a context string wins; later ones are ignored.
            if (!map.contains(context))
                map.insert(context, qint32(n));
        } else if (section == "BUILDTAGS") {
            ; // the tags the topics use; the project takes them from the topics
        } else if (section == "INCLUDE") {
            // Each line replaces the last, so the tag on the last line is kept.
            project.IncludeTag = line;
        } else if (section == "EXCLUDE") {
            project.ExcludeTag = line;
        } else {
            notImported(section, line);
        }
    }

    Importer importer(project, log, reading);
    // An unreadable topic file is logged and skipped, and the import goes on with the others.
    for (const QByteArray& name : files) {
        const QString path = resolveFile(folder, name);
        if (!importer.readTopicFile(path))
            note(QStringLiteral("    Error - cannot read topic file %1")
                     .arg(QDir::toNativeSeparators(path)));
    }
    importer.finish(map);
    result.ok = true;
    return result;
}
