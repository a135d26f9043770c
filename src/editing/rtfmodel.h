#pragma once

#include <QByteArray>
#include <QFont>
#include <QRgb>
#include <QString>
#include <optional>
#include <utility>
#include <vector>

// A text as the RTF reader would leave it in a QTextDocument and the writer
// would find it there, without the document: paragraphs with their formatting
// and runs of characters in one look. Reading a large topic file into this
// and writing each topic from it gives the bytes the document would, at a
// fraction of the cost.
namespace rtf
{

// A run's look, resolved from the file's font and colour tables: what the
// reader puts in the run's QTextCharFormat.
struct TextStyle {
    QString family;                          // the font's name, or BaseFamily
    QString tableEntry;                      // FontTableEntry, empty when none
    QFont::StyleHint hint = QFont::AnyStyle; // AnyStyle when none is set
    int halfPoints = 24;
    bool hasColor = false;
    QRgb color = 0;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
    bool hidden = false; // HiddenText
};

// The font table entry the writer makes of a style's font: the same for
// every text, so the writer works it out once per style.
struct TextStyleFont {
    QString name; // as the table holds it
    QString key;  // the name in lower case, that tells fonts apart
    QByteArray word;
    bool symbol = false;
};

// The looks the runs of several texts share, by position.
struct TextStyles {
    std::vector<TextStyle> list;
    mutable std::vector<std::optional<TextStyleFont>> fonts; // the writer's, by position
    // The writer's too: for each style, the text it was last written in (by
    // number) and its formatting's place in that text's list.
    mutable std::vector<std::pair<quint64, int>> written;
    mutable quint64 textsWritten = 0;
    int add(const TextStyle& style)
    {
        list.push_back(style);
        return int(list.size()) - 1;
    }
};

struct TextRun {
    int end = 0; // one past the run's last character in the paragraph's text
    int style = 0;
};

struct TextParagraph {
    QString text; // no paragraph breaks, frame or object characters
    std::vector<TextRun> runs;
    int blockStyle = 0; // the look new text would get (the block's char format)
    quint8 align = 0;   // 0 left, 1 centre, 2 right, 3 justified
    int left = 0;       // twips
    int right = 0;
    int first = 0;
    bool bullet = false;
    bool keepn = false; // KeepWithNext

    // The characters after the last run make a run in a look, joined to the
    // last run when that has the same.
    void closeRun(int style)
    {
        if (!runs.empty() && runs.back().style == style)
            runs.back().end = int(text.size());
        else
            runs.push_back({int(text.size()), style});
    }

    // Appends text in a look, joining it to the last run when that has the same.
    void append(QStringView more, int style)
    {
        if (more.isEmpty())
            return;
        text += more;
        if (!runs.empty() && runs.back().style == style)
            runs.back().end = int(text.size());
        else
            runs.push_back({int(text.size()), style});
    }
};

struct TextModel {
    std::vector<TextParagraph> paragraphs; // at least one, as a document has

    // One empty paragraph. The storage of the others is kept for the
    // paragraphs to come, so that reading one text after another in the
    // same model allocates little.
    void clear()
    {
        while (!paragraphs.empty()) {
            m_spare.push_back(std::move(paragraphs.back()));
            paragraphs.pop_back();
        }
        addParagraph();
    }
    TextParagraph& addParagraph()
    {
        if (m_spare.empty())
            return paragraphs.emplace_back();
        TextParagraph& p = paragraphs.emplace_back(std::move(m_spare.back()));
        m_spare.pop_back();
        p.text.resize(0); // keeps the capacity
        p.runs.clear();
        p.blockStyle = 0;
        p.align = 0;
        p.left = p.right = p.first = 0;
        p.bullet = p.keepn = false;
        return p;
    }

private:
    std::vector<TextParagraph> m_spare;
};

} // namespace rtf
