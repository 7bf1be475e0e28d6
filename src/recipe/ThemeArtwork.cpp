// SPDX-License-Identifier: MIT
#include "recipe/ThemeArtwork.h"

#include "foundation/MeasuredBounds.h"

namespace brivel {

ThemeArtwork::ThemeArtwork(const QString &id, const QImage &wallpaper,
                           const QMap<IconCategory, QImage> &icons, const ArtAnalysis &analysis,
                           PaintingReader readAgain)
    : m_id(id)
    , m_wallpaper(wallpaper)
    , m_readAgain(std::move(readAgain))
    , m_icons(icons)
    , m_analysis(analysis)
{
    // Measured once here, so that drawing an icon never has to scan its pixels again.
    for (auto it = m_icons.cbegin(); it != m_icons.cend(); ++it) {
        m_iconImages.insert(
            it.key(), MeasuredBounds::measuredImage(it.value(), iconSide, iconAlphaThreshold));
    }
}

QImage ThemeArtwork::wallpaper() const
{
    {
        const QMutexLocker lock(&m_wallpaperLock);
        if (!m_wallpaper.isNull() || !m_readAgain)
            return m_wallpaper;
    }
    return m_readAgain();
}

void ThemeArtwork::letGoOfWallpaper() const
{
    if (!m_readAgain)
        return;
    const QMutexLocker lock(&m_wallpaperLock);
    m_wallpaper = QImage();
}

bool ThemeArtwork::holdsWallpaper() const
{
    const QMutexLocker lock(&m_wallpaperLock);
    return !m_wallpaper.isNull();
}

} // namespace brivel
