// SPDX-License-Identifier: MIT
#pragma once

#include "art/pixels/ForegroundSegmenting.h"
#include "art/pixels/RGBABitmap.h"
#include "style/ThemeColor.h"

#include <QImage>
#include <QList>

#include <cstdint>
#include <memory>
#include <optional>

namespace brivel {

/// Judges a painted object and, when needed, cuts it out of its backdrop: first with the
/// foreground segmenter, else by flooding the flat backdrop colour in from the edges. Every
/// picture it returns is the object centred on a transparent square (IconSheetSlicer). Keeps
/// no state; safe on any thread as long as the segmenter is.
class SymbolIsolator
{
public:
    /// Why a painted picture is (un)usable.
    enum class Verdict {
        Isolated,    // one object on transparency, clear of the edges
        Empty,       // no pixel with alpha 25 or more (or the picture cannot be drawn)
        Backdrop,    // the border band is still mostly opaque
        TouchesEdge, // the object reaches within 2 pixels of an edge
        Boxed,       // the object fills over 97 % of its own box: a tile or card
    };

    struct Outcome
    {
        QImage image; // null when the object could not be isolated
        Verdict verdict = Verdict::Empty;
    };

    /// Uses `segmenter` for the foreground candidate; the connected-components segmenter when
    /// none is given.
    explicit SymbolIsolator(std::shared_ptr<const ForegroundSegmenting> segmenter = {});

    /// The object of `picture` on transparency, centred on a square, and the verdict. An object
    /// clear of the edges on transparency is taken as it is; otherwise up to five cuts are
    /// tried (segmenter, flood, both gated at alpha 128, 200, 240). No image when none is
    /// isolated; the verdict is then that of the last cut judged (`Empty` when none was).
    Outcome removeBackdrop(const QImage &picture) const;
    /// Every segmented object of `sheet`, cut out and centred; no verdict is applied.
    QList<QImage> instances(const QImage &sheet) const;
    /// The 8-bit mask of the segmented instance with the greatest mass (central pixels count
    /// twice); none when the segmenter finds nothing fitting the picture.
    std::optional<ByteMask> foregroundMask(const QImage &picture) const;

    /// The verdict on `picture`; the backdrop test only when `checkBackdrop`.
    static Verdict judge(const QImage &picture, bool checkBackdrop);
    /// True when a corner is opaque (alpha above 229) or over a quarter of the edge pixels are.
    static bool hasOpaqueBorder(const RGBABitmap &bitmap);
    /// The sum of the mask's values, those in the central half of both axes counted twice.
    /// 0 for an inconsistent mask.
    static double maskMass(const FloatMask &mask);
    /// The average colour of the edge pixels that are not fully transparent; none when all are.
    static std::optional<ThemeColor> borderColor(const RGBABitmap &bitmap);
    /// The backdrop reached from the edges: pixels of alpha 0 or within a mean channel
    /// difference of 0.14 of (red, green, blue).
    static BoolMask floodBackdrop(const RGBABitmap &bitmap, double red, double green, double blue);
    /// The same flood letting through every pixel whose alpha is below `transparentBelow`
    /// (1: alpha 0 only), and pixels near `color` when there is one. Empty for an invalid bitmap.
    static BoolMask floodBackdrop(const RGBABitmap &bitmap, const std::optional<ThemeColor> &color,
                                  std::uint8_t transparentBelow);
    /// 0 on the flooded backdrop of the border colour, 255 elsewhere (everywhere when the
    /// border is fully transparent). Empty for an invalid bitmap.
    static ByteMask backdropMask(const RGBABitmap &bitmap);
    /// The foreground mask, else the backdrop mask, gated by `floor` (RGBABitmap::gateMask);
    /// none when both are missing or the mask does not fit the bitmap.
    static std::optional<ByteMask> gatedMask(const std::optional<ByteMask> &foreground,
                                             const std::optional<ByteMask> &backdrop,
                                             const RGBABitmap &bitmap, std::uint8_t floor);

    /// The 8-bit form of a segmenter mask (clamped, × 255, rounded); none when it does not have
    /// width × height values.
    static std::optional<ByteMask> byteMask(const FloatMask &mask, int width, int height);

private:
    std::optional<ByteMask> bestInstanceMask(const RGBABitmap &bitmap) const;

    std::shared_ptr<const ForegroundSegmenting> m_segmenter;
};

} // namespace brivel
