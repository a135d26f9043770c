#pragma once

#include "editing/rtfmodel.h"

#include <QByteArrayView>
#include <QString>
#include <QTextFormat>
#include <functional>

class QTextCursor;
class QTextDocument;
class QTextDocumentFragment;

// Reads RTF into a QTextDocument: the editor's own layout, the output of
// rich edit controls and word processors, and RTF from the clipboard.
//
// What the editor can hold survives: font name and size, bold, italic,
// underline, strike-out, text colour, alignment, the three indents, bullets
// (from \pn and from \ls lists), tabs and every character of the code page.
// Everything else degrades to its text: numbered lists keep their numbers as
// text, table cells are separated by tabs and rows by paragraphs, fields keep
// their result; pictures, objects' data, style sheets, document information
// and unknown \* destinations are skipped. Input that is not RTF is read as
// plain text in the ANSI code page.
//
// Never fails: any input gives a document, nesting is bounded and the time is
// linear in the size of the input.
namespace rtf
{

// True when the bytes start (after blanks) with "{\rtf".
bool isRtf(QByteArrayView data);

// Replaces the document's content. The undo stack is left empty.
void read(QByteArrayView data, QTextDocument* document);

// The RTF as a piece to paste: a final paragraph mark in the RTF is kept as
// a paragraph break at its end.
QTextDocumentFragment fragment(QByteArrayView data);

// Inserts at the cursor (replacing its selection) as a paste would: a final
// paragraph mark in the RTF breaks the paragraph at the cursor, a last
// paragraph without one joins the text after the cursor.
void insert(QByteArrayView data, QTextCursor& cursor);

// WinHelp topic files: the help compiler's reading of the RTF on top of the
// editor's. Each \page starts a new document; a footnote is handed over
// with its mark and replaced by what the handler returns (the blanks after
// a footnote that leaves nothing are dropped); hidden text (\v) is kept as
// text that carries HiddenText; a double underline reads as strike-out (our
// jump hotspot); \keepn paragraphs carry KeepWithNext.
struct HelpReading {
    // The text to stand in the topic for a footnote (may be empty).
    std::function<QString(QChar mark, const QString& text)> footnote;
    // The document for the text after a \page; null continues in the same one.
    std::function<QTextDocument*()> page;
};
inline constexpr int HiddenText = QTextFormat::UserProperty + 0x5153;   // character property
inline constexpr int KeepWithNext = QTextFormat::UserProperty + 0x5154; // block property

// Reads a topic file into `first` and the documents that `help.page` gives.
void readHelp(QByteArrayView data, QTextDocument* first, const HelpReading& help);

// The same reading into text models instead of documents: the runs' looks go
// into `styles`, and each \page asks `page` for the model of the text after
// it. Returns false, possibly before the end, when the text holds something
// whose document a model may not show as it is (text that a document would
// hold as more than characters, a paragraph a \page joins to the one before
// it); the caller then reads the file with the documents.
struct HelpModelReading {
    std::function<QString(QChar mark, const QString& text)> footnote;
    std::function<TextModel*()> page;
    TextStyles* styles = nullptr;
};
bool readHelp(QByteArrayView data, TextModel* first, const HelpModelReading& help);

} // namespace rtf
