// SPDX-License-Identifier: MIT
#include "dock/view/DockRootView.h"

#include "look/DesktopAppearance.h"
#include "look/DesktopStyle.h"
#include "dock/model/DockModel.h"
#include "dock/model/DockPresentation.h"
#include "dock/model/DockSizeSettings.h"
#include "dock/shelf/DockBadgeBoard.h"
#include "dock/shelf/DockLightBehaviors.h"
#include "dock/shelf/DockLightProviding.h"
#include "dock/shelf/DockLightSpillView.h"
#include "dock/shelf/DockLightSpotsKey.h"
#include "dock/shelf/FixedRoundedRectangle.h"
#include "dock/view/DockFreestandingObject.h"
#include "dock/view/DockIconProvider.h"
#include "dock/view/DockLabelTag.h"
#include "dock/view/DockRootAccessible.h"
#include "dock/view/DockTileMenuPresenter.h"
#include "dock/view/DockTileState.h"
#include "dock/view/ShadowedDrawing.h"
#include "foundation/DrawnShape.h"
#include "look/versions/VersionSwitchTiming.h"
#include "foundation/Clock.h"

#include <QApplication>
#include <QBitmap>
#include <QCursor>
#include <QMenu>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScreen>

#include <algorithm>
#include <cmath>
#include <limits>

namespace brivel {

namespace {

// The same picture: the same handle, or one read anew from the same file.
bool rootSamePicture(const PaintedImage &a, const PaintedImage &b)
{
    return a == b || (a.devicePixelRatio() == b.devicePixelRatio() && a.image() == b.image());
}

// Whether the tiles draw the same with the lights' looks `a` as with `b`.
bool rootDrawTheSame(const QList<std::optional<DockLightLook>> &a,
                     const QList<std::optional<DockLightLook>> &b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i) {
        if (a[i] == b[i])
            continue;
        if (!a[i] || !b[i] || !rootSamePicture(a[i]->unlit, b[i]->unlit)
            || !rootSamePicture(a[i]->lit, b[i]->lit)
            || a[i]->bloom.has_value() != b[i]->bloom.has_value()
            || (a[i]->bloom && !rootSamePicture(*a[i]->bloom, *b[i]->bloom)))
            return false;
        DockLightLook pictures = *b[i];
        pictures.unlit = a[i]->unlit;
        pictures.lit = a[i]->lit;
        pictures.bloom = a[i]->bloom;
        if (pictures != *a[i])
            return false;
    }
    return true;
}

// The unit step from the Dock toward its screen edge, in top-left coordinates.
QPointF rootTowardEdge(DockOrientation orientation)
{
    switch (orientation) {
    case DockOrientation::Bottom:
        return {0, 1};
    case DockOrientation::Left:
        return {-1, 0};
    case DockOrientation::Right:
        return {1, 0};
    }
    return {0, 1};
}

QList<DockTile> rootSectionTiles(const DockView::Inputs &inputs, DockView::Section section)
{
    return section == DockView::Section::Apps ? inputs.sections.apps : inputs.sections.others;
}

} // namespace

DockRootView::DockRootView(DockModel &model, DockPresentation &presentation, Clock &clock,
                           Sleeper &sleeper, QWidget *parent)
    : QWidget(parent)
    , m_model(&model)
    , m_presentation(presentation)
    , m_clock(clock)
    , m_sleeper(sleeper)
    , m_style(std::make_unique<DesktopStyle>())
    , m_lightBehaviors(std::make_unique<DockLightBehaviors>(&clock, &sleeper))
{
    m_context.lightOpacities = &m_lightOpacities;
    connect(m_lightBehaviors.get(), &DockLightBehaviors::animationChanged, this,
            &DockRootView::requestFrame);
    DockRootAccessible::install();
    setMouseTracking(true);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    m_frameTimer.setSingleShot(true);
    m_frameTimer.setTimerType(Qt::PreciseTimer);
    connect(&m_frameTimer, &QTimer::timeout, this, &DockRootView::flushFrame);
    m_shown.jump(presentation.isShown() ? 1 : 0);

    // Everything the row reads: a change of any of them builds it anew.
    const auto reread = [this] { rebuild(std::nullopt); };
    connect(&model, &DockModel::changed, this, reread);
    connect(&model, &DockModel::dropHighlightIDChanged, this, reread);
    connect(&model, &DockModel::orientationChanged, this, reread);
    connect(&model, &DockModel::bandChanged, this, reread);
    connect(&model, &DockModel::availableLengthChanged, this, reread);
    connect(&model, &DockModel::displayScaleChanged, this, reread);
    connect(&model, &DockModel::screenFramesChanged, this, reread);
    connect(&model.appearance(), &DesktopAppearance::styleChanged, this, reread);
    if (DockSizeSettings *sizes = model.sizes())
        connect(sizes, &DockSizeSettings::settingsChanged, this, reread);
    connect(&presentation, &DockPresentation::shownChanged, this,
            &DockRootView::presentationChanged);
    connect(&presentation, &DockPresentation::slidesChanged, this, &DockRootView::requestFullFrame);

    m_reservedInsets = model.reservedInsets(); // the first appearance reports nothing
    rebuild(Animation::Snap);
}

DockRootView::~DockRootView() = default;

void DockRootView::setLabelPreviewID(const std::optional<QString> &id)
{
    if (m_labelPreviewID == id)
        return;
    m_labelPreviewID = id;
    rebuild(Animation::Follow);
}

void DockRootView::setReduceMotion(bool reduceMotion)
{
    if (m_reduceMotion == reduceMotion)
        return;
    m_reduceMotion = reduceMotion;
    rebuild(Animation::Follow);
}

void DockRootView::setSystemState(const LivingSystemState &state)
{
    if (m_system == state)
        return;
    m_system = state;
    forgetContentRasters();
    update();
}

void DockRootView::refresh()
{
    rebuild(std::nullopt);
}

double DockRootView::magnification(const QString &tileId) const
{
    std::optional<QRectF> frame;
    for (const DockView::Cell &cell : m_layout.cells) {
        if (cell.tile.id == tileId)
            frame = cell.frame();
    }
    return dockMagnification(m_inputs.magnifiedSize, m_inputs.metrics.tileSize,
                             m_inputs.orientation, m_hover, frame, m_drag.drag().has_value(),
                             m_clock.now());
}

QRectF DockRootView::drawnFrame(const QString &tileId) const
{
    const QDateTime now = m_clock.now();
    for (const DockView::Cell &cell : m_layout.cells) {
        if (cell.tile.id == tileId)
            return cell.frame().translated(springOffset(tileId, now));
    }
    return {};
}

QPointF DockRootView::springOffset(const QString &tileId, const QDateTime &now) const
{
    const auto it = m_cellMotion.constFind(tileId);
    if (it == m_cellMotion.cend())
        return {};
    return {it->x.value(now), it->y.value(now)};
}

DockTileState *DockRootView::tileState(DockView::Section section, const QString &tileId) const
{
    return m_states.value(stateKey(section, tileId));
}

