// SPDX-License-Identifier: MIT
#include "art/pixels/SymbolIsolator.h"

#include "art/pixels/ComponentSegmenter.h"
#include "art/pixels/IconSheetSlicer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace brivel {

namespace {

constexpr int kPaintedAlpha = IconSheetSlicer::paintedAlpha;
// Alpha above this counts as opaque for the border test.
constexpr int kOpaqueAlpha = 229;
// A corner or more than this share of the edge pixels opaque: a backdrop or frame is painted.
constexpr double kOpaqueEdgeShare = 0.25;
// The border band is this share of the shorter side; a mean alpha above the limit there means
// a painted backdrop is left.
constexpr double kBandShare = 0.06;
constexpr double kBackdropBandAlpha = 0.2;
// An object closer than this to an edge was probably cut off by it.
constexpr int kEdgeMargin = 2;
// An object filling more than this share of its box is a tile or card, not a free object.
constexpr double kBoxedFill = 0.97;
// Mean channel difference up to which a pixel still has the backdrop's colour.
constexpr double kBackdropTolerance = 0.14;
// Each later floor drops more of a half-transparent halo the earlier cuts left behind.
constexpr std::array<std::uint8_t, 3> kGateFloors{128, 200, 240};

using Verdict = SymbolIsolator::Verdict;

// The verdict with the box of painted pixels it was judged on, so the object can be centred
// without drawing the picture again.
struct Judgement
{
    Verdict verdict = Verdict::Empty;
    int minX = 0;
    int minY = 0;
    int maxX = -1;
    int maxY = -1;
};

Judgement judgeBitmap(const RGBABitmap &bitmap, bool checkBackdrop)
{
    if (!bitmap.isValid())
        return {};
    const int width = bitmap.width;
    const int height = bitmap.height;
    const int band = std::max(1, int(std::min(width, height) * kBandShare));

    Judgement judgement;
    judgement.minX = width;
    judgement.minY = height;
    qint64 bandPixels = 0;
    qint64 bandAlpha = 0; // summed bytes; divided by 255 once
    qint64 painted = 0;
    const std::uint8_t *alpha = bitmap.pixels.data() + 3;
    for (int y = 0; y < height; ++y) {
        const bool bandRow = y < band || y >= height - band;
        for (int x = 0; x < width; ++x, alpha += 4) {
            const int a = *alpha;
            if (bandRow || x < band || x >= width - band) {
                ++bandPixels;
                bandAlpha += a;
            }
            if (a >= kPaintedAlpha) {
                ++painted;
                judgement.minX = std::min(judgement.minX, x);
                judgement.maxX = std::max(judgement.maxX, x);
                judgement.minY = std::min(judgement.minY, y);
                judgement.maxY = std::max(judgement.maxY, y);
            }
        }
    }

    if (painted == 0) {
        judgement.verdict = Verdict::Empty;
    } else if (checkBackdrop
               && double(bandAlpha) / 255.0 / double(std::max<qint64>(1, bandPixels))
                      > kBackdropBandAlpha) {
        judgement.verdict = Verdict::Backdrop;
    } else if (judgement.minX < kEdgeMargin || judgement.minY < kEdgeMargin
               || judgement.maxX >= width - kEdgeMargin || judgement.maxY >= height - kEdgeMargin) {
        judgement.verdict = Verdict::TouchesEdge;
    } else {
        const double boxArea = double(judgement.maxX - judgement.minX + 1)
                               * double(judgement.maxY - judgement.minY + 1);
        judgement.verdict = double(painted) / boxArea > kBoxedFill ? Verdict::Boxed
                                                                   : Verdict::Isolated;
    }
    return judgement;
}

QImage centred(const RGBABitmap &bitmap, const Judgement &judgement)
{
    return IconSheetSlicer::centerOnSquare(bitmap, judgement.minX, judgement.minY, judgement.maxX,
                                           judgement.maxY);
}

} // namespace

SymbolIsolator::SymbolIsolator(std::shared_ptr<const ForegroundSegmenting> segmenter)
    : m_segmenter(segmenter ? std::move(segmenter) : std::make_shared<const ComponentSegmenter>())
{
}

