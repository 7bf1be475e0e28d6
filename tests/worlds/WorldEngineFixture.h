// SPDX-License-Identifier: MIT
#pragma once

// A world engine over fakes for the worlds tests: no painter runs, art comes from the art cache
// the fake producer fills.

#include "engine/theme/ThemeController.h"

#include "engine/ThemeEngineTestSupport.h"
#include "engine/wallpaper/WallpaperImageCache.h"

#include "support/FakeClock.h"
#include "support/FakeSleeper.h"
#include "support/TestHome.h"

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
    }

    ThemeController &engine()
    {
        if (!m_engine) {
            m_engine = std::make_unique<ThemeController>(
                ThemeHistoryStore(m_home.root() + QStringLiteral("/themes/history.json")),
                FontCatalog::systemOnly(), &m_wallpapers, [] { return QList<QSizeF>{QSizeF(40, 25)}; },
                &m_clock, &m_sleeper);
            m_engine->setArtProducer(&m_producer);
        }
        return *m_engine;
    }

    FakeClock m_clock;
    FakeSleeper m_sleeper{&m_clock};
    WallpaperImageCache m_wallpapers;
    ThemeFakeProducer m_producer;
    std::unique_ptr<ThemeController> m_engine;
};

} // namespace brivel::test
