// SPDX-License-Identifier: MIT
#include "desktop/layer/DesktopDisplays.h"

#include "DesktopLayerFakes.h"
#include "look/DesktopAppearance.h"
#include "desktop/layer/DesktopWindow.h"
#include "desktop/layer/DesktopWindowModel.h"
#include "platform/screens/FakeScreenSource.h"
#include "support/LogCapture.h"

#include <QKeyEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace brivel {
namespace {

const QRectF kLeftFrame(0, 0, 1440, 900);
const QRectF kRightFrame(1440, 0, 1280, 800);

int coordinatorLines(const test::LogCapture &capture, const QString &text)
{
    int count = 0;
    for (const test::LogCapture::Line &line : capture.lines())
        count += line.message == text ? 1 : 0;
    return count;
}

class DesktopDisplaysTest : public ::testing::Test
{
protected:
    DesktopDisplaysTest()
    {
        screens.setScreens(
            {FakeScreenSource::screen(1, kLeftFrame), FakeScreenSource::screen(2, kRightFrame)});
        coordinator.observe();
        coordinator.reconcile();
    }

    /// Sends a key press to `window` and answers whether the desktop took it.
    static bool press(DesktopWindow &window, Qt::Key key, Qt::KeyboardModifiers modifiers,
                      const QString &text = {})
    {
        QKeyEvent event(QEvent::KeyPress, key, modifiers, text);
        QCoreApplication::sendEvent(&window, &event);
        return event.isAccepted();
    }

