#pragma once

#include <QColor>
#include <QString>

// The 16-colour palette of the colour boxes and of the markup highlight.
namespace palette
{

constexpr int Count = 16;

// "Black", "Maroon", ... "White", in palette order.
QString name(int index);
// The colour of an index; any index outside 0..14 gives White.
QColor color(int index);
// The index of a colour that is exactly one of the sixteen, else 0 (Black).
int indexOf(const QColor& color);

} // namespace palette
