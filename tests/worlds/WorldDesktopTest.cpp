// SPDX-License-Identifier: MIT
#include "worlds/WorldDesktop.h"

#include "look/DesktopAppearance.h"
#include "foundation/Preferences.h"
#include "worlds/FirstRun.h"
#include "recipe/WorldApplyOutcome.h"

#include "worlds/WorldEngineFixture.h"

#include <gtest/gtest.h>

namespace brivel {
namespace {

class WorldDesktopTest : public test::WorldEngineTest
{
protected:
    WorldDesktopTest() { m_desktop.install(&engine()); }

    /// The engine presents a world with (or without) painted art.
    void present(const std::optional<QString> &worldID, bool painted)
    {
        DesktopStyle style = engine().appearance()->style();
        style.worldID = worldID;
        style.artwork = painted ? themeArtwork(QString(64, u'a')) : nullptr;
        engine().appearance()->setStyle(style);
        Q_EMIT engine().desktopCue();
        Q_EMIT engine().worldPresented();
    }

    Preferences m_defaults{m_home.root() + QStringLiteral("/defaults.json")};
    FirstRun m_firstRun{&m_defaults, false};
    bool m_showChanges = true;
    bool m_dockWasOff = true;
    QList<std::pair<QString, bool>> m_shown;
    QStringList m_docks;
    QStringList m_toasts;
    WorldDesktop m_desktop{&m_firstRun,
                           {[this](const QString &id, bool isExplicit) {
                                m_shown.append({id, isExplicit});
                                return m_showChanges;
                            },
                            [this](const QString &id) {
                                m_docks.append(id);
                                return std::exchange(m_dockWasOff, false);
                            },
                            [this](const QString &text) { m_toasts.append(text); }}};
};

TEST_F(WorldDesktopTest, TheFirstPaintedWorldTurnsTheDockOnWithOneNotice)
{
    int earlier = 0;
    QObject::connect(&engine(), &ThemeController::desktopCue, [&earlier] { ++earlier; });

    engine().setExplicitApplyPending(true);
    present(QStringLiteral("W"), false);
    EXPECT_TRUE(engine().explicitApplyPending());
    EXPECT_TRUE(m_shown.isEmpty());
    EXPECT_FALSE(m_firstRun.hasWorld());

    present(QStringLiteral("W"), true);
    EXPECT_EQ(earlier, 2);
    EXPECT_FALSE(engine().explicitApplyPending());
    EXPECT_EQ(m_shown, (QList<std::pair<QString, bool>>{{QStringLiteral("W"), true}}));
    EXPECT_EQ(m_docks, QStringList{QStringLiteral("W")});
    EXPECT_EQ(m_toasts, QStringList{QStringLiteral(
                            "Your Dock is painted. Press Ctrl+Alt+D to switch back anytime.")});
    EXPECT_TRUE(m_defaults.boolValue(QStringLiteral("firstRun.worldApplied")));

    present(QStringLiteral("W"), true);
    EXPECT_EQ(m_toasts.size(), 1);
}

TEST_F(WorldDesktopTest, AnUnchangedDesktopAsksNoDockButStillMarksTheFirstWorld)
{
    m_showChanges = false;
    present(QStringLiteral("W"), true);
    EXPECT_EQ(m_shown.size(), 1);
    EXPECT_TRUE(m_docks.isEmpty());
    EXPECT_TRUE(m_toasts.isEmpty());
    EXPECT_TRUE(m_firstRun.hasWorld());
    EXPECT_TRUE(m_defaults.boolValue(QStringLiteral("firstRun.worldApplied")));

    present(std::nullopt, true);
    EXPECT_EQ(m_shown.size(), 1);
}

TEST(WorldApplyOutcome, DiffersByCachedPainting)
{
    EXPECT_NE(WorldApplyOutcome::applied(QStringLiteral("N"), true),
              WorldApplyOutcome::applied(QStringLiteral("N"), false));
    EXPECT_EQ(WorldApplyOutcome::notFound(), WorldApplyOutcome::notFound());
}

} // namespace
} // namespace brivel
