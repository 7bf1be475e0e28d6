// SPDX-License-Identifier: MIT
#include "dock/view/DockFreestandingObject.h"

#include "art/pixels/GaussianBlur.h"
#include "foundation/MeasuredBounds.h"
#include "art/pixels/ObjectRaster.h"
#include "look/DesktopStyle.h"
#include "dock/shelf/DockLightProviding.h"
#include "dock/shelf/DockLightView.h"
#include "dock/view/ShadowedDrawing.h"

#include <QHashFunctions>
#include <QLinearGradient>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace brivel {

namespace {

constexpr double kShowcaseUnit = 36.0 / 35.0;

// Keys in the picture's copy cache. Scaled copies take positive keys and the silhouette −1
// (ObjectRaster); the lit picture and the contact shadow take keys far below those.
constexpr qint64 kLitPictureKeyBase = -(qint64(1) << 40);
constexpr qint64 kContactShadowKeyBase = -(qint64(1) << 50);

// The rim light, the sheen and their glow reach this far past the picture's edge (the rim's
// offset of 0.012 plus three sigmas of its 0.004 blur, rounded up), in the picture's pixels.
int freestandingLitMargin(const QSize &pixels)
{
    return std::max(2, int(std::ceil(0.03 * std::max(pixels.width(), pixels.height()))));
}

// The picture with its rim light behind it and its sheen on it, on a canvas grown by the margin
// on every side. Everything here scales with the picture, so it is made once per picture and
// rim colour at the picture's own pixels and then only stretched; this keeps a Dock of thirty
// objects from blurring anything while it repaints.
QImage freestandingLitPicture(const PaintedImage &picture, const ThemeColor &rim)
{
    QImage source = picture.image().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    source.setDevicePixelRatio(1); // everything here is in the picture's own pixels
    const QSize pixels = source.size();
    const int margin = freestandingLitMargin(pixels);
    const QSize canvasSize = pixels + QSize(2 * margin, 2 * margin);
    const QPointF origin(margin, margin);

    // The rim: the object's flat silhouette in the rim colour, blurred and moved up and to the
    // left, with the object's filled outline cut out so only a fringe outside it stays.
    QImage tinted(pixels, QImage::Format_ARGB32_Premultiplied);
    tinted.fill(rim.toQColor());
    {
        QPainter mask(&tinted);
        mask.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        mask.drawImage(0, 0, source);
    }
    QImage glow(canvasSize, QImage::Format_ARGB32_Premultiplied);
    glow.fill(Qt::transparent);
    {
        QPainter shifted(&glow);
        shifted.setRenderHint(QPainter::SmoothPixmapTransform);
        const QPointF offset(0.012 * pixels.width(), 0.012 * pixels.height());
        shifted.drawImage(origin - offset, tinted);
    }
    QImage rimLayer = GaussianBlur::blurred(glow, 0.004 * pixels.width());
    if (rimLayer.isNull())
        rimLayer = glow;
    {
        // Made for this picture alone and let go: kept beside it, every object's outline would
        // be held for as long as the Dock shows, for nothing drawn.
        QImage filled = ObjectRaster::silhouetteImage(picture.image());
        if (filled.isNull())
            filled = picture.image();
        filled.setDevicePixelRatio(1);
        QPainter cut(&rimLayer);
        cut.setRenderHint(QPainter::SmoothPixmapTransform);
        cut.setCompositionMode(QPainter::CompositionMode_DestinationOut);
        cut.drawImage(QRectF(origin, QSizeF(pixels)), filled);
    }

    // The sheen: a faint warm light from the top left, kept on the object, laid on in soft light.
    QImage sheen(pixels, QImage::Format_ARGB32_Premultiplied);
    {
        QLinearGradient gradient(QPointF(0, 0), QPointF(pixels.width(), pixels.height()));
        gradient.setColorAt(0, QColor::fromRgbF(1.0f, 0.9f, 0.72f, 0.08f));
        gradient.setColorAt(1, QColor::fromRgbF(1.0f, 0.9f, 0.72f, 0.0f));
        sheen.fill(Qt::transparent);
        QPainter light(&sheen);
        light.fillRect(sheen.rect(), gradient);
        light.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        light.drawImage(0, 0, source);
    }

    QImage lit(canvasSize, QImage::Format_ARGB32_Premultiplied);
    lit.fill(Qt::transparent);
    QPainter painter(&lit);
    painter.drawImage(0, 0, rimLayer);
    painter.drawImage(origin, source);
    painter.setCompositionMode(QPainter::CompositionMode_SoftLight);
    painter.drawImage(origin, sheen);
    return lit;
}

// A black ellipse at 0.62 opacity, `width` by `height` device pixels, blurred with `sigma`
// pixels, centred on an image padded by three sigmas.
QImage freestandingShadowSprite(double width, double height, double sigma)
{
    const int pad = int(std::ceil(3 * sigma)) + 1;
    QImage sprite(int(std::ceil(width)) + 2 * pad, int(std::ceil(height)) + 2 * pad,
                  QImage::Format_ARGB32_Premultiplied);
    sprite.fill(Qt::transparent);
    {
        QPainter painter(&sprite);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgbF(0, 0, 0, 0.62f));
        const QPointF centre(sprite.width() / 2.0, sprite.height() / 2.0);
        painter.drawEllipse(centre, width / 2, height / 2);
    }
    const QImage blurred = GaussianBlur::blurred(sprite, sigma);
    return blurred.isNull() ? sprite : blurred;
}

