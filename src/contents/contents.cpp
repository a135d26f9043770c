/*
 * Reads, edits and writes WinHelp contents files. ParseEntryLine splits one entry line into level,
 * title, target, file and window; EntryKind sorts the result into a kind; BuildEntryLine goes the
 * other way, from dialog values to a line. TContentsDocument::Load clears the document and hands
 * the file bytes to Parse. Parse splits them with SplitContentsLines, stores header commands in
 * fields and lists, and keeps entry and include lines whole. Serialize writes the header first and
 * the entries after it, and SaveAs writes those bytes through QSaveFile.
 */
#include "contents.h"

#include <QFile>
#include <QSaveFile>

namespace
{

// Byte limit for each parsed part. Longer text is cut without notice by field.
constexpr qsizetype MaxField = 255;

QByteArray field(QByteArrayView text)
{
    return text.first(std::min(text.size(), MaxField)).toByteArray();
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Drops trailing bytes at or below the space character, so tabs and control bytes go as well. For
// example, "1 Intro \t" becomes "1 Intro".
QByteArrayView trimmedRight(QByteArrayView s)
{
    while (!s.isEmpty() && uchar(s.back()) <= ' ')
        s.chop(1);
    return s;
}

} // namespace

TContentsEntry ParseEntryLine(QByteArrayView line)
{
    TContentsEntry e;
    if (line.isEmpty())
        return e;
    // A line starting with ";" stays whole as a comment entry. For other lines, everything from
    // the last ";" on is cut: "2 A;B=x;note" becomes "2 A;B=x".
    if (!line.startsWith(';')) {
        // Everything from the last ";" on is a comment.
        if (const qsizetype semi = line.lastIndexOf(';'); semi >= 0)
            line = line.first(semi);
        line = trimmedRight(line);
    }
    // After stripping, a command line such as ":include x" or a comment goes wholly into Title,
    // and Level stays 0.
    if (line.startsWith(':') || line.startsWith(';')) {
        e.Title = field(line);
        return e;
    }
    qsizetype i = 0;
    qint64 level = 0;
    // For "12 Intro=id" this gives level 12 and leaves i at 2.
    while (i < line.size() && isDigit(line[i])) {
        // Saturate: the number only orders levels, it never sizes anything.
        level = std::min<qint64>(level * 10 + (line[i] - '0'), std::numeric_limits<int>::max());
        ++i;
    }
    e.Level = int(level);
    // Exactly one byte after the digits is skipped, whatever that byte is.
    ++i; // the blank after the level
    // A line of only digits gives that level with an empty title.
    if (i >= line.size())
        return e;
    const QByteArrayView rest = line.sliced(i);
    const qsizetype eq = rest.indexOf('=');
    // With no "=", the line is a heading and the rest is its title.
    if (eq < 0) {
        e.Title = field(rest);
        return e;
    }
    e.Title = field(rest.first(eq));
    const QByteArrayView target = rest.sliced(eq + 1);
    // A macro target keeps the "!" and everything after it, so an "@" or ">" inside the macros is
    // not split off.
    if (target.startsWith('!')) {
        e.Target = field(target);
        return e;
    }
    qsizetype j = 0;
    while (j < target.size() && target[j] != '@' && target[j] != '>')
        ++j;
    e.Target = field(target.first(j));
    if (j < target.size() && target[j] == '@') {
        const qsizetype start = ++j;
        while (j < target.size() && target[j] != '>')
            ++j;
        e.File = field(target.sliced(start, j - start));
    }
    if (j < target.size() && target[j] == '>')
        e.Window = field(target.sliced(j + 1));
    return e;
}

// Include is found by a case-insensitive ":include" prefix of the whole-line title. Comment lines
// have an empty target, so they fall through to Heading.
TEntryKind EntryKind(const TContentsEntry& entry)
{
    if (entry.Title.first(std::min<qsizetype>(8, entry.Title.size())).toUpper() == ":INCLUDE")
        return TEntryKind::Include;
    if (entry.Target.startsWith('!'))
        return TEntryKind::Macro;
    if (!entry.Target.isEmpty())
        return TEntryKind::Topic;
    return TEntryKind::Heading;
}

// The level text is used as given and not checked. Include lines drop level, file and window;
// macro lines drop file and window. For example, Topic with "2", "Intro", "ctx" and window "main"
// gives "2 Intro=ctx>main".
std::optional<QByteArray> BuildEntryLine(TEntryKind kind, QByteArrayView level,
                                         QByteArrayView title, QByteArrayView contextOrMacro,
                                         QByteArrayView file, QByteArrayView window)
{
    if (title.isEmpty())
        return std::nullopt;
    QByteArray line;
    switch (kind) {
    case TEntryKind::Include:
        line = ":include " + title.toByteArray();
        break;
    case TEntryKind::Macro:
        line =
            level.toByteArray() + ' ' + title.toByteArray() + "=!" + contextOrMacro.toByteArray();
        break;
    case TEntryKind::Topic:
        line = level.toByteArray() + ' ' + title.toByteArray();
        if (!contextOrMacro.isEmpty())
            line += '=' + contextOrMacro.toByteArray();
        if (!file.isEmpty())
            line += '@' + file.toByteArray();
        if (!window.isEmpty())
            line += '>' + window.toByteArray();
        break;
    case TEntryKind::Heading:
        line = level.toByteArray() + ' ' + title.toByteArray();
        break;
    }
    return line;
}

// "a\r\nb\rc\n" gives "a", "b", "c". Back-to-back terminators give empty lines, while a final
// terminator adds no empty line.
QByteArrayList SplitContentsLines(QByteArrayView bytes)
{
    QByteArrayList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c != '\r' && c != '\n')
            continue;
        lines.append(bytes.sliced(start, i - start).toByteArray());
        if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (start < bytes.size())
        lines.append(bytes.sliced(start).toByteArray());
    return lines;
}

