#include "editing/rtfwriter.h"

#include "editing/rtfcommon.h"
#include "editing/rtfmodel.h"
#include "platform/ansicodec.h"
#include "platform/bytescan.h"

#include <QHash>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
#include <array>
#include <cstring>
#include <optional>
#include <vector>

namespace rtf
{
namespace
{

struct CharState {
    int font = 0;
    int halfPoints = 22;
    int color = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool operator==(const CharState&) const = default;
};

struct ParaState {
    int align = 0; // 0 left, 1 centre, 2 right
    int left = 0;  // twips
    int right = 0;
    int first = 0;
    bool bullet = false;
    bool operator==(const ParaState&) const = default;
};

constexpr char kHex[] = "0123456789abcdef";

template <typename Out> void appendNumber(Out& out, int n)
{
    char buf[16];
    int at = 16;
    unsigned u = n < 0 ? 0u - unsigned(n) : unsigned(n);
    do {
        buf[--at] = char('0' + u % 10);
        u /= 10;
    } while (u);
    if (n < 0)
        buf[--at] = '-';
    out.append(buf + at, 16 - at);
}

template <typename Out> void appendWord(Out& out, const char* word, int n)
{
    out.append(QByteArrayView(word));
    appendNumber(out, n);
}

// Pixels to twips, within what the reader accepts (22 inches either way).
int twips(qreal pixels)
{
    const qreal t = pixels * TwipsPerPixel;
    return t == t ? qRound(qBound(-31680.0, t, 31680.0)) : 0; // NaN counts as 0
}

bool breaksParagraph(char16_t c)
{
    return c == u'\n' || c == u'\r' || c == 0x2028 || c == 0x2029;
}

// Characters that stand for frames and objects, not text.
bool isStructural(char16_t c)
{
    return c == 0xFFFC || c == 0xFDD0 || c == 0xFDD1;
}

class Writer
{
public:
    explicit Writer(const QTextDocument* doc)
        : m_doc(doc), m_default(doc ? doc->defaultFont() : QFont())
    {
        m_fonts.push_back({BaseFamily, "swiss", false});
        m_fontIndex.insert(BaseFamily.toLower(), 0);
        m_fonts.push_back({QStringLiteral("Symbol"), "roman", true});
        m_fontIndex.insert(QStringLiteral("symbol"), 1);
        m_colors.push_back(0);
    }

    QByteArray run(int from, int to);
    QByteArray run(const TextModel& model, const TextStyles& styles);

private:
    struct Font {
        QString name;
        QByteArray word;
        bool symbolCharset;
    };

    const CharState& charState(const QTextFragment& fragment);
    CharState computeCharState(const QTextCharFormat& format);
    CharState computeCharState(const CharAttributes& a, const QStringList& entry,
                               QFont::StyleHint hint);
    const CharState& charState(const TextStyles& styles, int index);
    CharState charState(const CharAttributes& a, int font);
    ParaState paraState(const QTextBlock& block) const;
    ParaState paraState(const TextParagraph& p) const;
    void beginParagraph(const ParaState& para, std::optional<ParaState>& previous);
    int fontIndex(const QString& family, const QStringList& entry, QFont::StyleHint hint);
    int fontIndex(const TextStyleFont& key);
    int colorIndex(QRgb rgb);

    void writeParagraphWords(const ParaState& p);
    void transition(const CharState& s);
    void writeText(QStringView text, const ParaState& para);
    void writeChars(QStringView text);
    template <typename Unit> void writeBytes(const Unit* p, qsizetype n);
    void breakParagraph(const ParaState& para);
    void header(ByteOutput& out) const;
    QByteArray withHeader() const;