    DesktopAppearance appearance;
    test::RecordingItemActions actions;
    test::FakeDesktopItemStore store;
    FakeScreenSource screens;
    DesktopDisplays coordinator{screens, coordinatorContext()};

private:
    DesktopLayerContext coordinatorContext()
    {
        DesktopLayerContext context;
        context.appearance = &appearance;
        context.store = store.get();
        context.actions = &actions;
        return context;
    }
};

TEST_F(DesktopDisplaysTest, KeepsOneWindowPerDisplay)
{
    ASSERT_EQ(coordinator.displays(), (QList<quint32>{1, 2}));
    EXPECT_TRUE(coordinator.model(1)->isPrimary());
    EXPECT_FALSE(coordinator.model(2)->isPrimary());
    EXPECT_EQ(coordinator.window(2)->geometry(), kRightFrame.toRect());
    EXPECT_EQ(coordinator.window(1)->level(), DesktopWindow::desktopIconLevel);
    EXPECT_FALSE(coordinator.window(1)->isVisible());

    coordinator.setVisible(true);
    EXPECT_TRUE(coordinator.window(1)->isVisible());
    EXPECT_TRUE(coordinator.window(2)->isVisible());

    test::LogCapture log;
    DesktopWindow *kept = coordinator.window(1);
    screens.setScreens({FakeScreenSource::screen(1, kLeftFrame)});
    EXPECT_EQ(coordinator.displays(), QList<quint32>{1});
    EXPECT_EQ(coordinator.window(1), kept);
    EXPECT_EQ(coordinatorLines(log, QStringLiteral("Removed desktop window for display 2")), 1);

    // Plugged back in: a new window, shown because the layer is.
    screens.setScreens(
        {FakeScreenSource::screen(1, kLeftFrame), FakeScreenSource::screen(2, kRightFrame)});
    ASSERT_TRUE(coordinator.window(2));
    EXPECT_TRUE(coordinator.window(2)->isVisible());

    // A new first screen becomes the primary display.
    log.clear();
    screens.setScreens(
        {FakeScreenSource::screen(2, kRightFrame), FakeScreenSource::screen(1, kLeftFrame)});
    EXPECT_TRUE(coordinator.model(2)->isPrimary());
    EXPECT_FALSE(coordinator.model(1)->isPrimary());
    EXPECT_EQ(coordinatorLines(log, QStringLiteral("Display 2 primary: true")), 1);
    EXPECT_EQ(coordinatorLines(log, QStringLiteral("Display 1 primary: false")), 1);

    screens.setScreens({});
    EXPECT_TRUE(coordinator.displays().isEmpty());
    EXPECT_FALSE(coordinator.primaryGridLayout());
}

TEST_F(DesktopDisplaysTest, FollowsAMovedDisplay)
{
    test::LogCapture log;
    const QRectF moved(0, 0, 1920, 1080);
    screens.setScreens(
        {FakeScreenSource::screen(1, moved), FakeScreenSource::screen(2, kRightFrame)});
    EXPECT_EQ(coordinator.window(1)->geometry(), moved.toRect());
    EXPECT_EQ(coordinator.model(1)->geometry().frame, moved);
    EXPECT_EQ(coordinatorLines(log, QStringLiteral("Display 1 changed geometry")), 1);
    EXPECT_EQ(coordinatorLines(log, QStringLiteral("Display 2 changed geometry")), 0);

    // Torn down, screen changes no longer reach it.
    coordinator.teardown();
    EXPECT_FALSE(coordinator.isObserving());
    screens.setScreens({FakeScreenSource::screen(3, moved)});
    EXPECT_TRUE(coordinator.displays().isEmpty());
}

TEST_F(DesktopDisplaysTest, GoesUnderFileManagerIconsWhileItDrawsThem)
{
    test::LogCapture log;
    coordinator.setFileManagerDrawsIcons(true);
    coordinator.setFileManagerDrawsIcons(true);
    EXPECT_EQ(coordinator.window(1)->level(), DesktopWindow::underFileManagerIconsLevel);
    EXPECT_EQ(coordinatorLines(log, QStringLiteral("Desktop layer under the file manager's icons")),
              1);

    // Windows made meanwhile start under them too.
    screens.setScreens(
        {FakeScreenSource::screen(1, kLeftFrame), FakeScreenSource::screen(3, kRightFrame)});
    EXPECT_EQ(coordinator.model(3)->windowLevel(), DesktopWindow::underFileManagerIconsLevel);

    coordinator.setFileManagerDrawsIcons(false);
    EXPECT_EQ(coordinator.window(1)->level(), DesktopWindow::desktopIconLevel);
    EXPECT_EQ(coordinator.window(3)->level(), DesktopWindow::desktopIconLevel);
    EXPECT_EQ(
        coordinatorLines(log, QStringLiteral("Desktop layer in place of the file manager's icons")),
        1);
}

TEST_F(DesktopDisplaysTest, OnlyThePrimaryWindowHandlesDesktopKeys)
{
    DesktopWindow &primary = *coordinator.window(1);
    EXPECT_TRUE(press(primary, Qt::Key_Escape, Qt::ControlModifier));
    EXPECT_TRUE(
        press(primary, Qt::Key_N, Qt::ControlModifier | Qt::ShiftModifier, QStringLiteral("N")));
    EXPECT_FALSE(
        press(primary, Qt::Key_K, Qt::ControlModifier | Qt::ShiftModifier, QStringLiteral("K")));
    ASSERT_EQ(actions.performed.size(), 2);
    EXPECT_EQ(actions.performed[0].first, DesktopKeyCommand{DesktopKeyCommand::Kind::Deselect});
    EXPECT_EQ(actions.performed[1].first, DesktopKeyCommand{DesktopKeyCommand::Kind::NewFolder});
    // The command comes with the primary display's grid.
    EXPECT_EQ(actions.performed[0].second, *coordinator.primaryGridLayout());

    EXPECT_FALSE(press(*coordinator.window(2), Qt::Key_Escape, Qt::ControlModifier));
    EXPECT_EQ(actions.performed.size(), 2);

    // A text field being edited keeps its keys, Escape included.
    auto *field = new QLineEdit(&primary);
    field->show();
    primary.show();
    field->setFocus();
    ASSERT_EQ(primary.focusWidget(), field);
    EXPECT_FALSE(press(primary, Qt::Key_Escape, Qt::NoModifier));
    EXPECT_EQ(actions.performed.size(), 2);
}

} // namespace
} // namespace brivel
