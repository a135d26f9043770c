#include "htmlpage.h"
#include "imageconvert.h"

#include "document/markup.h"
#include "editing/rtflayout.h"
#include "html/rtf2html.h"
#include "platform/ansicodec.h"
#include "platform/bytescan.h"
#include "platform/outputfile.h"
#include "platform/process.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <limits>

namespace
{

const QByteArray PageHead = "<HTML>\r\n<HEAD>\r\n<TITLE>";
const QByteArray PageBody = "</TITLE>\r\n</HEAD>\r\n<BODY BGCOLOR=\"#FFFFFF\" TEXT=\"#000000\" "
                            "LINK=\"#008040\" VLINK=\"#808080\" ALINK=\"#C0C0C0\">\r\n";
const QByteArray PageTail = "\r\n</BODY>\r\n</HTML>";

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// The converter writes a markup's "<" and ">" as entities; link targets and
// macros are read as the author typed them ("intro>main", "JI(a.hlp>w, x)").
QByteArray markupText(QByteArray text)
{
    if (!text.contains('&'))
        return text;
    return text.replace("&gt;", ">").replace("&lt;", "<");
}

QByteArrayView bytesOf(const std::string& text)
{
    return QByteArrayView(text.data(), qsizetype(text.size()));
}

char upperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// Whether n bytes are equal with ASCII letters of either case; for the
// ASCII patterns of markup and tags (a byte above ASCII matches none of them
// in any case).
bool equalsNoCase(const char* text, const char* pattern, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i)
        if (upperAscii(text[i]) != upperAscii(pattern[i]))
            return false;
    return true;
}

bool startsWithNoCase(QByteArrayView text, qsizetype at, QByteArrayView tag)
{
    return at + tag.size() <= text.size() && equalsNoCase(text.data() + at, tag.data(), tag.size());
}

// First place at or after `from` where `tag` begins, letter case ignored.
qsizetype indexOfNoCase(QByteArrayView text, QByteArrayView tag, qsizetype from)
{
    for (qsizetype at = text.indexOf(tag.front(), from); at >= 0;
         at = text.indexOf(tag.front(), at + 1))
        if (startsWithNoCase(text, at, tag))
            return at;
    return -1;
}

// Markup names use the backslash of the help compilers.
QString nativeName(QByteArrayView name)
{
    QString s = ansi::decode(name);
    if (QDir::separator() != QLatin1Char('\\'))
        s.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return s;
}

QString joinPath(const QString& folder, QByteArrayView name)
{
    return QDir(folder).filePath(nativeName(name));
}

// A name that goes to the image converter. A quote or a control character
// has no place in a file name and could change how a program on the far side
// splits its command line.
bool fitForConversion(QByteArrayView name)
{
    return std::none_of(name.begin(), name.end(),
                        [](char c) { return c == '"' || uchar(c) < 32 || c == 127; });
}

// The first place at or after `from` where the pattern begins, or -1.
// Markup starts with "[" or "{", rare in a page: a search for one byte and a
// compare beat a general matcher on short patterns. The byte searched for is
// the pattern's at `key`: one rarer in the text than the first, such as the
// "#" of "[#=" in a topic's RTF, where every marker starts with "[".
qsizetype findText(QByteArrayView text, QByteArrayView pattern, qsizetype from, qsizetype key = 0)
{
    if (text.size() - from < pattern.size()) // an empty text may have no data at all
        return -1;
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    for (const char* p = begin + from + key; end - (p - key) >= pattern.size();) {
        p = static_cast<const char*>(std::memchr(p, pattern[key], size_t(end - p)));
        if (!p || end - (p - key) < pattern.size())
            return -1;
        if (std::memcmp(p - key, pattern.data(), size_t(pattern.size())) == 0)
            return p - key - begin;
        ++p;
    }
    return -1;
}

// Replaces `n` bytes at `v` by the text, which must not lie in `to`.
void spliceBytes(QByteArray& to, qsizetype v, qsizetype n, QByteArrayView text)
{
    const qsizetype tail = to.size() - v - n;
    const qsizetype grow = text.size() - n;
    if (grow > 0) {
        if (to.size() + grow > to.capacity())
            to.reserve(std::max(to.size() + grow, 2 * to.capacity()));
        to.resize(to.size() + grow);
    }
    char* const data = to.data();
    std::memmove(data + v + text.size(), data + v + n, size_t(tail));
    if (!text.isEmpty()) // an empty view may have no data at all
        std::memcpy(data + v, text.data(), size_t(text.size()));
    if (grow < 0)
        to.truncate(to.size() + grow);
}

// Every region marker in the text from `from` on becomes a rule, in place;
// neither replacement can make a new marker, and both are shorter.
void replaceRegionMarkers(QByteArray& text, qsizetype from)
{
    qsizetype at = text.indexOf('[', from);
    if (at < 0)
        return;
    char* const data = text.data();
    const qsizetype size = text.size();
    qsizetype write = at;
    for (qsizetype read = at; read < size;) {
        const QByteArrayView rest(data + read, size - read);
        const qsizetype length = rest.startsWith(markup::KeepN) ? std::size(markup::KeepN) - 1
                                 : rest.startsWith(markup::EndStatic)
                                     ? std::size(markup::EndStatic) - 1
                                     : 0;
        if (length > 0) {
            std::memcpy(data + write, "<HR>", 4);
            write += 4;
            read += length;
            continue;
        }
        // Up to the next "[" as it is.
        const void* next = std::memchr(data + read + 1, '[', size_t(size - read - 1));
        const qsizetype end = next ? static_cast<const char*>(next) - data : size;
        std::memmove(data + write, data + read, size_t(end - read));
        write += end - read;
        read = end;
    }
    text.truncate(write);
}

} // namespace

// The page while one kind of markup is translated, in one forward pass: the
// finished part `m_out`, then the rest of the page as the pass found it
// (`m_src` from `m_pos` on), copied over only as far as the handling of a
// marker reads or changes it. A marker's replacement thus costs its own
// length, not the rest of the page. Positions count through both parts as
// through the one page they stand for.
class HtmlPageWriter::PageEditor
{
public:
    // `room` becomes the new page's buffer: what it holds is dropped, its
    // capacity kept. `scratch` is room for a hotspot being rewritten.
    PageEditor(const QByteArray& page, QByteArray room, QByteArray& scratch)
        : m_src(page), m_out(std::move(room)), m_scratch(scratch)
    {
        m_out.truncate(0);
    }

