// SPDX-License-Identifier: MIT
#pragma once

#include "art/pixels/RGBABitmap.h"

#include <QList>

#include <vector>

namespace brivel {

/// A one-channel mask of 32-bit floats (0 background … 1 object), one value per pixel in
/// pixel-index order (row 0 at the top, rows without padding).
struct FloatMask
{
    int width = 0;
    int height = 0;
    std::vector<float> values;
};

/// Finds the separate foreground objects of a picture. The symbol isolator asks it first and
/// falls back to flooding the backdrop colour in from the edges when it finds nothing.
class ForegroundSegmenting
{
public:
    virtual ~ForegroundSegmenting() = default;

    /// One mask per foreground object of `picture`, each of the picture's size, in instance
    /// order. Empty when nothing is found. Must be safe to call from several threads at once.
    virtual QList<FloatMask> instanceMasks(const RGBABitmap &picture) const = 0;
};

} // namespace brivel
