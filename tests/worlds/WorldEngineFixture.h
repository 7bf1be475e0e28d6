// SPDX-License-Identifier: MIT
#pragma once

// A world engine over fakes for the worlds tests: no painter runs, art comes from the art cache
// the fake producer fills.

#include "engine/theme/ThemeController.h"

#include "engine/ThemeEngineTestSupport.h"
#include "look/WorldRecording.h"
#include "wallpaper/WallpaperImageCache.h"

#include "support/FakeClock.h"
#include "support/FakeSleeper.h"
#include "support/TestHome.h"

#include <QCoreApplication>
#include <QTest>
#include <QThreadPool>

#include <memory>

namespace brivel::test {

/// My Worlds as the engine sees it: each world it keeps goes to `into` once a test sets one.
class KeptWorlds final : public WorldRecording
{
public:
    void record(const ThemeRecipe &recipe, const std::optional<QString> &wish,
                const std::optional<QString> &artID) override
    {
        if (into)
            into->record(recipe, wish, artID);
    }
    WorldRecording *into = nullptr;
};

class WorldEngineTest : public TestHomeTest
{
protected:
    explicit WorldEngineTest(ThemeController::OptionalParts with = {})
        : m_wallpapers(std::make_shared<ThemeTestRenderer>())
        , m_producer(&m_clock)
        , m_with(std::move(with))
    {
        m_with.worldRecorder = &m_keptWorlds;
    }
    ~WorldEngineTest() override
    {
        m_producer.release.fire();
        m_sleeper.releaseAll();
        // A world a test applied may still be loading its art on the thread pool, reading the
        // fake producer's art cache: let that work and what follows it finish while both exist.
        (void)QTest::qWaitFor(
            [] { return QThreadPool::globalInstance()->activeThreadCount() == 0; });
        QCoreApplication::processEvents();
    }

    ThemeController &engine()
    {
        if (!m_engine) {
            m_engine = makeThemeEngine(
                m_home.root() + QStringLiteral("/themes/history.json"), m_wallpapers,
                [] { return QList<QSizeF>{QSizeF(40, 25)}; }, m_clock, m_sleeper, m_producer,
                m_with);
        }
        return *m_engine;
    }

    FakeClock m_clock;
    FakeSleeper m_sleeper{&m_clock};
    WallpaperImageCache m_wallpapers;
    ThemeFakeProducer m_producer;
    KeptWorlds m_keptWorlds;
    ThemeController::OptionalParts m_with; // set before the engine is first asked for
    std::unique_ptr<ThemeController> m_engine;
};

} // namespace brivel::test