SymbolIsolator::Outcome SymbolIsolator::removeBackdrop(const QImage &picture) const
{
    const std::optional<RGBABitmap> bitmap = RGBABitmap::init(picture);
    if (!bitmap)
        return {};

    // Fast path: most objects come on transparency and need nothing cut. Judging the bitmap
    // itself is judging its image, as both hold the same bytes.
    if (!hasOpaqueBorder(*bitmap)) {
        const Judgement first = judgeBitmap(*bitmap, false);
        switch (first.verdict) {
        case Verdict::Isolated:
            return {centred(*bitmap, first), Verdict::Isolated};
        case Verdict::Empty:
        case Verdict::Boxed:
            return {QImage(), first.verdict};
        case Verdict::TouchesEdge:
        case Verdict::Backdrop:
            break;
        }
    }

    std::optional<Verdict> last;
    // One candidate: cut, judge with the backdrop test, and centre the cut when it is isolated.
    // A missing mask or a cut that cannot be made leaves the last verdict as it was.
    auto tryCut = [&](const std::optional<ByteMask> &mask) -> QImage {
        if (!mask)
            return {};
        const std::optional<RGBABitmap> cut = RGBABitmap::init(bitmap->applyMask(*mask));
        if (!cut)
            return {};
        const Judgement judgement = judgeBitmap(*cut, true);
        last = judgement.verdict;
        return judgement.verdict == Verdict::Isolated ? centred(*cut, judgement) : QImage();
    };

    // The masks are made as the candidates need them: the cut of a good segmentation spares
    // the flood.
    const std::optional<ByteMask> foreground = bestInstanceMask(*bitmap);
    if (QImage image = tryCut(foreground); !image.isNull())
        return {image, Verdict::Isolated};
    const std::optional<ByteMask> backdrop = backdropMask(*bitmap);
    if (QImage image = tryCut(backdrop); !image.isNull())
        return {image, Verdict::Isolated};
    for (const std::uint8_t floor : kGateFloors) {
        if (QImage image = tryCut(gatedMask(foreground, backdrop, *bitmap, floor)); !image.isNull())
            return {image, Verdict::Isolated};
    }
    return {QImage(), last.value_or(Verdict::Empty)};
}

QList<QImage> SymbolIsolator::instances(const QImage &sheet) const
{
    const std::optional<RGBABitmap> bitmap = RGBABitmap::init(sheet);
    if (!bitmap)
        return {};
    QList<QImage> objects;
    for (const FloatMask &instance : m_segmenter->instanceMasks(*bitmap)) {
        const std::optional<ByteMask> mask = byteMask(instance, bitmap->width, bitmap->height);
        if (!mask)
            continue;
        const QImage centredObject = IconSheetSlicer::centerOnSquare(bitmap->applyMask(*mask));
        if (!centredObject.isNull())
            objects.append(centredObject);
    }
    return objects;
}

std::optional<ByteMask> SymbolIsolator::foregroundMask(const QImage &picture) const
{
    const std::optional<RGBABitmap> bitmap = RGBABitmap::init(picture);
    if (!bitmap)
        return std::nullopt;
    return bestInstanceMask(*bitmap);
}

std::optional<ByteMask> SymbolIsolator::bestInstanceMask(const RGBABitmap &bitmap) const
{
    const QList<FloatMask> masks = m_segmenter->instanceMasks(bitmap);
    const FloatMask *best = nullptr;
    double bestMass = 0;
    for (const FloatMask &mask : masks) {
        // A mask that does not fit the picture is as good as one that could not be made.
        if (mask.width != bitmap.width || mask.height != bitmap.height
            || mask.values.size() != std::size_t(bitmap.pixelCount()))
            continue;
        const double mass = maskMass(mask);
        // Strictly higher: of equal instances the first stays.
        if (!best || mass > bestMass) {
            best = &mask;
            bestMass = mass;
        }
    }
    if (!best)
        return std::nullopt;
    return byteMask(*best, bitmap.width, bitmap.height);
}

SymbolIsolator::Verdict SymbolIsolator::judge(const QImage &picture, bool checkBackdrop)
{
    const std::optional<RGBABitmap> bitmap = RGBABitmap::init(picture);
    if (!bitmap)
        return Verdict::Empty;
    return judgeBitmap(*bitmap, checkBackdrop).verdict;
}

bool SymbolIsolator::hasOpaqueBorder(const RGBABitmap &bitmap)
{
    if (!bitmap.isValid() || bitmap.width < 2 || bitmap.height < 2)
        return false;
    const int width = bitmap.width;
    const int height = bitmap.height;
    auto opaque = [&](int x, int y) { return bitmap.alphaAt(y * width + x) > kOpaqueAlpha; };

    if (opaque(0, 0) || opaque(width - 1, 0) || opaque(0, height - 1)
        || opaque(width - 1, height - 1))
        return true;
    qint64 count = 0;
    for (int x = 0; x < width; ++x)
        count += int(opaque(x, 0)) + int(opaque(x, height - 1));
    for (int y = 0; y < height; ++y)
        count += int(opaque(0, y)) + int(opaque(width - 1, y));
    return double(count) / (2.0 * (double(width) + double(height))) > kOpaqueEdgeShare;
}

