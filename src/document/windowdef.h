#pragma once

#include <QByteArray>
#include <QByteArrayList>
#include <QByteArrayView>

// Help window definitions as the project stores them, one string per window:
// name "=" quoted caption, position, buttons, colours and on-top flag.
namespace windowdef
{

// The window's name: the text before the first "=" (all of it when there is
// none).
QByteArray windowName(QByteArrayView definition);
// The names of every definition, in list order.
QByteArrayList windowNames(const QByteArrayList& definitions);

} // namespace windowdef
