// SPDX-License-Identifier: MIT
#pragma once

#include <QWidget>

class QVariantAnimation;

namespace brivel {

/// The shimmer over the wallpaper while the shown world is being brought to life: a soft white
/// band, 30 % of the diagonal wide, sweeping across every `sweepSeconds`; with Reduce Motion a
/// still veil instead. Clicks pass through. Main thread.
class LivingShimmer final : public QWidget
{
    Q_OBJECT
public:
    static constexpr double sweepSeconds = 2.8;
    static constexpr double bandAlpha = 0.10;
    static constexpr double bandShare = 0.30;
    static constexpr double veilAlpha = 0.06;

    explicit LivingShimmer(bool reducesMotion, QWidget *parent = nullptr);

    bool reducesMotion() const { return m_reducesMotion; }
    void setReducesMotion(bool reduces);
    /// Where the band is on its way across: 0 before the top-left corner, 1 past the bottom-right.
    double phase() const { return m_phase; }
    void setPhase(double phase);

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    bool m_reducesMotion;
    double m_phase = 0; // the band starts off screen, before its first sweep
    QVariantAnimation *m_sweep = nullptr;
};

} // namespace brivel
