// Writes a synthetic project of N topics whose texts are what the editor
// writes, about `kb` kilobytes each. Deterministic for the same arguments.
//
//   quillory-genproject N OUT.qlp [KB=10] [options]
//
// The default shape is a real project's: every topic's font table lists 3
// to 12 fonts (0 the editor's Arial, 1 Symbol, the others in order of first
// use, so that topics list them in different orders) and 2 to 16 colours,
// and the text holds about 6 markers per KB of every kind the builds
// translate: topic links with marks and windows, general links to context
// strings, anchors and other help files, macro links with context
// arguments, buttons, images, multimedia, anchors, region markers, and
// targets that nothing resolves.
//
//   --fonts MIN-MAX     fonts per topic table (3-12)
//   --colours MIN-MAX   colours per topic table (2-16)
//   --markers N         markers per KB (6)
//   --marker-topic M    one more topic, last, of M markers: topic links after
//                       hotspot text, bare general links and anchors, four to
//                       a paragraph
//   --uniform           the old easy shape: one font and colour table for
//                       every topic, under one marker per KB

#include "document/project.h"
#include "document/projectfile.h"

#include <QCoreApplication>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

namespace
{

struct Rng {
    quint32 s;
    quint32 next() { return s = s * 1664525u + 1013904223u; }
    int below(int n) { return int((next() >> 8) % quint32(n)); }
    int between(int lo, int hi) { return lo + below(hi - lo + 1); }
    bool chance(int percent) { return below(100) < percent; }
};

const char* const kWords[] = {
    "help",      "topic",   "window",   "the",   "project", "click", "select",   "menu",
    "file",      "open",    "save",     "a",     "to",      "and",   "of",       "button",
    "dialog",    "text",    "format",   "build", "compile", "index", "keyword",  "contents",
    "author",    "page",    "link",     "image", "with",    "for",   "caf\\'e9", "r\\'e9sum\\'e9",
    "na\\'efve", "options", "settings", "print", "view"};

QByteArray paragraphText(Rng& rng, int words)
{
    QByteArray out;
    for (int i = 0; i < words; ++i) {
        if (i)
            out += ' ';
        out += kWords[rng.below(int(std::size(kWords)))];
    }
    return out;
}

// The shape the benchmarks first used: the same tables in every topic.
QByteArray uniformTopicRtf(Rng& rng, int topicCount, int targetBytes)
{
    QByteArray rtf =
        "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl{\\f0\\fswiss Arial;}{\\f1\\froman\\fcharset2 "
        "Symbol;}{\\f2\\fmodern Courier New;}{\\f3\\froman Times New Roman;}}\r\n"
        "{\\colortbl\\red0\\green0\\blue0;\\red255\\green0\\blue0;\\red0\\green128\\blue0;"
        "\\red0\\green0\\blue255;}\r\n"
        "\\deflang1033\\pard\\plain\\f0\\fs28\\b ";
    rtf += paragraphText(rng, 4);
    while (rtf.size() < targetBytes) {
        switch (rng.below(5)) {
        case 0: // bullets
            rtf +=
                "\r\n\\par \\pard{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}\\fi-200\\li200"
                "{\\pntext\\f1\\'b7\\tab}\\plain\\f0\\fs22 ";
            rtf += paragraphText(rng, 8);
            for (int i = rng.below(3); i >= 0; --i)
                rtf += "\r\n\\par {\\pntext\\f1\\'b7\\tab}" + paragraphText(rng, 8);
            break;
        case 1: // a hotspot in the highlight colour
            rtf += "\r\n\\par \\pard\\plain\\f0\\fs22 See \\plain\\f0\\fs22\\cf1 [href=" +
                   QByteArray::number((rng.below(topicCount) + 1) * 10) + "]\\plain\\f0\\fs22  " +
                   paragraphText(rng, 3) +
                   " \\plain\\f0\\fs22\\cf1 "
                   "[end]\\plain\\f0\\fs22  " +
                   paragraphText(rng, 10);
            break;
        case 2: // centred heading
            rtf += "\r\n\\par \\pard\\qc\\plain\\f3\\fs24\\i " + paragraphText(rng, 5);
            break;
        default: // body text with a bold run and an underlined run
            rtf += "\r\n\\par \\pard\\plain\\f0\\fs22 " + paragraphText(rng, 20) + " \\b " +
                   paragraphText(rng, 3) + "\\plain\\f0\\fs22  " + paragraphText(rng, 15) +
                   " \\ul " + paragraphText(rng, 2) + "\\plain\\f0\\fs22  " +
                   paragraphText(rng, 10);
            break;
        }
    }
    rtf += "\r\n\\par }\r\n";
    return rtf;
}

// Fonts an author picks beyond the editor's Arial and the bullets' Symbol:
// name and family word as the editor writes them.
struct Font {
    const char* name;
    const char* word;
    bool symbol;
};
const Font kArial{"Arial", "swiss", false};
const Font kSymbol{"Symbol", "roman", true};
const Font kFonts[] = {{"Courier New", "modern", false},  {"Times New Roman", "roman", false},
                       {"Verdana", "swiss", false},       {"Tahoma", "swiss", false},
                       {"Georgia", "roman", false},       {"Comic Sans MS", "script", false},
                       {"Consolas", "modern", false},     {"Wingdings", "nil", true},
                       {"Garamond", "roman", false},      {"Lucida Console", "modern", false},
                       {"Segoe UI", "swiss", false},      {"Book Antiqua", "roman", false},
                       {"MS Sans Serif", "swiss", false}, {"Caf\\'e9 Display", "decor", false}};

// Colours as 0xRRGGBB.
using Rgb = quint32;
constexpr Rgb qRgb(int r, int g, int b)
{
    return Rgb(r) << 16 | Rgb(g) << 8 | Rgb(b);
}
int qRed(Rgb c)
{
    return int(c >> 16 & 255);
}
int qGreen(Rgb c)
{
    return int(c >> 8 & 255);
}
int qBlue(Rgb c)
{
    return int(c & 255);
}

const Rgb kGreen = qRgb(0, 128, 0);  // hotspot text
const Rgb kMarkup = qRgb(255, 0, 0); // the markup highlight colour
// Text colours: the 16-colour palette without black and the two colours
// that markers bring, and one the author mixed.
const Rgb kColours[] = {qRgb(128, 0, 0),     qRgb(128, 128, 0), qRgb(0, 0, 128),
                        qRgb(128, 0, 128),   qRgb(0, 128, 128), qRgb(128, 128, 128),
                        qRgb(192, 192, 192), qRgb(0, 255, 0),   qRgb(255, 255, 0),
                        qRgb(0, 0, 255),     qRgb(255, 0, 255), qRgb(0, 255, 255),
                        qRgb(255, 255, 255), qRgb(255, 128, 0)};

const int kHalfPoints[] = {16, 20, 22, 22, 22, 24, 28, 32};

struct Options {
    int kb = 10;
    bool uniform = false;
    int fontsMin = 3, fontsMax = 12;
    int coloursMin = 2, coloursMax = 16;
    int markersPerKb = 6;
    int markerTopic = 0;
};

// What the project offers as link targets.
struct Targets {
    int count = 0;                    // topics; IDs are 10, 20, ...
    std::vector<QByteArray> contexts; // context string by position
    static qint32 id(int position) { return (position + 1) * 10; }
    // Anchors "t<ID>a0" .. "t<ID>a3" stand in every realistic topic.
    static QByteArray anchor(int position, int k)
    {
        return "t" + QByteArray::number(id(position)) + "a" + QByteArray::number(k);
    }
};

// A context string as an author gives it: mostly the default one, some
// chosen names, a few holding ">" or "]".
QByteArray contextFor(Rng& rng, int position)
{
    const QByteArray n = QByteArray::number(Targets::id(position));
    switch (rng.below(20)) {
    case 0:
    case 1:
    case 2:
        return "topic_" + n + "_" + kWords[rng.below(12)];
    case 3:
        return rng.chance(50) ? "faq>" + n : "list]" + n;
    default:
        return defaultContextString(Targets::id(position));
    }
}

// Writes a topic as the editor's RTF writer would: runs as transitions of
// the character state, \pard and paragraph words when the paragraph
// changes, the font and colour tables in order of first use.
class EditorText
{
public:
    struct Char {
        int font = 0; // position in kFonts + 2, or 0 (Arial), 1 (Symbol)
        int half = 22;
        Rgb colour = 0;
        bool bold = false, italic = false, underline = false, strike = false;
        bool operator==(const Char&) const = default;
    };
    struct Para {
        int align = 0; // 0 left, 1 centre, 2 right
        int first = 0, left = 0;
        bool bullet = false;
        bool operator==(const Para&) const = default;
    };