    qsizetype size() const { return m_out.size() + m_src.size() - m_pos; }
    char operator[](qsizetype v) const
    {
        return v < m_out.size() ? m_out[v] : m_src[m_pos + v - m_out.size()];
    }
    QByteArrayView view(qsizetype v, qsizetype n)
    {
        take(v + n);
        return QByteArrayView(m_out).sliced(v, n);
    }

    // Replaces `n` characters from `v` on by a text that does not lie in the
    // page.
    void replace(qsizetype v, qsizetype n, QByteArrayView text)
    {
        take(v + n);
        spliceBytes(m_out, v, n, text);
        m_changed = true;
        noteEdit(v, n, text.size());
    }

    // The first occurrence of the pattern at or after `from`, or -1.
    qsizetype find(QByteArrayView pattern, qsizetype from) const
    {
        for (qsizetype v = from; v < m_out.size(); ++v) {
            const void* hit =
                std::memchr(m_out.constData() + v, pattern.front(), size_t(m_out.size() - v));
            if (!hit)
                break;
            v = static_cast<const char*>(hit) - m_out.constData();
            if (matches(v, pattern, false))
                return v;
        }
        const qsizetype at = findText(m_src, pattern, sourcePos(from));
        return at < 0 ? -1 : at - m_pos + m_out.size();
    }

    // The first `c` at or after `from`, or -1.
    qsizetype indexOf(char c, qsizetype from) const
    {
        if (from < m_out.size()) {
            if (const qsizetype at = m_out.indexOf(c, from); at >= 0)
                return at;
        }
        const qsizetype at = m_src.indexOf(c, sourcePos(from));
        return at < 0 ? -1 : at - m_pos + m_out.size();
    }

    // Turns the hotspot before the link marker (at..markerEnd) into a link
    // and removes the marker: the hotspot's strike-out or underline tag, the
    // last before the marker, becomes <A HREF>, its closing tag </A>;
    // without a URL both tags are only removed. Returns the earliest change.
    qsizetype makeHotspotLink(qsizetype at, qsizetype markerEnd, QByteArrayView url)
    {
        const qsizetype tag = takeTagBefore(at);
        if (tag < 0) {
            replace(at, markerEnd - at, {});
            return at;
        }
        const QByteArrayView closing = upperAscii((*this)[tag + 1]) == 'S' ? "</STRIKE>" : "</U>";
        const qsizetype openingLength = closing.size() - 1;
        QByteArray& open = m_scratch;
        open.truncate(0);
        if (!url.isEmpty()) {
            appendBytes(open, "<A HREF=\"", 9);
            appendBytes(open, url.data(), url.size());
            appendBytes(open, "\">", 2);
        }
        const QByteArrayView close = url.isEmpty() ? "" : "</A>";
        // The closing tag is looked for from just after the new opening tag,
        // as if the opening tag had been replaced first.
        const qsizetype from = tag + openingLength + (open.isEmpty() ? 1 : 0);
        const qsizetype found = findTag(closing, from, at);
        if (found >= 0 && indexOfNoCase(open, closing, 1) < 0) {
            // As in every page the converter writes, the closing tag precedes
            // the marker: the hotspot is written anew in one edit, as the
            // three edits (marker, closing tag, opening tag) would leave it.
            take(markerEnd);
            const QByteArrayView text(m_out);
            QByteArray& hotspot = m_scratch;
            appendBytes(hotspot, text.sliced(tag + openingLength, found - tag - openingLength));
            appendBytes(hotspot, close);
            appendBytes(hotspot, text.sliced(found + closing.size(), at - found - closing.size()));
            spliceBytes(m_out, tag, markerEnd - tag, hotspot);
            m_changed = true;
            noteEdit(tag, markerEnd - tag, hotspot.size());
            return tag;
        }
        replace(at, markerEnd - at, {});
        replace(tag, openingLength, open);
        if (const qsizetype late = findTag(closing, tag + 1, size()); late >= 0)
            replace(late, closing.size(), close);
        return tag;
    }

    // Where a place of the page as the pass found it now stands, for a
    // place in the rest not yet read or changed.
    qsizetype fromSource(qsizetype s) const { return s - m_pos + m_out.size(); }

    bool changed() const { return m_changed; }
    // The new page, once something changed.
    QByteArray result()
    {
        appendBytes(m_out, m_src.constData() + m_pos, m_src.size() - m_pos);
        return std::move(m_out);
    }
    // The buffer given, when nothing changed.
    QByteArray room() { return std::move(m_out); }

private:
    struct Found {
        qsizetype from = -1; // where the search in the source began; -1: none yet
        qsizetype at = -1;   // what it found there
    };

    qsizetype sourcePos(qsizetype v) const { return std::max(m_pos, v - m_out.size() + m_pos); }

    bool matches(qsizetype v, QByteArrayView pattern, bool ignoreCase) const
    {
        if (v + pattern.size() > size())
            return false;
        if (v + pattern.size() <= m_out.size()) {
            const char* text = m_out.constData() + v;
            return ignoreCase ? equalsNoCase(text, pattern.data(), pattern.size())
                              : std::memcmp(text, pattern.data(), size_t(pattern.size())) == 0;
        }
        for (qsizetype i = 0; i < pattern.size(); ++i) {
            const char c = (*this)[v + i];
            if (ignoreCase ? upperAscii(c) != upperAscii(pattern[i]) : c != pattern[i])
                return false;
        }
        return true;
    }

    // Copies the rest of the page over up to position v.
    void take(qsizetype v)
    {
        if (v <= m_out.size())
            return;
        if (m_out.isEmpty()) {
            // A buffer too small is replaced rather than grown: growing would
            // copy what it held before.
            const qsizetype room = m_src.size() + m_src.size() / 8 + 64;
            if (m_out.capacity() < room) {
                m_out = QByteArray();
                m_out.reserve(room);
            }
        }
        const qsizetype n = std::min(v - m_out.size(), m_src.size() - m_pos);
        appendBytes(m_out, m_src.constData() + m_pos, n);
        m_pos += n;
    }

