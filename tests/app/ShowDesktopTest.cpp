// SPDX-License-Identifier: MIT
#include "desktop/layer/ShowDesktopTriggers.h"

#include "platform/showdesktop/ShowDesktopWays.h"
#include "support/LogCapture.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

#include <utility>

namespace brivel {
namespace {

using KeyPress = ShortcutShowDesktop::KeyPress;

struct FakeMode final : ShowingDesktopMode
{
    bool answer = false;
    int calls = 0;
    bool showing = false; // the window manager's mode, for leaving it
    int leaves = 0;
    bool toggleShowingDesktop() override { return ++calls, answer; }
    bool leaveShowingDesktop() override { return ++leaves, std::exchange(showing, false); }
};

struct FakePoster final : KeyPressPosting
{
    bool permitted = true;
    bool sends = true;
    QList<KeyPress> posts;
    bool canPost() const override { return permitted; }
    bool post(quint16 keyCode, quint64 modifierFlags) override
    {
        posts.append({keyCode, modifierFlags});
        return sends;
    }
};

struct FakeHiding final : OtherAppsHiding
{
    bool reachable = true;
    int hides = 0;
    int unhides = 0;
    bool hideOtherApplications() override { return ++hides, reachable; }
    void unhideApplications() override { ++unhides; }
};

class ShowDesktopChainTest : public ::testing::Test
{
protected:
    // The desktop's Show Desktop shortcut: Ctrl+Alt+D unless the test names another or none.
    ShowDesktopChain makeChain(std::optional<KeyPress> shortcut = KeyPress{2, 0xC0000})
    {
        std::vector<std::unique_ptr<ShowDesktopTriggering>> triggers;
        triggers.push_back(std::make_unique<WindowManagerShowDesktop>(m_mode));
        triggers.push_back(
            ShortcutShowDesktop::pressing(m_poster, [shortcut] { return shortcut; }));
        auto hide = std::make_unique<HideOthersShowDesktop>(m_hiding);
        m_hide = hide.get();
        triggers.push_back(std::move(hide));
        return ShowDesktopChain(std::move(triggers));
    }

