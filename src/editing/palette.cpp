/*
 * Maps the sixteen palette indices to names and colours and back; all three functions read one
 * fixed table, which keeps the colours as plain RGB.
 */
#include "palette.h"

#include <array>

namespace
{

struct Entry {
    const char* name;
    QRgb rgb;
};

// Windows colour values 0x00BBGGRR, written here as RGB.
constexpr std::array<Entry, palette::Count> kPalette = {{
    {"Black", 0x000000},
    {"Maroon", 0x800000},
    {"Green", 0x008000},
    {"Olive", 0x808000},
    {"Navy", 0x000080},
    {"Purple", 0x800080},
    {"Teal", 0x008080},
    {"Gray", 0x808080},
    {"Silver", 0xC0C0C0},
    {"Red", 0xFF0000},
    {"Lime", 0x00FF00},
    {"Yellow", 0xFFFF00},
    {"Blue", 0x0000FF},
    {"Fuchsia", 0xFF00FF},
    {"Aqua", 0x00FFFF},
    {"White", 0xFFFFFF},
}};

} // namespace

namespace palette
{

QString name(int index)
{
    return index >= 0 && index < Count ? QString::fromLatin1(kPalette[size_t(index)].name)
                                       : QString();
}

QColor color(int index)
{
    // Any index outside 0..14 falls back to 0xFFFFFF, the table's White, so index 15 still gives
    // White.
    return QColor(index >= 0 && index <= 14 ? kPalette[size_t(index)].rgb : 0xFFFFFF);
}

int indexOf(const QColor& color)
{
    // An invalid colour, like any colour absent from the table, gives 0, which is Black.
    if (!color.isValid())
        return 0;
    for (int i = 0; i < Count; ++i)
        if (color.rgb() == (0xFF000000 | kPalette[size_t(i)].rgb))
            return i;
    return 0;
}

} // namespace palette
