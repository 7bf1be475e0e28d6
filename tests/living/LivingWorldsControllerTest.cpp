// SPDX-License-Identifier: MIT
#include "living/LivingWorldsController.h"

#include "wallpaper/WallpaperImageCache.h"
#include "foundation/AppNotifications.h"
#include "foundation/Preferences.h"
#include "living/LivingCardToggle.h"
#include "living/LivingClipPlaying.h"
#include "living/LivingCredits.h"
#include "living/LivingMenuItems.h"
#include "living/LivingPlayerPool.h"
#include "living/LivingPowerMonitor.h"
#include "living/LivingProgressPanel.h"
#include "living/LivingShimmer.h"
#include "look/DesktopStyle.h"
#include "living/LivingWallpaperLayer.h"
#include "platform/living/FakeLivingSignals.h"
#include "living/LivingWorldSettings.h"

#include "LivingWorldFakes.h"
#include "support/Await.h"
#include "support/FakeClock.h"
#include "support/FakeSleeper.h"
#include "support/MenuEntries.h"
#include "support/TestFiles.h"
#include "support/TestHome.h"
#include "support/WallpaperTestSupport.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace brivel::test {
namespace {

using namespace std::chrono_literals;

const QString kFjordArtID = QString(64, u'f');

TEST(LivingWorldsController, TheOfferNotifiesOnlyWhenItChanges)
{
    LivingWorldsController controller;
    QSignalSpy changes(&controller, &LivingWorldsController::offerChanged);
    controller.setOffer(std::nullopt);
    EXPECT_EQ(changes.count(), 0);
    controller.setOffer(LivingOffer{QStringLiteral("a")});
    controller.setOffer(LivingOffer{QStringLiteral("a")});
    EXPECT_EQ(changes.count(), 1);
    controller.setOffer(LivingOffer{QStringLiteral("b")});
    controller.setOffer(std::nullopt);
    controller.setOffer(std::nullopt);
    EXPECT_EQ(changes.count(), 3);
    EXPECT_FALSE(controller.offer());
}

TEST(LivingWorldsController, WithoutPartsNothingIsAvailable)
{
    LivingWorldsController controller;
    EXPECT_EQ(std::get<LivingUnavailable>(controller.quote()).reason,
              LivingUnavailable::Reason::NotAvailable);
    EXPECT_EQ(await(controller.bringToLife()),
              QStringLiteral("Bring to Life isn't available just yet."));
    EXPECT_TRUE(controller.manifests().isEmpty());
}

class LivingControllerTest : public TestHomeTest
{
protected:
    LivingControllerTest()
    {
        World fjord;
        fjord.id = QStringLiteral("W1");
        fjord.name = QStringLiteral("Misty Fjord");
        fjord.recipeID = QString(64, u'1');
        fjord.artID = kFjordArtID;
        m_source.world = fjord;
        storeLivingTestPainting(m_art, kFjordArtID);
        m_wallpapers = std::make_unique<WallpaperImageCache>(
            std::make_shared<FlatWallpaperRenderer>());
        m_controller.setParts(parts());
    }

    LivingWorldsController::Parts parts()
    {
        LivingWorldsController::Parts made;
        made.source = &m_source;
        made.store = LivingWorldStore(root(), &m_notifications);
        made.maker = LivingWorldMaker{m_director, m_video, *made.store, m_art, &m_clock};
        made.credits = &m_credits;
        made.settings = &m_settings;
        made.notifier = &m_notifier;
        made.prompter = &m_prompter;
        made.sleeper = &m_sleeper;
        made.wallpapers = m_wallpapers.get();
        made.power = &m_power;
        made.videoAvailable = [this] { return m_videoAvailable; };
        return made;
    }
    QString root() const { return m_home.dataHome() + QStringLiteral("/worlds"); }
    QString livingFile(const QString &name) const
    {
        return root() + QStringLiteral("/W1/living/") + name;
    }
    const World &fjord() const { return *m_source.world; }

