// SPDX-License-Identifier: MIT
#include "app/ActionRelay.h"
#include "foundation/RealSystemGuard.h"
#include "foundation/Error.h"
#include "foundation/UserTrash.h"
#include "platform/trash/FreedesktopTrash.h"
#include "support/Await.h"
#include "support/TestHome.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QUrl>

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

TEST_F(RealSystemGuardDeathTest, AHostedRunStopsAtTheRealTrashFileManagerAndDesktop)
{
    EXPECT_DEATH(guardRealSystem(RealSystemTarget::Trash),
                 "A test reached the real Trash\\. Use a temporary folder or a stand-in\\.");
    EXPECT_DEATH(guardRealSystem(RealSystemTarget::FileManager),
                 "A test reached the real file manager\\.");
    UserTrash userTrash;
    const QString notes = makeFile(QStringLiteral("notes.txt"));
    EXPECT_DEATH(RealSystemGuard::trashItem(notes, userTrash), "A test reached the real Trash");
    EXPECT_DEATH(test::await(recycleToTrash({notes}, userTrash)), "A test reached the real Trash");
    EXPECT_TRUE(QFile::exists(notes));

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
    guardRealSystem(RealSystemTarget::FileManager);
    guardRealDesktop(m_home.home() + QStringLiteral("/Desktop"));
    SUCCEED();
}

TEST_F(RealSystemGuardTest, InAnOrdinaryRunTheTrashOperationsMoveIntoTheUsersTrash)
{
    becomeOrdinaryRun();
    UserTrash trash;
    const QString a = makeFile(QStringLiteral("a.txt"));
    const QString b = makeFile(QStringLiteral("b.txt"));
    const auto moved = test::await(recycleToTrash({a, b}, trash));
    ASSERT_EQ(moved.size(), 2);
    EXPECT_FALSE(QFile::exists(a));
    EXPECT_TRUE(moved.value(a).startsWith(m_home.dataHome() + QStringLiteral("/Trash/files/")));
    EXPECT_TRUE(QFile::exists(moved.value(b)));

    const QString c = makeFile(QStringLiteral("c.txt"));
    RealSystemGuard::trashItem(c, trash);
    EXPECT_FALSE(QFile::exists(c));

    EXPECT_THROW(RealSystemGuard::trashItem(m_home.home() + QStringLiteral("/missing"), trash),
                 Error);
    EXPECT_THROW(test::await(recycleToTrash({m_home.home() + QStringLiteral("/missing")}, trash)),
                 Error);
}

// A hosted run trashes into a Trash of its own temporary home, which file managers could read.
TEST_F(RealSystemGuardTest, AHostedRunTrashesIntoATemporaryFreedesktopTrash)
{
    const QString trashFolder = m_home.dataHome() + QStringLiteral("/Trash");
    FreedesktopTrash trash(trashFolder);
    const QString first = makeFile(QStringLiteral("one/Notes 100%.txt"));
    const QString second = makeFile(QStringLiteral("two/Notes 100%.txt"));
    const QString folder = m_home.home() + QStringLiteral("/folder");
    QDir().mkpath(folder + QStringLiteral("/inside"));
    const QString link = m_home.home() + QStringLiteral("/link");
    ASSERT_TRUE(QFile::link(folder, link));

    const auto moved = test::await(recycleToTrash({first, second, link}, trash));
    const QString files = trashFolder + QStringLiteral("/files/");
    EXPECT_EQ(moved.value(first), files + QStringLiteral("Notes 100%.txt"));
    EXPECT_EQ(moved.value(second), files + QStringLiteral("Notes 100%.txt 2"));
    EXPECT_EQ(moved.value(link), files + QStringLiteral("link"));
    EXPECT_FALSE(QFile::exists(first));
    EXPECT_TRUE(QFileInfo(moved.value(link)).isSymLink()) << "the link moves, not its folder";
    EXPECT_TRUE(QFileInfo::exists(folder + QStringLiteral("/inside")));
    EXPECT_EQ(QFileInfo(trashFolder).permissions() & 0x0077, QFileDevice::Permissions());

    QFile info(trashFolder + QStringLiteral("/info/Notes 100%.txt 2.trashinfo"));
    ASSERT_TRUE(info.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = info.readAll().split('\n');
    ASSERT_GE(lines.size(), 3);
    EXPECT_EQ(lines[0], "[Trash Info]");
    EXPECT_EQ(lines[1], "Path=" + QUrl::toPercentEncoding(second, "/"));
    EXPECT_TRUE(lines[1].contains("Notes%20100%25.txt"));
    EXPECT_TRUE(QDateTime::fromString(QString::fromLatin1(lines[2].mid(13)), Qt::ISODate).isValid())
        << lines[2].constData();

    // A failed move leaves neither the item's file nor a record behind.
    const QDir infoFolder(trashFolder + QStringLiteral("/info"));
    const qsizetype records = infoFolder.entryList(QDir::Files).size();
    EXPECT_THROW(RealSystemGuard::trashItem(m_home.home() + QStringLiteral("/missing"), trash),
                 Error);
    // The folder holding the Trash cannot move into it: the name was claimed, then given back.
    EXPECT_THROW(RealSystemGuard::trashItem(m_home.dataHome(), trash), Error);
    EXPECT_EQ(infoFolder.entryList(QDir::Files).size(), records);
    EXPECT_TRUE(QFileInfo::exists(trashFolder));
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
