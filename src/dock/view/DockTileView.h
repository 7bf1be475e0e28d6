// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/ObjectBounds.h"
#include "dock/model/DockMetrics.h"
#include "dock/model/DockOrientation.h"
#include "dock/model/DockTile.h"
#include "dock/view/DockTileContent.h"
#include "foundation/PaintedImage.h"
#include "look/ThemedIcon.h"

#include <QEasingCurve>
#include <QHash>
#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <chrono>
#include <functional>
#include <limits>
#include <optional>

class QPainter;

namespace brivel {

class DockBadgeBoard;
class DockLightProviding;
class DockModel;
struct DesktopStyle;

/// The moving and pointer-dependent values of one tile at one moment, computed by its
/// DockTileState on the injected clock and handed to the painter as plain inputs.
struct DockTileMotion
{
    bool isHovering = false;
    QSizeF labelSize;        // the label tag's last measured size
    double bounce = 0;       // points away from the screen edge
    double liftProgress = 0; // 0…1 of the drop-target lift
    std::optional<DockTileContent::Fade<PaintedImage>> objectFade;
    std::optional<DockTileContent::Fade<DockFreestandingObject::ObjectLook>> objectVersionFade;
    std::optional<DockTileContent::Fade<FolderLook>> folderFade;
    /// The badge medallion a new "badge" version is revealed over.
    std::optional<DockTileContent::Fade<PaintedImage>> badgeFade;
    /// The painting frame's glow fading in or out and its picture change (see
    /// AppIconPaintingTransition).
    DockTileContent::PaintingMotion painting;
};

/// One tile of the Brivel Dock as a painter value: its icon content at the tile size in the
/// slot, magnified about the point on the screen edge's side, lifted while it is the drop
/// target, bounced when it launches or asks for attention, with the running indicator in a strip
/// between the icon and the screen edge and the hover label beside it. Built by the row view on
/// every update; it keeps nothing and asks nothing of the handler (DockTileState does).
struct DockTileView
{
    static constexpr double liftShare = 0.08;        // of the tile size
    static constexpr double stripShare = 0.12;       // the indicator strip's thickness
    static constexpr double bounceHeightShare = 0.3; // of the tile size
    static constexpr std::chrono::milliseconds liftDuration{180};
    static constexpr std::chrono::milliseconds bounceDuration{1200};

    DockTile tile;
    ThemedIcon icon;
    DockMetrics metrics;
    DockOrientation orientation = DockOrientation::Bottom;
    bool isHighlighted = false;
    QRectF anchor;                // the tile's frame in the Dock window's content coordinates
    DockModel *handler = nullptr; // null: a preview that only draws
    bool showsLabel = false;
    bool labelHeld = false; // its stack or menu is open: no label, whatever else asks for one
    double magnification = 1;
    std::optional<PaintedImage> thumbnail;
    std::function<ObjectBounds(const PaintedImage &)> objectBounds; // unset: attached or full box

    // The environment of the Dock's views.
    const DesktopStyle *desktopStyle = nullptr; // null: the standard style; must outlive paint
    bool reduceMotion = false;
    const DockBadgeBoard *badges = nullptr;                 // null: no board
    const DockLightProviding *lights = nullptr;             // null: no lights
    const QHash<QString, double> *lightOpacities = nullptr; // see DockTileContent
    double screenWidth = std::numeric_limits<double>::infinity();
    double displayScale = 1;

    DockTileMotion motion;

    const DesktopStyle &style() const;
    bool isVertical() const { return orientation != DockOrientation::Bottom; }

    /// The magnification drawn: `magnification`, capped where a painted picture (or the world's
    /// Trash picture) would be enlarged beyond its own pixels at the display scale; at most 1
    /// when that cap cannot be computed. Unchanged when not above 1 or for the system's icons.
    double effectiveMagnification() const;

    /// The space the tile takes in the row: the slot and the indicator strip.
    QSizeF spaceSize() const;
    /// Whether the label tag shows: asked for, or hovered with a handler; never while held,
    /// nor on the Minimized Windows tile.
    bool showsLabelTag() const;
    /// The tile's label, with " · painting…" while its icon is being painted.
    QString labelText() const;
    /// The icon content with this tile's inputs and fades.
    DockTileContent content() const;

    /// Where the parts go when the tile fills `rect` (the caller's rectangle, `spaceSize`).
    struct Layout
    {
        QRectF slot;         // unmagnified
        QRectF strip;        // the indicator strip between the slot and the screen edge
        QRectF iconSquare;   // t × t in the slot, on the edge's side, unmagnified
        QPointF scaleOrigin; // the edge-side middle of the slot
        double scale = 1;    // the effective magnification
        QPointF offset;      // lift and bounce, away from the edge
        QRectF label;        // the label tag's frame; empty when none shows
    };
    Layout layout(const QRectF &rect) const;

    /// The value of the launch and attention bounce `elapsed` into it, for hops of `height`:
    /// three hops, 0.17 s up and 0.23 s down each, smooth at every keyframe; 0 outside 0…1.2 s.
    static double bounceOffset(std::chrono::milliseconds elapsed, double height);

    /// The tile's badge (DockTileBadges::badgeView with this tile's board, metrics and style),
    /// with the running medallion reveal.
    std::optional<DockBadgeView> badgeView() const;

    /// The light spots of the tile's freestanding object when the tile fills `rect` at display
    /// `scale`: where `paint` draws the object, lifted and magnified.
    QMap<QString, DockLightSpot> lightSpots(const QRectF &rect, double scale) const;

    /// Where `paint` may draw when the tile fills `rect`, its label tag (`layout().label`) aside:
    /// the magnified, lifted slot and the indicator strip, with an eighth of a tile around them
    /// for badges and objects that stand out of their square; empty for a tile of no size.
    QRectF paintedBounds(const QRectF &rect) const;
    /// Where the icon square is drawn when the tile fills `rect`, magnified and lifted: the
    /// tile's mostly opaque part; empty for a tile of no size.
    QRectF iconBounds(const QRectF &rect) const;

    void paint(QPainter &painter, const QRectF &rect) const;

    /// The parts of `paint`, for a caller that draws the icon from its own pictures: the running
    /// indicator in `parts.strip`, and the icon content with its badge in the tile's own
    /// coordinates, before the magnification and lift `paint` applies about the scale origin.
    void paintIndicator(QPainter &painter, const Layout &parts) const;
    void paintContent(QPainter &painter, const Layout &parts) const;
    /// Where `paintContent` may draw, in the same coordinates: the slot with an eighth of a tile
    /// around it (`paintedBounds` is this magnified and lifted, with the strip).
    QRectF contentBounds(const Layout &parts) const;

private:
    /// The badge over the icon square of a tile whose content lays a badge over its icon.
    void paintBadge(QPainter &painter, const QRectF &iconSquare,
                    const DockTileContent &tileContent) const;
};

} // namespace brivel
