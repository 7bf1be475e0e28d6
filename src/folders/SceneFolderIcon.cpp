// SPDX-License-Identifier: MIT
#include "folders/SceneFolderIcon.h"

#include "art/pixels/GaussianBlur.h"
#include "folders/FolderSilhouette.h"

#include <QHash>
#include <QSet>
#include <QLinearGradient>
#include <QMutex>
#include <QMutexLocker>
#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace brivel {

namespace {

constexpr double kFolderFrameWidth = 0.055;
constexpr double kFolderShadowBlurRadius = 0.035;
// Two hundred desktop folders redraw often; their blurred shadows and the scaled-down pictures
// are kept for reuse. Bounded: the whole cache is dropped when it grows past this many entries.
constexpr qsizetype kFolderIconCacheEntries = 96;

/// Blurred shadows and scaled pictures by a key naming what made them. Shared by every thread
/// that draws folders (the folder icons written to disk are drawn off the main thread).
class FolderIconImageCache
{
public:
    template<typename Make>
    QImage image(const QString &key, Make make)
    {
        {
            QMutexLocker lock(&m_mutex);
            if (const auto found = m_images.constFind(key); found != m_images.constEnd())
                return *found;
        }
        QImage made = make();
        QMutexLocker lock(&m_mutex);
        if (m_images.size() >= kFolderIconCacheEntries)
            m_images.clear();
        m_images.insert(key, made);
        return made;
    }

private:
    QMutex m_mutex;
    QHash<QString, QImage> m_images;
};

FolderIconImageCache &folderIconCache()
{
    static FolderIconImageCache cache;
    return cache;
}

/// How many device pixels one unit of the painter's coordinates covers.
double folderPixelScale(const QPainter &painter)
{
    const double scale = std::sqrt(std::abs(painter.deviceTransform().determinant()));
    return std::isfinite(scale) && scale > 0 ? std::clamp(scale, 1e-3, 16.0) : 1.0;
}

QLinearGradient folderWashGradient(const QRectF &rect, const QList<ThemeColor> &colors,
                                   double phase)
{
    const double t = std::isfinite(phase) ? std::clamp(phase, 0.0, 1.0) : 0.0;
    // The start point moves along the top edge, the end point along the bottom edge, against
    // each other: the axis swings between the two diagonals.
    QLinearGradient gradient(QPointF(rect.left() + rect.width() * t, rect.top()),
                             QPointF(rect.right() - rect.width() * t, rect.bottom()));
    const qsizetype count = colors.size();
    for (qsizetype i = 0; i < count; ++i)
        gradient.setColorAt(count == 1 ? 0.0 : double(i) / double(count - 1),
                            colors.at(i).toQColor());
    return gradient;
}

bool hasFolderImage(const std::optional<QImage> &image)
{
    return image && !image->isNull();
}

QPainterPath folderRoundedPath(const QRectF &rect, double radius)
{
    QPainterPath path;
    if (radius > 0)
        path.addRoundedRect(rect, radius, radius);
    else
        path.addRect(rect);
    return path;
}

/// A border of `width` drawn inside the edge of the rounded rectangle (`rect`, `radius`).
void strokeFolderBorderInside(QPainter &painter, const QRectF &rect, double radius, double width,
                              const QBrush &brush)
{
    const double half = width / 2;
    QPen pen(brush, width);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.strokePath(
        folderRoundedPath(rect.adjusted(half, half, -half, -half), std::max(0.0, radius - half)),
        pen);
}

/// The shadow ellipse blurred, at `pixelScale` device pixels per unit for an icon of side `s`.
QImage folderGroundShadow(double s, double pixelScale, const ThemeColor &color, QPointF *origin)
{
    const double blur = kFolderShadowBlurRadius * s;
    // The blur's radius is taken as twice its standard deviation, as the other soft shadows do;
    // the picture leaves three deviations of room around the ellipse.
    const double sigma = blur / 2;
    const double margin = 3 * sigma;
    const QRectF ellipse(0.05 * s, 0.9 * s, 0.9 * s, 0.08 * s);
    *origin = ellipse.topLeft() - QPointF(margin, margin);
    const QSize pixels(int(std::ceil((ellipse.width() + 2 * margin) * pixelScale)),
                       int(std::ceil((ellipse.height() + 2 * margin) * pixelScale)));
    const QString key = QStringLiteral("shadow|%1|%2|%3")
                            .arg(s, 0, 'g', 6)
                            .arg(pixelScale, 0, 'g', 6)
                            .arg(color.toQColor().rgba64().toArgb32());
    QImage shadow = folderIconCache().image(key, [&] {
        QImage layer(pixels, QImage::Format_RGBA8888_Premultiplied);
        layer.fill(Qt::transparent);
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color.toQColor());
        p.scale(pixelScale, pixelScale);
        p.drawEllipse(QRectF(QPointF(margin, margin), ellipse.size()));
        p.end();
        return GaussianBlur::blurred(layer, sigma * pixelScale);
    });
    shadow.setDevicePixelRatio(pixelScale);
    return shadow;
}

