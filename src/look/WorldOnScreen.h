// SPDX-License-Identifier: MIT
#pragma once

#include "look/history/ThemeHistory.h"

#include <QCoroTask>
#include <QString>
#include <QStringList>

#include <optional>

namespace brivel {

class DesktopAppearance;

/// The world on screen as the Library's pieces are put into it: which world it is, the look it
/// shows, a step through the history, the look shown again after a part of it changed, and one
/// Dock object painted again. The world engine implements it. Main thread only; the
/// asynchronous operations resume there.
class WorldOnScreen
{
public:
    virtual ~WorldOnScreen() = default;

    /// The undo history; its current entry is the current world.
    virtual const ThemeHistory &history() const = 0;
    /// The shown world, else the current entry's recipe identifier.
    virtual QString currentWorldID() const = 0;
    /// The holder of the installed style; never null.
    virtual DesktopAppearance *appearance() const = 0;
    /// Whether a new world is being painted while the previous one stays on screen.
    virtual bool isStaging() const = 0;
    /// Pushes `recipe` (with `artID` as its painting when given) and shows it; true when it needs
    /// no art or its art is on screen now.
    virtual QCoro::Task<bool> applyWorld(ThemeRecipe recipe, std::optional<QString> wish,
                                         std::optional<QString> artID) = 0;
    /// One step back in the history and show that world; false when there is none.
    virtual QCoro::Task<bool> undo() = 0;
    /// Shows the current world's look again with the art on screen.
    virtual QCoro::Task<> reapplyCurrentLook() = 0;
    /// Asks, then has the painter of the Dock's objects repaint the app `appKey` (not awaited).
    /// `source` names where the user asked. Nothing is painted for an app not in the Dock.
    virtual void repaintObject(const QString &appKey, const QString &name,
                               const QString &source) = 0;
    /// Desktop-entry paths of the apps shown in the Dock, in Dock order.
    virtual QStringList dockAppPaths() const = 0;
};

} // namespace brivel
