#pragma once

#include <QByteArray>

class QTextDocument;

// The RTF the editor stores in a topic, in the one fixed layout the builds
// read line by line:
//
//   line 0  {\rtf1\ansi\deff0\deftab720{\fonttbl ...whole font table...}
//   line 1  {\colortbl ...whole colour table...}
//   line 2  \deflang1033\pard... the first paragraph
//   then    \par ... one line per further paragraph
//   last    \par }
//
// CR LF ends the two table lines, stands before every \par and ends the
// document. Font 0 is the editor's font and font 1 Symbol (the bullets use
// it), then the fonts of the text in order of first use; colour 0 is black,
// then the colours of the text in order of first use. Character runs write
// only the words they add, or \plain and their full formatting when
// something switches off; never \b0 and the like. A paragraph writes \pard
// and its words whenever its formatting differs from the previous one.
// Text passes through the ANSI code page; bytes above 127 and below 32 are
// written as \'hh, so no line can begin with "~" or NUL and no raw Ctrl+Z
// appears. Linear in the size of the document.
namespace rtf
{

// The whole document, every paragraph closed by \par.
QByteArray write(const QTextDocument& document);

// The characters from..to of the document (positions as a QTextCursor counts
// them). A paragraph whose mark lies inside the range is closed by \par; a last
// paragraph cut before its mark is not, so pasting it does not break a line.
QByteArray write(const QTextDocument& document, int from, int to);

struct TextModel;
struct TextStyles;
// The whole text of a model, as write() gives the document the model stands for.
QByteArray write(const TextModel& model, const TextStyles& styles);

} // namespace rtf