/// `picture` cropped to `target`'s aspect ratio about its centre and scaled smoothly to the
/// device pixels `target` covers.
QImage folderPictureFilling(const QImage &picture, const QSizeF &target, double pixelScale)
{
    const QSize pixels(std::max(1, int(std::ceil(target.width() * pixelScale))),
                       std::max(1, int(std::ceil(target.height() * pixelScale))));
    const QString key = QStringLiteral("picture|%1|%2x%3")
                            .arg(picture.cacheKey())
                            .arg(pixels.width())
                            .arg(pixels.height());
    QImage filled = folderIconCache().image(key, [&] {
        const QSizeF source = QSizeF(pixels).scaled(QSizeF(picture.size()), Qt::KeepAspectRatio);
        const QRect crop(int(std::floor((picture.width() - source.width()) / 2)),
                         int(std::floor((picture.height() - source.height()) / 2)),
                         std::max(1, int(std::round(source.width()))),
                         std::max(1, int(std::round(source.height()))));
        // A picture of the window's shape already is scaled as it is: a copy of thousands of
        // previews' pixels would only be thrown away.
        const QImage cropped = crop == picture.rect() ? picture : picture.copy(crop);
        return cropped.scaled(pixels, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    });
    filled.setDevicePixelRatio(1);
    return filled;
}

/// The folders' frames drawn lately, each as two pictures in device pixels by frame, tab and
/// placement: the body (ground shadow, material, rim) under the window and the glass (sheen,
/// lip, bevel) over it. They depend on the frame alone, so the thousands of framed files of a
/// world share them and only the painting in each window is drawn anew. A body laid down onto
/// nothing, the painting drawn over it and the glass laid over that give the pixels drawing
/// the whole icon gives, to a rounding. Few frames are drawn at once (the Desktop's and the
/// Dock's sizes of one world), so a handful are kept. Any thread.
class FolderFrameCache
{
public:
    static constexpr qsizetype kEntries = 8;

    struct Frame
    {
        QImage body;
        QImage glass;
    };

    Frame frame(const SceneFolderIcon &icon, const SceneFolderIconCache::Placement &where,
                const QSize &size, const QTransform &transform)
    {
        const QString key = QStringLiteral("%1|%2|%3|%4|%5|%6,%7|%8x%9")
                                .arg(icon.swatch ? icon.swatch->cacheKey() : 0)
                                .arg(int(icon.showsTab))
                                .arg(where.side, 0, 'g', 8)
                                .arg(where.scale, 0, 'g', 8)
                                .arg(int(where.hints))
                                .arg(where.offset.x(), 0, 'f', 4)
                                .arg(where.offset.y(), 0, 'f', 4)
                                .arg(size.width())
                                .arg(size.height());
        {
            QMutexLocker lock(&m_mutex);
            if (const auto found = m_frames.constFind(key);
                found != m_frames.cend() && found->tokens == icon.tokens)
                return found->frame;
        }
        const QRectF square(QPointF(0, 0), QSizeF(where.side, where.side));
        const auto layer = [&](auto paint) {
            QImage made(size, QImage::Format_RGBA8888_Premultiplied);
            made.fill(Qt::transparent);
            QPainter p(&made);
            p.setRenderHints(where.hints);
            p.setTransform(transform);
            paint(p);
            p.end();
            return made;
        };
        const Frame made{layer([&](QPainter &p) { icon.paintBody(p, square); }),
                         layer([&](QPainter &p) { icon.paintWindowFront(p, square); })};
        QMutexLocker lock(&m_mutex);
        if (m_frames.size() >= kEntries)
            m_frames.clear();
        // The swatch is named by its cache key, which no later picture takes, and not held: an
        // entry of a world gone would keep that world's material alive until the cache fills.
        m_frames.insert(key, Entry{icon.tokens, made});
        return made;
    }

private:
    struct Entry
    {
        SceneFolderTokens tokens;
        Frame frame;
    };
    QMutex m_mutex;
    QHash<QString, Entry> m_frames;
};

FolderFrameCache &folderFrameCache()
{
    static FolderFrameCache cache;
    return cache;
}

} // namespace