// The contact shadow's blurred ellipse, `size` points, centred on `centre`, blurred with `sigma`
// points. The sprite is kept with the picture it stands under: it only changes with the tile.
void paintFreestandingShadow(QPainter &painter, const PaintedImage &picture, const QPointF &centre,
                             const QSizeF &size, double sigma, double scale)
{
    if (!(size.width() > 0) || !(size.height() > 0))
        return;
    const double w = size.width() * scale;
    const double h = size.height() * scale;
    const double s = sigma * scale;
    const size_t hash = qHashMulti(0, qRound(w * 16), qRound(h * 16), qRound(s * 16));
    const qint64 key = kContactShadowKeyBase - qint64(hash & 0xFFFFFFFFFF);
    const QImage sprite = picture.cachedCopy(
        key, [w, h, s] { return freestandingShadowSprite(w, h, s); });
    const QSizeF spriteSize(sprite.width() / scale, sprite.height() / scale);
    const QPointF corner = centre - QPointF(spriteSize.width(), spriteSize.height()) / 2;
    drawImageInStrips(painter, QRectF(corner, spriteSize), sprite);
}

// Moves `point` (in the painter's coordinates) onto the nearest device pixel corner.
QPointF freestandingDeviceSnapped(const QPainter &painter, const QPointF &point)
{
    const QTransform toDevice = painter.deviceTransform();
    bool invertible = false;
    const QTransform fromDevice = toDevice.inverted(&invertible);
    if (!invertible)
        return point;
    const QPointF device = toDevice.map(point);
    return fromDevice.map(QPointF(std::round(device.x()), std::round(device.y())));
}

} // namespace

double pixelSnapped(double value, double scale)
{
    if (!(scale > 0) || !std::isfinite(scale))
        return value;
    return std::round(value * scale) / scale;
}

double DockFreestandingObject::pictureSide(bool showcase, double tileSize, double widthShare,
                                           double heightShare)
{
    const double w = std::max(widthShare, 0.1);
    const double h = std::max(heightShare, 0.1);
    if (!showcase)
        return std::min(0.92 * tileSize / w, 1.3 * tileSize);
    const double unit = tileSize * kShowcaseUnit;
    const double available = std::max(0.0, tileSize - 0.12 * unit);
    // A tall object may rise to two units, any other object to one.
    const double cap = w < h ? 2 * unit / h : unit / h;
    return std::min(available / w, cap);
}

std::optional<DockLightLook>
DockFreestandingObject::lightLookFor(const std::optional<QString> &versionKey,
                                     const DesktopStyle &desktopStyle,
                                     const DockLightProviding *lights)
{
    if (!versionKey || !desktopStyle.appSymbols || !lights)
        return std::nullopt;
    // The lights of a world are stored under the world its symbols were painted for.
    return lights->look(*versionKey, desktopStyle.appSymbols->recipeID);
}

