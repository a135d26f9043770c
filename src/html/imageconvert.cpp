/*
 * Reads the bitmap as BMP, makes the PNG's folder, then writes the PNG; when writing fails, any
 * partly written file is removed.
 */
#include "imageconvert.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>

bool convertBitmapToPng(const QString& bitmap, const QString& png)
{
    QImageReader reader(bitmap, "bmp");
    const QImage image = reader.read();
    if (image.isNull())
        return false;
    if (!QDir().mkpath(QFileInfo(png).absolutePath()))
        return false;
    QImageWriter writer(png, "png");
    if (writer.write(image))
        return true;
    QFile::remove(png);
    return false;
}
