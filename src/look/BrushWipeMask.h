// SPDX-License-Identifier: MIT
#pragma once

#include <QLinearGradient>
#include <QRectF>

namespace brivel {

/// The soft-edged mask of a brush wipe: it reveals content along the diagonal from its
/// bottom-left corner toward its top-right one as `progress` runs from 0 (nothing shown) to 1
/// (all of it shown). The gradient is laid over five times the content's size, centred on it, so
/// the content only spans the middle fifth of it and the edge crosses it between about progress
/// 0.3 and 0.7. Pure; any thread.
struct BrushWipeMask
{
    /// Gradient location up to which the content is fully shown.
    static double trailAt(double progress);
    /// Gradient location from which the content is fully hidden (at least `trailAt`).
    static double headAt(double progress);
    /// The alpha mask for content that fills `content`: opaque white up to `trailAt`, clear from
    /// `headAt`, running from the bottom-left to the top-right corner of `content` grown by two
    /// sizes on every side.
    static QLinearGradient maskFor(const QRectF &content, double progress);
};

} // namespace brivel
