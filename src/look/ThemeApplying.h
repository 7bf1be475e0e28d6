// SPDX-License-Identifier: MIT
#pragma once

#include "art/pipeline/ArtActivity.h"
#include "look/history/ThemeHistory.h"
#include "art/prompts/PersonPortrait.h"
#include "recipe/ThemeRecipe.h"

#include <QCoroTask>
#include <QString>

#include <optional>

namespace brivel {

/// The world engine as the wish session holds it: read the current world, stage or apply a new
/// one, move through the history, keep a world in My Worlds and get the current world painted.
/// Main thread only; the asynchronous operations resume there.
class ThemeApplying
{
public:
    virtual ~ThemeApplying() = default;

    /// The undo history; its current entry is the current world.
    virtual const ThemeHistory &history() const = 0;

    /// Set before a change of world the user asked for is shown; the worlds library takes it.
    virtual bool explicitApplyPending() const = 0;
    virtual void setExplicitApplyPending(bool pending) = 0;

    /// The user's portrait waiting to be painted into the next new world.
    virtual const std::optional<PersonPortrait> &pendingPortrait() const = 0;
    virtual void setPendingPortrait(std::optional<PersonPortrait> portrait) = 0;

    /// Makes `recipe` the current world: shown at once when it needs no painting, otherwise
    /// staged (current in the history, the previous world still on screen) until painted.
    virtual QCoro::Task<> stageWorld(ThemeRecipe recipe, std::optional<QString> wish) = 0;
    /// Pushes `recipe` (with `artID` as its painting when given) and shows it; true when it needs
    /// no art or its art is on screen now.
    virtual QCoro::Task<bool> applyWorld(ThemeRecipe recipe, std::optional<QString> wish,
                                         std::optional<QString> artID) = 0;
    /// One step back / forward in the history and show that world; false when there is none.
    virtual QCoro::Task<bool> undo() = 0;
    virtual QCoro::Task<bool> redo() = 0;
    /// Pushes the starting world again with `wish` and shows it; false when it is current.
    virtual QCoro::Task<bool> reset(std::optional<QString> wish) = 0;
    /// Records the current world in My Worlds (never the starting world).
    virtual void saveToMyWorlds() = 0;
    /// Brings the current world's art on screen, from the cache or (when allowed) by painting.
    virtual QCoro::Task<ArtPaintResult> paintCurrentWorld(bool paintingAllowed) = 0;
};

} // namespace brivel