double SymbolIsolator::maskMass(const FloatMask &mask)
{
    if (mask.width < 1 || mask.height < 1
        || mask.values.size() != std::size_t(mask.width) * std::size_t(mask.height))
        return 0;
    // The middle half of both axes counts twice, so of two equal instances the one nearer the
    // middle of the picture wins.
    const double left = 0.25 * mask.width;
    const double right = 0.75 * mask.width;
    const double top = 0.25 * mask.height;
    const double bottom = 0.75 * mask.height;
    double mass = 0;
    const float *value = mask.values.data();
    for (int y = 0; y < mask.height; ++y) {
        const bool middleRow = y >= top && y < bottom;
        for (int x = 0; x < mask.width; ++x, ++value) {
            const bool middle = middleRow && x >= left && x < right;
            mass += middle ? 2.0 * *value : double(*value);
        }
    }
    return mass;
}

std::optional<ThemeColor> SymbolIsolator::borderColor(const RGBABitmap &bitmap)
{
    if (!bitmap.isValid())
        return std::nullopt;
    QList<ThemeColor> kept;
    kept.reserve(2 * (bitmap.width + bitmap.height));
    auto keep = [&](int x, int y) {
        const ThemeColor color = bitmap.color(x, y);
        if (color.alpha() > 0)
            kept.append(color);
    };
    for (int x = 0; x < bitmap.width; ++x) {
        keep(x, 0);
        keep(x, bitmap.height - 1);
    }
    for (int y = 0; y < bitmap.height; ++y) {
        keep(0, y);
        keep(bitmap.width - 1, y);
    }
    if (kept.isEmpty())
        return std::nullopt;
    return ThemeColor::average(kept);
}

BoolMask SymbolIsolator::floodBackdrop(const RGBABitmap &bitmap, double red, double green,
                                       double blue)
{
    return floodBackdrop(bitmap, ThemeColor(red, green, blue), 1);
}

BoolMask SymbolIsolator::floodBackdrop(const RGBABitmap &bitmap,
                                       const std::optional<ThemeColor> &color,
                                       std::uint8_t transparentBelow)
{
    if (!bitmap.isValid())
        return {};
    // The pass test is decided once per pixel: the flood asks again for every neighbour that
    // fails it, and a colour read per ask would dominate the cost. Painted backdrops and
    // objects come in long runs of identical pixels, so the last answer is reused for them.
    const int count = bitmap.pixelCount();
    std::vector<std::uint8_t> passes(std::size_t(count), 0);
    std::uint32_t lastPixel = 0;
    bool lastPasses = false;
    bool haveLast = false;
    for (int i = 0; i < count; ++i) {
        std::uint32_t pixel;
        std::memcpy(&pixel, bitmap.pixels.data() + std::size_t(i) * 4, 4);
        if (!haveLast || pixel != lastPixel) {
            lastPixel = pixel;
            haveLast = true;
            if (bitmap.alphaAt(i) < transparentBelow) {
                lastPasses = true;
            } else if (color) {
                const ThemeColor own = bitmap.colorAt(i);
                const double difference = (std::abs(own.red() - color->red())
                                           + std::abs(own.green() - color->green())
                                           + std::abs(own.blue() - color->blue()))
                                          / 3.0;
                lastPasses = difference <= kBackdropTolerance;
            } else {
                lastPasses = false;
            }
        }
        passes[i] = lastPasses;
    }
    return bitmap.borderFlood([&](int index) { return passes[index] != 0; });
}

ByteMask SymbolIsolator::backdropMask(const RGBABitmap &bitmap)
{
    if (!bitmap.isValid())
        return {};
    const std::optional<ThemeColor> color = borderColor(bitmap);
    ByteMask mask(std::size_t(bitmap.pixelCount()), 255);
    if (!color)
        return mask;
    const BoolMask reached = floodBackdrop(bitmap, color, 1);
    for (std::size_t i = 0; i < mask.size(); ++i) {
        if (reached[i])
            mask[i] = 0;
    }
    return mask;
}

std::optional<ByteMask> SymbolIsolator::gatedMask(const std::optional<ByteMask> &foreground,
                                                  const std::optional<ByteMask> &backdrop,
                                                  const RGBABitmap &bitmap, std::uint8_t floor)
{
    const std::optional<ByteMask> &source = foreground ? foreground : backdrop;
    if (!source || !bitmap.isValid() || source->size() != std::size_t(bitmap.pixelCount()))
        return std::nullopt;
    return bitmap.gateMask(*source, floor);
}

std::optional<ByteMask> SymbolIsolator::byteMask(const FloatMask &mask, int width, int height)
{
    if (width < 1 || height < 1 || mask.width != width || mask.height != height
        || mask.values.size() != std::size_t(width) * std::size_t(height))
        return std::nullopt;
    ByteMask bytes(mask.values.size());
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = std::uint8_t(std::lround(ThemeColor::clamp01(mask.values[i]) * 255.0));
    return bytes;
}

} // namespace brivel
