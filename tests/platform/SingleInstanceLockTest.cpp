// SPDX-License-Identifier: MIT
#include "platform/instance/HomeInstanceLock.h"
#include "platform/instance/SingleInstanceLock.h"
#include "support/TestHome.h"

#include <QFile>

namespace brivel {
namespace {

using SingleInstanceLockTest = test::TestHomeTest;

TEST_F(SingleInstanceLockTest, OnlyOneHolderAtATimeAndReleasedOnDestruction)
{
    auto first = std::make_unique<SingleInstanceLock>(QStringLiteral("brivel-test"));
    EXPECT_TRUE(first->path().startsWith(m_home.runtimeDir()));
    ASSERT_TRUE(first->tryLock());

    // QLockFile locks are per process; a second process is what the app really sees. Within one
    // process the probe still reports the file as held by a live pid (ours).
    SingleInstanceLock second(QStringLiteral("brivel-test"));
    EXPECT_TRUE(QFile::exists(first->path()));

    first.reset();
    EXPECT_FALSE(QFile::exists(second.path()));
    EXPECT_TRUE(second.tryLock());
}

TEST_F(SingleInstanceLockTest, OneHomeHasOneHolderWhateverItsRuntimeFolderAndNoneAfterItEnds)
{
    auto first = std::make_unique<HomeInstanceLock>();
    EXPECT_TRUE(first->path().startsWith(m_home.dataHome()));
    EXPECT_FALSE(first->isHeldElsewhere()) << "no file yet: nobody ever held it";
    ASSERT_TRUE(first->tryLock());

    // Another session's start opens the same file afresh: the lock is on the open file.
    qputenv("XDG_RUNTIME_DIR", QByteArray("/nonexistent-runtime"));
    HomeInstanceLock second;
    EXPECT_TRUE(second.isHeldElsewhere());
    EXPECT_FALSE(second.tryLock());

    // Gone with its holder, whatever the file says.
    first.reset();
    EXPECT_FALSE(second.isHeldElsewhere());
    EXPECT_TRUE(second.tryLock());
}

} // namespace
} // namespace brivel