    // The first closing tag, letter case ignored, at or after `from` and
    // wholly before `end`, or -1. In the untouched rest each tag's next
    // occurrence is remembered, so that hotspots whose closing tag is far
    // or missing do not read the page's end again and again.
    qsizetype findTag(QByteArrayView tag, qsizetype from, qsizetype end)
    {
        const qsizetype last = std::min(end, size()) - tag.size();
        const char* const text = m_out.constData();
        const char* const stop = text + std::min(last + 1, m_out.size());
        for (const char* p = nextByte(text + std::min(from, m_out.size()), stop, '<'); p < stop;
             p = nextByte(p + 1, stop, '<'))
            if (matches(p - text, tag, true))
                return p - text;
        if (last < m_out.size())
            return -1;
        const qsizetype s = sourcePos(from);
        Found& next = tag.size() == 4 ? m_nextU : m_nextStrike;
        if (next.from < 0 || s < next.from || (next.at >= 0 && s > next.at)) {
            next.from = s;
            next.at = indexOfNoCase(m_src, tag, s);
        }
        const qsizetype at = next.at < 0 ? -1 : next.at - m_pos + m_out.size();
        return at <= last ? at : -1;
    }

    // What is known of the hotspot tags ("<STRIKE>" or "<U>", letter case
    // ignored) before `m_frontier`, in page order: tags no marker took yet,
    // and stretches not read yet; what lies between is known to hold none.
    // A marker reads back from itself only as far as its tag, which normally
    // ends the text just before it: most of a page is never read for tags,
    // and only the few characters around a change are read again.
    struct Span {
        qsizetype from;
        qsizetype to; // a stretch [from, to); a tag when `tag`
        bool tag;
    };

    bool tagAt(qsizetype v) const
    {
        const char next = upperAscii((*this)[std::min(v + 1, size() - 1)]);
        return (next == 'S' && matches(v, "<STRIKE>", true)) ||
               (next == 'U' && matches(v, "<U>", true));
    }

    // The last tag that begins before `at`, taken off the list; -1 if none.
    qsizetype takeTagBefore(qsizetype at)
    {
        take(at);
        if (at < m_frontier) { // a marker that a replacement brought back
            while (!m_spans.empty() &&
                   (m_spans.back().tag ? m_spans.back().from >= at : m_spans.back().to > at)) {
                if (!m_spans.back().tag && m_spans.back().from < at) {
                    m_spans.back().to = at;
                    break;
                }
                m_spans.pop_back();
            }
        } else if (at > m_frontier) {
            m_spans.push_back({m_frontier, at, false});
        }
        m_frontier = at;
        const char* const text = m_out.constData();
        while (!m_spans.empty()) {
            Span& span = m_spans.back();
            if (span.tag) {
                const qsizetype tag = span.from;
                m_spans.pop_back();
                return tag;
            }
            // A tag begins with "<S" or "<U" in either case, at the stretch's
            // last byte (its next byte after the stretch) or before.
            const char* const from = text + span.from;
            const char* p = span.from < span.to ? text + span.to - 1 : nullptr;
            if (p && (*p != '<' || !tagAt(p - text))) {
                do
                    p = prevBytePair(from, p + 1, '<', 's', 'u');
                while (p && !tagAt(p - text));
            }
            if (p) {
                span.to = p - text;
                if (span.from == span.to)
                    m_spans.pop_back();
                return span.to;
            }
            m_spans.pop_back();
        }
        return -1;
    }

    // Keeps the list true after `n` characters at `v` became `length` others:
    // a tag may now begin up to seven characters before the change, or
    // within the new text, so that stretch is to be read again; what lies
    // after the change moves with it.
    void noteEdit(qsizetype v, qsizetype n, qsizetype length)
    {
        const qsizetype stale = std::max<qsizetype>(0, v - 7);
        if (m_frontier <= stale)
            return;
        const qsizetype delta = length - n;
        qsizetype k = m_spans.size();
        while (k > 0 && (m_spans[k - 1].tag ? m_spans[k - 1].from : m_spans[k - 1].to - 1) >= stale)
            --k;
        // Few spans lie past a change: those of the marker being handled.
        m_moved.assign(m_spans.begin() + k, m_spans.end());
        const std::vector<Span>& moved = m_moved;
        m_spans.resize(k);
        if (!moved.empty() && !moved.front().tag && moved.front().from < stale)
            m_spans.push_back({moved.front().from, stale, false});
        const qsizetype frontier = m_frontier >= v + n ? m_frontier + delta
                                   : m_frontier > v    ? v + length
                                                       : m_frontier;
        m_spans.push_back({stale, std::min(v + length, frontier), false});
        for (const Span& span : moved) {
            if (span.tag && span.from >= v + n)
                m_spans.push_back({span.from + delta, 0, true});
            else if (!span.tag && span.to > v + n)
                m_spans.push_back({std::max(span.from, v + n) + delta, span.to + delta, false});
        }
        if (m_spans.back().tag == false && m_spans.back().from >= m_spans.back().to)
            m_spans.pop_back();
        m_frontier = frontier;
    }

    const QByteArray m_src;
    QByteArray m_out;
    qsizetype m_pos = 0; // start of the untouched rest in m_src
    bool m_changed = false;
    std::vector<Span> m_spans;
    std::vector<Span> m_moved; // room for noteEdit
    qsizetype m_frontier = 0;
    Found m_nextU, m_nextStrike;
    QByteArray& m_scratch;
};

