// SPDX-License-Identifier: MIT
#include "desktop/layer/ShowDesktopTriggers.h"

#include "platform/preferences/FakePreferenceDomains.h"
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

QVariantMap showDesktopEntry(const QVariant &enabled, const QVariant &parameters)
{
    QVariantMap entry;
    if (enabled.isValid())
        entry.insert(QStringLiteral("enabled"), enabled);
    if (parameters.isValid())
        entry.insert(QStringLiteral("value"),
                     QVariantMap{{QStringLiteral("parameters"), parameters}});
    return {{QStringLiteral("36"), entry}};
}

QVariantList integers(std::initializer_list<qint64> values)
{
    QVariantList list;
    for (qint64 value : values)
        list.append(value);
    return list;
}

class ShowDesktopChainTest : public ::testing::Test
{
protected:
    ShowDesktopChain makeChain(std::optional<QVariantMap> hotKeys = std::nullopt)
    {
        std::vector<std::unique_ptr<ShowDesktopTriggering>> triggers;
        triggers.push_back(std::make_unique<WindowManagerShowDesktop>(m_mode));
        triggers.push_back(
            std::make_unique<ShortcutShowDesktop>(m_poster, [hotKeys] { return hotKeys; }));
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
    ShowDesktopChain chain = makeChain(showDesktopEntry(false, integers({65535, 103, 0x800000})));
    ShowDesktopTriggering *used = chain.showDesktop();
    ASSERT_NE(used, nullptr);
    EXPECT_EQ(used->name(), QStringLiteral("hiding other apps"));
    EXPECT_TRUE(m_poster->posts.isEmpty());
}

TEST_F(ShowDesktopChainTest, LeavingEndsEveryRevealInForceAndLogsOnlyThen)
{
    ShowDesktopChain chain = makeChain(showDesktopEntry(false, integers({65535, 103, 0x800000})));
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

TEST_F(ShowDesktopChainTest, MissingHotKeysPressTheDefaultShortcut)
{
    ShowDesktopChain chain = makeChain();
    chain.showDesktop();
    EXPECT_EQ(m_poster->posts, (QList<KeyPress>{KeyPress{103, 0x800000}}));
}

TEST(ShortcutShowDesktop, ReadsTheShowDesktopEntry)
{
    const KeyPress fallback = ShortcutShowDesktop::defaultShortcut();
    struct Case
    {
        const char *name;
        std::optional<QVariantMap> hotKeys;
        std::optional<KeyPress> expected;
    };
    const Case cases[] = {
        {"no hot keys", std::nullopt, fallback},
        {"no entry 36", QVariantMap{{QStringLiteral("37"), QVariantMap{}}}, fallback},
        {"entry not a dictionary", QVariantMap{{QStringLiteral("36"), QStringLiteral("F11")}},
         fallback},
        {"switched off", showDesktopEntry(false, integers({100, 2, 0x100000})), std::nullopt},
        {"switched off as a number", showDesktopEntry(0, integers({100, 2, 0x100000})),
         std::nullopt},
        {"no value", showDesktopEntry(true, {}), fallback},
        {"parameters not a list", showDesktopEntry(true, QStringLiteral("2")), fallback},
        {"parameters not integers",
         showDesktopEntry(true, QVariantList{100, QStringLiteral("2"), 0}), fallback},
        {"two parameters", showDesktopEntry(true, integers({100, 2})), fallback},
        {"user's shortcut", showDesktopEntry(true, integers({100, 2, 0x100000})),
         KeyPress{2, 0x100000}},
        {"enabled absent", showDesktopEntry({}, integers({65535, 0, 0})), KeyPress{0, 0}},
        {"no key assigned", showDesktopEntry(true, integers({65535, 65535, 0})), std::nullopt},
        {"negative key", showDesktopEntry(true, integers({65535, -1, 0})), std::nullopt},
        {"key too large", showDesktopEntry(true, integers({65535, 65536, 0})), std::nullopt},
        {"negative flags", showDesktopEntry(true, integers({65535, 2, -1})), std::nullopt},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ShortcutShowDesktop::readShortcut(c.hotKeys), c.expected);
    }
}

TEST(ShortcutShowDesktop, ReadsTheUsersHotKeysFromTheirDomain)
{
    FakePreferenceDomains domains;
    const QString domain = QStringLiteral("com.apple.symbolichotkeys");
    const QString key = QStringLiteral("AppleSymbolicHotKeys");
    EXPECT_EQ(ShortcutShowDesktop::symbolicHotKeys(domains), std::nullopt);
    domains.seed(domain, key, QStringLiteral("not a dictionary"));
    EXPECT_EQ(ShortcutShowDesktop::symbolicHotKeys(domains), std::nullopt);
    const QVariantMap hotKeys = showDesktopEntry(true, integers({100, 2, 0x100000}));
    domains.seed(domain, key, hotKeys);
    EXPECT_EQ(ShortcutShowDesktop::symbolicHotKeys(domains), hotKeys);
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
    const QVariantMap userHotKeys = showDesktopEntry(true, integers({100, 2, 0x100000}));
    const struct
    {
        const char *name;
        std::optional<HostShortcut> desktop;
        std::optional<KeyPress> press;
    } cases[] = {
        {"no desktop keeps one: the stand-in's entry", std::nullopt, KeyPress{2, 0x100000}},
        {"the desktop's binding, not the stand-in's", desktop({QStringLiteral("<Primary><Alt>d")}),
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
        EXPECT_EQ(ShortcutShowDesktop::shortcutFor(c.desktop, userHotKeys), c.press);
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
    FakePreferenceDomains domains;
    const std::unique_ptr<ShowDesktopChain> chain = makeShowDesktopChain(domains);
    QStringList names;
    for (const auto &trigger : chain->triggers())
        names.append(trigger->name());
    EXPECT_EQ(names, (QStringList{QStringLiteral("the window manager"),
                                  QStringLiteral("the Show Desktop shortcut"),
                                  QStringLiteral("hiding other apps")}));
}

} // namespace
} // namespace brivel