DockRootView::Placement DockRootView::restingPlacement(bool shown, bool reduceMotion, bool slides,
                                                       DockOrientation orientation,
                                                       double bandThickness)
{
    if (shown)
        return {};
    if (!reduceMotion && slides)
        return {rootTowardEdge(orientation) * bandThickness, 0};
    return {QPointF(), 0};
}

DockRootView::Placement DockRootView::placement() const
{
    const QDateTime now = m_clock.now();
    const double target = m_shown.target();
    if (m_reduceMotion) {
        // Reduce motion fades without sliding.
        double opacity = target;
        if (m_fadeStart) {
            const double progress = std::clamp(
                double(m_fadeStart->msecsTo(now)) / double(reducedFadeDuration.count()), 0.0, 1.0);
            static const QEasingCurve curve = VersionSwitchTiming::easeOut();
            opacity = m_fadeFrom + (target - m_fadeFrom) * curve.valueForProgress(progress);
        }
        return {QPointF(), std::clamp(opacity, 0.0, 1.0)};
    }
    const double shown = m_shown.value(now);
    Placement placement;
    placement.opacity = std::clamp(shown, 0.0, 1.0);
    if (m_presentation.slides()) {
        placement.offset = rootTowardEdge(m_inputs.orientation)
                           * (m_inputs.metrics.bandThickness() * (1 - shown));
    }
    return placement;
}

std::optional<double> DockRootView::magnifiedSize(const DockModel &model, bool reduceMotion)
{
    const DockSizeSettings *sizes = model.sizes();
    if (reduceMotion || !sizes || !sizes->effectiveMagnifies())
        return std::nullopt;
    return sizes->values().magnifiedSize;
}

double DockRootView::edgePadding(const DockMetrics &metrics, const std::optional<QSizeF> &bandSize)
{
    if (metrics.showcase)
        return metrics.edgePad();
    return bandSize ? 0 : 0.04 * metrics.tileSize;
}

QPointF DockRootView::rowOrigin(const QSizeF &area, const QSizeF &rowSize,
                                DockOrientation orientation, double edgePadding)
{
    switch (orientation) {
    case DockOrientation::Bottom:
        return {(area.width() - rowSize.width()) / 2,
                area.height() - edgePadding - rowSize.height()};
    case DockOrientation::Left:
        return {edgePadding, (area.height() - rowSize.height()) / 2};
    case DockOrientation::Right:
        return {area.width() - edgePadding - rowSize.width(),
                (area.height() - rowSize.height()) / 2};
    }
    return {};
}

void DockRootView::render(QPainter &painter, const QRegion &area)
{
    const QDateTime now = m_clock.now();
    const Placement place = placement();
    m_drawnRegion = QRegion();
    if (place.opacity <= 0)
        return;
    // A repaint of part of the widget draws only the tiles that reach into it, and records only
    // the tiles it drew in full; a whole one records every tile anew.
    const bool whole = area.isEmpty() || (QRegion(rect()) - area).isEmpty();
    const QRegion rowArea = area.translated(-place.offset.toPoint());
    const auto covers = [&](const QRect &part) {
        return whole || (QRegion(acrossDock(part)) - rowArea).isEmpty();
    };
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.setOpacity(painter.opacity() * place.opacity);
    painter.translate(place.offset);

    paintShelf(painter, DockView::shelfBackground(m_style->dock, m_inputs).view, m_layout.shelf);
    DockView::separator(m_style->dock, m_inputs.metrics.tileSize, m_inputs.isVertical())
        .paint(painter, m_layout.separatorBox);

    // Larger tiles over smaller ones, and the dragged tile over all.
    QList<FrameTile> tiles = frameTiles(now);
    std::stable_sort(tiles.begin(), tiles.end(), [](const FrameTile &a, const FrameTile &b) {
        if (a.cell->isDragged != b.cell->isDragged)
            return b.cell->isDragged;
        return a.factor < b.factor;
    });
    QHash<QString, QRegion> shapes;
    const QRegion region = frameRegion(tiles, PaintTarget::of(painter), &shapes);
    m_aheadShapes.clear(); // for this paint alone
    DockLightSpotsKey::Value spots = DockLightSpotsKey::defaultValue();
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    for (const FrameTile &tile : std::as_const(tiles))
        DockLightSpotsKey::reduce(spots, tile.view.lightSpots(tile.rect, ratio));
    updateLights(spots, now);
    // The pools of light lie on the shelf, under the objects that cast them.
    QList<std::pair<QRect, std::optional<double>>> spills;
    for (const DockView::LightSpill &spill : DockView::lightSpills(spots, m_inputs.orientation)) {
        const std::optional<double> opacity = m_lightBehaviors->spillOpacity(spill.key, now);
        DockLightSpillView{spill.look, spill.core.translated(spill.frame.topLeft()), m_reduceMotion,
                           opacity}
            .paint(painter, spill.frame);
        spills.append({spill.frame.toAlignedRect(), opacity});
    }
    if (spills != m_drawnSpills) {
        QRect reach;
        for (const auto &[frame, opacity] : std::as_const(spills))
            reach |= frame;
        for (const auto &[frame, opacity] : std::as_const(m_drawnSpills))
            reach |= frame;
        if (covers(reach))
            m_drawnSpills = spills;
    }

    // Labels go over every tile, and they are drawn from rasters: the tag's shadow is a blur,
    // too slow to redo at every pointer move.
    QList<std::pair<QString, QRectF>> labels;
    QHash<QString, DrawnTile> records;
    for (const FrameTile &tile : std::as_const(tiles)) {
        const QRectF &rect = tile.rect;
        const QRect area = tileArea(tile);
        const bool hovering = tile.view.motion.isHovering;
        if (tile.view.showsLabelTag())
            labels.append({tile.view.labelText(), tile.view.layout(rect).label});
        if (whole || rowArea.intersects(area))
            paintTile(painter, tile.key, withoutLabel(tile.view), rect);
        const auto before = m_drawnTiles.constFind(tile.key);
        const QRect reach = before == m_drawnTiles.cend() ? area : area | before->area;
        if (covers(reach)) {
            const auto shape = shapes.constFind(tile.key);
            records.insert(tile.key,
                           {rect, tile.factor, hovering, area,
                            shape == shapes.cend() ? std::nullopt : std::optional<QRegion>(*shape),
                            lightOf(tile)});
            m_changedTiles.remove(tile.key);
        } else {
            // Drawn in part (the state moved on since the frame asked for this paint): its
            // pixels may stand anywhere in the old and new areas until the next frame repaints
            // both, which a factor equal to nothing makes sure of.
            DrawnTile partly = before == m_drawnTiles.cend() ? DrawnTile{} : *before;
            partly.area = reach;
            partly.factor = std::numeric_limits<double>::quiet_NaN();
            records.insert(tile.key, partly);
        }
    }
    if (!whole) {
        // Tiles gone from the row since are kept until a whole repaint clears them away.
        for (auto it = m_drawnTiles.cbegin(); it != m_drawnTiles.cend(); ++it) {
            if (!records.contains(it.key()))
                records.insert(it.key(), it.value());
        }
    }
    m_drawnTiles = std::move(records);
    for (const auto &[text, rect] : std::as_const(labels))
        paintLabel(painter, text, rect);
    painter.restore();
    m_drawnRegion = region.translated(place.offset.toPoint());
}

