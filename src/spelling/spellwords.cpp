#include "spellwords.h"

#include "document/markup.h"

namespace
{

// Markup the check skips: where it starts and the character that ends it.
struct Skip {
    QLatin1String start;
    QChar end;
};

const Skip kSkips[] = {
    {QLatin1String(markup::TopicLink), QLatin1Char(markup::Close)},
    {QLatin1String(markup::GeneralLink), QLatin1Char(markup::Close)},
    {QLatin1String(markup::Anchor), QLatin1Char(markup::Close)},
    {QLatin1String(markup::EndStatic), QLatin1Char(markup::Close)},
    {QLatin1String(markup::KeepN), QLatin1Char(markup::Close)},
    {QLatin1String(markup::Image), QLatin1Char('}')},
    {QLatin1String(markup::Button), QLatin1Char('}')},
    {QLatin1String(markup::Media), QLatin1Char('}')},
};

// The end of the markup starting at `at`, or `at` when none starts there. An
// unclosed marker runs to the end of its line.
qsizetype markupEnd(const QString& text, qsizetype at)
{
    const QChar c = text[at];
    if (c != QLatin1Char('[') && c != QLatin1Char('{'))
        return at;
    const QStringView rest = QStringView(text).sliced(at);
    for (const Skip& skip : kSkips) {
        if (!rest.startsWith(skip.start))
            continue;
        qsizetype end = at + skip.start.size();
        if (skip.start.back() == skip.end) // "[endstatic]" and "[keepn]" are whole
            return end;
        while (end < text.size() && text[end] != skip.end && text[end] != QLatin1Char('\n') &&
               text[end] != QChar::ParagraphSeparator)
            ++end;
        return end < text.size() && text[end] == skip.end ? end + 1 : end;
    }
    return at;
}

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c.isMark() || c == QLatin1Char('\'') || c == QChar(0x2019);
}

bool isApostrophe(QChar c)
{
    return c == QLatin1Char('\'') || c == QChar(0x2019);
}

// A chunk (text between blanks and markup) shaped like an address or a file
// name: an "@", a "://", a "www." start, a path separator, or a dot between
// two letters or digits ("readme.txt", "example.com").
bool isAddressOrFileName(QStringView chunk)
{
    if (chunk.contains(QLatin1Char('@')) || chunk.contains(QLatin1String("://")) ||
        chunk.startsWith(QLatin1String("www."), Qt::CaseInsensitive) ||
        chunk.contains(QLatin1Char('\\')) || chunk.contains(QLatin1Char('/')))
        return true;
    for (qsizetype i = 1; i + 1 < chunk.size(); ++i)
        if (chunk[i] == QLatin1Char('.') && chunk[i - 1].isLetterOrNumber() &&
            chunk[i + 1].isLetterOrNumber())
            return true;
    return false;
}

void addWords(const QString& text, qsizetype begin, qsizetype end, QList<WordSpan>& out)
{
    if (isAddressOrFileName(QStringView(text).sliced(begin, end - begin)))
        return;
    qsizetype i = begin;
    while (i < end) {
        if (!isWordChar(text[i])) {
            ++i;
            continue;
        }
        qsizetype j = i;
        bool digit = false;
        while (j < end && isWordChar(text[j])) {
            digit = digit || text[j].isDigit();
            ++j;
        }
        // Quotes around a word are not part of it.
        qsizetype s = i, e = j;
        while (s < e && isApostrophe(text[s]))
            ++s;
        while (e > s && isApostrophe(text[e - 1]))
            --e;
        if (e > s && !digit)
            out.append({s, e - s});
        i = j;
    }
}

} // namespace

QList<WordSpan> spellWords(const QString& text, qsizetype from)
{
    QList<WordSpan> words;
    qsizetype chunk = -1; // start of the current chunk, or -1 between chunks
    qsizetype i = qMax<qsizetype>(0, from);
    // A start inside a chunk checks the chunk from there.
    while (i < text.size()) {
        const qsizetype skipped = markupEnd(text, i);
        const bool blank = skipped > i || text[i].isSpace();
        if (blank) {
            if (chunk >= 0)
                addWords(text, chunk, i, words);
            chunk = -1;
            i = skipped > i ? skipped : i + 1;
            continue;
        }
        if (chunk < 0)
            chunk = i;
        ++i;
    }
    if (chunk >= 0)
        addWords(text, chunk, text.size(), words);
    return words;
}
