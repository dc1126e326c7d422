/*
 * Builds the title picture from a bundled bitmap by reading an uncompressed 24-bit BMP's pixels
 * where they lie, handing anything else to Qt's BMP reader, and sets the window icon from a
 * bundled PNG.
 */
#include "ui/TitlePicture.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QResource>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace ui {

QPixmap titlePicture()
{
    const QResource resource(u":/skrivolant/title.bmp"_s);
    const auto *data = resource.data();
    const qint64 size = resource.size();
    auto read32 = [data](int offset) { return qFromLittleEndian<qint32>(data + offset); };
    // Only a resource stored uncompressed, with the 54 header bytes, "BM", 24 bits per pixel and
    // no BMP compression is read directly.
    if (resource.compressionAlgorithm() != QResource::NoCompression || size < 54 || data[0] != 'B' || data[1] != 'M' ||
        qFromLittleEndian<quint16>(data + 28) != 24 || read32(30) != 0)
        return QPixmap(u":/skrivolant/title.bmp"_s, "BMP");
    const int width = read32(18);
    const int height = read32(22);
    const qint64 offset = read32(10);
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF)
        return QPixmap(u":/skrivolant/title.bmp"_s, "BMP");
    // Rows are padded to whole multiples of four bytes: a width of 5 gives 15 bytes, rounded up to
    // 16.
    const int stride = (width * 3 + 3) & ~3;
    if (offset < 54 || offset + qint64(stride) * height > size)
        return QPixmap(u":/skrivolant/title.bmp"_s, "BMP");
    // Bitmap rows run bottom-up in blue, green, red order.
    const QImage rows(data + offset, width, height, stride, QImage::Format_BGR888);
    // mirrored() flips the rows top-down into a new image, so the pixmap no longer refers to the
    // resource's bytes.
    return QPixmap::fromImage(rows.mirrored());
}

void setApplicationIcon()
{
    // The format named, Qt's image reader need not probe every format it knows.
    QApplication::setWindowIcon(QIcon(QPixmap(u":/skrivolant/skrivolant.png"_s, "PNG")));
}

} // namespace ui
