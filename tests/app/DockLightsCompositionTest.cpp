// SPDX-License-Identifier: MIT
#include "app/AppComposition.h"
#include "app/CompositionHost.h"
#include "dock/shelf/ComputerLocation.h"
#include "CompositionFixture.h"

#include "style/FontCatalog.h"
#include "look/DesktopAppearance.h"
#include "dock/shelf/DockLightCoordinator.h"
#include "dock/shelf/DockLightSettings.h"
#include "look/history/ThemeHistoryStore.h"
#include "engine/theme/ThemeController.h"
#include "engine/ThemeEngineTestSupport.h"
#include "wallpaper/WallpaperImageCache.h"
#include "wallpaper/WallpaperRenderer.h"
#include "living/LivingProgressPanel.h"
#include "living/LivingWorldSource.h"
#include "living/LivingWorldsController.h"
#include "living/ProgressPillPanel.h"
#include "living/UserNotificationLivingNotifier.h"
#include "platform/location/FakeLocationSource.h"
#include "platform/notifications/FakeNotificationCenter.h"
#include "symbols/AppSymbolActivity.h"
#include "symbols/AppSymbolCoordinator.h"

#include "support/FakeSleeper.h"

#include <QStringList>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>

namespace brivel {
namespace {

using namespace std::chrono_literals;

class DockLightsCompositionTest : public CompositionTest
{
protected:
    void setUsesLocation(bool uses) { m_defaults.set(DockLightSettings::usesLocationKey(), uses); }

    /// A location over a fake service, which `m_source` then points at.
    std::unique_ptr<ComputerLocation> makeLocation()
    {
        return std::make_unique<ComputerLocation>(m_defaults, [this](QObject *parent) {
            ++m_sourcesMade;
            m_source = new FakeLocationSource(parent);
            return m_source;
        });
    }

    int requests() const { return m_source ? m_source->requests : 0; }

