// SPDX-License-Identifier: MIT
#pragma once

#include "userfiles/DesktopItem.h"
#include "wallpaper/WallpaperRenderer.h"
#include "foundation/Clock.h"
#include "foundation/PaintedImage.h"
#include "platform/screens/ScreenGeometry.h"
#include "foundation/Sleeper.h"
#include "worlds/PreviewApps.h"
#include "worlds/WorldThumbnailRendering.h"

#include <QImage>
#include <QList>

#include <memory>
#include <optional>
#include <utility>

namespace brivel {

class AppIconResolver;
class Workspace;

/// Draws a saved world's thumbnail: the whole preview desktop (wallpaper or painting, sample
/// icons, clock, Dock) of a 1440 × 900 point screen at half scale, a 720 × 450 PNG. Its Desktop and
/// Dock show `apps`, this computer's own. Keeps only its sample icons (read once), its apps and
/// its own icon resolver between renders. Main thread.
class WorldThumbnailRenderer final : public WorldThumbnailRendering
{
public:
    /// The sample items are read from `workspace` here, once.
    WorldThumbnailRenderer(Workspace &workspace, PreviewApps apps);
    ~WorldThumbnailRenderer() override;

    /// The screen every thumbnail imitates: 1440 × 900 points, 25 of them taken by the menu bar.
    static ScreenGeometry previewScreen();
    static constexpr QSize pictureSize{720, 450};

    /// The picture alone; null when the view gives none.
    QImage picture(const DesktopStyle &style);
    /// Writes picture() as a PNG at `path`, replacing an older file and creating its folders.
    bool render(const DesktopStyle &style, const QString &path) override;

private:
    WallpaperRenderer m_wallpaperRenderer;
    PreviewApps m_apps;
    QList<std::pair<DesktopItem, PaintedImage>> m_items;
    std::shared_ptr<AppIconResolver> m_appIcons;
    SystemClock m_clock;
    TimerSleeper m_sleeper;
};

} // namespace brivel
