// SPDX-License-Identifier: MIT
#include "art/pixels/PngData.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

namespace brivel {

std::optional<QByteArray> pngData(const QImage &image)
{
    if (image.isNull())
        return std::nullopt;
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly))
        return std::nullopt;
    QImageWriter writer(&buffer, "png");
    if (!writer.write(image))
        return std::nullopt;
    return bytes;
}

} // namespace brivel