    FakeLocationSource *m_source = nullptr;
    int m_sourcesMade = 0;
};

// ---------------------------------------------------------------------------------------------
// The lights on the engine

TEST_F(DockLightsCompositionTest, EngineWithoutAppSymbolsGetsNoLights)
{
    WallpaperImageCache wallpapers(std::make_shared<WallpaperRenderer>());
    ThemeFakeProducer producer(m_clock.get());
    const std::unique_ptr<ThemeController> engine = makeThemeEngine(
        ThemeHistoryStore::defaultFilePath(), wallpapers,
        [] { return QList<QSizeF>{QSizeF(40, 25)}; }, *m_clock, *m_sleeper, producer);
    ThemeController &themes = *engine;
    const std::unique_ptr<ComputerLocation> location = makeLocation();

    ThemeController &answered = AppComposition::attachDockLights(host(), DockLightPainter{},
                                                                 *location, themes);

    EXPECT_EQ(&answered, &themes);
    EXPECT_EQ(host().areas().dockLights, nullptr);
}

TEST_F(DockLightsCompositionTest, CoreAttachesLightsAndStartsTheirScheduleOnce)
{
    m_defaults.set(QStringLiteral("dockLights.followsSunset"), true);
    m_sleeper->setHolding(true);

    const AppComposition::Core core = AppComposition::makeCore(host());

    DockLightCoordinator *lights = host().areas().dockLights;
    ASSERT_NE(lights, nullptr);
    EXPECT_EQ(lights->parent(), &host());
    // One schedule loop, waiting for the next change: a second start would have asked for a
    // second pause and cancelled the first.
    EXPECT_TRUE(lights->schedule().isValid());
    EXPECT_FALSE(lights->schedule().isFinished());
    EXPECT_EQ(m_sleeper->requested().size(), 1);
    EXPECT_EQ(m_sleeper->pendingCount(), 1);

    AppSymbolCoordinator *symbols = host().areas().appSymbols;
    ASSERT_NE(symbols, nullptr);
    EXPECT_EQ(lights->activity.data(), symbols->activity().get());
    ASSERT_TRUE(lights->currentWorld);
    EXPECT_EQ(lights->currentWorld(), std::nullopt); // the symbols have no world yet
    // Nothing is asked of the location service before the user opts in.
    ASSERT_TRUE(lights->location);
    EXPECT_EQ(lights->location(), std::nullopt);
}

TEST_F(DockLightsCompositionTest, LightsReadTheLocationAndAskItForFixes)
{
    m_sleeper->setHolding(true);
    const AppComposition::Core core = AppComposition::makeCore(host());
    setUsesLocation(true); // after the core, whose location would ask the system's service
    m_defaults.set(QStringLiteral("dockLights.followsSunset"), true);
    const std::unique_ptr<ComputerLocation> location = makeLocation();
    ASSERT_EQ(requests(), 1);
    // The composition's own lights are replaced by ones over the fake service.
    AppComposition::attachDockLights(host(), DockLightPainter{}, *location, *core.themes);
    DockLightCoordinator *lights = host().areas().dockLights;
    ASSERT_NE(lights, nullptr);
    const qsizetype pauses = m_sleeper->requested().size();

    m_source->arrive(52.52, 13.405);
    EXPECT_EQ(lights->location(), (SunSchedule::Location{52.52, 13.41}));
    // The schedule waits again, now for the sun at the new place.
    EXPECT_EQ(m_sleeper->requested().size(), pauses + 1);
    EXPECT_EQ(m_sleeper->pendingCount(), 1);
    m_source->arrive(52.521, 13.4051); // the same coarse place
    EXPECT_EQ(m_sleeper->requested().size(), pauses + 1);

    lights->requestLocation();
    EXPECT_EQ(requests(), 2);
}

// Two notices in a row: the second replaces the first and has its full four seconds.
TEST_F(DockLightsCompositionTest, NoticeShowsTheLatestTextForFourSeconds)
{
    auto pill = std::make_shared<ProgressPillPanel>(*m_sleeper, 4);
    const std::function<void(const QString &)> notice = AppComposition::pillNotice(pill);
    m_sleeper->setHolding(true);

    notice(QStringLiteral("First"));
    m_sleeper->advance(2s);
    notice(QStringLiteral("Second"));
    EXPECT_EQ(pill->text(), QStringLiteral("Second"));
    EXPECT_TRUE(pill->isShown());
    EXPECT_EQ(m_sleeper->pendingCount(), 1);

    m_sleeper->advance(3999ms);
    EXPECT_TRUE(pill->isShown());
    m_sleeper->advance(1ms);
    EXPECT_FALSE(pill->isShown());
}

TEST_F(DockLightsCompositionTest, LightsNoticesStayUpFourSeconds)
{
    const AppComposition::Core core = AppComposition::makeCore(host());
    DockLightCoordinator *lights = host().areas().dockLights;
    ASSERT_NE(lights, nullptr);
    ASSERT_TRUE(lights->onNotice);
    m_sleeper->setHolding(true);

    lights->onNotice(
        QStringLiteral("This object's light didn't come out right, so it stays as it is."));

    ASSERT_FALSE(m_sleeper->requested().isEmpty());
    EXPECT_EQ(m_sleeper->requested().last(), 4000ms);
}

// ---------------------------------------------------------------------------------------------
// The one-shot location

TEST_F(DockLightsCompositionTest, LocationIsAskedOnlyWhileTheUserAllowsIt)
{
    {
        SCOPED_TRACE("off");
        setUsesLocation(false);
        const std::unique_ptr<ComputerLocation> location = makeLocation();
        EXPECT_FALSE(location->isAuthorized());
        location->requestLocation();
        EXPECT_EQ(m_sourcesMade, 0); // the service is not even looked for
        EXPECT_EQ(requests(), 0);
    }
    {
        SCOPED_TRACE("on");
        setUsesLocation(true);
        const std::unique_ptr<ComputerLocation> location = makeLocation();
        EXPECT_EQ(requests(), 1); // at creation
        location->requestLocation();
        EXPECT_EQ(requests(), 2);
        EXPECT_EQ(m_sourcesMade, 1);

        SCOPED_TRACE("turned off again");
        setUsesLocation(false);
        location->requestLocation();
        EXPECT_EQ(requests(), 2);
    }
}

TEST_F(DockLightsCompositionTest, WithoutALocationServiceNothingIsAsked)
{
    setUsesLocation(true);
    int made = 0;
    ComputerLocation location(m_defaults, [&made](QObject *) -> LocationSource * {
        ++made;
        return nullptr;
    });

    EXPECT_FALSE(location.isAuthorized());
    location.requestLocation();
    EXPECT_EQ(location.current(), std::nullopt);
    EXPECT_EQ(made, 1); // looked for once, not at every ask
}

TEST_F(DockLightsCompositionTest, FixesAreKeptCoarseAndFailuresKeepTheLastOne)
{
    setUsesLocation(true);
    const std::unique_ptr<ComputerLocation> location = makeLocation();
    ASSERT_NE(m_source, nullptr);
    EXPECT_EQ(location->current(), std::nullopt);

    m_source->arrive(48.8566, 2.3522);
    ASSERT_TRUE(location->current());
    EXPECT_DOUBLE_EQ(location->current()->latitude, 48.86);
    EXPECT_DOUBLE_EQ(location->current()->longitude, 2.35);

    m_source->fail(QStringLiteral("timeout"));
    EXPECT_EQ(location->current(), (SunSchedule::Location{48.86, 2.35}));

    m_source->arrive(-33.8688, 151.2093);
    EXPECT_EQ(location->current(), (SunSchedule::Location{-33.87, 151.21}));
}

// ---------------------------------------------------------------------------------------------
// The living-worlds progress

/// The world on screen, as a test sets it.
class FixedWorldSource final : public LivingWorldSource
{
public:
    bool isShownPainted() const override { return shown.has_value(); }
    std::optional<World> shownWorld() const override { return shown; }

