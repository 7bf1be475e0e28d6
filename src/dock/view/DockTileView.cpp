// SPDX-License-Identifier: MIT
#include "dock/view/DockTileView.h"

#include "look/DesktopStyle.h"
#include "dock/view/DockIndicatorView.h"
#include "dock/view/DockLabelTag.h"
#include "dock/view/DockTileBadges.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>

namespace brivel {

namespace {

// One keyframe segment with no velocity at either end (every keyframe of the bounce is a peak or
// a rest, where a smooth track through them stands still): 3s² − 2s³.
const QEasingCurve &tileBounceSegment()
{
    static const QEasingCurve curve = [] {
        QEasingCurve segment(QEasingCurve::BezierSpline);
        segment.addCubicBezierSegment({1.0 / 3, 0}, {2.0 / 3, 1}, {1, 1});
        return segment;
    }();
    return curve;
}

// The direction away from the screen edge.
QPointF tileAwayFromEdge(DockOrientation orientation)
{
    switch (orientation) {
    case DockOrientation::Bottom:
        return {0, -1};
    case DockOrientation::Left:
        return {1, 0};
    case DockOrientation::Right:
        return {-1, 0};
    }
    return {0, -1};
}

} // namespace

const DesktopStyle &DockTileView::style() const
{
    return desktopStyle ? *desktopStyle : DesktopStyle::standard();
}

double DockTileView::effectiveMagnification() const
{
    const double m = magnification;
    if (!(m > 1))
        return m;
    const std::optional<PaintedImage> artwork = DockTileContent::artworkTrashImage(tile, icon,
                                                                                   style());
    std::optional<PaintedImage> bounding = artwork;
    if (!bounding && icon.isPainted)
        bounding = icon.image;
    if (!bounding)
        return m; // the system's icons are not capped
    const QSize pixels = bounding->pixelSize();
    const double p = bounding->isNull() ? 0 : std::max(pixels.width(), pixels.height());

    const double t = metrics.tileSize;
    double b = 0.96 * t;
    if (metrics.freestanding) {
        const ObjectBounds bounds = DockTileContent::boundsOf(objectBounds, *bounding);
        b = DockFreestandingObject::pictureSide(metrics.showcase, t, bounds.widthShare,
                                                bounds.heightShare);
    }
    const double s = displayScale;
    if (!(b > 0) || !(s > 0))
        return std::min(1.0, m);
    double cap = p / (b * s);
    if (std::isnan(cap) || cap < 1)
        cap = 1;
    return std::min(cap, m);
}

QSizeF DockTileView::spaceSize() const
{
    const QSizeF slot = metrics.tileSlotSize(isVertical());
    const double strip = stripShare * metrics.tileSize;
    return isVertical() ? QSizeF(slot.width() + strip, slot.height())
                        : QSizeF(slot.width(), slot.height() + strip);
}

bool DockTileView::showsLabelTag() const
{
    if (labelHeld || tile.minimizedCollection())
        return false;
    return showsLabel || (motion.isHovering && handler);
}

QString DockTileView::labelText() const
{
    if (icon.painting)
        return tile.shownName() + QStringLiteral(" · painting…");
    return tile.shownName();
}

DockTileContent DockTileView::content() const
{
    DockTileContent content;
    content.tile = tile;
    content.icon = icon;
    content.metrics = metrics;
    content.orientation = orientation;
    content.isHighlighted = isHighlighted;
    content.thumbnail = thumbnail;
    content.desktopStyle = desktopStyle;
    content.objectBounds = objectBounds;
    content.magnification = effectiveMagnification();
    content.reduceMotion = reduceMotion;
    content.badges = badges;
    content.lights = lights;
    content.lightOpacities = lightOpacities;
    content.objectFade = motion.objectFade;
    content.objectVersionFade = motion.objectVersionFade;
    content.folderFade = motion.folderFade;
    content.badgeFade = motion.badgeFade;
    content.painting = motion.painting;
    return content;
}

DockTileView::Layout DockTileView::layout(const QRectF &rect) const
{
    const double t = metrics.tileSize;
    const QSizeF slotSize = metrics.tileSlotSize(isVertical());
    const QSizeF space = spaceSize();
    const QRectF stack(rect.center() - QPointF(space.width() / 2, space.height() / 2), space);
    const double strip = stripShare * t;

    Layout layout;
    switch (orientation) {
    case DockOrientation::Bottom:
        layout.slot = QRectF(stack.topLeft(), slotSize);
        layout.strip = QRectF(stack.left(), layout.slot.bottom(), t, strip);
        layout.iconSquare = QRectF(layout.slot.center().x() - t / 2, layout.slot.bottom() - t, t,
                                   t);
        layout.scaleOrigin = QPointF(layout.slot.center().x(), layout.slot.bottom());
        break;
    case DockOrientation::Left:
        layout.strip = QRectF(stack.left(), stack.top(), strip, t);
        layout.slot = QRectF(QPointF(layout.strip.right(), stack.top()), slotSize);
        layout.iconSquare = QRectF(layout.slot.left(), layout.slot.center().y() - t / 2, t, t);
        layout.scaleOrigin = QPointF(layout.slot.left(), layout.slot.center().y());
        break;
    case DockOrientation::Right:
        layout.slot = QRectF(stack.topLeft(), slotSize);
        layout.strip = QRectF(layout.slot.right(), stack.top(), strip, t);
        layout.iconSquare = QRectF(layout.slot.right() - t, layout.slot.center().y() - t / 2, t, t);
        layout.scaleOrigin = QPointF(layout.slot.right(), layout.slot.center().y());
        break;
    }
    layout.scale = effectiveMagnification();
    const double lift = liftShare * t * std::clamp(motion.liftProgress, 0.0, 1.0);
    layout.offset = tileAwayFromEdge(orientation) * (lift + motion.bounce);

    if (showsLabelTag()) {
        const DockLabelTag tag{labelText(), style().dock};
        const QSizeF size = motion.labelSize.isEmpty() ? tag.size() : motion.labelSize;
        const double gap = dockLabelGap(metrics.freestanding, metrics.showcase, t, magnification);
        const double shift = dockLabelShift(orientation, anchor, size, screenWidth);
        QRectF label(QPointF(), size);
        switch (orientation) {
        case DockOrientation::Bottom:
            label.moveBottom(stack.top() - gap);
            label.moveLeft(stack.center().x() - size.width() / 2 + shift);
            break;
        case DockOrientation::Left:
            label.moveLeft(stack.right() + gap);
            label.moveTop(stack.center().y() - size.height() / 2 + shift);
            break;
        case DockOrientation::Right:
            label.moveRight(stack.left() - gap);
            label.moveTop(stack.center().y() - size.height() / 2 + shift);
            break;
        }
        layout.label = label;
    }
    return layout;
}

double DockTileView::bounceOffset(std::chrono::milliseconds elapsed, double height)
{
    // Up to h in 0.17 s, back to rest in 0.23 s, three times.
    static constexpr std::array<int, 6> ends{170, 400, 570, 800, 970, 1200};
    const auto ms = elapsed.count();
    if (ms <= 0 || ms >= ends.back())
        return 0;
    int start = 0;
    for (size_t i = 0; i < ends.size(); ++i) {
        if (ms < ends[i]) {
            const double s = double(ms - start) / double(ends[i] - start);
            const double eased = tileBounceSegment().valueForProgress(s);
            return i % 2 == 0 ? height * eased : height * (1 - eased);
        }
        start = ends[i];
    }
    return 0;
}

std::optional<DockBadgeView> DockTileView::badgeView() const
{
    return content().badgeView();
}

void DockTileView::paintBadge(QPainter &painter, const QRectF &iconSquare,
                              const DockTileContent &tileContent) const
{
    const DockTileContent::Layout plan = tileContent.layout();
    // A freestanding object carries its badge itself; a window card shows none.
    if (!plan.badgeOverlay)
        return;
    const std::optional<DockBadgeView> badge = tileContent.badgeView();
    const std::optional<QRectF> square = DockTileBadges::badgeOverlay(
        tile, badges, metrics, iconSquare, style(), plan.side);
    if (badge && square)
        badge->paint(painter, *square);
}

QMap<QString, DockLightSpot> DockTileView::lightSpots(const QRectF &rect, double scale) const
{
    const double t = metrics.tileSize;
    if (!(t > 0) || !std::isfinite(t))
        return {};
    const Layout parts = layout(rect);
    QMap<QString, DockLightSpot> spots = content().lightSpots(parts.iconSquare, scale);
    // The spot follows the object as `paint` draws it: lifted and magnified about its origin.
    const QPointF origin = parts.offset + parts.scaleOrigin;
    for (DockLightSpot &spot : spots) {
        const QRectF &frame = spot.frame;
        spot.frame = QRectF(origin + (frame.topLeft() - parts.scaleOrigin) * parts.scale,
                            frame.size() * parts.scale);
        spot.offset *= parts.scale;
    }
    return spots;
}

namespace {

/// `frame` (tile coordinates) as `paint` draws it: magnified about the scale origin, then lifted.
QRectF drawnAs(const DockTileView::Layout &parts, const QRectF &frame)
{
    const QPointF origin = parts.offset + parts.scaleOrigin;
    return QRectF(origin + (frame.topLeft() - parts.scaleOrigin) * parts.scale,
                  frame.size() * parts.scale);
}

} // namespace

QRectF DockTileView::paintedBounds(const QRectF &rect) const
{
    const double t = metrics.tileSize;
    if (!(t > 0) || !std::isfinite(t))
        return {};
    const Layout parts = layout(rect);
    const double margin = 0.12 * t * std::max(parts.scale, 1.0);
    return drawnAs(parts, parts.slot).adjusted(-margin, -margin, margin, margin) | parts.strip;
}

QRectF DockTileView::contentBounds(const Layout &parts) const
{
    const double margin = 0.12 * metrics.tileSize;
    return parts.slot.adjusted(-margin, -margin, margin, margin);
}

QRectF DockTileView::iconBounds(const QRectF &rect) const
{
    const double t = metrics.tileSize;
    if (!(t > 0) || !std::isfinite(t))
        return {};
    const Layout parts = layout(rect);
    return drawnAs(parts, parts.iconSquare);
}

void DockTileView::paintIndicator(QPainter &painter, const Layout &parts) const
{
    if (tile.isApp() && (tile.isRunning || tile.isLaunching)) {
        DockIndicatorView{style().dock, metrics.tileSize, isVertical(), tile.isLaunching}.paint(
            painter, parts.strip);
    }
}

void DockTileView::paintContent(QPainter &painter, const Layout &parts) const
{
    const DockTileContent tileContent = content();
    tileContent.paint(painter, parts.iconSquare);
    paintBadge(painter, parts.iconSquare, tileContent);
}

void DockTileView::paint(QPainter &painter, const QRectF &rect) const
{
    const double t = metrics.tileSize;
    if (!(t > 0) || !std::isfinite(t))
        return;
    const Layout parts = layout(rect);
    paintIndicator(painter, parts);

    painter.save();
    painter.translate(parts.offset + parts.scaleOrigin);
    painter.scale(parts.scale, parts.scale);
    painter.translate(-parts.scaleOrigin);
    paintContent(painter, parts);
    painter.restore();

    if (!parts.label.isEmpty())
        DockLabelTag{labelText(), style().dock}.paint(painter, parts.label);
}

} // namespace brivel
