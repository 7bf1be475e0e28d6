// SPDX-License-Identifier: MIT
#pragma once

#include "style/ThemeColor.h"
#include "recipe/ThemePalette.h"

#include <QList>
#include <QPointer>
#include <QWidget>

#include <memory>

namespace brivel {

class FolderWashClock;

/// One run of a wash's drift, counted from when it began: the gradient's axis swings from the
/// first diagonal to the second in `kLegMs`, eased in and out, then back, for as long as it runs.
struct FolderWashDrift
{
    static constexpr int kLegMs = 9000;

    qint64 startedMs = 0; // on the steady clock, as `nowMs` gives it

    /// Where the axis is at `nowMs`: 0 on the first diagonal, 1 on the second.
    double phase(qint64 nowMs) const;
    static qint64 nowMs();
};

/// The painting window of a folder that has no painting yet: a diagonal gradient of the world's
/// colours whose axis slowly swings between the two diagonals and back (9 s each way), unless
/// Reduce Motion is on. The drifting washes of a window step together on one clock and repaint
/// only when their gradient's ends have moved a point; a square wash of opaque colours is an
/// opaque widget, so a step repaints the wash alone and not what lies beneath it. Never takes
/// a click: the folder icon beneath gets every mouse event. Main thread only.
class FolderWash : public QWidget
{
    Q_OBJECT
public:
    explicit FolderWash(QWidget *parent = nullptr);
    ~FolderWash() override;

    /// The four wash colours of a palette: accent, surface, background, accent, each made opaque
    /// and mixed 35 % toward the opaque background; components clamped to 0…1 first.
    static QList<ThemeColor> colors(const ThemePalette &palette);

    const QList<ThemeColor> &shownColors() const { return m_colors; }
    /// New colours restart the drift from the first diagonal; equal ones leave it running.
    void setColors(const QList<ThemeColor> &colors);
    bool reduceMotion() const { return m_reduceMotion; }
    /// On: the still gradient alone, nothing moves.
    void setReduceMotion(bool reduceMotion);
    double cornerRadius() const { return m_cornerRadius; }
    /// Rounds the wash's corners (a frameless folder's window); 0 (the default) keeps them square.
    void setCornerRadius(double radius);
    /// The running drift; null with Reduce Motion or before any colours.
    const FolderWashDrift *drift() const { return m_drift.get(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    friend class FolderWashClock;

    void restartDrift();
    void joinClock();
    void updateOpacity();
    /// The drift's phase at `nowMs` as a whole step, one per point of the wash's width.
    int driftStep(qint64 nowMs) const;
    /// The clock's tick: repaints when the drift has moved a step since the last paint.
    void advance(qint64 nowMs);

    QList<ThemeColor> m_colors;
    bool m_reduceMotion = false;
    double m_cornerRadius = 0;
    std::unique_ptr<FolderWashDrift> m_drift;
    QPointer<FolderWashClock> m_clock;
    int m_paintedStep = -1;
};

} // namespace brivel
