/*
 * Reads RTF, or plain text when the bytes don't start with "{\rtf", into a QTextDocument or into
 * TextModel paragraphs. readRtf splits the bytes into groups, control words, hex escapes and runs
 * of text. A stack of State copies gives each group its own destination and character and
 * paragraph properties. controlWord sends each word to the font, colour or list tables or to
 * bodyWord. Text waits in a buffer that flush() writes as one run per change of look, and
 * closeParagraph() then sets the block's format and list. In a help reading, footnotes become
 * whatever text the handler returns, and \page hands over to a new document or model through a
 * callback.
 */
#include "editing/rtfreader.h"

#include "editing/rtfcommon.h"
#include "platform/ansicodec.h"
#include "platform/bytescan.h"

#include <QHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextList>
#include <algorithm>
#include <array>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace rtf
{
namespace
{

// Declared ahead because pageBreak prepares each new page's document the same way readInto and
// readHelp prepare the first.
void prepare(QTextDocument* doc);

// Groups nested deeper than this share their parent's state: enough for any
// real document, and it keeps a hostile one from growing the stack.
constexpr int kMaxDepth = 256;
// The tables need no limit of their own: every entry costs input bytes, so
// they grow with the input, and a cut table would lose what the writer wrote.
constexpr int kMaxTwips = 31680; // 22 inches
// closeParagraph starts a fresh QTextList after this many bullet items: 130 bullet paragraphs in a
// row become lists of 64, 64 and 2.
constexpr int kMaxListItems = 64;

// ---------------------------------------------------------------- the words

enum class W : quint8 {
    // destinations
    FontTable,
    ColorTable,
    ListTable,
    ListOverrideTable,
    Pn,
    PnText,
    ListText,
    // Every kind declared before Skip is a destination; controlWord relies on this order, because
    // a \* before any kind above Skip skips the group.
    Skip,
    // paragraphs and breaks
    Par,
    Line,
    Pard,
    Ql,
    Qc,
    Qr,
    Qj,
    Li,
    Ri,
    Fi,
    Ls,
    Ilvl,
    Cell,
    Row,
    // bullets and lists
    PnLvlBlt,
    PnNumbered,
    List,
    ListLevel,
    LevelNfc,
    ListId,
    // characters
    Plain,
    F,
    Fs,
    Cf,
    B,
    I,
    Ul,
    UlNone,
    Strike,
    Uc,
    U,
    Bin,
    // font and colour tables
    Deff,
    FamilyWord,
    FCharset,
    Red,
    Green,
    Blue,
    // characters written as words
    Tab,
    EmDash,
    EnDash,
    Bullet,
    LQuote,
    RQuote,
    LDblQuote,
    RDblQuote,
    Space,
    // words that only WinHelp topic files give a meaning of their own
    Hidden,
    KeepN,
    Page,
    Uldb,
};

// One entry of the word table; several spellings share one kind (\li and \lin both give Li), and
// only FamilyWord entries set text, which the font table keeps as the font's family word.
struct WordInfo {
    W kind;
    const char* text = nullptr; // FamilyWord: the word; characters: the UTF-8 text
};

// The names are string literals, so the string_view keys point to static storage and stay valid in
// both this map and WordTable's slots.
const std::unordered_map<std::string_view, WordInfo>& words()
{
    // Built once, on the first call; C++ makes this initialisation of a function-local static
    // thread-safe.
    static const std::unordered_map<std::string_view, WordInfo> table = [] {
        // Some words are read as others: \sect ends a paragraph like \par, \qd justifies like \qj,
        // and the nested cell and row words act as the plain ones.
        std::unordered_map<std::string_view, WordInfo> t = {
            {"fonttbl", {W::FontTable}},
            {"colortbl", {W::ColorTable}},
            {"listtable", {W::ListTable}},
            {"listoverridetable", {W::ListOverrideTable}},
            {"pn", {W::Pn}},
            {"pntext", {W::PnText}},
            {"listtext", {W::ListText}},
            {"par", {W::Par}},
            {"line", {W::Line}},
            {"page", {W::Page}},
            {"v", {W::Hidden}},
            {"keepn", {W::KeepN}},
            {"sect", {W::Par}},
            {"pard", {W::Pard}},
            {"ql", {W::Ql}},
            {"qc", {W::Qc}},
            {"qr", {W::Qr}},
            {"qj", {W::Qj}},
            {"qd", {W::Qj}},
            {"li", {W::Li}},
            {"lin", {W::Li}},
            {"ri", {W::Ri}},
            {"rin", {W::Ri}},
            {"fi", {W::Fi}},
            {"ls", {W::Ls}},
            {"ilvl", {W::Ilvl}},
            {"cell", {W::Cell}},
            {"nestcell", {W::Cell}},
            {"row", {W::Row}},
            {"nestrow", {W::Row}},
            {"pnlvlblt", {W::PnLvlBlt}},
            {"pnlvlbody", {W::PnNumbered}},
            {"pnlvl", {W::PnNumbered}},
            {"list", {W::List}},
            {"listlevel", {W::ListLevel}},
            {"levelnfc", {W::LevelNfc}},
            {"levelnfcn", {W::LevelNfc}},
            {"listid", {W::ListId}},
            {"plain", {W::Plain}},
            {"f", {W::F}},
            {"fs", {W::Fs}},
            {"cf", {W::Cf}},
            {"b", {W::B}},
            {"i", {W::I}},
            {"ul", {W::Ul}},
            {"uld", {W::Ul}},
            {"uldb", {W::Uldb}},
            {"uldash", {W::Ul}},
            {"uldashd", {W::Ul}},
            {"uldashdd", {W::Ul}},
            {"ulhair", {W::Ul}},
            {"ulth", {W::Ul}},
            {"ulw", {W::Ul}},
            {"ulwave", {W::Ul}},
            {"ulldash", {W::Ul}},
            {"ulthd", {W::Ul}},
            {"ulthdash", {W::Ul}},
            {"ulnone", {W::UlNone}},
            {"strike", {W::Strike}},
            {"striked", {W::Strike}},
            {"uc", {W::Uc}},
            {"u", {W::U}},
            {"bin", {W::Bin}},
            {"deff", {W::Deff}},
            {"fnil", {W::FamilyWord, "nil"}},
            {"froman", {W::FamilyWord, "roman"}},
            {"fswiss", {W::FamilyWord, "swiss"}},
            {"fmodern", {W::FamilyWord, "modern"}},
            {"fscript", {W::FamilyWord, "script"}},
            {"fdecor", {W::FamilyWord, "decor"}},
            {"ftech", {W::FamilyWord, "nil"}},
            {"fbidi", {W::FamilyWord, "nil"}},
            {"fcharset", {W::FCharset}},
            {"red", {W::Red}},
            {"green", {W::Green}},
            {"blue", {W::Blue}},
            {"tab", {W::Tab}},
            {"emdash", {W::EmDash}},
            {"endash", {W::EnDash}},
            {"bullet", {W::Bullet}},
            {"lquote", {W::LQuote}},
            {"rquote", {W::RQuote}},
            {"ldblquote", {W::LDblQuote}},
            {"rdblquote", {W::RDblQuote}},
            {"emspace", {W::Space}},
            {"enspace", {W::Space}},
            {"qmspace", {W::Space}},
        };
        // Destinations whose content is not text of the document, skipped
        // with or without \*.
        for (const char* d : {"stylesheet",
                              "info",
                              "pict",
                              "footnote",
                              "header",
                              "headerl",
                              "headerr",
                              "headerf",
                              "footer",
                              "footerl",
                              "footerr",
                              "footerf",
                              "fldinst",
                              "xe",
                              "tc",
                              "txe",
                              "rxe",
                              "generator",
                              "themedata",
                              "colorschememapping",
                              "latentstyles",
                              "datastore",
                              "revtbl",
                              "rsidtbl",
                              "userprops",
                              "filetbl",
                              "comment",
                              "objdata",
                              "objclass",
                              "objname",
                              "objtime",
                              "nonshppict",
                              "shpinst",
                              "shppict",
                              "nonesttables",
                              "annotation",
                              "atnid",
                              "atnauthor",
                              "atndate",
                              "atnref",
                              "pgdsctbl",
                              "mmathPr",
                              "xmlnstbl",
                              "docvar",
                              "falt",
                              "panose",
                              "fname",
                              "title",
                              "subject",
                              "author",
                              "operator",
                              "keywords",
                              "doccomm",
                              "company",
                              "category",
                              "manager",
                              "hlinkbase",
                              "buptim",
                              "creatim",
                              "revtim",
                              "printim",
                              "ftnsep",
                              "ftnsepc",
                              "ftncn",
                              "aftnsep",
                              "aftnsepc",
                              "aftncn",
                              "template",
                              "bkmkstart",
                              "bkmkend",
                              "fontemb",
                              "fontfile",
                              "pntxta",
                              "pntxtb",
                              "leveltext",
                              "levelnumbers",
                              "listname",
                              "listpicture",
                              "wgrffmtfilter",
                              "pgptbl",
                              "protusertbl",
                              "ud"})
            t.emplace(d, WordInfo{W::Skip});
        // The skip names are added with emplace, which doesn't replace a name already in the map;
        // \footnote is among them, and controlWord checks for it by name before any lookup when a
        // help reading wants footnotes.
        return t;
    }();
    return table;
}

// The words by name in one flat table: found with one short hash and
// usually one comparison, as every control word of a file is looked up.
class WordTable
{
public:
    // Open addressing with linear probing: each word goes to its hash slot or to the next free one
    // after it. An empty name marks a free slot, and no word has an empty name.
    WordTable()
    {
        for (const auto& [name, info] : words()) {
            // The mask keeps the low 10 bits of the hash, a slot from 0 to 1023.
            size_t at = hash(name) & kMask;
            while (!m_slots[at].name.empty())
                at = (at + 1) & kMask;
            m_slots[at] = {name, info};
        }
    }
    // The probe stops at the first free slot, which always exists because the table holds far
    // fewer words than kSize. Names longer than 32 letters reach this already cut to 32 by
    // readRtf.
    const WordInfo* find(std::string_view name) const
    {
        for (size_t at = hash(name) & kMask;; at = (at + 1) & kMask) {
            const Slot& slot = m_slots[at];
            if (slot.name.empty())
                return nullptr;
            if (slot.name == name)
                return &slot.info;
        }
    }

private:
    // The mask only works as a modulo when kSize is a power of two.
    static constexpr size_t kSize = 1024; // a power of two, well above the words' count
    static constexpr size_t kMask = kSize - 1;
    // A multiply-xor hash over the bytes, then the high bits folded in, since the slot uses only
    // the low 10 bits.
    static size_t hash(std::string_view name)
    {
        quint32 h = 2166136261u;
        for (const char c : name)
            h = (h ^ quint8(c)) * 16777619u;
        return h ^ (h >> 15);
    }
    // An empty slot's info is never read: find returns nullptr there.
    struct Slot {
        std::string_view name;
        WordInfo info{W::Skip};
    };
    std::array<Slot, kSize> m_slots{};
};

// Built on the first control word of the first reading, then shared by every Reader.
const WordTable& wordTable()
{
    static const WordTable table;
    return table;
}

// ---------------------------------------------------------------- the state

enum class Dest : quint8 {
    // Where a group's text and words go. A new group starts with its parent's destination, so
    // everything nested inside a skipped destination is skipped as well.
    Body,
    // readRtf doesn't even pass text runs, hex bytes or escaped symbols of a Skip group on, and
    // controlWord ignores its words.
    Skip,
    FontTable,
    ColorTable,
    ListTable,
    ListOverride,
    ListText,
    Pn,
    // Used only when a HelpReading is given: the footnote's text collects in m_footText until its
    // group closes.
    Footnote
};

// SilentList: a list level without a number (its item text is only a tab).
enum ListKind : quint8 { NoList, BulletList, NumberedList, SilentList };

// Compared as a whole: a change in any field ends the current run (append, textRun) and misses the
// one-entry format cache.
struct CharProps {
    int font = -1; // font number of the table; -1 the default font
    // 24 half-points give charFormat a 12-point font.
    int halfPoints = 24;
    int color = -1; // colour table index; -1 automatic
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false; // \v, read in WinHelp topic files only
    bool operator==(const CharProps&) const = default;
};

// \pard resets all of these; a group's changes disappear when the group closes, because its State
// was a copy.
struct ParaProps {
    quint8 align = 0; // 0 left, 1 centre, 2 right, 3 justified
    int left = 0;     // twips
    int right = 0;
    int first = 0;
    // Set by popGroup from a closing \pn group's pnKind, and it takes precedence over \ls in
    // listKindOf.
    ListKind pn = NoList; // from a \pn group
    int ls = 0;           // \ls list override, 0 none
    int ilvl = 0;
    bool keepn = false; // \keepn, read in WinHelp topic files only
};

struct State {
    Dest dest = Dest::Body;
    CharProps chr;
    ParaProps para;
    int uc = 1;
    ListKind pnKind = NoList; // inside a \pn group: what it says
};

// Of the charset, resolveStyle only uses the value 2, which it adds to the font's tableEntry.
struct FontEntry {
    QString name;
    QString word;
    int charset = 0;
};

struct ListDef {
    std::array<quint8, 9> nfc{}; // per level; 23 is a bullet, 255 no number
    // A level without \levelnfc stays unknown, so listKindOf falls back to judging by the item's
    // text.
    std::array<bool, 9> known{};
};

// Maps each of the 256 bytes to the single UTF-16 unit that ansi::decode gives it, so textRun and
// hexByte convert bytes by table lookup instead of calling the decoder for every run.
const std::array<char16_t, 256>& codePage()
{
    static const std::array<char16_t, 256> table = [] {
        std::array<char16_t, 256> t{};
        char bytes[256];
        for (int i = 0; i < 256; ++i)
            bytes[i] = char(i);
        const QString s = ansi::decode(QByteArrayView(bytes, 256));
        for (int i = 0; i < 256; ++i)
            t[size_t(i)] = s[i].unicode();
        return t;
    }();
    return table;
}

// A document holds these as more than characters (paragraph breaks, frames,
// objects) or may split them; a model reading leaves a text with them to it.
bool unsureInModel(char16_t c)
{
    // Besides other C0 controls, this covers the Unicode line and paragraph separators, Qt's frame
    // markers 0xFDD0 and 0xFDD1, the object replacement character and any surrogate half.
    return (c < 0x20 && c != u'\t') || c == 0x2028 || c == 0x2029 || c == 0xFDD0 || c == 0xFDD1 ||
           c == 0xFFFC || QChar::isSurrogate(c);
}

// Control word names are ASCII letters only; the first other byte ends the name.
bool isLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(char c)
{
    return c >= '0' && c <= '9';
}


// One reading pass over one input. It holds the group stack, the tables and the paragraph being
// built, and writes either through m_cursor into a document or into m_model's paragraphs; whether
// m_model is set decides which path every method takes.
class Reader
{
public:
    // Without help, \footnote is an ordinary skipped destination, \page acts as \par, and \v and
    // \keepn have no effect.
    explicit Reader(QTextDocument* doc, const HelpReading* help = nullptr)
        : m_cursor(doc), m_help(help)
    {
    }
    // Reads into text models: the paragraphs and runs the document would get.
    Reader(TextModel* model, const HelpModelReading& help)
        : m_help(&m_modelHelp), m_model(model), m_modelPage(help.page), m_styles(help.styles)
    {
        // m_help points at this copy, which has a footnote handler but no page handler; pages come
        // from m_modelPage instead.
        m_modelHelp.footnote = help.footnote;
        m_model->clear();
    }
    // A model reading met something it cannot show as the document would.
    bool unsure() const { return m_unsure; }

    void readRtf(QByteArrayView data);
    void readPlain(QByteArrayView data);
    // True when the last paragraph was closed by \par.
    bool lastParagraphClosed() const { return m_lastClosed; }
    // One edit block per document: the cursor then skips laying out the
    // paragraph after every insertion, which would make long paragraphs
    // quadratic.
    void beginBlock(QTextDocument* doc)
    {
        // Must be paired with endPages; pageBreak ends the block before the page handler runs and
        // begins a new block on the next document.
        m_pageBlock = QTextCursor(doc);
        m_pageBlock.beginEditBlock();
    }
    void endPages()
    {
        // The null check makes a second endPages harmless, as when a page handler returned no
        // further document.
        if (!m_pageBlock.isNull())
            m_pageBlock.endEditBlock();
        m_pageBlock = QTextCursor();
    }

private:
    // Valid only after readRtf or readPlain has pushed the base state; popGroup never pops that
    // base state while reading.
    State& st() { return m_stack.back(); }

    void pushGroup();
    void popGroup();
    void controlWord(std::string_view name, bool hasParam, int param, bool star);
    void bodyWord(const WordInfo& info, bool hasParam, int param);
    void text(char16_t c);
    void append(char16_t c);
    void flushCell();
    void textRun(const char* p, qsizetype n);
    void hexByte(unsigned char b);
    void flush();
    void openParagraph();
    void closeParagraph();
    void finish();
    void startPage();
    ListKind listKindOf(const ParaProps& p) const;
    TextStyle resolveStyle(const CharProps& props) const;
    const QTextCharFormat& charFormat(const CharProps& props);
    int styleOf(const CharProps& props);
    void tablesChanged();
    // Where characters wait for flush(): the buffer, or in a model reading
    // the open paragraph's text from m_bufferFrom on.
    QString& bufferText() { return m_model ? m_model->paragraphs.back().text : m_buffer; }
    QTextBlockFormat blockFormat(const ParaProps& p) const;
    void fontTableText(const char* p, qsizetype n);
    void endFontEntry();
    void startFootnote();
    void endFootnote();
    void pageBreak();

    // Unused in a model reading, where it stays a null cursor.
    QTextCursor m_cursor;
    const HelpReading* m_help = nullptr;
    // Reading into models instead of documents.
    HelpReading m_modelHelp; // the footnote handler; pages come from m_modelPage
    TextModel* m_model = nullptr;
    // Returns the next page's model, or null to stop writing further pages.
    std::function<TextModel*()> m_modelPage;
    TextStyles* m_styles = nullptr;
    // Keyed by the pair built in styleOf; emptied by tablesChanged, since the same properties may
    // resolve to another look once the tables change.
    QHash<std::pair<quint64, quint64>, int> m_styleIndex; // CharProps and \deff -> style
    struct RecentStyle {
        std::pair<quint64, quint64> key;
        int style = -1;
    };
    // Indexed by the top 6 bits of a mix of the key, so there are 64 slots; a slot with style -1
    // is empty.
    std::array<RecentStyle, 64> m_recentStyles{};
    int m_formatStyle = -1; // with m_formatProps, in a model reading
    // Once set, readRtf's loop stops, so a model reading ends at the first thing it cannot show.
    bool m_unsure = false;
    QTextCursor m_pageBlock; // holds the edit block of the document being read
    // A null QChar when nothing stood before the footnote in its paragraph.
    QChar m_footMark;        // the character that stood before the footnote
    QString m_footText;
    bool m_skipBlanks = false; // the blanks that separate footnotes from the text
    std::vector<State> m_stack;
    // Braces beyond kMaxDepth are only counted, so the deepest kept State serves them all until
    // the count runs down.
    int m_overflow = 0; // groups beyond kMaxDepth
    // Counts one unit for each text byte, hex byte, control word, escaped symbol, tab or \bin; any
    // brace resets it.
    int m_ucSkip = 0;   // fallback characters still to skip after \u

    // tables
    QHash<int, FontEntry> m_fonts;
    int m_deff = -1;
    // -1 while no entry is open, and then fontTableText ignores the text.
    int m_fontNumber = -1; // the font table entry being read
    // Raw bytes, capped at 256, decoded only when the entry ends, so hex-escaped bytes join the
    // name undecoded.
    QByteArray m_fontName;
    QString m_fontWord;
    int m_fontCharset = 0;
    // m_colors and m_colorSet grow in step, one entry per ';'. An entry with no colour words, such
    // as the usual leading ';', is unset and reads as automatic.
    std::vector<QRgb> m_colors;
    std::vector<bool> m_colorSet;
    int m_red = 0, m_green = 0, m_blue = 0;
    bool m_colorAny = false;
    // m_lists holds each list's levels by its \listid, and m_overrides maps each \ls number to a
    // \listid; listKindOf follows both.
    QHash<int, ListDef> m_lists; // by \listid
    QHash<int, int> m_overrides; // \ls -> \listid
    ListDef m_listBeingRead;
    // -1 before the first \listlevel of a list and from the tenth level on, so their \levelnfc is
    // dropped.
    int m_levelBeingRead = -1;
    int m_levelCount = 0;
    int m_overrideListId = 0;

    // the text being built
    QString m_buffer;
    qsizetype m_bufferFrom = 0; // in a model reading: see bufferText()
    // The look of the characters waiting for flush().
    CharProps m_bufferProps;
    // One-entry cache shared by charFormat and styleOf; a Reader only ever uses one of the two, so
    // they never mix.
    CharProps m_formatProps;
    QTextCharFormat m_format;
    bool m_formatValid = false;
    bool m_paraOpen = false;
    // A document starts with one empty block, so the first paragraph fills it instead of inserting
    // another.
    bool m_firstBlockUsed = false;
    bool m_lastClosed = false;
    bool m_bullet = false;       // the open paragraph is a bullet item
    // Owned by the document; pageBreak resets it when the document changes.
    QTextList* m_list = nullptr; // the list the previous paragraph belongs to
    int m_listItems = 0;         // paragraphs in m_list
    bool m_previousBullet = false;
    QString m_listText; // \pntext or \listtext of the coming paragraph
    CharProps m_listTextProps;
    bool m_cellPending = false; // a \cell's tab, written only if text follows
};

void Reader::pushGroup()
{
    m_ucSkip = 0;
    if (int(m_stack.size()) >= kMaxDepth) {
        ++m_overflow;
        return;
    }
    m_stack.push_back(m_stack.back());
}

void Reader::popGroup()
{
    m_ucSkip = 0;
    // An overflow brace only lowers the count: the kept State lives on until its own brace.
    if (m_overflow) {
        --m_overflow;
        return;
    }
    // Copied before the pop, since st() refers to the parent afterwards.
    const State closing = m_stack.back();
    m_stack.pop_back();
    if (closing.dest == Dest::FontTable)
        endFontEntry(); // an entry in braces may end without its ';'
    // Only the group that started the footnote ends it: a closing brace inside the footnote text
    // has a Footnote parent, so it doesn't end it.
    if (closing.dest == Dest::Footnote && !m_stack.empty() && st().dest != Dest::Footnote)
        endFootnote();
    // A \pn group describes the paragraph it stands in.
    if (closing.dest == Dest::Pn && !m_stack.empty() && st().dest == Dest::Body)
        st().para.pn = closing.pnKind;
}

// Ends the open entry at a ';', at a new \f or when its group closes. Example: "{\f1\fswiss
// Arial;}" records font 1 as ("Arial", "swiss", 0); the closing brace then finds no open entry and
// only resets.
void Reader::endFontEntry()
{
    if (m_fontNumber >= 0) {
        QString name = ansi::decode(m_fontName);
        name.removeIf([](QChar c) { return c.unicode() < 0x20; });
        name = name.trimmed();
        m_fonts.insert(m_fontNumber, {name, m_fontWord, m_fontCharset});
        tablesChanged(); // a table after the text may change a font in use
    }
    m_fontNumber = -1;
    m_fontName.clear();
    m_fontWord.clear();
    m_fontCharset = 0;
}

// Bytes after a ';' and before the next \f are dropped, because m_fontNumber is then -1.
void Reader::fontTableText(const char* p, qsizetype n)
{
    for (qsizetype i = 0; i < n; ++i) {
        if (p[i] == ';') {
            endFontEntry();
        } else if (m_fontNumber >= 0 && m_fontName.size() < 256) {
            m_fontName += p[i];
        }
    }
}

// Three tries in order: the \pn kind, then the \ls override's list at level \ilvl clamped to 0–8,
// then the item's text. Example: \ls1\ilvl0, where override 1 names a list whose level 0 has
// \levelnfc23, gives BulletList.
ListKind Reader::listKindOf(const ParaProps& p) const
{
    if (p.pn != NoList)
        return p.pn;
    if (p.ls == 0)
        return NoList;
    const auto o = m_overrides.constFind(p.ls);
    if (o != m_overrides.cend()) {
        const auto l = m_lists.constFind(*o);
        if (l != m_lists.cend()) {
            const int level = qBound(0, p.ilvl, 8);
            if (l->known[size_t(level)]) {
                const quint8 nfc = l->nfc[size_t(level)];
                return nfc == 23 ? BulletList : nfc == 255 ? SilentList : NumberedList;
            }
        }
    }
    // No usable list table: judge by the text the list item carries.
    const QString t = m_listText.trimmed();
    // Exactly one bullet-like character after trimming makes a bullet list; "1.", "a)" or an empty
    // text make a numbered one.
    if (t.size() == 1 &&
        QStringView(u"\u2022\u00b7o-\u2013\u00a7\u25aa\u25cf\u25a0").contains(t[0]))
        return BulletList;
    return NumberedList;
}

// A style depends on the font and colour tables, so a table entry read after text was formatted
// must drop every cached format and style.
void Reader::tablesChanged()
{
    m_formatValid = false;
    m_styleIndex.clear();
    m_recentStyles.fill(RecentStyle{});
}

// The font comes from the run's own \f, else from \deff, else the base family. An entry with an
// empty name counts as no font.
TextStyle Reader::resolveStyle(const CharProps& props) const
{
    TextStyle s;
    const FontEntry* font = nullptr;
    if (props.font >= 0)
        if (const auto it = m_fonts.constFind(props.font); it != m_fonts.cend())
            font = &*it;
    if (!font && m_deff >= 0)
        if (const auto it = m_fonts.constFind(m_deff); it != m_fonts.cend())
            font = &*it;
    if (font && !font->name.isEmpty()) {
        s.family = font->name;
        const QString& w = font->word;
        if (w == QLatin1String("swiss"))
            s.hint = QFont::SansSerif;
        else if (w == QLatin1String("roman"))
            s.hint = QFont::Serif;
        else if (w == QLatin1String("modern"))
            s.hint = QFont::TypeWriter;
        else if (w == QLatin1String("script"))
            s.hint = QFont::Cursive;
        else if (w == QLatin1String("decor"))
            s.hint = QFont::Decorative;
        // The entry's name, family word and charset 2 joined by newlines, so a written file can
        // give the font the same table entry.
        s.tableEntry = font->name + QLatin1Char('\n') + w + QLatin1Char('\n') +
                       (font->charset == 2 ? QStringLiteral("2") : QString());
    } else {
        s.family = BaseFamily;
        s.hint = QFont::SansSerif;
    }
    s.halfPoints = props.halfPoints;
    s.bold = props.bold;
    s.italic = props.italic;
    s.underline = props.underline;
    s.strike = props.strike;
    s.hidden = props.hidden;
    // The colour must be in the table, set, and not pure black: with RGB 0,0,0 the run keeps
    // automatic colour, the same as \cf with no number.
    if (props.color >= 0 && size_t(props.color) < m_colors.size() &&
        m_colorSet[size_t(props.color)] && (m_colors[size_t(props.color)] & 0xFFFFFF) != 0) {
        s.hasColor = true;
        s.color = m_colors[size_t(props.color)];
    }
    return s;
}

// Returns a reference to the cached member, valid until the next call.
const QTextCharFormat& Reader::charFormat(const CharProps& props)
{
    if (m_formatValid && props == m_formatProps)
        return m_format;
    const TextStyle s = resolveStyle(props);
    QTextCharFormat f;
    f.setFontFamilies({s.family});
    if (s.hint != QFont::AnyStyle)
        f.setFontStyleHint(s.hint);
    if (!s.tableEntry.isEmpty())
        f.setProperty(FontTableEntry, s.tableEntry);
    // Half-points to points: \fs21 gives 10.5 points.
    f.setFontPointSize(s.halfPoints / 2.0);
    f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(s.italic);
    f.setFontUnderline(s.underline);
    f.setFontStrikeOut(s.strike);
    if (s.hidden)
        f.setProperty(HiddenText, true);
    if (s.hasColor)
        f.setForeground(QColor::fromRgb(s.color));
    m_format = f;
    m_formatProps = props;
    m_formatValid = true;
    return m_format;
}

// The style of the format charFormat would give: the same one-entry cache,
// so that what the cache keeps through a \deff is kept alike, and behind it
// the styles by everything they are made of.
int Reader::styleOf(const CharProps& props)
{
    // Keeps the same one-entry cache as charFormat, so a \deff read between runs is treated the
    // same way in a model as in a document.
    if (m_formatValid && props == m_formatProps)
        return m_formatStyle;
    // Everything the style depends on, in two words: font and colour in the first; \deff,
    // half-points shifted by 8 and five flag bits in the second. Example: font 1, colour 2,
    // \deff0, \fs24, bold gives (0x100000002, 0x1801). Half-points of at most 3276 fit below bit
    // 32.
    const std::pair<quint64, quint64> key{
        quint64(quint32(props.font)) << 32 | quint32(props.color),
        quint64(quint32(m_deff)) << 32 | quint64(quint32(props.halfPoints)) << 8 |
            quint64(props.bold) | quint64(props.italic) << 1 | quint64(props.underline) << 2 |
            quint64(props.strike) << 3 | quint64(props.hidden) << 4};
    // A few looks take turns in a text: a small table in front of the hash.
    RecentStyle& recent =
        m_recentStyles[size_t((key.first * 0x9E3779B97F4A7C15ull ^ key.second) >> 58)];
    // A slot that is empty or holds another key falls back to the hash; m_styles gets a new style
    // only for a key it has never seen.
    if (recent.style < 0 || recent.key != key) {
        auto it = m_styleIndex.constFind(key);
        if (it == m_styleIndex.cend())
            it = m_styleIndex.insert(key, m_styles->add(resolveStyle(props)));
        recent = {key, *it};
    }
    m_formatProps = props;
    m_formatValid = true;
    m_formatStyle = recent.style;
    return m_formatStyle;
}

// Alignment codes 0–3 map to left, centre, right and justified, anything else to left. Indents go
// from twips to pixels, dropping any fraction.
QTextBlockFormat Reader::blockFormat(const ParaProps& p) const
{
    QTextBlockFormat f;
    switch (p.align) {
    case 1:
        f.setAlignment(Qt::AlignHCenter);
        break;
    case 2:
        f.setAlignment(Qt::AlignRight);
        break;
    case 3:
        f.setAlignment(Qt::AlignJustify);
        break;
    default:
        f.setAlignment(Qt::AlignLeft);
        break;
    }
    f.setLeftMargin(p.left / TwipsPerPixel);
    f.setRightMargin(p.right / TwipsPerPixel);
    f.setTextIndent(p.first / TwipsPerPixel);
    if (p.keepn)
        f.setProperty(KeepWithNext, true);
    return f;
}

// Both paths close one run of the waiting characters with their look: the model through the style
// of m_bufferProps, the document through insertText with its format.
void Reader::flush()
{
    if (m_model) {
        // Characters enter the model where they stand (checked by
        // unsureInModel as they enter one at a time; runs of text are code
        // page characters from 0x20 up): here they only get their look.
        TextParagraph& p = m_model->paragraphs.back();
        if (p.text.size() == m_bufferFrom)
            return;
        p.closeRun(styleOf(m_bufferProps));
        m_bufferFrom = p.text.size();
        return;
    }
    if (m_buffer.isEmpty())
        return;
    m_cursor.insertText(m_buffer, charFormat(m_bufferProps));
    m_buffer.resize(0); // keeps its capacity for the next run
}

// Opening twice does nothing. A new block gets a plain format, so it doesn't join the previous
// paragraph's list until closeParagraph decides.
void Reader::openParagraph()
{
    if (m_paraOpen)
        return;
    if (m_firstBlockUsed) {
        if (m_model)
            m_model->addParagraph();
        else
            m_cursor.insertBlock(QTextBlockFormat()); // not in the previous paragraph's list
    }
    m_firstBlockUsed = true;
    m_paraOpen = true;
    m_bufferFrom = 0;
    const ListKind kind = listKindOf(st().para);
    m_bullet = kind == BulletList;
    // A bullet's text is dropped because the QTextList draws the bullet; a number is kept as text
    // at the paragraph's start.
    if ((kind == NumberedList || kind == NoList) && !m_listText.isEmpty()) {
        // A number the editor cannot hold as such stays as text.
        m_bufferProps = m_listTextProps;
        if (m_model) {
            if (std::any_of(m_listText.cbegin(), m_listText.cend(),
                            [](QChar c) { return unsureInModel(c.unicode()); }))
                m_unsure = true;
            m_model->paragraphs.back().text += m_listText;
        } else {
            m_buffer = m_listText;
        }
        m_listText.clear();
        // The flush gives the number its own run, in the look its \listtext had, before any body
        // text.
        flush();
    }
    m_listText.clear();
}

// Opening first lets "\par\par" produce two paragraphs, the second one empty. A pending cell tab
// is dropped, so a paragraph never ends with a tab.
void Reader::closeParagraph()
{
    openParagraph();
    flush();
    m_cellPending = false;
    if (m_model) {
        // What blockFormat and the list give the block, as the writer reads it.
        TextParagraph& p = m_model->paragraphs.back();
        const ParaProps& para = st().para;
        p.align = para.align;
        p.left = para.left;
        p.right = para.right;
        p.first = para.first;
        p.keepn = para.keepn;
        p.bullet = m_bullet;
        p.blockStyle = styleOf(st().chr);
        m_previousBullet = m_bullet;
        m_paraOpen = false;
        m_lastClosed = true;
        return;
    }
    QTextBlockFormat format = blockFormat(st().para);
    if (m_bullet)
        setFirstLineIndent(format, format.textIndent(), true);
    m_cursor.setBlockFormat(format);
    // Gives an empty paragraph the font in force when it closed.
    m_cursor.setBlockCharFormat(charFormat(st().chr));
    if (m_bullet) {
        // Qt touches every item of a list when one is added, so a long run of
        // items is spread over several lists (they look and write the same).
        if (m_list && m_previousBullet && m_listItems < kMaxListItems) {
            m_list->add(m_cursor.block());
            ++m_listItems;
        } else {
            m_listItems = 1;
            QTextListFormat lf;
            lf.setStyle(QTextListFormat::ListDisc);
            // The paragraph's own indents place the text, as they do in the
            // file; the bullet hangs before the left indent.
            lf.setIndent(0);
            m_list = m_cursor.createList(lf);
        }
    }
    m_previousBullet = m_bullet;
    m_paraOpen = false;
    m_lastClosed = true;
}

// Takes the mark off the text: the handler will get it and may put other text in its place.
void Reader::startFootnote()
{
    // The footnote's mark is the character just before it in the text.
    flush();
    m_footMark = QChar();
    if (m_model) {
        TextParagraph& p = m_model->paragraphs.back();
        if (m_paraOpen && !p.text.isEmpty()) {
            m_footMark = p.text.back();
            if (m_footMark.isSurrogate())
                m_unsure = true; // the document deletes a pair at once
            p.text.chop(1);
            // Shortens the last run by one; if that makes it empty, for example ends [5, 6]
            // becoming [5, 5], the run is removed.
            const int before = p.runs.size() > 1 ? p.runs[p.runs.size() - 2].end : 0;
            if (--p.runs.back().end == before)
                p.runs.pop_back();
            // Keeps flush from treating the removed character as waiting text.
            m_bufferFrom = p.text.size();
        }
    } else if (m_paraOpen && m_cursor.positionInBlock() > 0) {
        m_footMark = m_cursor.document()->characterAt(m_cursor.position() - 1);
        m_cursor.deletePreviousChar();
    }
    m_footText.clear();
    // Sets the destination of the \footnote group's own State, so popGroup ends the footnote when
    // that group closes.
    st().dest = Dest::Footnote;
}

void Reader::endFootnote()
{
    QString body = m_footText.trimmed();
    // Word processors repeat the mark at the start of the footnote's text.
    if (!m_footMark.isNull() && body.startsWith(m_footMark))
        body = body.mid(1).trimmed();
    // m_help is set here, because controlWord only starts a footnote when it is.
    const QString standIn = m_help->footnote ? m_help->footnote(m_footMark, body) : QString();
    for (const QChar c : standIn)
        text(c.unicode());
    // With nothing put in, the blanks that followed the footnote are dropped too, so the text
    // doesn't gain a double space.
    m_skipBlanks = standIn.isEmpty();
    m_footText.clear();
}

// Without a page handler this is just \par. With one, it ends the page, lets the handler take it,
// and goes on in the next document or model, or drops the rest when none comes.
void Reader::pageBreak()
{
    if (m_model) {
        if (!m_modelPage) {
            closeParagraph();
            return;
        }
        flush();
        if (m_paraOpen) {
            // An empty paragraph after others can't be kept as the document keeps it; an empty
            // first paragraph is kept.
            if (!m_model->paragraphs.back().text.isEmpty() || m_model->paragraphs.size() == 1) {
                closeParagraph();
            } else {
                // The document joins this empty paragraph to the one before.
                m_unsure = true;
                return;
            }
            m_paraOpen = false;
        }
        finish();
        TextModel* next = m_modelPage();
        if (!next)
            return;
        m_model = next;
        m_model->clear();
        startPage();
        return;
    }
    if (!m_help->page) {
        closeParagraph();
        return;
    }
    flush();
    if (m_paraOpen) {
        // A block's length counts its separator, so more than 1 means it holds text. Deleting at
        // the start of an empty block joins it to the one before.
        if (m_cursor.block().length() > 1 || !m_cursor.block().previous().isValid())
            closeParagraph();
        else
            m_cursor.deletePreviousChar(); // a paragraph that only held footnote marks
        m_paraOpen = false;
    }
    // The edit block ends before the handler runs, since the handler may take the finished
    // document away.
    finish();
    endPages();
    // The handler may take the finished document away.
    QTextDocument* next = m_help->page();
    if (!next)
        return;
    next->setUndoRedoEnabled(false);
    prepare(next);
    beginBlock(next);
    m_cursor = QTextCursor(next);
    // The old list belongs to the old document.
    m_list = nullptr;
    startPage();
}

// What a new help page starts from, read into a document or a model.
void Reader::startPage()
{
    // Only paragraph state starts fresh; the group stack, the tables and the character properties
    // carry on into the new page.
    m_firstBlockUsed = false;
    m_lastClosed = false;
    m_bullet = false;
    m_listItems = 0;
    m_previousBullet = false;
    m_listText.clear();
    m_cellPending = false;
    m_skipBlanks = false;
}

// The tab between cells is written only when text follows, so "a\cell b\cell\row" gives "a", a
// tab, then "b", with no tab at the end.
void Reader::flushCell()
{
    if (m_cellPending) {
        m_cellPending = false;
        append(u'\t');
    }
}

// A change of character properties closes the run so far before the new character joins.
void Reader::append(char16_t c)
{
    openParagraph();
    if (!(st().chr == m_bufferProps)) {
        flush();
        m_bufferProps = st().chr;
    }
    if (m_model && unsureInModel(c))
        m_unsure = true;
    bufferText() += QChar(c);
    m_lastClosed = false;
}

// The character goes where the group's destination says: \listtext is capped at 64 characters,
// footnote text at 65536, and any destination other than the body, list text or footnote drops it.
void Reader::text(char16_t c)
{
    const Dest dest = st().dest;
    if (dest == Dest::ListText) {
        if (m_listText.size() < 64) {
            m_listText += QChar(c);
            m_listTextProps = st().chr;
        }
        return;
    }
    if (dest == Dest::Footnote) {
        if (m_footText.size() < 65536)
            m_footText += QChar(c);
        return;
    }
    if (dest != Dest::Body)
        return;
    // Any body character, even one that breaks the line, ends the skipping of blanks after a
    // footnote.
    m_skipBlanks = false;
    if (c == u'\r' || c == u'\n' || c == 0x2028 || c == 0x2029) {
        closeParagraph();
        return;
    }
    openParagraph();
    flushCell();
    append(c);
}

void Reader::textRun(const char* p, qsizetype n)
{
    if (m_ucSkip > 0) {
        const qsizetype k = qMin<qsizetype>(m_ucSkip, n);
        m_ucSkip -= int(k);
        p += k;
        n -= k;
        if (n == 0)
            return;
    }
    switch (st().dest) {
    case Dest::Body: {
        // Only leading spaces are dropped; once any other byte comes, the skipping stops.
        if (m_skipBlanks) {
            while (n > 0 && *p == ' ') {
                ++p;
                --n;
            }
            if (n == 0)
                return;
            m_skipBlanks = false;
        }
        openParagraph();
        flushCell();
        if (!(st().chr == m_bufferProps)) {
            flush();
            m_bufferProps = st().chr;
        }
        const auto& cp = codePage();
        QString& buffer = bufferText();
        const qsizetype old = buffer.size();
        // In a model reading the buffer is the paragraph text itself, so the run is written
        // straight after the characters already there.
        buffer.resize(old + n);
        QChar* d = buffer.data() + old;
        for (qsizetype i = 0; i < n; ++i)
            d[i] = QChar(cp[static_cast<unsigned char>(p[i])]);
        m_lastClosed = false;
        break;
    }
    case Dest::FontTable:
        fontTableText(p, n);
        break;
    case Dest::ColorTable:
        for (qsizetype i = 0; i < n; ++i) {
            if (p[i] != ';')
                continue;
            // Each ';' closes one colour entry with the values read since the last one, then
            // starts the next entry at zero.
            m_colors.push_back(qRgb(m_red, m_green, m_blue));
            m_colorSet.push_back(m_colorAny);
            tablesChanged();
            m_red = m_green = m_blue = 0;
            m_colorAny = false;
        }
        break;
    case Dest::ListText:
    // These go one character at a time through text(), which applies its caps.
    case Dest::Footnote: {
        const auto& cp = codePage();
        for (qsizetype i = 0; i < n; ++i)
            text(cp[static_cast<unsigned char>(p[i])]);
        break;
    }
    default:
        break;
    }
}

// A hex byte is one fallback unit. In the font table it stays a raw byte of the name, decoded with
// the rest of the name; the colour table has no text.
void Reader::hexByte(unsigned char b)
{
    if (m_ucSkip > 0) {
        --m_ucSkip;
        return;
    }
    if (st().dest == Dest::FontTable) {
        const char c = char(b);
        fontTableText(&c, 1);
        return;
    }
    if (st().dest == Dest::ColorTable)
        return;
    text(codePage()[b]);
}

// The order matters: a fallback skip swallows the word first; then \footnote is handled by name;
// unknown words skip their group only after \*; then destinations; and last, the word's meaning
// inside the current destination.
void Reader::controlWord(std::string_view name, bool hasParam, int param, bool star)
{
    if (m_ucSkip > 0) {
        --m_ucSkip;
        return;
    }
    State& s = st();
    // A \footnote inside another non-body destination skips its group; inside a footnote it is
    // ignored.
    if (m_help && name == "footnote" && s.dest != Dest::Skip) {
        if (s.dest == Dest::Body)
            startFootnote();
        else if (s.dest != Dest::Footnote)
            s.dest = Dest::Skip;
        return;
    }
    const WordInfo* found = wordTable().find(name);
    // An unknown word after \* means a destination this reader doesn't know, so its whole group is
    // skipped.
    if (!found) {
        if (star)
            s.dest = Dest::Skip;
        return;
    }
    const WordInfo& info = *found;
    if (s.dest == Dest::Skip)
        return;
    // \* before a known word that is no destination skips the group, as it would an unknown
    // destination.
    if (star && info.kind > W::Skip) {
        s.dest = Dest::Skip; // \* before a word that is no destination
        return;
    }

    switch (info.kind) {
    case W::Skip:
        s.dest = Dest::Skip;
        return;
    case W::FontTable:
        s.dest = Dest::FontTable;
        return;
    case W::ColorTable:
        s.dest = Dest::ColorTable;
        m_red = m_green = m_blue = 0;
        m_colorAny = false;
        return;
    case W::ListTable:
        s.dest = Dest::ListTable;
        return;
    case W::ListOverrideTable:
        s.dest = Dest::ListOverride;
        return;
    case W::Pn:
        // \pn, \pntext and \listtext only count in the body; anywhere else their group is skipped.
        if (s.dest == Dest::Body) {
            s.dest = Dest::Pn;
            s.pnKind = NumberedList;
        } else {
            s.dest = Dest::Skip;
        }
        return;
    case W::PnText:
    case W::ListText:
        if (s.dest == Dest::Body) {
            s.dest = Dest::ListText;
            m_listText.clear();
        } else {
            s.dest = Dest::Skip;
        }
        return;
    default:
        break;
    }

    // List text reaches bodyWord as well, so formatting words inside \listtext set the look of the
    // item text.
    switch (s.dest) {
    case Dest::Body:
    case Dest::ListText:
        bodyWord(info, hasParam, param);
        return;
    case Dest::FontTable:
        switch (info.kind) {
        // A new \f closes any entry still open, so entries that end without ';' are still
        // recorded.
        case W::F:
            if (m_fontNumber >= 0)
                endFontEntry();
            m_fontNumber = param;
            return;
        case W::FamilyWord:
            m_fontWord = QString::fromLatin1(info.text);
            return;
        case W::FCharset:
            m_fontCharset = param;
            return;
        default:
            return;
        }
    case Dest::ColorTable: {
        // Values are clamped: \red300 gives 255 and \red-5 gives 0.
        const int v = qBound(0, param, 255);
        switch (info.kind) {
        case W::Red:
            m_red = v;
            m_colorAny = true;
            return;
        case W::Green:
            m_green = v;
            m_colorAny = true;
            return;
        case W::Blue:
            m_blue = v;
            m_colorAny = true;
            return;
        default:
            return;
        }
    }
    case Dest::Pn:
        if (info.kind == W::PnLvlBlt)
            s.pnKind = BulletList;
        return;
    case Dest::ListTable:
        switch (info.kind) {
        case W::List:
            m_listBeingRead = ListDef{};
            m_levelCount = 0;
            m_levelBeingRead = -1;
            return;
        case W::ListLevel:
            // Levels are numbered by their order of appearance in the list.
            m_levelBeingRead = m_levelCount < 9 ? m_levelCount : -1;
            ++m_levelCount;
            return;
        case W::LevelNfc:
            if (m_levelBeingRead >= 0) {
                m_listBeingRead.nfc[size_t(m_levelBeingRead)] = quint8(qBound(0, param, 255));
                m_listBeingRead.known[size_t(m_levelBeingRead)] = true;
            }
            return;
        case W::ListId:
            // Stores a copy of the levels read so far under this id.
            m_lists.insert(param, m_listBeingRead);
            return;
        default:
            return;
        }
    case Dest::ListOverride:
        switch (info.kind) {
        case W::ListId:
            // \listid sets the list that the following \ls number maps to.
            m_overrideListId = param;
            return;
        case W::Ls:
            m_overrides.insert(param, m_overrideListId);
            return;
        default:
            return;
        }
    default:
        return;
    }
    Q_UNUSED(hasParam);
}

// Also serves list text, where breaks and cells do nothing (inBody is false) but formatting still
// applies.
void Reader::bodyWord(const WordInfo& info, bool hasParam, int param)
{
    State& s = st();
    // A word with no number or a nonzero number switches on: \b bolds, \b0 unbolds.
    const bool on = !hasParam || param != 0;
    auto twips = [&] { return qBound(-kMaxTwips, param, kMaxTwips); };
    const bool inBody = s.dest == Dest::Body;
    switch (info.kind) {
    // In a help reading \page breaks the page; otherwise it falls through and acts as \par.
    case W::Page:
        if (m_help) {
            if (inBody)
                pageBreak();
            break;
        }
        [[fallthrough]];
    case W::Par:
    case W::Line:
    case W::Row:
        if (inBody) {
            m_cellPending = false; // no tab after a row's last cell
            closeParagraph();
        }
        break;
    case W::Cell:
        if (inBody) {
            // Writes the previous cell's tab if it is still pending, then holds this one for the
            // text that may follow.
            openParagraph();
            flushCell();
            m_cellPending = true;
        }
        break;
    case W::Pard:
        s.para = ParaProps{};
        break;
    case W::Ql:
        s.para.align = 0;
        break;
    case W::Qc:
        s.para.align = 1;
        break;
    case W::Qr:
        s.para.align = 2;
        break;
    case W::Qj:
        s.para.align = 3;
        break;
    case W::Li:
        s.para.left = twips();
        break;
    case W::Ri:
        s.para.right = twips();
        break;
    case W::Fi:
        s.para.first = twips();
        break;
    case W::Ls:
        s.para.ls = param;
        break;
    case W::Ilvl:
        s.para.ilvl = param;
        break;
    case W::Plain:
        s.chr = CharProps{};
        break;
    case W::F:
        // \f with no number goes back to the default font; the same holds for \cf and the
        // automatic colour.
        s.chr.font = hasParam ? param : -1;
        break;
    case W::Fs:
        // Zero, negative or missing sizes are ignored; larger ones are capped at 3276 half-points.
        if (hasParam && param > 0)
            s.chr.halfPoints = qMin(param, 3276);
        break;
    case W::Cf:
        s.chr.color = hasParam ? param : -1;
        break;
    case W::B:
        s.chr.bold = on;
        break;
    case W::I:
        s.chr.italic = on;
        break;
    case W::Ul:
        s.chr.underline = on;
        break;
    case W::Uldb:
        // A double underline marks a jump in a topic file: our jump is struck out.
        if (m_help)
            s.chr.strike = on;
        else
            s.chr.underline = on;
        break;
    case W::Hidden:
        if (m_help)
            s.chr.hidden = on;
        break;
    case W::KeepN:
        if (m_help)
            s.para.keepn = on;
        break;
    case W::UlNone:
        s.chr.underline = false;
        break;
    case W::Strike:
        s.chr.strike = on;
        break;
    case W::Uc:
        s.uc = qBound(0, param, 16);
        break;
    case W::U: {
        const char16_t c = char16_t(param < 0 ? param + 65536 : param);
        // The text is held in the code page: what it cannot hold shows as
        // the best fit or "?" it will be stored as.
        text(ansi::storedChar(c));
        // Set after text(), so the fallback is counted from the next unit on.
        m_ucSkip = s.uc;
        break;
    }
    case W::Deff:
        m_deff = param;
        break;
    case W::Tab:
        text(u'\t');
        break;
    case W::EmDash:
        text(0x2014);
        break;
    case W::EnDash:
        text(0x2013);
        break;
    case W::Bullet:
        text(0x2022);
        break;
    case W::LQuote:
        text(0x2018);
        break;
    case W::RQuote:
        text(0x2019);
        break;
    case W::LDblQuote:
        text(0x201C);
        break;
    case W::RDblQuote:
        text(0x201D);
        break;
    case W::Space:
        text(u' ');
        break;
    default:
        break;
    }
}

// A paragraph still open at the end is closed, but m_lastClosed stays false, since no \par ended
// it. Input with no paragraph at all still yields one empty paragraph.
void Reader::finish()
{
    if (m_paraOpen) {
        closeParagraph();
        m_lastClosed = false;
    } else if (!m_firstBlockUsed) {
        // Nothing at all: one empty paragraph with the formatting in force.
        closeParagraph();
        m_lastClosed = false;
    }
}

// Bytes before the first '{' are ignored, and that brace's group is the base State rather than a
// pushed one.
void Reader::readRtf(QByteArrayView data)
{
    m_stack.reserve(64);
    m_stack.push_back(State{});
    const char* p = data.data();
    const qsizetype n = data.size();
    qsizetype i = 0;
    while (i < n && p[i] != '{')
        ++i;
    if (i < n)
        ++i; // the document's own group is the base state
    bool star = false;
    while (i < n && !m_unsure) {
        const char c = p[i];
        if (c == '{') {
            pushGroup();
            star = false;
            ++i;
        } else if (c == '}') {
            star = false;
            ++i;
            // A '}' at base depth ends the document; any bytes after it are ignored.
            if (m_stack.size() == 1 && m_overflow == 0)
                break; // the end of the document
            popGroup();
        } else if (c == '\\') {
            if (i + 1 >= n)
                break;
            const char c2 = p[i + 1];
            if (isLetter(c2)) {
                qsizetype j = i + 1;
                while (j < n && isLetter(p[j]))
                    ++j;
                // A longer name is looked up by its first 32 letters.
                const std::string_view name(p + i + 1, size_t(qMin<qsizetype>(j - i - 1, 32)));
                bool hasParam = false;
                bool negative = false;
                qint64 value = 0;
                // '-' is a sign only when a digit follows; otherwise the word has no number and
                // '-' is read as text.
                if (j < n && p[j] == '-' && j + 1 < n && isDigit(p[j + 1])) {
                    negative = true;
                    ++j;
                }
                while (j < n && isDigit(p[j])) {
                    hasParam = true;
                    // Digits stop adding once the value reaches 1e11, which keeps it inside
                    // qint64; the clamp below then brings it into int range.
                    if (value < 100000000000LL)
                        value = value * 10 + (p[j] - '0');
                    ++j;
                }
                // One space after a word is its delimiter and not text.
                if (j < n && p[j] == ' ')
                    ++j;
                const int param =
                    int(qBound<qint64>(-2147483647LL, negative ? -value : value, 2147483647LL));
                i = j;
                // \bin skips its count of raw bytes, stopping at the end of the data; a missing or
                // non-positive count skips nothing.
                if (name == "bin") {
                    const qsizetype skip = hasParam && param > 0 ? param : 0;
                    i += qMin(skip, n - i);
                    star = false;
                    if (m_ucSkip > 0)
                        --m_ucSkip;
                    continue;
                }
                controlWord(name, hasParam, param, star);
                star = false;
            } else if (c2 == '\'') {
                // Needs two hex digits; otherwise only the backslash and quote are skipped, and
                // what follows them is read as ordinary input.
                const int hi = i + 2 < n ? hexValue(p[i + 2]) : -1;
                const int lo = i + 3 < n ? hexValue(p[i + 3]) : -1;
                if (hi >= 0 && lo >= 0) {
                    i += 4;
                    if (st().dest != Dest::Skip)
                        hexByte(static_cast<unsigned char>(hi * 16 + lo));
                } else {
                    i += 2;
                }
                star = false;
            } else if (c2 == '*') {
                // \* applies only to the very next control word; any other token clears it.
                star = true;
                i += 2;
            } else {
                i += 2;
                star = false;
                if (st().dest == Dest::Skip)
                    continue;
                if (m_ucSkip > 0) {
                    --m_ucSkip;
                    continue;
                }
                switch (c2) {
                case '\\':
                case '{':
                case '}': {
                    // Escaped braces and backslashes in the font table become part of the font
                    // name.
                    if (st().dest == Dest::FontTable) {
                        fontTableText(&c2, 1);
                        break;
                    }
                    text(char16_t(c2));
                    break;
                }
                case '~':
                    text(0x00A0);
                    break;
                case '_':
                    text(u'-');
                    break;
                // A backslash before a line break acts as \par.
                case '\r':
                case '\n':
                    if (st().dest == Dest::Body)
                        closeParagraph();
                    break;
                default:
                    break;
                }
            }
        } else if (c == '\r' || c == '\n') {
            // Raw line breaks in RTF are not text.
            ++i;
        } else if (c == '\t') {
            // A raw tab is text and counts as one fallback unit.
            ++i;
            if (st().dest != Dest::Skip) {
                if (m_ucSkip > 0)
                    --m_ucSkip;
                else
                    text(u'\t');
            }
        } else if (static_cast<unsigned char>(c) < 0x20) {
            ++i; // stray control bytes, a trailing NUL among them
        } else {
            // What ends a run of text, by a table: most of a file is text.
            static constexpr auto kEndsText = [] {
                std::array<bool, 256> t{};
                for (int c = 0; c < 0x20; ++c)
                    t[size_t(c)] = true;
                t['\\'] = t['{'] = t['}'] = true;
                return t;
            }();
            // The run continues up to the next byte below 0x20 or a backslash or brace, so bytes
            // from 0x80 up stay in the run.
            qsizetype j = i + 1;
            while (j < n && !kEndsText[static_cast<unsigned char>(p[j])])
                ++j;
            // A whole run inside a skipped group is dropped at once.
            if (st().dest != Dest::Skip)
                textRun(p + i, j - i);
            i = j;
            star = false;
        }
    }
    // Close what is still open, as if the document had ended properly.
    while (m_stack.size() > 1) {
        m_overflow = 0;
        popGroup();
    }
    finish();
}

// CR, LF and CRLF each end one paragraph, and NUL bytes are dropped. Example: "a\r\rb" gives "a",
// an empty paragraph and "b".
void Reader::readPlain(QByteArrayView data)
{
    m_stack.push_back(State{});
    State& s = st();
    s.chr.halfPoints = int(BasePointSize * 2);
    const auto& cp = codePage();
    qsizetype i = 0;
    const qsizetype n = data.size();
    while (i < n) {
        const char c = data[i];
        if (c == '\r') {
            closeParagraph();
            if (i + 1 < n && data[i + 1] == '\n')
                ++i;
        } else if (c == '\n') {
            closeParagraph();
        } else if (c != '\0') {
            text(cp[static_cast<unsigned char>(c)]);
        }
        ++i;
    }
    // After a final line break the paragraph is already closed, so "a\n" gives one paragraph, not
    // two.
    if (m_paraOpen || !m_firstBlockUsed)
        closeParagraph();
}

// Clears the document and sets default tab stops every 720 twips, half an inch.
void prepare(QTextDocument* doc)
{
    doc->clear();
    QTextOption option = doc->defaultTextOption();
    option.setTabStopDistance(720 / TwipsPerPixel);
    doc->setDefaultTextOption(option);
}

// Undo is off while reading and restored after, and all insertions share one edit block.
void readInto(QByteArrayView data, QTextDocument* doc, bool* closed)
{
    const bool undo = doc->isUndoRedoEnabled();
    doc->setUndoRedoEnabled(false);
    prepare(doc);
    Reader reader(doc);
    reader.beginBlock(doc);
    if (isRtf(data))
        reader.readRtf(data);
    else
        reader.readPlain(data);
    reader.endPages();
    if (closed)
        *closed = reader.lastParagraphClosed();
    doc->setUndoRedoEnabled(undo);
}

} // namespace

// Leading spaces, tabs and line breaks are allowed before the "{\rtf" prefix.
bool isRtf(QByteArrayView data)
{
    qsizetype i = 0;
    while (i < data.size() &&
           (data[i] == ' ' || data[i] == '\t' || data[i] == '\r' || data[i] == '\n'))
        ++i;
    return data.sliced(i).startsWith("{\\rtf");
}

void read(QByteArrayView data, QTextDocument* document)
{
    readInto(data, document, nullptr);
}

// Read into a temporary document and returned as a fragment of all of it.
QTextDocumentFragment fragment(QByteArrayView data)
{
    QTextDocument scratch;
    bool closed = false;
    readInto(data, &scratch, &closed);
    // A last paragraph closed by \par gets an empty block after it, so inserting the fragment also
    // breaks the paragraph at the cursor.
    if (closed) {
        QTextCursor end(&scratch);
        end.movePosition(QTextCursor::End);
        end.insertBlock();
    }
    return QTextDocumentFragment(&scratch);
}

void readHelp(QByteArrayView data, QTextDocument* first, const HelpReading& help)
{
    // The documents stay without undo: the handler may take them away
    // before the end, so none is touched after its \page.
    first->setUndoRedoEnabled(false);
    prepare(first);
    Reader reader(first, &help);
    reader.beginBlock(first);
    if (isRtf(data))
        reader.readRtf(data);
    else
        reader.readPlain(data);
    reader.endPages();
}

bool readHelp(QByteArrayView data, TextModel* first, const HelpModelReading& help)
{
    // The reader clears the first model before reading into it.
    Reader reader(first, help);
    if (isRtf(data))
        reader.readRtf(data);
    else
        reader.readPlain(data);
    // False when the reading met something the model can't hold as the document would; readRtf
    // stops at that point.
    return !reader.unsure();
}

// The data is read as a whole document first, then inserted at the cursor.
void insert(QByteArrayView data, QTextCursor& cursor)
{
    cursor.insertFragment(fragment(data));
}

} // namespace rtf
