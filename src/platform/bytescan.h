#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <algorithm>

#include <bit>
#include <cstring>

// Byte helpers for texts scanned and rebuilt at memory speed.

// The first `c` at or after `p`, or `end`. For bytes that stand a few
// characters apart (tags in a page, backslashes in RTF): eight bytes are
// tested at a time, without a library call for each.
inline const char* nextByte(const char* p, const char* end, char c)
{
    constexpr quint64 ones = 0x0101010101010101ULL;
    const quint64 pattern = ones * uchar(c);
    for (; end - p >= 8; p += 8) {
        quint64 word;
        std::memcpy(&word, p, 8);
        const quint64 x = word ^ pattern;
        // The lowest set bit marks the first zero byte of x.
        const quint64 zero = (x - ones) & ~x & (ones * 0x80);
        if (zero != 0) {
            if constexpr (std::endian::native == std::endian::little)
                return p + (std::countr_zero(zero) >> 3);
            else
                return p + (std::countl_zero(zero) >> 3);
        }
    }
    while (p < end && *p != c)
        ++p;
    return p;
}

// The last `c` before `end` and at or after `begin`, or nullptr: the same
// eight at a time, backwards.
inline const char* prevByte(const char* begin, const char* end, char c)
{
    constexpr quint64 ones = 0x0101010101010101ULL;
    constexpr quint64 low7 = ones * 0x7F;
    const quint64 pattern = ones * uchar(c);
    const char* p = end;
    for (; p - begin >= 8; p -= 8) {
        quint64 word;
        std::memcpy(&word, p - 8, 8);
        const quint64 x = word ^ pattern;
        // The high bit of each zero byte of x, and of no other: no carry
        // crosses from one byte into the next, so the last one found is true.
        const quint64 zero = ~(((x & low7) + low7) | x | low7);
        if (zero != 0) {
            if constexpr (std::endian::native == std::endian::little)
                return p - 1 - (std::countl_zero(zero) >> 3);
            else
                return p - 1 - (std::countr_zero(zero) >> 3);
        }
    }
    while (p > begin)
        if (*--p == c)
            return p;
    return nullptr;
}

// Appends bytes straight into room the array has (or gets, doubling), not
// through QByteArray's general insert: for texts rebuilt by many small
// appends.
inline void appendBytes(QByteArray& to, const char* data, qsizetype n)
{
    if (n <= 0) // an empty view may have no data at all
        return;
    const qsizetype old = to.size();
    if (old + n > to.capacity())
        to.reserve(std::max(old + n, 2 * to.capacity()));
    to.resize(old + n);
    std::memcpy(to.data() + old, data, size_t(n));
}

inline void appendBytes(QByteArray& to, QByteArrayView text)
{
    appendBytes(to, text.data(), text.size());
}

// The value of a hexadecimal digit of either case, or -1.
inline int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}
