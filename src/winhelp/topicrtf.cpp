#include "topicrtf.h"

#include "editing/rtflayout.h"
#include "platform/bytescan.h"
#include "platform/messagetext.h"

#include <QHash>
#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>
#include <optional>
#include <string_view>
#include <vector>

namespace
{

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isAlnum(char c)
{
    return isDigit(c) || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

char upperAscii(char c)
{
    return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c;
}

// Letter case of the ANSI code page, for font and colour keys.
char foldCase(char c)
{
    const auto u = static_cast<unsigned char>(c);
    if ((u >= 'A' && u <= 'Z') || (u >= 0xC0 && u <= 0xDE && u != 0xD7))
        return char(u + 0x20);
    switch (u) {
    case 0x8A:
        return char(0x9A);
    case 0x8C:
        return char(0x9C);
    case 0x8E:
        return char(0x9E);
    case 0x9F:
        return char(0xFF);
    default:
        return c;
    }
}

QByteArray folded(QByteArrayView text)
{
    QByteArray out(text.size(), Qt::Uninitialized);
    for (qsizetype i = 0; i < text.size(); ++i)
        out[i] = foldCase(text[i]);
    return out;
}

// Characters of code 32 or less removed at both ends.
QByteArray trimmed(QByteArrayView text)
{
    qsizetype b = 0, e = text.size();
    while (b < e && static_cast<unsigned char>(text[b]) <= 32)
        ++b;
    while (e > b && static_cast<unsigned char>(text[e - 1]) <= 32)
        --e;
    return text.sliced(b, e - b).toByteArray();
}

constexpr qsizetype kFieldLength = 255;

// Position of a text in a line from `from` on, or -1. The standard library's
// search is markedly faster than Qt 6.4's for the short texts searched here.
qsizetype find(QByteArrayView line, std::string_view text, qsizetype from = 0)
{
    const auto at = std::string_view(line.data(), size_t(line.size())).find(text, size_t(from));
    return at == std::string_view::npos ? -1 : qsizetype(at);
}

bool holds(QByteArrayView line, std::string_view text)
{
    return find(line, text) >= 0;
}

// The first occurrence of a marker that no odd number of backslashes
// escapes: "\[keepn]" is text, and taking it out would leave the backslash
// to escape what follows.
qsizetype findUnescaped(QByteArrayView line, std::string_view text)
{
    for (qsizetype at = find(line, text); at >= 0; at = find(line, text, at + 1)) {
        qsizetype n = 0;
        while (at - n > 0 && line[at - n - 1] == '\\')
            ++n;
        if (n % 2 == 0)
            return at;
    }
    return -1;
}

// Rewrites a line by handling, again and again, the first occurrence of a
// pattern. Searching from the start after every change would cost time
// quadratic in the line; since the text before a change stays as it was, the
// search resumes where the change could have completed a new occurrence: at
// the change less the pattern's length. Inserted text that holds the pattern
// itself (a context string holding "[href=", a link target holding "[link=")
// is not searched again: the search from the start could go on for ever, or
// at least re-read the rest of the line once for every nested marker.
//
// The text is the finished part `m_out` followed by the untouched rest of
// the source from `m_pos`.
class LineRewriter
{
public:
    LineRewriter(const QByteArray& line, QByteArrayView pattern, bool ignoreCase)
        : m_src(line), m_pattern(pattern), m_ignoreCase(ignoreCase)
    {
    }

    // Finds the next occurrence; at() and replace() then refer to it.
    bool next()
    {
        const char* const out = m_out.constData();
        for (qsizetype v = m_from; v < m_out.size(); ++v) {
            if (!caseOfFirst()) {
                const void* hit = std::memchr(out + v, m_pattern[0], size_t(m_out.size() - v));
                if (!hit)
                    break;
                v = static_cast<const char*>(hit) - out;
            }
            if (matchesAt(v)) {
                m_at = v;
                return true;
            }
        }
        const qsizetype q = findInSource(m_pos);
        if (q < 0)
            return false;
        if (m_out.isEmpty())
            m_out.reserve(m_src.size() + 64);
        appendBytes(m_out, m_src.constData() + m_pos, q - m_pos);
        m_pos = q;
        m_at = m_out.size();
        return true;
    }

    // Whether an odd number of backslashes stands before the occurrence: an
    // escaped bracket is text, not the start of markup.
    bool escaped() const
    {
        qsizetype n = 0;
        for (qsizetype v = m_at - 1; v >= 0 && charAt(v) == '\\'; --v)
            ++n;
        return n % 2 == 1;
    }

    // Whether the text has a character at offset i from the occurrence.
    bool has(qsizetype i) const { return m_at + i < size(); }
    char at(qsizetype i) const { return charAt(m_at + i); }
    // Appends the characters from offset `from` to offset `to` to `out`.
    void copy(qsizetype from, qsizetype to, QByteArray& out) const
    {
        qsizetype v = m_at + from;
        const qsizetype end = m_at + to;
        if (v < m_out.size()) {
            const qsizetype n = std::min(end, m_out.size()) - v;
            appendBytes(out, m_out.constData() + v, n);
            v += n;
        }
        if (v < end)
            appendBytes(out, m_src.constData() + m_pos + v - m_out.size(), end - v);
    }

    // Replaces `length` characters from the occurrence (fewer at the end of
    // the text) by the replacement.
    void replace(qsizetype length, QByteArrayView replacement)
    {
        const qsizetype end = std::min(m_at + length, size());
        QByteArray tail;
        if (end <= m_out.size())
            tail = m_out.mid(end);
        else
            m_pos += end - m_out.size();
        m_out.truncate(m_at);
        appendBytes(m_out, replacement);
        const qsizetype afterInsert = m_out.size();
        appendBytes(m_out, tail);
        m_from = holdsPattern(replacement) ? afterInsert
                                           : std::max<qsizetype>(0, m_at - m_pattern.size() + 1);
        m_changed = true;
    }

    // Leaves the occurrence as it is and searches on after its first character.
    void skip()
    {
        m_from = m_at + 1;
        if (m_from > m_out.size()) {
            appendBytes(m_out, m_src.constData() + m_pos, m_from - m_out.size());
            m_pos += 1;
        }
    }

    QByteArray result()
    {
        if (!m_changed)
            return m_src;
        appendBytes(m_out, m_src.constData() + m_pos, m_src.size() - m_pos);
        return std::move(m_out);
    }

private:
    qsizetype size() const { return m_out.size() + m_src.size() - m_pos; }
    char charAt(qsizetype v) const
    {
        return v < m_out.size() ? m_out[v] : m_src[m_pos + v - m_out.size()];
    }
    // Whether the pattern's first character is a letter whose case is ignored.
    bool caseOfFirst() const
    {
        return m_ignoreCase && upperAscii(m_pattern[0]) != foldCase(m_pattern[0]);
    }
    bool same(char a, char b) const
    {
        return m_ignoreCase ? upperAscii(a) == upperAscii(b) : a == b;
    }
    bool matchesAt(qsizetype v) const
    {
        if (v + m_pattern.size() > size())
            return false;
        for (qsizetype i = 0; i < m_pattern.size(); ++i)
            if (!same(charAt(v + i), m_pattern[i]))
                return false;
        return true;
    }
    qsizetype findInSource(qsizetype from) const
    {
        const char* data = m_src.constData();
        const qsizetype last = m_src.size() - m_pattern.size(); // last possible start
        const char first = m_pattern[0];
        for (qsizetype p = from; p <= last; ++p) {
            if (!caseOfFirst()) {
                const void* hit = std::memchr(data + p, first, size_t(last - p + 1));
                if (!hit)
                    return -1;
                p = static_cast<const char*>(hit) - data;
            } else if (!same(data[p], first)) {
                continue;
            }
            qsizetype i = 1;
            while (i < m_pattern.size() && same(data[p + i], m_pattern[i]))
                ++i;
            if (i == m_pattern.size())
                return p;
        }
        return -1;
    }
    bool holdsPattern(QByteArrayView text) const
    {
        for (qsizetype v = 0; v + m_pattern.size() <= text.size(); ++v) {
            qsizetype i = 0;
            while (i < m_pattern.size() && same(text[v + i], m_pattern[i]))
                ++i;
            if (i == m_pattern.size())
                return true;
        }
        return false;
    }

    const QByteArray m_src;
    const QByteArrayView m_pattern;
    const bool m_ignoreCase;
    QByteArray m_out;
    qsizetype m_pos = 0;  // start of the untouched rest in m_src
    qsizetype m_from = 0; // where the next search begins
    qsizetype m_at = 0;   // the current occurrence
    bool m_changed = false;
};

// The digits of a markup as the build reads a number; none, or too many for
// a topic ID, stop the build with a message that shows the markup.
qint32 toTopicNumber(QByteArrayView digits, const LineRewriter& rw)
{
    qint64 value = 0;
    bool ok = !digits.isEmpty();
    for (const char c : digits) {
        value = value * 10 + (c - '0');
        if (value > std::numeric_limits<qint32>::max()) {
            ok = false;
            break;
        }
    }
    if (!ok) {
        QByteArray marker;
        for (qsizetype i = 0; rw.has(i) && marker.size() <= 60; ++i) {
            marker += rw.at(i);
            if (rw.at(i) == ']')
                break;
        }
        throw WinHelpBuildError(QStringLiteral("'%1' is not a valid integer value in %2")
                                    .arg(shownValue(digits), shownValue(marker)));
    }
    return qint32(value);
}

// ">" and the letters and digits of a window name after the offset, if any.
std::string readWindow(const LineRewriter& rw, qsizetype& i)
{
    std::string window;
    if (rw.has(i) && rw.at(i) == '>') {
        ++i;
        while (rw.has(i) && isAlnum(rw.at(i)))
            window += rw.at(i++);
    }
    return window;
}

// The length of a link markup: its opening and parts, `read` characters in
// all, and its closing bracket, counted as 7 + the parts (a ">" without a
// window name counts for the bracket). A character after what was read goes
// only when it is the "]": an unclosed markup loses no text after it, and no
// brace, which would unbalance the topic file.
qsizetype markupLength(const LineRewriter& rw, qsizetype read, const std::string& modifier,
                       qsizetype targetLength, const std::string& window)
{
    const qsizetype length = 7 + qsizetype(modifier.size()) + targetLength +
                             (window.empty() ? 0 : qsizetype(window.size()) + 1);
    if (length > read && rw.has(read) && rw.at(read) != ']')
        return read;
    return length;
}

// Appends a backslash when the text ends in an odd number of them: text that
// goes before a closing brace of the build's would otherwise escape it.
void closeBackslashes(QByteArray& text)
{
    qsizetype n = 0;
    while (n < text.size() && text[text.size() - 1 - n] == '\\')
        ++n;
    if (n % 2 == 1)
        appendBytes(text, "\\", 1);
}

// A property value as RTF text: the RTF specials escaped, so that a title
// like "C:\Docs {draft}" stays text and cannot unbalance the file's groups,
// then the characters above 127.
QByteArray rtfText(QByteArrayView value)
{
    QByteArray escaped;
    escaped.reserve(value.size());
    for (const char c : value) {
        if (c == '\\' || c == '{' || c == '}')
            escaped += '\\';
        escaped += c;
    }
    return EscapeHighChars(escaped);
}

// The escaped context string of the first topic of each ID, gathered once
// per build into one table rather than found by a walk through the list (or
// a visit to the topic) for every link.
class TopicLookup
{
public:
    explicit TopicLookup(const TTopicList& topics)
    {
        m_entries.reserve(topics.Count());
        // Last topic first, so that of equal IDs the first in list order stays.
        for (int i = topics.Count() - 1; i >= 0; --i) {
            const TTopic& topic = *topics.Get(i);
            const QByteArray context = rtfText(topic.ContextString.bytes());
            m_entries.insert(topic.Number, {m_contexts.size(), context.size()});
            m_contexts += context;
        }
    }

    // The escaped context string of the topic with the ID, if there is one.
    std::optional<QByteArrayView> find(qint32 number) const
    {
        const auto it = m_entries.constFind(number);
        if (it == m_entries.cend())
            return std::nullopt;
        return QByteArrayView(m_contexts).sliced(it->offset, it->length);
    }

private:
    struct Entry {
        qsizetype offset;
        qsizetype length;
    };
    QHash<qint32, Entry> m_entries;
    QByteArray m_contexts;
};

// The hidden text of a link ("{\v %target>window}") into `out`.
void hiddenTarget(QByteArray& out, const std::string& modifier, QByteArrayView target,
                  const std::string& window)
{
    out.truncate(0);
    appendBytes(out, "{\\v ", 4);
    // A backslash as the modifier would escape what the target starts with.
    if (modifier == "\\")
        appendBytes(out, "\\\\", 2);
    else
        appendBytes(out, modifier.data(), qsizetype(modifier.size()));
    appendBytes(out, target);
    if (!window.empty()) {
        appendBytes(out, ">", 1);
        appendBytes(out, window.data(), qsizetype(window.size()));
    }
    closeBackslashes(out);
    appendBytes(out, "}", 1);
}

void translateTopicLinks(QByteArray& line, const TopicLookup& topics, LogSink& log,
                         QByteArray& scratch)
{
    LineRewriter rw(line, "[HREF=", true);
    QByteArray digits;
    while (rw.next()) {
        if (rw.escaped()) {
            rw.skip();
            continue;
        }
        qsizetype i = 6;
        std::string modifier;
        if (rw.has(i) && !isDigit(rw.at(i)))
            modifier += rw.at(i++);
        const qsizetype digitsStart = i;
        while (rw.has(i) && isDigit(rw.at(i)))
            ++i;
        digits.truncate(0);
        rw.copy(digitsStart, i, digits);
        const std::string window = readWindow(rw, i);
        const qint32 number = toTopicNumber(digits, rw);
        const qsizetype length = markupLength(rw, i, modifier, digits.size(), window);
        if (const auto context = topics.find(number)) {
            hiddenTarget(scratch, modifier, *context, window);
            rw.replace(length, scratch);
        } else {
            log.AddLogLine("    Topic ID " + digits + " not found.");
            rw.replace(length, {});
        }
    }
    line = rw.result();
}

void translateGeneralLinks(QByteArray& line, QByteArray& scratch)
{
    LineRewriter rw(line, "[LINK=", true);
    QByteArray target;
    while (rw.next()) {
        if (rw.escaped()) {
            rw.skip();
            continue;
        }
        qsizetype i = 6;
        std::string modifier;
        if (rw.has(i) && (rw.at(i) == '%' || rw.at(i) == '*'))
            modifier += rw.at(i++);
        target.truncate(0);
        const qsizetype start = i;
        while (rw.has(i) && rw.at(i) != '>' && rw.at(i) != ']')
            ++i;
        rw.copy(start, i, target);
        const std::string window = readWindow(rw, i);
        hiddenTarget(scratch, modifier, target, window);
        rw.replace(markupLength(rw, i, modifier, target.size(), window), scratch);
    }
    line = rw.result();
}

void translateAnchors(QByteArray& line, QByteArray& scratch)
{
    LineRewriter rw(line, "[#=", false);
    while (rw.next()) {
        if (rw.escaped()) {
            rw.skip();
            continue;
        }
        qsizetype i = 3;
        while (rw.has(i) && rw.at(i) != ']')
            ++i;
        scratch.truncate(0);
        appendBytes(scratch, "#{\\footnote ", 12);
        rw.copy(3, i, scratch);
        closeBackslashes(scratch);
        appendBytes(scratch, "}", 1);
        rw.replace(i + 1, scratch);
    }
    line = rw.result();
}

// New numbers of one topic's fonts or colours by old number; the first
// number given to an old one stays.
class Renumbering
{
public:
    bool isEmpty() const { return m_count == 0; }
    void add(qint64 old, int k)
    {
        if (old < kDirect) {
            if (m_direct.size() <= size_t(old))
                m_direct.resize(size_t(old) + 1, -1);
            if (m_direct[size_t(old)] < 0) {
                m_direct[size_t(old)] = k;
                ++m_count;
            }
        } else if (!m_far.contains(old)) {
            m_far.insert(old, k);
            ++m_count;
        }
    }
    // The new number of a reference's digit run, or -1. The run names an old
    // number only as that number is written: without leading zeros.
    int find(const char* digits, qsizetype n) const
    {
        if (n > 9 || (n > 1 && digits[0] == '0'))
            return -1;
        qint64 old = 0;
        for (qsizetype i = 0; i < n; ++i)
            old = old * 10 + (digits[i] - '0');
        if (old < kDirect)
            return size_t(old) < m_direct.size() ? m_direct[size_t(old)] : -1;
        return m_far.value(old, -1);
    }

private:
    static constexpr qint64 kDirect = 4096; // tables are short: most numbers index directly
    std::vector<int> m_direct;
    QHash<qint64, int> m_far;
    int m_count = 0;
};

// Writes the number's decimal digits at `out`; returns how many.
int writeNumber(char* out, int value)
{
    char digits[12];
    int n = 0;
    do {
        digits[n++] = char('0' + value % 10);
        value /= 10;
    } while (value > 0);
    for (int i = 0; i < n; ++i)
        out[i] = digits[n - 1 - i];
    return n;
}

// One topic's new numbers: fonts and colours.
struct TopicNumbers {
    Renumbering fonts, colours;
    bool isEmpty() const { return fonts.isEmpty() && colours.isEmpty(); }
};

// Each font reference "\f<old>" and colour reference "\cf<old>" (the whole
// digit run) that the renumberings name becomes "\f~<new>" or "\cf~<new>",
// in one pass over the line, whatever the size of the tables; the new line
// goes to `out`, whose room is used again from line to line. Returns false,
// leaving `out` alone, when nothing changes. The tilde keeps the text as
// renumbering entry by entry, each reference marked once renumbered, would
// leave it until the marks are dropped after the markup is translated. A
// word ends at any non-digit, a blank too ("\f2 C:").
bool renumber(QByteArrayView line, const TopicNumbers& numbers, QByteArray& out)
{
    const char* const text = line.data();
    const qsizetype n = line.size();
    qsizetype copied = 0;
    qsizetype written = 0;
    for (const char* hit = nextByte(text, text + n, '\\'); hit < text + n;
         hit = nextByte(hit + 1, text + n, '\\')) {
        const qsizetype at = hit - text;
        qsizetype digits;
        const Renumbering* table;
        if (at + 1 < n && text[at + 1] == 'f') {
            digits = at + 2;
            table = &numbers.fonts;
        } else if (at + 2 < n && text[at + 1] == 'c' && text[at + 2] == 'f') {
            digits = at + 3;
            table = &numbers.colours;
        } else {
            continue;
        }
        qsizetype end = digits;
        while (end < n && isDigit(text[end]))
            ++end;
        const int k = end > digits ? table->find(text + digits, end - digits) : -1;
        if (k < 0)
            continue;
        // Room for what is copied and the longest mark.
        if (written + (digits - copied) + 12 > out.size())
            out.resize(std::max(written + (digits - copied) + 12, 2 * out.size() + n / 8 + n));
        char* const data = out.data();
        std::memcpy(data + written, text + copied, size_t(digits - copied));
        written += digits - copied;
        data[written++] = '~';
        written += writeNumber(data + written, k);
        copied = end;
    }
    if (copied == 0)
        return false;
    if (written + (n - copied) > out.size())
        out.resize(written + (n - copied));
    std::memcpy(out.data() + written, text + copied, size_t(n - copied));
    out.resize(written + (n - copied));
    return true;
}

// The same for every line of a block, in place.
void renumber(QByteArrayList& block, qsizetype from, qsizetype to, const TopicNumbers& numbers)
{
    for (qsizetype i = from; i < to; ++i) {
        QByteArray out;
        if (renumber(block[i], numbers, out))
            block[i] = std::move(out);
    }
}

// Drops the marks renumbering left: every "~" in a run of them right after
// "\f" or "\cf", as replacing "\f~" by "\f" and then "\cf~" by "\cf" until
// none is left would; authors' own such texts lose them too.
void dropRenumberingMarks(QByteArray& line)
{
    const auto after = [](const char* text, qsizetype at) {
        return (at >= 2 && text[at - 1] == 'f' && text[at - 2] == '\\') ||
               (at >= 3 && text[at - 1] == 'f' && text[at - 2] == 'c' && text[at - 3] == '\\');
    };
    const char* text = line.constData();
    const qsizetype n = line.size();
    qsizetype at = 0;
    for (;; ++at) {
        const void* hit = std::memchr(text + at, '~', size_t(n - at));
        if (!hit)
            return;
        at = static_cast<const char*>(hit) - text;
        if (after(text, at))
            break;
    }
    // Marks are only ever dropped, so the line shrinks in place; what is
    // written before a mark is what stood before it.
    char* const data = line.data();
    qsizetype write = at;
    qsizetype read = at + 1; // the mark found above
    while (read < n) {
        const void* hit = std::memchr(data + read, '~', size_t(n - read));
        const qsizetype tilde = hit ? static_cast<const char*>(hit) - data : n;
        std::memmove(data + write, data + read, size_t(tilde - read));
        write += tilde - read;
        read = tilde;
        if (read < n) {
            if (!after(data, write))
                data[write++] = '~';
            ++read;
        }
    }
    line.truncate(write);
}

struct FontEntry {
    QByteArray key;
    qint64 number = -1; // -1: the entry has no usable number
};

// Font entries "{\f<n><family>[ignored words] <name>}" of a font table.
QList<FontEntry> parseFonts(QByteArrayView entries)
{
    QList<FontEntry> fonts;
    const qsizetype n = entries.size();
    qsizetype pos = 0;
    while ((pos = find(entries, "{\\f", pos)) >= 0) {
        qsizetype i = pos + 3;
        FontEntry entry;
        const qsizetype digitsStart = i;
        while (i < n && isDigit(entries[i]))
            ++i;
        if (i > digitsStart && i - digitsStart <= 9)
            entry.number = entries.sliced(digitsStart, i - digitsStart).toLongLong();
        const qsizetype familyStart = i;
        qsizetype j = std::min(i + 1, n);
        while (j < n && entries[j] != ' ' && entries[j] != '\\')
            ++j;
        qsizetype k = j; // character-set and pitch words are dropped
        while (k < n && entries[k] != ' ')
            ++k;
        qsizetype close = entries.indexOf('}', k);
        if (close < 0)
            close = n;
        const QByteArray key = entries.sliced(familyStart, j - familyStart).toByteArray() +
                               entries.sliced(k, close - k).toByteArray();
        QByteArrayView held = QByteArrayView(key).first(std::min(key.size(), kFieldLength));
        // A name cut by the field loses a \'hh escape it would cut in two:
        // a lone backslash before the entry's closing brace would escape it.
        if (held.size() < key.size()) {
            const qsizetype slash = held.lastIndexOf('\\');
            if (slash >= 0 && held.size() - slash < 4)
                held.truncate(slash);
        }
        entry.key = trimmed(held);
        fonts.append(entry);
        pos = close;
    }
    return fonts;
}

// Colour keys "\red<r>\green<g>\blue<b>" of a colour table, in table order.
QByteArrayList parseColours(QByteArrayView entries)
{
    QByteArrayList colours;
    qsizetype pos = 0;
    while ((pos = find(entries, "\\r", pos)) >= 0) {
        qsizetype end = entries.indexOf(';', pos);
        if (end < 0)
            end = entries.size();
        colours.append(entries.sliced(pos, std::min(end - pos, kFieldLength)).toByteArray());
        pos = end;
    }
    return colours;
}

// The text up to and including the table's opening, and its entries (the
// rest of the line less its closing brace).
bool findTable(const QByteArrayList& lines, qsizetype lineIndex, QByteArrayView opening,
               QByteArray* prefix, QByteArrayView* entries)
{
    if (lineIndex >= lines.size())
        return false;
    const QByteArray& line = lines[lineIndex];
    const qsizetype at = find(line, std::string_view(opening.data(), size_t(opening.size())));
    if (at < 0)
        return false;
    const qsizetype end = at + opening.size();
    if (prefix)
        *prefix = line.left(std::min(end, kFieldLength));
    *entries = QByteArrayView(line).sliced(end);
    if (!entries->isEmpty())
        entries->chop(1);
    return true;
}

// The merged font or colour table: position = number in the output file.
class MergedTable
{
public:
    int indexOf(const QByteArray& key) const { return m_index.value(folded(key), -1); }
    int append(const QByteArray& key)
    {
        m_keys.append(key);
        const int k = int(m_keys.size() - 1);
        const QByteArray folding = folded(key);
        if (!m_index.contains(folding)) // a key's first position is the one found
            m_index.insert(folding, k);
        return k;
    }
    const QByteArrayList& keys() const { return m_keys; }

private:
    QByteArrayList m_keys;
    QHash<QByteArray, int> m_index;
};

// An entry that is new to the merged table, or found there under another
// number, renumbers the topic's references; the first such entry of a number
// takes them all.
Renumbering mergeFonts(QByteArrayView entries, MergedTable& merged)
{
    Renumbering numbers;
    for (const FontEntry& entry : parseFonts(entries)) {
        int k = merged.indexOf(entry.key);
        if (k < 0)
            k = merged.append(entry.key);
        else if (k == entry.number)
            continue;
        if (entry.number >= 0)
            numbers.add(entry.number, k);
    }
    return numbers;
}

Renumbering mergeColours(QByteArrayView entries, MergedTable& merged)
{
    Renumbering numbers;
    const QByteArrayList colours = parseColours(entries);
    for (int p = 0; p < colours.size(); ++p) {
        int k = merged.indexOf(colours[p]);
        if (k < 0)
            k = merged.append(colours[p]);
        else if (k == p)
            continue;
        numbers.add(p, k);
    }
    return numbers;
}

QByteArray footnote(const char* opening, const ShortText& value)
{
    return opening + rtfText(value.bytes()) + "} ";
}

QByteArray keywordWarning(const TTopic& topic)
{
    return "   - Topic \"" + topic.Title.bytes() + "\" has no keywords.";
}

void giveDefaultContext(TTopic& topic)
{
    if (topic.ContextString.isEmpty())
        topic.ContextString = defaultContextString(topic.Number);
}

// Emits a status text only when it changes, as the status bar would show it.
class StatusText
{
public:
    explicit StatusText(const BuildStatus& status) : m_status(status) {}
    void show(const QString& text)
    {
        if (m_status && text != m_last) {
            m_last = text;
            m_status(text);
        }
    }

private:
    const BuildStatus& m_status;
    QString m_last;
};

// "LABEL n%", formatted only when n changes.
class PercentStatus
{
public:
    PercentStatus(StatusText& status, const char* label) : m_status(status), m_label(label) {}
    void show(qint64 done, qint64 total)
    {
        const qint64 percent = done * 100 / total;
        if (percent != m_last) {
            m_last = percent;
            m_status.show(QStringLiteral("%1 %2%").arg(QLatin1String(m_label)).arg(percent));
        }
    }

private:
    StatusText& m_status;
    const char* m_label;
    qint64 m_last = -1;
};

void translateLine(QByteArray& line, const TopicLookup& topics, LogSink& log, QByteArray& scratch)
{
    if (!line.contains('['))
        return;
    translateTopicLinks(line, topics, log, scratch);
    translateGeneralLinks(line, scratch);
    translateAnchors(line, scratch);
}

// The lines of a text; `shared` lines point into the text instead of
// holding a copy, and the text must then outlive them unchanged (a change to
// such a line copies it first).
QByteArrayList splitText(QByteArrayView text, bool shared)
{
    if (const qsizetype nul = text.indexOf('\0'); nul >= 0)
        text = text.first(nul);
    QByteArrayList lines;
    qsizetype pos = 0;
    const qsizetype n = text.size();
    const char* data = text.data();
    // The next CR and the next LF, each found once.
    qsizetype cr = -1, lf = -1;
    auto next = [&](char c, qsizetype& at) {
        if (at < pos) {
            const void* hit = std::memchr(data + pos, c, size_t(n - pos));
            at = hit ? static_cast<const char*>(hit) - data : n;
        }
        return at;
    };
    while (pos < n) {
        const qsizetype end = std::min(next('\r', cr), next('\n', lf));
        lines.append(shared ? QByteArray::fromRawData(data + pos, end - pos)
                            : QByteArray(data + pos, end - pos));
        pos = end;
        if (pos < n && text[pos] == '\r')
            ++pos;
        if (pos < n && text[pos] == '\n')
            ++pos;
    }
    return lines;
}

// Where the non-scrolling region ends: the first line holding "[keepn]" or
// "[endstatic]" ("[keepn]" where a line holds both), and the topic's first
// paragraph line ("\deflang") up to there.
struct KeepRegion {
    qsizetype firstParagraph = -1;
    qsizetype markerLine = -1; // -1: no marker
    qsizetype at = -1;         // the marker in its line
    QByteArrayView marker;
};

KeepRegion findKeepRegion(const QByteArrayList& lines)
{
    KeepRegion region;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (region.firstParagraph < 0 && holds(lines[i], "\\deflang"))
            region.firstParagraph = i;
        if (!lines[i].contains('['))
            continue;
        region.marker = "[keepn]";
        region.at = findUnescaped(lines[i], "[keepn]");
        if (region.at < 0) {
            region.marker = "[endstatic]";
            region.at = findUnescaped(lines[i], "[endstatic]");
        }
        if (region.at >= 0) {
            region.markerLine = i;
            break;
        }
    }
    return region;
}

void applyKeepRegion(QByteArrayList& lines, const KeepRegion& region)
{
    if (region.markerLine < 0)
        return;
    const qsizetype i = region.markerLine;
    lines[i].remove(region.at, region.marker.size());
    // The paragraph after the marker starts afresh, without \keepn. A
    // marker in the last line leaves the whole topic in the region.
    if (i + 1 < lines.size()) {
        QByteArray& next = lines[i + 1];
        const qsizetype par = find(next, "\\par");
        if (par >= 0)
            next.insert(par + 4, "\\pard");
        else
            next.prepend("\\par \\pard");
    }
    // Without a first paragraph before the marker there is no region.
    if (region.firstParagraph >= 0) {
        QByteArray& first = lines[region.firstParagraph];
        const qsizetype pard = find(first, "\\pard");
        if (pard >= 0)
            first.insert(pard + 5, "\\keepn");
    }
}

} // namespace

