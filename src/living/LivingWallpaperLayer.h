// SPDX-License-Identifier: MIT
#pragma once

#include "living/LivingLayout.h"

#include <QImage>
#include <QPointer>
#include <QWidget>

#include <optional>

class QVariantAnimation;

namespace brivel {

class LivingClipPlaying;
class LivingPlayerPool;
class LivingWorldsController;

/// Plays the shown world's living loop over the wallpaper of one display, laid out by `layout`.
/// It plays while the world's manifest of its current painting is enabled, the play policy allows
/// it and no other app covers 90 % or more of the display (as the controller's coverage reads
/// the display the layer is on, followed as the windows change); otherwise it shows nothing and
/// holds no player. Players come from `pool`, shared with the other displays. The loop is aspect-filled
/// at the framing's anchor, fades in and out over `fadeSeconds`, and its end cross-fades into the
/// first frame over the timings' seam. `controller` and `pool` must outlive the layer. Main thread.
class LivingWallpaperLayer final : public QWidget
{
    Q_OBJECT
public:
    static constexpr double fadeSeconds = 0.8;
    static constexpr double coveredLimit = 0.9;

    LivingWallpaperLayer(LivingWorldsController &controller, LivingPlayerPool &pool,
                         const LivingLayout &layout, QWidget *parent = nullptr);
    ~LivingWallpaperLayer() override;

    void setLayout(const LivingLayout &layout);
    /// The share (0…1) of the display that other apps' windows cover; where the controller has
    /// a coverage, the next reading of it replaces this.
    void setCoveredFraction(double fraction);
    /// The share the layer goes by now.
    double coveredFraction() const { return m_covered; }

    /// True while it holds a player.
    bool isPlaying() const { return m_player != nullptr; }
    /// The opacity the loop is drawn with now (0…1).
    double opacity() const { return m_opacity; }
    /// Decides again whether to play (the controller's changes call it too).
    void reevaluate();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::optional<QString> clipToPlay();
    /// The clip the world would play if nothing covered the display.
    std::optional<QString> playableClip() const;
    void fadeTo(double target);

    QPointer<LivingWorldsController> m_controller;
    LivingPlayerPool &m_pool;
    LivingLayout m_layout;
    double m_covered = 0;
    LivingClipPlaying *m_player = nullptr;
    std::optional<QRectF> m_focus;
    QImage m_lastFrame; // drawn while fading out, after the player has gone
    double m_opacity = 0;
    QVariantAnimation *m_fade = nullptr;
};

} // namespace brivel