SceneFolderIcon SceneFolderIcon::of(const FolderLook &look, bool showsTab)
{
    return SceneFolderIcon{look.vignette, look.standIn, look.wash,
                           look.tokens,   look.swatch,  showsTab};
}

QRectF SceneFolderIcon::square(const QRectF &rect)
{
    const double side = std::min(rect.width(), rect.height());
    if (!std::isfinite(side) || side <= 0)
        return {};
    QRectF square(0, 0, side, side);
    square.moveCenter(rect.center());
    return square;
}

QRectF SceneFolderIcon::windowRect(const QRectF &rect) const
{
    const QRectF box = square(rect);
    const double f = tokens.isFrameless ? 0.0 : kFolderFrameWidth * box.width();
    return FolderSilhouette{showsTab}.frontPanel(box).adjusted(f, f, -f, -f);
}

QPainterPath SceneFolderIcon::windowPath(const QRectF &rect) const
{
    const QRectF box = square(rect);
    const double f = tokens.isFrameless ? 0.0 : kFolderFrameWidth * box.width();
    return folderRoundedPath(windowRect(rect),
                             std::max(0.0, FolderSilhouette::cornerRadius(box) - f));
}

QImage SceneFolderIcon::picture() const
{
    if (hasFolderImage(vignette))
        return *vignette;
    if (hasFolderImage(standIn))
        return *standIn;
    return {};
}

QList<ThemeColor> SceneFolderIcon::washColors() const
{
    if (!wash.isEmpty())
        return wash;
    return {tokens.frameDark, tokens.frame, tokens.frameLight};
}

void SceneFolderIcon::paint(QPainter &painter, const QRectF &rect, double washPhase) const
{
    if (square(rect).isEmpty())
        return;
    paintBody(painter, rect);
    paintWindowContent(painter, rect, washPhase);
    paintWindowFront(painter, rect);
}

void SceneFolderIcon::paintBody(QPainter &painter, const QRectF &rect) const
{
    const QRectF box = square(rect);
    if (box.isEmpty())
        return;
    const double s = box.width();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);

    QPointF shadowOrigin;
    const QImage shadow = folderGroundShadow(s, folderPixelScale(painter), tokens.shadow,
                                             &shadowOrigin);
    painter.drawImage(box.topLeft() + shadowOrigin, shadow);

    const QPainterPath outline = FolderSilhouette{showsTab}.path(box);
    QLinearGradient material(box.topLeft(), box.bottomRight());
    material.setColorAt(0, tokens.frameLight.toQColor());
    material.setColorAt(0.32, tokens.frame.toQColor());
    material.setColorAt(0.6, tokens.frameDark.toQColor());
    material.setColorAt(0.8, tokens.frame.toQColor());
    material.setColorAt(1, tokens.frameLight.toQColor());
    if (hasFolderImage(swatch)) {
        // One tile of the painted material spans 60 % of the side, a sliver of a swatch
        // counting as one point wide.
        QImage tile = *swatch;
        const double ratio = tile.devicePixelRatio() > 0 ? tile.devicePixelRatio() : 1.0;
        tile.setDevicePixelRatio(1);
        const double scale = 0.6 * s / std::max(tile.width() / ratio, 1.0) / ratio;
        QBrush texture(tile);
        texture.setTransform(QTransform::fromTranslate(box.left(), box.top()).scale(scale, scale));
        painter.fillPath(outline, texture);
        painter.save();
        painter.setOpacity(painter.opacity() * 0.25);
        painter.fillPath(outline, material);
        painter.restore();
    } else {
        painter.fillPath(outline, material);
    }

    QLinearGradient rimGradient(box.topLeft(), box.bottomRight());
    rimGradient.setColorAt(0, tokens.highlight.withAlpha(0.6).toQColor());
    rimGradient.setColorAt(0.5, Qt::transparent);
    rimGradient.setColorAt(1, QColor(0, 0, 0, 115));
    QPen rim(QBrush(rimGradient), 0.018 * s, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    rim.setMiterLimit(10);
    painter.strokePath(outline, rim);
    painter.restore();
}