    const QTextDocument* m_doc; // null when writing a model
    const QFont m_default;
    std::vector<Font> m_fonts;
    QHash<QString, int> m_fontIndex;
    std::vector<QRgb> m_colors;
    QHash<QRgb, int> m_colorIndex;
    std::vector<std::optional<CharState>> m_byFormat;
    std::vector<CharState> m_styleStates; // a model's, in order of first use
    quint64 m_text = 0;                   // the model's number among the styles' texts
    QByteArray m_bodyBytes;
    ByteOutput m_body{m_bodyBytes};
    CharState m_char;
    bool m_fullNext = true; // the next run writes \plain and all its words
    bool m_delimit = false; // a control word ends the output: text needs a blank first
};

// The name as the table can hold it: in the code page, without the
// characters that would end an entry or break the builds' reading of it, so
// that two names never become one only on the way through the file.
QString tableName(const QString& raw)
{
    QString name = ansi::decode(ansi::encode(raw));
    name.removeIf([](QChar c) {
        return c.unicode() < 0x20 || c == u';' || c == u'{' || c == u'}' || c == u'\\';
    });
    return name.left(200).trimmed();
}

// The font as the table names it, and the key it is found by.
TextStyleFont fontKey(const QString& rawFamily, const QStringList& entry, QFont::StyleHint hint)
{
    TextStyleFont k;
    k.name = tableName(rawFamily);
    if (k.name.isEmpty())
        k.name = BaseFamily;
    k.key = k.name.toLower();
    k.symbol = entry.size() == 3 && entry[2] == QLatin1String("2") &&
               entry[0].compare(k.name, Qt::CaseInsensitive) == 0;
    k.word = familyWord(k.name, entry, hint);
    return k;
}

int Writer::fontIndex(const QString& rawFamily, const QStringList& entry, QFont::StyleHint hint)
{
    QString family = tableName(rawFamily);
    if (family.isEmpty())
        family = BaseFamily;
    if (const auto it = m_fontIndex.constFind(family.toLower()); it != m_fontIndex.cend())
        return *it;
    return fontIndex(fontKey(rawFamily, entry, hint));
}

int Writer::fontIndex(const TextStyleFont& k)
{
    if (const auto it = m_fontIndex.constFind(k.key); it != m_fontIndex.cend())
        return *it;
    m_fonts.push_back({k.name, k.word, k.symbol});
    const int index = int(m_fonts.size()) - 1;
    m_fontIndex.insert(k.key, index);
    return index;
}

int Writer::colorIndex(QRgb rgb)
{
    rgb &= 0xFFFFFF;
    if (rgb == 0)
        return 0;
    if (const auto it = m_colorIndex.constFind(rgb); it != m_colorIndex.cend())
        return *it;
    m_colors.push_back(rgb);
    const int index = int(m_colors.size()) - 1;
    m_colorIndex.insert(rgb, index);
    return index;
}

CharState Writer::computeCharState(const QTextCharFormat& f)
{
    return computeCharState(charAttributes(f, m_default), fontTableEntry(f),
                            f.hasProperty(QTextFormat::FontStyleHint) ? f.fontStyleHint()
                                                                      : QFont::AnyStyle);
}

// What charAttributes finds in the format the reader makes of the style.
const CharState& Writer::charState(const TextStyles& styles, int index)
{
    const TextStyle& style = styles.list[size_t(index)];
    // A model's styles are shared by many texts: a table of them all per
    // text would cost more than the text, so the styles remember their place.
    if (size_t(index) >= styles.written.size())
        styles.written.resize(styles.list.size(), {0, 0});
    std::pair<quint64, int>& written = styles.written[size_t(index)];
    if (written.first != m_text) {
        CharAttributes a;
        a.family = style.family;
        a.points = style.halfPoints / 2.0;
        if (style.hasColor)
            a.color = QColor::fromRgb(style.color);
        a.bold = style.bold;
        a.italic = style.italic;
        a.underline = style.underline;
        a.strike = style.strike;
        if (size_t(index) >= styles.fonts.size())
            styles.fonts.resize(styles.list.size());
        std::optional<TextStyleFont>& font = styles.fonts[size_t(index)];
        if (!font)
            font = fontKey(a.family, style.tableEntry.split(QLatin1Char('\n')), style.hint);
        m_styleStates.push_back(charState(a, fontIndex(*font)));
        written = {m_text, int(m_styleStates.size()) - 1};
    }
    return m_styleStates[size_t(written.second)];
}

CharState Writer::computeCharState(const CharAttributes& a, const QStringList& entry,
                                   QFont::StyleHint hint)
{
    return charState(a, fontIndex(a.family, entry, hint));
}

CharState Writer::charState(const CharAttributes& a, int font)
{
    CharState s;
    s.font = font;
    s.halfPoints = qRound(qBound(0.5, a.points, 1638.0) * 2);
    if (a.color.isValid())
        s.color = colorIndex(a.color.rgb());
    s.bold = a.bold;
    s.italic = a.italic;
    s.underline = a.underline;
    s.strike = a.strike;
    return s;
}

const CharState& Writer::charState(const QTextFragment& fragment)
{
    const int index = fragment.charFormatIndex();
    if (index >= 0) {
        if (size_t(index) >= m_byFormat.size())
            m_byFormat.resize(size_t(index) + 1);
        auto& slot = m_byFormat[size_t(index)];
        if (!slot)
            slot = computeCharState(fragment.charFormat());
        return *slot;
    }
    static thread_local CharState scratch;
    scratch = computeCharState(fragment.charFormat());
    return scratch;
}

ParaState Writer::paraState(const QTextBlock& block) const
{
    const QTextBlockFormat f = block.blockFormat();
    ParaState p;
    const Qt::Alignment a = f.alignment() & Qt::AlignHorizontal_Mask;
    if (a & Qt::AlignHCenter)
        p.align = 1;
    else if (a & Qt::AlignRight)
        p.align = 2; // justified counts as left: the layout has no word for it
    const qreal left = f.leftMargin() + f.indent() * m_doc->indentWidth();
    p.left = twips(left);
    p.right = twips(f.rightMargin());
    p.bullet = block.textList() != nullptr;
    p.first = twips(firstLineIndent(f, p.bullet));
    return p;
}

// The reader's block format holds the file's twips as pixels.
ParaState Writer::paraState(const TextParagraph& t) const
{
    ParaState p;
    if (t.align == 1)
        p.align = 1;
    else if (t.align == 2)
        p.align = 2; // justified counts as left, as above
    p.left = twips(t.left / TwipsPerPixel);
    p.right = twips(t.right / TwipsPerPixel);
    p.bullet = t.bullet;
    p.first = twips(t.first / TwipsPerPixel);
    return p;
}

void Writer::beginParagraph(const ParaState& para, std::optional<ParaState>& previous)
{
    if (!previous || !(*previous == para)) {
        writeParagraphWords(para);
        m_fullNext = true;
    }
    if (para.bullet)
        m_body += "{\\pntext\\f1\\'b7\\tab}";
    m_delimit = false;
    previous = para;
}

// \pard resets every paragraph word, the bullet too, so a bullet paragraph
// after it opens a new list with the {\*\pn} group.
void Writer::writeParagraphWords(const ParaState& p)
{
    m_body += "\\pard";
    if (p.bullet)
        m_body += "{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}";
    if (p.align == 1)
        m_body += "\\qc";
    else if (p.align == 2)
        m_body += "\\qr";
    if (p.first)
        appendWord(m_body, "\\fi", p.first);
    if (p.left)
        appendWord(m_body, "\\li", p.left);
    if (p.right)
        appendWord(m_body, "\\ri", p.right);
}

void Writer::transition(const CharState& s)
{
    const CharState& c = m_char;
    const bool switchesOff = (c.bold && !s.bold) || (c.italic && !s.italic) ||
                             (c.underline && !s.underline) || (c.strike && !s.strike) ||
                             (c.color != 0 && s.color == 0);
    if (m_fullNext || switchesOff) {
        m_body += "\\plain";
        appendWord(m_body, "\\f", s.font);
        appendWord(m_body, "\\fs", s.halfPoints);
        if (s.color)
            appendWord(m_body, "\\cf", s.color);
        if (s.bold)
            m_body += "\\b";
        if (s.italic)
            m_body += "\\i";
        if (s.underline)
            m_body += "\\ul";
        if (s.strike)
            m_body += "\\strike";
    } else {
        if (s == c)
            return;
        if (s.font != c.font)
            appendWord(m_body, "\\f", s.font);
        if (s.halfPoints != c.halfPoints)
            appendWord(m_body, "\\fs", s.halfPoints);
        if (s.color != c.color)
            appendWord(m_body, "\\cf", s.color);
        if (s.bold && !c.bold)
            m_body += "\\b";
        if (s.italic && !c.italic)
            m_body += "\\i";
        if (s.underline && !c.underline)
            m_body += "\\ul";
        if (s.strike && !c.strike)
            m_body += "\\strike";
    }
    m_body += ' ';
    m_char = s;
    m_fullNext = false;
    m_delimit = false;
}

void Writer::breakParagraph(const ParaState& para)
{
    m_body += "\r\n\\par ";
    m_delimit = false;
    if (para.bullet)
        m_body += "{\\pntext\\f1\\'b7\\tab}";
}

// Code page bytes (or characters the code page holds as they are: below
// 0x80 and from 0xA0 to 0xFF) as the layout writes them: printable ones in
// runs, the rest one at a time.
template <typename Unit> void Writer::writeBytes(const Unit* p, qsizetype n)
{
    auto plain = [](unsigned b) {
        return b >= 0x20 && b <= 0x7F && b != '\\' && b != '{' && b != '}';
    };
    qsizetype i = 0;
    while (i < n) {
        qsizetype j = i;
        while (j < n && plain(unsigned(p[j])))
            ++j;
        if (j > i) {
            if (m_delimit)
                m_body += ' ';
            char* d = m_body.grow(j - i);
            for (qsizetype k = i; k < j; ++k)
                *d++ = char(p[k]);
            m_delimit = false;
            i = j;
            continue;
        }
        const auto b = static_cast<unsigned char>(p[i]);
        ++i;
        switch (b) {
        case '\\':
        case '{':
        case '}':
            m_body += '\\';
            m_body += char(b);
            m_delimit = false;
            break;
        case '\t':
            m_body += "\\tab";
            m_delimit = true;
            break;
        default: // below 0x20 or above 0x7F
            m_body += "\\'";
            m_body += kHex[b >> 4];
            m_body += kHex[b & 15];
            m_delimit = false;
        }
    }
}

// Characters without paragraph breaks or objects. Below 0x80 and from 0xA0
// the code page holds them as they are; the others (surrogate pairs among
// them) go through it.
void Writer::writeChars(QStringView text)
{
    // The characters written as they are, by a table: the loop below is the
    // writer's busiest.
    static constexpr auto kPlain = [] {
        std::array<bool, 128> t{};
        for (int c = 0x20; c <= 0x7F; ++c)
            t[size_t(c)] = c != '\\' && c != '{' && c != '}';
        return t;
    }();
    auto plain = [](char16_t c) { return c < 128 && kPlain[c]; };
    auto same = [](char16_t c) { return c < 0x80 || (c >= 0xA0 && c <= 0xFF); };
    const char16_t* p = text.utf16();
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        if (plain(p[i])) {
            // Scanned and copied at once, into room for the rest of the text.
            if (m_delimit)
                m_body += ' ';
            m_delimit = false;
            char* d = m_body.grow(n - i);
            qsizetype j = i;
            while (j < n && plain(p[j]))
                *d++ = char(p[j++]);
            m_body.shrink(n - j);
            i = j;
            continue;
        }
        qsizetype j = i;
        if (same(p[i])) {
            writeBytes(p + i, 1);
            ++i;
            continue;
        }
        while (j < n && !same(p[j]))
            ++j;
        const QByteArray bytes = ansi::encode(text.sliced(i, j - i));
        writeBytes(reinterpret_cast<const unsigned char*>(bytes.constData()), bytes.size());
        i = j;
    }
}

void Writer::writeText(QStringView text, const ParaState& para)
{
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (breaksParagraph(c) || isStructural(c)) {
            writeChars(text.sliced(start, i - start));
            start = i + 1;
            if (breaksParagraph(c))
                breakParagraph(para);
        }
    }
    writeChars(text.sliced(start));
}

