#include "editing/rtflayout.h"

#include "editing/rtfreader.h"
#include "editing/rtfwriter.h"

#include <QList>
#include <QTextDocument>
#include <algorithm>
#include <cstring>

namespace rtf
{
namespace
{

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// The first `count` lines as the builds split them (at CR LF, CR or LF; no
// empty line after a final break); fewer when the text has fewer.
QList<QByteArrayView> firstLines(QByteArrayView text, int count)
{
    QList<QByteArrayView> lines;
    qsizetype start = 0;
    while (lines.size() < count && start < text.size()) {
        qsizetype end = start;
        while (end < text.size() && text[end] != '\r' && text[end] != '\n')
            ++end;
        lines.append(text.sliced(start, end - start));
        if (end < text.size() && text[end] == '\r' && end + 1 < text.size() &&
            text[end + 1] == '\n')
            ++end;
        start = end + 1;
    }
    return lines;
}

// Reads "\" + letters + optional digits at `pos`; false when none is there.
bool controlWord(QByteArrayView line, qsizetype& pos)
{
    if (pos + 1 >= line.size() || line[pos] != '\\' || !isLetter(line[pos + 1]))
        return false;
    ++pos;
    while (pos < line.size() && isLetter(line[pos]))
        ++pos;
    if (pos < line.size() && line[pos] == '-')
        ++pos;
    while (pos < line.size() && isDigit(line[pos]))
        ++pos;
    return true;
}

// Reads `word` followed by at least one digit at `pos`; the colour words in
// any letter case, as the build compares colours.
bool wordAndNumber(QByteArrayView line, qsizetype& pos, QByteArrayView word,
                   Qt::CaseSensitivity cs = Qt::CaseSensitive)
{
    if (line.size() - pos < word.size() || line.sliced(pos, word.size()).compare(word, cs) != 0)
        return false;
    qsizetype i = pos + word.size();
    const qsizetype digits = i;
    while (i < line.size() && isDigit(line[i]))
        ++i;
    if (i == digits)
        return false;
    pos = i;
    return true;
}

// One font entry "{\f<n>\<family>[\word...] <name>}" at `pos`; the name holds
// no brace, and a backslash in it only as a \'hh escape.
bool fontEntry(QByteArrayView line, qsizetype& pos)
{
    if (!wordAndNumber(line, pos, "{\\f"))
        return false;
    if (pos + 2 >= line.size() || line[pos] != '\\' || line[pos + 1] != 'f' ||
        !isLetter(line[pos + 2]))
        return false;
    while (pos < line.size() && line[pos] == '\\')
        if (!controlWord(line, pos))
            return false;
    if (pos >= line.size() || line[pos] != ' ')
        return false;
    for (++pos; pos < line.size() && line[pos] != '}'; ++pos) {
        if (line[pos] == '{')
            return false;
        if (line[pos] == '\\' && (pos + 1 >= line.size() || line[pos + 1] != '\''))
            return false;
    }
    if (pos >= line.size())
        return false;
    ++pos;
    return true;
}

bool fontTableLine(QByteArrayView line)
{
    if (!line.startsWith("{\\rtf"))
        return false;
    // The WinHelp build keeps the text up to the table's opening in a field
    // of 255 characters.
    const qsizetype table = line.indexOf("{\\fonttbl");
    if (table < 0 || table + 9 > 255 || line.first(table).sliced(1).contains('{') ||
        line.first(table).contains('}'))
        return false;
    qsizetype pos = table + 9;
    while (pos < line.size() && line[pos] == '{')
        if (!fontEntry(line, pos))
            return false;
    return line.sliced(pos) == "}";
}

bool colourTableLine(QByteArrayView line)
{
    if (!line.startsWith("{\\colortbl"))
        return false;
    qsizetype pos = 10;
    while (pos < line.size() && line[pos] == '\\') {
        if (!wordAndNumber(line, pos, "\\red", Qt::CaseInsensitive) ||
            !wordAndNumber(line, pos, "\\green", Qt::CaseInsensitive) ||
            !wordAndNumber(line, pos, "\\blue", Qt::CaseInsensitive) || pos >= line.size() ||
            line[pos] != ';')
            return false;
        ++pos;
    }
    return line.sliced(pos) == "}";
}

// The document's group opens with the first character and closes with the
// last one, every other group in between. Every build looks at every topic
// this way: braces are few in a topic, so they are found with memchr, and a
// brace counts unless an odd number of backslashes stands before it.
bool balanced(QByteArrayView text)
{
    if (text.isEmpty() || text.front() != '{')
        return false;
    const char* const begin = text.data();
    const char* const end = begin + text.size();
    auto next = [end](const char* from, char c) {
        const void* hit = std::memchr(from, c, size_t(end - from));
        return hit ? static_cast<const char*>(hit) : end;
    };
    const char* open = next(begin, '{');
    const char* close = next(begin, '}');
    qsizetype depth = 0;
    while (open < end || close < end) {
        const char* const p = std::min(open, close);
        qsizetype backslashes = 0;
        for (const char* q = p; q > begin && q[-1] == '\\'; --q)
            ++backslashes;
        if (backslashes % 2 == 0) {
            if (*p == '{') {
                ++depth;
            } else if (--depth == 0) {
                return p == end - 1; // the document's group closes last
            }
        }
        if (p == open)
            open = next(p + 1, '{');
        else
            close = next(p + 1, '}');
    }
    return false;
}

} // namespace

bool isEditorLayout(QByteArrayView text)
{
    if (const qsizetype nul = text.indexOf('\0'); nul >= 0)
        text = text.first(nul);
    const QList<QByteArrayView> lines = firstLines(text, 3);
    if (lines.size() < 3 || !fontTableLine(lines[0]) || !colourTableLine(lines[1]) ||
        !lines[2].startsWith("\\deflang"))
        return false;
    // The builds take the last line's last character for the document's end:
    // one line break may follow it, not an empty line.
    QByteArrayView body = text;
    if (body.endsWith("\r\n"))
        body.chop(2);
    else if (body.endsWith('\r') || body.endsWith('\n'))
        body.chop(1);
    return balanced(body);
}

QByteArray normalized(QByteArrayView text)
{
    QTextDocument document;
    read(text, &document);
    return write(document);
}

QByteArray normalizedLogLine(qint32 number, QByteArrayView title)
{
    return "   - Topic #" + QByteArray::number(number) + " \"" + title.toByteArray() +
           "\": RTF not in the editor's layout, built as the editor would store it";
}

} // namespace rtf
