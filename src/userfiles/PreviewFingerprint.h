// SPDX-License-Identifier: MIT
#pragma once

#include <QHashFunctions>

#include <array>
#include <cstdint>

class QImage;

namespace brivel {

/// A thumbnail drawn into a 16 × 16 bitmap (sRGB, bytes red, green, blue, alpha per pixel with
/// alpha premultiplied, 64 bytes per row): two thumbnails with equal fingerprints look the same
/// at that scale, which is how files that show the same picture are recognised.
struct PreviewFingerprint
{
    std::array<std::uint8_t, 1024> pixels{};

    friend bool operator==(const PreviewFingerprint &, const PreviewFingerprint &) = default;

    /// The fingerprint of `image`, stretched into the 16 × 16 square; 1024 zero bytes for a
    /// null image (as for a fully transparent one). Any thread.
    static PreviewFingerprint make(const QImage &image);
};

inline size_t qHash(const PreviewFingerprint &fingerprint, size_t seed = 0)
{
    return qHashBits(fingerprint.pixels.data(), fingerprint.pixels.size(), seed);
}

} // namespace brivel
