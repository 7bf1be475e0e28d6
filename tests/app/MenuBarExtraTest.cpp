// SPDX-License-Identifier: MIT
#include "app/MenuBarExtra.h"

#include <QMenu>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace brivel {
namespace {

TEST(MenuBarExtra, OffersQuitWithoutATray)
{
    MenuBarExtra extra;
    QSignalSpy quit(&extra, &MenuBarExtra::quitRequested);
    EXPECT_FALSE(extra.show()); // offscreen: no status area
    const QList<QAction *> actions = extra.menu()->actions();
    ASSERT_EQ(actions.size(), 1);
    EXPECT_EQ(actions.first()->text(), QStringLiteral("Quit Brivel"));
    actions.first()->trigger();
    EXPECT_EQ(quit.count(), 1);
}

} // namespace
} // namespace brivel
