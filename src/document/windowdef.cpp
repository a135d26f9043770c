#include "windowdef.h"

namespace windowdef
{

QByteArray windowName(QByteArrayView definition)
{
    const qsizetype eq = definition.indexOf('=');
    return (eq < 0 ? definition : definition.first(eq)).toByteArray();
}

QByteArrayList windowNames(const QByteArrayList& definitions)
{
    QByteArrayList names;
    names.reserve(definitions.size());
    for (const QByteArray& def : definitions)
        names << windowName(def);
    return names;
}

} // namespace windowdef