QRegion DockRootView::frameRegion(const QList<FrameTile> &tiles, const PaintTarget &target,
                                  QHash<QString, QRegion> *shapes, bool ahead)
{
    QRegion region;
    for (const FrameTile &tile : tiles) {
        const DockTileView &view = tile.view;
        const QRectF bounds = view.paintedBounds(tile.rect);
        // Without a compositor a tile that may draw past the shelf (magnified, lifted, bouncing,
        // or an object or a badge standing out of its square) is shaped to its own pixels, all
        // of them: its square's clear corners would show black, and a shape of its square alone
        // would cut what stands out of it.
        if (m_regionIncludesShadows || m_layout.shelf.contains(bounds)) {
            region += bounds.toAlignedRect();
        } else {
            const QRegion shape = shapeOf(tile, target, ahead);
            region += shape;
            if (shapes)
                shapes->insert(tile.key, shape);
        }
        if (view.showsLabelTag()) {
            const QRectF label = view.layout(tile.rect).label;
            // Label tags carry a shadow (see paintLabel's margin); without a compositor the tag
            // alone: its shadow over a bare window would only show as a fringe.
            region += m_regionIncludesShadows
                          ? QRegion(label.adjusted(-8, -8, 8, 8).toAlignedRect())
                          : labelCapsule(target, view.labelText(), label);
        }
    }
    // The shelf's shadow blurs 10 points around it, 3 lower.
    const QRectF shelfBounds = m_regionIncludesShadows ? m_layout.shelf.adjusted(-10, -10, 10, 13)
                                                       : m_layout.shelf;
    const QRegion &shelfShape = m_shelfRaster.current().shape;
    region += m_regionIncludesShadows || shelfShape.isEmpty()
                  ? QRegion(shelfBounds.toAlignedRect())
                  : shelfShape & shelfBounds.toAlignedRect(); // round ends, not the shadow
    return region;
}

bool DockRootView::isDrawnAsIs(const FrameTile &tile) const
{
    const auto drawn = m_drawnTiles.constFind(tile.key);
    return drawn != m_drawnTiles.cend() && drawn->rect == tile.rect && drawn->factor == tile.factor
           && drawn->hovering == tile.view.motion.isHovering && drawn->light == lightOf(tile)
           && !m_changedTiles.contains(tile.key) && !m_animatingTiles.contains(tile.key);
}

QRegion DockRootView::shapeOf(const FrameTile &tile, const PaintTarget &target, bool ahead)
{
    // A tile's pixels are found again only when it changed since it was drawn, or since they
    // were found for the region told ahead of the paint (a light flickering changes its tile at
    // every frame, and the paint that follows finds it as the region ahead did).
    const auto before = m_drawnTiles.constFind(tile.key);
    if (isDrawnAsIs(tile) && before->shape)
        return *before->shape;
    const DockTileState *state = m_states.value(tile.key);
    const bool moving = m_animatingTiles.contains(tile.key) || (state && state->isAnimating());
    const bool steady = !m_changedTiles.contains(tile.key) && !moving;
    const std::optional<double> light = lightOf(tile);
    const bool hovering = tile.view.motion.isHovering;
    const auto sameTile = [&](const FoundShape &found) {
        return found.rect == tile.rect && found.factor == tile.factor && found.hovering == hovering
               && found.light == light;
    };
    if (const auto found = m_foundShapes.constFind(tile.key);
        steady && found != m_foundShapes.cend() && sameTile(*found))
        return found->shape;
    // What moves with the clock (a fade, a bounce) is drawn a moment later by the paint than
    // ahead of it, so only a tile that changes by steps is taken as found ahead.
    if (const auto found = m_aheadShapes.constFind(tile.key);
        !ahead && !moving && found != m_aheadShapes.cend() && sameTile(found->found)
        && found->device == target.device && found->ratio == target.ratio
        && found->hints == target.hints)
        return found->found.shape;
    const QRegion shape = tileShape(target, tile.key, withoutLabel(tile.view), tile.rect,
                                    tile.view.paintedBounds(tile.rect).toAlignedRect());
    if (steady) {
        m_foundShapes.insert(tile.key, {tile.rect, tile.factor, hovering, light, shape});
    } else {
        m_foundShapes.remove(tile.key);
        if (ahead && !moving) {
            m_aheadShapes.insert(tile.key, {{tile.rect, tile.factor, hovering, light, shape},
                                            target.device,
                                            target.ratio,
                                            target.hints});
        }
    }
    return shape;
}

std::optional<double> DockRootView::lightOf(const FrameTile &tile) const
{
    if (!tile.view.icon.objectKey)
        return std::nullopt;
    const auto found = m_lightOpacities.constFind(*tile.view.icon.objectKey);
    return found == m_lightOpacities.cend() ? std::nullopt : std::optional<double>(*found);
}

DockTileView DockRootView::withoutLabel(DockTileView view)
{
    view.showsLabel = false;
    view.motion.isHovering = false;
    return view;
}

DockRootView::PaintTarget DockRootView::PaintTarget::of(const QPainter &painter)
{
    return {painter.deviceTransform(), painter.device() ? painter.device()->devicePixelRatioF() : 1,
            painter.renderHints()};
}

DockRootView::PaintTarget DockRootView::nextPaintTarget() const
{
    // As paintEvent's painter stands once render moved it by the Dock's placement: on the
    // window's pixels, with the hints a widget's painter starts with and those render adds.
    const double ratio = devicePixelRatioF();
    const QPointF at = toWindow() + placement().offset;
    return {QTransform::fromTranslate(at.x(), at.y()) * QTransform::fromScale(ratio, ratio), ratio,
            QPainter::TextAntialiasing | QPainter::Antialiasing | QPainter::SmoothPixmapTransform};
}

void DockRootView::reportRegionAhead(const QList<FrameTile> &tiles)
{
    // The Dock's window clips painting to its shape. Told only after a paint, a shape that
    // grows (a tile magnified further) needs a second paint for what it adds; told before the
    // paint, the shape is in place when the paint draws. The paint still reports what it drew,
    // should the pointer have moved in between.
    const Placement place = placement();
    if (place.opacity <= 0)
        return;
    const QRegion region =
        frameRegion(tiles, nextPaintTarget(), nullptr, true).translated(place.offset.toPoint());
    if (region == m_reportedRegion)
        return;
    m_reportedRegion = region;
    Q_EMIT drawnRegionChanged(region);
}

QList<DockRootView::FrameTile> DockRootView::frameTiles(const QDateTime &now) const
{
    QList<FrameTile> tiles;
    tiles.reserve(m_layout.cells.size());
    const bool dragging = m_drag.drag().has_value();
    for (const DockView::Cell &cell : m_layout.cells) {
        FrameTile tile;
        tile.key = stateKey(cell.section, cell.tile.id);
        tile.cell = &cell;
        tile.factor = dockMagnification(m_inputs.magnifiedSize, m_inputs.metrics.tileSize,
                                        m_inputs.orientation, m_hover, cell.frame(), dragging, now);
        tile.view = DockView::tileView(m_inputs, m_context, cell, m_icons.value(cell.tile.id),
                                       tile.factor, m_frames);
        if (const DockTileState *state = m_states.value(tile.key))
            tile.view.motion = state->motion();
        // Every paint asks, so no repaint brings back a label its stack or menu stands over.
        tile.view.labelHeld = m_heldLabels.contains(cell.tile.id);
        tile.rect = cell.frame().translated(springOffset(cell.tile.id, now));
        tiles.append(std::move(tile));
    }
    return tiles;
}

