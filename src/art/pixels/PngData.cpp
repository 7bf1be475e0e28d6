// SPDX-License-Identifier: MIT
#include "art/pixels/PngData.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>

namespace brivel {

std::optional<QByteArray> pngData(const QImage &image, PngPacking packing)
{
    if (image.isNull())
        return std::nullopt;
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