// FileName and Modified are left as they are, which is how a failed Load keeps them.
void TContentsDocument::Clear()
{
    DefaultFile.clear();
    DefaultWindow.clear();
    DefaultTitle.clear();
    Tabs.clear();
    Indexes.clear();
    Links.clear();
    Entries.clear();
}

void TContentsDocument::New()
{
    Clear();
    FileName = Untitled;
    Modified = false;
}

// Parse does not clear the document itself. Keywords are compared in upper case, so ":base"
// matches. A line without a blank has an empty keyword and is kept as an entry, even when it
// starts with ":".
void TContentsDocument::Parse(QByteArrayView bytes)
{
    for (const QByteArray& line : SplitContentsLines(bytes)) {
        if (line.isEmpty() || line.startsWith(';'))
            continue;
        const qsizetype blank = line.indexOf(' ');
        const QByteArray keyword = blank < 0 ? QByteArray() : line.first(blank).toUpper();
        const QByteArray argument = blank < 0 ? QByteArray() : line.sliced(blank + 1);
        if (keyword == ":BASE") {
            const qsizetype gt = argument.indexOf('>');
            // Only the default file is cut to the field limit; the other header arguments are
            // stored whole.
            DefaultFile = field(gt < 0 ? argument : argument.first(gt));
            DefaultWindow = gt < 0 ? QByteArray() : argument.sliced(gt + 1);
        } else if (keyword == ":TITLE") {
            DefaultTitle = argument;
        } else if (keyword == ":INDEX") {
            Indexes.append(argument);
        } else if (keyword == ":LINK") {
            Links.append(argument);
        } else if (keyword == ":TAB") {
            Tabs.append(argument);
        } else if (keyword == ":INCLUDE") {
            // Include lines stay among the entries so that their place in the order is kept.
            Entries.append(line);
        } else if (keyword.startsWith(':')) {
            // other commands are not kept
        } else {
            Entries.append(line);
        }
    }
}

bool TContentsDocument::Load(const QString& path)
{
    Clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false; // emptied, name and state kept
    Parse(file.readAll());
    FileName = path;
    Modified = false;
    return true;
}

// The order is fixed: Base, Title, tabs, indexes, links, then entries. Header lines that stood
// between entries therefore move to the top, keywords take this casing, and commands dropped by
// Parse are not written.
QByteArray TContentsDocument::Serialize() const
{
    QByteArray out;
    auto line = [&out](const QByteArray& text) { out += text + "\r\n"; };
    if (!DefaultFile.isEmpty())
        line(":Base " + DefaultFile +
             (DefaultWindow.isEmpty() ? QByteArray() : '>' + DefaultWindow));
    if (!DefaultTitle.isEmpty())
        line(":Title " + DefaultTitle);
    for (const QByteArray& t : Tabs)
        line(":Tab " + t);
    for (const QByteArray& t : Indexes)
        line(":Index " + t);
    for (const QByteArray& t : Links)
        line(":Link " + t);
    for (const QByteArray& t : Entries)
        line(t);
    return out;
}

// The name is compared as text, so a document whose file is really called "Untitled" also asks for
// a name.
TContentsDocument::SaveResult TContentsDocument::Save()
{
    if (FileName == Untitled)
        return {SaveStatus::NeedsName, QString()};
    return SaveAs(FileName);
}

TContentsDocument::SaveResult TContentsDocument::SaveAs(const QString& path)
{
    // Through a temporary file, so that a failed write keeps the old file.
    QSaveFile file(path);
    // Failing to open, write or commit all give the same message. On failure QSaveFile leaves an
    // existing file unchanged.
    if (!file.open(QIODevice::WriteOnly) || file.write(Serialize()) < 0 || !file.commit())
        return {SaveStatus::Failed, QStringLiteral("Cannot create file %1").arg(path)};
    FileName = path;
    Modified = false;
    return {SaveStatus::Saved, QString()};
}
