// SPDX-License-Identifier: MIT
#include "wish/WishBarController.h"

#include "WishBarTestSession.h"
#include "support/Await.h"
#include "shortcuts/GlobalHotKey.h"
#include "ui/DockReservation.h"
#include "wish/WishBarLauncher.h"
#include "wish/WishBarModel.h"
#include "wish/WishBarPanel.h"
#include "wish/WishBarView.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace brivel::test {
namespace {

// Takes every shortcut.
class ControllerTestRegistrar final : public HotKeyRegistering
{
public:
    HotKeyRegistrationResult registerShortcut(const HotKeyShortcut &) override
    {
        return HotKeyRegistrationResult::registered();
    }
    void unregister() override {}
};

class WishBarControllerTest : public ::testing::Test
{
protected:
    QLineEdit *field() { return m_controller.view().field(); }

    WishBarTestSession m_parts;
    DockReservation m_reservation;
    GlobalHotKey m_hotKey{HotKeyAction::wishBar(),
                          HotKeyShortcutStore(m_parts.defaults, HotKeyAction::wishBar()),
                          std::make_unique<ControllerTestRegistrar>()};
    WishBarController m_controller{*m_parts.session, &m_hotKey, m_reservation, m_parts.clock};
};

TEST_F(WishBarControllerTest, KeysInTheFieldReachTheModelAndTheShortcut)
{
    await(m_parts.session->make("a"));
    m_controller.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_controller.panel()));
    EXPECT_EQ(m_parts.session->status().kind(), WishStatus::Kind::Idle); // the reply was cleared
    EXPECT_EQ(m_controller.model().focusRequest(), 1);

    QTest::keyClick(field(), Qt::Key_Up);
    EXPECT_EQ(field()->text(), "a");
    QTest::keyClick(field(), Qt::Key_Z, Qt::ControlModifier);
    const WishStatus nothingToUndo = WishStatus::replied("There's nothing to undo yet.");
    ASSERT_TRUE(QTest::qWaitFor([&] { return m_parts.session->status() == nothingToUndo; }));

    // Escape while recording ends only the recording; the next one closes the Bar.
    m_hotKey.beginRecording();
    QTest::keyClick(field(), Qt::Key_Escape);
    EXPECT_FALSE(m_hotKey.isRecording());
    EXPECT_TRUE(m_controller.isVisible());
    QTest::keyClick(field(), Qt::Key_Escape);
    EXPECT_FALSE(m_controller.isVisible());
    EXPECT_EQ(field()->text(), "a"); // hiding keeps the half-typed wish
}

TEST_F(WishBarControllerTest, RecordingTakesTheNextCombinationAndHidingEndsIt)
{
    m_controller.show();
    m_hotKey.beginRecording();
    QTest::keyClick(field(), Qt::Key_K); // no ⌘, ⌥ or ⌃: not a shortcut, recording goes on
    EXPECT_TRUE(m_hotKey.isRecording());
    QTest::keyClick(field(), Qt::Key_K, Qt::ControlModifier | Qt::AltModifier);
    EXPECT_FALSE(m_hotKey.isRecording());
    EXPECT_EQ(m_hotKey.shortcut().displayString(), "Ctrl+Alt+K");

    m_hotKey.beginRecording();
    m_controller.hide();
    EXPECT_FALSE(m_hotKey.isRecording());
}

TEST_F(WishBarControllerTest, LaunchersToggleAndShowingAgainKeepsARunningPainting)
{
    WishBarLauncher launcher;
    launcher.open(); // no handler yet: nothing happens
    EXPECT_FALSE(m_controller.isVisible());
    launcher.handler = [this] { m_controller.toggle(); };
    launcher.open();
    EXPECT_TRUE(m_controller.isVisible());
    m_parts.session->setStatus(WishStatus::painting("Snow.", m_parts.clock.now()));
    launcher.open();
    EXPECT_FALSE(m_controller.isVisible());
    launcher.open();
    EXPECT_EQ(m_parts.session->status().kind(), WishStatus::Kind::Painting);
    EXPECT_EQ(m_controller.model().focusRequest(), 2);
}

} // namespace
} // namespace brivel::test
