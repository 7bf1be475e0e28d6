// SPDX-License-Identifier: MIT
#pragma once

#include "look/versions/VersionSwitching.h"
#include "wallpaper/WallpaperImageCache.h"
#include "wallpaper/WallpaperPicture.h"
#include "recipe/ThemeWallpaper.h"

#include <QWidget>

#include <memory>
#include <optional>

namespace brivel {

class Sleeper;
class ThemeArtwork;
class WallpaperImageView;

/// The back of one display's desktop scene: the world's wallpaper as the shared cache holds it
/// for the display's size. With a painting (artwork) it shows the painted picture, keeping the
/// last one it had (`held`) on screen while the next is prepared, and reveals a new picture with
/// a brush wipe when the version token changed since the last switch (else at once). Without one
/// it shows the drawn wallpaper, transparent until that is stored. It never draws a picture
/// itself: it asks the cache to prepare what is missing and follows the cache's change signals.
/// Takes no mouse events. One layer lives across scene revisions: new inputs are taken in place,
/// so neither `held` nor a running wipe is lost. Main thread only; `cache` and `sleeper` must
/// outlive it.
class WallpaperLayerView final : public QWidget
{
public:
    WallpaperLayerView(WallpaperImageCache &cache, Sleeper &sleeper, ThemeWallpaper wallpaper,
                       std::shared_ptr<const ThemeArtwork> artwork, QSizeF displaySize,
                       int versionToken, QWidget *parent = nullptr);

    /// Takes a scene revision's values in one step, so a token bumped together with a new
    /// painting announces that painting. `versionToken` is the style's "wallpaper" token (0
    /// when it has none).
    void setInputs(ThemeWallpaper wallpaper, std::shared_ptr<const ThemeArtwork> artwork,
                   QSizeF displaySize, int versionToken);
    void setReducesMotion(bool reduces);

    /// The last painted picture that was available; none until one was.
    const std::optional<WallpaperPicture> &held() const { return m_held; }
    /// The painted pictures' switch (hidden while the drawn wallpaper shows).
    VersionSwitching<std::optional<WallpaperPicture>> &versionSwitch() const { return *m_switch; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    // What a running preparation was started for; a different one starts another.
    struct DrawnJob
    {
        ThemeWallpaper wallpaper;
        double width, height; // whole points (truncated)
        double ratio;         // the screens' pixel ratio the cache makes pictures for
        friend bool operator==(const DrawnJob &, const DrawnJob &) = default;
    };
    struct PaintedJob
    {
        QString artID;
        double width, height; // whole points (rounded, as the cache's keys)
        std::optional<QRectF> focus;
        double ratio;
        friend bool operator==(const PaintedJob &, const PaintedJob &) = default;
    };

    void refresh();
    /// The painting's picture for this display as the cache holds it now (needs an artwork).
    std::optional<WallpaperPicture> cachedPicture() const;
    void showDrawn();
    void showPainted();
    static QCoro::Task<> prepareDrawn(WallpaperImageCache *cache, ThemeWallpaper wallpaper,
                                      QSizeF size);
    static QCoro::Task<> preparePainted(WallpaperImageCache *cache,
                                        std::shared_ptr<const ThemeArtwork> artwork, QSizeF size);

    WallpaperImageCache &m_cache;
    ThemeWallpaper m_wallpaper;
    std::shared_ptr<const ThemeArtwork> m_artwork;
    QSizeF m_displaySize;
    int m_versionToken;
    std::optional<WallpaperPicture> m_held;
    std::optional<DrawnJob> m_drawnJob;
    std::optional<PaintedJob> m_paintedJob;
    WallpaperImageView *m_drawnView;
    VersionSwitching<std::optional<WallpaperPicture>> *m_switch;
};

} // namespace brivel