    FakeClock m_clock{QDateTime(QDate(2026, 11, 30), QTime(12, 0))};
    Preferences m_defaults;
    LivingCredits m_credits{m_defaults, m_clock};
    LivingWorldSettings m_settings{m_defaults};
    AppNotifications m_notifications;
    ArtCache m_art{m_home.cacheHome() + QStringLiteral("/art")};
    FakeLivingWorldSource m_source;
    FakeLivingNotifier m_notifier;
    ScriptedLivingPrompter m_prompter;
    FakeSleeper m_sleeper;
    FakeLivingSignals m_signals;
    LivingPowerMonitor m_power{m_signals};
    std::shared_ptr<FakeMotionDirector> m_director = std::make_shared<FakeMotionDirector>();
    std::shared_ptr<FakeVideoGenerating> m_video = std::make_shared<FakeVideoGenerating>();
    std::unique_ptr<WallpaperImageCache> m_wallpapers;
    bool m_videoAvailable = true;
    LivingWorldsController m_controller;
};

TEST_F(LivingControllerTest, QuotesTheShownWorldFirstMatchFirst)
{
    m_credits.recordSpending(1.25);
    EXPECT_EQ(std::get<LivingQuote>(m_controller.quote()),
              (LivingQuote{QStringLiteral("Misty Fjord"), 0.5, false, 1.25}));
    EXPECT_TRUE(m_controller.canOfferBringToLife());

    m_videoAvailable = false;
    EXPECT_EQ(std::get<LivingUnavailable>(m_controller.quote()).message(),
              QStringLiteral("Bring to Life isn't available just yet."));
    EXPECT_FALSE(m_controller.canOfferBringToLife());
    QMenu menu;
    LivingMenuItems(m_controller).addTo(menu);
    EXPECT_FALSE(menuEntry(menu, QStringLiteral("Bring to Life\u2026")));

    m_source.painted = false;
    EXPECT_EQ(std::get<LivingUnavailable>(m_controller.quote()).reason,
              LivingUnavailable::Reason::NotPainted);
    m_source.painted = true;
    m_source.world.reset();
    EXPECT_EQ(std::get<LivingUnavailable>(m_controller.quote()).reason,
              LivingUnavailable::Reason::NotAvailable);
}

TEST_F(LivingControllerTest, ARunMakesTheWorldLivingAndAReRunIsFree)
{
    QSignalSpy revisions(&m_controller, &LivingWorldsController::revisionChanged);
    EXPECT_EQ(await(m_controller.startRun(std::nullopt)),
              QStringLiteral("\u201CMisty Fjord\u201D is alive."));
    EXPECT_TRUE(QFile::exists(livingFile(QStringLiteral("source.mp4"))));
    EXPECT_TRUE(QFile::exists(livingFile(QStringLiteral("manifest.json"))));
    EXPECT_DOUBLE_EQ(m_credits.spentThisMonthUSD(), 0.5);
    EXPECT_EQ(m_notifier.names, QStringList{QStringLiteral("Misty Fjord")});
    EXPECT_EQ(revisions.count(), 1);
    ASSERT_TRUE(m_controller.currentManifest());
    EXPECT_EQ(m_controller.run()->status, LivingRun::Status::Ended);
    EXPECT_TRUE(m_controller.run()->succeeded);

    EXPECT_TRUE(std::get<LivingQuote>(m_controller.quote()).isCached);
    m_controller.setLiving(fjord(), false);
    EXPECT_EQ(await(m_controller.bringToLife()),
              QStringLiteral("\u201CMisty Fjord\u201D is alive again."));
    EXPECT_TRUE(m_controller.currentManifest()->isEnabled);
    EXPECT_EQ(m_video->calls.size(), 1);
    EXPECT_TRUE(m_prompter.requests.isEmpty());
    EXPECT_DOUBLE_EQ(m_credits.spentThisMonthUSD(), 0.5);
}

TEST_F(LivingControllerTest, FailedRunsRecordOnlyWhatWasSpent)
{
    m_video->answer = LivingVideoError::unavailable();
    EXPECT_EQ(await(m_controller.startRun(std::nullopt)),
              QStringLiteral("Bring to Life isn't available just yet."));
    EXPECT_FALSE(m_defaults.contains(QStringLiteral("livingWorlds.creditsSpentUSD")));
    EXPECT_FALSE(QDir(root() + QStringLiteral("/W1/living")).exists());
    EXPECT_FALSE(m_controller.run()->succeeded);

    m_video->answer = QByteArray("\0\0\0\x18moovmp42", 12);
    EXPECT_EQ(await(m_controller.startRun(std::nullopt)),
              QStringLiteral("The clip didn't come out right. Try again later."));
    EXPECT_DOUBLE_EQ(m_credits.spentThisMonthUSD(), 0.5);
    EXPECT_FALSE(QDir(root() + QStringLiteral("/W1/living")).exists());
    EXPECT_TRUE(m_notifier.names.isEmpty());
}

TEST_F(LivingControllerTest, AsksBeforeSpendingUnlessToldNotTo)
{
    m_prompter.reply = {false, false};
    EXPECT_EQ(await(m_controller.bringToLife()), std::nullopt);
    EXPECT_TRUE(m_video->calls.isEmpty());
    ASSERT_EQ(m_prompter.requests.size(), 1);
    EXPECT_EQ(
        m_prompter.requests.first().title,
        QStringLiteral("Bring Misty Fjord to life? About $0.50 \u00B7 $0.00 spent this month."));
    EXPECT_EQ(m_prompter.requests.first().confirmTitle, QStringLiteral("Bring to Life"));
    EXPECT_EQ(m_prompter.requests.first().cancelTitle, QStringLiteral("Not Now"));
    EXPECT_TRUE(m_prompter.offeredDontAskAgain);

    m_prompter.reply = {true, true};
    EXPECT_EQ(await(m_controller.bringToLife()),
              QStringLiteral("\u201CMisty Fjord\u201D is alive."));
    EXPECT_TRUE(m_defaults.boolValue(QStringLiteral("livingWorlds.skipCostQuestion")));
    EXPECT_FALSE(m_settings.asksBeforeSpending());
}

TEST_F(LivingControllerTest, TheLivingChoiceAndFocusFollowTheStoredManifest)
{
    writeFile(livingFile(QStringLiteral("manifest.json")),
              R"({"artID":"a1","isEnabled":true,"zz":7,"focus":[[0.1,0.2],[0.5,0.4]]})");
    m_controller.reloadManifests();
    ASSERT_TRUE(m_controller.manifests().contains(QStringLiteral("W1")));
    EXPECT_EQ(m_wallpapers->artFocus().value(QStringLiteral("a1")), QRectF(0.1, 0.2, 0.5, 0.4));
    World a2 = fjord();
    a2.artID = QStringLiteral("a2");
    EXPECT_FALSE(m_controller.manifestForWorld(a2));
    World a1 = fjord();
    a1.artID = QStringLiteral("a1");
    EXPECT_TRUE(m_controller.manifestForWorld(a1));

    QSignalSpy saved(&m_notifications, &AppNotifications::artSaved);
    m_controller.setLiving(a2, false);
    EXPECT_EQ(
        readFile(livingFile(QStringLiteral("manifest.json"))),
        QByteArray(R"({"artID":"a1","focus":[[0.1,0.2],[0.5,0.4]],"isEnabled":false,"zz":7})"));
    EXPECT_EQ(saved.count(), 1);

    QDir(root() + QStringLiteral("/W1")).removeRecursively();
    m_controller.reloadManifests();
    EXPECT_TRUE(m_controller.manifests().isEmpty());
    EXPECT_FALSE(m_wallpapers->artFocus().contains(QStringLiteral("a1")));
}

TEST_F(LivingControllerTest, TheOfferComesAfterTheDelayAndLeavesAfterItsTime)
{
    m_sleeper.setHolding(true);
    m_controller.worldRevealed(QStringLiteral("W1"));
    m_sleeper.advance(1999ms);
    EXPECT_FALSE(m_controller.offer());
    m_sleeper.advance(1ms);
    EXPECT_EQ(m_controller.offer(), LivingOffer{QStringLiteral("W1")});
    m_sleeper.advance(29999ms);
    EXPECT_TRUE(m_controller.offer());
    m_sleeper.advance(1ms);
    EXPECT_FALSE(m_controller.offer());

    // Another world shown before the delay ends: the first one's offer never comes.
    m_controller.worldRevealed(QStringLiteral("W1"));
    m_sleeper.advance(1000ms);
    m_controller.worldRevealed(QStringLiteral("W2"));
    m_sleeper.advance(5000ms);
    EXPECT_FALSE(m_controller.offer());
}

TEST_F(LivingControllerTest, PausingAllStoresTheChoiceAndRefreshes)
{
    QSignalSpy revisions(&m_controller, &LivingWorldsController::revisionChanged);
    m_controller.setPausesAll(true);
    EXPECT_TRUE(m_defaults.boolValue(QStringLiteral("livingWorlds.pauseAll")));
    EXPECT_EQ(revisions.count(), 1);
}

// A player that only remembers what it was told.
class FakeClipPlayer final : public LivingClipPlaying
{
public:
    void setClip(const QString &path) override { clip = path; }
    void play() override { playing = true; }
    void pause() override { playing = false; }
    bool isPlaying() const override { return playing; }
    QImage currentFrame() const override { return frame; }
    QImage firstFrame() const override { return frame; }
    double positionSeconds() const override { return 0; }
    double durationSeconds() const override { return 0; }

