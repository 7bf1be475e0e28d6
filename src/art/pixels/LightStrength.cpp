// SPDX-License-Identifier: MIT
#include "art/pixels/LightStrength.h"

#include "art/pixels/GaussianBlur.h"
#include "art/pixels/RGBABitmap.h"

#include <QColorSpace>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

namespace brivel::LightStrength {

namespace {

using Bytes = std::vector<std::uint8_t>;

// One measured sample of `measure`: how much brighter the lit pixel is, and both lumas.
struct Sample
{
    double increase = 0;
    double lit = 0;
    double unlit = 0;
};

// Luma on gamma-encoded components, without linearisation: this ranks brightness as painted,
// which is all the light measures need.
double luma(double red, double green, double blue)
{
    return 0.2126 * red + 0.7152 * green + 0.0722 * blue;
}

double luma(const ThemeColor &color)
{
    return luma(color.red(), color.green(), color.blue());
}

// The emission is premultiplied and its colour is the light itself, so bloom and source read
// the raw bytes: a faint pixel of the light counts as faint.
double rawLuma(const std::uint8_t *pixel)
{
    return luma(pixel[0] / 255.0, pixel[1] / 255.0, pixel[2] / 255.0);
}

double peakLuma(const RGBABitmap &bitmap)
{
    double peak = 0;
    for (std::size_t p = 0; p < bitmap.pixels.size(); p += 4)
        peak = std::max(peak, rawLuma(bitmap.pixels.data() + p));
    return peak;
}

std::optional<std::pair<RGBABitmap, RGBABitmap>> sameSizeBitmaps(const QImage &first,
                                                                 const QImage &second)
{
    if (first.size() != second.size())
        return std::nullopt;
    auto a = RGBABitmap::init(first);
    auto b = RGBABitmap::init(second);
    if (!a || !b)
        return std::nullopt;
    return std::pair{std::move(*a), std::move(*b)};
}

// The opaque pixels (alpha ≥ 230) of two renderings of one size, laid out so that the overlap
// at any whole-pixel shift reads contiguous runs: the first picture's sample grid (even columns
// of even rows), and every row of the second split into its even and its odd columns. The shift
// search evaluates 289 overlaps, so this layout is most of its speed.
class RenderingOverlap
{
public:
    RenderingOverlap(const RGBABitmap &first, const RGBABitmap &second)
        : m_width(first.width)
        , m_height(first.height)
        , m_gridColumns((first.width + 1) / 2)
        , m_oddColumns(first.width / 2)
    {
        const int gridRows = (m_height + 1) / 2;
        m_first.resize(std::size_t(m_gridColumns) * gridRows);
        for (int gy = 0; gy < gridRows; ++gy) {
            for (int gx = 0; gx < m_gridColumns; ++gx) {
                const bool opaque = isOpaque(first, 2 * gx, 2 * gy);
                m_first[std::size_t(gy) * m_gridColumns + gx] = opaque;
                m_firstCount += opaque;
            }
        }
        m_secondEven.resize(std::size_t(m_gridColumns) * m_height);
        m_secondOdd.resize(std::size_t(m_oddColumns) * m_height);
        for (int y = 0; y < m_height; ++y) {
            for (int x = 0; x < m_width; ++x) {
                if (x % 2 == 0)
                    m_secondEven[std::size_t(y) * m_gridColumns + x / 2] = isOpaque(second, x, y);
                else
                    m_secondOdd[std::size_t(y) * m_oddColumns + x / 2] = isOpaque(second, x, y);
            }
        }
    }

    // Shared / union of opaque sample points, the first picture's (x, y) meeting the second's
    // (x − dx, y − dy); what lies outside the second picture counts as not opaque.
    double at(int dx, int dy) const
    {
        // x − dx = 2 × (gx − offset) on even shifts and 2 × (gx − offset) + 1 on odd ones.
        const int half = dx >= 0 ? dx / 2 : (dx - 1) / 2;
        const bool odd = dx != 2 * half;
        const Bytes &second = odd ? m_secondOdd : m_secondEven;
        const int columns = odd ? m_oddColumns : m_gridColumns;
        const int offset = odd ? half + 1 : half;
        const int from = std::max(0, offset);
        const int to = std::min(m_gridColumns, columns + offset);

        qint64 shared = 0;
        qint64 seen = 0; // opaque second-picture points the grid meets
        for (int gy = 0; 2 * gy < m_height; ++gy) {
            const int sy = 2 * gy - dy;
            if (sy < 0 || sy >= m_height)
                continue;
            const std::uint8_t *a = m_first.data() + std::size_t(gy) * m_gridColumns;
            const std::uint8_t *b = second.data() + std::size_t(sy) * columns;
            int rowShared = 0;
            int rowSeen = 0;
            for (int gx = from; gx < to; ++gx) {
                rowShared += a[gx] & b[gx - offset];
                rowSeen += b[gx - offset];
            }
            shared += rowShared;
            seen += rowSeen;
        }
        const qint64 either = m_firstCount + seen - shared;
        return double(shared) / double(std::max<qint64>(either, 1));
    }

private:
    static bool isOpaque(const RGBABitmap &bitmap, int x, int y)
    {
        return bitmap.pixels[(std::size_t(y) * bitmap.width + x) * 4 + 3] >= 230;
    }

