// SPDX-License-Identifier: MIT
#pragma once

#include "living/LivingLightStore.h"

#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QString>

#include <functional>
#include <optional>

namespace brivel {

class LivingLightSequencer;

/// Living light over the desktop: follows the world shown, keeps its glows in the store and
/// hands them to the director. Points are in the primary display's background view (top-left
/// origin); a glow is stored relative to the screen size, W × H. `director` must outlive the
/// coordinator. Main thread.
class LivingLightCoordinator final : public QObject
{
    Q_OBJECT
public:
    /// `screenSize` gives W × H; the primary screen's size when empty.
    LivingLightCoordinator(LivingLightSequencer &director, LivingLightStore store,
                           std::function<QSizeF()> screenSize = {}, QObject *parent = nullptr);

    LivingLightSequencer &director() const { return *m_director; }
    const LivingLightStore &store() const { return m_store; }
    /// W × H, the size of the display whose points the glows are given in; empty without one.
    QSizeF screenSize() const { return m_screenSize(); }

    /// World `recipeID` is now on screen: its glows are loaded and the loop follows it.
    void worldShown(const QString &recipeID);
    /// Adds a glow of `effect` at `point` of the shown world (radius 28 px), saves the world's
    /// glows and plays it once at once when the loop may run. Nothing without a shown world or
    /// a screen; false when the save was refused or failed (the glow is then not added).
    bool addGlow(LivingLightEffect effect, const QPointF &point);
    /// The last-added glow whose circle (its radius × W, at least 12 px) holds `point`; none
    /// when no glow does.
    std::optional<LivingLightGlow> glowAt(const QPointF &point) const;
    /// Removes the glow `glowAt(point)` finds and saves; false when none was there or the save
    /// failed (the glow is then kept).
    bool removeGlow(const QPointF &point);

private:
    std::optional<qsizetype> indexOfGlowAt(const QPointF &point) const;
    bool saveAndUpdate(const QList<LivingLightGlow> &glows);

    LivingLightSequencer *m_director;
    LivingLightStore m_store;
    std::function<QSizeF()> m_screenSize;
};

} // namespace brivel