// Handles each marker of one kind, searching on from the earliest place the
// last replacement changed, less the pattern's length: the same result as
// searching again from the start, without going over the page each time.
// The page that a pass leaves behind becomes the next one's buffer, so that
// a page's passes (and the pages after it) reuse a few warm buffers.
template <typename Handler>
QByteArray HtmlPageWriter::translateAll(QByteArray page, QByteArrayView pattern, Handler handle)
{
    if (findText(page, pattern, 0) < 0)
        return page;
    // A target or name can bring markup back into the page (a macro argument
    // holding "[link=" and "<U>"); every honest marker is a piece of the page
    // as it came, so a count far past its size means a loop, which ends here.
    qsizetype budget = 2 * page.size() + 16;
    PageEditor editor(page, std::move(m_room), m_scratch);
    qsizetype from = 0;
    for (qsizetype at; budget-- > 0 && (at = editor.find(pattern, from)) >= 0;)
        from = std::max<qsizetype>(0, handle(editor, at) - pattern.size());
    if (!editor.changed()) {
        m_room = editor.room();
        return page;
    }
    QByteArray result = editor.result();
    m_room = std::move(page);
    return result;
}

namespace
{

QByteArrayView trimmedView(QByteArrayView s)
{
    while (!s.isEmpty() && uchar(s.front()) <= ' ')
        s = s.sliced(1);
    while (!s.isEmpty() && uchar(s.back()) <= ' ')
        s.chop(1);
    return s;
}

} // namespace

QByteArray trimmedText(QByteArrayView s)
{
    return trimmedView(s).toByteArray();
}

namespace
{

// A log line that names a file or target and the topic: `before`, the name,
// `after`, the topic's number. Made in one piece: an export may log tens of
// thousands of them.
QByteArray namedLogLine(QByteArrayView before, QByteArrayView name, QByteArrayView after,
                        qint32 topic)
{
    char digits[16];
    const char* const end = std::to_chars(digits, digits + sizeof digits, topic).ptr;
    const QByteArrayView number(digits, end - digits);
    QByteArray line;
    line.reserve(before.size() + name.size() + after.size() + number.size());
    appendBytes(line, before);
    appendBytes(line, name);
    appendBytes(line, after);
    appendBytes(line, number);
    return line;
}

// Where the parts of a picture, button or media marker at `at` lie, found
// the same way in a page and in a page being translated (`Page` has size(),
// operator[] and indexOf(char, from)); `end` is where the marker's text ends.
struct ImageParts {
    qsizetype name, nameEnd, end;
};
template <typename Page> ImageParts imageParts(const Page& page, qsizetype at)
{
    const qsizetype blank = page.indexOf(' ', at + 3);
    const qsizetype name = blank < 0 ? page.size() : blank + 1;
    const qsizetype close = page.indexOf('}', name);
    return close < 0 ? ImageParts{name, page.size(), page.size()}
                     : ImageParts{name, close, close + 1};
}

// The first place at or after `from` that holds `a` or `b`, or the page's end.
template <typename Page> qsizetype firstOf(const Page& page, qsizetype from, char a, char b)
{
    while (from < page.size() && page[from] != a && page[from] != b)
        ++from;
    return from;
}

// The caption from after "{button " up to `captionEnd`; a macro after the
// comma at `captionEnd` up to `macroEnd`, when that lies past it.
struct ButtonParts {
    qsizetype captionEnd, macroEnd, end;
};
template <typename Page> ButtonParts buttonParts(const Page& page, qsizetype at)
{
    const qsizetype size = page.size();
    const qsizetype i = firstOf(page, at + 8, ',', '}');
    if (i < size && page[i] == ',') {
        const qsizetype close = page.indexOf('}', i + 1);
        return close < 0 ? ButtonParts{i, size, size} : ButtonParts{i, close, close + 1};
    }
    return {i, i, i < size ? i + 1 : i};
}

// The file, untrimmed (none when neither a blank nor "}" follows "{mci").
struct MediaParts {
    qsizetype file, fileEnd, end;
};
template <typename Page> MediaParts mediaParts(const Page& page, qsizetype at)
{
    const qsizetype size = page.size();
    const qsizetype i = firstOf(page, at + 4, ' ', '}');
    if (i == size)
        return {at + 4, at + 4, size};
    if (page[i] == '}')
        return {at + 4, i, i + 1};
    // The file is the last of the comma-separated items before the "}".
    const qsizetype close = page.indexOf('}', i + 1);
    const qsizetype end = close < 0 ? size : close;
    qsizetype item = end;
    while (item > i + 1 && page[item - 1] != ',')
        --item;
    return {item, end, close < 0 ? size : close + 1};
}

} // namespace

QString writeExportFile(const QString& path, QByteArrayView bytes)
{
    OutputFile file(path);
    // An export mostly rewrites what the last one wrote: a file that already
    // holds the bytes stays as it is. Only a plain file is read: a link is
    // replaced rather than followed, and a pipe would never answer.
    if (!file.openIfNew() && fileKindAt(path) == FileKind::Regular) {
        if (QFile old(path);
            old.open(QIODevice::ReadOnly) && old.size() == bytes.size() && old.readAll() == bytes)
            return QString();
    }
    if (file.open() && file.write(bytes) && file.commit())
        return QString();
    return file.errorString();
}

QByteArray topicPageName(qint32 number)
{
    return "help" + QByteArray::number(number) + ".html";
}

QByteArray changeFileExt(QByteArrayView name, QByteArrayView ext)
{
    for (qsizetype i = name.size() - 1; i >= 0; --i) {
        const char c = name[i];
        if (c == '.')
            return name.first(i).toByteArray() + ext.toByteArray();
        if (c == '\\' || c == '/' || c == ':')
            break;
    }
    return name.toByteArray() + ext.toByteArray();
}

std::optional<QString> pathInsideFolder(const QString& folder, QByteArrayView name)
{
    const QString rel = nativeName(name);
    if (rel.isEmpty() || QDir::isAbsolutePath(rel) || rel.startsWith(QLatin1Char('/')) ||
        rel.startsWith(QLatin1Char('\\')) || (rel.size() > 1 && rel[1] == QLatin1Char(':')))
        return std::nullopt;
    const QString root = QDir::cleanPath(QDir(folder).absolutePath());
    const QString path = QDir::cleanPath(root + QLatin1Char('/') + rel);
    if (!path.startsWith(root + QLatin1Char('/')))
        return std::nullopt;
    return path;
}

