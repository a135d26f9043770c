// Feeds arbitrary bytes to the project file reader. Whatever it accepts must
// write out and read back to the same bytes from the second generation on.

#include "document/projectfile.h"

#include <cstdint>
#include <cstdlib>

namespace
{
// An entry spelled like a section name is the one thing the format cannot
// carry: on reading, the first such line starts the section.
bool entriesAreUnambiguous(const TProjectData& d)
{
    for (const QByteArrayList* list : {&d.WindowDefs, &d.ConfigMacros, &d.BitmapRoots, &d.RtfFiles})
        for (const QByteArray& e : *list)
            for (const char* name : {"[WINDOWS]", "[CONFIG]", "[BMPROOTS]", "[FILES]"})
                if (e.compare(name, Qt::CaseInsensitive) == 0)
                    return false;
    return true;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    TProjectData first;
    if (!parseProject(QByteArrayView(data, qsizetype(size)), first).isEmpty())
        return 0;
    if (!entriesAreUnambiguous(first))
        return 0;
    const QByteArray once = serializeProject(first);
    TProjectData second;
    if (!parseProject(once, second).isEmpty())
        std::abort(); // the writer produced something the reader refuses
    TProjectData third;
    const QByteArray twice = serializeProject(second);
    if (!parseProject(twice, third).isEmpty() || serializeProject(third) != twice)
        std::abort();
    return 0;
}
