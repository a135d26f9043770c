/*
 * Converts help window definitions among three forms: the stored string, a WindowRecord of its raw
 * text fields, and the dialog's WindowFields. parseWindowDefinition scans by position and never
 * fails. It rebuilds the string with compose and marks the record well formed only when the
 * rebuild equals the input and every field passes its check. fieldsOf and storeWindowDefinition
 * carry the fields to the dialog and back; the unit helpers convert between 1/1024 screen units
 * and pixels.
 */
#include "windowdef.h"

#include <cmath>
#include <optional>

namespace windowdef
{

QByteArray windowName(QByteArrayView definition)
{
    const qsizetype eq = definition.indexOf('=');
    // Without an "=", the whole text is the name. "main=..." gives "main".
    return (eq < 0 ? definition : definition.first(eq)).toByteArray();
}

QByteArrayList windowNames(const QByteArrayList& definitions)
{
    QByteArrayList names;
    names.reserve(definitions.size());
    for (const QByteArray& def : definitions)
        names << windowName(def);
    return names;
}

namespace
{

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

bool allDigits(QByteArrayView text)
{
    if (text.isEmpty())
        return false;
    for (char c : text)
        if (!isDigit(c))
            return false;
    return true;
}

std::optional<int> integer(QByteArrayView text)
{
    bool ok = false;
    // toInt accepts a sign, so "-1" counts as an integer, while empty text or letters fail.
    const int value = text.toByteArray().toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// Four integers separated by commas.
bool isPosition(QByteArrayView text)
{
    const QList<QByteArray> parts = text.toByteArray().split(',');
    if (parts.size() != 4)
        return false;
    for (const QByteArray& part : parts)
        if (!integer(part))
            return false;
    return true;
}

// The text of the record in the stored form.
QByteArray compose(const WindowRecord& r)
{
    // The parentheses appear only for a non-empty position, so a definition stored without one
    // rebuilds to the same ",," form.
    QByteArray s = r.name + "=\"" + r.caption + "\",";
    if (!r.position.isEmpty())
        s += '(' + r.position + ')';
    s += ',' + r.buttons + ",(r" + r.scrollColor + "),(r" + r.fixedColor + "),";
    s += char('0' + r.onTop);
    return s;
}

} // namespace

WindowRecord parseWindowDefinition(QByteArrayView s)
{
    WindowRecord r;
    const qsizetype n = s.size();
    // at yields NUL outside the text, so checks past the end simply fail. from clamps both ends,
    // so a range beyond the end gives the tail or nothing.
    auto at = [&](qsizetype i) { return i >= 0 && i < n ? s[i] : '\0'; };
    auto from = [&](qsizetype i, qsizetype end) {
        i = std::clamp<qsizetype>(i, 0, n);
        end = std::clamp<qsizetype>(end, i, n);
        return s.sliced(i, end - i).toByteArray();
    };

    const qsizetype eq = s.indexOf('=');
    if (eq < 0) {
        r.name = s.toByteArray();
        return r;
    }
    r.name = from(0, eq);
    // The caption runs from after the opening quote to the next quote.
    const qsizetype captionStart = eq + 2;
    qsizetype quote = captionStart < n ? s.indexOf('"', captionStart) : -1;
    if (quote < 0)
        quote = n;
    r.caption = from(captionStart, quote);

    // Past the closing quote and the comma.
    qsizetype p = quote + 2;
    if (at(p) == '(') {
        qsizetype close = s.indexOf("),", p + 1);
        if (close < 0)
            close = n;
        r.position = from(p + 1, close);
        p = close + 2;
    } else {
        // No position: p sits on the empty slot's comma, as in "\"\",,0", and steps over it.
        ++p;
    }

    // The character there and the digits that follow.
    const qsizetype buttonsStart = p;
    if (p < n)
        ++p;
    while (isDigit(at(p)))
        ++p;
    r.buttons = from(buttonsStart, p);
    ++p;

    // A colour group "(rDIGITS),": its digits; the scan goes on after it.
    auto color = [&](QByteArray& out) {
        if (at(p) != '(')
            return;
        qsizetype close = s.indexOf("),", p);
        if (close < 0)
            close = n;
        // Only digits are kept, so "(r16777215)," gives "16777215". The r and the parentheses drop
        // out.
        for (qsizetype i = p; i < close; ++i)
            if (isDigit(s[i]))
                out += s[i];
        p = close + 2;
    };
    color(r.scrollColor);
    color(r.fixedColor);

    if (isDigit(at(p)))
        r.onTop = at(p) - '0';

    auto isColor = [](const QByteArray& digits) {
        // Written back as a number: a leading zero would not survive.
        return allDigits(digits) && digits.size() <= 8 && digits.toUInt() <= 0xFFFFFF &&
               (digits.size() == 1 || digits[0] != '0');
    };
    // The round trip catches anything the scan skipped. For main="",,0,(r255),(r0),0, compose
    // rebuilds the same string, so the field checks alone decide the result.
    r.wellFormed = compose(r) == s && r.onTop <= 1 && allDigits(r.buttons) &&
                   isColor(r.scrollColor) && isColor(r.fixedColor) &&
                   (r.position.isEmpty() || isPosition(r.position));
    return r;
}

WindowFields fieldsOf(const WindowRecord& r)
{
    QList<QByteArray> parts =
        (r.position.isEmpty() ? QByteArray(UnsetPosition) : r.position).split(',');
    // Extra parts merge into the fourth with their commas, so "1,2,3,4,5" gives h "4,5". resize
    // pads fewer parts with empty text.
    while (parts.size() > 4)
        parts[3] += ',' + parts.takeAt(4);
    parts.resize(4);
    return {r.name,
            r.caption,
            parts[0],
            parts[1],
            parts[2],
            parts[3],
            r.buttons,
            colorValue(r.scrollColor),
            colorValue(r.fixedColor),
            r.onTop != 0};
}

QByteArray storeWindowDefinition(const WindowFields& f)
{
    QByteArray s = f.name + "=\"" + f.caption + "\",";
    const auto x = integer(f.x), y = integer(f.y), w = integer(f.w), h = integer(f.h);
    // A failed conversion leaves an empty optional, so any non-integer field drops the whole
    // position and writes the ",," of an unset one.
    if (x && y && w && h && *y >= 0 && *w > 0 && *h > 0)
        s += '(' + f.x + ',' + f.y + ',' + f.w + ',' + f.h + ')';
    s += ',' + f.buttons + ",(r" + QByteArray::number(f.scrollColor) + "),(r" +
         QByteArray::number(f.fixedColor) + ")," + (f.onTop ? '1' : '0');
    return s;
}

quint32 colorValue(QByteArrayView digits)
{
    bool ok = false;
    const qulonglong value = digits.toByteArray().toULongLong(&ok);
    // A failed conversion and a value above 0xFFFFFF both fall back to white. "16777216" gives
    // 16777215.
    return ok && value <= 0xFFFFFF ? quint32(value) : White;
}

int unitsToPixels(int units, int screenPixels)
{
    // 512 units on a 1920-pixel screen gives 960 pixels.
    return int(std::nearbyint(double(units) * screenPixels / 1024.0));
}

int pixelsToUnits(int pixels, int screenPixels)
{
    // A screen size of zero or less gives 0 instead of dividing. 960 pixels on 1920 gives 512
    // units.
    return screenPixels > 0 ? int(std::nearbyint(double(pixels) * 1024.0 / screenPixels)) : 0;
}

} // namespace windowdef
