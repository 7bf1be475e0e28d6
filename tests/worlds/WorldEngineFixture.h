// SPDX-License-Identifier: MIT
#pragma once

// A world engine over fakes for the worlds tests: no painter runs, art comes from the art cache
// the fake producer fills.

#include "engine/theme/ThemeController.h"

#include "engine/ThemeEngineTestSupport.h"
#include "wallpaper/WallpaperImageCache.h"

#include "support/FakeClock.h"
#include "support/FakeSleeper.h"
#include "support/TestHome.h"

#include <QCoreApplication>
#include <QTest>
#include <QThreadPool>

#include <memory>

namespace brivel::test {

class WorldEngineTest : public TestHomeTest
{
protected:
    WorldEngineTest()
        : m_wallpapers(std::make_shared<ThemeTestRenderer>())
        , m_producer(&m_clock)
    {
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
    ThemeController::OptionalParts m_with; // set before the engine is first asked for
    std::unique_ptr<ThemeController> m_engine;
};

} // namespace brivel::test
