// SPDX-License-Identifier: MIT
#pragma once

#include "look/BrushWipeMask.h"

#include <QGraphicsEffect>

namespace brivel {

/// Reveals the widget it is set on through BrushWipeMask, as `progress` runs from 0 (nothing
/// shown) to 1 (all of it shown).
class BrushWipe final : public QGraphicsEffect
{
public:
    explicit BrushWipe(double progress = 0, QObject *parent = nullptr);

    double progress() const { return m_progress; }
    /// Clamped to 0…1; repaints the widget.
    void setProgress(double progress);

    static double trailAt(double progress) { return BrushWipeMask::trailAt(progress); }
    static double headAt(double progress) { return BrushWipeMask::headAt(progress); }
    static QLinearGradient maskFor(const QRectF &content, double progress)
    {
        return BrushWipeMask::maskFor(content, progress);
    }

protected:
    void draw(QPainter *painter) override;

private:
    double m_progress;
};

} // namespace brivel