qint64 DockFreestandingObject::versionTokenFor(const std::optional<QString> &versionKey,
                                               const QMap<QString, qint64> &versionTokens)
{
    if (!versionKey)
        return 0;
    return versionTokens.value(QStringLiteral("object|") + *versionKey, 0);
}

DockFreestandingObject::Placement DockFreestandingObject::placement(const DockMetrics &metrics,
                                                                    const ObjectBounds &bounds,
                                                                    double scale)
{
    Placement placed;
    placed.side = pixelSnapped(
        pictureSide(metrics.showcase, metrics.tileSize, bounds.widthShare, bounds.heightShare),
        scale);
    const double side = placed.side;
    // The object's foot, not the picture's edge, rests on the bottom of the slot, and the
    // object's middle, not the picture's, sits in the middle of it.
    placed.lift = pixelSnapped(side * bounds.bottomInset, scale);
    placed.shift = pixelSnapped(-side * (bounds.leadingInset + bounds.widthShare * 0.5 - 0.5),
                                scale);
    return placed;
}

QPointF DockFreestandingObject::badgeCentre(const DockMetrics &metrics, const ObjectBounds &bounds,
                                            double side, double badgeSize)
{
    const double t = metrics.tileSize;
    const double s = side;
    const double d = badgeSize;
    const ObjectBounds &b = bounds;
    const double pictureLeft = 0.5 * t - 0.5 * s - s * (b.leadingInset + b.widthShare * 0.5 - 0.5);
    const double pictureTop = (t + metrics.freestandingRoom()) - s + s * b.bottomInset;
    const double x = std::min(s * (b.leadingInset + b.widthShare) - 0.3 * d,
                              1.14 * t - pictureLeft - 0.5 * d);
    const double y = std::min(
        s * (1 - b.bottomInset) - 0.5 * d,
        std::max(s * (1 - b.bottomInset - b.heightShare) + 0.3 * d, 0.5 * d - pictureTop));
    return {x, y};
}

DockFreestandingObject::ObjectLook DockFreestandingObject::look() const
{
    if (lightLook)
        return {lightLook->unlit, MeasuredBounds::attached(lightLook->unlit).value_or(bounds)};
    return {image, bounds};
}

std::optional<QRectF> DockFreestandingObject::badgeOverlay(const ObjectBounds &objectBounds,
                                                           double side) const
{
    if (!badge)
        return std::nullopt;
    const double size = badge->size;
    const QPointF centre = badgeCentre(metrics, objectBounds, side, size);
    return QRectF(centre.x() - size / 2, centre.y() - size / 2, size, size);
}

QRectF DockFreestandingObject::tileFrame(const QRectF &rect) const
{
    const double t = metrics.tileSize;
    return {rect.center().x() - t / 2, rect.bottom() - t, t, t};
}

QMap<QString, DockLightSpot> DockFreestandingObject::lightSpots(const QRectF &rect,
                                                                double scale) const
{
    if (!lightLook || !versionKey)
        return {};
    const QRectF frame = tileFrame(rect);
    const Placement placed = placement(metrics, look().bounds, scale);
    const QRectF picture(pixelSnapped(frame.center().x() - placed.side / 2, scale),
                         pixelSnapped(frame.bottom() - placed.side, scale), placed.side,
                         placed.side);
    return {{*versionKey, DockLightSpot{picture, QSizeF(placed.shift, placed.lift), *lightLook}}};
}

