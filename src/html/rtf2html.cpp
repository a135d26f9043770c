/*
 * Converts RTF bytes into an HTML fragment in one pass driven by Converter::run. Text bytes go
 * through put, which first writes any pending block markup (paragraphs, lists, block quotes), then
 * the FONT and attribute tags the latest control words asked for, and then the byte itself,
 * escaped where needed. Control words only change state (alignment, list and quote stages,
 * attribute states, font, size, colour) or queue a marker byte; the markup appears at the next
 * put. The font and colour tables are collected as the input names them, and a FONT tag whose
 * number falls outside them throws RtfToHtmlError.
 */
#include "rtf2html.h"

#include "platform/bytescan.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace
{

// Attribute states: off, asked for, tag open, to be closed.
enum Attr { Off = 0, Pending = 1, Open = 2, Closing = 3 };
enum Align { Left = 0, Right = 1, Centre = 2 };
// List stages: \pnlvlblt starts a list, \pntext makes an item pending, \par ends it and \pard ends
// the list. put writes each stage's tag and moves the stage on.
enum List { NoList = 0, ListStarting = 1, ItemPending = 2, ItemEnded = 3, ListEnding = 4 };
// Block-quote stages: an indent asks for one, put writes BLOCKQUOTE and marks it open, \pard marks
// it closing, and put then closes it.
enum Quote { NoQuote = 0, QuotePending = 1, QuoteOpen = 2, QuoteClosing = 3 };

// Marker bytes for put that write no character of their own. ParBreak may add a "<BR>"; FlushOnly
// only writes the markup that is pending.
constexpr uchar ParBreak = 0;
constexpr uchar FlushOnly = 1;


// Maps a point size to HTML font size 1 to 6 by ranges: 12 points gives 3, 20 gives 6, and
// anything below 1 also falls through to 6.
int htmlSize(int points)
{
    if (points >= 1 && points <= 8)
        return 1;
    if (points >= 9 && points <= 10)
        return 2;
    if (points >= 11 && points <= 12)
        return 3;
    if (points >= 13 && points <= 15)
        return 4;
    if (points >= 16 && points <= 18)
        return 5;
    return 6;
}

// A colour being read from the colour table: "#RRGGBB", each component in
// upper-case hexadecimal of at least two digits, the whole cut to ten
// characters (a component above 255 has more digits).
class ColourText
{
public:
    // Begins a new colour: the previous text is dropped and the "#" is written.
    void start()
    {
        m_length = 0;
        append('#');
    }
    void component(int n)
    {
        static const char digits[] = "0123456789ABCDEF";
        char text[8];
        int length = 0;
        // Digits are taken lowest first, at least two even for 0, then written in reverse: 10
        // gives "0A", 255 "FF" and 256 "100".
        for (unsigned v = unsigned(n); v != 0 || length < 2; v >>= 4)
            text[length++] = digits[v & 15];
        while (length > 0)
            append(text[--length]);
    }
    QByteArrayView text() const { return QByteArrayView(m_text, m_length); }

private:
    void append(char c)
    {
        // Characters past the tenth are dropped rather than written past the buffer.
        if (m_length < int(sizeof m_text))
            m_text[m_length++] = c;
    }
    char m_text[10];
    int m_length = 0;
};

enum Word {
    WNone,
    WDeff,
    WFonttbl,
    WF,
    WRed,
    WGreen,
    WBlue,
    WDeflang,
    WPlain,
    WFs,
    WCf,
    WB,
    WI,
    WUl,
    WStrike,
    WTab,
    WBullet,
    WEndash,
    WEmdash,
    WQc,
    WQr,
    WLi,
    WPard,
    WPar,
    WPntext
};

// The control words the converter knows; any other is ignored. Looked up
// for every control word, so by first letter, then exactly.
Word lookupWord(QByteArrayView word)
{
    // Words keep their backslash, so the letter that picks the branch is w[1]; a lone backslash
    // matches nothing.
    const std::string_view w(word.data(), size_t(word.size()));
    if (w.size() < 2)
        return WNone;
    auto is = [&w](std::string_view text, Word id) { return w == text ? id : WNone; };
    switch (w[1]) {
    case 'b':
        // Within one letter the length separates the words: two bytes is bold, five can only be
        // "\blue", and anything else is compared with "\bullet".
        return w.size() == 2 ? WB : w.size() == 5 ? is("\\blue", WBlue) : is("\\bullet", WBullet);
    case 'c':
        return is("\\cf", WCf);
    case 'd':
        return w.size() == 5 ? is("\\deff", WDeff) : is("\\deflang", WDeflang);
    case 'e':
        return w.size() == 7 && w[2] == 'n' ? is("\\endash", WEndash) : is("\\emdash", WEmdash);
    case 'f':
        return w.size() == 2 ? WF : w.size() == 3 ? is("\\fs", WFs) : is("\\fonttbl", WFonttbl);
    case 'g':
        return is("\\green", WGreen);
    case 'i':
        return w.size() == 2 ? WI : WNone;
    case 'l':
        return is("\\li", WLi);
    case 'p':
        switch (w.size()) {
        case 4:
            return is("\\par", WPar);
        case 5:
            return is("\\pard", WPard);
        case 6:
            return is("\\plain", WPlain);
        case 7:
            return is("\\pntext", WPntext);
        }
        return WNone;
    case 'q':
        return w == "\\qc" ? WQc : is("\\qr", WQr);
    case 'r':
        return is("\\red", WRed);
    case 's':
        return is("\\strike", WStrike);
    case 't':
        return is("\\tab", WTab);
    case 'u':
        return is("\\ul", WUl);
    }
    return WNone;
}

// Holds the whole conversion state. One instance does one run over one input.
class Converter
{
public:
    // The output goes after what `out` holds, which is cut to what was
    // written whatever ends the conversion.
    Converter(QByteArrayView in, QByteArray& out) : m_in(in), m_out(out)
    {
        // Room for about twice the input, since tags and entities make the output longer than the
        // RTF.
        m_out.reserve(2 * in.size());
    }

    void run()
    {
        while (m_pos < m_in.size()) {
            const uchar c = uchar(m_in[m_pos]);
            // Bytes below 32, line ends included, carry no text in RTF and are dropped.
            if (c < 32) {
                ++m_pos;
            } else if (c == '\\') {
                controlSequence();
            } else if (c == '{') {
                // Braces only count depth. No group-level state is saved or restored, so
                // formatting set inside a group stays in force after it closes.
                ++m_depth;
                ++m_pos;
            } else if (c == '}') {
                --m_depth;
                ++m_pos;
            } else {
                // The first byte goes through put so that pending markup is written before it. The
                // rest of the run is copied straight, because nothing inside a run can change
                // state.
                put(c);
                ++m_pos;
                copyTextRun();
            }
        }
        // Closes whatever is still open when the input ends.
        if (m_fontOpen)
            m_out += "</FONT>";
        if (m_paraOpen)
            m_out += "</P>";
    }

private:
    // Where the control word from `from` on ends: at the first byte that
    // endsWord. Control words are mostly a few lower-case letters, which are
    // passed over eight at a time.
    qsizetype wordEnd(qsizetype from) const
    {
        // Byte-wise constants: 0x01 in each byte, the low seven bits of each byte, and the high
        // bit of each byte.
        constexpr quint64 ones = 0x0101010101010101ULL;
        constexpr quint64 low7 = ones * 0x7F;
        constexpr quint64 high = ones * 0x80;
        const char* const begin = m_in.data();
        const char* const end = begin + m_in.size();
        const char* p = begin + from;
        for (;;) {
            if (end - p >= 8) {
                quint64 word;
                std::memcpy(&word, p, 8);
                // The high bit of each byte from "a" to "z": no carry crosses
                // into the next byte.
                const quint64 low = word & low7;
                // The first term has a byte's high bit set when its low seven bits are at least
                // "a", and the second clears it above "z". Masking with ~word excludes bytes that
                // already had the high bit set.
                const quint64 letters =
                    (low + ones * (0x80 - 'a')) & ~(low + ones * (0x80 - 'z' - 1)) & ~word & high;
                const quint64 others = ~letters & high;
                if (others == 0) {
                    p += 8;
                    continue;
                }
                // Moves to the first byte whose high bit marks it as not a lower-case letter.
                p += firstMarkedByte(others);
            } else {
                // Fewer than eight bytes remain, so the letters are passed one by one.
                while (p < end && *p >= 'a' && *p <= 'z')
                    ++p;
                if (p == end)
                    return p - begin;
            }
            if (endsWord(uchar(*p)))
                return p - begin;
            ++p; // neither a letter nor an end: part of the word
        }
    }

    // The rest of a run of plain text, copied as it is read: runs are short
    // (a few words between control words), and a copy of its own for each
    // would cost more than its bytes.
    void copyTextRun()
    {
        const char* p = m_in.data() + m_pos;
        const char* const end = m_in.data() + m_in.size();
        // Room for the whole rest of the input is taken first, so the copy needs no bounds checks.
        // The shrink below gives back the unused part.
        const qsizetype room = end - p;
        char* const start = m_out.grow(room);
        char* out = start;
#ifdef QUILLORY_SSE2
        // Sixteen bytes at a time, copied whole (the room taken is the rest
        // of the input), up to the first that ends the run.
        const __m128i high3 = _mm_set1_epi8(char(0xE0));
        const __m128i zero = _mm_setzero_si128();
        for (; end - p >= 16; p += 16, out += 16) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), bytes);
            auto is = [&](char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); };
            const __m128i ends = _mm_or_si128(
                _mm_or_si128(_mm_cmpeq_epi8(_mm_and_si128(bytes, high3), zero), // below 32
                             _mm_or_si128(is('<'), is('>'))),
                _mm_or_si128(is('\\'), _mm_or_si128(is('{'), is('}'))));
            if (const auto mask = quint32(_mm_movemask_epi8(ends)); mask != 0) {
                // The lowest set mask bit counts the bytes that belong to the run. Bytes stored
                // past it are cut again by the shrink.
                p += std::countr_zero(mask);
                out += std::countr_zero(mask);
                break;
            }
        }
