// SPDX-License-Identifier: MIT
#pragma once

#include "recipe/World.h"

#include <QAbstractButton>
#include <QPointer>

namespace brivel {

class LivingWorldsController;

/// The small round button in the corner of a living world's card: it shows whether the world
/// plays its loop ("livephoto") or its still ("livephoto.slash") and, when clicked, switches it
/// with LivingWorldsController::setLiving. `side` × `side` points. Main thread.
class LivingCardToggle final : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int side = 22;

    LivingCardToggle(LivingWorldsController &living, World world, bool isAnimated,
                     QWidget *parent = nullptr);

    bool isAnimated() const { return m_isAnimated; }
    /// Follows the manifest after a change made elsewhere; updates the symbol and the tip.
    void setAnimated(bool animated);

    /// The tip and accessible name for each state.
    static QString tipFor(bool animated);

    QSize sizeHint() const override { return {side, side}; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QPointer<LivingWorldsController> m_living;
    World m_world;
    bool m_isAnimated = false;
};

} // namespace brivel