void DockFreestandingObject::paint(QPainter &painter, const QRectF &rect) const
{
    const double t = metrics.tileSize;
    if (!(t > 0) || !std::isfinite(t) || !rect.isValid())
        return;
    const double scale = painter.device() ? painter.device()->devicePixelRatioF() : 1.0;

    // The frame's origin goes onto the pixel grid, so that the snapped lengths below land on it.
    const QPointF origin = freestandingDeviceSnapped(painter, tileFrame(rect).topLeft());
    const QRectF frame(origin, QSizeF(t, t));
    const ThemeColor rim = style.tintColors.highlight.withAlpha(0.15);
    const qint64 litKey = kLitPictureKeyBase - qint64(rim.toQColor().rgba() & 0xFFFFFF);

    const auto paintGroup = [&](const ObjectLook &shown, double opacity, bool lit) {
        if (shown.image.isNull() || !(opacity > 0))
            return;
        const ObjectBounds &b = shown.bounds;
        const Placement placed = placement(metrics, b, scale);
        const double side = placed.side;
        if (!(side > 0))
            return;
        painter.save();
        painter.setOpacity(painter.opacity() * std::min(opacity, 1.0));
        painter.setRenderHint(QPainter::SmoothPixmapTransform);

        // At rest the copy resampled to the exact pixel size; magnified, the full picture, so
        // nothing is resampled again on every frame of the magnification.
        const PaintedImage picture = magnification <= 1
                                         ? ObjectRaster::scaledCopy(shown.image, side, scale)
                                         : shown.image;

        if (!b.paintedShadow) {
            // Centred under the object's middle, a little to the right, on the line its foot
            // stands on.
            const double base = metrics.showcase ? t * kShowcaseUnit : t * 1.3;
            const QPointF centre(frame.center().x() + 0.08 * b.widthShare * side, frame.bottom());
            paintFreestandingShadow(painter, picture, centre,
                                    QSizeF(0.9 * b.widthShare * side, 0.12 * base), 0.05 * base / 2,
                                    scale);
        }

        const QPointF topLeft = freestandingDeviceSnapped(
            painter, QPointF(frame.center().x() - side / 2 + placed.shift,
                             frame.bottom() - side + placed.lift));
        const QRectF object(topLeft, QSizeF(side, side));
        const QImage litPicture = picture.cachedCopy(
            litKey, [&picture, &rim] { return freestandingLitPicture(picture, rim); });
        const QSize pixels = picture.pixelSize();
        const int margin = freestandingLitMargin(pixels);
        const double mx = margin * side / std::max(1, pixels.width());
        const double my = margin * side / std::max(1, pixels.height());
        drawImageInStrips(painter, object.adjusted(-mx, -my, mx, my), litPicture);
        if (lit && lightLook)
            DockLightView{*lightLook, reduceMotion, lightOpacity}.paint(painter, object);
        painter.restore();
    };

    // The covered version is the one shown before; the light belongs to the current one.
    const double progress = std::clamp(std::isfinite(crossFade) ? crossFade : 1.0, 0.0, 1.0);
    if (previousLook && progress < 1)
        paintGroup(*previousLook, 1, false);
    paintGroup(look(), previousLook ? progress : 1, true);

    // The badge sits on the current look's shoulder, in the picture frame the object is drawn in.
    const ObjectLook shown = look();
    const Placement placed = placement(metrics, shown.bounds, scale);
    if (const std::optional<QRectF> square = badgeOverlay(shown.bounds, placed.side)) {
        const QPointF pictureTopLeft = freestandingDeviceSnapped(
            painter, QPointF(frame.center().x() - placed.side / 2 + placed.shift,
                             frame.bottom() - placed.side + placed.lift));
        badge->paint(painter, square->translated(pictureTopLeft));
    }
}

DockFreestandingObject
makeFreestandingObject(const PaintedImage &image,
                       const std::function<ObjectBounds(const PaintedImage &)> &objectBounds,
                       const DockMetrics &metrics, DockOrientation orientation,
                       const DockStyle &style, const std::optional<DockBadgeView> &badge,
                       const std::optional<QString> &objectKey, double magnification,
                       const DesktopStyle &desktopStyle, const DockLightProviding *lights,
                       bool reduceMotion)
{
    DockFreestandingObject object;
    object.image = image;
    object.bounds = objectBounds ? objectBounds(image) : ObjectBounds::neutral();
    object.metrics = metrics;
    object.orientation = orientation;
    object.style = style;
    object.badge = badge;
    object.versionKey = objectKey;
    object.magnification = magnification;
    object.lightLook = DockFreestandingObject::lightLookFor(objectKey, desktopStyle, lights);
    object.versionToken = DockFreestandingObject::versionTokenFor(objectKey,
                                                                  desktopStyle.versionTokens);
    object.reduceMotion = reduceMotion;
    return object;
}

} // namespace brivel