#endif
        // The scalar tail, or the whole run when the vector path is not built.
        while (p < end && !endsTextRun(uchar(*p)))
            *out++ = *p++;
        // Keeps only the bytes written: room minus the bytes copied.
        m_out.shrink(room - (out - start));
        m_pos = p - m_in.data();
    }

    static bool endsTextRun(uchar c)
    {
        // Looked up for every byte of text, so from a table.
        static constexpr auto table = [] {
            // Control bytes end a run so that run drops them; "<" and ">" end it so that put
            // escapes them; backslash and braces end it so that run handles them.
            std::array<bool, 256> t{};
            for (int i = 0; i < 32; ++i)
                t[i] = true;
            for (const uchar e : {'<', '>', '\\', '{', '}'})
                t[e] = true;
            return t;
        }();
        return table[c];
    }
    static bool endsWord(uchar c)
    {
        static constexpr auto table = [] {
            std::array<bool, 256> t{};
            // A word ends at its delimiter, at a parameter digit, at a sign or a brace, or at the
            // ";" that closes table entries.
            for (const uchar e : {' ', '-', ';', '\\', '{', '}'})
                t[e] = true;
            for (int d = '0'; d <= '9'; ++d)
                t[d] = true;
            return t;
        }();
        return table[c];
    }

    // Yields '\0' past the end, so look-ahead reads need no checks of their own.
    char at(qsizetype i) const { return i < m_in.size() ? m_in[i] : '\0'; }

    // Used on \deflang: left alignment, no list or quote, the \deff font, size 3, the first
    // colour, no attributes, outside the font table. m_settled is cleared so the next put writes
    // the new state.
    void reset()
    {
        m_fontTable = false;
        m_align = Left;
        m_lineStarted = false;
        m_list = NoList;
        m_quote = NoQuote;
        m_font = m_defaultFont;
        m_size = 3;
        m_colour = 0;
        m_bold = m_italic = m_underline = m_strike = Off;
        m_settled = false;
    }

    // Counts braces from the current position until the depth falls one
    // below `depth`; the closing brace is consumed. Returns where it started.
    qsizetype skipGroup(int depth)
    {
        // Called with the current depth, this skips the rest of the enclosing group, nested groups
        // included, through its closing brace.
        const qsizetype start = m_pos;
        while (m_pos < m_in.size()) {
            const char c = m_in[m_pos++];
            if (c == '{')
                ++m_depth;
            else if (c == '}' && --m_depth == depth - 1)
                break;
        }
        return start;
    }

    void controlSequence()
    {
        // The byte after the backslash; at the end of input it is '\0', which falls to
        // controlWord.
        const char next = at(m_pos + 1);
        switch (next) {
        case '\'': {
            // A digit that is none counts as 0.
            const int hi = std::max(0, hexValue(at(m_pos + 2)));
            const int lo = std::max(0, hexValue(at(m_pos + 3)));
            // Capped at the end, so a cut-off escape does not move past the input.
            m_pos = std::min(m_pos + 4, m_in.size());
            put(uchar(hi * 16 + lo));
            return;
        }
        case '\\':
        case '{':
        case '}':
            // An escaped backslash or brace is text.
            m_pos += 2;
            put(uchar(next));
            return;
        case '~':
            m_pos += 2;
            // "\~" becomes byte 160, which put writes as "&nbsp;".
            put(160);
            return;
        case '*': {
            // The "\*" group is skipped whole from its backslash. Only the bulleted-list level
            // word is kept from it: it starts a list and queues ParBreak, so the next put writes
            // "<UL>".
            const qsizetype start = skipGroup(m_depth);
            if (m_in.sliced(start, m_pos - start).contains("\\pnlvlblt")) {
                m_lineStarted = false;
                m_list = ListStarting;
                put(ParBreak);
            }
            return;
        }
        default:
            controlWord();
        }
    }

    void controlWord()
    {
        // wordStart keeps the backslash in the word, as lookupWord expects.
        const qsizetype wordStart = m_pos++;
        m_pos = wordEnd(m_pos);
        const QByteArrayView word = m_in.sliced(wordStart, m_pos - wordStart);
        if (at(m_pos) == '-')
            ++m_pos;
        const qsizetype paramStart = m_pos;
        // The parameter takes digits and lower-case letters; letters make number fall back to its
        // default.
        while (m_pos < m_in.size() && ((m_in[m_pos] >= '0' && m_in[m_pos] <= '9') ||
                                       (m_in[m_pos] >= 'a' && m_in[m_pos] <= 'z')))
            ++m_pos;
        const QByteArrayView param = m_in.sliced(paramStart, m_pos - paramStart);
        // A single space after a word is its delimiter, not text.
        if (at(m_pos) == ' ')
            ++m_pos;
        while (m_pos < m_in.size() &&
               (m_in[m_pos] == ';' || m_in[m_pos] == '{' || m_in[m_pos] == '}'))
            ++m_pos;
        apply(word, param);
    }

    // The parameter as a decimal integer; letters or an overflow make it invalid.
    static int number(QByteArrayView param, int fallback)
    {
        // With param "24" this returns 24. With "" or "3a", or any value above the int range, it
        // returns the fallback.
        if (param.isEmpty())
            return fallback;
        qint64 n = 0;
        for (const char c : param) {
            if (c < '0' || c > '9')
                return fallback;
            n = n * 10 + (c - '0');
            if (n > std::numeric_limits<int>::max())
                return fallback;
        }
        return int(n);
    }

    void apply(QByteArrayView word, QByteArrayView param)
    {
        // Each word passes its own default for a missing or invalid number.
        auto n = [&](int fallback) { return number(param, fallback); };
        switch (lookupWord(word)) {
        case WNone:
            break;
        case WDeff:
            // Kept for reset, which makes this the font after \deflang.
            m_defaultFont = n(0);
            break;
        case WFonttbl:
            m_fontTable = true;
            break;
        case WF:
            // Inside the font table, \fN starts an entry and its name is read at once. The N is
            // not stored: entries are numbered by the order they were read.
            if (m_fontTable) {
                fontEntry();
            } else if (const int f = n(0); f != m_font) {
                m_font = f;
                m_fontChanged = true;
                m_settled = false;
            }
            break;
        case WRed:
            // \red starts a colour entry, \green adds to it, and \blue completes and stores it; a
            // missing number counts as 255. "\red0\green128\blue255" gives "#0080FF".
            m_building.start();
            m_building.component(n(255));
            break;
        case WGreen:
            m_building.component(n(255));
            break;
        case WBlue:
            m_building.component(n(255));
            m_colours.push_back(m_building);
            break;
        case WDeflang:
            reset();
            break;
        case WPlain:
            plain();
            break;
        case WFs:
            // \fs counts half-points: \fs24 is 12 points, size 3. With no valid number it is 11/2
            // = 5 points, size 1.
            if (const int size = htmlSize(n(11) / 2); size != m_size) {
                m_size = size;
                m_fontChanged = true;
                m_settled = false;
            }
            break;
        case WCf:
            if (const int colour = n(0); colour != m_colour) {
                m_colour = colour;
                m_fontChanged = true;
                m_settled = false;
            }
            break;
        case WB:
            ask(m_bold);
            break;
        case WI:
            ask(m_italic);
            break;
        case WUl:
            ask(m_underline);
            break;
        case WStrike:
            ask(m_strike);
            break;
        case WTab:
            // The tab and the three punctuation words become single bytes that put writes as
            // entities.
            put(9);
            break;
        case WBullet:
            put(149);
            break;
        case WEndash:
            put(150);
            break;
        case WEmdash:
            put(151);
            break;
        case WQc:
            // Alignment words end the line, so the next put writes a new paragraph start.
            m_align = Centre;
            m_lineStarted = false;
            break;
        case WQr:
            m_align = Right;
            m_lineStarted = false;
            break;
        case WLi:
            m_lineStarted = false;
            // An indent above 20 asks for a block quote, unless a quote is already asked for or
            // open, or a list is running.
            if (n(0) > 20 && m_quote == NoQuote && m_list == NoList)
                m_quote = QuotePending;
            break;
        case WPard:
            m_align = Left;
            m_lineStarted = false;
            // \pard ends alignment, any quote and any list. FlushOnly writes their closing tags
            // now, before the text that follows.
            if (m_quote > NoQuote)
                m_quote = QuoteClosing;
            if (m_list > NoList)
                m_list = ListEnding;
            if (m_list == ListEnding || m_quote == QuoteClosing)
                put(FlushOnly);
            break;
        case WPar:
            // Inside a list, \par ends the pending item. Outside a list it queues a line break.
            if (m_list == ItemPending)
                m_list = ItemEnded;
            m_lineStarted = false;
            if (m_list == NoList)
                put(ParBreak);
            break;
        case WPntext:
            m_lineStarted = false;
            // The \pntext group holds the item's bullet text, which is skipped. The next put opens
            // "<LI>".
            m_list = ItemPending;
            skipGroup(m_depth);
            break;
        }
    }

    // Only Off becomes Pending, so asking for an attribute that is already open writes no second
    // tag.
    void ask(int& state)
    {
        m_settled = false;
        if (state == Off)
            state = Pending;
    }

    // Open attributes become closing and the colour returns to entry 0; face and size are kept.
    // The flush writes the closing tags before the text that follows. With nothing open and colour
    // already 0, nothing is written.
    void plain()
    {
        bool closing = false;
        for (int* s : {&m_bold, &m_italic, &m_underline, &m_strike}) {
            if (*s == Open)
                *s = Closing;
            closing = closing || *s == Closing;
        }
        if (!closing && m_colour == 0)
            return;
        if (m_colour != 0) {
            m_colour = 0;
            m_fontChanged = true;
        }
        m_settled = false;
        put(FlushOnly);
    }

    // A font-table entry: the name follows the family word and ends at ";";
    // the entry's closing brace is consumed here.
    void fontEntry()
    {
        // The family word runs up to the first space and is passed over; the name runs up to ";".
        // In "{\f0\fnil Arial;}" the name is "Arial".
        while (m_pos < m_in.size() && m_in[m_pos] != ' ')
            ++m_pos;
        if (m_pos < m_in.size())
            ++m_pos;
        const qsizetype start = m_pos;
        while (m_pos < m_in.size() && m_in[m_pos] != ';')
            ++m_pos;
        const QByteArrayView name = m_in.sliced(start, m_pos - start);
        // Skips the ";" and the entry's closing brace, which is why the depth is lowered here.
        m_pos = std::min(m_pos + 2, m_in.size());
        --m_depth;
        // Names longer than 63 bytes are cut to 63.
        m_fonts.push_back(name.first(std::min<qsizetype>(name.size(), 63)));
    }

    void put(uchar c)
    {
        // The prefix goes straight to the output; "output is not empty" means
        // before this step.
        const bool hadOutput = !m_out.isEmpty();
        ByteOutput& prefix = m_out;
        if (!m_lineStarted) {
            static constexpr std::string_view closeTags[] = {"</B>", "</I>", "</U>", "</STRIKE>"};
            static constexpr std::string_view openTags[] = {"<B>", "<I>", "<U>", "<STRIKE>"};
            int* const attrs[] = {&m_bold, &m_italic, &m_underline, &m_strike};
            for (int k = 0; k < 4; ++k) {
                // Attributes that are open or closing get their close tags before block markup.
                // Open ones are reopened after it, so tags never span a block boundary, and
                // closing ones end here.
                if (*attrs[k] > Pending) {
                    prefix += closeTags[k];
                    if (*attrs[k] == Closing)
                        *attrs[k] = Off;
                }
            }
            if (m_quote == QuotePending) {
                // A quote asked for inside a list is dropped.
                if (m_list > NoList) {
                    m_quote = NoQuote;
                } else {
                    prefix += "\r\n<BLOCKQUOTE>";
                    m_quote = QuoteOpen;
                }
            }
            switch (m_list) {
            case NoList:
                if (m_align == Left) {
                    // hadOutput keeps the fragment from beginning with a "</P>" or a "<BR>".
                    if (hadOutput) {
                        // A left-aligned line after an aligned paragraph closes that paragraph.
                        // Otherwise only ParBreak adds a "<BR>".
                        if (m_paraOpen) {
                            prefix += "</P>";
                            m_paraOpen = false;
                        } else if (c == ParBreak) {
                            prefix += "\r\n<BR>";
                        }
                    }
                } else {
                    // Each centred or right-aligned line opens a new P, closing any P before it.
                    if (m_paraOpen)
                        prefix += "</P>";
                    if (m_align == Right)
                        prefix += "\r\n<P ALIGN=RIGHT>";
                    else
                        prefix += "\r\n<P ALIGN=CENTER>";
                    m_paraOpen = true;
                }
                break;
            case ListStarting:
                prefix += "\r\n<UL>";
                break;
            case ItemPending:
                prefix += "\r\n<LI>";
                break;
            case ItemEnded:
                prefix += "</LI>";
                break;
            case ListEnding:
                prefix += "\r\n</UL>";
                m_list = NoList;
                break;
            }
            if (m_quote == QuoteClosing) {
                prefix += "\r\n</BLOCKQUOTE>";
                m_quote = NoQuote;
            }
            for (int k = 0; k < 4; ++k)
                if (*attrs[k] == Open)
                    prefix += openTags[k];
            m_lineStarted = true;
        }
        if (!m_settled) {
            // The FONT tag always names face, colour and size together, so any one change rewrites
            // it whole. fontName and colourText throw here, with everything written so far left in
            // the output.
            if (m_fontChanged) {
                if (m_fontOpen)
                    prefix += "</FONT>";
                const QByteArrayView face = fontName();
                const QByteArrayView colour = colourText();
                prefix += "<FONT FACE=\"";
                prefix += face;
                prefix += "\" COLOR=\"";
                prefix += colour;
                prefix += "\" SIZE=\"";
                // htmlSize keeps m_size between 1 and 6, so one digit is enough.
                prefix += char('0' + m_size);
                prefix += "\">";
                m_fontOpen = true;
                m_fontChanged = false;
            }
            // This order (bold, strike, italic, underline) is the tags' order.
            static constexpr std::string_view openTags[] = {"<B>", "<STRIKE>", "<I>", "<U>"};
            static constexpr std::string_view closeTags[] = {"</B>", "</STRIKE>", "</I>", "</U>"};
            int* const attrs[] = {&m_bold, &m_strike, &m_italic, &m_underline};
            for (int k = 0; k < 4; ++k) {
                if (*attrs[k] == Pending) {
                    prefix += openTags[k];
                    *attrs[k] = Open;
                } else if (*attrs[k] == Closing) {
                    prefix += closeTags[k];
                    *attrs[k] = Off;
                }
            }
            m_settled = true;
        }
        switch (c) {
        case ParBreak:
        case FlushOnly:
            break;
        case 9:
            m_out += "&nbsp;&nbsp;&nbsp;&nbsp;";
            break;
        case '<':
            m_out += "&lt;";
            break;
        case '>':
            m_out += "&gt;";
            break;
        case 149:
            m_out += "&#149;";
            break;
        case 150:
            m_out += "&#150;";
            break;
        case 151:
            m_out += "&#151;";
            break;
        case 160:
            m_out += "&nbsp;";
            break;
        default:
            m_out += char(c);
        }
    }

    QByteArrayView fontName() const
    {
        // Font numbers index the table by the order entries were read.
        if (m_font < 0 || size_t(m_font) >= m_fonts.size())
            throw RtfToHtmlError("font number " + std::to_string(m_font) +
                                 " is not in the font table");
        return m_fonts[size_t(m_font)];
    }

    QByteArrayView colourText() const
    {
        if (m_colour < 0 || size_t(m_colour) >= m_colours.size())
            throw RtfToHtmlError("colour number " + std::to_string(m_colour) +
                                 " is not in the colour table");
        return m_colours[size_t(m_colour)].text();
    }

    const QByteArrayView m_in;
    qsizetype m_pos = 0;
    ByteOutput m_out;
    // Views into m_in, valid for as long as the input is.
    std::vector<QByteArrayView> m_fonts; // names in the input
    std::vector<ColourText> m_colours;
    ColourText m_building;
    bool m_fontTable = false;
    // Brace depth. fontEntry and skipGroup also change it as they consume braces.
    int m_depth = 0;
    int m_defaultFont = 0;
    int m_font = 0;
    int m_size = 3;
    int m_colour = 0;
    // Marks the FONT tag for rewriting at the next put.
    bool m_fontChanged = false;
    // False when put must write font or attribute tags before its next byte.
    bool m_settled = false;
    int m_bold = Off, m_italic = Off, m_underline = Off, m_strike = Off;
    // False when the next put begins a line and writes block markup first.
    bool m_lineStarted = false;
    // A P ALIGN paragraph is open and needs a "</P>".
    bool m_paraOpen = false;
    bool m_fontOpen = false;
    int m_align = Left;
    int m_list = NoList;
    int m_quote = NoQuote;
};

} // namespace

QByteArray RtfToHtml(QByteArrayView rtf)
{
    QByteArray html;
    // The fragment goes into an empty array, and the converter cuts it to what was written.
    Converter(rtf, html).run();
    return html;
}

void RtfToHtml(QByteArrayView rtf, QByteArray& html)
{
    Converter(rtf, html).run();
}
