#pragma once

#include <QByteArray>
#include <QByteArrayView>

// The layout of the editor's RTF (see rtfwriter.h) as the builds rely on it
// when they read a topic's text line by line, and the way to bring any other
// RTF into it.
namespace rtf
{

// Whether the builds can read the text line by line: the font table whole on
// line 0 (after "{\rtf" and at most 255 characters in all up to its
// opening "{\fonttbl"), every entry "{\f<n>\<family word>[words] <name>}";
// the colour table whole on line 1, every entry "\red<r>\green<g>\blue<b>;";
// line 2 beginning with "\deflang"; braces balanced, the document's group
// closed by the last character of the last line (no empty line after it). Lines end at CR LF, CR or
// LF; a NUL ends the text.
bool isEditorLayout(QByteArrayView text);

// The text as the editor stores it after showing it: read by the RTF reader
// and written by the writer. The result is in the editor's layout.
QByteArray normalized(QByteArrayView text);

// The build's log line for a topic whose text had to be normalized first.
QByteArray normalizedLogLine(qint32 number, QByteArrayView title);

} // namespace rtf
