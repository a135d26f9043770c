#pragma once

#include <QByteArray>
#include <QString>

// Texts in the model are bytes of the Windows ANSI code page (windows-1252).
// They become QString only at the user-interface boundary, through these two.
namespace ansi
{

// Bytes of the code page to Unicode. Every byte maps to a character (the five
// holes of windows-1252 map to the C1 controls of the same value), so decoding
// never fails and encode(decode(b)) == b for every byte string.
QString decode(QByteArrayView bytes);

// Unicode to bytes of the code page; a character the code page cannot hold
// becomes '?'. A surrogate pair counts as one character.
QByteArray encode(QStringView text);

} // namespace ansi