void SceneFolderIcon::paintWindowContent(QPainter &painter, const QRectF &rect,
                                         double washPhase) const
{
    const QRectF window = windowRect(rect);
    if (window.isEmpty())
        return;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // Filled as a brush rather than clipped, so that a frameless window's rounded corners stay
    // smooth.
    const QImage shown = picture();
    if (!shown.isNull()) {
        const double pixelScale = folderPixelScale(painter);
        QBrush brush(folderPictureFilling(shown, window.size(), pixelScale));
        brush.setTransform(QTransform::fromTranslate(window.left(), window.top())
                               .scale(1 / pixelScale, 1 / pixelScale));
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.fillPath(windowPath(rect), brush);
    } else {
        painter.fillPath(windowPath(rect), folderWashGradient(window, washColors(), washPhase));
    }
    painter.restore();
}

void SceneFolderIcon::paintWindowFront(QPainter &painter, const QRectF &rect) const
{
    const QRectF box = square(rect);
    const QRectF window = windowRect(rect);
    if (box.isEmpty() || window.isEmpty())
        return;
    const double s = box.width();
    const double f = tokens.isFrameless ? 0.0 : kFolderFrameWidth * s;
    const double radius = std::max(0.0, FolderSilhouette::cornerRadius(box) - f);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);

    QLinearGradient sheen(window.topLeft(), window.bottomRight());
    sheen.setColorAt(0, tokens.highlight.withAlpha(0.22).toQColor());
    sheen.setColorAt(0.32, tokens.highlight.withAlpha(0.11).toQColor());
    sheen.setColorAt(0.55, tokens.highlight.withAlpha(0).toQColor());
    painter.fillPath(windowPath(rect), sheen);

    strokeFolderBorderInside(painter, window, radius, 0.012 * s, tokens.lip.toQColor());

    QLinearGradient bevel(window.topLeft(), window.bottomLeft());
    bevel.setColorAt(0, QColor(0, 0, 0, 128));
    bevel.setColorAt(0.5, Qt::transparent);
    bevel.setColorAt(1, tokens.highlight.withAlpha(0.45).toQColor());
    strokeFolderBorderInside(painter, window, radius, 0.018 * s, bevel);
    painter.restore();
}

void SceneFolderIcon::paintWash(QPainter &painter, const QRectF &rect,
                                const QList<ThemeColor> &colors, double phase)
{
    if (colors.isEmpty() || rect.isEmpty())
        return;
    painter.fillRect(rect, folderWashGradient(rect, colors, phase));
}

SceneFolderIconCache &SceneFolderIconCache::shared()
{
    static SceneFolderIconCache cache;
    return cache;
}

QImage SceneFolderIconCache::picture(const FolderLook &look, bool showsTab, const Placement &where,
                                     const std::function<QImage()> &make)
{
    QList<QImage> images;
    for (const std::optional<QImage> *image : {&look.vignette, &look.standIn, &look.swatch}) {
        if (*image && !(*image)->isNull())
            images.append(**image);
    }
    const QString key = keyOf(look, showsTab, where);
    {
        QMutexLocker lock(&m_mutex);
        if (const auto found = m_pictures.constFind(key); found != m_pictures.constEnd()
                                                          && found->tokens == look.tokens
                                                          && found->wash == look.wash)
            return found->picture;
        // Kept from the second time on: an icon drawn at a size and place of its own each
        // frame (a reveal's zoom) would only fill the budget with pictures never shown again.
        if (!m_seen.contains(key)) {
            if (m_seen.size() >= kSeenKeys)
                m_seen.clear();
            m_seen.insert(key);
            return {};
        }
    }
    QImage made = make();
    if (made.sizeInBytes() > kBudgetBytes)
        return made;
    QMutexLocker lock(&m_mutex);
    // A look whose painting, stand-in or swatch nobody but this cache holds any more is of a
    // world gone (or a folder gone from it): it is never asked for again.
    QList<qint64> orphaned;
    for (auto it = m_images.cbegin(); it != m_images.cend(); ++it) {
        if (it->isDetached())
            orphaned.append(it.key());
    }
    m_pictures.removeIf([&](const auto &entry) {
        return std::any_of(entry.value().images.cbegin(), entry.value().images.cend(),
                           [&](qint64 image) { return orphaned.contains(image); });
    });
    Entry entry{look.tokens, look.wash, {}, made};
    for (const QImage &image : std::as_const(images)) {
        entry.images.append(image.cacheKey());
        m_images.insert(image.cacheKey(), image);
    }
    m_seen.remove(key);
    m_order.removeAll(key);
    m_pictures.insert(key, entry);
    m_order.append(key);
    recount();
    while (m_bytes > kBudgetBytes && !m_order.isEmpty()) {
        m_pictures.remove(m_order.takeFirst());
        recount();
    }
    return made;
}

