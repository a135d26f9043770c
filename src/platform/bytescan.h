#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QtGlobal>

#include <algorithm>

#include <bit>
#include <cstring>
#include <string_view>

#if defined(__SSE2__) || defined(_M_X64) || defined(_M_AMD64)
#include <emmintrin.h>
#define QUILLORY_SSE2 1
#endif

// Byte helpers for texts scanned and rebuilt at memory speed.

// For eight bytes loaded into a word: the offset, in memory order, of the
// first (or last) byte whose high bit `marks` has set; `marks` is not zero.
inline int firstMarkedByte(quint64 marks)
{
    if constexpr (std::endian::native == std::endian::little)
        return std::countr_zero(marks) >> 3;
    else
        return std::countl_zero(marks) >> 3;
}
inline int lastMarkedByte(quint64 marks)
{
    if constexpr (std::endian::native == std::endian::little)
        return 7 - (std::countl_zero(marks) >> 3);
    else
        return 7 - (std::countr_zero(marks) >> 3);
}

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
        if (zero != 0)
            return p + firstMarkedByte(zero);
    }
    while (p < end && *p != c)
        ++p;
    return p;
}

// The last `c` at or after `begin` whose next byte, which lies before `end`,
// is `a` or `b` with ASCII letter case ignored (`a` and `b` lower-case
// letters); nullptr if there is none. For the few places where a tag of a
// kind may begin ("<u", "<s") in a page full of other tags: eight places
// are tested at a time, backwards.
inline const char* prevBytePair(const char* begin, const char* end, char c, char a, char b)
{
    if (end - begin < 2)
        return nullptr;
    constexpr quint64 ones = 0x0101010101010101ULL;
    constexpr quint64 low7 = ones * 0x7F;
    // The high bit of each zero byte of x, and of no other: no carry crosses
    // from one byte into the next, so the last one found is true.
    auto zeroBytes = [](quint64 x) { return ~(((x & low7) + low7) | x | low7); };
    const quint64 lower = ones * 0x20;
    const char* p = end - 1; // the places before p are left to test
#ifdef QUILLORY_SSE2
    // Sixteen places at a time where the processor has the instructions
    // (every x86-64 one).
    const __m128i cs = _mm_set1_epi8(c);
    const __m128i as = _mm_set1_epi8(a);
    const __m128i bs = _mm_set1_epi8(b);
    const __m128i lowers = _mm_set1_epi8(0x20);
    for (; p - begin >= 16; p -= 16) {
        const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p - 16));
        const __m128i next =
            _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p - 15)), lowers);
        const __m128i hits =
            _mm_and_si128(_mm_cmpeq_epi8(here, cs),
                          _mm_or_si128(_mm_cmpeq_epi8(next, as), _mm_cmpeq_epi8(next, bs)));
        if (const auto mask = quint32(_mm_movemask_epi8(hits)); mask != 0)
            return p - 16 + (31 - std::countl_zero(mask));
    }
#endif
    for (; p - begin >= 8; p -= 8) {
        quint64 here;
        quint64 next;
        std::memcpy(&here, p - 8, 8);
        std::memcpy(&next, p - 7, 8);
        next |= lower;
        const quint64 hits =
            zeroBytes(here ^ (ones * uchar(c))) &
            (zeroBytes(next ^ (ones * uchar(a))) | zeroBytes(next ^ (ones * uchar(b))));
        if (hits != 0)
            return p - 8 + lastMarkedByte(hits);
    }
    for (; p > begin; --p) {
        const char next = char(p[0] | 0x20);
        if (p[-1] == c && (next == a || next == b))
            return p - 1;
    }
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

// Bytes appended in small pieces after what an array holds, for the inner
// loops of writers and converters, where QByteArray's own appends cost more
// than the bytes: a plain cursor into room the array is given beforehand
// (doubled when used up), the array cut to what was written when the output
// ends or is taken.
class ByteOutput
{
public:
    explicit ByteOutput(QByteArray& to) : m_to(to), m_start(to.size()), m_size(to.size()) {}
    ~ByteOutput() { m_to.resize(m_size); }
    ByteOutput(const ByteOutput&) = delete;
    ByteOutput& operator=(const ByteOutput&) = delete;

    // Room for `n` more bytes.
    void reserve(qsizetype n)
    {
        if (m_size + n > m_capacity)
            room(n);
    }
    // `n` more bytes at the end, to fill in.
    char* grow(qsizetype n)
    {
        reserve(n);
        char* const at = m_data + m_size;
        m_size += n;
        return at;
    }
    // Gives back the last `n` bytes of a grow().
    void shrink(qsizetype n) { m_size -= n; }

    void append(const char* text, qsizetype n)
    {
        if (n > 0) // an empty view may have no data at all
            std::memcpy(grow(n), text, size_t(n));
    }
    void append(QByteArrayView bytes) { append(bytes.data(), bytes.size()); }
    void append(std::string_view text) { append(text.data(), qsizetype(text.size())); }
    void append(char c) { *grow(1) = c; }
    template <size_t N> void append(const char (&text)[N]) { append(text, qsizetype(N - 1)); }
    template <typename T> ByteOutput& operator+=(const T& text)
    {
        append(text);
        return *this;
    }

    // What this output wrote so far.
    qsizetype size() const { return m_size - m_start; }
    bool isEmpty() const { return m_size == m_start; }
    QByteArrayView view() const { return QByteArrayView(m_data + m_start, size()); }
    // The array, cut to what was written; the output starts again, empty.
    QByteArray take()
    {
        m_to.resize(m_size);
        m_start = m_size = m_capacity = 0;
        m_data = nullptr;
        return std::move(m_to);
    }

private:
    // At least `n` more bytes of room, doubling.
    void room(qsizetype n)
    {
        m_to.resize(std::max(m_size + n, 2 * m_size + 256));
        m_data = m_to.data();
        m_capacity = m_to.size();
    }

    QByteArray& m_to;
    qsizetype m_start;
    qsizetype m_size;
    char* m_data = nullptr;
    qsizetype m_capacity = 0;
};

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
