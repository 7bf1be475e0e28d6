// SPDX-License-Identifier: MIT
#pragma once

#include <QRectF>
#include <QString>
#include <QVariantMap>

#include <optional>

namespace brivel {

/// Whether another app's window covers the Dock band, for auto-hide's "desktop clear" test.
/// An entry of the on-screen window list is a map with "layer" (integer; 0 for an ordinary app
/// window), optional "alpha" (number) and "bounds" (a map of "X", "Y", "Width", "Height"), in
/// the window list's coordinates (top-left of the primary display, y downwards).
struct WindowListOcclusion
{
    static QString layerKey() { return QStringLiteral("layer"); }
    static QString alphaKey() { return QStringLiteral("alpha"); }
    static QString boundsKey() { return QStringLiteral("bounds"); }

    /// True when `entry` is an ordinary, not fully transparent window of at least 8 × 8 points
    /// that intersects `band`. A layer that is missing, not an integer or not 0, an alpha number
    /// of 0 or less, or bounds that are missing or malformed answer false.
    static bool covers(const QVariantMap &entry, const QRectF &band);
    /// The frame of `entry` when it is an ordinary, not fully transparent window of at least
    /// 8 × 8 points (as `covers` reads it); nothing otherwise.
    static std::optional<QRectF> coveringFrame(const QVariantMap &entry);
};

} // namespace brivel
