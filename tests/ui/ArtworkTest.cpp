/*
 * Checks the packaged artwork: the title bitmap, the window icon PNG and the 16-colour Windows
 * icon file. Header checks read little-endian fields straight from the raw file bytes through
 * readLe. Pixel checks compare against the image as Qt decodes it, which title() converts to RGB32
 * so that pixel() returns opaque QRgb values comparable with kStripColour. The icon-file check
 * decodes the colour and mask planes by hand and requires them to match the PNG pixel for pixel.
 */
#include "ui/Artwork.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QTest>
#include <QtEndian>

using namespace Qt::StringLiterals;

namespace {

constexpr QRgb kStripColour = 0xFFC4A074; // RGB(196,160,116), the game's chat-line colour
// First and last rows of the flat strip, both inclusive. stripHasTheChatLineColour samples both,
// and groundIsBlackAroundTheStrip requires the rows just outside them to differ.
constexpr int kStripTop = 188;
constexpr int kStripBottom = 207;

// Reads without a bounds check, so each caller first verifies that the array holds at least offset
// plus sizeof(T) bytes.
template <typename T> T readLe(const QByteArray &bytes, qsizetype offset)
{
    return qFromLittleEndian<T>(bytes.constData() + offset);
}

QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A missing or unreadable file yields an empty array, which each caller's size check turns
    // into a failure before any field is read.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Alpha is ignored, so a black pixel of any opacity passes.
bool isBlack(QRgb pixel) { return qRed(pixel) == 0 && qGreen(pixel) == 0 && qBlue(pixel) == 0; }

} // namespace

class ArtworkTest : public QObject
{
    Q_OBJECT

private slots:
    void titleIsA24BitBitmap();
    void titleLoaderReadsWhatQtReads();
    void stripHasTheChatLineColour_data();
    void stripHasTheChatLineColour();
    void groundIsBlackAroundTheStrip();
    void arrowBoxAndBorderSitWhereTheWindowExpectsThem();
    void windowIconIsNavyOnTransparent();
    void windowsIconIsSixteenColoursWithMaskOfTheSamePicture();

private:
    // RGB32 forces every pixel's alpha to 0xFF, matching the top byte of kStripColour, so pixel()
    // results can be compared with it directly.
    QImage title() const { return QImage(u":/skrivolant/title.bmp"_s).convertToFormat(QImage::Format_RGB32); }
};

void ArtworkTest::titleIsA24BitBitmap()
{
    const QByteArray bytes = readAll(u":/skrivolant/title.bmp"_s);
    // 54 bytes is the 14-byte file header plus the 40-byte info header, the least that the field
    // reads below need.
    QVERIFY2(bytes.size() > 54, "title.bmp is missing from the resources");
    QCOMPARE(bytes.left(2), QByteArray("BM"));
    QCOMPARE(readLe<quint32>(bytes, 14), 40u); // a plain BITMAPINFOHEADER, which every reader understands
    // Offsets 18 and 22 hold width and height; a positive height means the rows are stored bottom
    // up.
    QCOMPARE(readLe<qint32>(bytes, 18), 530);
    QCOMPARE(readLe<qint32>(bytes, 22), 265);
    // Offset 28 is bits per pixel and offset 30 the compression, where 0 means uncompressed
    // BI_RGB.
    QCOMPARE(readLe<quint16>(bytes, 28), quint16(24));
    QCOMPARE(readLe<quint32>(bytes, 30), 0u);

    const QImage image(u":/skrivolant/title.bmp"_s);
    QCOMPARE(image.size(), QSize(530, 265));
    QVERIFY(!image.hasAlphaChannel());
}

// The window shows the title through its own loader; it must give the very picture Qt's reader gives.
void ArtworkTest::titleLoaderReadsWhatQtReads()
{
    // Converted to the same format as title() so that the equality test compares like with like,
    // down to every pixel.
    const QImage shown = ui::titlePicture().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(shown.size(), QSize(530, 265));
    QVERIFY(shown == title());
}