    std::shared_ptr<FakeMode> m_mode = std::make_shared<FakeMode>();
    std::shared_ptr<FakePoster> m_poster = std::make_shared<FakePoster>();
    std::shared_ptr<FakeHiding> m_hiding = std::make_shared<FakeHiding>();
    HideOthersShowDesktop *m_hide = nullptr;
    test::LogCapture m_log;
};

TEST_F(ShowDesktopChainTest, UsesTheFirstWayThatWorksAndLogsIt)
{
    struct Case
    {
        const char *name;
        bool windowManager, permitted, posts, hides;
        const char *expected; // the way's name, or nullptr when none worked
        int hideCalls;
    };
    const Case cases[] = {
        {"window manager", true, true, true, true, "the window manager", 0},
        {"shortcut", false, true, true, true, "the Show Desktop shortcut", 0},
        {"no key presses", false, false, true, true, "hiding other apps", 1},
        {"press not sent", false, true, false, true, "hiding other apps", 1},
        {"none", false, false, false, false, nullptr, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        m_mode = std::make_shared<FakeMode>();
        m_poster = std::make_shared<FakePoster>();
        m_hiding = std::make_shared<FakeHiding>();
        m_mode->answer = c.windowManager;
        m_poster->permitted = c.permitted;
        m_poster->sends = c.posts;
        m_hiding->reachable = c.hides;
        m_log.clear();

        ShowDesktopChain chain = makeChain();
        ShowDesktopTriggering *used = chain.showDesktop();

        EXPECT_EQ(m_mode->calls, 1);
        EXPECT_EQ(m_hiding->hides, c.hideCalls);
        if (c.expected) {
            ASSERT_NE(used, nullptr);
            EXPECT_EQ(used->name(), QString::fromUtf8(c.expected));
            EXPECT_TRUE(
                m_log.contains(QStringLiteral("Show Desktop via ") + QString::fromUtf8(c.expected),
                               QStringLiteral("DesktopLayer")));
        } else {
            EXPECT_EQ(used, nullptr);
            EXPECT_TRUE(m_log.contains(QStringLiteral("No way to show the desktop was available"),
                                       QStringLiteral("DesktopLayer")));
        }
    }
}

TEST_F(ShowDesktopChainTest, ASwitchedOffShortcutFallsToHidingOtherApps)
{
    ShowDesktopChain chain = makeChain(std::nullopt);
    ShowDesktopTriggering *used = chain.showDesktop();
    ASSERT_NE(used, nullptr);
    EXPECT_EQ(used->name(), QStringLiteral("hiding other apps"));
    EXPECT_TRUE(m_poster->posts.isEmpty());
}

TEST_F(ShowDesktopChainTest, LeavingEndsEveryRevealInForceAndLogsOnlyThen)
{
    ShowDesktopChain chain = makeChain(std::nullopt);
    EXPECT_FALSE(chain.leaveReveal()) << "nothing revealed";
    EXPECT_EQ(m_hiding->unhides, 0);
    EXPECT_FALSE(m_log.contains(QStringLiteral("Left the revealed desktop")));

    // The window manager's mode, entered by the user's own key, and the app's hiding at once.
    m_mode->showing = true;
    chain.showDesktop();
    ASSERT_TRUE(m_hide->isRevealed());
    EXPECT_TRUE(chain.leaveReveal());
    EXPECT_FALSE(m_mode->showing);
    EXPECT_FALSE(m_hide->isRevealed());
    EXPECT_EQ(m_hiding->unhides, 1);
    EXPECT_TRUE(m_log.contains(QStringLiteral("Left the revealed desktop"),
                               QStringLiteral("DesktopLayer")));
    // The next reveal starts afresh from the first way.
    EXPECT_EQ(chain.showDesktop()->name(), QStringLiteral("hiding other apps"));
}

// Regression: with no desktop keeping a Show Desktop shortcut, F11 was pressed into whatever
// app had the focus (a browser went full screen).
TEST_F(ShowDesktopChainTest, WithNoDesktopShortcutNoKeyIsPressed)
{
    ShowDesktopChain chain = makeChain(ShortcutShowDesktop::shortcutFor(std::nullopt));
    EXPECT_EQ(chain.showDesktop()->name(), QStringLiteral("hiding other apps"));
    EXPECT_TRUE(m_poster->posts.isEmpty());
}

class HideOthersTest : public ::testing::Test
{
protected:
    std::shared_ptr<FakeHiding> m_hiding = std::make_shared<FakeHiding>();
    HideOthersShowDesktop m_trigger{m_hiding};
};

TEST_F(HideOthersTest, SecondTriggerUnhidesAll)
{
    EXPECT_TRUE(m_trigger.trigger());
    EXPECT_TRUE(m_trigger.isRevealed());
    EXPECT_TRUE(m_trigger.trigger());
    EXPECT_FALSE(m_trigger.isRevealed());
    EXPECT_EQ(m_hiding->hides, 1);
    EXPECT_EQ(m_hiding->unhides, 1);
}

TEST_F(HideOthersTest, AnotherAppBecomingActiveEndsTheReveal)
{
    struct Case
    {
        const char *name;
        qint64 pid;
        bool ends;
    };
    const Case cases[] = {
        {"another app", QCoreApplication::applicationPid() + 1, true},
        {"no app named", 0, true},
        {"this app", QCoreApplication::applicationPid(), false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto hiding = std::make_shared<FakeHiding>();
        HideOthersShowDesktop trigger(hiding);
        ASSERT_TRUE(trigger.trigger());
        Q_EMIT hiding->applicationActivated(c.pid);
        EXPECT_EQ(trigger.isRevealed(), !c.ends);
        EXPECT_EQ(hiding->unhides, c.ends ? 1 : 0);
        // Once ended, later activations are no longer watched.
        Q_EMIT hiding->applicationActivated(c.pid);
        EXPECT_EQ(hiding->unhides, c.ends ? 1 : 0);
    }
}

TEST_F(HideOthersTest, UnreachableWindowsAreNotAReveal)
{
    m_hiding->reachable = false;
    EXPECT_FALSE(m_trigger.trigger());
    EXPECT_FALSE(m_trigger.isRevealed());
    Q_EMIT m_hiding->applicationActivated(0);
    EXPECT_EQ(m_hiding->unhides, 0);
}

TEST(ShortcutShowDesktop, TheDesktopsOwnShortcutIsPressedWhereItKeepsOne)
{
    const auto desktop = [](QStringList accelerators) {
        return std::optional<HostShortcut>(HostShortcut{
            QStringLiteral("GNOME's Show Desktop shortcut"), {}, std::move(accelerators)});
    };
    const struct
    {
        const char *name;
        std::optional<HostShortcut> desktop;
        std::optional<KeyPress> press;
    } cases[] = {
        {"no desktop keeps one: nothing, not a guessed key", std::nullopt, std::nullopt},
        {"the desktop's binding", desktop({QStringLiteral("<Primary><Alt>d")}),
         KeyPress{2, 0xC0000}},
        {"the first binding that can be pressed",
         desktop({QStringLiteral("<Hyper>d"), QStringLiteral("<Super>F11")}),
         KeyPress{103, 0x100000}},
        {"switched off on the desktop: nothing, not the default key", desktop({}), std::nullopt},
        {"only bindings that cannot be sent", desktop({QStringLiteral("XF86Calculator")}),
         std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShortcutShowDesktop::shortcutFor(c.desktop), c.press);
    }

    FakePoster poster;
    auto sharedPoster = std::shared_ptr<FakePoster>(&poster, [](FakePoster *) {});
    auto off = ShortcutShowDesktop::pressing(sharedPoster,
                                             [] { return std::optional<KeyPress>(); });
    EXPECT_FALSE(off->trigger());
    auto on = ShortcutShowDesktop::pressing(sharedPoster, [] {
        return std::optional<KeyPress>(KeyPress{2, 0x40000});
    });
    EXPECT_TRUE(on->trigger());
    EXPECT_EQ(poster.posts, (QList<KeyPress>{KeyPress{2, 0x40000}}));
}

TEST(ShowDesktopChain, TheAppsChainTriesTheWindowManagerThenTheShortcutThenHiding)
{
    const std::unique_ptr<ShowDesktopChain> chain = makeShowDesktopChain();
    QStringList names;
    for (const auto &trigger : chain->triggers())
        names.append(trigger->name());
    EXPECT_EQ(names, (QStringList{QStringLiteral("the window manager"),
                                  QStringLiteral("the Show Desktop shortcut"),
                                  QStringLiteral("hiding other apps")}));
}

} // namespace
} // namespace brivel
