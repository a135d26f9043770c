#pragma once

#include <QString>

// Converts a bitmap to a PNG with Qt's own image reader and writer, for
// systems without the converter program. Writes `png` only (making its
// folder when needed); false when the bitmap cannot be read or the PNG not
// written, in which case no PNG is left behind.
bool convertBitmapToPng(const QString& bitmap, const QString& png);
