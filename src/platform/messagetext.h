#pragma once

#include <QByteArrayView>
#include <QString>

// Values echoed in messages (a project's text, a command-line argument, a
// path): never so long that the message drowns, and never holding a
// character that would cut or garble the line it stands in.

// Control characters (NUL too) as \xHH; cut to 60 characters ending in "...".
QString shownValue(QStringView value);
// The same for ANSI bytes of the model.
QString shownValue(QByteArrayView value);
// A path is cut at its start instead, so that the file name stays in view.
QString shownPath(QStringView path);
