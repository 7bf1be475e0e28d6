// SPDX-License-Identifier: MIT
#include "living/UserNotificationLivingNotifier.h"
#include "platform/notifications/FakeNotificationCenter.h"
#include "platform/notifications/SystemNotificationCenter.h"

#include "support/Await.h"
#include "support/FakeNotificationServer.h"
#include "support/PrivateSessionBus.h"

#include <QTest>

#include <gtest/gtest.h>

namespace brivel::test {
namespace {

TEST(LivingNotifier, TellsOnlyWhileTheAppIsInactive)
{
    FakeNotificationCenter center;
    bool active = true;
    UserNotificationLivingNotifier notifier(center, [&active] { return active; });
    notifier.worldCameToLife(QStringLiteral("Misty Fjord"));
    EXPECT_TRUE(center.posted.isEmpty());
    active = false;
    notifier.worldCameToLife(QStringLiteral("Misty Fjord"));
    ASSERT_EQ(center.posted.size(), 1);
    EXPECT_EQ(center.posted.first().first, QStringLiteral("Your world is alive"));
    EXPECT_EQ(center.posted.first().second,
              QStringLiteral("\u201CMisty Fjord\u201D moves on your desktop now."));
}

TEST(SystemNotificationCenter, GrantedWhenAServerAnswersUnknownWithout)
{
    PrivateSessionBus bus;
    if (const QString problem = bus.start(); !problem.isEmpty())
        GTEST_SKIP() << problem.toStdString();
    SystemNotificationCenter center(bus.connect(QStringLiteral("app")));
    EXPECT_EQ(await(center.permissionStatus()), PermissionStatus::Unknown);

    QDBusConnection serverBus = bus.connect(QStringLiteral("server"));
    FakeNotificationServer server;
    ASSERT_TRUE(server.registerOn(serverBus));
    EXPECT_EQ(await(center.permissionStatus()), PermissionStatus::Granted);

    center.post(QStringLiteral("Title"), QStringLiteral("Body"));
    ASSERT_TRUE(QTest::qWaitFor([&server] { return !server.notified.isEmpty(); }, 5000));
    const QVariantList arguments = server.notified.first();
    ASSERT_EQ(arguments.size(), 8);
    EXPECT_EQ(arguments.at(3).toString(), QStringLiteral("Title"));
    EXPECT_EQ(arguments.at(4).toString(), QStringLiteral("Body"));
    FakeNotificationServer::unregisterFrom(serverBus);
}

} // namespace
} // namespace brivel::test
