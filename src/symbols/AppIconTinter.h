// SPDX-License-Identifier: MIT
#pragma once

#include "style/DockTintEffect.h"
#include "foundation/PaintedImage.h"
#include "look/DockTintColors.h"

#include <QHash>
#include <QImage>
#include <QString>

namespace brivel {

/// Recolours real app icons in a world's Dock tint and keeps every result for the run. The
/// filters are pure functions on premultiplied sRGB pictures (any thread); the cache and the
/// count belong to the main thread.
class AppIconTinter
{
public:
    /// The side, in pixels, of the bitmap every icon is tinted at.
    static constexpr int bitmapSide = 256;

    AppIconTinter();
    ~AppIconTinter();

    /// Tinted icons made so far; starts at 0, one more per picture rendered (never per hit).
    qint64 renderCount() const { return m_renderCount; }
    const QHash<QString, PaintedImage> &cache() const { return m_cache; }

    /// The cache key of an app's tinted icon: bundle path, tint, strength (shortest round-trip
    /// decimal, "0.6") and the shadow, highlight and glow colours' hex texts, joined with "|".
    static QString cacheKey(const QString &bundlePath, DockTintEffect effect, double strength,
                            const DockTintColors &colors);
    /// `image` tinted, kept under `key`: the cached picture when there is one, else the icon drawn
    /// at 256 × 256 pixels and filtered, at `image`'s own size in points. The null image (nothing
    /// kept) when `image` gives no bitmap.
    PaintedImage tinted(const QString &key, const PaintedImage &image, DockTintEffect effect,
                        const DockTintColors &colors, double strength);

    /// `image` with the tint chain of `effect`: gold and duotone a gamma of 0.6 then false colour
    /// from shadow to highlight, sepia a gamma of 0.6 then full sepia, glow a monochrome in the
    /// glow colour (0.35) then a bloom of width / 24 (intensity 2); each then dissolved over the
    /// input at blendTime(strength). Pixelate: blocks of pixellateScale wide from the centre, not
    /// blended. Same size as `image`; the null image for a null one.
    static QImage applyDockTint(const QImage &image, DockTintEffect effect,
                                const DockTintColors &colors, double strength);
    /// Each pixel's luminance placed between `dark` (0) and `light` (1); alpha kept, times the
    /// placed colour's alpha.
    static QImage falseColorImage(const QImage &image, const ThemeColor &dark,
                                  const ThemeColor &light);
    /// How much of the tint the dissolve keeps: 0.4 + 0.6 × min(strength, 1), at least 0.4.
    static double blendTime(double strength);
    /// The pixellate block width for a picture `width` pixels wide: width × (1/24 + strength × 5/168),
    /// width / 24 at strength 0 and width / 14 at 1; the strength is not clamped.
    static double pixellateScale(double width, double strength);

private:
    QHash<QString, PaintedImage> m_cache;
    qint64 m_renderCount = 0;
};

} // namespace brivel
