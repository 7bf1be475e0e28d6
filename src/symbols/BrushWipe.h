// SPDX-License-Identifier: MIT
#pragma once

#include <QGraphicsEffect>
#include <QLinearGradient>

namespace brivel {

/// Reveals the widget it is set on along the diagonal from its bottom-left corner toward its
/// top-right one, as `progress` runs from 0 (nothing shown) to 1 (all of it shown). The mask is a
/// soft-edged linear gradient laid over five times the widget's size, centred on it, so the
/// widget itself only spans the middle fifth of the gradient and the edge crosses it between
/// about progress 0.3 and 0.7.
class BrushWipe final : public QGraphicsEffect
{
public:
    explicit BrushWipe(double progress = 0, QObject *parent = nullptr);

    double progress() const { return m_progress; }
    /// Clamped to 0…1; repaints the widget.
    void setProgress(double progress);

    /// Gradient location up to which the content is fully shown.
    static double trailAt(double progress);
    /// Gradient location from which the content is fully hidden (at least `trailAt`).
    static double headAt(double progress);
    /// The alpha mask for content that fills `content`: opaque white up to `trailAt`, clear from
    /// `headAt`, running from the bottom-left to the top-right corner of `content` grown by two
    /// sizes on every side.
    static QLinearGradient maskFor(const QRectF &content, double progress);

protected:
    void draw(QPainter *painter) override;

private:
    double m_progress;
};

} // namespace brivel
