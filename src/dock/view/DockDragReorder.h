// SPDX-License-Identifier: MIT
#pragma once

#include "dock/model/DockOrientation.h"
#include "dock/model/DockTile.h"

#include <QList>
#include <QPointF>
#include <QString>

#include <optional>

namespace brivel {

class DockModel;

/// A tile being dragged along the Dock: its id and the pointer's travel along the Dock since the
/// drag began (x for a bottom Dock, y for a side Dock).
struct DockDrag
{
    QString id;
    qreal translation = 0;

    friend bool operator==(const DockDrag &, const DockDrag &) = default;
};

/// How far a press must travel, in points and in any direction, before it becomes a drag.
inline constexpr qreal dockDragMinimumDistance = 6;

/// Whether the tile may be dragged: a pinned folder, or an app with a known path. Trash,
/// minimized windows, their collection and unpinned folders never are.
bool isDockTileDraggable(const DockTile &tile);
/// Whether a press that travelled `travel` is a drag: at least the minimum distance.
bool isDockDragStarted(const QPointF &travel);
/// The part of `travel` along the Dock.
qreal dockDragTranslation(const QPointF &travel, DockOrientation orientation);

/// Where the dragged tile would land in `section` (input order), for tile size t: its index plus
/// the translation in tiles (halves away from zero), clamped to the section. None without a drag
/// of `tileId`, when the section lacks it, or when t ≤ 0 or the quotient is not finite.
std::optional<qsizetype> dockDragTargetIndex(const std::optional<DockDrag> &drag,
                                             const QString &tileId, const QList<DockTile> &section,
                                             qreal tileSize);
/// `section` as shown during the drag: the dragged tile moved to its target index.
QList<DockTile> dockDisplayedTiles(const std::optional<DockDrag> &drag,
                                   const QList<DockTile> &section, qreal tileSize);
/// The dragged tile's offset from its shown slot (the travel its moving slot did not take up),
/// along the Dock; zero for every other tile and without a target.
QPointF dockDragOffset(const std::optional<DockDrag> &drag, const QString &tileId,
                       const QList<DockTile> &section, qreal tileSize, DockOrientation orientation);
/// The pin index a tile dropped at `targetIndex` of `section` takes among the section's pinned
/// tiles; none when an unpinned app lands after the last pinned tile (it stays unpinned).
std::optional<qsizetype> dockDropPinIndex(const DockTile &tile, qsizetype targetIndex,
                                          const QList<DockTile> &section);

/// The drag state of the Dock's row and the gesture's two steps. Main thread.
class DockDragReorder
{
public:
    const std::optional<DockDrag> &drag() const { return m_drag; }

    /// A change of the gesture on `tile`: records the translation, then tells the handler's
    /// `onInUseChange` true (on every change, when both are set).
    void change(const DockTile &tile, qreal translation, DockModel *handler);
    /// The gesture ended: a target from the last recorded change is moved to through
    /// `DockModel::moveTile`; then the drag is cleared and `onInUseChange` told false, once.
    void end(const DockTile &tile, const QList<DockTile> &section, qreal tileSize,
             DockModel *handler);

private:
    std::optional<DockDrag> m_drag;
};

} // namespace brivel
