// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/Preferences.h"
#include "living/LivingClipPlaying.h"
#include "living/LivingPlayerPool.h"
#include "living/LivingWorldSettings.h"
#include "living/LivingWorldStore.h"
#include "living/LivingWorldsController.h"

#include "LivingWorldFakes.h"
#include "support/TestHome.h"

#include <memory>

namespace brivel::test {

/// A player that plays nothing and says it plays.
class IdleClipPlayer final : public LivingClipPlaying
{
public:
    void setClip(const QString &) override {}
    void play() override { m_playing = true; }
    void pause() override { m_playing = false; }
    bool isPlaying() const override { return m_playing; }
    QImage currentFrame() const override { return {}; }
    QImage firstFrame() const override { return {}; }
    double positionSeconds() const override { return 0; }
    double durationSeconds() const override { return 0; }

private:
    bool m_playing = false;
};

/// A shown world whose living loop is stored and enabled, under `home`, and a controller of it
/// that reads how the displays are covered from `coverage`.
struct LivingLoopOnDisk
{
    LivingLoopOnDisk(const TestHome &home, DesktopCoverage *coverage)
    {
        const QString root = home.dataHome() + QStringLiteral("/worlds");
        World world;
        world.id = QStringLiteral("W1");
        world.name = QStringLiteral("Misty Fjord");
        world.artID = QString(64, u'f');
        source.world = world;
        LivingWorldStore store(root);
        LivingManifest manifest;
        manifest.artID = *world.artID;
        store.saveManifest(world.id, manifest);
        store.saveClip(world.id, QByteArrayLiteral("clip"));

        LivingWorldsController::Parts parts;
        parts.source = &source;
        parts.store = store;
        parts.settings = &settings;
        parts.coverage = coverage;
        controller.setParts(std::move(parts));
    }

    Preferences defaults;
    LivingWorldSettings settings{defaults};
    FakeLivingWorldSource source;
    LivingWorldsController controller;
    LivingPlayerPool pool{[] { return std::make_unique<IdleClipPlayer>(); }};
};

} // namespace brivel::test