QRect DockRootView::tileArea(const FrameTile &tile) const
{
    QRectF area = tile.view.paintedBounds(tile.rect);
    // The tag's raster keeps room for its shadow and lands on whole device pixels.
    if (tile.view.showsLabelTag())
        area |= tile.view.layout(tile.rect).label.adjusted(-9, -9, 9, 9);
    // A pixel more for antialiased edges.
    return area.toAlignedRect().adjusted(-1, -1, 1, 1);
}

QRect DockRootView::acrossDock(const QRect &area) const
{
    // From the screen edge to a tile beyond: a tile's bounce, lift or label may move away from
    // the edge between the frame that asked for the repaint and its paint, never along the Dock.
    if (area.isEmpty())
        return {};
    const int reach = int(std::ceil(m_inputs.metrics.tileSize));
    switch (m_inputs.orientation) {
    case DockOrientation::Bottom:
        return QRect(QPoint(area.left(), area.top() - reach), QPoint(area.right(), height()));
    case DockOrientation::Left:
        return QRect(QPoint(0, area.top()), QPoint(area.right() + reach, area.bottom()));
    case DockOrientation::Right:
        return QRect(QPoint(area.left() - reach, area.top()), QPoint(width(), area.bottom()));
    }
    return area;
}

void DockRootView::updateLights(const QMap<QString, DockLightSpot> &spots, const QDateTime &now)
{
    QMap<QString, DockLightLook> looks;
    for (auto it = spots.cbegin(); it != spots.cend(); ++it)
        looks.insert(it.key(), it.value().look);
    m_lightBehaviors->update(looks, DockLightBehaviorView::motionFor(m_system, m_reduceMotion));
    m_lightOpacities = m_lightBehaviors->lightOpacities(now);
    if (m_lightBehaviors->isMovingAt(now))
        scheduleFrames();
}

DockRootView::LabelRaster &DockRootView::labelRaster(const QString &text, const QSizeF &size,
                                                     double ratio)
{
    const DockStyle &style = m_style->dock;
    auto cached = std::find_if(m_labelRasters.begin(), m_labelRasters.end(),
                               [&](const LabelRaster &raster) {
                                   return raster.text == text && raster.size == size
                                          && raster.ratio == ratio && raster.style == style;
                               });
    if (cached != m_labelRasters.end())
        return *cached;
    LabelRaster raster{text, style, size, ratio, {}, {}};
    const QSizeF outer = size + QSizeF(2 * labelMargin, 2 * labelMargin);
    raster.image = QImage(
        QSize(int(std::ceil(outer.width() * ratio)), int(std::ceil(outer.height() * ratio))),
        QImage::Format_ARGB32_Premultiplied);
    raster.image.setDevicePixelRatio(ratio);
    raster.image.fill(Qt::transparent);
    QPainter labelPainter(&raster.image);
    labelPainter.setRenderHint(QPainter::Antialiasing);
    labelPainter.setRenderHint(QPainter::TextAntialiasing);
    DockLabelTag{text, style}.paint(labelPainter, QRectF(QPointF(labelMargin, labelMargin), size));
    labelPainter.end();
    m_labelRasters.prepend(std::move(raster));
    // Enough for every tile of a Dock the pointer sweeps along: the tag's shadow is a blur.
    constexpr qsizetype kept = 24;
    if (m_labelRasters.size() > kept)
        m_labelRasters.resize(kept);
    return m_labelRasters.first();
}

QPointF DockRootView::labelCorner(const QTransform &device, const QRectF &rect)
{
    // On whole device pixels the raster is copied, not resampled, so the text stays sharp.
    const QPointF at = device.map(rect.topLeft() - QPointF(labelMargin, labelMargin));
    return device.inverted().map(QPointF(std::round(at.x()), std::round(at.y())));
}

void DockRootView::paintLabel(QPainter &painter, const QString &text, const QRectF &rect)
{
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    drawImageInStrips(painter, labelCorner(painter.deviceTransform(), rect),
                      labelRaster(text, rect.size(), ratio).image);
}

QRegion DockRootView::labelCapsule(const PaintTarget &target, const QString &text,
                                   const QRectF &rect)
{
    LabelRaster &raster = labelRaster(text, rect.size(), target.ratio);
    // The raster lands on whole device pixels, which at a display scale above 1 may fall on a
    // fraction of a point: the tag's points are found where it lands, not a fraction aside.
    const QPointF corner = labelCorner(target.device, rect);
    const QPoint whole(int(std::floor(corner.x())), int(std::floor(corner.y())));
    const QPointF fraction = corner - QPointF(whole);
    auto found = std::find_if(raster.capsules.begin(), raster.capsules.end(),
                              [&](const std::pair<QPointF, QRegion> &capsule) {
                                  return (capsule.first - fraction).manhattanLength() < 1e-6;
                              });
    if (found == raster.capsules.end()) {
        // The tag alone, without its shadow, as the raster holds it.
        const QSizeF size = rect.size();
        const QSize outer(int(std::ceil(size.width() + 2 * labelMargin)) + 1,
                          int(std::ceil(size.height() + 2 * labelMargin)) + 1);
        QRegion capsule = DrawnShape::ofPainting(QRect(QPoint(), outer), [&](QPainter &p) {
            const double radius = std::min(size.width(), size.height()) / 2;
            p.fillPath(FixedRoundedRectangle{radius}.path(
                           QRectF(fraction + QPointF(labelMargin, labelMargin), size)),
                       Qt::black);
        });
        // A few: at display scale 2 a corner falls on one of four.
        constexpr qsizetype kept = 4;
        if (raster.capsules.size() >= kept)
            raster.capsules.removeLast();
        raster.capsules.prepend({fraction, std::move(capsule)});
        found = raster.capsules.begin();
    }
    return found->second.translated(whole);
}

void DockRootView::paintShelf(QPainter &painter, const DockShelfView &shelf, const QRectF &rect)
{
    // The shelf only changes with the layout or the style: it is drawn once, ahead where it can
    // be, and laid down at every frame.
    const double ratio = painter.device() ? painter.device()->devicePixelRatioF() : 1;
    const DockShelfRaster &raster = m_shelfRaster.raster(shelf, rect, ratio);
    drawImageInStrips(painter, raster.target.topLeft(), raster.image);
}

// The shelf's picture, shadow and all, is drawn on the pool while the app goes on starting or
// taking on a new look, so the paint only lays it down. Only for a shown row: a window finding
// its size and style lays the row out several times over before it shows.
void DockRootView::prepareShelf()
{
    if (isVisible() && !size().isEmpty()) {
        m_shelfRaster.prepare(DockView::shelfBackground(m_style->dock, m_inputs).view,
                              m_layout.shelf, devicePixelRatioF());
    }
}

