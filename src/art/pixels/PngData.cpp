// SPDX-License-Identifier: MIT
#include "art/pixels/PngData.h"

#include <QBuffer>
#include <QByteArrayView>
#include <QColorSpace>
#include <QImage>
#include <QImageWriter>
#include <QtEndian>

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>
#include <vector>

namespace brivel {

namespace {

// The CRC-32 every PNG chunk ends with (the polynomial 0xEDB88320, bytes in order).
std::array<quint32, 256> makeCrcTable()
{
    std::array<quint32, 256> table{};
    for (quint32 n = 0; n < 256; ++n) {
        quint32 c = n;
        for (int k = 0; k < 8; ++k)
            c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}

quint32 crcOf(QByteArrayView bytes, quint32 crc = 0xFFFFFFFFu)
{
    static const std::array<quint32, 256> table = makeCrcTable();
    for (const char byte : bytes)
        crc = table[(crc ^ quint8(byte)) & 0xFFu] ^ (crc >> 8);
    return crc;
}

void appendBigEndian(QByteArray &out, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    out.append(bytes, 4);
}

void appendChunk(QByteArray &png, const char *type, QByteArrayView data)
{
    appendBigEndian(png, quint32(data.size()));
    const qsizetype start = png.size();
    png.append(type, 4);
    png.append(data);
    appendBigEndian(png, crcOf(QByteArrayView(png).sliced(start)) ^ 0xFFFFFFFFu);
}

// A zlib stream of `bytes` at `level`: qCompress's output without the length it puts first.
std::optional<QByteArray> zlibStream(const QByteArray &bytes, int level)
{
    QByteArray packed = qCompress(bytes, level);
    if (packed.size() <= 4)
        return std::nullopt;
    packed.remove(0, 4);
    return packed;
}

// One row of straight ARGB32 or RGB32 words as PNG samples: red, green, blue and, with `alpha`,
// alpha.
void rowSamples(const uchar *line, int width, bool alpha, quint8 *out)
{
    const auto *words = reinterpret_cast<const QRgb *>(line);
    for (int x = 0; x < width; ++x) {
        const QRgb pixel = words[x];
        *out++ = quint8(qRed(pixel));
        *out++ = quint8(qGreen(pixel));
        *out++ = quint8(qBlue(pixel));
        if (alpha)
            *out++ = quint8(qAlpha(pixel));
    }
}

// Rows are converted this many at a time: Qt's conversion keeps a strip this short on the
// calling thread, where a whole picture would wake its thread pool and take a second copy.
constexpr int kStripRows = 64;

// `image` as PNG the quick way, or none for what it does not take (other formats, text, an
// offset), which Qt's encoder writes instead. Qt's encoder cannot choose libpng's row filters,
// and libpng then tries all five on every row, which costs twice the compression itself at
// zlib's level 1. Every row here takes the "Up" filter, the difference from the row above:
// painted pictures change little from row to row, and the subtraction is a straight pass the
// compiler vectorises. The chunks are those Qt's encoder writes (header, the colour space's
// profile, the pixel density, the data), so the file decodes to the same picture.
std::optional<QByteArray> quickPng(const QImage &image)
{
    bool alpha = false;
    switch (image.format()) {
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
    case QImage::Format_RGBA8888:
    case QImage::Format_RGBA8888_Premultiplied:
        alpha = true;
        break;
    case QImage::Format_RGB32:
    case QImage::Format_RGBX8888:
        break;
    default:
        return std::nullopt;
    }
    if (!image.textKeys().isEmpty() || !image.offset().isNull())
        return std::nullopt;

    const int width = image.width();
    const int height = image.height();
    const qsizetype rowBytes = qsizetype(width) * (alpha ? 4 : 3);
    QByteArray filtered(qsizetype(height) * (rowBytes + 1), Qt::Uninitialized);
    std::vector<quint8> previous(static_cast<std::size_t>(rowBytes), 0);
    std::vector<quint8> current(static_cast<std::size_t>(rowBytes));
    auto *out = reinterpret_cast<quint8 *>(filtered.data());
    // Qt's own conversion unpremultiplies, so the samples are those its encoder writes.
    const QImage::Format straight = alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    for (int top = 0; top < height; top += kStripRows) {
        const int rows = std::min(kStripRows, height - top);
        const QImage strip = QImage(image.constScanLine(top), width, rows, image.bytesPerLine(),
                                    image.format())
                                 .convertToFormat(straight);
        if (strip.isNull())
            return std::nullopt;
        for (int y = 0; y < rows; ++y) {
            rowSamples(strip.constScanLine(y), width, alpha, current.data());
            *out++ = 2; // Up
            for (qsizetype i = 0; i < rowBytes; ++i)
                out[i] = quint8(current[std::size_t(i)] - previous[std::size_t(i)]);
            out += rowBytes;
            std::swap(previous, current);
        }
    }
    const std::optional<QByteArray> data = zlibStream(filtered, 1);
    if (!data)
        return std::nullopt;

    QByteArray png("\x89PNG\r\n\x1A\n", 8);
    QByteArray header;
    appendBigEndian(header, quint32(width));
    appendBigEndian(header, quint32(height));
    // 8 bits a sample; truecolour with or without alpha; deflate, adaptive filters, no interlace.
    header.append(char(8))
        .append(char(alpha ? 6 : 2))
        .append(char(0))
        .append(char(0))
        .append(char(0));
    appendChunk(png, "IHDR", header);
    if (const QColorSpace space = image.colorSpace(); space.isValid()) {
        const std::optional<QByteArray> profile = zlibStream(space.iccProfile(), 9);
        if (!profile)
            return std::nullopt;
        // A profile name, its terminator, then compression method 0 (deflate).
        appendChunk(png, "iCCP", QByteArray("ICC profile\0\0", 13) + *profile);
    }
    if (image.dotsPerMeterX() > 0 && image.dotsPerMeterY() > 0) {
        QByteArray density;
        appendBigEndian(density, quint32(image.dotsPerMeterX()));
        appendBigEndian(density, quint32(image.dotsPerMeterY()));
        density.append(char(1)); // per metre
        appendChunk(png, "pHYs", density);
    }
    appendChunk(png, "IDAT", *data);
    appendChunk(png, "IEND", {});
    return png;
}

} // namespace

std::optional<QByteArray> pngData(const QImage &image, PngPacking packing)
{
    if (image.isNull())
        return std::nullopt;
    if (packing == PngPacking::Quick) {
        if (std::optional<QByteArray> png = quickPng(image))
            return png;
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return std::nullopt;
    QImageWriter writer(&buffer, "png");
    // Qt's scale of 0…100 maps onto zlib's levels 0…9: 20 is level 1, whose files of a painting
    // come out about a fifth larger than the default's in a tenth of the time.
    if (packing == PngPacking::Quick)
        writer.setCompression(20);
    if (!writer.write(image))
        return std::nullopt;
    return bytes;
}

} // namespace brivel
