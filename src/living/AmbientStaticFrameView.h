// SPDX-License-Identifier: MIT
#pragma once

#include "living/AmbientParticleField.h"

#include <QWidget>

namespace brivel {

/// The still frame of the world's ambient particles (the frame at 0 s), for places that must not
/// move: previews, and the wallpaper while motion is paused. Paints no background and lets every
/// mouse event through; draws nothing for AmbientEffect::None.
class AmbientStaticFrameView final : public QWidget
{
    Q_OBJECT
public:
    explicit AmbientStaticFrameView(const ThemeAmbient &ambient, QWidget *parent = nullptr);

    const ThemeAmbient &ambient() const { return m_field.ambient(); }
    void setAmbient(const ThemeAmbient &ambient);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    AmbientParticleField m_field;
};

} // namespace brivel
