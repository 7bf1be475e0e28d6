// SPDX-License-Identifier: MIT
#include "worlds/WorldThumbnailRenderer.h"

#include "art/pipeline/ArtImageScaler.h"
#include "art/pixels/PngData.h"
#include "look/DesktopAppearance.h"
#include "worlds/DesktopPreviewView.h"
#include "look/DesktopStyle.h"
#include "dock/model/DockModel.h"
#include "dock/model/DockPresentation.h"
#include "platform/files/AtomicFileWrite.h"
#include "recipe/ThemeArtwork.h"
#include "symbols/AppIconResolver.h"

#include <QDir>
#include <QFileInfo>
#include <QPainter>

namespace brivel {

namespace {

constexpr int thumbnailScreenWidth = 1440;
constexpr int thumbnailScreenHeight = 900;
constexpr double thumbnailDockTileSize = 64;

} // namespace

WorldThumbnailRenderer::WorldThumbnailRenderer(Workspace &workspace, PreviewApps apps)
    : m_apps(std::move(apps))
    , m_items(DesktopPreviewView::sampleItems(workspace, m_apps.desktop))
    , m_appIcons(std::make_shared<AppIconResolver>())
{
}

WorldThumbnailRenderer::~WorldThumbnailRenderer() = default;

ScreenGeometry WorldThumbnailRenderer::previewScreen()
{
    return {0, QRectF(0, 0, thumbnailScreenWidth, thumbnailScreenHeight),
            QRectF(0, 25, thumbnailScreenWidth, thumbnailScreenHeight - 25)};
}

QImage WorldThumbnailRenderer::picture(const DesktopStyle &style)
{
    std::optional<QImage> wallpaper;
    if (style.artwork) {
        const QImage scaled = ArtImageScaler::scale(
            style.artwork->wallpaper(), thumbnailScreenWidth, thumbnailScreenHeight, 0.5);
        if (!scaled.isNull())
            wallpaper = scaled;
    }
    // A missing painting is no failure: the world's own pattern stands in for it.
    if (!wallpaper)
        wallpaper = m_wallpaperRenderer.render(style.wallpaper, thumbnailScreenWidth,
                                               thumbnailScreenHeight, 1.0);
    const std::optional<QImage> standIn = m_wallpaperRenderer.render(
        DesktopPreviewView::placeholderWallpaper(), thumbnailScreenWidth, thumbnailScreenHeight,
        1.0);

    DesktopAppearance appearance(style);
    const ScreenGeometry screen = previewScreen();
    const std::unique_ptr<DesktopPreviewDock> dock = DesktopPreviewView::makeDock(
        appearance, m_apps, screen, *m_appIcons, nullptr, thumbnailDockTileSize);
    DockPresentation presentation;
    presentation.setShown(true);

    DesktopPreviewView::Content content;
    content.appearance = &appearance;
    content.screen = screen;
    if (wallpaper)
        content.wallpaper = PaintedImage(*wallpaper);
    if (standIn)
        content.standIn = PaintedImage(*standIn);
    content.items = m_items;
    content.dock = &dock->model();
    content.presentation = &presentation;
    DesktopPreviewView view(content, m_clock, m_sleeper);

    QImage image(pictureSize, QImage::Format_RGBA8888_Premultiplied);
    if (image.isNull())
        return {};
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
    painter.scale(double(pictureSize.width()) / thumbnailScreenWidth,
                  double(pictureSize.height()) / thumbnailScreenHeight);
    view.render(&painter);
    painter.end();
    return image;
}

bool WorldThumbnailRenderer::render(const DesktopStyle &style, const QString &path)
{
    const QImage image = picture(style);
    if (image.isNull() || !QDir().mkpath(QFileInfo(path).path()))
        return false;
    const std::optional<QByteArray> png = pngData(image);
    return png && writeFileWhole(path, *png);
}

} // namespace brivel
