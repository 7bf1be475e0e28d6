// SPDX-License-Identifier: MIT
#pragma once

#include "style/ThemeColor.h"
#include "recipe/ThemePalette.h"

#include <QList>
#include <QPointer>
#include <QVariantAnimation>
#include <QWidget>

namespace brivel {

/// The painting window of a folder that has no painting yet: a diagonal gradient of the world's
/// colours whose axis slowly swings between the two diagonals and back (9 s each way), unless
/// Reduce Motion is on. Never takes a click: the folder icon beneath gets every mouse event.
/// Main thread only.
class FolderWash : public QWidget
{
    Q_OBJECT
public:
    explicit FolderWash(QWidget *parent = nullptr);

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
    const QVariantAnimation *drift() const { return m_drift; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void restartDrift();

    QList<ThemeColor> m_colors;
    bool m_reduceMotion = false;
    double m_cornerRadius = 0;
    QPointer<QVariantAnimation> m_drift;
};

} // namespace brivel
