// SPDX-License-Identifier: MIT
#include "worlds/ThemeLivingSource.h"

#include "look/ThemeApplying.h"
#include "worlds/WorldLibrary.h"

#include "support/FakeClock.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

namespace brivel::test {
namespace {

// Only the history matters to the source.
class HistoryOnlyThemes final : public ThemeApplying
{
public:
    const ThemeHistory &history() const override { return shown; }
    bool explicitApplyPending() const override { return false; }
    void setExplicitApplyPending(bool) override {}
    const std::optional<PersonPortrait> &pendingPortrait() const override { return m_portrait; }
    void setPendingPortrait(std::optional<PersonPortrait>) override {}
    QCoro::Task<> stageWorld(ThemeRecipe, std::optional<QString>) override { co_return; }
    QCoro::Task<bool> applyWorld(ThemeRecipe, std::optional<QString>,
                                 std::optional<QString>) override
    {
        co_return false;
    }
    QCoro::Task<bool> undo() override { co_return false; }
    QCoro::Task<bool> redo() override { co_return false; }
    QCoro::Task<bool> reset(std::optional<QString>) override { co_return false; }
    void saveToMyWorlds() override {}
    QCoro::Task<ArtPaintResult> paintCurrentWorld(bool) override
    {
        co_return ArtPaintResult::notNeeded();
    }

    ThemeHistory shown;

private:
    std::optional<PersonPortrait> m_portrait;
};

TEST(ThemeLivingSource, ShowsTheSavedWorldOfTheCurrentEntryAndWhetherItIsPainted)
{
    TestHome home;
    FakeClock clock;
    WorldLibrary library(WorldLibraryStore(home.dataHome() + QStringLiteral("/worlds")),
                         ArtCache(home.cacheHome() + QStringLiteral("/art")), std::nullopt, &clock);
    HistoryOnlyThemes themes;
    ThemeLivingSource source(themes, library);
    EXPECT_FALSE(source.isShownPainted());
    EXPECT_FALSE(source.shownWorld());

    ThemeRecipe painted = ThemeRecipe::defaultRecipe();
    painted.name = QStringLiteral("Misty Fjord");
    painted.art = ThemeArt{};
    themes.shown = ThemeHistory::starting(painted, clock.now());
    EXPECT_FALSE(source.isShownPainted()) << "no painting shown for it yet";
    themes.shown.currentEntry().artID = QString(64, u'a');
    EXPECT_TRUE(source.isShownPainted());
    EXPECT_FALSE(source.shownWorld()) << "not in My Worlds";

    library.record(painted, std::nullopt, QString(64, u'a'));
    ASSERT_TRUE(source.shownWorld());
    EXPECT_EQ(source.shownWorld()->name, QStringLiteral("Misty Fjord"));
}

} // namespace
} // namespace brivel::test