HtmlPageWriter::HtmlPageWriter(const TProjectData& project, HtmlPageSettings settings, LogSink& log)
    : m_project(project), m_settings(std::move(settings)), m_log(log)
{
    if (m_settings.converterPath.isEmpty() && QCoreApplication::instance())
        m_settings.converterPath =
            QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("bmptopng.exe"));
    if (!m_settings.run)
        m_settings.run = [](const QString& program, const QString& folder,
                            const QStringList& arguments) {
            return RunAndWait(program, folder, arguments, ShowState::Hidden);
        };
}

QByteArray ConvertedPage(QByteArrayView title, QByteArrayView text)
{
    QByteArray page;
    // Converted pages run to about twice their text.
    page.reserve(PageHead.size() + title.size() + PageBody.size() + text.size() * 2 +
                 PageTail.size());
    page.append(PageHead).append(title).append(PageBody);
    const qsizetype body = page.size();
    RtfToHtml(text, page);
    replaceRegionMarkers(page, body);
    page.append(PageTail);
    return page;
}

QByteArray HtmlPageWriter::BuildTopicPage(int position)
{
    const TTopic& topic = *m_project.Topics.Get(position);
    // Text outside the editor's layout is converted as the editor would store it.
    QByteArray normalizedText;
    if (!rtf::isEditorLayout(topic.Text)) {
        m_log.AddLogLine(rtf::normalizedLogLine(topic.Number, topic.Title.bytes()));
        normalizedText = rtf::normalized(topic.Text);
    }
    const QByteArray& text = normalizedText.isEmpty() ? topic.Text : normalizedText;
    return translate(ConvertedPage(topic.Title.bytes(), text), position);
}

QString HtmlPageWriter::BuildTopicPage(int position, QByteArray* page)
{
    try {
        *page = BuildTopicPage(position);
    } catch (const RtfToHtmlError& e) {
        return conversionError(position, e.what());
    }
    return QString();
}

QString HtmlPageWriter::BuildTopicPage(int position, QByteArray* page, PreparedPage prepared)
{
    if (prepared.error)
        return conversionError(position, prepared.error->c_str());
    if (!prepared.linked) {
        *page = translate(std::move(prepared.page), position);
        return QString();
    }
    for (const QByteArray& line : std::as_const(prepared.log))
        m_log.AddLogLine(line);
    *page = translateObjects(std::move(prepared.page), position);
    return QString();
}

QString HtmlPageWriter::conversionError(int position, const char* reason) const
{
    const TTopic& topic = *m_project.Topics.Get(position);
    return QStringLiteral("Topic #%1 \"%2\" cannot be exported: %3")
        .arg(QString::number(topic.Number), ansi::decode(topic.Title.bytes()),
             QString::fromLatin1(reason));
}

QString HtmlPageWriter::WriteTopicPage(int position, const QString& path)
{
    QByteArray page;
    if (QString error = BuildTopicPage(position, &page); !error.isEmpty())
        return error;
    return writeExportFile(path, page);
}

QByteArray HtmlPageWriter::translate(QByteArray page, int position)
{
    return translateObjects(TranslateLinks(std::move(page), position), position);
}

QByteArray HtmlPageWriter::TranslateLinks(QByteArray page, int position)
{
    page = translateAll(std::move(page), markup::TopicLink,
                        [&](PageEditor& p, qsizetype at) { return topicLink(p, at); });
    page = translateAll(std::move(page), markup::GeneralLink,
                        [&](PageEditor& p, qsizetype at) { return generalLink(p, at, position); });
    return translateAll(std::move(page), markup::Anchor,
                        [&](PageEditor& p, qsizetype at) { return anchor(p, at); });
}

QByteArray HtmlPageWriter::translateObjects(QByteArray page, int position)
{
    if (objectsInOneRun(page, m_objects)) {
        if (m_objects.empty())
            return page;
        // As the three passes would: every picture before any media file is
        // looked for (a picture may make the file a media marker names), and
        // the media files' log after the pictures'.
        PageEditor editor(page, std::move(m_room), m_scratch);
        m_mediaFiles.clear();
        m_deferMedia = true;
        for (const ObjectMarker& marker : m_objects) {
            const qsizetype at = editor.fromSource(marker.at);
            switch (marker.kind) {
            case ObjectMarker::Image:
                image(editor, at, position);
                break;
            case ObjectMarker::Button:
                button(editor, at, position);
                break;
            case ObjectMarker::Media:
                multimedia(editor, at, position);
                break;
            }
        }
        m_deferMedia = false;
        for (const QByteArray& file : std::as_const(m_mediaFiles))
            logMissingMedia(file, position);
        QByteArray result = editor.result();
        m_room = std::move(page);
        return result;
    }
    page = translateAll(std::move(page), markup::Image,
                        [&](PageEditor& p, qsizetype at) { return image(p, at, position); });
    page = translateAll(std::move(page), markup::Button,
                        [&](PageEditor& p, qsizetype at) { return button(p, at, position); });
    return translateAll(std::move(page), markup::Media,
                        [&](PageEditor& p, qsizetype at) { return multimedia(p, at, position); });
}

qsizetype HtmlPageWriter::topicLink(PageEditor& page, qsizetype at)
{
    const qsizetype size = page.size();
    qsizetype i = at + 6;
    while (i < size && !isDigit(page[i]) && page[i] != ']')
        ++i; // the appearance mark; a minus sign counts as one
    const qsizetype digits = i;
    while (i < size && isDigit(page[i]))
        ++i;
    QByteArray& url = m_url;
    url.truncate(0);
    appendBytes(url, "help", 4);
    appendBytes(url, page.view(digits, i - digits));
    appendBytes(url, ".html", 5);
    const qsizetype close = page.indexOf(']', i);
    return page.makeHotspotLink(at, close < 0 ? size : close + 1, url);
}

qsizetype HtmlPageWriter::generalLink(PageEditor& page, qsizetype at, int position)
{
    const qsizetype size = page.size();
    qsizetype i = at + 6;
    while (i < size && (page[i] == '%' || page[i] == '*'))
        ++i;
    const qsizetype close = page.indexOf(']', i);
    const qsizetype end = close < 0 ? size : close;
    // The target as the page has it, unless it holds an entity.
    const QByteArrayView raw = page.view(i, end - i);
    QByteArray unescaped;
    if (raw.contains('&'))
        unescaped = markupText(raw.toByteArray());
    resolveInto(unescaped.isNull() ? raw : unescaped, position, m_url);
    return page.makeHotspotLink(at, close < 0 ? end : end + 1, m_url);
}

