// SPDX-License-Identifier: MIT
#include "app/ActionRelay.h"
#include "app/RealSystemGuard.h"
#include "foundation/Error.h"
#include "support/Await.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>

namespace brivel {
namespace {

class RealSystemGuardTest : public test::TestHomeTest
{
protected:
    QString makeFile(const QString &relative)
    {
        const QString path = m_home.home() + QLatin1Char('/') + relative;
        QDir().mkpath(QFileInfo(path).path());
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        return path;
    }
    void becomeOrdinaryRun()
    {
        m_home.setEnv("BRIVEL_HOSTED_RUN", std::nullopt);
        m_home.setEnv("XCTestConfigurationFilePath", std::nullopt);
    }
};

using RealSystemGuardDeathTest = RealSystemGuardTest;

TEST_F(RealSystemGuardDeathTest, AHostedRunStopsAtTheRealTrashFinderAndDesktop)
{
    EXPECT_DEATH(guardRealSystem(RealSystemTarget::Trash),
                 "A test reached the real Trash\\. Use a temporary folder or a stand-in\\.");
    EXPECT_DEATH(guardRealSystem(RealSystemTarget::Finder), "A test reached Finder\\.");
    EXPECT_DEATH(RealSystemGuard::trashItem(makeFile(QStringLiteral("notes.txt"))),
                 "A test reached the real Trash");

    const QString desktop = m_home.home() + QStringLiteral("/Desktop");
    QDir().mkpath(desktop);
    EXPECT_DEATH(guardRealDesktop(desktop), "A test reached the real Desktop\\.");
    EXPECT_DEATH(guardRealDesktop(desktop + QStringLiteral("/folder/new.txt")), "the real Desktop");
    // Through a symbolic link that points into the Desktop.
    const QString link = m_home.home() + QStringLiteral("/shortcut");
    ASSERT_TRUE(QFile::link(desktop, link));
    EXPECT_DEATH(guardRealDesktop(link + QStringLiteral("/a.txt")), "the real Desktop");
}

TEST_F(RealSystemGuardTest, SiblingsOfTheDesktopAndOrdinaryRunsPassTheGuards)
{
    QDir().mkpath(m_home.home() + QStringLiteral("/Desktop"));
    guardRealDesktop(m_home.home() + QStringLiteral("/Desktop2/file.txt"));
    guardRealDesktop(m_home.home() + QStringLiteral("/Documents"));

    becomeOrdinaryRun();
    guardRealSystem(RealSystemTarget::Finder);
    guardRealDesktop(m_home.home() + QStringLiteral("/Desktop"));
    SUCCEED();
}

TEST_F(RealSystemGuardTest, InAnOrdinaryRunTheTrashOperationsMoveIntoTheTrash)
{
    becomeOrdinaryRun();
    const QString a = makeFile(QStringLiteral("a.txt"));
    const QString b = makeFile(QStringLiteral("b.txt"));
    const auto moved = test::await(recycleToTrash({a, b}));
    ASSERT_EQ(moved.size(), 2);
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_TRUE(moved.value(a).startsWith(m_home.dataHome() + QStringLiteral("/Trash/files/")));
    EXPECT_TRUE(QFile::exists(moved.value(b)));

    const QString c = makeFile(QStringLiteral("c.txt"));
    RealSystemGuard::trashItem(c);
    EXPECT_FALSE(QFile::exists(c));

    EXPECT_THROW(RealSystemGuard::trashItem(m_home.home() + QStringLiteral("/missing")), Error);
    EXPECT_THROW(test::await(recycleToTrash({m_home.home() + QStringLiteral("/missing")})), Error);
}

TEST(ActionRelay, CallsItsHandlerOnlyOnceOneIsSet)
{
    ActionRelay relay;
    relay(); // empty: nothing happens
    int calls = 0;
    relay.handler = [&calls] { ++calls; };
    relay();
    EXPECT_EQ(calls, 1);
}

} // namespace
} // namespace brivel
