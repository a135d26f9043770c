#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QTextFormat>

// What the RTF reader and writer agree on about the QTextDocument they share.
namespace rtf
{

// The editor's own font: font 0 of every table the writer makes, and the
// font of text that carries no font of its own.
inline const QString BaseFamily = QStringLiteral("Arial");
inline constexpr qreal BasePointSize = 11;
QFont baseFont();

// Lengths: RTF counts twips, the document counts pixels at 96 dots per inch.
inline constexpr qreal TwipsPerPixel = 15;

// A character format property that remembers what a font table said about the
// run's font: a string of the family name, the family word without its "f"
// ("swiss", "roman", ...) and the character set ("2" for symbol fonts, else
// empty), separated by line feeds. It only counts while the run's family is
// still that name. (A string rather than a list: Qt tells formats apart by a
// hash that sees no difference between two lists.)
inline constexpr int FontTableEntry = QTextFormat::UserProperty + 0x5152;

// A bullet paragraph's first-line indent, in pixels. The document shows a
// bullet paragraph as the file places it: the bullet in the hanging space
// before the left indent, the text of the first line from the left indent, as
// far in as the lines after it. So the block has no text indent of its own,
// and the first-line indent the file gives waits in this property.
inline constexpr int BulletFirstIndent = QTextFormat::UserProperty + 0x5155;

// A paragraph's first-line indent in pixels (relative to its left indent),
// whether it is a bullet paragraph or not.
qreal firstLineIndent(const QTextBlockFormat& format, bool bullet);
// Sets the first-line indent where firstLineIndent finds it.
void setFirstLineIndent(QTextBlockFormat& format, qreal pixels, bool bullet);

// A run's formatting as the editor sees it: what the format says, and for
// what it leaves open, the document's default font. An invalid colour is the
// automatic one (black text).
struct CharAttributes {
    QString family;
    qreal points = BasePointSize;
    QColor color;
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool strike = false;
};
CharAttributes charAttributes(const QTextCharFormat& format, const QFont& defaults);

// The family word for a font (without the leading "\f"): well-known names
// first, then what a font table said (a format's FontTableEntry split at its
// line feeds), then the style hint (AnyStyle when there is none), else "nil".
QByteArray familyWord(const QString& family, const QStringList& entry, QFont::StyleHint hint);

// The three parts of FontTableEntry; empty when the format has none.
QStringList fontTableEntry(const QTextCharFormat& format);

} // namespace rtf