qsizetype HtmlPageWriter::anchor(PageEditor& page, qsizetype at)
{
    const qsizetype close = page.indexOf(']', at + 3);
    const qsizetype end = close < 0 ? page.size() : close;
    QByteArray link = "<A NAME=\"";
    link.append(page.view(at + 3, end - at - 3)).append("\"></A>");
    page.replace(at, (close < 0 ? end : end + 1) - at, link);
    return at;
}

qsizetype HtmlPageWriter::image(PageEditor& page, qsizetype at, int position)
{
    const ImageParts parts = imageParts(page, at);
    const QByteArray name = page.view(parts.name, parts.nameEnd - parts.name).toByteArray();

    // A name's source is found once, unless the converter ran for it (it
    // may run again for the name, as long as no PNG file results).
    ImageSource source;
    if (const auto it = m_images.constFind(name); it != m_images.cend()) {
        source = *it;
    } else {
        for (const char* ext : {".gif", ".jpg", ".png"}) {
            if (existsInExport(changeFileExt(name, ext))) {
                source = {changeFileExt(name, ext), ImageSource::Found};
                break;
            }
        }
        m_converterRan = false;
        if (source.source.isEmpty()) {
            if (!fitForConversion(name) && name.toLower().endsWith(".bmp"))
                m_log.AddLogLine(
                    "  Image name with a quote or control character not converted: \"" + name +
                    "\" in topic #" +
                    QByteArray::number(m_project.Topics.Get(position)->Number));
            source = AutoConvertImage(name)
                         ? ImageSource{changeFileExt(name, ".png"), ImageSource::Converted}
                         : ImageSource{changeFileExt(name, ".gif"), ImageSource::Unresolved};
        }
        if (!m_converterRan)
            m_images.insert(name, source);
    }
    if (source.kind != ImageSource::Found)
        m_log.AddLogLine(
            namedLogLine(source.kind == ImageSource::Converted ? "  Image Auto-Converted: \""
                                                               : "  Unresolved image link to: \"",
                         name, "\" in topic #", m_project.Topics.Get(position)->Number));
    QByteArray& img = m_objectText;
    img.truncate(0);
    appendBytes(img, "<IMG SRC=\"", 10);
    appendBytes(img, source.source);
    appendBytes(img, "\">", 2);
    page.replace(at, parts.end - at, img);
    return at;
}

qsizetype HtmlPageWriter::button(PageEditor& page, qsizetype at, int position)
{
    const ButtonParts parts = buttonParts(page, at);
    // One look at the marker: the views stay good until the page changes.
    const QByteArrayView marker = page.view(at, parts.end - at);
    const QByteArrayView caption = trimmedView(marker.sliced(8, parts.captionEnd - at - 8));
    QByteArray& target = m_target;
    target.truncate(0);
    appendBytes(target, "!", 1);
    if (parts.macroEnd > parts.captionEnd) {
        const QByteArrayView macro =
            marker.sliced(parts.captionEnd + 1 - at, parts.macroEnd - parts.captionEnd - 1);
        appendBytes(target,
                    trimmedView(macro.contains('&') ? markupText(macro.toByteArray()) : macro));
    }
    resolveInto(target, position, m_url);
    QByteArray& text = m_objectText;
    text.truncate(0);
    if (!m_url.isEmpty()) {
        appendBytes(text, "<BUTTON onClick=\"document.location='");
        appendBytes(text, m_url);
        appendBytes(text, "'\">");
        appendBytes(text, caption);
        appendBytes(text, "</BUTTON>");
    }
    page.replace(at, parts.end - at, text);
    return at;
}

qsizetype HtmlPageWriter::multimedia(PageEditor& page, qsizetype at, int position)
{
    const MediaParts parts = mediaParts(page, at);
    const QByteArray file = trimmedText(page.view(parts.file, parts.fileEnd - parts.file));
    if (file.isEmpty()) {
        page.replace(at, 4, "&#123;mci");
        return at;
    }
    if (m_deferMedia)
        m_mediaFiles.append(file);
    else
        logMissingMedia(file, position);
    QByteArray& text = m_objectText;
    text.truncate(0);
    appendBytes(text, "<EMBED SRC=\"", 12);
    appendBytes(text, file);
    appendBytes(text, "\">", 2);
    page.replace(at, parts.end - at, text);
    return at;
}

void HtmlPageWriter::logMissingMedia(const QByteArray& file, int position)
{
    if (!existsInExport(file))
        m_log.AddLogLine(namedLogLine("  Multimedia file not found: \"", file, "\" in topic #",
                                      m_project.Topics.Get(position)->Number));
}

// Where each picture, button and media marker of a page begins, in page
// order, when the three can be translated in one run over the page with the
// result of a pass for each: every "{" begins one of them (a marker's text
// is never part of another, nor does one removed join others into one) and
// no marker reaches past the next "{". The ends are found as the markers'
// translations find them.
bool HtmlPageWriter::objectsInOneRun(QByteArrayView page, std::vector<ObjectMarker>& markers)
{
    markers.clear();
    qsizetype reach = 0; // where the text of the last marker ends
    for (qsizetype at = findText(page, "{", 0); at >= 0; at = findText(page, "{", at + 1)) {
        if (at < reach)
            return false;
        const QByteArrayView rest = page.sliced(at);
        if (rest.startsWith(markup::Image)) {
            reach = imageParts(page, at).end;
            markers.push_back({at, ObjectMarker::Image});
        } else if (rest.startsWith(markup::Button)) {
            reach = buttonParts(page, at).end;
            markers.push_back({at, ObjectMarker::Button});
        } else if (rest.startsWith(markup::Media)) {
            reach = mediaParts(page, at).end;
            markers.push_back({at, ObjectMarker::Media});
        } else {
            return false;
        }
    }
    return true;
}

