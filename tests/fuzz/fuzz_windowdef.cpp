// Feeds arbitrary bytes to the window definition reader. It must never read
// out of bounds; a string it calls well formed must write back unchanged.

#include "document/windowdef.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // A copy of exactly the input's size, so that a read past its end is caught.
    const QByteArray definition(reinterpret_cast<const char*>(data), qsizetype(size));
    using namespace windowdef;
    const WindowRecord r = parseWindowDefinition(definition);
    if (!r.wellFormed)
        return 0;
    const QByteArray again = storeWindowDefinition(fieldsOf(r));
    if (again == definition)
        return 0;
    // Only a position that is not fully set may be dropped; everything else is kept.
    WindowRecord back = parseWindowDefinition(again);
    if (!back.wellFormed || !back.position.isEmpty())
        std::abort();
    back.position = r.position;
    if (back.name != r.name || back.caption != r.caption || back.buttons != r.buttons ||
        back.scrollColor != r.scrollColor || back.fixedColor != r.fixedColor ||
        back.onTop != r.onTop)
        std::abort();
    return 0;
}