QByteArray Writer::withHeader() const
{
    QByteArray bytes;
    ByteOutput out(bytes);
    out.reserve(m_body.size() + 512);
    header(out);
    out.append(m_body.view());
    return out.take();
}

void Writer::header(ByteOutput& h) const
{
    h += "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl";
    for (size_t i = 0; i < m_fonts.size(); ++i) {
        const Font& f = m_fonts[i];
        appendWord(h, "{\\f", int(i));
        h += "\\f";
        h += f.word;
        if (f.symbolCharset)
            h += "\\fcharset2";
        h += ' ';
        for (const char ch : ansi::encode(f.name)) {
            const auto b = static_cast<unsigned char>(ch);
            if (b < 0x20)
                continue;
            if (b > 0x7F) {
                h += "\\'";
                h += kHex[b >> 4];
                h += kHex[b & 15];
            } else {
                h += char(b);
            }
        }
        h += ";}";
    }
    h += "}\r\n{\\colortbl";
    for (const QRgb c : m_colors) {
        appendWord(h, "\\red", qRed(c));
        appendWord(h, "\\green", qGreen(c));
        appendWord(h, "\\blue", qBlue(c));
        h += ';';
    }
    h += "}\r\n\\deflang1033";
}

QByteArray Writer::run(int from, int to)
{
    m_body.reserve(qsizetype(qMax(0, to - from)) * 11 / 10 + 256);
    from = qMax(0, from);
    to = qMin(to, m_doc->characterCount());
    QTextBlock block = m_doc->findBlock(from);
    std::optional<ParaState> previous;
    for (; block.isValid(); block = block.next()) {
        const int blockStart = block.position();
        const int mark = blockStart + block.length() - 1; // the paragraph separator
        if (previous && blockStart >= to)
            break;
        const int segStart = qMax(from, blockStart);
        const int segEnd = qMin(to, mark);
        const ParaState para = paraState(block);
        beginParagraph(para, previous);

        bool wroteRun = false;
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            const int fStart = qMax(segStart, fragment.position());
            const int fEnd = qMin(segEnd, fragment.position() + fragment.length());
            if (fEnd <= fStart)
                continue;
            transition(charState(fragment));
            wroteRun = true;
            const QString text = fragment.text();
            writeText(QStringView(text).sliced(fStart - fragment.position(), fEnd - fStart), para);
        }
        if (!wroteRun) {
            // An empty paragraph still has the format new text would get.
            transition(computeCharState(block.charFormat()));
        }
        if (mark >= to)
            break; // cut before its mark: no \par
        m_body += "\r\n\\par ";
        m_delimit = false;
    }
    m_body += "}\r\n";
    return withHeader();
}