void DockRootView::paintTile(QPainter &painter, const QString &key, const DockTileView &view,
                             const QRectF &rect)
{
    const DockTileView::Layout parts = view.layout(rect);
    const std::optional<ContentDraw> draw = contentDraw(PaintTarget::of(painter), key, view, parts);
    if (!draw) {
        view.paint(painter, rect);
        return;
    }
    view.paintIndicator(painter, parts);
    if (draw->raster->scale > 1) {
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        drawImageInStrips(painter, draw->target, draw->raster->image);
        painter.restore();
    } else {
        drawImageInStrips(painter, draw->target.topLeft(), draw->raster->image);
    }
    if (!parts.label.isEmpty())
        DockLabelTag{view.labelText(), view.style().dock}.paint(painter, parts.label);
}

std::optional<DockRootView::ContentDraw>
DockRootView::contentDraw(const PaintTarget &target, const QString &key, const DockTileView &view,
                          const DockTileView::Layout &parts)
{
    const double t = view.metrics.tileSize;
    const QDateTime now = m_clock.now();
    const DockTileState *state = m_states.value(key);
    const QTransform &device = target.device;
    // Pictures are kept only while the pointer magnifies the row. What moves inside the content
    // (a fade, a version's reveal, the painting's glow, a light) or a turned painter is drawn as
    // it is now.
    const bool still = m_inputs.magnifiedSize && m_hover.pointer
                       && (!m_hover.leftAt || isDockHoverEasingBack(m_hover, now)) && t > 0
                       && std::isfinite(t) && state && !state->isAnimating() && !view.isHighlighted
                       && !view.icon.painting && !view.motion.painting.fadingGlow
                       && !view.motion.painting.change && device.type() <= QTransform::TxScale
                       && !m_lightBehaviors->isMovingAt(now);
    if (!still)
        return std::nullopt;
    const double ratio = target.ratio;
    const QRectF bounds = view.contentBounds(parts);

    // A magnified tile: its content drawn at the largest magnification the tile reaches or at a
    // step of √2 below it, and scaled down by no less than 0.7, where smooth scaling keeps the
    // look of the content drawn at its size. A tile at its own size: its content drawn on the
    // same fraction of a device pixel as here and copied pixel for pixel.
    double scale = 1;
    QPointF phase;
    QPoint pixel;
    if (parts.scale > 1) {
        DockTileView largest = view;
        largest.magnification = *m_inputs.magnifiedSize / t;
        scale = largest.effectiveMagnification();
        if (parts.scale > scale)
            return std::nullopt;
        constexpr double step = 1.41421356237;
        while (scale / step > 1 && scale / step >= parts.scale)
            scale /= step;
    } else if (parts.scale == 1 && qFuzzyCompare(device.m11(), ratio)
               && qFuzzyCompare(device.m22(), ratio)) {
        const QPointF at = device.map(bounds.topLeft() + parts.offset);
        pixel = QPoint(int(std::floor(at.x())), int(std::floor(at.y())));
        phase = at - QPointF(pixel);
    } else {
        return std::nullopt;
    }

    std::optional<double> light;
    if (view.icon.objectKey) {
        if (const auto it = m_lightOpacities.constFind(*view.icon.objectKey);
            it != m_lightOpacities.cend())
            light = *it;
    }
    QList<ContentRaster> &rasters = m_contentRasters[key];
    auto raster = std::find_if(rasters.begin(), rasters.end(), [&](const ContentRaster &r) {
        return r.scale == scale && r.ratio == ratio && r.light == light
               && (r.phase - phase).manhattanLength() < 1e-6;
    });
    if (raster == rasters.end()) {
        const QSizeF pixels = bounds.size() * scale * ratio + QSizeF(phase.x(), phase.y());
        QImage image(QSize(int(std::ceil(pixels.width())), int(std::ceil(pixels.height()))),
                     QImage::Format_ARGB32_Premultiplied);
        if (image.isNull())
            return std::nullopt;
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::transparent);
        DockTileView drawn = view;
        drawn.magnification = scale;
        QPainter content(&image);
        content.setRenderHints(target.hints);
        if (scale > 1) {
            content.scale(scale, scale);
            content.translate(-bounds.topLeft());
        } else {
            // The painter's own device transform, moved so that `pixel` is the image's corner.
            content.setTransform(QTransform::fromTranslate(parts.offset.x(), parts.offset.y())
                                 * device * QTransform::fromTranslate(-pixel.x(), -pixel.y())
                                 * QTransform::fromScale(1 / ratio, 1 / ratio));
        }
        drawn.paintContent(content, parts);
        content.end();
        rasters.append({scale, ratio, light, phase, bounds.topLeft() - parts.scaleOrigin,
                        std::move(image), std::nullopt});
        raster = rasters.end() - 1;
    }

    if (scale > 1) {
        const QSizeF covered = QSizeF(raster->image.size()) / (scale * ratio);
        return ContentDraw{&*raster,
                           QRectF(parts.offset + parts.scaleOrigin + raster->corner * parts.scale,
                                  covered * parts.scale)};
    }
    return ContentDraw{&*raster, QRectF(device.inverted().map(QPointF(pixel)),
                                        QSizeF(raster->image.size()) / ratio)};
}

QRegion DockRootView::tileShape(const PaintTarget &target, const QString &key,
                                const DockTileView &view, const QRectF &rect, const QRect &area)
{
    // A tile drawn from a picture of its content takes the outline of the picture's pixels,
    // found once per picture and scaled as the picture is: a destination point is in when the
    // picture's pixel it samples is. Only where two pixels straddle the half-opaque mark can
    // this differ from the scaled drawing's own pixels, by less than a point.
    const DockTileView::Layout parts = view.layout(rect);
    if (const std::optional<ContentDraw> draw = contentDraw(target, key, view, parts)) {
        ContentRaster &raster = *draw->raster;
        if (!raster.shape) {
            raster.shape = QRegion(
                QBitmap::fromImage(raster.image.createAlphaMask(Qt::ThresholdAlphaDither)));
        }
        const double perPixel = draw->target.width() / raster.image.width();
        return QTransform(perPixel, 0, 0, perPixel, draw->target.left(), draw->target.top())
                   .map(*raster.shape)
               & area;
    }
    // Drawn as it is now: its outline is found by drawing it once more.
    return DrawnShape::ofPainting(area, [&](QPainter &p) {
        p.setRenderHints(target.hints);
        paintTile(p, key, view, rect);
    });
}

void DockRootView::forgetContentRasters()
{
    m_contentRasters.clear();
    // A tile's outline changes with what it draws: an object painted after the tile was
    // shaped, a badge that came up, stands out of the old one.
    for (DrawnTile &drawn : m_drawnTiles)
        drawn.shape.reset();
    m_foundShapes.clear();
    m_aheadShapes.clear();
}

QList<std::optional<DockLightLook>> DockRootView::tileLightLooks() const
{
    QList<std::optional<DockLightLook>> looks;
    for (const QList<DockTile> *section : {&m_inputs.sections.apps, &m_inputs.sections.others}) {
        for (const DockTile &tile : *section) {
            looks.append(DockFreestandingObject::lightLookFor(m_icons.value(tile.id).objectKey,
                                                              *m_style, m_context.dockLights));
        }
    }
    return looks;
}

