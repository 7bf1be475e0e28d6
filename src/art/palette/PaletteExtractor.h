// SPDX-License-Identifier: MIT
#pragma once

#include "recipe/ArtAnalysis.h"
#include "style/ThemeColor.h"
#include "recipe/ThemeGrid.h"

#include <QImage>
#include <QList>
#include <QRectF>

#include <cstdint>
#include <optional>
#include <vector>

namespace brivel {

/// Measures a painted wallpaper into its ArtAnalysis on a fixed grid of 80 × 50 samples, so the
/// cost does not depend on the picture's size. Stateless: every function is pure and may run on
/// any thread at the same time as others.
class PaletteExtractor
{
public:
    static constexpr int gridWidth = 80;
    static constexpr int gridHeight = 50;
    static constexpr int swatchCount = 6;
    static constexpr int clusterRounds = 12;

    /// `picture` stretched smoothly over the sample grid (in sRGB), clustered into at most six
    /// swatches, and the label, clock and pill backdrops averaged for an icon column on the
    /// `alignment` side that is `zoneWidth` of the picture wide (0.2, 0.25 or 0.33). Transparent
    /// pixels count as black. None when the grid cannot be drawn (a null picture).
    static std::optional<ArtAnalysis> analyze(const QImage &picture, GridAlignment alignment,
                                              double zoneWidth);

    /// A k-means of `samples` (red, green, blue; alpha ignored) seeded by luminance and run for
    /// `rounds` rounds; ties go to the lowest centroid. Clusters left empty by the last
    /// assignment are dropped; the rest are ordered by weight, largest first, equal weights
    /// darkest seed first. Empty for no samples, k below 1 or no rounds.
    static QList<ArtAnalysis::Swatch> clusterSwatches(const QList<ThemeColor> &samples, int k,
                                                      int rounds);

    /// The opaque mean of the grid's samples inside `fractions` (x and y as fractions of the
    /// grid, pixel ranges widened outward and clipped to it). Opaque black when nothing is inside
    /// or when `bytes` is not `width` × `height` × 4 bytes of premultiplied RGBA.
    static ThemeColor averageColor(int width, int height, const std::vector<std::uint8_t> &bytes,
                                   const QRectF &fractions);
};

} // namespace brivel