// As run() over the whole document the model stands for: every paragraph
// closed by \par.
QByteArray Writer::run(const TextModel& model, const TextStyles& styles)
{
    qsizetype size = 0;
    for (const TextParagraph& p : model.paragraphs)
        size += p.text.size() + 1;
    m_text = ++styles.textsWritten;
    // The fonts and colours in order of first use, as the text below uses
    // them, so that the header can go first and the bytes need no copy.
    for (const TextParagraph& p : model.paragraphs) {
        int start = 0;
        for (const TextRun& r : p.runs) {
            if (r.end > start)
                charState(styles, r.style);
            start = r.end;
        }
        if (start == 0)
            charState(styles, p.blockStyle);
    }
    m_body.reserve(size * 11 / 10 + 512);
    header(m_body);
    std::optional<ParaState> previous;
    for (const TextParagraph& p : model.paragraphs) {
        const ParaState para = paraState(p);
        beginParagraph(para, previous);
        int start = 0;
        for (const TextRun& r : p.runs) {
            if (r.end <= start)
                continue;
            transition(charState(styles, r.style));
            // A model's text holds no paragraph breaks or objects.
            writeChars(QStringView(p.text).sliced(start, r.end - start));
            start = r.end;
        }
        if (start == 0) {
            // An empty paragraph still has the format new text would get.
            transition(charState(styles, p.blockStyle));
        }
        m_body += "\r\n\\par ";
        m_delimit = false;
    }
    m_body += "}\r\n";
    return m_body.take();
}

} // namespace

QByteArray write(const QTextDocument& document)
{
    return write(document, 0, document.characterCount());
}

QByteArray write(const QTextDocument& document, int from, int to)
{
    return Writer(&document).run(from, to);
}

QByteArray write(const TextModel& model, const TextStyles& styles)
{
    return Writer(nullptr).run(model, styles);
}

} // namespace rtf
