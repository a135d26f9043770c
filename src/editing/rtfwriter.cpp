#include "editing/rtfwriter.h"

#include "editing/rtfcommon.h"
#include "platform/ansicodec.h"

#include <QHash>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextList>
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

void appendNumber(QByteArray& out, int n)
{
    char buf[16];
    int len = 0;
    unsigned u = n < 0 ? 0u - unsigned(n) : unsigned(n);
    do {
        buf[len++] = char('0' + u % 10);
        u /= 10;
    } while (u);
    if (n < 0)
        out += '-';
    while (len)
        out += buf[--len];
}

void appendWord(QByteArray& out, const char* word, int n)
{
    out += word;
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
    explicit Writer(const QTextDocument& doc) : m_doc(doc), m_default(doc.defaultFont())
    {
        m_fonts.push_back({BaseFamily, "swiss", false});
        m_fontIndex.insert(BaseFamily.toLower(), 0);
        m_fonts.push_back({QStringLiteral("Symbol"), "roman", true});
        m_fontIndex.insert(QStringLiteral("symbol"), 1);
        m_colors.push_back(0);
    }

    QByteArray run(int from, int to);

private:
    struct Font {
        QString name;
        QByteArray word;
        bool symbolCharset;
    };

    const CharState& charState(const QTextFragment& fragment);
    CharState computeCharState(const QTextCharFormat& format);
    ParaState paraState(const QTextBlock& block) const;
    int fontIndex(const QString& family, const QTextCharFormat& format);
    int colorIndex(QRgb rgb);

    void writeParagraphWords(const ParaState& p);
    void transition(const CharState& s);
    void writeText(QStringView text, const ParaState& para);
    void breakParagraph(const ParaState& para);
    QByteArray header() const;

    const QTextDocument& m_doc;
    const QFont m_default;
    std::vector<Font> m_fonts;
    QHash<QString, int> m_fontIndex;
    std::vector<QRgb> m_colors;
    QHash<QRgb, int> m_colorIndex;
    std::vector<std::optional<CharState>> m_byFormat;
    QByteArray m_body;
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

int Writer::fontIndex(const QString& rawFamily, const QTextCharFormat& format)
{
    QString family = tableName(rawFamily);
    if (family.isEmpty())
        family = BaseFamily;
    const QString key = family.toLower();
    if (const auto it = m_fontIndex.constFind(key); it != m_fontIndex.cend())
        return *it;
    const QStringList entry = fontTableEntry(format);
    const bool symbol = entry.size() == 3 && entry[2] == QLatin1String("2") &&
                        entry[0].compare(family, Qt::CaseInsensitive) == 0;
    m_fonts.push_back({family, familyWord(family, format), symbol});
    const int index = int(m_fonts.size()) - 1;
    m_fontIndex.insert(key, index);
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
    const CharAttributes a = charAttributes(f, m_default);
    CharState s;
    s.font = fontIndex(a.family, f);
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
    const qreal left = f.leftMargin() + f.indent() * m_doc.indentWidth();
    p.left = twips(left);
    p.right = twips(f.rightMargin());
    p.bullet = block.textList() != nullptr;
    p.first = twips(firstLineIndent(f, p.bullet));
    return p;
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

void Writer::writeText(QStringView text, const ParaState& para)
{
    qsizetype start = 0;
    auto flush = [&](qsizetype end) {
        if (end <= start)
            return;
        const QByteArray bytes = ansi::encode(text.sliced(start, end - start));
        for (const char ch : bytes) {
            const auto b = static_cast<unsigned char>(ch);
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
            default:
                if (b < 0x20 || b > 0x7F) {
                    m_body += "\\'";
                    m_body += kHex[b >> 4];
                    m_body += kHex[b & 15];
                    m_delimit = false;
                } else {
                    if (m_delimit)
                        m_body += ' ';
                    m_body += char(b);
                    m_delimit = false;
                }
            }
        }
    };
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (breaksParagraph(c) || isStructural(c)) {
            flush(i);
            start = i + 1;
            if (breaksParagraph(c))
                breakParagraph(para);
        }
    }
    flush(text.size());
}

QByteArray Writer::header() const
{
    QByteArray h = "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl";
    for (size_t i = 0; i < m_fonts.size(); ++i) {
        const Font& f = m_fonts[i];
        appendWord(h, "{\\f", int(i));
        h += "\\f" + f.word;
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
    return h;
}

QByteArray Writer::run(int from, int to)
{
    m_body.reserve(qsizetype(qMax(0, to - from)) * 11 / 10 + 256);
    from = qMax(0, from);
    to = qMin(to, m_doc.characterCount());
    QTextBlock block = m_doc.findBlock(from);
    std::optional<ParaState> previous;
    for (; block.isValid(); block = block.next()) {
        const int blockStart = block.position();
        const int mark = blockStart + block.length() - 1; // the paragraph separator
        if (previous && blockStart >= to)
            break;
        const int segStart = qMax(from, blockStart);
        const int segEnd = qMin(to, mark);
        const ParaState para = paraState(block);
        if (!previous || !(*previous == para)) {
            writeParagraphWords(para);
            m_fullNext = true;
        }
        if (para.bullet)
            m_body += "{\\pntext\\f1\\'b7\\tab}";
        m_delimit = false;
        previous = para;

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
    return header() + m_body;
}

} // namespace

QByteArray write(const QTextDocument& document)
{
    return write(document, 0, document.characterCount());
}

QByteArray write(const QTextDocument& document, int from, int to)
{
    return Writer(document).run(from, to);
}

} // namespace rtf
