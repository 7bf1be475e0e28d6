// SPDX-License-Identifier: MIT
#include "shortcuts/X11HotKeyRegistrar.h"
#include "shortcuts/DesktopShortcuts.h"
#include "shortcuts/GlobalHotKey.h"
#include "foundation/Preferences.h"
#include "platform/x11/X11KeyGrabber.h"
#include "support/FakeHostSettings.h"
#include "support/TestHome.h"

#include <QGuiApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
// Xlib last: its macros clash with the headers above.
#include "support/X11OtherClient.h"

namespace brivel {
namespace {

constexpr quint16 kControlAlt = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1;

// Each test holds combinations no other test, the app and the window manager use: a grab given up
// by an earlier test's process is released only when the server gets round to its closed
// connection, which may be after the next test has started.
HotKeyAction onKey(HotKeyAction action, quint32 macKeyCode, const QString &label)
{
    action.defaultShortcut = {macKeyCode, HotKeyShortcut::controlKey | HotKeyShortcut::optionKey,
                              label};
    return action;
}

// Runs on the X server scripts/test provides (Xvfb with openbox), on Qt's xcb platform.
class X11HotKeysTest : public test::TestHomeTest
{
protected:
    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY")
            || QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "no X display";
        ASSERT_TRUE(m_other.isOpen());
    }

    std::unique_ptr<GlobalHotKey> makeHotKey(const HotKeyAction &action, int *presses)
    {
        auto registrar = std::make_unique<X11HotKeyRegistrar>(
            action, [presses] { ++*presses; }, m_desktopShortcuts,
            std::make_unique<X11KeyGrabber>());
        return std::make_unique<GlobalHotKey>(action, HotKeyShortcutStore(m_defaults, action),
                                              std::move(registrar));
    }
    // Lets the app read its X events until `counter` reaches `expected`, then a little longer,
    // so that a second delivery would be seen too.
    static void settle(const int &counter, int expected)
    {
        (void)QTest::qWaitFor([&] { return counter >= expected; }, 5000);
        QTest::qWait(200); // room for a second delivery, which must not come
    }
    void pressControlAlt(KeySym key) { m_other.chord({XK_Control_L, XK_Alt_L, key}); }

    test::X11OtherClient m_other;
    test::FakeHostSettings m_hostSettings; // no desktop of its own runs here
    DesktopShortcuts m_desktopShortcuts{m_hostSettings, {}};
    Preferences m_defaults{m_home.root() + QStringLiteral("/defaults.json")};
};

TEST_F(X11HotKeysTest, APressRunsTheActionOnceWhateverLocksAreOn)
{
    int presses = 0;
    auto hotKey = makeHotKey(onKey(HotKeyAction::wishBar(), 40, QStringLiteral("K")), &presses);
    hotKey->registerShortcut();
    hotKey->registerShortcut(); // gives up its own grab first, so the same one again works
    ASSERT_EQ(hotKey->notice(), std::nullopt);

    const struct
    {
        const char *name;
        QList<KeySym> locks;
    } cases[] = {{"none", {}},
                 {"caps", {XK_Caps_Lock}},
                 {"num", {XK_Num_Lock}},
                 {"both", {XK_Caps_Lock, XK_Num_Lock}}};
    int expected = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (const KeySym lock : c.locks)
            m_other.chord({lock});
        pressControlAlt(XK_k);
        settle(presses, ++expected);
        EXPECT_EQ(presses, expected);
        for (const KeySym lock : c.locks)
            m_other.chord({lock});
    }

    // Held past the auto-repeat delay: still one press.
    m_other.keyDown(XK_Control_L);
    m_other.keyDown(XK_Alt_L);
    m_other.keyDown(XK_k);
    QTest::qWait(1200); // the hold itself: long enough for the server to repeat the key
    m_other.keyUp(XK_k);
    m_other.keyUp(XK_Alt_L);
    m_other.keyUp(XK_Control_L);
    settle(presses, ++expected);
    EXPECT_EQ(presses, expected);

    // Without the modifiers, or with one more, the key is not the shortcut.
    m_other.chord({XK_Control_L, XK_k});
    m_other.chord({XK_Control_L, XK_Alt_L, XK_Shift_L, XK_k});
    QTest::qWait(300); // room for a press, which must not come
    EXPECT_EQ(presses, expected);
}

TEST_F(X11HotKeysTest, ACombinationAnotherClientHoldsIsRefusedWithANotice)
{
    ASSERT_TRUE(m_other.grab(XK_l, kControlAlt));
    int presses = 0;
    auto hotKey = makeHotKey(onKey(HotKeyAction::wishBar(), 37, QStringLiteral("L")), &presses);
    hotKey->registerShortcut();
    EXPECT_EQ(
        hotKey->notice(),
        QStringLiteral(
            "Ctrl+Alt+L is used by another app. Use the pill, or pick a new shortcut in ⚙︎."));

    m_other.ungrab(XK_l, kControlAlt);
    hotKey->registerShortcut();
    EXPECT_EQ(hotKey->notice(), std::nullopt);
}

TEST_F(X11HotKeysTest, EachRegistrarRunsOnlyItsOwnCombination)
{
    int wishPresses = 0;
    int dockPresses = 0;
    auto wish = makeHotKey(onKey(HotKeyAction::wishBar(), 46, QStringLiteral("M")), &wishPresses);
    auto dock = makeHotKey(onKey(HotKeyAction::brivelDock(), 45, QStringLiteral("N")),
                           &dockPresses);
    wish->registerShortcut();
    dock->registerShortcut();
    ASSERT_EQ(dock->notice(), std::nullopt);
    pressControlAlt(XK_n);
    settle(dockPresses, 1);
    EXPECT_EQ(dockPresses, 1);
    EXPECT_EQ(wishPresses, 0);

    // Within the app, too, a combination is held once.
    int otherPresses = 0;
    auto other = makeHotKey(onKey(HotKeyAction::animation(), 32, QStringLiteral("U")),
                            &otherPresses);
    other->setShortcut(wish->shortcut());
    EXPECT_EQ(
        other->notice(),
        QStringLiteral("Ctrl+Alt+M is used by another app. Use the tray icon or the desktop's "
                       "menu, or pick a new shortcut in Settings. Kept Ctrl+Alt+U."));
    pressControlAlt(XK_m);
    settle(wishPresses, 1);
    EXPECT_EQ(wishPresses, 1);
    EXPECT_EQ(otherPresses, 0);
}

TEST_F(X11HotKeysTest, ADestroyedHotKeyGivesItsCombinationBack)
{
    const HotKeyAction action = onKey(HotKeyAction::wishBar(), 38, QStringLiteral("J"));
    int presses = 0;
    // The combination must be free as soon as the hot key is gone, not once the server gets round
    // to it: another program grabbing right away is not refused. The race is narrow, so it is
    // run many times.
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        auto hotKey = makeHotKey(action, &presses);
        hotKey->registerShortcut();
        ASSERT_EQ(hotKey->notice(), std::nullopt);
        hotKey.reset();

        ASSERT_TRUE(m_other.grab(XK_j, kControlAlt));
        m_other.ungrab(XK_j, kControlAlt);
    }
    pressControlAlt(XK_j);
    QTest::qWait(300); // room for a press, which must not come
    EXPECT_EQ(presses, 0);
}

} // namespace
} // namespace brivel
