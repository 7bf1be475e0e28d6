// SPDX-License-Identifier: MIT
#include "art/palette/PaletteExtractor.h"

#include "art/pixels/RGBABitmap.h"
#include "foundation/Luminance.h"

#include <QPointF>

#include <algorithm>
#include <cmath>
#include <numeric>

namespace brivel {

namespace {

// A grid pixel as an opaque sample: un-premultiplied, and black where the picture is
// transparent (colorAt gives transparent black there, which becomes opaque black).
ThemeColor sampleAt(const RGBABitmap &grid, int index)
{
    return grid.colorAt(index).withAlpha(1);
}

QRectF fractionRect(double left, double top, double right, double bottom)
{
    return QRectF(QPointF(left, top), QPointF(right, bottom));
}

// The icon column's side only moves the label and clock rectangles; the pill sits in the middle
// of the bottom edge either way.
QRectF mirroredFor(GridAlignment alignment, const QRectF &rightSide)
{
    if (alignment == GridAlignment::Right)
        return rightSide;
    return fractionRect(1 - rightSide.right(), rightSide.top(), 1 - rightSide.left(),
                        rightSide.bottom());
}

ThemeColor averageOver(const RGBABitmap &grid, const QRectF &fractions)
{
    if (!grid.isValid())
        return ThemeColor();
    // Pixel ranges are widened outward, so a rectangle covers every pixel it touches.
    const auto range = [](double from, double to, int size) {
        const double first = std::floor(from * size);
        const double end = std::ceil(to * size);
        if (std::isnan(first) || std::isnan(end))
            return std::pair{0, 0};
        // Clamping in doubles first keeps a wild fraction from overflowing the int.
        return std::pair{int(std::clamp(first, 0.0, double(size))),
                         int(std::clamp(end, 0.0, double(size)))};
    };
    const auto [firstColumn, endColumn] = range(fractions.left(), fractions.right(), grid.width);
    const auto [firstRow, endRow] = range(fractions.top(), fractions.bottom(), grid.height);
    QList<ThemeColor> samples;
    for (int y = firstRow; y < endRow; ++y) {
        for (int x = firstColumn; x < endColumn; ++x)
            samples.append(sampleAt(grid, y * grid.width + x));
    }
    return ThemeColor::average(samples);
}

double squaredDistance(const ThemeColor &a, const ThemeColor &b)
{
    const double red = a.red() - b.red();
    const double green = a.green() - b.green();
    const double blue = a.blue() - b.blue();
    return red * red + green * green + blue * blue;
}

} // namespace

std::optional<ArtAnalysis> PaletteExtractor::analyze(const QImage &picture, GridAlignment alignment,
                                                     double zoneWidth)
{
    // One smooth draw of the whole picture into the grid: the only step whose cost grows with
    // the picture.
    const std::optional<RGBABitmap> grid = RGBABitmap::init(picture, gridWidth, gridHeight);
    if (!grid)
        return std::nullopt;

    QList<ThemeColor> samples;
    samples.reserve(grid->pixelCount());
    for (int index = 0; index < grid->pixelCount(); ++index)
        samples.append(sampleAt(*grid, index));

    const QRectF label = mirroredFor(alignment, fractionRect(1 - zoneWidth, 0.03, 1, 0.93));
    const QRectF clock = mirroredFor(alignment, fractionRect(0, 0, 0.2, 0.16));
    const QRectF pill = fractionRect(0.38, 0.88, 0.62, 0.98);

    ArtAnalysis analysis;
    analysis.swatches = clusterSwatches(samples, swatchCount, clusterRounds);
    analysis.labelBackdrop = averageOver(*grid, label);
    analysis.clockBackdrop = averageOver(*grid, clock);
    analysis.pillBackdrop = averageOver(*grid, pill);
    return analysis;
}

QList<ArtAnalysis::Swatch> PaletteExtractor::clusterSwatches(const QList<ThemeColor> &samples,
                                                             int k, int rounds)
{
    if (samples.isEmpty() || k < 1)
        return {};
    const qsizetype n = samples.size();
    const auto sampleCount = std::size_t(n);
    const auto clusterCount = std::size_t(k);

    // Seeds spread evenly over the samples ordered dark to light, so the start does not depend
    // on chance. Luminance is computed once per sample, not once per comparison.
    std::vector<double> luminance(sampleCount);
    for (qsizetype i = 0; i < n; ++i)
        luminance[std::size_t(i)] = relativeLuminance(samples[i]);
    std::vector<qsizetype> byLuminance(sampleCount);
    std::iota(byLuminance.begin(), byLuminance.end(), qsizetype(0));
    std::stable_sort(byLuminance.begin(), byLuminance.end(),
                     [&luminance](qsizetype a, qsizetype b) {
                         return luminance[std::size_t(a)] < luminance[std::size_t(b)];
                     });
    std::vector<ThemeColor> centroids(clusterCount);
    for (int i = 0; i < k; ++i) {
        const qsizetype position = std::min<qsizetype>(n - 1, qsizetype((i + 0.5) / k * double(n)));
        centroids[std::size_t(i)] = samples[byLuminance[std::size_t(position)]];
    }

    std::vector<qsizetype> counts(clusterCount, 0);
    std::vector<QList<ThemeColor>> members(clusterCount);
    for (int round = 0; round < rounds; ++round) {
        for (QList<ThemeColor> &list : members)
            list.clear();
        for (const ThemeColor &sample : samples) {
            // Strictly smaller only, so a tie stays with the lowest-numbered centroid.
            std::size_t nearest = 0;
            double nearestDistance = squaredDistance(sample, centroids[0]);
            for (std::size_t c = 1; c < centroids.size(); ++c) {
                const double distance = squaredDistance(sample, centroids[c]);
                if (distance < nearestDistance) {
                    nearest = c;
                    nearestDistance = distance;
                }
            }
            members[nearest].append(sample);
        }
        for (std::size_t c = 0; c < centroids.size(); ++c) {
            counts[c] = members[c].size();
            if (!members[c].isEmpty())
                centroids[c] = ThemeColor::average(members[c]);
        }
    }

    QList<ArtAnalysis::Swatch> swatches;
    for (std::size_t c = 0; c < centroids.size(); ++c) {
        if (counts[c] > 0)
            swatches.append({centroids[c], double(counts[c]) / double(n)});
    }
    std::stable_sort(swatches.begin(), swatches.end(),
                     [](const ArtAnalysis::Swatch &a, const ArtAnalysis::Swatch &b) {
                         return a.weight > b.weight;
                     });
    return swatches;
}

ThemeColor PaletteExtractor::averageColor(int width, int height,
                                          const std::vector<std::uint8_t> &bytes,
                                          const QRectF &fractions)
{
    // The bytes are checked against the sides before a single pixel is read.
    const RGBABitmap grid{width, height, bytes};
    return averageOver(grid, fractions);
}

} // namespace brivel