    void paragraph(const Para& p)
    {
        if (m_started)
            m_body += "\r\n\\par ";
        m_started = true;
        if (!m_para || !(*m_para == p)) {
            m_body += "\\pard";
            if (p.bullet)
                m_body += "{\\*\\pn\\pnlvlblt\\pnf1\\pnindent0{\\pntxtb\\'b7}}";
            if (p.align == 1)
                m_body += "\\qc";
            else if (p.align == 2)
                m_body += "\\qr";
            if (p.first)
                m_body += "\\fi" + QByteArray::number(p.first);
            if (p.left)
                m_body += "\\li" + QByteArray::number(p.left);
            m_fullNext = true;
        }
        if (p.bullet)
            m_body += "{\\pntext\\f1\\'b7\\tab}";
        m_para = p;
    }

    void run(const Char& s, QByteArrayView text)
    {
        const Char& c = m_char;
        const int font = fontNumber(s.font);
        const int colour = colourNumber(s.colour);
        const bool switchesOff = (c.bold && !s.bold) || (c.italic && !s.italic) ||
                                 (c.underline && !s.underline) || (c.strike && !s.strike) ||
                                 (c.colour != 0 && s.colour == 0);
        if (m_fullNext || switchesOff) {
            m_body += "\\plain\\f" + QByteArray::number(font) + "\\fs" + QByteArray::number(s.half);
            if (colour)
                m_body += "\\cf" + QByteArray::number(colour);
            if (s.bold)
                m_body += "\\b";
            if (s.italic)
                m_body += "\\i";
            if (s.underline)
                m_body += "\\ul";
            if (s.strike)
                m_body += "\\strike";
            m_body += ' ';
        } else if (!(s == c)) {
            if (s.font != c.font)
                m_body += "\\f" + QByteArray::number(font);
            if (s.half != c.half)
                m_body += "\\fs" + QByteArray::number(s.half);
            if (s.colour != c.colour)
                m_body += "\\cf" + QByteArray::number(colour);
            if (s.bold && !c.bold)
                m_body += "\\b";
            if (s.italic && !c.italic)
                m_body += "\\i";
            if (s.underline && !c.underline)
                m_body += "\\ul";
            if (s.strike && !c.strike)
                m_body += "\\strike";
            m_body += ' ';
        }
        m_char = s;
        m_fullNext = false;
        m_body += text;
    }

