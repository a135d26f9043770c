#include "topicrtf.h"

#include "editing/rtflayout.h"
#include "platform/messagetext.h"

#include <QHash>
#include <algorithm>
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
        for (qsizetype v = m_from; v < m_out.size(); ++v)
            if (matchesAt(v)) {
                m_at = v;
                return true;
            }
        const qsizetype q = findInSource(m_pos);
        if (q < 0)
            return false;
        if (m_out.isEmpty())
            m_out.reserve(m_src.size() + 64);
        m_out.append(m_src.constData() + m_pos, q - m_pos);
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
        m_out.append(replacement);
        const qsizetype afterInsert = m_out.size();
        m_out.append(tail);
        m_from = holdsPattern(replacement) ? afterInsert
                                           : std::max<qsizetype>(0, m_at - m_pattern.size() + 1);
        m_changed = true;
    }

    // Leaves the occurrence as it is and searches on after its first character.
    void skip()
    {
        m_from = m_at + 1;
        if (m_from > m_out.size()) {
            m_out.append(m_src.constData() + m_pos, m_from - m_out.size());
            m_pos += 1;
        }
    }

    QByteArray result()
    {
        if (!m_changed)
            return m_src;
        m_out.append(m_src.constData() + m_pos, m_src.size() - m_pos);
        return std::move(m_out);
    }

