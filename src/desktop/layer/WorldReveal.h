// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QRadialGradient>
#include <QRectF>
#include <QSizeF>

class QPainter;

namespace brivel {

/// How a newly revealed world comes onto a display's desktop: it blooms out of the centre,
/// bright and blurred inside a small circle, opening to the full sharp picture, while the old
/// scene stays untouched underneath (`Hold`) until it is covered. Painter values: they keep
/// nothing and may be used from any thread.
namespace WorldReveal {

/// `Opacity`: a plain fade of the new scene. `Bloom`: the new scene goes from `Bloom{0}` to
/// `Bloom{1}` (which stays on while it is shown) and the old one is held as it is.
enum class Transition {
    Opacity,
    Bloom
};

/// A plain fade with Reduce Motion on, else the bloom.
Transition transition(bool reduceMotion);

/// The new scene at `progress` (0 … 1): brightened by (1 − p) × 0.18, blurred by a radius of
/// (1 − p) × 12 points (transparent beyond its edges), then masked by a centred radial fade that
/// is opaque up to 0.65 of `maskRadius` and clear from it on. At 0 a 1-point disc shows; at 1
/// everything within 0.8775 of the half-diagonal shows unchanged and the corners stay partly
/// transparent.
struct Bloom
{
    double progress = 0;

    double brightness() const { return (1 - progress) * 0.18; }
    double blurRadius() const { return (1 - progress) * 12; }
    /// max(1, progress × half the diagonal of `size` × 1.35), in the units of `size`.
    double maskRadius(QSizeF size) const;
    /// The mask for a scene drawn in `rect`: opaque black up to 0.65 of `maskRadius`, clear
    /// from it on, centred on `rect`. For callers that composite with a painter (say, over a
    /// cached layer) instead of calling `applied`.
    QRadialGradient maskGradient(const QRectF &rect) const;

    /// `scene` (its size in points is its pixel size over its device pixel ratio) with the three
    /// steps applied: same size and ratio, Format_RGBA8888_Premultiplied. Null for a null scene.
    QImage applied(const QImage &scene) const;
    /// Draws `applied(scene)` into `rect`.
    void paint(QPainter &painter, const QRectF &rect, const QImage &scene) const;

    friend bool operator==(const Bloom &, const Bloom &) = default;
};

/// The outgoing scene during a bloom: drawn unchanged, neither fading nor moving.
struct Hold
{
    void paint(QPainter &painter, const QRectF &rect, const QImage &scene) const;

    friend bool operator==(const Hold &, const Hold &) = default;
};

} // namespace WorldReveal
} // namespace brivel
