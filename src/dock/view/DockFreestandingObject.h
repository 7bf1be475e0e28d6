// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/ObjectBounds.h"
#include "dock/model/DockMetrics.h"
#include "dock/model/DockOrientation.h"
#include "look/DockStyle.h"
#include "dock/shelf/DockBadgeView.h"
#include "dock/shelf/DockLightLook.h"
#include "dock/shelf/DockLightSpot.h"
#include "foundation/PaintedImage.h"

#include <QMap>
#include <QPointF>
#include <QRectF>
#include <QString>

#include <functional>
#include <optional>

class QPainter;

namespace brivel {

class DockLightProviding;
struct DesktopStyle;

/// `value` rounded to the nearest device pixel at display `scale` (round(value × scale) / scale,
/// halves away from zero); unchanged when the scale is not above 0 or not finite.
double pixelSnapped(double value, double scale);

/// One painted object standing on the Dock's shelf in place of a framed icon. The picture is
/// sized from the tile size and the object's measured placement inside it, moved so that the
/// object's foot rests on the bottom of the tile and its middle is centred, and drawn with a soft
/// contact shadow (unless the painting has its own), a faint rim light along its top-left outline
/// and a warm sheen. A painter value: `paint` draws into the rectangle it is given (Qt
/// coordinates, points; the painter's device pixel ratio is the display scale) and keeps nothing;
/// the picture usually rises above the rectangle and may spill a little to the sides.
///
/// Magnification is the caller's painter transform: T stays the tile size, and `magnification`
/// only chooses between the resampled resting copy (at most 1) and the full picture.
struct DockFreestandingObject
{
    /// What one version of the object is drawn from. Equal when the images are the same handle
    /// and the bounds are equal.
    struct ObjectLook
    {
        PaintedImage image;
        ObjectBounds bounds;

        friend bool operator==(const ObjectLook &, const ObjectLook &) = default;
    };

    /// Where the picture goes, in points: its side S, how far it is moved down (lift) and
    /// sideways (shift) from the bottom-centred position. Each is snapped to device pixels.
    struct Placement
    {
        double side = 0;
        double lift = 0;
        double shift = 0;

        friend bool operator==(const Placement &, const Placement &) = default;
    };

    PaintedImage image; // square
    ObjectBounds bounds;
    DockMetrics metrics;
    DockOrientation orientation = DockOrientation::Bottom; // carried; the layout ignores it
    DockStyle style;                                       // tintColors.highlight tints the rim
    std::optional<DockBadgeView> badge;
    std::optional<QString> versionKey;      // the tile picture's object key
    double magnification = 1;               // the tile's current magnification (1 at rest)
    std::optional<DockLightLook> lightLook; // see `lightLookFor`
    /// The light's brightness from its behaviour; none: fully on while the look is on.
    std::optional<double> lightOpacity;
    qint64 versionToken = 0; // see `versionTokenFor`
    bool reduceMotion = false;

    /// While a repainted version is revealed: the version being covered and the reveal's
    /// progress (0 shows only `previousLook`, 1 only the current look). The current look is
    /// laid over the previous one at the progress as opacity.
    std::optional<ObjectLook> previousLook;
    double crossFade = 1;

    /// The side S of the square picture for a tile size T and the object's width and height
    /// shares (each at least 0.1): min(0.92 T / ws, 1.3 T); in the showcase, with U = T × 36/35,
    /// (T − 0.12 U) / ws capped by 2U / hs for an object taller than wide, else by U / hs.
    static double pictureSide(bool showcase, double tileSize, double widthShare,
                              double heightShare);

    /// The look of the object's light: the lights' look for `versionKey` in the world of the
    /// style's app symbols; none without a key, app symbols or lights.
    static std::optional<DockLightLook> lightLookFor(const std::optional<QString> &versionKey,
                                                     const DesktopStyle &desktopStyle,
                                                     const DockLightProviding *lights);

    /// The token under "object|" + `versionKey` in `versionTokens`; 0 without a key or an entry.
    static qint64 versionTokenFor(const std::optional<QString> &versionKey,
                                  const QMap<QString, qint64> &versionTokens);

    /// S, lift = S × bottomInset and shift = −S × (leadingInset + widthShare / 2 − 1/2), each
    /// snapped to device pixels at `scale` (S before it is used in the other two).
    static Placement placement(const DockMetrics &metrics, const ObjectBounds &bounds,
                               double scale);

    /// The centre of a badge of side `badgeSize` in the coordinates of the S-by-S picture frame:
    /// 0.3 of its size inside the object's top-right corner, never more than 0.14 T past the
    /// slot's right edge, never above the slot's top (the slot is T + the freestanding room high)
    /// and never below the object's foot.
    static QPointF badgeCentre(const DockMetrics &metrics, const ObjectBounds &bounds, double side,
                               double badgeSize);

    /// The look shown: with a light look its unlit picture, with the bounds attached to that
    /// picture (or `bounds` when none are); else `image` with `bounds`.
    ObjectLook look() const;

    /// The badge's square in the picture frame of side `side`; none without a badge.
    std::optional<QRectF> badgeOverlay(const ObjectBounds &bounds, double side) const;

    /// Where the tile's T-by-T frame lies in `rect`: bottom-centred.
    QRectF tileFrame(const QRectF &rect) const;

    /// The light spot the object publishes when painted into `rect` (the caller's coordinates,
    /// taken to lie on the pixel grid) at display `scale`: under `versionKey`, the S-by-S frame
    /// of the shown look's picture before the object's offset, that offset (shift, lift) and the
    /// light look. Empty without a light look or a key.
    QMap<QString, DockLightSpot> lightSpots(const QRectF &rect, double scale) const;

    void paint(QPainter &painter, const QRectF &rect) const;

    friend bool operator==(const DockFreestandingObject &,
                           const DockFreestandingObject &) = default;
};

/// A tile's freestanding object for `image`: the bounds `objectBounds` measures for it (neutral
/// when there is no such function), the tile's metrics, orientation, style, badge, its picture's
/// object key as version key and its effective magnification; the light look and version token
/// are read from `desktopStyle` and `lights` (which may be null). No cross-fade is running.
DockFreestandingObject
makeFreestandingObject(const PaintedImage &image,
                       const std::function<ObjectBounds(const PaintedImage &)> &objectBounds,
                       const DockMetrics &metrics, DockOrientation orientation,
                       const DockStyle &style, const std::optional<DockBadgeView> &badge,
                       const std::optional<QString> &objectKey, double magnification,
                       const DesktopStyle &desktopStyle, const DockLightProviding *lights,
                       bool reduceMotion);

} // namespace brivel