    qsizetype size() const { return m_body.size(); }
    bool uses(int font) const
    {
        return std::find(m_fonts.begin(), m_fonts.end(), font) != m_fonts.end();
    }

    QByteArray document() const
    {
        QByteArray h = "{\\rtf1\\ansi\\deff0\\deftab720{\\fonttbl";
        for (size_t i = 0; i < m_fonts.size(); ++i) {
            const Font& f = m_fonts[i] == 0   ? kArial
                            : m_fonts[i] == 1 ? kSymbol
                                              : kFonts[m_fonts[i] - 2];
            h += "{\\f" + QByteArray::number(qsizetype(i)) + "\\f" + f.word;
            if (f.symbol)
                h += "\\fcharset2";
            h += ' ' + QByteArray(f.name) + ";}";
        }
        h += "}\r\n{\\colortbl";
        for (const Rgb c : m_colours)
            h += "\\red" + QByteArray::number(qRed(c)) + "\\green" + QByteArray::number(qGreen(c)) +
                 "\\blue" + QByteArray::number(qBlue(c)) + ';';
        return h + "}\r\n\\deflang1033" + m_body + "\r\n\\par }\r\n";
    }

private:
    int fontNumber(int font)
    {
        const auto it = std::find(m_fonts.begin(), m_fonts.end(), font);
        if (it != m_fonts.end())
            return int(it - m_fonts.begin());
        m_fonts.push_back(font);
        return int(m_fonts.size()) - 1;
    }
    int colourNumber(Rgb colour)
    {
        const auto it = std::find(m_colours.begin(), m_colours.end(), colour);
        if (it != m_colours.end())
            return int(it - m_colours.begin());
        m_colours.push_back(colour);
        return int(m_colours.size()) - 1;
    }

