/*
 * Turns values into text fit to echo in a message: each control character becomes a four-character
 * \xHH escape, and the result is kept to 60 shown characters. fitting() walks the value from one
 * end and adds each character's shown width until the room is used. shown() tries the whole room
 * of 60 first; only when something was left out does it fit 57 places and add "..." at the cut
 * end. Paths keep their end in view, other values their start.
 */
#include "messagetext.h"

#include "platform/ansicodec.h"

namespace
{

constexpr qsizetype kShownLength = 60;

void appendShown(QString& out, QChar c)
{
    const char16_t u = c.unicode();
    if (u < 0x20 || u == 0x7F) {
        static const char hex[] = "0123456789ABCDEF";
        out += QLatin1String("\\x");
        out += QLatin1Char(hex[u >> 4]);
        out += QLatin1Char(hex[u & 15]);
    } else {
        out += c;
    }
}

qsizetype shownSize(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7F ? 4 : 1;
}

// As many characters from the start (or from the end) as fit in `room`.
QString fitting(QStringView value, qsizetype room, bool fromEnd, bool* whole)
{
    qsizetype used = 0;
    qsizetype n = 0;
    while (n < value.size()) {
        const QChar c = fromEnd ? value[value.size() - 1 - n] : value[n];
        // Example: with room 60, a value of 58 letters and then a tab needs 58 + 4 = 62 places, so
        // the tab is left out and whole is false.
        if (used + shownSize(c) > room)
            break;
        used += shownSize(c);
        ++n;
    }
    *whole = n == value.size();
    const QStringView part = fromEnd ? value.last(n) : value.first(n);
    QString out;
    out.reserve(used);
    for (const QChar c : part)
        appendShown(out, c);
    return out;
}

QString shown(QStringView value, bool keepEnd)
{
    bool whole = false;
    QString all = fitting(value, kShownLength, keepEnd, &whole);
    if (whole)
        return all;
    // The second pass fits into 57 places so that the three dots bring the total back to at most
    // 60.
    const QString part = fitting(value, kShownLength - 3, keepEnd, &whole);
    return keepEnd ? QStringLiteral("...") + part : part + QStringLiteral("...");
}

} // namespace

QString shownValue(QStringView value)
{
    return shown(value, false);
}

QString shownValue(QByteArrayView value)
{
    // Only the start can be shown; a huge value is not decoded whole.
    return shown(ansi::decode(value.first(std::min(value.size(), kShownLength + 1))), false);
}

QString shownPath(QStringView path)
{
    return shown(path, true);
}
