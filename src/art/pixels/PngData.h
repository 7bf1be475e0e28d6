// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>

#include <optional>

class QImage;

namespace brivel {

/// How hard the encoder works at a small file.
enum class PngPacking {
    /// For pictures kept on this computer: several times faster than the smallest, for files a
    /// quarter or so larger (one row filter for every row, zlib's fastest level).
    Quick,
    /// For data sent away, where each byte travels and counts against a size limit.
    Smallest,
};

/// `image` encoded as PNG (one image), in memory; none for a null image or when the encoder
/// fails. Callers decide what to do without the data. Any thread.
std::optional<QByteArray> pngData(const QImage &image, PngPacking packing = PngPacking::Quick);

} // namespace brivel