LinkIndex::LinkIndex(const TProjectData& project)
{
    const int count = project.Topics.Count();
    // Room for about five names a topic (its context string and anchors),
    // the table at most three quarters full.
    size_t capacity = 16;
    while (3 * capacity < size_t(4 * 5 * qsizetype(count)))
        capacity *= 2;
    m_slots.assign(capacity, Slot{});
    for (int pos = 0; pos < count; ++pos)
        if (Slot* slot = slotFor(project.Topics.Get(pos)->ContextString.bytes());
            slot && slot->topics.context < 0)
            slot->topics.context = pos;
    for (int pos = 0; pos < count; ++pos) {
        const QByteArray& text = project.Topics.Get(pos)->Text;
        // Every "[#=" with the next "]" after it names one anchor the text
        // contains; the "]" is looked up once for a run of "[#=" before it.
        qsizetype close = -1;
        for (qsizetype at = findText(text, markup::Anchor, 0, 1); at >= 0;
             at = findText(text, markup::Anchor, at + 1, 1)) {
            if (close < at + 3)
                close = text.indexOf(']', at + 3);
            if (close < 0)
                break;
            if (Slot* slot = slotFor(QByteArrayView(text).sliced(at + 3, close - at - 3));
                slot && slot->topics.anchor < 0)
                slot->topics.anchor = pos;
        }
    }
    m_pageNameEnds.reserve(size_t(count));
    m_numbers.reserve(size_t(count));
    for (int pos = 0; pos < count; ++pos) {
        const qint32 number = project.Topics.Get(pos)->Number;
        m_pageNames.append(topicPageName(number));
        m_pageNameEnds.push_back(m_pageNames.size());
        m_numbers.push_back(number);
    }
}

QByteArrayView LinkIndex::pageName(int position) const
{
    const qsizetype begin = position == 0 ? 0 : m_pageNameEnds[size_t(position - 1)];
    return QByteArrayView(m_pageNames).sliced(begin, m_pageNameEnds[size_t(position)] - begin);
}

QByteArrayView LinkIndex::keyOf(const Slot& slot) const
{
    if (slot.length <= qsizetype(sizeof slot.key))
        return QByteArrayView(slot.key, slot.length);
    qsizetype offset;
    std::memcpy(&offset, slot.key, sizeof offset);
    return QByteArrayView(m_keys).sliced(offset, slot.length);
}

LinkIndex::Slot* LinkIndex::slotFor(QByteArrayView key)
{
    if (key.size() > std::numeric_limits<qint32>::max())
        return nullptr; // no link name is that long
    if (4 * (m_count + 1) > 3 * qsizetype(m_slots.size()))
        grow();
    const auto hash = quint32(qHash(key, 0));
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        Slot& slot = m_slots[i];
        if (slot.length < 0) {
            slot.hash = hash;
            slot.length = qint32(key.size());
            if (key.size() <= qsizetype(sizeof slot.key)) {
                if (!key.isEmpty()) // an empty view may have no data at all
                    std::memcpy(slot.key, key.data(), size_t(key.size()));
            } else {
                const qsizetype offset = m_keys.size();
                std::memcpy(slot.key, &offset, sizeof offset);
                m_keys.append(key);
            }
            ++m_count;
            return &slot;
        }
        if (slot.hash == hash && keyOf(slot) == key)
            return &slot;
    }
}

LinkIndex::Topics LinkIndex::find(QByteArrayView key) const
{
    const auto hash = quint32(qHash(key, 0));
    const size_t mask = m_slots.size() - 1;
    for (size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& slot = m_slots[i];
        if (slot.length < 0)
            return {};
        if (slot.hash == hash && keyOf(slot) == key)
            return slot.topics;
    }
}

void LinkIndex::grow()
{
    std::vector<Slot> old(2 * m_slots.size(), Slot{});
    old.swap(m_slots);
    const size_t mask = m_slots.size() - 1;
    for (const Slot& slot : old) {
        if (slot.length < 0)
            continue;
        size_t i = slot.hash & mask;
        while (m_slots[i].length >= 0)
            i = (i + 1) & mask;
        m_slots[i] = slot;
    }
}

const LinkIndex& HtmlPageWriter::links()
{
    if (!m_links)
        m_links = std::make_shared<const LinkIndex>(m_project);
    return *m_links;
}

std::shared_ptr<const LinkIndex> HtmlPageWriter::Links()
{
    links();
    return m_links;
}

void HtmlPageWriter::SetLinksOnly(std::shared_ptr<const LinkIndex> links)
{
    m_links = std::move(links);
    m_linksOnly = true;
}

int HtmlPageWriter::topicByContext(QByteArrayView context)
{
    return links().find(context).context;
}

LinkIndex::Topics HtmlPageWriter::topicsOf(QByteArrayView name)
{
    LinkIndex::Topics found = links().find(name);
    // No anchor of the index holds a "]": such a name is looked for in the
    // texts, once. (Only a caller of ResolveLinkTarget asks for one: a link
    // marker ends at its first "]".)
    if (name.contains(']') && !m_linksOnly) {
        const QByteArray key = name.toByteArray();
        if (const auto it = m_bracketAnchors.constFind(key); it != m_bracketAnchors.cend()) {
            found.anchor = *it;
            return found;
        }
        const QByteArray marker = markup::Anchor + key + markup::Close;
        found.anchor = -1;
        for (int pos = 0; pos < m_project.Topics.Count() && found.anchor < 0; ++pos)
            if (m_project.Topics.Get(pos)->Text.contains(marker))
                found.anchor = pos;
        m_bracketAnchors.insert(key, found.anchor);
    }
    return found;
}

QByteArray HtmlPageWriter::ResolveLinkTarget(QByteArrayView target, int position)
{
    QByteArray url;
    resolveInto(target, position, url);
    return url;
}

