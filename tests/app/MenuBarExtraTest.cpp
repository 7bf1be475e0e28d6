// SPDX-License-Identifier: MIT
#include "app/MenuBarExtra.h"

#include <QMenu>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace brivel {
namespace {

TEST(MenuBarExtra, OffersRestoreUninstallAndQuitWithoutATray)
{
    MenuBarExtra extra;
    QSignalSpy restore(&extra, &MenuBarExtra::restoreRequested);
    QSignalSpy uninstall(&extra, &MenuBarExtra::uninstallRequested);
    QSignalSpy quit(&extra, &MenuBarExtra::quitRequested);
    EXPECT_FALSE(extra.show()); // offscreen: no status area
    const QList<QAction *> actions = extra.menu()->actions();
    ASSERT_EQ(actions.size(), 4);
    EXPECT_TRUE(actions[0]->isSeparator());
    EXPECT_EQ(actions[1]->text(), QStringLiteral("Restore My Mac\u2026"));
    EXPECT_EQ(actions[2]->text(), QStringLiteral("Uninstall Brivel\u2026"));
    EXPECT_EQ(actions[3]->text(), QStringLiteral("Quit Brivel"));

    // Each item emits only its own signal.
    actions[1]->trigger();
    EXPECT_EQ(restore.count(), 1);
    EXPECT_EQ(uninstall.count(), 0);
    actions[2]->trigger();
    EXPECT_EQ(uninstall.count(), 1);
    actions[3]->trigger();
    EXPECT_EQ(quit.count(), 1);
    EXPECT_EQ(restore.count() + uninstall.count(), 2);
}

} // namespace
} // namespace brivel