    QByteArray m_body;
    Char m_char;
    std::optional<Para> m_para;
    bool m_started = false;
    bool m_fullNext = true;
    std::vector<int> m_fonts{0, 1};
    std::vector<Rgb> m_colours{0};
};

// One realistic topic: headings, body paragraphs with formatted runs in the
// topic's own fonts and colours, bullet lists, and markers at the density
// asked for.
class RealisticTopic
{
public:
    RealisticTopic(Rng& rng, const Options& options, const Targets& targets, int position)
        : m_rng(rng), m_targets(targets), m_position(position), m_perKb(options.markersPerKb)
    {
        // The fonts and colours this topic's author uses, in a random order.
        std::vector<int> fonts;
        for (int f = 0; f < int(std::size(kFonts)); ++f)
            fonts.push_back(f + 2);
        shuffle(fonts);
        fonts.resize(size_t(
            std::clamp(rng.between(options.fontsMin, options.fontsMax) - 2, 0, int(fonts.size()))));
        m_fonts = fonts;
        std::vector<Rgb> colours(std::begin(kColours), std::end(kColours));
        shuffle(colours);
        // Black, and the hotspot and markup colours that markers bring, count too.
        colours.resize(size_t(std::clamp(rng.between(options.coloursMin, options.coloursMax) - 3, 0,
                                         int(colours.size()))));
        m_colours = colours;
    }

    QByteArray rtf(int targetBytes)
    {
        // Title paragraph, often the non-scrolling region.
        m_text.paragraph({});
        m_text.run({0, 28, 0, true}, paragraphText(m_rng, 4));
        if (m_rng.chance(30))
            m_text.run({0, 16, kMarkup}, m_rng.chance(80) ? "[endstatic]" : "[keepn]");
        while (m_text.size() < targetBytes) {
            switch (m_rng.below(6)) {
            case 0:
                bullets();
                break;
            case 1:
                heading();
                break;
            default:
                body();
            }
        }
        // Every font and colour chosen appears at least once.
        for (const int f : m_fonts) {
            if (!m_text.uses(f)) {
                m_text.paragraph({});
                m_text.run({f, 20}, paragraphText(m_rng, 3));
            }
        }
        for (const Rgb c : m_colours) {
            m_text.paragraph({});
            m_text.run({0, 22, c}, paragraphText(m_rng, 2));
        }
        return m_text.document();
    }

private:
    template <typename T> void shuffle(std::vector<T>& v)
    {
        for (size_t i = v.size(); i > 1; --i)
            std::swap(v[i - 1], v[size_t(m_rng.below(int(i)))]);
    }

    int someFont()
    {
        return m_fonts.empty() || m_rng.chance(60)
                   ? 0
                   : m_fonts[size_t(m_rng.below(int(m_fonts.size())))];
    }
    Rgb someColour()
    {
        return m_colours.empty() ? 0 : m_colours[size_t(m_rng.below(int(m_colours.size())))];
    }

    // Words in the paragraph's base state, then the markers that fall due
    // for the text written so far: a few at most, since markers are text too
    // and a density past what their own length allows is never reached.
    void words(const EditorText::Char& base, int count)
    {
        m_text.run(base, ' ' + paragraphText(m_rng, count));
        for (int i = 0; i < 8 && m_markers < m_text.size() * m_perKb / 1024; ++i) {
            ++m_markers;
            marker(base);
            m_text.run(base, ' ' + paragraphText(m_rng, 1));
        }
    }

