// SPDX-License-Identifier: MIT
#include "dock/view/DockDragReorder.h"

#include "dock/model/DockModel.h"

#include <algorithm>
#include <cmath>

namespace brivel {

namespace {

qsizetype dragIndexOf(const QList<DockTile> &section, const QString &id)
{
    const auto it = std::find_if(section.cbegin(), section.cend(),
                                 [&id](const DockTile &tile) { return tile.id == id; });
    return it == section.cend() ? -1 : qsizetype(it - section.cbegin());
}

void tellDragInUse(DockModel *handler, bool inUse)
{
    if (handler && handler->callbacks().onInUseChange)
        handler->callbacks().onInUseChange(inUse);
}

} // namespace

bool isDockTileDraggable(const DockTile &tile)
{
    if (tile.folder())
        return tile.isPinned;
    return tile.isApp() && tile.path.has_value();
}

bool isDockDragStarted(const QPointF &travel)
{
    return std::hypot(travel.x(), travel.y()) >= dockDragMinimumDistance;
}

qreal dockDragTranslation(const QPointF &travel, DockOrientation orientation)
{
    return orientation == DockOrientation::Bottom ? travel.x() : travel.y();
}

std::optional<qsizetype> dockDragTargetIndex(const std::optional<DockDrag> &drag,
                                             const QString &tileId, const QList<DockTile> &section,
                                             qreal tileSize)
{
    if (!drag || drag->id != tileId)
        return std::nullopt;
    const qsizetype index = dragIndexOf(section, tileId);
    if (index < 0)
        return std::nullopt;
    // A tile size the metrics never give (zero, negative, NaN) would divide into nonsense and an
    // undefined conversion to an index; such a drag simply has no target.
    if (!(tileSize > 0))
        return std::nullopt;
    const qreal slots = std::round(drag->translation / tileSize); // halves away from zero
    if (!std::isfinite(slots))
        return std::nullopt;
    const qreal target = std::clamp(qreal(index) + slots, 0.0, qreal(section.size() - 1));
    return qsizetype(target);
}

QList<DockTile> dockDisplayedTiles(const std::optional<DockDrag> &drag,
                                   const QList<DockTile> &section, qreal tileSize)
{
    if (!drag)
        return section;
    const qsizetype index = dragIndexOf(section, drag->id);
    if (index < 0)
        return section;
    const std::optional<qsizetype> target = dockDragTargetIndex(drag, drag->id, section, tileSize);
    if (!target || *target == index)
        return section;
    QList<DockTile> shown = section;
    shown.move(index, *target);
    return shown;
}

QPointF dockDragOffset(const std::optional<DockDrag> &drag, const QString &tileId,
                       const QList<DockTile> &section, qreal tileSize, DockOrientation orientation)
{
    const std::optional<qsizetype> target = dockDragTargetIndex(drag, tileId, section, tileSize);
    if (!target)
        return {};
    const qsizetype index = dragIndexOf(section, tileId);
    const qreal residual = drag->translation - tileSize * qreal(*target - index);
    return orientation == DockOrientation::Bottom ? QPointF(residual, 0) : QPointF(0, residual);
}

std::optional<qsizetype> dockDropPinIndex(const DockTile &tile, qsizetype targetIndex,
                                          const QList<DockTile> &section)
{
    const qsizetype pinnedCount = std::count_if(section.cbegin(), section.cend(),
                                                [](const DockTile &t) { return t.isPinned; });
    const auto firstPinned = std::find_if(section.cbegin(), section.cend(),
                                          [](const DockTile &t) { return t.isPinned; });
    const qsizetype first = firstPinned == section.cend() ? 0 : firstPinned - section.cbegin();
    // Dropped past the pins, a running app stays where running apps stand: unpinned.
    if (tile.isApp() && !tile.isPinned && targetIndex >= first + pinnedCount)
        return std::nullopt;
    const qsizetype slot = std::max<qsizetype>(0, targetIndex - first);
    // A pinned tile moves among the others; an unpinned one adds a place after the last pin.
    const qsizetype cap = std::max<qsizetype>(0, tile.isPinned ? pinnedCount - 1 : pinnedCount);
    return std::min(slot, cap);
}

void DockDragReorder::change(const DockTile &tile, qreal translation, DockModel *handler)
{
    m_drag = DockDrag{tile.id, translation};
    tellDragInUse(handler, true);
}

void DockDragReorder::end(const DockTile &tile, const QList<DockTile> &section, qreal tileSize,
                          DockModel *handler)
{
    // The last change's translation decides, not the end event's, so the drop lands where the
    // row showed it.
    if (const std::optional<qsizetype> target = dockDragTargetIndex(m_drag, tile.id, section,
                                                                    tileSize)) {
        const std::optional<qsizetype> pinIndex = dockDropPinIndex(tile, *target, section);
        if (pinIndex && handler)
            handler->moveTile(tile, *pinIndex);
    }
    m_drag.reset();
    tellDragInUse(handler, false);
}

} // namespace brivel
