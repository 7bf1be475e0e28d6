// SPDX-License-Identifier: MIT
#include "dock/view/DockTileContent.h"

#include "art/pixels/ObjectRaster.h"
#include "look/DesktopStyle.h"
#include "dock/view/DockDropOutline.h"
#include "dock/view/DockFrameView.h"
#include "dock/view/DockTileBadges.h"
#include "dock/view/MinimizedWindowCard.h"
#include "dock/view/ShadowedDrawing.h"
#include "folders/SceneFolderIcon.h"
#include "recipe/ThemeArtwork.h"
#include "symbols/AppIconPaintingFrame.h"

#include <QCache>
#include <QMutex>
#include <QMutexLocker>
#include <QPaintDevice>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace brivel {

namespace {

// The showcase unit: the showcase's tiles stand on a shelf 36/35 of the tile size deep.
constexpr double kTileShowcaseUnit = 36.0 / 35.0;

double tileContentScale(const QPainter &painter)
{
    const QPaintDevice *device = painter.device();
    return device ? device->devicePixelRatioF() : 1.0;
}

// Whether the painter draws in points at the device's own scale, moved but not magnified or
// turned: only then does a picture made at that scale land 1:1 on device pixels.
bool tileDrawsAtDeviceScale(const QPainter &painter, double scale)
{
    const QTransform transform = painter.deviceTransform();
    return transform.type() <= QTransform::TxScale && qFuzzyCompare(transform.m11(), scale)
           && qFuzzyCompare(transform.m22(), scale);
}

// `point` moved onto the nearest device pixel corner.
QPointF tileDeviceSnapped(const QPainter &painter, const QPointF &point)
{
    bool invertible = false;
    const QTransform fromDevice = painter.deviceTransform().inverted(&invertible);
    if (!invertible)
        return point;
    const QPointF device = painter.deviceTransform().map(point);
    return fromDevice.map(QPointF(std::round(device.x()), std::round(device.y())));
}

// The frame behind an app's own icon depends only on its kind, three style colours, its size and
// the display scale, yet stroking its gradients and glows costs more than the rest of a tile: a
// Dock of thirty framed icons would redo them on every frame. Each frame is drawn once into a
// picture (with room for the glow that spills past it) and kept in a small cache shared by every
// tile; painters run on the main thread, the lock only keeps a stray caller safe.
void paintTileFrame(QPainter &painter, const DockFrameView &frame, const QRectF &square)
{
    const double scale = tileContentScale(painter);
    if (!tileDrawsAtDeviceScale(painter, scale)) {
        frame.paint(painter, square); // magnified: drawn sharp at the size shown
        return;
    }
    // Only the neon glow reaches far past the frame (three sigmas of its 0.1 × size radius); the
    // other frames at most half a pixel step.
    const double margin = (frame.frame == DockIconFrame::Neon ? 0.2 : 0.05) * frame.size;
    const auto colorKey = [](const ThemeColor &c) {
        return QString::number(c.red()) + u',' + QString::number(c.green()) + u','
               + QString::number(c.blue()) + u',' + QString::number(c.alpha()) + u';';
    };
    const QString key = QString::number(int(frame.frame)) + u';' + colorKey(frame.style.frameColor)
                        + colorKey(frame.style.trimColor) + colorKey(frame.style.shelfColor)
                        + QString::number(frame.size) + u';' + QString::number(scale);

    static QMutex mutex;
    static QCache<QString, QImage> pictures(64);
    QImage picture;
    {
        QMutexLocker lock(&mutex);
        if (const QImage *cached = pictures.object(key))
            picture = *cached;
    }
    if (picture.isNull()) {
        const int side = int(std::ceil((frame.size + 2 * margin) * scale));
        picture = QImage(side, side, QImage::Format_RGBA8888_Premultiplied);
        picture.setDevicePixelRatio(scale);
        picture.fill(Qt::transparent);
        QPainter offscreen(&picture);
        offscreen.setRenderHints(painter.renderHints());
        frame.paint(offscreen, QRectF(margin, margin, frame.size, frame.size));
        offscreen.end();
        QMutexLocker lock(&mutex);
        pictures.insert(key, new QImage(picture));
    }
    const QPointF origin = tileDeviceSnapped(
        painter, square.center() - QPointF(frame.size / 2 + margin, frame.size / 2 + margin));
    drawImageInStrips(painter, origin, picture);
}

// The image fitted into the square, keeping its aspect ratio, centred. At rest the picture is a
// copy resampled once to the pixels it covers (cached with the image) and laid on the device's
// pixel grid, so thirty tiles neither resample nor filter their pictures on every frame;
// magnified, the full picture is scaled instead.
void paintTilePlainImage(QPainter &painter, const PaintedImage &image, const QRectF &square,
                         double magnification)
{
    if (image.isNull() || square.isEmpty())
        return;
    const QSizeF natural = image.size();
    if (natural.isEmpty())
        return;
    const QSizeF fitted = natural.scaled(square.size(), Qt::KeepAspectRatio);
    const QRectF target(square.center() - QPointF(fitted.width() / 2, fitted.height() / 2), fitted);
    const double scale = tileContentScale(painter);
    if (magnification <= 1 && tileDrawsAtDeviceScale(painter, scale)) {
        const PaintedImage copy = ObjectRaster::scaledCopy(
            image, std::max(fitted.width(), fitted.height()), scale);
        if (!(copy == image)) {
            const QSizeF size = QSizeF(copy.pixelSize()) / scale;
            const QPointF origin = tileDeviceSnapped(
                painter, target.center() - QPointF(size.width(), size.height()) / 2);
            drawImageInStrips(painter, QRectF(origin, size), copy.image());
            return;
        }
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    drawImageInStrips(painter, target, image.image());
    painter.restore();
}

QRectF tileCentredSquare(const QRectF &square, double side)
{
    return QRectF(square.center().x() - side / 2, square.center().y() - side / 2, side, side);
}

} // namespace

qsizetype stableIndex(const QString &text, qsizetype count)
{
    if (count < 1)
        return 0;
    quint64 hash = 14695981039346656037ull;
    for (const char byte : text.toUtf8()) {
        hash ^= quint64(quint8(byte));
        hash *= 1099511628211ull;
    }
    return qsizetype(hash % quint64(count));
}

const DesktopStyle &DockTileContent::style() const
{
    return desktopStyle ? *desktopStyle : DesktopStyle::standard();
}

std::optional<PaintedImage> DockTileContent::artworkTrashImage(const DockTile &tile,
                                                               const ThemedIcon &icon,
                                                               const DesktopStyle &style)
{
    const DockTile::Trash *trash = tile.trash();
    if (!style.artwork || !trash || icon.isPainted)
        return std::nullopt;
    const IconCategory category = trash->state == TrashState::Full ? IconCategory::TrashFull
                                                                   : IconCategory::TrashEmpty;
    const auto &images = style.artwork->iconImages();
    const auto found = images.constFind(category);
    if (found == images.constEnd() || found->isNull())
        return std::nullopt;
    return *found;
}

std::optional<QImage> DockTileContent::scenePainting(const DockTile &tile,
                                                     const DesktopStyle &style)
{
    if (!style.sceneFolders || style.sceneFolders->images.isEmpty())
        return std::nullopt;
    const QList<QImage> &images = style.sceneFolders->images;
    return images.at(stableIndex(tile.id, images.size()));
}

DockTileContent::Highlight DockTileContent::highlight(const QRectF &square, double tileSize)
{
    const double side = 0.92 * tileSize;
    return {tileCentredSquare(square, side), 0.24 * side};
}

ObjectBounds
DockTileContent::boundsOf(const std::function<ObjectBounds(const PaintedImage &)> &measure,
                          const PaintedImage &image)
{
    if (measure)
        return measure(image);
    return image.measuredBounds().value_or(ObjectBounds::neutral());
}

std::optional<DockBadgeView> DockTileContent::badgeView() const
{
    std::optional<DockBadgeView> badge = DockTileBadges::badgeView(tile, badges, metrics, style());
    if (badge && badgeFade && badgeFade->progress < 1) {
        if (!badgeFade->previous.isNull())
            badge->previousPainted = badgeFade->previous;
        badge->crossFade = badgeFade->progress;
    }
    return badge;
}

DockFreestandingObject DockTileContent::freestandingObject(const PaintedImage &image) const
{
    const DesktopStyle &desktop = style();
    const auto measure = [this](const PaintedImage &picture) {
        return boundsOf(objectBounds, picture);
    };
    DockFreestandingObject object = makeFreestandingObject(
        image, measure, metrics, orientation, desktop.dock, badgeView(), icon.objectKey,
        magnification, desktop, lights, reduceMotion);
    if (lightOpacities && icon.objectKey) {
        const auto found = lightOpacities->constFind(*icon.objectKey);
        if (found != lightOpacities->cend())
            object.lightOpacity = *found;
    }
    if (objectVersionFade) {
        object.previousLook = objectVersionFade->previous;
        object.crossFade = objectVersionFade->progress;
    }
    return object;
}

QMap<QString, DockLightSpot> DockTileContent::lightSpots(const QRectF &rect, double scale) const
{
    const double t = metrics.tileSize;
    if (!(t > 0) || !std::isfinite(t))
        return {};
    const Layout plan = layout();
    if (plan.picture != Picture::Freestanding)
        return {};
    return freestandingObject(plan.image).lightSpots(tileCentredSquare(rect, t), scale);
}

FolderLook DockTileContent::folderLook() const
{
    const DesktopStyle &desktop = style();
    FolderLook look;
    // The painting the desktop shows on this folder when the icon carries one.
    look.vignette = icon.sceneVignette ? std::optional(icon.sceneVignette->image())
                                       : scenePainting(tile, desktop);
    look.tokens = desktop.sceneFolderTokens;
    if (desktop.sceneFolders && !desktop.sceneFolders->swatch.isNull())
        look.swatch = desktop.sceneFolders->swatch;
    return look;
}

double DockTileContent::sceneFolderSide() const
{
    const double t = metrics.tileSize;
    if (!metrics.freestanding)
        return 0.96 * t;
    if (!metrics.showcase)
        return std::clamp(t, 0.0, 1.3 * t);
    const double unit = t * kTileShowcaseUnit;
    return std::clamp(t - 0.12 * unit, 0.0, unit);
}

DockTileContent::Layout DockTileContent::layout() const
{
    const double t = metrics.tileSize;
    const DesktopStyle &desktop = style();
    Layout layout;
    layout.image = icon.image;
    layout.side = 0.96 * t;

    if (tile.folder() && desktop.artwork) {
        layout.picture = Picture::SceneFolder;
        layout.side = sceneFolderSide();
        return layout;
    }
    if (const std::optional<PaintedImage> trash = artworkTrashImage(tile, icon, desktop)) {
        layout.image = *trash;
        layout.picture = metrics.freestanding ? Picture::Freestanding : Picture::Plain;
        return layout;
    }
    const bool standsOnShelf = tile.isApp() || tile.trash() || tile.minimizedCollection();
    if (metrics.freestanding && standsOnShelf && icon.isPainted) {
        layout.picture = Picture::Freestanding;
        layout.paintingFrame = true;
        return layout;
    }
    if (tile.folder() || tile.trash())
        return layout;
    if (tile.minimizedWindow()) {
        layout.picture = Picture::WindowCard;
        layout.side = 0.92 * t;
        return layout;
    }
    layout.paintingFrame = true;
    layout.badgeOverlay = true;
    if (tile.isApp() && !icon.isPainted && desktop.dock.iconFrame != DockIconFrame::None) {
        // Real icons never stand free on the shelf: they keep a plate.
        const DockIconFrame frame = desktop.dock.iconFrame;
        layout.frame = frame == DockIconFrame::Freestanding ? DockIconFrame::Plate : frame;
        layout.side = 0.92 * t;
    }
    return layout;
}

void DockTileContent::paint(QPainter &painter, const QRectF &rect) const
{
    const double t = metrics.tileSize;
    if (!(t > 0) || !std::isfinite(t))
        return;
    const QRectF square = tileCentredSquare(rect, t);
    const DesktopStyle &desktop = style();

    if (isHighlighted) {
        const Highlight shape = highlight(square, t);
        QPainterPath path;
        path.addRoundedRect(shape.rect, shape.radius, shape.radius);
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.fillPath(path, (desktop.dock.indicatorColor.withAlpha(0.35)).toQColor());
        painter.restore();
        DockDropOutline{shape.rect.width()}.paint(painter, square);
    }

    const Layout plan = layout();
    const auto drawPicture = [&](QPainter &p, const QRectF &) {
        switch (plan.picture) {
        case Picture::SceneFolder: {
            // The folder stands at the bottom of the tile's square. A new version is laid over
            // the one it replaces at the reveal's progress as opacity.
            const QRectF folder(square.center().x() - plan.side / 2, square.bottom() - plan.side,
                                plan.side, plan.side);
            const double reveal = folderFade ? folderFade->progress : 1.0;
            const double progress = std::isfinite(reveal) ? std::clamp(reveal, 0.0, 1.0) : 1.0;
            if (folderFade && progress < 1)
                paintSceneFolderIcon(p, folder, folderFade->previous, true);
            p.save();
            p.setOpacity(p.opacity() * progress);
            paintSceneFolderIcon(p, folder, folderLook(), true);
            p.restore();
            break;
        }
        case Picture::Freestanding:
            if (objectFade && objectFade->progress < 1) {
                // The object of the previous kind fades out while the new one fades in.
                p.save();
                p.setOpacity(p.opacity() * (1 - objectFade->progress));
                DockFreestandingObject previous = freestandingObject(objectFade->previous);
                previous.previousLook.reset();
                previous.paint(p, square);
                p.restore();
                p.save();
                p.setOpacity(p.opacity() * std::max(objectFade->progress, 0.0));
                freestandingObject(plan.image).paint(p, square);
                p.restore();
            } else {
                freestandingObject(plan.image).paint(p, square);
            }
            break;
        case Picture::WindowCard:
            MinimizedWindowCard{thumbnail, plan.image, desktop.dock, plan.side}.paint(p, square);
            break;
        case Picture::Plain:
            if (plan.frame) {
                const double side = 0.92 * t;
                paintTileFrame(p, DockFrameView{*plan.frame, desktop.dock, side},
                               tileCentredSquare(square, side));
            }
            paintTilePlainImage(p, plan.image, tileCentredSquare(square, plan.side), magnification);
            break;
        }
    };
    if (plan.paintingFrame) {
        AppIconPaintingFrame frame{icon, desktop.dock.accentColor, drawPicture};
        frame.reduceMotion = reduceMotion;
        frame.glowPresence = painting.glowPresence;
        frame.fadingGlow = painting.fadingGlow;
        frame.change = painting.change;
        frame.paint(painter, square);
    } else
        drawPicture(painter, square);
}

} // namespace brivel