    void heading()
    {
        m_text.paragraph({m_rng.chance(70) ? 1 : 2});
        EditorText::Char c{someFont(), 24, 0, false, m_rng.chance(50), false};
        m_text.run(c, paragraphText(m_rng, 5));
    }

    void bullets()
    {
        const EditorText::Char base{0, 22};
        m_text.paragraph({0, -200, 200, true});
        m_text.run(base, paragraphText(m_rng, 3));
        words(base, 6);
        for (int i = m_rng.below(4); i >= 0; --i) {
            m_text.paragraph({0, -200, 200, true});
            m_text.run(base, paragraphText(m_rng, 2));
            words(base, 6);
        }
    }

    void body()
    {
        EditorText::Para p;
        if (m_rng.chance(10))
            p.left = 720; // an indented paragraph
        m_text.paragraph(p);
        EditorText::Char base{0, kHalfPoints[m_rng.below(int(std::size(kHalfPoints)))]};
        m_text.run(base, paragraphText(m_rng, 3));
        for (int piece = m_rng.between(3, 7); piece > 0; --piece) {
            words(base, m_rng.between(4, 14));
            EditorText::Char styled = base;
            switch (m_rng.below(6)) {
            case 0:
                styled.bold = true;
                break;
            case 1:
                styled.italic = true;
                break;
            case 2:
                styled.underline = true; // an underlined word that is no hotspot
                break;
            case 3:
                styled.font = someFont();
                break;
            case 4:
                styled.colour = someColour();
                break;
            default:
                styled.font = someFont();
                styled.bold = true;
                styled.colour = someColour();
            }
            m_text.run(styled, ' ' + paragraphText(m_rng, m_rng.between(1, 3)));
        }
    }

    QByteArray topicId()
    {
        if (m_rng.chance(4))
            return QByteArray::number(Targets::id(m_rng.below(m_targets.count)) + 5); // none has it
        return QByteArray::number(Targets::id(m_rng.below(m_targets.count)));
    }
    QByteArray context() { return m_targets.contexts[size_t(m_rng.below(m_targets.count))]; }
    QByteArray anchor() { return Targets::anchor(m_rng.below(m_targets.count), m_rng.below(4)); }
    // A context string the link markup can hold (no ">" or "]").
    QByteArray linkable()
    {
        const QByteArray c = context();
        return c.contains('>') || c.contains(']') ? anchor() : c;
    }
    QByteArray mark()
    {
        const int r = m_rng.below(10);
        return r == 0 ? "*" : r == 1 ? "%" : "";
    }
    QByteArray window()
    {
        const int r = m_rng.below(10);
        return r == 0 ? ">main" : r == 1 ? ">proc4" : "";
    }

    // Hotspot text and its marker as link insertion leaves them.
    void hotspot(const EditorText::Char& base, const QByteArray& markup, const QByteArray& mark,
                 bool popup)
    {
        EditorText::Char hot = base;
        if (popup)
            hot.underline = true;
        else
            hot.strike = true;
        if (mark.isEmpty())
            hot.colour = kGreen;
        m_text.run(base, " ");
        m_text.run(hot, paragraphText(m_rng, m_rng.between(1, 3)));
        EditorText::Char marker = hot;
        marker.underline = marker.strike = false;
        marker.colour = kMarkup;
        m_text.run(marker, markup);
    }
    void bare(const EditorText::Char& base, const QByteArray& markup)
    {
        EditorText::Char marker = base;
        marker.colour = kMarkup;
        m_text.run(base, " ");
        m_text.run(marker, markup);
    }

