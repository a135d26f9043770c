#include "markup.h"

namespace markup
{

QString linkMarker(const Link& link)
{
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
    QString target = QString(QLatin1Char(MacroPrefix));
    for (const QString& m : macros)
        target += m + QLatin1Char(';');
    return target;
}

QString imageMarkup(ImageAlign align, bool transparent, const QString& file)
{
    const char side = align == ImageAlign::Left ? 'l' : align == ImageAlign::Right ? 'r' : 'c';
    QString m = QLatin1String(Image) + QLatin1Char(side);
    if (transparent)
        m += QLatin1Char('t');
    m += QLatin1Char(' ') + file + QLatin1Char('}');
    return m.left(255);
}

QString buttonMarkup(const QString& caption, const QStringList& macros)
{
    QString m = QLatin1String(Button) + caption + QStringLiteral(", ");
    for (const QString& macro : macros)
        m += macro + QLatin1Char(';');
    return m + QLatin1Char('}');
}

} // namespace markup
