// SPDX-License-Identifier: MIT
#pragma once

// A living-worlds controller for the worlds tests: manifests, Living/Still choices and
// bring-to-life replies as the test sets them.

#include "living/LivingWorldsController.h"
#include "recipe/World.h"

#include <QHash>
#include <QList>

#include <optional>
#include <utility>

namespace brivel::test {

/// Keeps one Living/Still flag per world id, as the living-worlds controller's manifests do; a
/// world without one has no manifest. Records every setLiving and answers `reply` to bringToLife.
class FakeLivingWorlds final : public LivingWorldsController
{
public:
    QCoro::Task<std::optional<QString>> bringToLife() override
    {
        ++broughtToLife;
        co_return reply;
    }
    std::optional<LivingManifest> manifestForWorld(const World &world) const override
    {
        const auto it = living.constFind(world.id);
        if (it == living.cend())
            return std::nullopt;
        LivingManifest manifest;
        manifest.worldID = world.id;
        manifest.artID = world.artID.value_or(QString());
        manifest.isEnabled = *it;
        return manifest;
    }
    void reloadManifests() override { ++reloads; }
    void setLiving(const World &world, bool isLiving) override
    {
        livingCalls.append({world.id, isLiving});
        living.insert(world.id, isLiving);
    }

    QHash<QString, bool> living;
    int reloads = 0;
    std::optional<QString> reply;
    int broughtToLife = 0;
    QList<std::pair<QString, bool>> livingCalls;
};

} // namespace brivel::test
