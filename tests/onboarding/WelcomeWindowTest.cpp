// SPDX-License-Identifier: MIT
#include "onboarding/launch/WelcomeWindow.h"

#include "LaunchTestFakes.h"

#include "foundation/AppNotifications.h"
#include "foundation/Preferences.h"
#include "worlds/FirstRun.h"
#include "onboarding/launch/LaunchSetup.h"
#include "onboarding/launch/WelcomeView.h"
#include "support/TestHome.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

using namespace brivel;

namespace {

class WelcomeWindowTest : public test::TestHomeTest
{
protected:
    WelcomeWindowTest()
    {
        QDir().mkpath(m_home.root() + QStringLiteral("/apps"));
        QDir().mkpath(m_home.root() + QStringLiteral("/Desk"));
    }

    // Installed when `installed`, else run from a build folder.
    std::unique_ptr<LaunchSetup> makeWelcomeSetup(bool installed)
    {
        const QString app = installed ? m_home.root() + QStringLiteral("/apps/brivel.desktop")
                                      : m_home.root() + QStringLiteral("/build/brivel");
        return std::make_unique<LaunchSetup>(&m_loginItem, &m_defaults,
                                             m_home.root() + QStringLiteral("/Desk"), app,
                                             std::make_shared<test::LaunchRecordingTrash>(),
                                             QStringList{m_home.root() + QStringLiteral("/apps")});
    }

    WelcomeView *openView() const
    {
        return m_window.window() ? m_window.window()->findChild<WelcomeView *>() : nullptr;
    }

    Preferences m_defaults{m_home.root() + QStringLiteral("/defaults.json")};
    QList<bool> m_loginCalls;
    LoginItemSettings m_loginItem{std::make_unique<test::LaunchFakeLoginItem>(&m_loginCalls, true)};
    AppNotifications m_notifications;
    WelcomeWindow m_window{&m_notifications};
};

TEST_F(WelcomeWindowTest, ReturnSignsInAfterApplyingClosingAndCompleting)
{
    auto setup = makeWelcomeSetup(false);
    QStringList order;
    QObject::connect(&m_notifications, &AppNotifications::signInRequested, &m_notifications,
                     [&] { order.append("signIn"); });
    m_window.show(setup.get(), [&] {
        order.append(m_window.window() ? "completion, window open" : "completion");
    });
    QWidget *window = m_window.window();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Welcome"));
    EXPECT_FALSE(window->windowFlags()
                 & (Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint
                    | Qt::WindowMaximizeButtonHint));
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    WelcomeView *view = openView();
    ASSERT_NE(view, nullptr);
    QStringList labels;
    for (const QLabel *label : view->findChildren<QLabel *>())
        labels.append(label->text());
    EXPECT_TRUE(labels.contains(QStringLiteral("Welcome to Brivel")));
    EXPECT_EQ(view->openAtLoginToggle()->text(), QStringLiteral("Open Brivel when you log in"));
    EXPECT_TRUE(view->openAtLogin());
    EXPECT_EQ(view->desktopShortcutToggle()->text(),
              QStringLiteral("Add a Brivel shortcut to your desktop"));
    EXPECT_FALSE(view->desktopShortcut());

    if (const QByteArray out = qgetenv("BRIVEL_VIEW_PNG_DIR"); !out.isEmpty()) {
        for (const qreal scale : {1.0, 2.0}) {
            QImage image(window->size() * scale, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(scale);
            image.fill(window->palette().color(QPalette::Window));
            window->render(&image);
            image.save(
                QStringLiteral("%1/welcome-%2x.png").arg(QString::fromLocal8Bit(out)).arg(scale));
        }
    }

    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    // As with the focus on a toggle: the key passes up to the view.
    QApplication::sendEvent(view->desktopShortcutToggle(), &press);
    EXPECT_EQ(order, (QStringList{QStringLiteral("completion"), QStringLiteral("signIn")}));
    EXPECT_EQ(m_window.window(), nullptr);
    EXPECT_EQ(m_defaults.object(QStringLiteral("launch.welcomed")), QVariant(true));
    EXPECT_TRUE(m_loginItem.isEnabled()) << "open at login is applied at once";
}

TEST_F(WelcomeWindowTest, LaterWithBothOffTurnsTheLoginItemOffWithoutSigningIn)
{
    auto setup = makeWelcomeSetup(true);
    QSignalSpy signIn(&m_notifications, &AppNotifications::signInRequested);
    int completions = 0;
    m_window.show(setup.get(), [&] { ++completions; });
    WelcomeView *view = openView();
    ASSERT_NE(view, nullptr);
    view->openAtLoginToggle()->setChecked(false);
    view->laterButton()->click();
    EXPECT_EQ(m_loginCalls, QList<bool>{false});
    EXPECT_FALSE(m_loginItem.isEnabled());
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(signIn.count(), 0);
    EXPECT_EQ(m_defaults.object(QStringLiteral("launch.welcomed")), QVariant(true));
    EXPECT_EQ(m_window.window(), nullptr);
}

TEST_F(WelcomeWindowTest, WithoutAnAccountServiceReturnOpensTheModelKeysInstead)
{
    auto setup = makeWelcomeSetup(false);
    WelcomeWindow window(&m_notifications, WelcomeView::NextStep::AddModelKeys);
    QSignalSpy signIn(&m_notifications, &AppNotifications::signInRequested);
    QSignalSpy keys(&m_notifications, &AppNotifications::modelKeysRequested);
    int completions = 0;
    window.show(setup.get(), [&] { ++completions; });
    auto *view = window.window()->findChild<WelcomeView *>();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->nextStepButton()->text(), QStringLiteral("Add your model keys\u2026"));
    for (const QLabel *label : view->findChildren<QLabel *>())
        EXPECT_FALSE(label->text().contains(QStringLiteral("sign in"), Qt::CaseInsensitive))
            << qPrintable(label->text());

    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(keys.count(), 1);
    EXPECT_EQ(signIn.count(), 0);
    EXPECT_EQ(window.window(), nullptr);
}

TEST_F(WelcomeWindowTest, MarkingTheFirstWorldTwiceStoresAndNotifiesOnce)
{
    FirstRun firstRun(&m_defaults, false);
    QSignalSpy changed(&firstRun, &FirstRun::hasWorldChanged);
    QSignalSpy stored(&m_defaults, &Preferences::valueChanged);
    firstRun.markWorldApplied();
    firstRun.markWorldApplied();
    EXPECT_TRUE(firstRun.hasWorld());
    EXPECT_EQ(changed.count(), 1);
    EXPECT_EQ(stored.count(), 1);
    EXPECT_EQ(m_defaults.object(QStringLiteral("firstRun.worldApplied")), QVariant(true));
}

} // namespace
