// SPDX-License-Identifier: MIT
#include "platform/trash/FreedesktopTrash.h"

#include "support/Await.h"
#include "support/FakeFileManagerService.h"
#include "support/TestHome.h"

#include <QTest>

#include <gtest/gtest.h>

namespace brivel {
namespace {

// Needs the session bus the x11 runs start.
TEST(FreedesktopTrashBus, OpensTheTrashThroughTheFileManagersBusService)
{
    test::TestHome home;
    test::FakeFileManagerService fileManager;
    if (!fileManager.start())
        GTEST_SKIP() << "no session bus";
    FreedesktopTrash trash(home.dataHome() + QStringLiteral("/Trash"));
    EXPECT_EQ(test::await(trash.send(TrashEvent::of(TrashEvent::Kind::OpenTrash))),
              std::optional(TrashEventReply{}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !fileManager.shownFolders.isEmpty(); }, 5000));
    EXPECT_EQ(fileManager.shownFolders, QStringList{QStringLiteral("trash:///")});
}

} // namespace
} // namespace brivel