void DockRootView::setRegionIncludesShadows(bool includes)
{
    if (m_regionIncludesShadows == includes)
        return;
    m_regionIncludesShadows = includes;
    forgetContentRasters();
    requestFullFrame();
}

void DockRootView::paintEvent(QPaintEvent *event)
{
    QPainter painter(this);
    render(painter, event->region());
    if (m_drawnRegion != m_reportedRegion) {
        m_reportedRegion = m_drawnRegion;
        Q_EMIT drawnRegionChanged(m_reportedRegion);
    }
}

void DockRootView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    relayout(Animation::Follow);
}

void DockRootView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    relayout(Animation::Follow);
    reportShelfFrame();
}

void DockRootView::pointerMoved(const QPointF &point)
{
    if (!m_layout.row.contains(point)) {
        pointerLeft();
        return;
    }
    setPointerInside(true);
    m_hover = dockHoverMoved(m_hover, point, m_inputs.orientation,
                             m_inputs.magnifiedSize.has_value());
    const DockView::Cell *over = m_layout.cellAt(point);
    const QString overId = over ? over->tile.id : QString();
    m_quietLabels.removeIf([&](const QString &id) { return id != overId; });
    const QString overKey = over && !m_heldLabels.contains(overId)
                                    && !m_quietLabels.contains(overId)
                                ? stateKey(over->section, overId)
                                : QString();
    for (auto it = m_states.cbegin(); it != m_states.cend(); ++it) {
        const bool hovering = it.key() == overKey;
        if (it.value()->isHovering() != hovering)
            it.value()->setHovering(hovering);
    }
    // The state is the pointer's at once; the screen follows at its next frame.
    requestFrame();
}

void DockRootView::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF point = event->position();
    if (!m_press || !(event->buttons() & Qt::LeftButton)) {
        pointerMoved(point);
        return;
    }
    const QPointF travel = point - m_press->start;
    if (!m_press->dragging && DockView::isDraggable(m_inputs, m_press->cell.tile)
        && isDockDragStarted(travel)) {
        m_press->dragging = true;
    }
    if (!m_press->dragging)
        return;
    const bool starting = !m_drag.drag();
    m_drag.change(m_press->cell.tile, dockDragTranslation(travel, m_inputs.orientation),
                  m_inputs.handler);
    // The drag's start springs; after that the tiles follow the pointer.
    relayout(starting ? Animation::Spring : Animation::Follow);
    requestFullFrame();
}

void DockRootView::mousePressEvent(QMouseEvent *event)
{
    const DockView::Cell *cell = m_layout.cellAt(event->position());
    if (!cell)
        return;
    if (event->button() == Qt::RightButton) {
        const QString tileId = cell->tile.id;
        if (DockTileState *state = tileState(cell->section, tileId))
            state->showMenu(event->globalPosition().toPoint());
        // The menu stands where the label would: it hides while the menu is open.
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            setLabelHeld(tileId, true);
            connect(menu, &QMenu::aboutToHide, this,
                    [this, tileId] { setLabelHeld(tileId, false); });
        }
        return;
    }
    if (event->button() == Qt::LeftButton)
        m_press = Press{*cell, event->position(), false};
}

void DockRootView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_press)
        return;
    const Press press = *std::exchange(m_press, std::nullopt);
    if (press.dragging) {
        // The move changes the model's sections at once; the row is rebuilt only after the drag
        // is cleared, so no layout shows the new order with the old translation.
        m_endingDrag = true;
        m_drag.end(press.cell.tile, rootSectionTiles(m_inputs, press.cell.section),
                   m_inputs.metrics.tileSize, m_inputs.handler);
        m_endingDrag = false;
        rebuild(Animation::Spring);
        return;
    }
    const DockView::Cell *cell = m_layout.cellAt(event->position());
    if (cell && cell->tile.id == press.cell.tile.id && cell->section == press.cell.section) {
        if (DockTileState *state = tileState(cell->section, cell->tile.id))
            state->click();
    }
}

void DockRootView::setLabelHeld(const QString &tileId, bool held)
{
    // The tile is drawn anew either way: the label goes, or may come back (a previewed one).
    for (const DockView::Section section : {DockView::Section::Apps, DockView::Section::Others}) {
        if (m_states.contains(stateKey(section, tileId))) {
            m_changedTiles.insert(stateKey(section, tileId));
            m_foundShapes.remove(stateKey(section, tileId));
            m_aheadShapes.remove(stateKey(section, tileId));
        }
    }
    requestFrame();
    if (held) {
        m_heldLabels.insert(tileId);
        for (const DockView::Section section :
             {DockView::Section::Apps, DockView::Section::Others}) {
            if (DockTileState *state = tileState(section, tileId); state && state->isHovering())
                state->setHovering(false);
        }
        return;
    }
    if (!m_heldLabels.remove(tileId))
        return;
    // Asked where the pointer is now: it may have left the Dock for the stack or the menu.
    const DockView::Cell *under = m_layout.cellAt(mapFromGlobal(QCursor::pos()));
    if (under && under->tile.id == tileId)
        m_quietLabels.insert(tileId);
}

void DockRootView::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    // The pointer may arrive without moving: the window mapped, slid or grew its shape under a
    // resting pointer, or a grab ended over it. X then sends no motion, only the enter.
    if (!m_press && QGuiApplication::mouseButtons() == Qt::NoButton)
        pointerMoved(event->position());
}

void DockRootView::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    if (!m_press)
        pointerLeft();
}

