// SPDX-License-Identifier: MIT
#include "folders/FileManagerIconsPolicy.h"

#include <QStringList>

#include <gtest/gtest.h>

namespace brivel {
namespace {

/// Finder as the policy sees it; hide and restore change the flags as the real controller does.
struct PolicyFileManager
{
    FileManagerIconsPolicy::FileManager seam()
    {
        return {[this] {
                    calls.append(QStringLiteral("hide"));
                    hiddenByUs = true;
                    draws = false;
                },
                [this] {
                    calls.append(QStringLiteral("restore"));
                    hiddenByUs = false;
                    draws = true;
                },
                [this] { return hiddenByUs; }, [this] { return draws; }};
    }
    bool hiddenByUs = false;
    bool draws = true;
    QStringList calls;
};

class FileManagerIconsPolicyTest : public ::testing::Test
{
protected:
    /// Every condition for hiding holds.
    void allHold()
    {
        m_policy.setLayerVisible(true);
        m_policy.setLastRead(DesktopReadOutcome::Read);
        m_policy.setWorldOnScreen(true);
    }

    PolicyFileManager m_fileManager;
    bool m_canRead = true;
    bool m_showsOwn = false;
    int m_readAsks = 0;
    int m_overWorld = 0;
    FileManagerIconsPolicy m_policy{m_fileManager.seam(),
                                    [this] {
                                        ++m_readAsks;
                                        return m_canRead;
                                    },
                                    [this] { return m_showsOwn; }};
};

TEST_F(FileManagerIconsPolicyTest, HidesOnlyWhenEveryConditionHolds)
{
    allHold();
    m_policy.update();
    EXPECT_EQ(m_fileManager.calls, QStringList{QStringLiteral("hide")});
    m_policy.setOnFileManagerIconsOverWorld([this] { ++m_overWorld; });
    m_policy.update();
    EXPECT_EQ(m_overWorld, 0); // hidden: Finder no longer draws

    const struct
    {
        const char *name;
        std::function<void()> spoil;
    } cases[] = {
        {"denied", [this] { m_policy.setLastRead(DesktopReadOutcome::Denied); }},
        {"failed", [this] { m_policy.setLastRead(DesktopReadOutcome::Failed); }},
        {"no world", [this] { m_policy.setWorldOnScreen(false); }},
        {"layer hidden", [this] { m_policy.setLayerVisible(false); }},
        {"folder unreadable", [this] { m_canRead = false; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        allHold();
        m_canRead = true;
        m_policy.update();
        m_fileManager.calls.clear();
        c.spoil();
        m_policy.update();
        EXPECT_EQ(m_fileManager.calls, QStringList{QStringLiteral("restore")});
    }
}

TEST_F(FileManagerIconsPolicyTest, BeforeTheFirstReadFileManagerKeepsItsIcons)
{
    m_fileManager.hiddenByUs = true; // left hidden by an earlier run
    m_fileManager.draws = false;
    m_policy.setLayerVisible(true);
    m_policy.setWorldOnScreen(true);
    m_policy.update();
    EXPECT_EQ(m_fileManager.calls, QStringList{QStringLiteral("restore")});
}

TEST_F(FileManagerIconsPolicyTest, TheUsersOwnIconsAreRestoredAndReportedOverAWorld)
{
    m_fileManager.hiddenByUs = true;
    m_fileManager.draws = false;
    m_showsOwn = true;
    m_policy.setOnFileManagerIconsOverWorld([this] { ++m_overWorld; });
    allHold();
    m_policy.update();
    m_policy.update();
    EXPECT_EQ(m_fileManager.calls, QStringList{QStringLiteral("restore")}); // already restored once
    EXPECT_EQ(m_overWorld, 2);
}

TEST_F(FileManagerIconsPolicyTest,
       FileManagerIconsAreReportedOverAWorldOnlyOnceTheDesktopIsReadOrCannotBe)
{
    // A world shown before the first reading of the Desktop: Finder's icons are about to go.
    m_policy.setOnFileManagerIconsOverWorld([this] { ++m_overWorld; });
    m_policy.setLayerVisible(true);
    m_policy.setWorldOnScreen(true);
    m_policy.update();
    EXPECT_EQ(m_overWorld, 0);
    m_policy.setLastRead(DesktopReadOutcome::Read);
    m_policy.update();
    EXPECT_EQ(m_fileManager.calls, QStringList{QStringLiteral("hide")});
    EXPECT_EQ(m_overWorld, 0);

    // A reading that failed, or a folder the layer may not read, leaves them over the world.
    m_policy.setLastRead(DesktopReadOutcome::Failed);
    m_policy.update();
    EXPECT_EQ(m_overWorld, 1);
    FileManagerIconsPolicy unreadable{m_fileManager.seam(), [] { return false; },
                                      [] { return false; }};
    int told = 0;
    unreadable.setOnFileManagerIconsOverWorld([&told] { ++told; });
    unreadable.setLayerVisible(true);
    unreadable.setWorldOnScreen(true);
    unreadable.update();
    EXPECT_EQ(told, 1);
}

TEST_F(FileManagerIconsPolicyTest,
       IconsOffThoughNotByUsAreGivenBackAndALayerOffScreenIsNotAskedAbout)
{
    m_fileManager.draws = false; // off, but not hidden by us
    m_policy.update();
    EXPECT_EQ(m_fileManager.calls, QStringList{QStringLiteral("restore")});
    EXPECT_EQ(m_readAsks, 0);

    m_fileManager.calls.clear();
    m_policy.update(); // Finder draws and nothing is ours: nothing to do
    EXPECT_TRUE(m_fileManager.calls.isEmpty());
    EXPECT_EQ(m_readAsks, 0);
}

} // namespace
} // namespace brivel
