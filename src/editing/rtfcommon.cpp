/*
 * Holds what the RTF reader and writer share: the base font, where a paragraph's first-line indent
 * is kept, a run's resolved attributes, and the RTF family word for a font. firstLineIndent and
 * setFirstLineIndent must agree on where the indent is kept: in BulletFirstIndent for bullet
 * paragraphs, in the block's text indent otherwise.
 */
#include "rtfcommon.h"

#include <QTextBlockFormat>
#include <QTextCharFormat>

namespace rtf
{

QFont baseFont()
{
    QFont font(BaseFamily);
    font.setPointSizeF(BasePointSize);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

qreal firstLineIndent(const QTextBlockFormat& format, bool bullet)
{
    // A bullet paragraph without the property falls back to textIndent, which setFirstLineIndent
    // keeps at zero for bullets.
    if (bullet && format.hasProperty(BulletFirstIndent))
        return format.doubleProperty(BulletFirstIndent);
    return format.textIndent();
}

void setFirstLineIndent(QTextBlockFormat& format, qreal pixels, bool bullet)
{
    // Zeroing the text indent keeps a bullet's first line at the left indent. Clearing the
    // property in the other branch keeps a paragraph that stops being a bullet from reading a
    // stale value.
    if (bullet) {
        format.setProperty(BulletFirstIndent, pixels);
        format.setTextIndent(0);
    } else {
        format.clearProperty(BulletFirstIndent);
        format.setTextIndent(pixels);
    }
}

CharAttributes charAttributes(const QTextCharFormat& f, const QFont& defaults)
{
    CharAttributes a;
    // Family comes from the first of FontFamilies, else from FontFamily, else from the defaults.
    if (f.hasProperty(QTextFormat::FontFamilies)) {
        const QStringList families = f.property(QTextFormat::FontFamilies).toStringList();
        if (!families.isEmpty())
            a.family = families.first();
    }
    if (a.family.isEmpty())
        a.family = f.stringProperty(QTextFormat::FontFamily);
    if (a.family.isEmpty())
        a.family = defaults.family();

    qreal points = 0;
    // Pixel sizes convert at 0.75 point per pixel (96 dpi), so 16 px gives 12 pt. A size that is
    // not positive takes the defaults' size, and if that is not positive either, the struct keeps
    // BasePointSize.
    if (f.hasProperty(QTextFormat::FontPointSize))
        points = f.fontPointSize();
    else if (f.hasProperty(QTextFormat::FontPixelSize))
        points = f.intProperty(QTextFormat::FontPixelSize) * 0.75;
    if (points <= 0)
        points = defaults.pointSizeF() > 0 ? defaults.pointSizeF() : defaults.pixelSize() * 0.75;
    if (points > 0)
        a.points = points;

    // Only a brush that paints sets the colour; otherwise it stays invalid, meaning automatic.
    if (f.hasProperty(QTextFormat::ForegroundBrush) && f.foreground().style() != Qt::NoBrush)
        a.color = f.foreground().color();
    a.bold = f.hasProperty(QTextFormat::FontWeight) ? f.fontWeight() > QFont::Medium
                                                    : defaults.weight() > QFont::Medium;
    a.italic = f.hasProperty(QTextFormat::FontItalic) ? f.fontItalic() : defaults.italic();
    // TextUnderlineStyle wins over the older FontUnderline property.
    if (f.hasProperty(QTextFormat::TextUnderlineStyle))
        a.underline = f.underlineStyle() != QTextCharFormat::NoUnderline;
    else if (f.hasProperty(QTextFormat::FontUnderline))
        a.underline = f.boolProperty(QTextFormat::FontUnderline);
    else
        a.underline = defaults.underline();
    a.strike = f.hasProperty(QTextFormat::FontStrikeOut) ? f.fontStrikeOut() : defaults.strikeOut();
    return a;
}

QStringList fontTableEntry(const QTextCharFormat& format)
{
    // With no property the string is empty, and split gives one empty item, which familyWord's
    // size check of 3 passes over.
    return format.stringProperty(FontTableEntry).split(QLatin1Char('\n'));
}

QByteArray familyWord(const QString& family, const QStringList& entry, QFont::StyleHint hint)
{
    struct Known {
        const char* name;
        const char* word;
    };
    // Names the table and a font's style hint may disagree on: these win, so
    // that a font keeps one family word whichever way it reached the text.
    static constexpr Known known[] = {
        {"arial", "swiss"},
        {"helvetica", "swiss"},
        {"ms sans serif", "swiss"},
        {"verdana", "swiss"},
        {"tahoma", "swiss"},
        {"segoe ui", "swiss"},
        {"calibri", "swiss"},
        {"arial narrow", "swiss"},
        {"trebuchet ms", "swiss"},
        {"century gothic", "swiss"},
        {"liberation sans", "swiss"},
        {"dejavu sans", "swiss"},
        {"times new roman", "roman"},
        {"times", "roman"},
        {"symbol", "roman"},
        {"ms serif", "roman"},
        {"georgia", "roman"},
        {"cambria", "roman"},
        {"garamond", "roman"},
        {"book antiqua", "roman"},
        {"liberation serif", "roman"},
        {"dejavu serif", "roman"},
        {"palatino linotype", "roman"},
        {"courier new", "modern"},
        {"courier", "modern"},
        {"consolas", "modern"},
        {"lucida console", "modern"},
        {"liberation mono", "modern"},
        {"dejavu sans mono", "modern"},
        {"fixedsys", "modern"},
        {"terminal", "modern"},
        {"comic sans ms", "script"},
        {"script", "script"},
    };
    // For example "Courier New" gives "modern", whatever the entry or the hint says.
    const QString lower = family.toLower();
    for (const Known& k : known) {
        if (lower == QLatin1String(k.name))
            return k.word;
    }
    static const QStringList words = {QStringLiteral("nil"),    QStringLiteral("roman"),
                                      QStringLiteral("swiss"),  QStringLiteral("modern"),
                                      QStringLiteral("script"), QStringLiteral("decor")};
    // The entry counts only when it has all three parts, names this family in any letter case and
    // holds one of the six family words.
    if (entry.size() == 3 && entry[0].compare(family, Qt::CaseInsensitive) == 0 &&
        words.contains(entry[1]))
        return entry[1].toLatin1();
    switch (hint) {
    case QFont::SansSerif:
        return "swiss";
    case QFont::Serif:
        return "roman";
    case QFont::TypeWriter:
        return "modern";
    case QFont::Cursive:
        return "script";
    case QFont::Decorative:
        return "decor";
    default:
        return "nil";
    }
}

} // namespace rtf