void DockRootView::rebuild(std::optional<Animation> animation)
{
    if (!m_model || m_endingDrag)
        return;
    DockModel &model = *m_model;
    QPointer<DockModel> weak = m_model;

    DockView::Inputs inputs;
    inputs.sections = model.sections();
    inputs.metrics = model.metrics();
    inputs.orientation = model.orientation();
    // The first world installed over the starting look, unless revealed as new, is the app
    // appearing, not a change of look: its tiles show their pictures at once, without a fade
    // from the starting look's.
    const bool appears = !m_style->worldID && model.appearance().style().worldID
                         && !model.appearance().revealsWorld();
    *m_style = model.appearance().style();
    const bool cleanShelf = model.cleanShelf();
    const DesktopStyle *style = m_style.get();
    inputs.icon = [weak, style, cleanShelf](const DockTile &tile) {
        return weak ? weak->icons().styledIcon(tile, *style, cleanShelf) : ThemedIcon{};
    };
    inputs.handler = &model;
    inputs.onTileFrames = [weak](const DockTileFramesKey &frames) {
        if (weak)
            weak->setTileFrames(frames);
    };
    inputs.labelPreviewID = m_labelPreviewID;
    inputs.shelfSize = model.bandSize();
    inputs.magnifiedSize = magnifiedSize(model, m_reduceMotion);
    inputs.objectBounds = [weak](const PaintedImage &image) {
        return weak ? weak->icons().objectBounds(image) : ObjectBounds::neutral();
    };

    m_context.desktopStyle = style;
    m_context.dockBadges = model.badges();
    m_context.dockLights = model.lights();
    // A light switched or newly painted, or a badge changed, changes only what the tiles draw,
    // not the row; the tiles' pictures must not keep the old one.
    const auto redraw = [this] {
        forgetContentRasters();
        update();
    };
    if (m_watchedLights != model.lights()) {
        disconnect(m_lightsChanged);
        m_watchedLights = model.lights();
        // The lights change for every world they hold and are read again from their files: only
        // a change of what the shown tiles draw redraws them.
        if (m_watchedLights)
            m_lightsChanged = connect(
                m_watchedLights, &DockLightProviding::changed, this, [this, redraw] {
                    QList<std::optional<DockLightLook>> looks = tileLightLooks();
                    const bool same = rootDrawTheSame(looks, m_tileLightLooks);
                    m_tileLightLooks = std::move(looks);
                    if (!same)
                        redraw();
                });
    }
    if (m_watchedBadges != model.badges()) {
        disconnect(m_badgesChanged);
        m_watchedBadges = model.badges();
        if (m_watchedBadges)
            m_badgesChanged = connect(m_watchedBadges, &DockBadgeBoard::changed, this, redraw);
    }
    m_context.dockScreenWidth = model.screenFrames() ? model.screenFrames()->screen.width()
                                                     : std::numeric_limits<double>::infinity();
    m_context.reduceMotion = m_reduceMotion;
    m_context.displayScale = model.displayScale();

    // A change of the tile size or flags is never animated; a change of the tiles moves them on
    // the spring.
    if (!animation) {
        if (inputs.metrics != m_inputs.metrics || inputs.orientation != m_inputs.orientation)
            animation = Animation::Snap;
        else if (inputs.sections != m_inputs.sections)
            animation = Animation::Spring;
        else
            animation = Animation::Follow;
    }
    m_inputs = std::move(inputs);
    forgetContentRasters();
    m_icons.clear();
    for (const QList<DockTile> *section : {&m_inputs.sections.apps, &m_inputs.sections.others}) {
        for (const DockTile &tile : *section)
            m_icons.insert(tile.id, m_inputs.icon(tile));
    }
    m_tileLightLooks = tileLightLooks();
    relayout(*animation);
    if (appears) {
        for (DockTileState *state : std::as_const(m_states))
            state->deleteLater();
        m_states.clear();
    }
    updateTileStates();
    reportReservedInsets();
    update();
}

void DockRootView::relayout(Animation animation)
{
    const QDateTime now = m_clock.now();
    // Where each tile is drawn now, so a spring can carry it from there to its new place.
    QHash<QString, QPointF> drawnAt;
    if (animation == Animation::Spring) {
        for (const DockView::Cell &cell : std::as_const(m_layout.cells))
            drawnAt.insert(cell.tile.id, cell.frame().topLeft() + springOffset(cell.tile.id, now));
    }
    const QSizeF rowSize = DockView::size(m_inputs);
    const double padding = edgePadding(m_inputs.metrics, m_inputs.shelfSize);
    m_layout = DockView::layout(m_inputs, m_drag.drag(),
                                rowOrigin(size(), rowSize, m_inputs.orientation, padding));
    prepareShelf();

    QHash<QString, CellMotion> motion;
    for (const DockView::Cell &cell : std::as_const(m_layout.cells)) {
        CellMotion cellMotion;
        if (animation == Animation::Follow)
            cellMotion = m_cellMotion.value(cell.tile.id);
        if (const auto it = drawnAt.constFind(cell.tile.id); it != drawnAt.cend()) {
            // From where it is drawn, keeping the speed of a motion still running.
            cellMotion = m_cellMotion.value(cell.tile.id);
            const QPointF from = *it - cell.frame().topLeft();
            cellMotion.x.shift(from.x() - cellMotion.x.value(now), now);
            cellMotion.y.shift(from.y() - cellMotion.y.value(now), now);
            cellMotion.x.retarget(0, rowSpring, now);
            cellMotion.y.retarget(0, rowSpring, now);
        }
        motion.insert(cell.tile.id, cellMotion);
    }
    m_cellMotion = std::move(motion);
    reportFrames();
    reportShelfFrame();
    scheduleFrames();
}

void DockRootView::updateTileStates()
{
    m_aheadShapes.clear();
    QHash<QString, DockTileState *> kept;
    for (const DockView::Cell &cell : std::as_const(m_layout.cells)) {
        const QString key = stateKey(cell.section, cell.tile.id);
        DockTileState *state = m_states.take(key);
        if (!state) {
            state = new DockTileState(m_clock, m_sleeper, this);
            state->setMenuPresenter(dockTileMenuPresenter(this));
            connect(state, &DockTileState::changed, this, [this, key] {
                m_changedTiles.insert(key);
                m_foundShapes.remove(key);
                m_aheadShapes.remove(key);
                requestFrame();
            });
        }
        state->update(DockView::tileView(m_inputs, m_context, cell, m_icons.value(cell.tile.id),
                                         magnification(cell.tile.id), m_frames));
        kept.insert(key, state);
    }
    // A tile that left its section loses its state; it may be mid-signal, so later.
    for (DockTileState *gone : std::as_const(m_states))
        gone->deleteLater();
    m_states = std::move(kept);
    scheduleFrames();
}

void DockRootView::reportFrames()
{
    if (size().isEmpty())
        return;
    DockTileFramesKey frames = m_layout.tileFrames();
    const QPointF shift = toWindow();
    for (QRectF &frame : frames)
        frame.translate(shift);
    if (frames == m_frames)
        return;
    m_frames = frames;
    if (m_inputs.onTileFrames)
        m_inputs.onTileFrames(m_frames);
}

void DockRootView::reportShelfFrame()
{
    // Nothing is laid out before the widget has a size.
    if (size().isEmpty())
        return;
    const QRectF frame = m_layout.row.translated(toWindow());
    if (frame == m_presentation.shelfFrame)
        return;
    m_presentation.shelfFrame = frame;
    if (m_presentation.onShelfFrameChange)
        m_presentation.onShelfFrameChange(frame);
}

void DockRootView::reportReservedInsets()
{
    if (!m_model)
        return;
    const std::optional<EdgeInsets> insets = m_model->reservedInsets();
    if (m_reservedInsets && *m_reservedInsets == insets)
        return;
    const bool first = !m_reservedInsets;
    m_reservedInsets = insets;
    if (!first && m_model->callbacks().onReservedInsets)
        m_model->callbacks().onReservedInsets(insets);
}

void DockRootView::pointerLeft()
{
    setPointerInside(false);
    m_quietLabels.clear();
    const DockHover ended = dockHoverEnded(m_hover, m_clock.now());
    const bool changed = ended != m_hover;
    m_hover = ended;
    for (DockTileState *state : std::as_const(m_states)) {
        if (state->isHovering())
            state->setHovering(false);
    }
    if (changed)
        requestFrame();
}

void DockRootView::setPointerInside(bool inside)
{
    if (m_pointerInside == inside)
        return;
    m_pointerInside = inside;
    if (m_presentation.onPointerInside)
        m_presentation.onPointerInside(inside);
}

