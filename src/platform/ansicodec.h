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

// Unicode to bytes of the code page as Windows converts them: a character the
// code page cannot hold becomes its best fit (U+0142 "l", a thin space a
// blank), or '?' when it has none. A surrogate pair counts as one character.
QByteArray encode(QStringView text);

// The character a stored c reads back as: c itself when the code page holds
// it, else its best fit or '?'.
char16_t storedChar(char32_t c);

// The text as it reads back once stored: decode(encode(text)). What fields
// and the editor show of typed or pasted text.
QString storable(QStringView text);

} // namespace ansi