QByteArrayList splitLines(QByteArrayView text)
{
    return splitText(text, false);
}

QByteArray EscapeHighChars(QByteArrayView text)
{
    static const char hex[] = "0123456789ABCDEF";
    QByteArray out;
    out.reserve(text.size());
    for (const char c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u > 127) {
            const char escaped[] = {'\\', '\'', hex[u >> 4], hex[u & 15]};
            out.append(escaped, 4);
        } else {
            out.append(c);
        }
    }
    return out;
}

void ReplaceAll(QByteArray& line, QByteArrayView pattern, QByteArrayView replacement)
{
    if (pattern.isEmpty() || !holds(line, std::string_view(pattern.data(), size_t(pattern.size()))))
        return;
    LineRewriter rw(line, pattern, false);
    while (rw.next())
        rw.replace(pattern.size(), replacement);
    line = rw.result();
}

void ApplyKeepRegion(QByteArrayList& lines)
{
    applyKeepRegion(lines, findKeepRegion(lines));
}

void TranslateHotspots(QByteArray& line, const TTopicList& topics, LogSink& log)
{
    QByteArray scratch;
    translateLine(line, TopicLookup(topics), log, scratch);
}

QByteArrayList buildTopicFile(TTopicList& topics, LogSink& log, const BuildStatus& status)
{
    QByteArrayList lines;
    forEachTopicFileLine(topics, log, status,
                         [&lines](QByteArrayView line) { lines.append(line.toByteArray()); });
    return lines;
}

