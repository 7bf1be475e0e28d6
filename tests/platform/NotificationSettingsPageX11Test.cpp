// SPDX-License-Identifier: MIT
#include "platform/notifications/NotificationSettingsPage.h"

#include "support/X11TestServer.h"

#include <QGuiApplication>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <csignal>

namespace brivel {
namespace {

QString noProgram(const QString &)
{
    return {};
}

TEST(NotificationSettingsPageTest, EachDesktopOpensItsOwnInstalledPageAndOthersNone)
{
    const auto installed = [](const QString &program) {
        return QStringLiteral("/usr/bin/") + program;
    };
    const struct
    {
        QStringList desktops;
        std::optional<QStringList> command; // program name, then its arguments
    } cases[] = {
        {{QStringLiteral("GNOME")},
         QStringList{QStringLiteral("gnome-control-center"), QStringLiteral("notifications")}},
        {{QStringLiteral("ubuntu"), QStringLiteral("GNOME")},
         QStringList{QStringLiteral("gnome-control-center"), QStringLiteral("notifications")}},
        {{QStringLiteral("X-Cinnamon")},
         QStringList{QStringLiteral("cinnamon-settings"), QStringLiteral("notifications")}},
        {{QStringLiteral("MATE")}, QStringList{QStringLiteral("mate-notification-properties")}},
        {{QStringLiteral("xfce")}, QStringList{QStringLiteral("xfce4-notifyd-config")}},
        {{QStringLiteral("KDE")}, std::nullopt},
        {{}, std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.desktops.join(u':').toStdString());
        const std::optional<NotificationSettingsPage> page = NotificationSettingsPage::find(
            c.desktops, installed);
        ASSERT_EQ(page.has_value(), c.command.has_value());
        if (!page)
            continue;
        EXPECT_EQ(page->program, QStringLiteral("/usr/bin/") + c.command->first());
        EXPECT_EQ(page->arguments, c.command->mid(1));
        // The desktop without its settings program installed has no page.
        EXPECT_FALSE(NotificationSettingsPage::find(c.desktops, noProgram));
    }
}

// Under Xfce the page is xfce4-notifyd-config: opened, the real program shows its window.
TEST(NotificationSettingsPageX11Test, XfcesPageOpensTheRealSettingsWindow)
{
    test::X11TestServer server;
    if (QGuiApplication::platformName() != QLatin1String("xcb") || !server.waitForWindowManager())
        GTEST_SKIP() << "needs an X display with a window manager";
    const std::optional<NotificationSettingsPage> page = NotificationSettingsPage::find(
        {QStringLiteral("XFCE")},
        [](const QString &program) { return QStandardPaths::findExecutable(program); });
    ASSERT_TRUE(page) << "scripts/setup installs xfce4-notifyd";
    qint64 pid = 0;
    ASSERT_TRUE(page->open(&pid));
    // The program outlives a closed window now and then; left running, it would hold this
    // test's output open and the run would never end.
    const auto ended = qScopeGuard([pid] {
        ::kill(pid_t(pid), SIGTERM);
        if (!QTest::qWaitFor([pid] { return ::kill(pid_t(pid), 0) != 0; }, 5000))
            ::kill(pid_t(pid), SIGKILL);
    });
    std::vector<xcb_window_t> shown;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return !(shown = server.clientsNamed(QByteArrayLiteral("Notifications"))).empty(); },
        15000));
    for (xcb_window_t window : shown)
        server.close(window);
}

} // namespace
} // namespace brivel