    std::optional<World> shown;
};

/// Records each reveal into a log shared with the test's earlier hook.
class RevealRecordingLiving final : public LivingWorldsController
{
public:
    explicit RevealRecordingLiving(QStringList &log)
        : m_log(log)
    {
    }
    void worldRevealed(const QString &worldID) override
    {
        m_log.append(QStringLiteral("revealed ") + worldID);
    }

private:
    QStringList &m_log;
};

TEST_F(DockLightsCompositionTest, LivingProgressSetsTheNotifierAndOffersRevealedWorlds)
{
    const AppComposition::Core core = AppComposition::makeCore(host());
    ThemeController &themes = *core.themes;
    QStringList log;
    QObject::connect(&themes, &ThemeController::desktopCue,
                     [&log] { log.append(QStringLiteral("earlier")); });
    RevealRecordingLiving living(log);
    FixedWorldSource source;
    World world;
    world.id = QStringLiteral("W1");
    source.shown = world;
    LivingWorldsController::Parts parts;
    parts.source = &source;
    living.setParts(std::move(parts));
    FakeNotificationCenter center;

    LivingProgressPanel *panel = AppComposition::makeLivingProgress(host(), living, themes, center);

    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->parent(), &host());
    auto *notifier = dynamic_cast<UserNotificationLivingNotifier *>(living.parts().notifier);
    ASSERT_NE(notifier, nullptr);
    EXPECT_EQ(&notifier->center(), &center);

    {
        SCOPED_TRACE("a plain presentation");
        themes.appearance()->setRevealsWorld(false);
        Q_EMIT themes.desktopCue();
        EXPECT_EQ(log, QStringList{QStringLiteral("earlier")});
    }
    {
        SCOPED_TRACE("a revealing presentation");
        log.clear();
        themes.appearance()->setRevealsWorld(true);
        Q_EMIT themes.desktopCue();
        EXPECT_EQ(log, (QStringList{QStringLiteral("earlier"), QStringLiteral("revealed W1")}));
    }
    {
        SCOPED_TRACE("a revealed look that is no saved world");
        log.clear();
        source.shown.reset();
        Q_EMIT themes.desktopCue();
        EXPECT_EQ(log, (QStringList{QStringLiteral("earlier"), QStringLiteral("revealed ")}));
    }
    // What the host holds refers to this test's objects: it goes first.
    m_sleeper->releaseAll();
    m_host.reset();
}

} // namespace
} // namespace brivel
