#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QString>
#include <optional>

// A WinHelp contents file (.cnt): header commands and one line per contents
// entry, bytes of the ANSI code page. The entries are kept as whole lines,
// exactly as read or built, so that what the author wrote survives a save.

// One entry line split into its parts. Each text holds at most 255 bytes.
struct TContentsEntry {
    int Level = 0;     // leading decimal digits; 0 when there are none
    QByteArray Title;  // for a line starting with ":" or ";" the whole line
    QByteArray Target; // context string, or "!" and the macros
    QByteArray File;   // after "@"
    QByteArray Window; // after ">"
};

enum class TEntryKind { Heading, Topic, Macro, Include };

TContentsEntry ParseEntryLine(QByteArrayView line);
TEntryKind EntryKind(const TContentsEntry& entry);
inline bool IsCommentLine(QByteArrayView line)
{
    return line.startsWith(';');
}

// The line the entry dialog makes from its values; nothing when the title is
// empty. `level` is the level as decimal digits, `contextOrMacro` the context
// string of a topic or the macros (without the leading "!") of a macro entry.
std::optional<QByteArray> BuildEntryLine(TEntryKind kind, QByteArrayView level,
                                         QByteArrayView title, QByteArrayView contextOrMacro,
                                         QByteArrayView file, QByteArrayView window);

// Splits file bytes into lines ended by CR LF, CR or LF.
QByteArrayList SplitContentsLines(QByteArrayView bytes);

class TContentsDocument
{
public:
    static inline const QString Untitled = QStringLiteral("Untitled");

    QByteArray DefaultFile;   // ":Base", before ">"
    QByteArray DefaultWindow; // ":Base", after ">"
    QByteArray DefaultTitle;  // ":Title"
    QByteArrayList Tabs;      // ":Tab" arguments, "name=file.dll"
    QByteArrayList Indexes;   // ":Index" arguments, "title=file"
    QByteArrayList Links;     // ":Link" arguments, help file names
    QByteArrayList Entries;   // entry lines in file order
    QString FileName = Untitled;
    bool Modified = false;

    // Empties the header texts, the three lists and the entries.
    void Clear();
    // Empty, "Untitled", not modified.
    void New();
    // Replaces the document with the file. A missing (or unreadable) file
    // leaves the document empty with its name and state; returns whether the
    // file was read.
    bool Load(const QString& path);
    // Reads file bytes into the (cleared) document; used by Load.
    void Parse(QByteArrayView bytes);
    // The bytes Save writes: header lines, then the entries, CR LF each.
    QByteArray Serialize() const;

    enum class SaveStatus { Saved, NeedsName, Failed };
    struct SaveResult {
        SaveStatus status;
        QString message; // for Failed
    };
    // Writes to FileName; a document named "Untitled" needs a name first.
    SaveResult Save();
    // Writes to `path` and takes it as the file name on success.
    SaveResult SaveAs(const QString& path);
};
