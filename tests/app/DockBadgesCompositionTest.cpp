// SPDX-License-Identifier: MIT
#include "app/AppComposition.h"
#include "CompositionFixture.h"

#include "dock/shelf/DockBadgeArt.h"
#include "library/LibraryPlacement.h"
#include "library/LibraryUI.h"
#include "dock/shelf/DockBadgeBoard.h"
#include "dock/shelf/LauncherEntryBadges.h"
#include "engine/theme/ThemeController.h"
#include "foundation/AppFolders.h"
#include "living/LivingPowerMonitor.h"
#include "living/LivingWorldsController.h"
#include "look/AppearanceSettings.h"
#include "symbols/AppSymbolCoordinator.h"

#include "support/Await.h"
#include "support/FakeImageGenerator.h"

#include <QDBusConnection>
#include <QDir>
#include <QImage>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace brivel {
namespace {

class DockBadgesTest : public CompositionTest
{
protected:
    void SetUp() override
    {
        CompositionTest::SetUp();
        m_core = AppComposition::makeCore(host());
        m_wish = AppComposition::makeWishSession(host(), m_core);
    }

    // The reader's poll would otherwise run its rounds back to back: its pauses are held.
    DockBadgeBoard *badges()
    {
        m_sleeper->setHolding(true);
        return AppComposition::makeDockBadges(host(), *m_core.themes, m_generator, m_wish.living,
                                              QDBusConnection(u"dock-badges-no-bus"_s));
    }

    AppComposition::Core m_core;
    AppComposition::WishSessionParts m_wish;
    std::shared_ptr<test::FakeImageGenerator> m_generator =
        std::make_shared<test::FakeImageGenerator>();
};

TEST_F(DockBadgesTest, WithoutCustomizationEveryBadgeShowsAndHops)
{
    delete m_core.themes->customization();
    ASSERT_FALSE(m_core.themes->customization());
    DockBadgeBoard *board = badges();
    EXPECT_EQ(board->parent(), &host());
    EXPECT_TRUE(board->showsBadge(u"org.example.Mail"_s));
    EXPECT_TRUE(board->hopsForAttention());
    EXPECT_TRUE(qobject_cast<LauncherEntryBadges *>(board->reader()));
}

TEST_F(DockBadgesTest, TheShownWorldsOptionsDecideWhichBadgesShowAndHop)
{
    AppearanceSettings *settings = AppComposition::wireCustomization(host(), *m_core.themes,
                                                                     nullptr, m_core.extras);
    test::await(m_core.themes->reapplyCurrentLook());
    ASSERT_TRUE(m_core.themes->shownRecipeID());
    DockBadgeBoard *board = badges();
    const QString world = *m_core.themes->shownRecipeID();
    const QString mail = u"org.example.Mail"_s;

    EXPECT_TRUE(board->showsBadge(mail)) << "the default";
    struct Case
    {
        const char *value;
        bool shows;
    };
    for (const Case &c :
         {Case{"yes", false}, Case{"false", false}, Case{"TRUE", false}, Case{"true", true}}) {
        SCOPED_TRACE(c.value);
        settings->setOverride(AppearanceOption::DockBadges, QString::fromLatin1(c.value), world,
                              mail);
        EXPECT_EQ(board->showsBadge(mail), c.shows);
        EXPECT_TRUE(board->showsBadge(u"org.example.Notes"_s)) << "another item keeps the default";
    }

    EXPECT_TRUE(board->hopsForAttention());
    settings->setOverride(AppearanceOption::BadgeHop, u"false"_s, world);
    EXPECT_FALSE(board->hopsForAttention());
    settings->setOverride(AppearanceOption::BadgeHop, u"true"_s, world);
    EXPECT_TRUE(board->hopsForAttention());

    delete m_core.themes;
    m_core.themes = nullptr;
    EXPECT_TRUE(board->showsBadge(mail)) << "the engine is gone";
    EXPECT_TRUE(board->hopsForAttention());
}

TEST_F(DockBadgesTest, ABadgeArtChangeReadsTheMedallionAgainForTheSameWorld)
{
    AppSymbolWorld world;
    world.recipeID = QString(64, QLatin1Char('a'));
    world.name = u"Orchard"_s;
    test::await(host().areas().appSymbols->switchWorld(world));
    DockBadgeBoard *board = badges();

    const QString folder = QDir(appSupportFolder()).filePath(u"badges"_s);
    ASSERT_EQ(DockBadgeArt::defaultFolder(), folder);
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString file = folder + u"/"_s + world.recipeID + u".png"_s;
    const auto store = [&file](const QColor &color) {
        QImage image(24, 24, QImage::Format_RGBA8888_Premultiplied);
        image.fill(color);
        return image.save(file);
    };
    const auto shown = [board] {
        return board->paintedBadge() ? board->paintedBadge()->image().pixelColor(12, 12) : QColor();
    };

    ASSERT_TRUE(store(Qt::red));
    board->update({}); // after every refresh the artist looks again
    EXPECT_EQ(shown(), QColor(Qt::red));

    ASSERT_TRUE(store(Qt::blue)); // replaced from the art library
    board->update({});
    EXPECT_EQ(shown(), QColor(Qt::red)) << "the same world is not read again by itself";
    LibraryUI *library = AppComposition::makeLibrary(host(), *m_core.themes, nullptr, nullptr);
    Q_EMIT library->placement()->badgeArtChanged();
    EXPECT_EQ(shown(), QColor(Qt::blue));
    EXPECT_TRUE(m_generator->requests.isEmpty()) << "a medallion was there: nothing is painted";
}

TEST_F(DockBadgesTest, TheReadersPowerFollowsTheLivingWorldsWhileTheyExist)
{
    LivingSignalsReading reading;
    reading.isOnBattery = true;
    reading.areDisplaysAsleep = true;
    m_signals->setReading(reading);
    host().power().refresh();

    const auto *reader = qobject_cast<LauncherEntryBadges *>(badges()->reader());
    ASSERT_TRUE(reader && reader->power());
    EXPECT_EQ(reader->power()(), (LauncherEntryBadges::PowerState{true, false, true}));

    delete m_wish.living;
    m_wish.living = nullptr;
    EXPECT_EQ(reader->power()(), LauncherEntryBadges::PowerState{}) << "gone: all false";
}

} // namespace
} // namespace brivel