void HtmlPageWriter::resolveInto(QByteArrayView target, int position, QByteArray& url)
{
    url.truncate(0);
    if (target.isEmpty())
        return;
    if (target.front() == '!') {
        resolveMacro(target, url);
        return;
    }

    qsizetype cut = 1;
    while (cut < target.size() && target[cut] != '>' && target[cut] != '@')
        ++cut;
    const QByteArrayView name = target.first(cut);
    const LinkIndex::Topics topics = topicsOf(name);
    // The first topic in list order that matches either way wins; within one
    // topic the context string comes first.
    if (topics.context >= 0 && (topics.anchor < 0 || topics.context <= topics.anchor)) {
        appendBytes(url, links().pageName(topics.context));
    } else if (topics.anchor >= 0) {
        appendBytes(url, links().pageName(topics.anchor));
        appendBytes(url, "#", 1);
        appendBytes(url, name);
    } else {
        m_log.AddLogLine(namedLogLine("Unable to resolve link \"", target, "\" in topic #",
                                      links().number(position)));
    }
}

void HtmlPageWriter::resolveMacro(QByteArrayView target, QByteArray& url)
{
    enum Kind { Program, Context, ContextNumber };
    static const struct {
        const char* prefix;
        Kind kind;
    } macros[] = {{"EXECFILE(", Program},
                  {"EF(", Program},
                  {"JUMPID(", Context},
                  {"JI(", Context},
                  {"POPUPID(", Context},
                  {"PI(", Context},
                  {"PC(", ContextNumber},
                  {"JC(", ContextNumber},
                  {"JUMPCONTEXT(", ContextNumber},
                  {"POPUPCONTEXT(", ContextNumber}};
    const QByteArrayView text = target.sliced(1);
    for (const auto& m : macros) {
        const QByteArrayView prefix(m.prefix);
        if (!startsWithNoCase(text, 0, prefix))
            continue;
        // The arguments end at the first ")" or before the target's last
        // character. A program's first two arguments are kept (a third and
        // later one is ignored), a context's last.
        auto& args = m_macroArgs; // two strings
        args[0].clear();
        args[1].clear();
        int arg = 0;
        std::string& file = m_macroFile;
        file.clear();
        bool hasFile = false;
        bool commaSeen = false;
        bool quoted = false;
        for (qsizetype i = 1 + prefix.size(); i < target.size() - 1 && target[i] != ')'; ++i) {
            const char c = target[i];
            if (c == '"' || c == '\'') {
                quoted = !quoted;
            } else if (m.kind != Program && c == '>') {
                if (!hasFile) {
                    file = args[0];
                    hasFile = true;
                }
            } else if (c == ',' && !quoted) {
                if (m.kind != Program && !commaSeen) {
                    const QByteArrayView trimmed = trimmedView(bytesOf(args[0]));
                    file.assign(trimmed.data(), size_t(trimmed.size()));
                    hasFile = commaSeen = true;
                }
                if (m.kind == Program)
                    ++arg;
                else
                    args[0].clear();
            } else if (arg < 2) {
                args[arg] += c;
            }
        }
        if (m.kind == Program) {
            appendBytes(url, trimmedView(bytesOf(args[arg > 0 ? 1 : 0])));
            return;
        }
        const QByteArrayView value = trimmedView(bytesOf(args[0]));
        if (m.kind == Context) {
            if (const int pos = topicByContext(value); pos >= 0)
                appendBytes(url, links().pageName(pos));
            return;
        }
        if (!file.empty()) {
            appendBytes(url, changeFileExt(bytesOf(file), ".chm"));
            appendBytes(url, "::/", 3);
        }
        appendBytes(url, "help", 4);
        appendBytes(url, value);
        appendBytes(url, ".html", 5);
        return;
    }
}

bool HtmlPageWriter::existsInExport(QByteArrayView name)
{
    const QByteArray key = name.toByteArray();
    if (const auto it = m_exists.constFind(key); it != m_exists.cend())
        return *it;
    // Pages and project files may yet be written by this export.
    const QByteArray lower = key.toLower();
    const bool exportFile = lower.endsWith(".html") || lower.endsWith(".hhc") ||
                            lower.endsWith(".hhk") || lower.endsWith(".hhp");
    if (exportFile && m_settleWrites)
        m_settleWrites();
    const bool exists = QFileInfo(joinPath(m_settings.exportFolder, name)).isFile();
    if (!exportFile)
        m_exists.insert(key, exists);
    return exists;
}

bool HtmlPageWriter::converterExists()
{
    if (!m_converterExists)
        m_converterExists =
            !m_settings.converterPath.isEmpty() && QFileInfo(m_settings.converterPath).isFile();
    return *m_converterExists;
}

QString findProjectBitmap(const TProjectData& project, const QString& projectFolder,
                          QByteArrayView name)
{
    if (!projectFolder.isEmpty()) {
        if (const QString beside = joinPath(projectFolder, name); QFileInfo(beside).isFile())
            return beside;
    }
    for (const QByteArray& root : project.BitmapRoots) {
        // Relative roots are the project's folder's, as the help compiler reads them.
        QString folder = nativeName(root);
        if (QDir::isRelativePath(folder) && !projectFolder.isEmpty())
            folder = QDir(projectFolder).filePath(folder);
        if (const QString candidate = joinPath(folder, name); QFileInfo(candidate).isFile())
            return candidate;
    }
    return QString();
}

bool HtmlPageWriter::AutoConvertImage(QByteArrayView name)
{
    // Without the converter program the bitmap is converted here.
    const bool external = converterExists();
    // A name with a quote or a control character is never handed on.
    if (!fitForConversion(name))
        return false;
    if (!name.toByteArray().toLower().endsWith(".bmp"))
        return false;
    // The PNG goes into the export folder and nowhere else.
    const std::optional<QString> png =
        pathInsideFolder(m_settings.exportFolder, changeFileExt(name, ".png"));
    if (!png)
        return false;
    const QString bitmap = findProjectBitmap(m_project, m_settings.projectFolder, name);
    if (bitmap.isEmpty())
        return false;
    if (!external) {
        const bool made = convertBitmapToPng(bitmap, *png);
        m_exists.insert(changeFileExt(name, ".png"), made);
        return made;
    }
    const QStringList arguments{QDir::toNativeSeparators(bitmap), QDir::toNativeSeparators(*png)};
    m_converterRan = true;
    const bool started =
        m_settings.run(m_settings.converterPath, m_settings.exportFolder, arguments);
    const bool made = QFileInfo(*png).isFile();
    m_exists.insert(changeFileExt(name, ".png"), made);
    return started && made;
}
