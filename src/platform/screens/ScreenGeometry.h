// SPDX-License-Identifier: MIT
#pragma once

#include "platform/screens/EdgeInsets.h"

#include <QRectF>

#include <optional>

class QScreen;

namespace brivel {

/// One display: a stable number, its full rectangle and the part not covered by panels and
/// docks, both in Qt's global coordinates (origin top-left, y growing downwards).
struct ScreenGeometry
{
    quint32 displayID = 0;
    QRectF frame;
    QRectF visibleFrame;

    /// The geometry of `screen` (none for no screen), numbered by its output name, or by its
    /// position among the screens when it has no name.
    static std::optional<ScreenGeometry> fromScreen(const QScreen *screen);
    /// A display number that stays the same across runs for the same output name.
    static quint32 displayIDForName(const QString &screenName);

    /// The part of the display left after the panels and `insets`, in the display's own
    /// coordinates (origin at its top-left corner). Width and height never go below 0.
    QRectF usableRect(const EdgeInsets &insets) const;
    /// The same display with `insets` taken off its visible frame (unchanged for zero insets).
    ScreenGeometry insetBy(const EdgeInsets &insets) const;

    friend bool operator==(const ScreenGeometry &, const ScreenGeometry &) = default;
};

} // namespace brivel