private:
    qsizetype size() const { return m_out.size() + m_src.size() - m_pos; }
    char charAt(qsizetype v) const
    {
        return v < m_out.size() ? m_out[v] : m_src[m_pos + v - m_out.size()];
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
        const bool caseOfFirst = m_ignoreCase && upperAscii(first) != foldCase(first);
        for (qsizetype p = from; p <= last; ++p) {
            if (!caseOfFirst) {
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
qint32 toTopicNumber(const QByteArray& digits, const LineRewriter& rw)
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
QByteArray readWindow(const LineRewriter& rw, qsizetype& i)
{
    QByteArray window;
    if (rw.has(i) && rw.at(i) == '>') {
        ++i;
        while (rw.has(i) && isAlnum(rw.at(i)))
            window += rw.at(i++);
    }
    return window;
}

// Text that goes before a closing brace of the build's: a backslash left
// alone at its end would escape that brace, so it is doubled.
QByteArray& beforeClosingBrace(QByteArray& text)
{
    qsizetype n = 0;
    while (n < text.size() && text[text.size() - 1 - n] == '\\')
        ++n;
    if (n % 2 == 1)
        text += '\\';
    return text;
}

QByteArray hiddenTarget(const QByteArray& modifier, QByteArrayView target, const QByteArray& window)
{
    QByteArray out;
    out.reserve(8 + modifier.size() + target.size() + window.size());
    // A backslash as the modifier would escape what the target starts with.
    out.append("{\\v ").append(modifier == "\\" ? QByteArrayView("\\\\") : QByteArrayView(modifier));
    out.append(target);
    if (!window.isEmpty())
        out.append('>').append(window);
    return beforeClosingBrace(out).append('}');
}

// The length of a link markup: its opening and parts, `read` characters in
// all, and its closing bracket, counted as 7 + the parts (a ">" without a
// window name counts for the bracket). A character after what was read goes
// only when it is the "]": an unclosed markup loses no text after it, and no
// brace, which would unbalance the topic file.
qsizetype markupLength(const LineRewriter& rw, qsizetype read, const QByteArray& modifier,
                       qsizetype targetLength, const QByteArray& window)
{
    const qsizetype length =
        7 + modifier.size() + targetLength + (window.isEmpty() ? 0 : window.size() + 1);
    if (length > read && rw.has(read) && rw.at(read) != ']')
        return read;
    return length;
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
// per build into one small table rather than found by a walk through the list
// (or a visit to the topic) for every link.
class TopicLookup
{
public:
    explicit TopicLookup(const TTopicList& topics)
    {
        m_entries.reserve(size_t(topics.Count()));
        for (int i = 0; i < topics.Count(); ++i) {
            const TTopic& topic = *topics.Get(i);
            const QByteArray context = rtfText(topic.ContextString.bytes());
            m_entries.push_back({topic.Number, m_contexts.size(), context.size()});
            m_contexts += context;
        }
        std::stable_sort(m_entries.begin(), m_entries.end(),
                         [](const Entry& a, const Entry& b) { return a.number < b.number; });
        // Of equal IDs the first in list order stays.
        m_entries.erase(
            std::unique(m_entries.begin(), m_entries.end(),
                        [](const Entry& a, const Entry& b) { return a.number == b.number; }),
            m_entries.end());
    }

    // The escaped context string of the topic with the ID, if there is one.
    std::optional<QByteArrayView> find(qint32 number) const
    {
        const auto it =
            std::lower_bound(m_entries.begin(), m_entries.end(), number,
                             [](const Entry& entry, qint32 value) { return entry.number < value; });
        if (it == m_entries.end() || it->number != number)
            return std::nullopt;
        return QByteArrayView(m_contexts).sliced(it->offset, it->length);
    }

private:
    struct Entry {
        qint32 number;
        qsizetype offset;
        qsizetype length;
    };
    std::vector<Entry> m_entries;
    QByteArray m_contexts;
};

void translateTopicLinks(QByteArray& line, const TopicLookup& topics, LogSink& log)
{
    LineRewriter rw(line, "[HREF=", true);
    while (rw.next()) {
        if (rw.escaped()) {
            rw.skip();
            continue;
        }
        qsizetype i = 6;
        QByteArray modifier;
        if (rw.has(i) && !isDigit(rw.at(i)))
            modifier = QByteArray(1, rw.at(i++));
        QByteArray digits;
        while (rw.has(i) && isDigit(rw.at(i)))
            digits += rw.at(i++);
        const QByteArray window = readWindow(rw, i);
        const qint32 number = toTopicNumber(digits, rw);
        const qsizetype length = markupLength(rw, i, modifier, digits.size(), window);
        if (const auto context = topics.find(number)) {
            rw.replace(length, hiddenTarget(modifier, *context, window));
        } else {
            log.AddLogLine("    Topic ID " + digits + " not found.");
            rw.replace(length, {});
        }
    }
    line = rw.result();
}

void translateGeneralLinks(QByteArray& line)
{
    LineRewriter rw(line, "[LINK=", true);
    while (rw.next()) {
        if (rw.escaped()) {
            rw.skip();
            continue;
        }
        qsizetype i = 6;
        QByteArray modifier;
        if (rw.has(i) && (rw.at(i) == '%' || rw.at(i) == '*'))
            modifier = QByteArray(1, rw.at(i++));
        QByteArray target;
        while (rw.has(i) && rw.at(i) != '>' && rw.at(i) != ']')
            target += rw.at(i++);
        const QByteArray window = readWindow(rw, i);
        rw.replace(markupLength(rw, i, modifier, target.size(), window),
                   hiddenTarget(modifier, target, window));
    }
    line = rw.result();
}

void translateAnchors(QByteArray& line)
{
    LineRewriter rw(line, "[#=", false);
    while (rw.next()) {
        if (rw.escaped()) {
            rw.skip();
            continue;
        }
        qsizetype i = 3;
        QByteArray name;
        while (rw.has(i) && rw.at(i) != ']')
            name += rw.at(i++);
        const qsizetype length = name.size() + 4;
        rw.replace(length, "#{\\footnote " + beforeClosingBrace(name) + '}');
    }
    line = rw.result();
}

// New numbers of one topic's fonts or colours, by the old number as the
// text writes it.
using Renumbering = QHash<QByteArray, int>;

// Each reference "<word><old>" (the whole digit run) that the renumbering
// names becomes "<word>~<new>". Renumbering entry by entry, each reference
// marked with the tilde once renumbered, gives the same text; one pass over
// each line does not depend on the size of the table.
void renumber(QByteArrayList& block, std::string_view word, const Renumbering& numbers)
{
    if (numbers.isEmpty())
        return;
    for (QByteArray& line : block) {
        qsizetype pos = find(line, word);
        if (pos < 0)
            continue;
        QByteArray out;
        qsizetype copied = 0;
        for (; pos >= 0; pos = find(line, word, pos)) {
            const qsizetype digits = pos + qsizetype(word.size());
            qsizetype end = digits;
            while (end < line.size() && isDigit(line[end]))
                ++end;
            const auto it = end > digits ? numbers.constFind(line.sliced(digits, end - digits))
                                         : numbers.constEnd();
            if (it != numbers.constEnd()) {
                out.append(line.constData() + copied, digits - copied);
                out.append('~').append(QByteArray::number(*it));
                copied = end;
            }
            pos = std::max(end, pos + 1);
        }
        if (copied > 0) {
            out.append(line.constData() + copied, line.size() - copied);
            line = std::move(out);
        }
    }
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
void mergeFonts(QByteArrayView entries, MergedTable& merged, QByteArrayList& block)
{
    Renumbering numbers;
    for (const FontEntry& entry : parseFonts(entries)) {
        int k = merged.indexOf(entry.key);
        if (k < 0)
            k = merged.append(entry.key);
        else if (k == entry.number)
            continue;
        if (const QByteArray old = QByteArray::number(entry.number);
            entry.number >= 0 && !numbers.contains(old))
            numbers.insert(old, k);
    }
    // A font word ends at any non-digit, a blank too ("\f2 C:"), not only at
    // the backslash of the next word.
    renumber(block, "\\f", numbers);
}

void mergeColours(QByteArrayView entries, MergedTable& merged, QByteArrayList& block)
{
    Renumbering numbers;
    const QByteArrayList colours = parseColours(entries);
    for (int p = 0; p < colours.size(); ++p) {
        int k = merged.indexOf(colours[p]);
        if (k < 0)
            k = merged.append(colours[p]);
        else if (k == p)
            continue;
        if (const QByteArray old = QByteArray::number(p); !numbers.contains(old))
            numbers.insert(old, k);
    }
    renumber(block, "\\cf", numbers);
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

void translateLine(QByteArray& line, const TopicLookup& topics, LogSink& log)
{
    if (!line.contains('['))
        return;
    translateTopicLinks(line, topics, log);
    translateGeneralLinks(line);
    translateAnchors(line);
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
    qsizetype firstParagraph = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (firstParagraph < 0 && holds(lines[i], "\\deflang"))
            firstParagraph = i;
        if (!lines[i].contains('['))
            continue;
        QByteArrayView marker = "[keepn]";
        qsizetype at = findUnescaped(lines[i], "[keepn]");
        if (at < 0) {
            marker = "[endstatic]";
            at = findUnescaped(lines[i], "[endstatic]");
        }
        if (at < 0)
            continue;
        lines[i].remove(at, marker.size());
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
        if (firstParagraph >= 0) {
            QByteArray& first = lines[firstParagraph];
            const qsizetype pard = find(first, "\\pard");
            if (pard >= 0)
                first.insert(pard + 5, "\\keepn");
        }
        return;
    }
}

void TranslateHotspots(QByteArray& line, const TTopicList& topics, LogSink& log)
{
    translateLine(line, TopicLookup(topics), log);
}

QByteArrayList buildTopicFile(TTopicList& topics, LogSink& log, const BuildStatus& status)
{
    QByteArrayList lines;
    withTopicFileLines(topics, log, status, [&lines](const QByteArrayList& shared) {
        lines.reserve(shared.size());
        for (const QByteArray& line : shared)
            lines.append(QByteArray(line.constData(), line.size()));
    });
    return lines;
}

void withTopicFileLines(TTopicList& topics, LogSink& log, const BuildStatus& status,
                        const std::function<void(const QByteArrayList&)>& use)
{
    if (topics.Count() == 0)
        return use({});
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
        if (findTable(copy, 0, "{\\fonttbl", nullptr, &entries))
            mergeFonts(entries, fonts, block);
        else
            log.AddLogLine("    Error - font table not found; topic #" + number);
        if (findTable(copy, 1, "{\\colortbl", nullptr, &entries))
            mergeColours(entries, colours, block);
        else
            log.AddLogLine("    Error - color table not found; topic #" + number);
        block.last().chop(1);
        ApplyKeepRegion(block);
        topicStarts.push_back(out.size());
        out.append(std::move(block));
    }

    const TopicLookup lookup(topics);
    PercentStatus translating(statusText, "TRANSLATING COMMANDS");
    const qsizetype n = out.size();
    for (qsizetype j = 0; j < n; ++j) {
        translating.show(j + 1, n);
        QByteArray& line = out[j];
        try {
            translateLine(line, lookup, log);
        } catch (const WinHelpBuildError& e) {
            // The topic the line came from: the last one starting at or before it.
            const auto after = std::upper_bound(topicStarts.begin(), topicStarts.end(), j);
            const TTopic& topic = *topics.Get(int(after - topicStarts.begin()) - 1);
            throw WinHelpBuildError(QStringLiteral("%1 of topic #%2 \"%3\"")
                                        .arg(e.message(), QString::number(topic.Number),
                                             shownValue(topic.Title.bytes())));
        }
        if (line.contains('~')) {
            ReplaceAll(line, "\\f~", "\\f");
            ReplaceAll(line, "\\cf~", "\\cf");
        }
    }

    QByteArray header = fontPrefix;
    for (qsizetype k = 0; k < fonts.keys().size(); ++k)
        header += "{\\f" + QByteArray::number(k) + fonts.keys()[k] + '}';
    out[0] = header + '}';
    QByteArray colourLine = colourPrefix;
    for (const QByteArray& key : colours.keys())
        colourLine += key + ';';
    out[1] = colourLine + '}';
    out.last().append('}');
    use(out);
}