    void marker(const EditorText::Char& base)
    {
        const int kind = m_rng.below(100);
        const bool popup = m_rng.chance(30);
        if (kind < 28) {
            const QByteArray m = mark();
            hotspot(base, "[href=" + m + topicId() + window() + "]", m, popup);
        } else if (kind < 44) {
            const QByteArray m = mark();
            QByteArray target;
            switch (m_rng.below(5)) {
            case 0:
                target = anchor();
                break;
            case 1:
                target = linkable() + "@other.hlp";
                break;
            case 2:
                target = "nosuch" + QByteArray::number(m_rng.below(1000)); // unresolved
                break;
            default:
                target = linkable();
            }
            hotspot(base, "[link=" + m + target + window() + "]", m, popup);
        } else if (kind < 56) {
            static const char* const macros[] = {
                "!JumpId(main.hlp, %1);", "!JI(`',%1);",
                "!PopupId(, %1);",        "!PI(x.hlp>win, %1);",
                "!JI(`other.hlp',%1);",   "!JC(other.hlp, %2);",
                "!JumpContext(%2);",      "!ExecFile(notepad.exe, readme.txt);",
                "!Back();Search();"};
            QByteArray target = macros[m_rng.below(int(std::size(macros)))];
            target.replace("%1", linkable()).replace("%2", topicId());
            hotspot(base, "[link=" + target + "]", QByteArray(), false);
        } else if (kind < 63) {
            bare(base, "[link=" + linkable() + "]");
        } else if (kind < 74) {
            // Each topic holds its four anchors; a few more hold ">".
            const QByteArray name = m_anchors < 4      ? Targets::anchor(m_position, m_anchors++)
                                    : m_rng.chance(20) ? "step>" + QByteArray::number(m_anchors++)
                                                       : "s" + QByteArray::number(m_anchors++);
            bare(base, "[#=" + name + "]");
        } else if (kind < 84) {
            static const char* const buttons[] = {"\\{button Home, JI(`',%1)\\}",
                                                  "\\{button Contents, Contents();\\}",
                                                  "\\{button Notes, PopupId(`', %1);\\}",
                                                  "\\{button Run, ExecFile(notepad.exe, a.txt)\\}"};
            QByteArray b = buttons[m_rng.below(int(std::size(buttons)))];
            bare(base, b.replace("%1", linkable()));
        } else if (kind < 95) {
            static const char* const images[] = {"\\{bmc pic%1.bmp\\}", "\\{bmlt arrow.bmp\\}",
                                                 "\\{bmr img\\\\diagram%1.shg\\}",
                                                 "\\{bml logo.wmf\\}"};
            QByteArray i = images[m_rng.below(int(std::size(images)))];
            bare(base, i.replace("%1", QByteArray::number(m_rng.below(50))));
        } else {
            bare(base, m_rng.chance(50) ? "\\{mci movie.avi\\}" : "\\{mci_left PLAY, clip.avi\\}");
        }
    }

