// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/ObjectBounds.h"
#include "dock/model/DockMetrics.h"
#include "dock/model/DockOrientation.h"
#include "dock/model/DockTile.h"
#include "dock/view/DockFreestandingObject.h"
#include "folders/FolderLook.h"
#include "foundation/PaintedImage.h"
#include "recipe/ThemeDock.h"
#include "symbols/AppIconPaintingFrame.h"
#include "look/ThemedIcon.h"

#include <QHash>
#include <QImage>
#include <QMap>
#include <QRectF>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QPainter;

namespace brivel {

class DockBadgeBoard;
class DockLightProviding;
struct DesktopStyle;

/// The position a text keeps in a list of `count`: the 64-bit FNV-1a hash of its UTF-8 bytes
/// modulo `count`, so one folder keeps one painting while the world's set of paintings stays the
/// same. 0 when `count` is below 1.
qsizetype stableIndex(const QString &text, qsizetype count);

/// The picture of one Dock tile inside its square of side t (the tile size): a folder, the Trash,
/// an app, a minimized window or the Minimized Windows tile in the world's style, with the
/// drop-target highlight behind it. A painter value built by the tile view on every update; the
/// cross-fades it shows are inputs (their progress comes from the tile's state). It draws in the
/// t × t square centred in the rectangle it is given; painted objects and glows may reach beyond.
struct DockTileContent
{
    /// A version being covered by a newer one, and how far (0…1) the newer one has come.
    template<typename Value>
    struct Fade
    {
        Value previous;
        double progress = 1;
    };

    /// Where the painting frame's transitions stand: the glow's presence (0…1), the activity of
    /// a glow still fading out and the picture change under way.
    struct PaintingMotion
    {
        double glowPresence = 1;
        std::shared_ptr<AppSymbolActivity> fadingGlow;
        std::optional<AppIconPaintingFrame::Change> change;
    };

    /// Which picture the tile shows, in the order the cases are tried.
    enum class Picture {
        SceneFolder,  // a folder of a painted world: the folder icon inside the version switch
        Freestanding, // a painted object standing on the shelf
        Plain,        // the image fitted into a centred square
        WindowCard,   // a minimized window's card
    };

    /// What `paint` draws, decided without pixels.
    struct Layout
    {
        Picture picture = Picture::Plain;
        PaintedImage image;                 // the image drawn (the card's badge for a window)
        double side = 0;                    // points: the plain image's or the card's square
        std::optional<DockIconFrame> frame; // the frame drawn behind an unpainted app icon
        bool paintingFrame = false;         // wrapped in the painting-in-progress frame
        bool badgeOverlay = false;          // the badge layer lies over the icon

        friend bool operator==(const Layout &, const Layout &) = default;
    };

    /// The drop highlight: a rounded square of 0.92 × t with corner radius 0.24 of its side,
    /// centred in the tile's square.
    struct Highlight
    {
        QRectF rect;
        double radius = 0;
    };

    DockTile tile;
    ThemedIcon icon;
    DockMetrics metrics;
    DockOrientation orientation = DockOrientation::Bottom;
    bool isHighlighted = false;
    std::optional<PaintedImage> thumbnail;
    const DesktopStyle *desktopStyle = nullptr; // null: the standard style; must outlive paint
    /// Where the painted object lies in an image; unset: the attached measurement, else the full
    /// picture.
    std::function<ObjectBounds(const PaintedImage &)> objectBounds;
    double magnification = 1; // the tile's effective magnification (at rest: 1)
    bool reduceMotion = false;
    const DockBadgeBoard *badges = nullptr;     // the environment's board; null: none
    const DockLightProviding *lights = nullptr; // the world's Dock lights; null: none
    /// The brightness of each shown light now, by object key; null or a key missing: a light
    /// shows fully on while its look is on.
    const QHash<QString, double> *lightOpacities = nullptr;
    /// The painted object that changed kind (the Trash filling up) fading out.
    std::optional<Fade<PaintedImage>> objectFade;
    /// The painted object's previous version while a repainted one is revealed.
    std::optional<Fade<DockFreestandingObject::ObjectLook>> objectVersionFade;
    /// The folder look a new "frame" version is revealed over.
    std::optional<Fade<FolderLook>> folderFade;
    /// The badge medallion a new "badge" version is revealed over.
    std::optional<Fade<PaintedImage>> badgeFade;
    /// The painting frame's running transitions.
    PaintingMotion painting;

    const DesktopStyle &style() const;

    /// The world's painted Trash picture for the Trash's state, when the world has artwork and
    /// the Trash's own icon is not painted; none otherwise or when that picture is missing.
    static std::optional<PaintedImage>
    artworkTrashImage(const DockTile &tile, const ThemedIcon &icon, const DesktopStyle &style);
    /// The folder painting chosen for `tile` by its id among the world's scene paintings; none
    /// without scene paintings.
    static std::optional<QImage> scenePainting(const DockTile &tile, const DesktopStyle &style);
    static Highlight highlight(const QRectF &square, double tileSize);

    /// Where the painted object lies in `image`: measured by `measure` when set, else the
    /// attached measurement, else the full picture.
    static ObjectBounds boundsOf(const std::function<ObjectBounds(const PaintedImage &)> &measure,
                                 const PaintedImage &image);
    /// The light spots of a freestanding object painted into `rect` at display `scale`
    /// (DockFreestandingObject::lightSpots); empty for every other picture.
    QMap<QString, DockLightSpot> lightSpots(const QRectF &rect, double scale) const;
    /// The tile's badge (DockTileBadges::badgeView) with the running medallion reveal.
    std::optional<DockBadgeView> badgeView() const;
    /// The object of `image` standing on the shelf, with this tile's metrics, style, badge,
    /// object key, light, magnification and the running version reveal.
    DockFreestandingObject freestandingObject(const PaintedImage &image) const;
    /// The folder look of a painted world's folder tile.
    FolderLook folderLook() const;
    /// The side of the folder's square: 0.96 × t, or in a freestanding Dock the tile size held
    /// under the object's height (≈ 0.8766 × t in the showcase).
    double sceneFolderSide() const;

    Layout layout() const;
    void paint(QPainter &painter, const QRectF &rect) const;
};

} // namespace brivel
