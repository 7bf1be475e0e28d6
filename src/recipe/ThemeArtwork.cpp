// SPDX-License-Identifier: MIT
#include "recipe/ThemeArtwork.h"

#include "art/pixels/MeasuredBounds.h"
#include "art/pixels/ObjectBounds.h"

namespace brivel {

ThemeArtwork::ThemeArtwork(const QString &id, const QImage &wallpaper,
                           const QMap<IconCategory, QImage> &icons, const ArtAnalysis &analysis)
    : m_id(id)
    , m_wallpaper(wallpaper)
    , m_icons(icons)
    , m_analysis(analysis)
{
    // Measured once here, so that drawing an icon never has to scan its pixels again.
    for (auto it = m_icons.cbegin(); it != m_icons.cend(); ++it) {
        const QImage &bitmap = it.value();
        // The drawing size is fixed at 128 whatever the bitmap's resolution: the ratio carries
        // the difference. An empty bitmap keeps ratio 1.
        const qreal ratio = bitmap.width() > 0 ? qreal(bitmap.width()) / iconSide : 1.0;
        const PaintedImage image(bitmap, ratio);
        MeasuredBounds::attach(image, ObjectBounds::measure(bitmap, iconAlphaThreshold));
        m_iconImages.insert(it.key(), image);
    }
}

} // namespace brivel