void ArtworkTest::stripHasTheChatLineColour_data()
{
    QTest::addColumn<int>("row");
    // Both edge rows, the rows just inside them, and 197 near the middle.
    for (int row : {kStripTop, kStripTop + 1, 197, kStripBottom - 1, kStripBottom})
        QTest::addRow("row %d", row) << row;
}

void ArtworkTest::stripHasTheChatLineColour()
{
    QFETCH(int, row);
    const QImage image = title();
    // 43 samples from x=50 to x=470; the failure message names the column that broke.
    for (int column = 50; column <= 470; column += 10)
        QVERIFY2(image.pixel(column, row) == kStripColour, qPrintable(u"column %1"_s.arg(column)));
}

void ArtworkTest::groundIsBlackAroundTheStrip()
{
    const QImage image = title();
    // All four corners of the 530×265 picture.
    for (const QPoint corner : {QPoint(0, 0), QPoint(529, 0), QPoint(0, 264), QPoint(529, 264)})
        QVERIFY(isBlack(image.pixel(corner)));
    // The rows just outside the strip belong to its edge, not to its flat part.
    QVERIFY(image.pixel(260, kStripTop - 1) != kStripColour);
    QVERIFY(image.pixel(260, kStripBottom + 1) != kStripColour);
    // Every pixel from row 225 to the bottom must be black.
    for (int y = 225; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            QVERIFY2(isBlack(image.pixel(x, y)), qPrintable(u"pixel %1,%2"_s.arg(x).arg(y)));
    // From four rows above the strip down to the bottom, five columns near the left and right
    // borders stay black, so the strip and its edge end short of both sides.
    for (int y = kStripTop - 4; y < image.height(); ++y)
        for (int x : {0, 20, 40, 510, 529})
            QVERIFY2(isBlack(image.pixel(x, y)), qPrintable(u"pixel %1,%2"_s.arg(x).arg(y)));
}

void ArtworkTest::arrowBoxAndBorderSitWhereTheWindowExpectsThem()
{
    const QImage image = title();
    // A light, near-grey face: red above 170, with green and blue each within 24 of red.
    const QRgb face = image.pixel(483, 191);
    QVERIFY(qRed(face) > 170 && qAbs(qRed(face) - qBlue(face)) < 24 && qAbs(qRed(face) - qGreen(face)) < 24);
    bool triangle = false;
    // Any pixel in the 11×12 box with a grey level under 60 counts as the arrow; after the first
    // hit the flag stays true.
    for (int y = 192; y <= 203; ++y)
        for (int x = 484; x <= 494; ++x)
            triangle = triangle || qGray(image.pixel(x, y)) < 60;
    QVERIFY(triangle);

    // A line of warm colour spanning most of the strip, a few pixels under it.
    int bestRun = 0;
    // Scans rows 209 to 216, that is kStripBottom + 2 to kStripBottom + 9.
    for (int y = kStripBottom + 2; y <= kStripBottom + 9; ++y) {
        int run = 0;
        for (int x = 46; x <= 503; ++x) {
            const QRgb pixel = image.pixel(x, y);
            // Warm means red exceeds blue by more than 30 and is at least green; every such pixel
            // in the row is counted, whether or not they touch.
            run += qRed(pixel) > qBlue(pixel) + 30 && qRed(pixel) >= qGreen(pixel) ? 1 : 0;
        }
        bestRun = std::max(bestRun, run);
    }
    // More than 350 of the 458 columns from x=46 to x=503 must be warm in at least one of the
    // scanned rows.
    QVERIFY2(bestRun > 350, qPrintable(QString::number(bestRun)));
}

void ArtworkTest::windowIconIsNavyOnTransparent()
{
    const QImage icon = QImage(u":/skrivolant/skrivolant.png"_s).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(icon.size(), QSize(32, 32));
    QCOMPARE(qAlpha(icon.pixel(0, 0)), 0);
    int letters = 0;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            if (qAlpha(icon.pixel(x, y)) != 0) {
                // pixel() carries alpha and qRgb sets alpha to 0xFF, so every pixel that is not
                // fully transparent must be fully opaque navy.
                QCOMPARE(icon.pixel(x, y), qRgb(0, 0, 128));
                ++letters;
            }
    QVERIFY(letters > 60);
}

void ArtworkTest::windowsIconIsSixteenColoursWithMaskOfTheSamePicture()
{
    // Read from the file at the path given by the SKRIVOLANT_ICO_PATH macro, not from the Qt
    // resources.
    const QByteArray ico = readAll(QStringLiteral(SKRIVOLANT_ICO_PATH));
    // 22 bytes is the 6-byte directory header plus one 16-byte directory entry.
    QVERIFY2(ico.size() > 22, SKRIVOLANT_ICO_PATH);
    // Reserved word 0, type 1 for an icon, and exactly one image.
    QCOMPARE(readLe<quint16>(ico, 0), quint16(0));
    QCOMPARE(readLe<quint16>(ico, 2), quint16(1));
    QCOMPARE(readLe<quint16>(ico, 4), quint16(1));
    // Directory entry: width and height 32, colour count 16, and, at offset 12, 4 bits per pixel.
    QCOMPARE(quint8(ico[6]), quint8(32));
    QCOMPARE(quint8(ico[7]), quint8(32));
    QCOMPARE(quint8(ico[8]), quint8(16));
    QCOMPARE(readLe<quint16>(ico, 12), quint16(4));

    // Byte count and file offset of the single image, both taken from the directory entry.
    const auto size = readLe<quint32>(ico, 14);
    const auto offset = readLe<quint32>(ico, 18);
    // 32 pixels at 4 bits make 16 bytes per colour row and 32 pixels at 1 bit make 4 bytes per
    // mask row, both already 4-byte aligned; 40 + 64 + 512 + 128 gives 744 bytes.
    constexpr quint32 kHeader = 40, kPalette = 16 * 4, kColourRows = 32 * 16, kMaskRows = 32 * 4;
    QCOMPARE(size, kHeader + kPalette + kColourRows + kMaskRows);
    // The image must end exactly at the end of the file, with nothing trailing.
    QCOMPARE(quint32(ico.size()), offset + size);
    QCOMPARE(readLe<quint32>(ico, offset), kHeader);
    QCOMPARE(readLe<qint32>(ico, offset + 8), 64); // colour and mask halves stacked
    QCOMPARE(readLe<quint16>(ico, offset + 14), quint16(4));

    // Rows are stored bottom up; a set mask bit is a transparent pixel.
    const QImage png = QImage(u":/skrivolant/skrivolant.png"_s).convertToFormat(QImage::Format_ARGB32);
    // Start offsets of the palette, colour plane and mask plane, in the order they follow the
    // 40-byte header.
    const qsizetype palette = offset + kHeader, colours = palette + kPalette, mask = colours + kColourRows;
    for (int y = 0; y < 32; ++y) {
        const int stored = 31 - y;
        for (int x = 0; x < 32; ++x) {
            // Mask bits run from the most significant bit of each byte, so x=0 is bit 0x80 of the
            // row's first byte.
            const bool transparent = quint8(ico[mask + stored * 4 + x / 8]) & (0x80 >> (x % 8));
            QCOMPARE(transparent, qAlpha(png.pixel(x, y)) == 0);
            if (transparent)
                continue;
            const quint8 pair = quint8(ico[colours + stored * 16 + x / 2]);
            // Two pixels per byte, with the even column in the high nibble.
            const int index = x % 2 == 0 ? pair >> 4 : pair & 0x0F;
            const qsizetype entry = palette + index * 4;
            // Palette entries are stored blue, green, red, reserved, so red sits at entry + 2.
            QCOMPARE(qRgb(quint8(ico[entry + 2]), quint8(ico[entry + 1]), quint8(ico[entry])), png.pixel(x, y));
        }
    }
}

QTEST_MAIN(ArtworkTest)
#include "ArtworkTest.moc"