void forEachTopicFileLine(TTopicList& topics, LogSink& log, const BuildStatus& status,
                          const std::function<void(QByteArrayView)>& use)
{
    if (topics.Count() == 0)
        return;
    StatusText statusText(status);
    statusText.show(QStringLiteral("CREATING OUTPUT FILE"));

    MergedTable fonts;
    MergedTable colours;
    // Used when the first topic lacks a table, so that the file still starts
    // as an RTF document.
    QByteArray fontPrefix = "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl";
    QByteArray colourPrefix = "{\\colortbl";

    // The texts the build reads: a topic's own when it is in the editor's
    // layout, else as the editor would store it. Lines share these texts.
    std::vector<QByteArray> normalizedTexts(size_t(topics.Count()));
    auto textOf = [&](int i) -> const QByteArray& {
        const TTopic& topic = *topics.Get(i);
        if (rtf::isEditorLayout(topic.Text))
            return topic.Text;
        log.AddLogLine(rtf::normalizedLogLine(topic.Number, topic.Title.bytes()));
        return normalizedTexts[size_t(i)] = rtf::normalized(topic.Text);
    };

    // The first topic opens the document: its footnotes go after its tables.
    TTopic& first = *topics.Get(0);
    const QByteArrayList firstCopy = splitText(textOf(0), true);
    QByteArrayList out = firstCopy;
    ApplyKeepRegion(out);
    while (out.size() < 2)
        out.append(QByteArray());
    giveDefaultContext(first);
    auto insertNote = [&out](const QByteArray& line) { out.insert(2, line); };
    if (!first.Window.isEmpty())
        insertNote(footnote(">{\\footnote ", first.Window));
    if (!first.AKeywords.isEmpty())
        insertNote(footnote("A{\\footnote ", first.AKeywords));
    if (!first.Keywords.isEmpty())
        insertNote(footnote("K{\\footnote  ", first.Keywords));
    else
        log.AddLogLine(keywordWarning(first));
    insertNote(footnote("${\\footnote ", first.Title));
    insertNote(footnote("#{\\footnote ", first.ContextString));
    if (!first.BrowseSeq.isEmpty())
        insertNote(footnote("+{\\footnote ", first.BrowseSeq));
    if (!first.EntryMacro.isEmpty())
        insertNote(footnote("!{\\footnote ", first.EntryMacro));
    if (!first.BuildTag.isEmpty())
        insertNote(footnote("*{\\footnote ", first.BuildTag));
    out.last().chop(1);

    QByteArrayView entries;
    if (findTable(firstCopy, 0, "{\\fonttbl", &fontPrefix, &entries)) {
        for (const FontEntry& entry : parseFonts(entries))
            fonts.append(entry.key);
    } else {
        log.AddLogLine("    Error - font table not found; topic #1");
    }
    if (findTable(firstCopy, 1, "{\\colortbl", &colourPrefix, &entries)) {
        for (const QByteArray& key : parseColours(entries))
            colours.append(key);
    } else {
        log.AddLogLine("    Error - color table not found; topic #1");
    }

    // Each output line's renumbering, when it is still to be done: most
    // lines are renumbered only as they are translated, so that they are not
    // copied and held once more in between.
    std::vector<TopicNumbers> numbers;
    std::vector<int> lineNumbers(size_t(out.size()), -1);

    // Where each topic's lines begin in the output, for messages.
    std::vector<qsizetype> topicStarts{0};
    topicStarts.reserve(size_t(topics.Count()));
    PercentStatus creating(statusText, "CREATING OUTPUT FILE");
    for (int i = 1; i < topics.Count(); ++i) {
        creating.show(i + 1, topics.Count());
        TTopic& topic = *topics.Get(i);
        const QByteArrayList copy = splitText(textOf(i), true);
        giveDefaultContext(topic);
        QByteArrayList block{QByteArrayLiteral("\\page")};
        if (!topic.BuildTag.isEmpty())
            block.append(footnote("*{\\footnote ", topic.BuildTag));
        block.append(footnote("#{\\footnote ", topic.ContextString));
        block.append(footnote("${\\footnote ", topic.Title));
        if (!topic.Keywords.isEmpty())
            block.append(footnote("K{\\footnote  ", topic.Keywords));
        else
            log.AddLogLine(keywordWarning(topic));
        if (!topic.AKeywords.isEmpty())
            block.append(footnote("A{\\footnote ", topic.AKeywords));
        if (!topic.Window.isEmpty())
            block.append(footnote(">{\\footnote ", topic.Window));
        if (!topic.BrowseSeq.isEmpty())
            block.append(footnote("+{\\footnote ", topic.BrowseSeq));
        if (!topic.EntryMacro.isEmpty())
            block.append(footnote("!{\\footnote ", topic.EntryMacro));

        // Everything after the two table lines; a text of three lines has
        // its one paragraph line there too.
        if (copy.size() > 2)
            block.append(copy.mid(2));
        const QByteArray number = QByteArray::number(i);
        TopicNumbers topicNumbers;
        if (findTable(copy, 0, "{\\fonttbl", nullptr, &entries))
            topicNumbers.fonts = mergeFonts(entries, fonts);
        else
            log.AddLogLine("    Error - font table not found; topic #" + number);
        if (findTable(copy, 1, "{\\colortbl", nullptr, &entries))
            topicNumbers.colours = mergeColours(entries, colours);
        else
            log.AddLogLine("    Error - color table not found; topic #" + number);

        std::vector<int> later(size_t(block.size()), -1);
        if (topicNumbers.isEmpty()) {
            block.last().chop(1);
            applyKeepRegion(block, findKeepRegion(block));
        } else {
            // The lines that the topic's end and its non-scrolling region
            // change are renumbered first, as the whole text was before they
            // changed (a cut or a removed marker could make or break a
            // reference); every other line only as it is translated, so
            // that lines are not copied and held once more in between.
            const qsizetype last = block.size() - 1;
            renumber(block, last, last + 1, topicNumbers);
            block.last().chop(1);
            numbers.push_back(std::move(topicNumbers));
            later.assign(size_t(last), int(numbers.size()) - 1);
            later.push_back(-1);
            if (const KeepRegion region = findKeepRegion(block); region.markerLine >= 0) {
                for (const qsizetype k :
                     {region.markerLine, region.markerLine + 1, region.firstParagraph}) {
                    if (k >= 0 && k < last && later[size_t(k)] >= 0) {
                        renumber(block, k, k + 1, numbers.back());
                        later[size_t(k)] = -1;
                    }
                }
                // The same lines and markers, only moved within their lines.
                applyKeepRegion(block, findKeepRegion(block));
            }
        }
        topicStarts.push_back(out.size());
        out.append(std::move(block));
        lineNumbers.insert(lineNumbers.end(), later.begin(), later.end());
    }

    QByteArray header = fontPrefix;
    for (qsizetype k = 0; k < fonts.keys().size(); ++k)
        header += "{\\f" + QByteArray::number(k) + fonts.keys()[k] + '}';
    header += '}';
    QByteArray colourLine = colourPrefix;
    for (const QByteArray& key : colours.keys())
        colourLine += key + ';';
    colourLine += '}';

    const TopicLookup lookup(topics);
    QByteArray scratch;
    QByteArray renumbered;
    PercentStatus translating(statusText, "TRANSLATING COMMANDS");
    const qsizetype n = out.size();
    for (qsizetype j = 0; j < n; ++j) {
        translating.show(j + 1, n);
        QByteArray* line = &out[j];
        if (const int t = lineNumbers[size_t(j)];
            t >= 0 && renumber(*line, numbers[size_t(t)], renumbered))
            line = &renumbered;
        try {
            translateLine(*line, lookup, log, scratch);
        } catch (const WinHelpBuildError& e) {
            // The topic the line came from: the last one starting at or before it.
            const auto after = std::upper_bound(topicStarts.begin(), topicStarts.end(), j);
            const TTopic& topic = *topics.Get(int(after - topicStarts.begin()) - 1);
            throw WinHelpBuildError(QStringLiteral("%1 of topic #%2 \"%3\"")
                                        .arg(e.message(), QString::number(topic.Number),
                                             shownValue(topic.Title.bytes())));
        }
        // The tables' lines are translated like any other, for what the
        // translation logs, then give way to the merged tables.
        if (j > 1) {
            dropRenumberingMarks(*line);
            if (j == n - 1)
                line->append('}');
            use(*line);
        } else {
            use(j == 0 ? header : colourLine);
        }
        out[j] = QByteArray();
    }
}
