// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/ObjectBounds.h"
#include "dock/model/DockMetrics.h"
#include "dock/model/DockOrientation.h"
#include "look/DockStyle.h"
#include "dock/model/DockTile.h"
#include "dock/shelf/DockLightSpot.h"
#include "dock/shelf/DockShelfView.h"
#include "dock/view/DockDragReorder.h"
#include "dock/view/DockTileView.h"
#include "foundation/PaintedImage.h"
#include "look/ThemedIcon.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QMap>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <limits>
#include <optional>

class QPainter;

namespace brivel {

class DockBadgeBoard;
class DockLightProviding;
class DockModel;
struct DesktopStyle;

/// The tile frames the row reports: tile id → frame in the Dock window's coordinates (top-left
/// origin). Merging keeps the later tile's frame for an id reported twice.
using DockTileFramesKey = QHash<QString, QRectF>;

/// The Dock's row of tiles as pure layout: the apps section, a separator and the others section
/// along the screen edge (a row for a bottom Dock, a column at the sides), padded, framed to the
/// shelf band and laid over the world's shelf. Every function is pure; the canvas that draws the
/// row (DockRootView) keeps the state.
struct DockView
{
    /// What the row is built from; a new one on every update of the root view.
    struct Inputs
    {
        DockSections sections;
        DockMetrics metrics;
        DockOrientation orientation = DockOrientation::Bottom;
        std::function<ThemedIcon(const DockTile &)> icon;
        DockModel *handler = nullptr; // null: the row only draws
        std::function<void(const DockTileFramesKey &)> onTileFrames;
        std::optional<QString> labelPreviewID;
        /// The shelf band: length along the Dock × thickness across it, for every orientation;
        /// none when the band follows the tiles.
        std::optional<QSizeF> shelfSize;
        std::optional<double> magnifiedSize; // none: the Dock does not magnify
        std::function<std::optional<PaintedImage>(const DockTile &)> thumbnail;
        std::function<ObjectBounds(const PaintedImage &)> objectBounds;

        bool isVertical() const { return orientation != DockOrientation::Bottom; }
    };

    enum class Section {
        Apps,
        Others
    };

    /// The padding at both ends along the Dock (0.14 t) and on both sides across it (0.04 t).
    static double alongPadding(double tileSize) { return 0.14 * tileSize; }
    static double acrossPadding(double tileSize) { return 0.04 * tileSize; }

    /// The line between the sections: the trim colour with its alpha raised to at least 0.7, a
    /// glowing bar on a neon shelf, a dashed outline on a pixel shelf, else a plain bar; 1.5 ×
    /// 0.62 t (turned for side Docks), centred in a box of 0.3 t × 1.12 t (turned likewise).
    struct Separator
    {
        enum class Line {
            Bar,
            GlowingBar,
            DashedOutline
        };
        QColor color;
        Line line = Line::Bar;
        QSizeF lineSize;
        QSizeF boxSize;

        /// Draws the line centred in `box`.
        void paint(QPainter &painter, const QRectF &box) const;
    };
    static Separator separator(const DockStyle &style, double tileSize, bool isVertical);

    /// The row's size with `shelfSize` (length L, thickness H): L × (H + r) for a bottom Dock,
    /// (H + r) × L at the sides, r the freestanding room; none without a shelf size (the row
    /// keeps its natural size).
    static std::optional<QSizeF> framedSize(const std::optional<QSizeF> &shelfSize,
                                            const DockMetrics &metrics,
                                            DockOrientation orientation);

    /// The shelf behind the tiles and its thickness T: `shelfSize`'s thickness, else 1.2 t.
    /// Square corners only with a shelf size outside showcase.
    struct ShelfBackground
    {
        DockShelfView view;
        double thickness = 0;
    };
    static ShelfBackground shelfBackground(const DockStyle &style, const Inputs &inputs);

    /// One tile's place: its slot in the displayed order, the drag offset and the frame it
    /// reports (slot moved by the offset). `isDragged` cells draw above the others.
    struct Cell
    {
        DockTile tile;
        Section section = Section::Apps;
        QRectF slot;
        QPointF offset;
        bool isDragged = false;

        QRectF frame() const { return slot.translated(offset); }
    };

    /// The row laid out with its top-left corner at `origin` (window coordinates).
    struct Layout
    {
        QRectF row;          // the framed row; the shelf frame the root view reports
        QRectF shelf;        // where the shelf background is drawn
        QRectF separatorBox; // the separator's box
        QList<Cell> cells;   // apps then others, each section in displayed order

        /// Every cell's frame, by tile id; a later cell wins an id reported twice.
        DockTileFramesKey tileFrames() const;
        /// The cell whose frame holds `point`; null over the padding, the separator or a gap.
        const Cell *cellAt(const QPointF &point) const;
    };
    /// The row's natural size (padding, cells and separator) before any framing.
    static QSizeF naturalSize(const Inputs &inputs);
    /// The row's size: `framedSize` when there is a shelf size, else the natural size.
    static QSizeF size(const Inputs &inputs);
    static Layout layout(const Inputs &inputs, const std::optional<DockDrag> &drag,
                         const QPointF &origin);

    /// A section in the order shown while `drag` lasts.
    static QList<DockTile> displayedTiles(const Inputs &inputs, Section section,
                                          const std::optional<DockDrag> &drag);
    /// Whether the gesture on `tile` may drag it: a handler is set and the tile is draggable.
    static bool isDraggable(const Inputs &inputs, const DockTile &tile);

    /// The shared values every view of the Dock reads: the world's style, the badge board, the
    /// light source, the screen's width (+∞ when the screen is not known) and reduce motion.
    /// Pointers are not owned and may be null.
    struct RenderContext
    {
        const DesktopStyle *desktopStyle = nullptr;
        const DockBadgeBoard *dockBadges = nullptr;
        const DockLightProviding *dockLights = nullptr;
        const QHash<QString, double> *lightOpacities =
            nullptr; // by object key, see DockTileContent
        double dockScreenWidth = std::numeric_limits<double>::infinity();
        bool reduceMotion = false;
        double displayScale = 1;
    };
    /// The tile view of `cell` with its resolved `icon` and magnification factor: highlighted
    /// under a drop (with a handler), anchored at its reported frame (the zero rectangle before
    /// one was reported), showing its label when previewed.
    static DockTileView tileView(const Inputs &inputs, const RenderContext &context,
                                 const Cell &cell, const ThemedIcon &icon, double magnification,
                                 const DockTileFramesKey &frames);

    /// One light spill: where it stands (S, in the row's coordinates) and its bright core
    /// relative to S's origin.
    struct LightSpill
    {
        QString key;
        QRectF frame;
        QRectF core;
        DockLightLook look;
    };
    /// The spills of `spots`, keys in ascending order; only for a bottom Dock.
    static QList<LightSpill> lightSpills(const QMap<QString, DockLightSpot> &spots,
                                         DockOrientation orientation);
};

} // namespace brivel