    Rng& m_rng;
    const Targets& m_targets;
    const int m_position;
    const int m_perKb;
    std::vector<int> m_fonts;
    std::vector<Rgb> m_colours;
    EditorText m_text;
    qsizetype m_markers = 0;
    int m_anchors = 0;
};

// One topic of `markers` markers, four to a paragraph: a jump hotspot with
// its topic link, a bare general link, an anchor and a pop-up hotspot with a
// link to an anchor of the same topic.
QByteArray markerTopic(const Targets& targets, int markers)
{
    EditorText text;
    const EditorText::Char base{0, 22};
    EditorText::Char jump = base, popup = base, markup = base;
    jump.strike = true;
    jump.colour = popup.colour = kGreen;
    popup.underline = true;
    markup.colour = kMarkup;
    text.paragraph({});
    text.run({0, 28, 0, true}, "Many links");
    for (int i = 0; i < markers; ++i) {
        if (i % 4 == 0) {
            text.paragraph({});
            text.run(base, "See");
        }
        const QByteArray n = QByteArray::number(i);
        text.run(base, " ");
        switch (i % 4) {
        case 0:
            text.run(jump, "topic " + n);
            text.run(markup, "[href=" + QByteArray::number(Targets::id(i % targets.count)) + "]");
            break;
        case 1:
            text.run(markup, "[link=" + targets.contexts[size_t(i % targets.count)] + "]");
            break;
        case 2:
            text.run(markup, "[#=m" + n + "]");
            break;
        default:
            text.run(popup, "note " + n);
            text.run(markup, "[link=m" + QByteArray::number(i - 1) + "]");
        }
        text.run(base, " and more");
    }
    return text.document();
}

bool range(const QString& text, int& lo, int& hi)
{
    const QStringList parts = text.split(QLatin1Char('-'));
    bool ok1 = false, ok2 = false;
    lo = parts.value(0).toInt(&ok1);
    hi = parts.size() > 1 ? parts[1].toInt(&ok2) : lo;
    return ok1 && (parts.size() == 1 || ok2) && lo <= hi && parts.size() <= 2;
}

int usage()
{
    std::fputs("usage: quillory-genproject N OUT.qlp [KB=10] [--fonts MIN-MAX] "
               "[--colours MIN-MAX] [--markers PER_KB] [--marker-topic M] [--uniform]\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    Options options;
    QStringList positional;
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const QString value = args.value(i + 1);
        bool ok = true;
        if (a == QLatin1String("--uniform")) {
            options.uniform = true;
            continue;
        }
        if (a == QLatin1String("--fonts"))
            ok = range(value, options.fontsMin, options.fontsMax) && options.fontsMin >= 2;
        else if (a == QLatin1String("--colours"))
            ok = range(value, options.coloursMin, options.coloursMax) && options.coloursMin >= 1;
        else if (a == QLatin1String("--markers"))
            options.markersPerKb = value.toInt(&ok);
        else if (a == QLatin1String("--marker-topic"))
            options.markerTopic = value.toInt(&ok);
        else if (a.startsWith(QLatin1String("--")))
            return usage();
        else {
            positional << a;
            continue;
        }
        if (!ok || i + 1 >= args.size())
            return usage();
        ++i;
    }
    if (positional.size() < 2 || positional.size() > 3)
        return usage();
    bool ok = false;
    const int count = positional[0].toInt(&ok);
    if (!ok || count < 1)
        return usage();
    if (positional.size() > 2)
        options.kb = positional[2].toInt();

    TProjectData project;
    project.HelpTitle = "Synthetic Help";
    project.HelpFile = "synthetic.hlp";
    project.ConfigMacros = {"BrowseButtons()"};
    project.WindowDefs = {"main=\"Synthetic Help\",(0,0,1023,1023),0,,,f2"};
    if (!options.uniform)
        project.WindowDefs.append("proc4=\"Procedures\",(653,102,360,600),0,,,f3");
    project.Compress = true;
    Rng rng{quint32(count)};
    Targets targets;
    targets.count = count;
    for (int i = 0; i < count; ++i)
        targets.contexts.push_back(options.uniform ? defaultContextString(Targets::id(i))
                                                   : contextFor(rng, i));
    for (int i = 0; i < count; ++i) {
        auto t = std::make_unique<TTopic>();
        t->SetNumber(Targets::id(i));
        t->ContextString = targets.contexts[size_t(i)];
        t->Title = "Topic " + QByteArray::number(i + 1) + " " + paragraphText(rng, 3);
        t->Keywords = paragraphText(rng, 2).replace(' ', ';');
        t->BrowseSeq = "main:" + QByteArray::number(i + 1).rightJustified(5, '0');
        if (options.uniform) {
            t->Text = uniformTopicRtf(rng, count, options.kb * 1024);
        } else {
            if (rng.chance(10))
                t->Window = "proc4";
            if (rng.chance(5))
                t->EntryMacro = "CloseSecondarys()";
            if (rng.chance(5))
                t->BuildTag = "FULL";
            if (rng.chance(10))
                t->AKeywords = "a_" + QByteArray::number(i);
            RealisticTopic topic(rng, options, targets, i);
            t->Text = topic.rtf(options.kb * 1024);
        }
        project.Topics.Add(std::move(t));
    }
    if (options.markerTopic > 0) {
        auto t = std::make_unique<TTopic>();
        t->SetNumber(Targets::id(count));
        t->ContextString = defaultContextString(t->Number);
        t->Title = "Many links";
        t->Keywords = "links";
        t->Text = markerTopic(targets, options.markerTopic);
        project.Topics.Add(std::move(t));
    }
    if (const QString error = writeProjectFile(positional[1], project); !error.isEmpty()) {
        std::fputs(qPrintable(error + QLatin1Char('\n')), stderr);
        return 1;
    }
    return 0;
}