    int m_width;
    int m_height;
    int m_gridColumns; // also the number of even columns
    int m_oddColumns;
    Bytes m_first;
    Bytes m_secondEven;
    Bytes m_secondOdd;
    qint64 m_firstCount = 0;
};

} // namespace

Share brightShare(const QImage &picture)
{
    const auto bitmap = RGBABitmap::init(picture);
    if (!bitmap)
        return {};
    int solid = 0;
    int brightSolid = 0;
    int soft = 0;
    int brightSoft = 0;
    const int count = bitmap->pixelCount();
    for (int i = 0; i < count; ++i) {
        const double a = bitmap->alphaAt(i) / 255.0;
        const bool isSolid = a >= 0.9;
        const bool isSoft = a >= 0.06 && a <= 0.6;
        if (!isSolid && !isSoft)
            continue;
        const ThemeColor color = bitmap->colorAt(i);
        const double most = std::max({color.red(), color.green(), color.blue()});
        const double least = std::min({color.red(), color.green(), color.blue()});
        const double saturation = most > 0 ? (most - least) / most : 0;
        if (isSolid) {
            ++solid;
            brightSolid += most >= 0.9 && saturation >= 0.35;
        } else {
            ++soft;
            brightSoft += most >= 0.45;
        }
    }
    return {double(brightSolid) / std::max(solid, 1), double(brightSoft) / std::max(soft, 1)};
}

std::optional<Comparison> compareRenderings(const QImage &first, const QImage &second)
{
    const auto bitmaps = sameSizeBitmaps(first, second);
    if (!bitmaps)
        return std::nullopt;
    const RenderingOverlap overlaps(bitmaps->first, bitmaps->second);
    const double base = overlaps.at(0, 0);
    // A shift must win clearly: two paintings of one object never match exactly, and an
    // accidental one-pixel gain must not reject a pair that lines up.
    double best = base + 0.01;
    int bestX = 0;
    int bestY = 0;
    for (int dy = -8; dy <= 8; ++dy) {
        for (int dx = -8; dx <= 8; ++dx) {
            if (dx == 0 && dy == 0)
                continue;
            const double overlap = overlaps.at(dx, dy);
            if (overlap > best) {
                best = overlap;
                bestX = dx;
                bestY = dy;
            }
        }
    }
    return Comparison{base, double(bestX), double(bestY)};
}

std::optional<Means> measure(const QImage &lit, const QImage &unlit)
{
    const auto bitmaps = sameSizeBitmaps(lit, unlit);
    if (!bitmaps)
        return std::nullopt;
    const RGBABitmap &on = bitmaps->first;
    const RGBABitmap &off = bitmaps->second;

    std::vector<Sample> samples;
    for (int y = 0; y < on.height; y += 2) {
        for (int x = 0; x < on.width; x += 2) {
            const int index = y * on.width + x;
            if (on.alphaAt(index) < 229 || off.alphaAt(index) < 229)
                continue;
            const double litLuma = luma(on.colorAt(index));
            const double unlitLuma = luma(off.colorAt(index));
            samples.push_back({litLuma - unlitLuma, litLuma, unlitLuma});
        }
    }
    if (samples.empty())
        return std::nullopt;

    const std::size_t share = std::size_t(0.08 * double(samples.size()));
    const std::size_t taken = std::min(samples.size(), std::max<std::size_t>(share, 24));
    // Largest increase first, equal increases by the brighter lit luma. Only the first `taken`
    // need ordering; samples equal in both keys are equal in all three values, so which of
    // them makes the cut does not change the means.
    std::partial_sort(samples.begin(), samples.begin() + std::ptrdiff_t(taken), samples.end(),
                      [](const Sample &l, const Sample &r) {
                          if (l.increase != r.increase)
                              return l.increase > r.increase;
                          return l.lit > r.lit;
                      });
    double litSum = 0;
    double unlitSum = 0;
    for (std::size_t i = 0; i < taken; ++i) {
        litSum += samples[i].lit;
        unlitSum += samples[i].unlit;
    }
    return Means{litSum / double(taken), unlitSum / double(taken)};
}

std::optional<Emission> differenceImage(const QImage &lit, const QImage &unlit)
{
    const auto bitmaps = sameSizeBitmaps(lit, unlit);
    if (!bitmaps)
        return std::nullopt;
    const Bytes &on = bitmaps->first.pixels;
    const Bytes &off = bitmaps->second.pixels;
    const int count = bitmaps->first.pixelCount();

    // Where the unlit rendering is the brighter one, the difference is painting noise; most of
    // that noise (its 90th percentile) is taken off every channel before it counts as light.
    std::vector<double> noise;
    for (int i = 0; i < count; i += 2) {
        const std::size_t p = std::size_t(i) * 4;
        if (on[p + 3] == 0 || off[p + 3] == 0)
            continue;
        const int darker = std::max(
            {off[p] - on[p], off[p + 1] - on[p + 1], off[p + 2] - on[p + 2]});
        if (darker > 0)
            noise.push_back(darker / 255.0);
    }
    double level = 0;
    if (!noise.empty()) {
        const std::size_t percentile = std::size_t(0.9 * double(noise.size()));
        const std::size_t rank = std::min(noise.size() - 1, percentile);
        const auto at = noise.begin() + std::ptrdiff_t(rank);
        std::nth_element(noise.begin(), at, noise.end());
        level = *at;
    }
    const double floor = std::max(level, 0.04);

    // Every channel difference (−255…255) maps to one byte, so the table is exact and the
    // per-pixel loop does no floating point. A difference at or below the floor adds nothing,
    // which also keeps a floor of 1 from dividing by zero.
    std::uint8_t byteFor[511];
    for (int d = -255; d <= 255; ++d) {
        const double above = d / 255.0 - floor;
        const double v = above > 0 ? above / (1 - floor) : 0;
        byteFor[d + 255] = std::uint8_t(std::min(255L, std::lround(v * 255)));
    }
    RGBABitmap emission{bitmaps->first.width, bitmaps->first.height, Bytes(on.size())};
    for (std::size_t p = 0; p < on.size(); p += 4) {
        std::uint8_t *out = emission.pixels.data() + p;
        for (int c = 0; c < 3; ++c)
            out[c] = byteFor[on[p + c] - off[p + c] + 255];
        // Rounding is monotonic, so the largest rounded channel is the rounded largest value;
        // alpha never falls below a channel and every pixel stays validly premultiplied.
        out[3] = std::max({out[0], out[1], out[2]});
    }
    QImage picture = emission.makeImage();
    if (picture.isNull())
        return std::nullopt;
    return Emission{std::move(picture), floor};
}

QImage addingEmission(const QImage &emission, const QImage &base)
{
    if (emission.isNull())
        return {};
    // Both go through the bitmap so they are in sRGB and premultiplied before the bytes are
    // summed; the emission is stretched over the base's whole rectangle.
    const auto under = RGBABitmap::init(base);
    if (!under)
        return {};
    const auto light = RGBABitmap::init(emission, under->width, under->height);
    if (!light)
        return {};
    QImage lit = under->makeImage();
    const QImage added = light->makeImage();
    if (lit.isNull() || added.isNull())
        return {};
    QPainter painter(&lit);
    painter.setCompositionMode(QPainter::CompositionMode_Plus);
    painter.drawImage(0, 0, added);
    painter.end();
    return lit;
}

QImage bloomImage(const QImage &emission)
{
    auto bitmap = RGBABitmap::init(emission);
    if (!bitmap)
        return {};
    const double peak = peakLuma(*bitmap);
    if (!(peak > 0))
        return {};
    const double threshold = 0.6 * peak;
    for (std::size_t p = 0; p < bitmap->pixels.size(); p += 4) {
        std::uint8_t *pixel = bitmap->pixels.data() + p;
        if (rawLuma(pixel) < threshold)
            std::fill(pixel, pixel + 4, 0);
    }
    const double sigma = 0.012 * std::max(bitmap->width, bitmap->height);
    // A blur this wide holds nothing finer than a few pixels: it is made on the picture reduced
    // until sigma is about 3 pixels there (16 times fewer pixels, 4 times fewer taps for a
    // 1024-pixel object) and scaled back up.
    const int reduction = std::max(1, int(sigma / 3));
    if (reduction == 1) {
        GaussianBlur::apply(*bitmap, sigma);
        return bitmap->makeImage();
    }
    const QSize full(bitmap->width, bitmap->height);
    const QSize reduced((full.width() + reduction - 1) / reduction,
                        (full.height() + reduction - 1) / reduction);
    const QImage small = GaussianBlur::blurred(
        bitmap->makeImage().scaled(reduced, Qt::IgnoreAspectRatio, Qt::SmoothTransformation),
        sigma * reduced.width() / full.width());
    QImage bloom = small.scaled(full, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                       .convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    bloom.setColorSpace(QColorSpace::SRgb);
    return bloom;
}

std::optional<QRectF> sourceRect(const QImage &emission)
{
    const auto bitmap = RGBABitmap::init(emission);
    if (!bitmap)
        return std::nullopt;
    const int width = bitmap->width;
    const int height = bitmap->height;
    const double peak = peakLuma(*bitmap);
    if (!(peak > 0))
        return std::nullopt;
    const double threshold = 0.5 * peak;
    int minX = width;
    int minY = height;
    int maxX = -1;
    int maxY = -1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (rawLuma(bitmap->pixels.data() + (std::size_t(y) * width + x) * 4) < threshold)
                continue;
            minX = std::min(minX, x);
            maxX = std::max(maxX, x);
            minY = std::min(minY, y);
            maxY = std::max(maxY, y);
        }
    }
    // The peak pixel itself always passes, so the box is never empty here.
    return QRectF(double(minX) / width, double(minY) / height, double(maxX - minX + 1) / width,
                  double(maxY - minY + 1) / height);
}

} // namespace brivel::LightStrength
