#include "topictext.h"

#include "editing/rtfreader.h"
#include "platform/bytescan.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string_view>
#include <vector>

namespace
{

// Groups nested deeper than this share their parent's state, as in the reader.
constexpr size_t kMaxDepth = 256;

bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Groups whose content is no text of the topic.
bool isSkippedDestination(std::string_view word)
{
    static constexpr std::array<std::string_view, 22> skipped = {
        "fonttbl",   "colortbl", "stylesheet", "info",      "pict",
        "object",    "pntext",   "listtext",   "listtable", "listoverridetable",
        "pn",        "header",   "footer",     "headerl",   "headerr",
        "footerl",   "footerr",  "fldinst",    "themedata", "colorschememapping",
        "datastore", "xmlnstbl"};
    for (std::string_view s : skipped)
        if (s == word)
            return true;
    return false;
}

// The ANSI character of a symbol word, or 0 for a word that writes nothing.
// Most words of a topic are formatting words: a switch on the first letter
// keeps them from being compared with every symbol.
char symbolOf(std::string_view word)
{
    switch (word.front()) {
    case 'p':
        return word == "par" || word == "page" ? '\n' : 0;
    case 'l':
        return word == "line" ? '\n' : word == "lquote" ? '\x91' : word == "ldblquote" ? '\x93' : 0;
    case 'r':
        return word == "row" ? '\n' : word == "rquote" ? '\x92' : word == "rdblquote" ? '\x94' : 0;
    case 't':
        return word == "tab" ? '\t' : 0;
    case 'c':
        return word == "cell" ? '\t' : 0;
    case 'e':
        return word == "emdash" ? '\x97' : word == "endash" ? '\x96' : 0;
    case 'b':
        return word == "bullet" ? '\x95' : 0;
    default:
        return 0;
    }
}

// Bytes that end a run of plain text.
struct SpecialBytes {
    bool is[256] = {};
    constexpr SpecialBytes()
    {
        for (unsigned char c : {'\\', '{', '}', '\r', '\n'})
            is[c] = true;
    }
};
constexpr SpecialBytes kSpecial;

} // namespace

QByteArray topicPlainText(QByteArrayView rtf)
{
    if (!rtf::isRtf(rtf))
        return rtf.toByteArray();
    struct Group {
        bool skip = false;
        int uc = 1; // characters that stand in for a \u character
    };
    std::vector<Group> groups{Group{}};
    size_t overflow = 0; // groups opened beyond kMaxDepth
    int fallback = 0;    // stand-in characters still to drop after a \u
    // Every character written takes at least one byte of input.
    QByteArray out(rtf.size(), Qt::Uninitialized);
    char* o = out.data();
    auto put = [&](char c) {
        if (groups.back().skip)
            return;
        if (fallback > 0) {
            --fallback;
            return;
        }
        *o++ = c;
    };

    const char* p = rtf.data();
    const char* const end = p + rtf.size();
    bool groupStart = false; // the next word is the first of its group
    while (p < end) {
        const char c = *p++;
        if (c == '{') {
            if (groups.size() < kMaxDepth)
                groups.push_back(groups.back());
            else
                ++overflow;
            groupStart = true;
            continue;
        }
        const bool first = groupStart;
        groupStart = false;
        if (c == '}') {
            if (overflow > 0)
                --overflow;
            else if (groups.size() > 1)
                groups.pop_back();
            fallback = 0;
            continue;
        }
        if (c == '\r' || c == '\n')
            continue;
        if (c != '\\') {
            if (groups.back().skip || fallback > 0) {
                put(c);
                continue;
            }
            // A run of plain text in one copy.
            const char* run = p;
            while (run < end && !kSpecial.is[static_cast<unsigned char>(*run)])
                ++run;
            *o++ = c;
            std::memcpy(o, p, size_t(run - p));
            o += run - p;
            p = run;
            continue;
        }
        if (p == end)
            break;
        const char n = *p;
        if (isLetter(n)) {
            const char* const wordStart = p;
            while (p < end && isLetter(*p))
                ++p;
            const std::string_view word(wordStart, size_t(p - wordStart));
            bool negative = false;
            if (p < end && *p == '-') {
                negative = true;
                ++p;
            }
            long long param = 0;
            bool hasParam = false;
            while (p < end && isDigit(*p)) {
                if (param < 100000000)
                    param = param * 10 + (*p - '0');
                hasParam = true;
                ++p;
            }
            if (negative)
                param = -param;
            if (p < end && *p == ' ')
                ++p;
            if (first && isSkippedDestination(word)) {
                groups.back().skip = true;
            } else if (word == "u" && hasParam) {
                const long long code = param < 0 ? param + 65536 : param;
                put(code < 128 ? char(code) : '?');
                fallback = groups.back().skip ? 0 : groups.back().uc;
            } else if (word == "uc" && hasParam) {
                groups.back().uc = int(std::max(0LL, param));
            } else if (const char s = symbolOf(word)) {
                put(s);
            }
            continue;
        }
        ++p;
        switch (n) {
        case '\'':
            if (end - p >= 2 && hexValue(p[0]) >= 0 && hexValue(p[1]) >= 0) {
                put(char(hexValue(p[0]) * 16 + hexValue(p[1])));
                p += 2;
            }
            break;
        case '*':
            groups.back().skip = true;
            break;
        case '\\':
        case '{':
        case '}':
            put(n);
            break;
        case '~':
            put('\xa0');
            break;
        case '_':
            put('-');
            break;
        case '\r':
        case '\n':
            put('\n');
            break;
        default: // "\-" and other symbols write nothing
            break;
        }
    }
    out.truncate(o - out.constData());
    return out;
}
