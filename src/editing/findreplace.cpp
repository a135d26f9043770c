#include "findreplace.h"

#include "document/topic.h"
#include "editing/rtfreader.h"
#include "editing/rtfwriter.h"

#include <QStringMatcher>
#include <QTextCursor>
#include <QTextDocument>

namespace findreplace
{

namespace
{

QString withBlanks(const QString& text, bool wholeWord)
{
    return wholeWord ? QLatin1Char(' ') + text + QLatin1Char(' ') : text;
}

// The format of the character at `index`, as typing over it would take it.
QTextCharFormat formatAt(QTextCursor& cursor, int index)
{
    cursor.setPosition(index + 1);
    return cursor.charFormat();
}

// Replaces `old` (the document's characters from `start`) with `text`; only
// the middle part that differs is touched. False when nothing changed.
bool replaceRun(QTextCursor& cursor, int start, QStringView old, QStringView text)
{
    qsizetype prefix = 0;
    const qsizetype shorter = qMin(old.size(), text.size());
    while (prefix < shorter && old[prefix] == text[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix &&
           old[old.size() - 1 - suffix] == text[text.size() - 1 - suffix])
        ++suffix;
    const qsizetype removed = old.size() - prefix - suffix;
    const QString inserted = text.sliced(prefix, text.size() - prefix - suffix).toString();
    if (removed == 0 && inserted.isEmpty())
        return false;
    const int from = start + int(prefix);
    // New text takes the format of the first character it replaces; pure
    // insertions that of the kept character before them (or after, at the start).
    QTextCharFormat format;
    if (!inserted.isEmpty())
        format = formatAt(cursor, removed > 0 ? from : (prefix > 0 ? from - 1 : from));
    cursor.setPosition(from);
    cursor.setPosition(from + int(removed), QTextCursor::KeepAnchor);
    if (inserted.isEmpty())
        cursor.removeSelectedText();
    else
        cursor.insertText(inserted, format);
    return true;
}

struct Outcome {
    int count = 0;
    int end = 0;
    bool changed = false;
};

Outcome replaceEvery(QTextDocument& document, int from, const Query& query)
{
    Outcome out{0, from, false};
    const QString pattern = query.pattern();
    if (pattern.isEmpty())
        return out;
    const QString text = documentText(document);
    if (from < 0 || from > text.size())
        return out;
    const QString replacement = query.replacement();
    // Folding is linear, so the whole tail is folded once and searched by
    // one matcher.
    const QString haystack = query.matchCase ? text : QString(fold(QStringView(text).sliced(from)));
    const qsizetype base = query.matchCase ? 0 : from;
    const QStringMatcher matcher(query.matchCase ? pattern : fold(pattern), Qt::CaseSensitive);

    QTextCursor cursor(&document);
    qsizetype at = from - base;
    int shift = 0; // how far the document has moved against the original text
    while ((at = matcher.indexIn(haystack, at)) >= 0) {
        if (out.count == 0)
            cursor.beginEditBlock();
        const int start = int(base + at) + shift;
        if (replaceRun(cursor, start, QStringView(text).sliced(base + at, pattern.size()),
                       replacement))
            out.changed = true;
        ++out.count;
        out.end = start + int(replacement.size());
        shift += int(replacement.size() - pattern.size());
        at += pattern.size();
    }
    if (out.count > 0)
        cursor.endEditBlock();
    return out;
}

} // namespace

QString Query::pattern() const
{
    return find.isEmpty() ? QString() : withBlanks(find, wholeWord);
}

QString Query::replacement() const
{
    return withBlanks(replace, wholeWord);
}

QString documentText(const QTextDocument& document)
{
    // The raw text keeps what toPlainText() would turn into a space or a
    // line feed, and has one character per cursor position.
    return document.toRawText();
}

QString fold(QStringView text)
{
    QString out(text.size(), Qt::Uninitialized);
    QChar* o = out.data();
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80)
            *o++ = QChar(u >= 'a' && u <= 'z' ? char16_t(u - 0x20) : u);
        else
            *o++ = c.toUpper(); // one code unit stays one: "ß" stays as it is
    }
    return out;
}

qsizetype findNext(QStringView text, qsizetype from, const Query& query)
{
    const QString pattern = query.pattern();
    if (pattern.isEmpty() || from < 0 || from > text.size())
        return -1;
    if (query.matchCase)
        return text.indexOf(pattern, from);
    const qsizetype at = QStringView(fold(text.sliced(from))).indexOf(fold(pattern));
    return at < 0 ? -1 : from + at;
}

bool isOccurrence(QStringView selected, const Query& query)
{
    if (selected.isEmpty() || selected.size() != query.find.size())
        return false;
    return query.matchCase ? selected == query.find : fold(selected) == fold(query.find);
}

int replaceAt(QTextDocument& document, int start, int length, const QString& text)
{
    QTextCursor cursor(&document);
    cursor.setPosition(start);
    cursor.setPosition(start + length, QTextCursor::KeepAnchor);
    const QString old = cursor.selectedText();
    cursor.beginEditBlock();
    replaceRun(cursor, start, old, text);
    cursor.endEditBlock();
    return start + int(text.size());
}

int replaceAll(QTextDocument& document, int from, const Query& query, int* end)
{
    const Outcome out = replaceEvery(document, from, query);
    if (end)
        *end = out.end;
    return out.count;
}

int replaceInTopics(TTopicList& topics, const Query& query)
{
    if (query.find.isEmpty())
        return 0;
    int count = 0;
    for (int i = 0; i < topics.Count(); ++i) {
        TTopic* topic = topics.Get(i);
        if (topic->Text.isEmpty())
            continue;
        QTextDocument document;
        rtf::read(topic->Text, &document);
        document.setUndoRedoEnabled(false);
        const Outcome out = replaceEvery(document, 0, query);
        count += out.count;
        // Occurrences replaced by the same text leave the stored bytes too.
        if (out.changed)
            topic->Text = rtf::write(document);
    }
    return count;
}

} // namespace findreplace