void SceneFolderIconCache::clear()
{
    QMutexLocker lock(&m_mutex);
    m_pictures.clear();
    m_images.clear();
    m_seen.clear();
    m_order.clear();
    m_bytes = 0;
}

qsizetype SceneFolderIconCache::count() const
{
    QMutexLocker lock(&m_mutex);
    return m_pictures.size();
}

QString SceneFolderIconCache::keyOf(const FolderLook &look, bool showsTab, const Placement &where)
{
    const auto imageKey = [](const std::optional<QImage> &image) {
        return image ? QString::number(image->cacheKey()) : QString();
    };
    return QStringLiteral("%1|%2|%3|%4|%5x%6|%7|%8,%9")
        .arg(imageKey(look.vignette), imageKey(look.standIn), imageKey(look.swatch))
        .arg(int(showsTab))
        .arg(where.side, 0, 'g', 8)
        .arg(where.scale, 0, 'g', 8)
        .arg(int(where.hints))
        .arg(where.offset.x(), 0, 'f', 4)
        .arg(where.offset.y(), 0, 'f', 4);
}

void SceneFolderIconCache::recount()
{
    m_bytes = 0;
    QSet<qint64> used;
    for (const Entry &entry : std::as_const(m_pictures)) {
        m_bytes += entry.picture.sizeInBytes();
        for (const qint64 image : entry.images)
            used.insert(image);
    }
    m_order.removeIf([&](const QString &key) { return !m_pictures.contains(key); });
    m_images.removeIf([&](const auto &image) { return !used.contains(image.key()); });
}

void paintSceneFolderIcon(QPainter &painter, const QRectF &rect, const FolderLook &look,
                          bool showsTab)
{
    const SceneFolderIcon icon = SceneFolderIcon::of(look, showsTab);
    const QRectF box = SceneFolderIcon::square(rect);
    const QTransform device = painter.deviceTransform();
    const double scale = device.m11();
    // The drawn icon is kept as a picture in device pixels and laid down as it is. Only where
    // that lays down the very pixels drawing would: no rotation or shear, one scale both ways,
    // full opacity (a faded icon blends each layer on its own) and plain source-over.
    if (box.isEmpty() || device.type() > QTransform::TxScale || device.m22() != scale
        || !(scale > 0) || scale > 16 || painter.opacity() < 1
        || painter.compositionMode() != QPainter::CompositionMode_SourceOver) {
        icon.paint(painter, rect);
        return;
    }
    // The ground shadow's blur reaches a little past the square; the margin is whole device
    // pixels, so that the square meets the picture's pixels as it meets the device's.
    const double margin = std::ceil(0.1 * box.width() * scale) / scale;
    const QRectF area = box.adjusted(-margin, -margin, margin, margin);
    const QRectF pixels = device.mapRect(area);
    const QPointF origin(std::floor(pixels.left()), std::floor(pixels.top()));
    const QPointF offset = pixels.topLeft() - origin;
    const QSize size(int(std::ceil(pixels.width() + 1)), int(std::ceil(pixels.height() + 1)));
    const SceneFolderIconCache::Placement where{box.width(), scale, painter.renderHints(), offset};
    const QTransform inPicture(scale, 0, 0, scale, offset.x() + margin * scale,
                               offset.y() + margin * scale);
    const QRectF inPictureRect(QPointF(0, 0), box.size());
    const FolderFrameCache::Frame frame = folderFrameCache().frame(icon, where, size, inPicture);
    const QImage picture = SceneFolderIconCache::shared().picture(look, showsTab, where, [&] {
        QImage layer = frame.body.copy();
        QPainter p(&layer);
        p.setRenderHints(where.hints);
        p.setTransform(inPicture);
        icon.paintWindowContent(p, inPictureRect, 0);
        p.resetTransform();
        p.drawImage(0, 0, frame.glass);
        p.end();
        return layer;
    });
    // At its scale as pixel ratio, laid at the logical point of the whole device pixel.
    const QPointF at = device.inverted().map(origin);
    const auto layDown = [&](const QImage &image) {
        painter.drawImage(QRectF(at, QSizeF(image.size()) / scale), image);
    };
    if (!picture.isNull()) {
        layDown(picture);
        return;
    }
    layDown(frame.body);
    icon.paintWindowContent(painter, rect, 0);
    layDown(frame.glass);
}

} // namespace brivel