void DockRootView::presentationChanged()
{
    const QDateTime now = m_clock.now();
    const double target = m_presentation.isShown() ? 1 : 0;
    if (m_reduceMotion) {
        m_fadeFrom = placement().opacity;
        m_fadeStart = now;
        m_shown.jump(target);
    } else {
        m_fadeStart.reset();
        m_shown.retarget(target, showSpring, now);
    }
    requestFullFrame();
}

void DockRootView::scheduleFrames()
{
    if (isAnimating())
        requestFrame();
}

void DockRootView::requestFrame()
{
    scheduleFrame(frameInterval());
}

void DockRootView::scheduleFrame(std::chrono::nanoseconds interval)
{
    using namespace std::chrono;
    const nanoseconds since = m_sinceFrame.isValid() ? nanoseconds(m_sinceFrame.nsecsElapsed())
                                                     : interval;
    // Rounded up, so that frames never come faster than the screen shows them.
    const milliseconds wait = ceil<milliseconds>(std::max(nanoseconds(0), interval - since));
    if (m_frameTimer.isActive() && m_frameTimer.remainingTimeAsDuration() <= wait)
        return;
    m_frameTimer.start(wait);
}

std::chrono::nanoseconds DockRootView::animationInterval(const QDateTime &now) const
{
    using namespace std::chrono;
    const nanoseconds frame = frameInterval();
    if (needsFullFrames(now) || isDockHoverEasingBack(m_hover, now))
        return frame;
    for (const DockTileState *state : m_states) {
        if (state->isAnimating())
            return frame;
    }
    // A light breathing slowly changes by less than an opacity step from one frame to the
    // next: its frames come as often as it changes by one, never more often than the screen's.
    const double rate = m_lightBehaviors->opacityRate(now);
    if (rate <= 0 || !std::isfinite(rate))
        return frame;
    return std::max(frame, duration_cast<nanoseconds>(duration<double>(1.0 / 255 / rate)));
}

void DockRootView::requestFullFrame()
{
    m_fullFramePending = true;
    requestFrame();
}

void DockRootView::flushFrame()
{
    m_sinceFrame.start();
    const QDateTime now = m_clock.now();
    // The rest of the show spring's motion, a fraction of a pixel and of an opacity step, would
    // only repaint the band with what is already on screen: it ends here.
    if (m_shown.staysWithin(shownTolerance(), now))
        m_shown.jump(m_shown.target());
    // The frame after the last of a run of whole frames is whole too: what moved (the Dock
    // fading in, say) has come to rest since the last one was drawn.
    const bool moving = needsFullFrames(now);
    const bool settled = std::exchange(m_fullFramesRunning, moving) && !moving;
    if (std::exchange(m_fullFramePending, false) || m_drawnTiles.isEmpty() || moving || settled) {
        reportRegionAhead(frameTiles(now));
        update();
    } else {
        // The tiles whose size, place, hover, light or animation changed since they were drawn,
        // where they were and where they are now: a light fading in or flickering repaints its
        // object and its pool of light, not the Dock.
        m_lightOpacities = m_lightBehaviors->lightOpacities(now);
        QRegion dirty;
        QSet<QString> animating;
        DockLightSpotsKey::Value spots = DockLightSpotsKey::defaultValue();
        const bool lit = m_context.dockLights || !m_drawnSpills.isEmpty();
        const double ratio = devicePixelRatioF();
        const QList<FrameTile> tiles = frameTiles(now);
        for (const FrameTile &tile : tiles) {
            if (lit)
                DockLightSpotsKey::reduce(spots, tile.view.lightSpots(tile.rect, ratio));
            const DockTileState *state = m_states.value(tile.key);
            if (state && state->isAnimating())
                animating.insert(tile.key);
            if (isDrawnAsIs(tile) && !animating.contains(tile.key))
                continue;
            const QRect area = tileArea(tile);
            const auto drawn = m_drawnTiles.constFind(tile.key);
            dirty += acrossDock(drawn == m_drawnTiles.cend() ? area : area | drawn->area);
        }
        m_animatingTiles = std::move(animating);
        if (lit) {
            // The pools of light follow their objects' size.
            QList<std::pair<QRect, std::optional<double>>> spills;
            for (const DockView::LightSpill &spill :
                 DockView::lightSpills(spots, m_inputs.orientation)) {
                spills.append(
                    {spill.frame.toAlignedRect(), m_lightBehaviors->spillOpacity(spill.key, now)});
            }
            if (spills != m_drawnSpills) {
                for (const auto &[frame, opacity] : std::as_const(spills))
                    dirty += acrossDock(frame);
                for (const auto &[frame, opacity] : std::as_const(m_drawnSpills))
                    dirty += acrossDock(frame);
            }
        }
        if (!dirty.isEmpty()) {
            reportRegionAhead(tiles);
            update(dirty.translated(placement().offset.toPoint()));
        }
    }
    if (isAnimating())
        scheduleFrame(animationInterval(now));
    else if (!m_hover.pointer || (m_hover.leftAt && !isDockHoverEasingBack(m_hover, now)))
        forgetContentRasters(); // nothing is magnified until the pointer comes back
}

double DockRootView::shownTolerance() const
{
    // Half an opacity step, and half a device pixel of the slide across the band.
    const double slide = m_inputs.metrics.bandThickness() * devicePixelRatioF();
    return std::min(0.5 / 255, slide > 0 ? 0.5 / slide : 1.0);
}

bool DockRootView::needsFullFrames(const QDateTime &now) const
{
    if (!m_shown.isSettled(now)
        || (m_fadeStart && m_fadeStart->msecsTo(now) < reducedFadeDuration.count()))
        return true;
    for (const CellMotion &motion : m_cellMotion) {
        if (!motion.x.isSettled(now) || !motion.y.isSettled(now))
            return true;
    }
    return false;
}

std::chrono::nanoseconds DockRootView::frameInterval() const
{
    const QScreen *shown = screen();
    const double rate = shown ? shown->refreshRate() : 0;
    // A screen that tells no believable rate (a virtual one may say 0) is taken to show sixty.
    const double hertz = rate >= 20 && rate <= 1000 ? rate : 60;
    return std::chrono::nanoseconds(qint64(1e9 / hertz));
}

bool DockRootView::isAnimating() const
{
    const QDateTime now = m_clock.now();
    if (!m_shown.isSettled(now) || isDockHoverEasingBack(m_hover, now))
        return true;
    if (m_fadeStart && m_fadeStart->msecsTo(now) < reducedFadeDuration.count())
        return true;
    for (const CellMotion &motion : m_cellMotion) {
        if (!motion.x.isSettled(now) || !motion.y.isSettled(now))
            return true;
    }
    for (const DockTileState *state : m_states) {
        if (state->isAnimating())
            return true;
    }
    return m_lightBehaviors->isMovingAt(now);
}

QString DockRootView::stateKey(DockView::Section section, const QString &tileId) const
{
    return (section == DockView::Section::Apps ? QStringLiteral("apps/")
                                               : QStringLiteral("others/"))
           + tileId;
}

QPointF DockRootView::toWindow() const
{
    return mapTo(window(), QPointF());
}

} // namespace brivel
