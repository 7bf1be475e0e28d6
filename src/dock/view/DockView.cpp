// SPDX-License-Identifier: MIT
#include "dock/view/DockView.h"

#include "dock/model/DockModel.h"
#include "style/ThemeColor.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include <algorithm>
#include <cmath>

namespace brivel {

namespace {

// The separator's line and box, in tile sizes (before turning for a side Dock).
constexpr double kSeparatorLineWidth = 1.5;
constexpr double kSeparatorLineShare = 0.62;
constexpr double kSeparatorBoxAlong = 0.3;
constexpr double kSeparatorBoxAcross = 1.12;
constexpr double kSeparatorMinimumAlpha = 0.7;
constexpr double kSeparatorGlowRadius = 4;

QSizeF rowAlongAcross(double along, double across, bool isVertical)
{
    return isVertical ? QSizeF(across, along) : QSizeF(along, across);
}

double rowAlong(const QSizeF &size, bool isVertical)
{
    return isVertical ? size.height() : size.width();
}

double rowAcross(const QSizeF &size, bool isVertical)
{
    return isVertical ? size.width() : size.height();
}

QSizeF rowCellSize(const DockView::Inputs &inputs)
{
    DockTileView tile;
    tile.metrics = inputs.metrics;
    tile.orientation = inputs.orientation;
    return tile.spaceSize();
}

// The thickness of the unpadded stack: the thickest of its cells and the separator box.
double rowStackAcross(const DockView::Inputs &inputs)
{
    const bool vertical = inputs.isVertical();
    const double box = kSeparatorBoxAcross * inputs.metrics.tileSize;
    if (inputs.sections.apps.isEmpty() && inputs.sections.others.isEmpty())
        return box;
    return std::max(box, rowAcross(rowCellSize(inputs), vertical));
}

// Where an item `across` thick stands in a stack `stackAcross` thick, from the stack's top or
// left: a bottom Dock's row aligns its items on the bottom, a column centres them.
double rowItemAcrossOffset(const DockView::Inputs &inputs, double stackAcross, double across)
{
    if (!inputs.isVertical())
        return stackAcross - across;
    return (stackAcross - across) / 2;
}

} // namespace

void DockView::Separator::paint(QPainter &painter, const QRectF &box) const
{
    const QRectF lineRect(box.center() - QPointF(lineSize.width() / 2, lineSize.height() / 2),
                          lineSize);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    switch (line) {
    case Line::GlowingBar: {
        // The glow: the bar's colour fading out over the shadow radius around it.
        QColor glow = color;
        for (int step = int(kSeparatorGlowRadius); step >= 1; --step) {
            glow.setAlphaF(color.alphaF() * 0.25 * (1 - double(step) / (kSeparatorGlowRadius + 1)));
            QPainterPath halo;
            halo.addRoundedRect(lineRect.adjusted(-step, -step, step, step), step, step);
            painter.fillPath(halo, glow);
        }
        painter.fillRect(lineRect, color);
        break;
    }
    case Line::DashedOutline: {
        QPen pen(color, kSeparatorLineWidth, Qt::CustomDashLine, Qt::FlatCap, Qt::MiterJoin);
        // Qt counts dashes in pen widths; the pattern is 3 points on, 3 off.
        pen.setDashPattern({3 / kSeparatorLineWidth, 3 / kSeparatorLineWidth});
        pen.setDashOffset(0);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(lineRect);
        break;
    }
    case Line::Bar:
        painter.fillRect(lineRect, color);
        break;
    }
    painter.restore();
}

DockView::Separator DockView::separator(const DockStyle &style, double tileSize, bool isVertical)
{
    Separator separator;
    const ThemeColor trim = style.trimColor;
    const double alpha = trim.alpha() <= kSeparatorMinimumAlpha ? kSeparatorMinimumAlpha
                                                                : trim.alpha();
    separator.color = trim.withAlpha(alpha).toQColor();
    switch (style.shelf) {
    case DockShelf::Neon:
        separator.line = Separator::Line::GlowingBar;
        break;
    case DockShelf::Pixel:
        separator.line = Separator::Line::DashedOutline;
        break;
    default:
        separator.line = Separator::Line::Bar;
        break;
    }
    separator.lineSize = rowAlongAcross(kSeparatorLineWidth, kSeparatorLineShare * tileSize,
                                        isVertical);
    separator.boxSize = rowAlongAcross(kSeparatorBoxAlong * tileSize,
                                       kSeparatorBoxAcross * tileSize, isVertical);
    return separator;
}

std::optional<QSizeF> DockView::framedSize(const std::optional<QSizeF> &shelfSize,
                                           const DockMetrics &metrics, DockOrientation orientation)
{
    if (!shelfSize)
        return std::nullopt;
    const double across = shelfSize->height() + metrics.freestandingRoom();
    return rowAlongAcross(shelfSize->width(), across, orientation != DockOrientation::Bottom);
}

DockView::ShelfBackground DockView::shelfBackground(const DockStyle &style, const Inputs &inputs)
{
    ShelfBackground background;
    background.view.style = style;
    background.view.isVertical = inputs.isVertical();
    background.view.squareCorners = inputs.shelfSize && !inputs.metrics.showcase;
    background.view.showcase = inputs.metrics.showcase;
    background.thickness = inputs.shelfSize ? inputs.shelfSize->height()
                                            : inputs.metrics.coreThickness();
    return background;
}

DockTileFramesKey DockView::Layout::tileFrames() const
{
    DockTileFramesKey frames;
    for (const Cell &cell : cells)
        frames.insert(cell.tile.id, cell.frame());
    return frames;
}

const DockView::Cell *DockView::Layout::cellAt(const QPointF &point) const
{
    // The dragged cell stands above the others, so it answers first.
    for (const Cell &cell : cells) {
        if (cell.isDragged && cell.frame().contains(point))
            return &cell;
    }
    for (const Cell &cell : cells) {
        if (cell.frame().contains(point))
            return &cell;
    }
    return nullptr;
}

QSizeF DockView::naturalSize(const Inputs &inputs)
{
    const double t = inputs.metrics.tileSize;
    const bool vertical = inputs.isVertical();
    const qsizetype count = inputs.sections.apps.size() + inputs.sections.others.size();
    const double along = double(count) * rowAlong(rowCellSize(inputs), vertical)
                         + kSeparatorBoxAlong * t + 2 * alongPadding(t);
    const double across = rowStackAcross(inputs) + 2 * acrossPadding(t);
    return rowAlongAcross(along, across, vertical);
}

QSizeF DockView::size(const Inputs &inputs)
{
    return framedSize(inputs.shelfSize, inputs.metrics, inputs.orientation)
        .value_or(naturalSize(inputs));
}

DockView::Layout DockView::layout(const Inputs &inputs, const std::optional<DockDrag> &drag,
                                  const QPointF &origin)
{
    const double t = inputs.metrics.tileSize;
    const bool vertical = inputs.isVertical();
    const QSizeF natural = naturalSize(inputs);
    const QSizeF framed = size(inputs);

    Layout layout;
    layout.row = QRectF(origin, framed);

    // The padded stack inside the frame: against the screen edge across, centred along.
    const double alongSlack = rowAlong(framed, vertical) - rowAlong(natural, vertical);
    const double acrossSlack = rowAcross(framed, vertical) - rowAcross(natural, vertical);
    double padAlong = alongSlack / 2;
    double padAcross = 0;
    if (inputs.orientation != DockOrientation::Left)
        padAcross = acrossSlack; // bottom: the bottom; right: the trailing side
    const QPointF padded = vertical ? origin + QPointF(padAcross, padAlong)
                                    : origin + QPointF(padAlong, padAcross);
    const double stackAcross = rowStackAcross(inputs);
    double along = alongPadding(t);
    const double stackAcrossStart = acrossPadding(t);

    auto place = [&](const QSizeF &size) {
        const double across = stackAcrossStart
                              + rowItemAcrossOffset(inputs, stackAcross, rowAcross(size, vertical));
        const QPointF topLeft = vertical ? padded + QPointF(across, along)
                                         : padded + QPointF(along, across);
        along += rowAlong(size, vertical);
        return QRectF(topLeft, size);
    };

    const QSizeF cellSize = rowCellSize(inputs);
    auto placeSection = [&](Section section, const QList<DockTile> &tiles) {
        for (const DockTile &tile : displayedTiles(inputs, section, drag)) {
            Cell cell;
            cell.tile = tile;
            cell.section = section;
            cell.slot = place(cellSize);
            cell.offset = dockDragOffset(drag, tile.id, tiles, t, inputs.orientation);
            cell.isDragged = drag && drag->id == tile.id;
            layout.cells.append(cell);
        }
    };
    placeSection(Section::Apps, inputs.sections.apps);
    layout.separatorBox = place(separator({}, t, vertical).boxSize);
    placeSection(Section::Others, inputs.sections.others);

    // The shelf spans the framed row along the Dock, T thick, against the screen edge.
    const double thickness = shelfBackground({}, inputs).thickness;
    const QRectF &row = layout.row;
    switch (inputs.orientation) {
    case DockOrientation::Bottom:
        layout.shelf = QRectF(row.left(), row.bottom() - thickness, row.width(), thickness);
        break;
    case DockOrientation::Left:
        layout.shelf = QRectF(row.left(), row.top(), thickness, row.height());
        break;
    case DockOrientation::Right:
        layout.shelf = QRectF(row.right() - thickness, row.top(), thickness, row.height());
        break;
    }
    return layout;
}

QList<DockTile> DockView::displayedTiles(const Inputs &inputs, Section section,
                                         const std::optional<DockDrag> &drag)
{
    const QList<DockTile> &tiles = section == Section::Apps ? inputs.sections.apps
                                                            : inputs.sections.others;
    return dockDisplayedTiles(drag, tiles, inputs.metrics.tileSize);
}

bool DockView::isDraggable(const Inputs &inputs, const DockTile &tile)
{
    return inputs.handler && isDockTileDraggable(tile);
}

DockTileView DockView::tileView(const Inputs &inputs, const RenderContext &context,
                                const Cell &cell, const ThemedIcon &icon, double magnification,
                                const DockTileFramesKey &frames)
{
    DockTileView view;
    view.tile = cell.tile;
    view.icon = icon;
    view.metrics = inputs.metrics;
    view.orientation = inputs.orientation;
    view.isHighlighted = inputs.handler && inputs.handler->dropHighlightID() == cell.tile.id;
    view.anchor = frames.value(cell.tile.id);
    view.handler = inputs.handler;
    view.showsLabel = inputs.labelPreviewID == cell.tile.id;
    view.magnification = magnification;
    if (inputs.thumbnail)
        view.thumbnail = inputs.thumbnail(cell.tile);
    view.objectBounds = inputs.objectBounds;
    view.desktopStyle = context.desktopStyle;
    view.reduceMotion = context.reduceMotion;
    view.badges = context.dockBadges;
    view.lights = context.dockLights;
    view.lightOpacities = context.lightOpacities;
    view.screenWidth = context.dockScreenWidth;
    view.displayScale = context.displayScale;
    return view;
}

QList<DockView::LightSpill> DockView::lightSpills(const QMap<QString, DockLightSpot> &spots,
                                                  DockOrientation orientation)
{
    QList<LightSpill> spills;
    if (orientation != DockOrientation::Bottom)
        return spills;
    // QMap walks its keys in ascending order.
    for (auto it = spots.cbegin(); it != spots.cend(); ++it) {
        const DockLightSpot &spot = it.value();
        const QRectF &r = spot.frame;
        const QRectF p = r.translated(spot.offset.width(), spot.offset.height());
        const double w = p.width();
        const DockLightSpill &spill = spot.look.spill;
        // The image's width is the unit in both directions.
        const double sx = p.left() + w * spot.look.source.center().x();
        const double sy = p.top() + w * spot.look.source.center().y();
        // Toward the image's own bottom, not the offset one's.
        const double cy = sy + spill.drop * std::max(0.0, r.bottom() - sy);
        const QSizeF size(spill.width * w, spill.height * w);
        const QRectF s(QPointF(sx - size.width() / 2, cy - size.height() / 2), size);
        const QSizeF coreSize(0.45 * s.width(), 0.45 * s.height());
        const QPointF coreCentre(sx, cy + 0.35 * (sy - cy));
        const QRectF core =
            QRectF(coreCentre - QPointF(coreSize.width() / 2, coreSize.height() / 2), coreSize)
                .translated(-s.left(), -s.top());
        spills.append(LightSpill{it.key(), s, core, spot.look});
    }
    return spills;
}

} // namespace brivel
