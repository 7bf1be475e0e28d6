// SPDX-License-Identifier: MIT
#pragma once

#include <QRectF>
#include <QSizeF>

#include <optional>

namespace brivel {

/// How a living loop's source picture is cropped onto a display: aspect-fill, shifted up or down
/// so that what matters in the picture (its focus) stays in view.
struct LivingFraming
{
    /// The source picture's size in pixels.
    QSizeF sourceSize;
    /// What must stay visible, in unit coordinates of the source (origin top-left); none centres.
    std::optional<QRectF> focus;

    /// The vertical anchor of the aspect-fill crop onto `target` (pixels): 0 shows the source's
    /// top, 1 its bottom, 0.5 centres. 0.5 without a focus, with any empty size, or when the
    /// filled source has no height to spare.
    double verticalAnchor(const QSizeF &target) const;

    friend bool operator==(const LivingFraming &, const LivingFraming &) = default;
};

} // namespace brivel
