#pragma once

#include <QByteArray>
#include <stdexcept>

// A font or colour number that the topic's own tables do not hold. The page
// of that topic cannot be written; the export reports it and stops.
class RtfToHtmlError : public std::out_of_range
{
public:
    using std::out_of_range::out_of_range;
};

// Converts the RTF the editor writes (the fixed layout of the classic rich
// edit control) into the HTML fragment that becomes the body of a topic's
// page. One left-to-right pass; help markup passes through as text. Bytes
// above 127 stay bytes of the ANSI code page. Throws RtfToHtmlError.
QByteArray RtfToHtml(QByteArrayView rtf);
// The same fragment appended to `html`. Throws RtfToHtmlError, with part of
// the fragment appended.
void RtfToHtml(QByteArrayView rtf, QByteArray& html);
