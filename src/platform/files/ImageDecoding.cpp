// SPDX-License-Identifier: MIT
#include "platform/files/ImageDecoding.h"

#include "platform/files/RegularFile.h"

#include <QBuffer>
#include <QColorSpace>
#include <QImageReader>

#include <functional>
#include <optional>

namespace brivel {

namespace {

// A cut-short JPEG still "decodes": the decoder fills the missing rows with grey and only
// warns. The entropy-coded data cannot contain an end-of-image marker (0xFF is always stuffed
// there), so a complete file has one after the start of its last scan. Searched from the end
// for the last end-of-image marker, then forward for a scan after it: both only touch the
// file's tail, where a search for the last scan would cross megabytes of a photo's scan data.
bool isCompleteJpeg(const QByteArray &bytes)
{
    const QByteArrayView startOfScan("\xFF\xDA", 2);
    const qsizetype lastEnd = bytes.lastIndexOf(QByteArrayView("\xFF\xD9", 2));
    return lastEnd >= 0 && bytes.indexOf(startOfScan) >= 0
           && bytes.indexOf(startOfScan, lastEnd) < 0;
}

// The one decode of outside pictures. With `fitSide`, a picture larger than that on a side is
// decoded already scaled to fit it (JPEG scales while decoding, so a 12-megapixel photo never
// takes its full bitmap); the allocation check still weighs the picture's own size, because the
// other formats decode whole before scaling.
QImage decodeOutsideImage(const QByteArray &bytes, std::optional<int> fitSide,
                          const std::function<uchar *(QSize)> *reserve = nullptr)
{
    if (bytes.isEmpty())
        return {};
    QBuffer buffer;
    buffer.setData(bytes);
    if (!buffer.open(QIODevice::ReadOnly))
        return {};
    QImageReader reader(&buffer);
    reader.setDecideFormatFromContent(true);
    reader.setAutoTransform(false);
    const QSize size = reader.size();
    if (!size.isValid() || size.isEmpty()
        || qint64(size.width()) * qint64(size.height()) * 4 > maxDecodedImageBytes)
        return {};
    if (reader.format() == "jpeg" && !isCompleteJpeg(bytes))
        return {};
    if (fitSide && (size.width() > *fitSide || size.height() > *fitSide)) {
        const QSize fitted = size.scaled(*fitSide, *fitSide, Qt::KeepAspectRatio);
        reader.setScaledSize(fitted.expandedTo(QSize(1, 1)));
    }
    QImage image;
    // The decoder writes into a picture of its own format and size rather than making one.
    if (reserve && !fitSide) {
        const QImage::Format format = reader.imageFormat();
        if (format == QImage::Format_ARGB32 || format == QImage::Format_ARGB32_Premultiplied
            || format == QImage::Format_RGB32) {
            if (uchar *memory = (*reserve)(size))
                image = QImage(memory, size.width(), size.height(), size.width() * 4, format);
        }
    }
    if (!reader.read(&image) || image.isNull())
        return {};
    const QColorSpace space = image.colorSpace();
    if (space.isValid() && space != QColorSpace(QColorSpace::SRgb))
        image.convertToColorSpace(QColorSpace::SRgb);
    return image;
}

} // namespace

QImage decodeImage(const QByteArray &bytes)
{
    return decodeOutsideImage(bytes, std::nullopt);
}

QImage decodeImageInto(const QByteArray &bytes, const std::function<uchar *(QSize)> &reserve)
{
    return decodeOutsideImage(bytes, std::nullopt, &reserve);
}

QImage decodeImageScaledToFit(const QByteArray &bytes, int side)
{
    if (side < 1)
        return {};
    return decodeOutsideImage(bytes, side);
}

QImage decodeImageFile(const QString &path)
{
    const RegularFileRead file = readRegularFile(path, maxImageFileBytes);
    if (!file.isRead())
        return {};
    return decodeImage(file.bytes);
}

} // namespace brivel
