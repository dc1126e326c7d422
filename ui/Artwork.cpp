#include "ui/Artwork.h"

#include <QApplication>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QResource>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace ui {

namespace {

// Where a Windows bitmap keeps what is read here: a 14-byte file header, then the 40-byte information header.
constexpr int kPixelDataOffset = 10; // from the start of the file, 32 bits
constexpr int kWidth = 18;           // 32 bits
constexpr int kHeight = 22;          // 32 bits; positive for rows stored bottom-up
constexpr int kBitsPerPixel = 28;    // 16 bits
constexpr int kCompression = 30;     // 32 bits; 0 for none
constexpr int kHeadersSize = 54;

} // namespace

QPixmap titlePicture()
{
    const QString path = u":/skrivolant/title.bmp"_s;
    const auto throughReader = [&path] { return QPixmap(path, "BMP"); };
    const QResource resource(path);
    const auto *data = resource.data();
    const qint64 size = resource.size();
    auto read32 = [data](int offset) { return qFromLittleEndian<qint32>(data + offset); };
    if (resource.compressionAlgorithm() != QResource::NoCompression || size < kHeadersSize || data[0] != 'B' ||
        data[1] != 'M' || qFromLittleEndian<quint16>(data + kBitsPerPixel) != 24 || read32(kCompression) != 0)
        return throughReader();
    const int width = read32(kWidth);
    const int height = read32(kHeight);
    const qint64 offset = read32(kPixelDataOffset);
    if (width <= 0 || height <= 0 || width > 0xFFFF || height > 0xFFFF)
        return throughReader();
    const int stride = (width * 3 + 3) & ~3;
    if (offset < kHeadersSize || offset + qint64(stride) * height > size)
        return throughReader();
    // Bitmap rows run bottom-up in blue, green, red order.
    const QImage rows(data + offset, width, height, stride, QImage::Format_BGR888);
    return QPixmap::fromImage(rows.mirrored());
}

void setApplicationIcon()
{
    // The format named, Qt's image reader need not probe every format it knows.
    QApplication::setWindowIcon(QIcon(QPixmap(u":/skrivolant/skrivolant.png"_s, "PNG")));
}

} // namespace ui
