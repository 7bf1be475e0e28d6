// SPDX-License-Identifier: MIT
#include "recipe/ThemeArtwork.h"

#include "foundation/MeasuredBounds.h"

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
        m_iconImages.insert(
            it.key(), MeasuredBounds::measuredImage(it.value(), iconSide, iconAlphaThreshold));
    }
}

} // namespace brivel
