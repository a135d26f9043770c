/*
 * Builds the text of links, anchors, images and buttons in the topic markup. linkFromChoices turns
 * the link dialog's choices into a Link, which linkMarker then renders.
 */
#include "markup.h"

namespace markup
{

QString linkMarker(const Link& link)
{
    // A topic link with mark "*", target "120" and window "main" gives "[href=*120>main]".
    QString m = QLatin1String(link.topicLink ? TopicLink : GeneralLink) + link.mark + link.target;
    if (!link.window.isEmpty())
        m += QLatin1Char(WindowSeparator) + link.window;
    return m + QLatin1Char(Close);
}

QString anchorMarker(const QString& name)
{
    return QLatin1String(Anchor) + name + QLatin1Char(Close);
}

QString macroTarget(const QStringList& macros)
{
    // An empty list gives "!" alone.
    QString target = QString(QLatin1Char(MacroPrefix));
    for (const QString& m : macros)
        target += m + QLatin1Char(';');
    return target;
}

std::optional<Link> linkFromChoices(const LinkChoices& c)
{
    Link link;
    // Any other appearance value leaves the mark empty.
    if (c.appearance == 1)
        link.mark = QLatin1Char(UnderlineOnly);
    else if (c.appearance == 2)
        link.mark = QLatin1Char(Plain);
    link.popup = c.popup;
    link.window = c.window;
    switch (c.location) {
    case LinkLocation::Topic:
        if (c.topicItem.isEmpty())
            return std::nullopt;
        link.topicLink = true;
        // Only the ID before the first colon is kept: "120: Printing a report" gives "120".
        link.target = c.topicItem.section(QLatin1Char(':'), 0, 0);
        break;
    case LinkLocation::Anchor:
        link.target = c.name;
        break;
    case LinkLocation::OtherFile:
        link.target = c.name + QLatin1Char(FileSeparator) + c.file;
        break;
    case LinkLocation::Macro:
        if (c.macros.isEmpty())
            return std::nullopt;
        // A macro call is a jump into the current window.
        link.popup = false;
        link.window.clear();
        // A memo of "A()\nB()\n" gives "!A();B();".
        link.target = macroTarget(memoLines(c.macros));
        break;
    }
    return link;
}

QString topicItem(qint32 number, const QString& title)
{
    return QString::number(number) + QStringLiteral(": ") + title;
}

QStringList memoLines(const QString& text)
{
    if (text.isEmpty())
        return {};
    QString t = text;
    // CR LF and lone CR both become LF, so "a\r\nb\rc" splits into three lines.
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"))
        .replace(QLatin1Char('\r'), QLatin1Char('\n'));
    if (t.endsWith(QLatin1Char('\n')))
        t.chop(1);
    return t.split(QLatin1Char('\n'));
}

QString imageMarkup(ImageAlign align, bool transparent, const QString& file)
{
    const char side = align == ImageAlign::Left ? 'l' : align == ImageAlign::Right ? 'r' : 'c';
    QString m = QLatin1String(Image) + QLatin1Char(side);
    if (transparent)
        m += QLatin1Char('t');
    m += QLatin1Char(' ') + file + QLatin1Char('}');
    // The 255-character limit counts the whole markup, keyword and brace included.
    return m.left(255);
}

QString buttonMarkup(const QString& caption, const QStringList& macros)
{
    // "Print" with one macro "A()" gives "{button Print, A();}".
    QString m = QLatin1String(Button) + caption + QStringLiteral(", ");
    for (const QString& macro : macros)
        m += macro + QLatin1Char(';');
    return m + QLatin1Char('}');
}

} // namespace markup