    QString clip;
    bool playing = false;
    QImage frame;
};

TEST_F(LivingControllerTest, DisplaysShareOnePlayerReleasedWhenStill)
{
    ASSERT_EQ(await(m_controller.startRun(std::nullopt)),
              QStringLiteral("\u201CMisty Fjord\u201D is alive."));
    int made = 0;
    LivingPlayerPool pool([&made] {
        ++made;
        return std::make_unique<FakeClipPlayer>();
    });
    const LivingLayout layout{QSizeF(1440, 900), {}, {}};
    LivingWallpaperLayer primary(m_controller, pool, layout);
    LivingWallpaperLayer secondary(m_controller, pool, layout);
    EXPECT_TRUE(primary.isPlaying());
    EXPECT_TRUE(secondary.isPlaying());
    EXPECT_EQ(pool.playerCount(), 1);
    EXPECT_EQ(made, 1);

    LivingSignalsReading battery;
    battery.isOnBattery = true;
    m_signals.setReading(battery);
    m_power.refresh();
    EXPECT_EQ(pool.playerCount(), 0);
    EXPECT_FALSE(primary.isPlaying());

    m_settings.setPlaysOnBattery(true);
    m_controller.refreshLiving();
    EXPECT_EQ(pool.playerCount(), 1);

    m_controller.setPausesAll(true);
    EXPECT_EQ(pool.playerCount(), 0);
    EXPECT_FALSE(secondary.isPlaying());
    m_controller.setPausesAll(false);

    secondary.setCoveredFraction(0.95);
    EXPECT_FALSE(secondary.isPlaying());
    EXPECT_TRUE(primary.isPlaying());
    m_controller.setCurrentWorldLiving(false);
    EXPECT_EQ(pool.playerCount(), 0);
}

TEST_F(LivingControllerTest, MenuOffersTheRunThenTheLivingChoices)
{
    LivingMenuItems items(m_controller);
    {
        QMenu menu;
        items.addTo(menu);
        EXPECT_EQ(menuTitles(menu), (QStringList{QStringLiteral("Bring to Life\u2026"),
                                                 QStringLiteral("Pause All Animation")}));
    }
    ASSERT_EQ(await(m_controller.startRun(std::nullopt)),
              QStringLiteral("\u201CMisty Fjord\u201D is alive."));
    QMenu menu;
    items.addTo(menu);
    EXPECT_EQ(menuTitles(menu), (QStringList{QStringLiteral("Animated  Ctrl+Alt+A"),
                                             QStringLiteral("Pause All Animation")}));
    QAction *animated = menuEntry(menu, QStringLiteral("Animated  Ctrl+Alt+A"));
    EXPECT_TRUE(animated->isChecked());
    animated->trigger();
    EXPECT_FALSE(m_controller.currentManifest()->isEnabled);
    items.toggleAnimation();
    EXPECT_TRUE(m_controller.currentManifest()->isEnabled);

    menuEntry(menu, QStringLiteral("Pause All Animation"))->trigger();
    EXPECT_TRUE(m_defaults.boolValue(QStringLiteral("livingWorlds.pauseAll")));
}

TEST_F(LivingControllerTest, TheCardToggleSwitchesAndTellsItsState)
{
    ASSERT_EQ(await(m_controller.startRun(std::nullopt)),
              QStringLiteral("\u201CMisty Fjord\u201D is alive."));
    LivingCardToggle toggle(m_controller, fjord(), true);
    EXPECT_EQ(toggle.size(), QSize(22, 22));
    EXPECT_EQ(toggle.toolTip(), QStringLiteral("This world moves. Click to show the still."));
    toggle.click();
    EXPECT_FALSE(m_controller.currentManifest()->isEnabled);
    toggle.setAnimated(false);
    EXPECT_EQ(toggle.accessibleName(),
              QStringLiteral("Living world, showing the still. Click to animate."));
    toggle.click();
    EXPECT_TRUE(m_controller.currentManifest()->isEnabled);
}

TEST_F(LivingControllerTest, TheProgressPillFollowsTheRun)
{
    EXPECT_EQ(LivingProgressPanel::progressAt(0), 0);
    EXPECT_EQ(LivingProgressPanel::progressAt(37.5), 0.5);
    EXPECT_EQ(LivingProgressPanel::progressAt(300), 0.95);

    LivingProgressPanel pill(m_controller, [] { return DesktopStyle::standard(); });
    QStringList shown;
    std::optional<double> barWhileWorking;
    QObject::connect(&m_controller, &LivingWorldsController::runChanged, &pill, [&] {
        shown.append(pill.text());
        if (m_controller.isMaking())
            barWhileWorking = pill.progress();
    });
    ASSERT_EQ(await(m_controller.startRun(std::nullopt)),
              QStringLiteral("\u201CMisty Fjord\u201D is alive."));
    EXPECT_EQ(shown, (QStringList{QStringLiteral("Bringing \u201CMisty Fjord\u201D to life\u2026"),
                                  QStringLiteral("\u201CMisty Fjord\u201D is alive.")}));
    ASSERT_TRUE(barWhileWorking);
    EXPECT_LT(*barWhileWorking, 0.05);
    EXPECT_TRUE(pill.isShown());
    EXPECT_FALSE(pill.progress());
}

TEST(LivingShimmer, SweepsABandOrHoldsAStillVeil)
{
    const auto renderShimmer = [](LivingShimmer &shimmer) {
        shimmer.resize(400, 300);
        QImage image(400, 300, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        shimmer.render(&image, {}, {}, QWidget::DrawChildren);
        return image;
    };
    LivingShimmer veil(true);
    const QImage still = renderShimmer(veil);
    EXPECT_EQ(still.pixelColor(10, 10), still.pixelColor(390, 290));
    EXPECT_NEAR(still.pixelColor(200, 150).redF(), 0.06, 0.01);

    LivingShimmer band(false);
    EXPECT_EQ(band.phase(), 0);
    EXPECT_EQ(renderShimmer(band).pixelColor(200, 150), QColor(Qt::black));
    band.setPhase(0.5);
    const QImage middle = renderShimmer(band);
    EXPECT_NEAR(middle.pixelColor(200, 150).redF(), 0.10, 0.01);
    EXPECT_EQ(middle.pixelColor(0, 0), QColor(Qt::black));
}

} // namespace
} // namespace brivel::test
