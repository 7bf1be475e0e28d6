// SPDX-License-Identifier: MIT
#include "desktop/items/SystemFileManagerTrash.h"

#include "platform/files/LocalPath.h"
#include "platform/preferences/FakePreferenceDomains.h"
#include "platform/trash/FakeTrashEventSender.h"
#include "platform/trash/FreedesktopTrash.h"
#include "support/Await.h"
#include "support/TestFiles.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace brivel {
namespace {

class SystemFileManagerTrashTest : public test::TestHomeTest
{
protected:
    QString trashFolder() const { return m_home.dataHome() + QStringLiteral("/Trash"); }
    QString inHome(const QString &name, const QByteArray &bytes = "x") const
    {
        const QString path = m_home.home() + QLatin1Char('/') + name;
        QDir().mkpath(QFileInfo(path).path());
        test::writeFile(path, bytes);
        return path;
    }
    static bool isEmptyFolder(const QString &path)
    {
        return QDir(path).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System
                                  | QDir::NoDotAndDotDot);
    }
    std::optional<TrashEventReply> count() const
    {
        return test::await(m_sender->send(TrashEvent::of(TrashEvent::Kind::CountItems)));
    }

    FakePreferenceDomains m_preferences;
    std::shared_ptr<FreedesktopTrash> m_sender = std::make_shared<FreedesktopTrash>(trashFolder(),
                                                                                    &m_preferences);
    SystemFileManagerTrash m_trash{m_sender};
};

TEST_F(SystemFileManagerTrashTest, MovesCountsAndEmptiesTheTrash)
{
    const QString f = inHome(QStringLiteral("f"));
    EXPECT_TRUE(test::await(m_trash.moveToTrash({QUrl::fromLocalFile(f)})));
    EXPECT_TRUE(QFileInfo::exists(trashFolder() + QStringLiteral("/files/f")));
    EXPECT_TRUE(test::readFile(trashFolder() + QStringLiteral("/info/f.trashinfo"))
                    .contains(QUrl::toPercentEncoding(f, "/")));
    EXPECT_EQ(count(), (TrashEventReply{true, 1}));

    // Links in the Trash, at the top and inside a folder, are removed as links.
    const QString outside = inHome(QStringLiteral("keep/outside.txt"), "precious");
    QFile::link(outside, m_home.home() + QStringLiteral("/link"));
    QDir().mkpath(m_home.home() + QStringLiteral("/folder"));
    QFile::link(m_home.home() + QStringLiteral("/keep"),
                m_home.home() + QStringLiteral("/folder/inner"));
    EXPECT_TRUE(test::await(
        m_trash.moveToTrash({QUrl::fromLocalFile(m_home.home() + QStringLiteral("/link")),
                             QUrl::fromLocalFile(m_home.home() + QStringLiteral("/folder"))})));
    EXPECT_EQ(count(), (TrashEventReply{true, 3}));

    EXPECT_TRUE(test::await(m_trash.emptyTrash()));
    EXPECT_TRUE(isEmptyFolder(trashFolder() + QStringLiteral("/files")));
    EXPECT_TRUE(isEmptyFolder(trashFolder() + QStringLiteral("/info")));
    EXPECT_EQ(test::readFile(outside), "precious");
    EXPECT_EQ(count(), (TrashEventReply{false, 0}));
}

// The user's own Trash, as the app moves into it: every name comes back exactly, whatever bytes
// it holds, and a link whose target is gone is trashed as itself.
TEST_F(SystemFileManagerTrashTest, TheUsersTrashKeepsEveryNameExactly)
{
    const QByteArray home = QFile::encodeName(m_home.home()) + '/';
    const QByteArray names[] = {"two\nlines.txt", "50%41 off.txt", "caf\xe9.txt", "bad\xff.txt",
                                "dangling"};
    FreedesktopTrash trash;
    for (const QByteArray &name : names) {
        SCOPED_TRACE(name.toStdString());
        const QByteArray path = home + name;
        if (name == "dangling") {
            ASSERT_EQ(::symlink("nowhere", path.constData()), 0);
        } else {
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            ASSERT_GE(fd, 0);
            ::close(fd);
        }
        EXPECT_EQ(trash.moveToTrash(LocalPath::fromNative(path)),
                  LocalPath::fromNative(QFile::encodeName(trashFolder()) + "/files/" + name));
        struct stat info;
        EXPECT_NE(::lstat(path.constData(), &info), 0);
        QFile record;
        const int fd = ::open(
            (QFile::encodeName(trashFolder()) + "/info/" + name + ".trashinfo").constData(),
            O_RDONLY | O_CLOEXEC);
        ASSERT_TRUE(fd >= 0 && record.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
        const QList<QByteArray> lines = record.readAll().split('\n');
        ASSERT_EQ(lines.size(), 4); // three lines and the final newline
        EXPECT_EQ(lines[0], "[Trash Info]");
        ASSERT_TRUE(lines[1].startsWith("Path="));
        EXPECT_EQ(QByteArray::fromPercentEncoding(lines[1].mid(5)), path);
        EXPECT_TRUE(lines[2].startsWith("DeletionDate="));
    }
    EXPECT_EQ(count(), (TrashEventReply{true, 5}));
    EXPECT_TRUE(test::await(m_trash.emptyTrash()));
    EXPECT_TRUE(isEmptyFolder(trashFolder() + QStringLiteral("/files")));
    EXPECT_TRUE(isEmptyFolder(trashFolder() + QStringLiteral("/info")));
}

TEST_F(SystemFileManagerTrashTest, AFilesFolderThatIsALinkIsNeitherCountedNorEmptiedNorFilled)
{
    const QString precious = inHome(QStringLiteral("elsewhere/precious.txt"), "precious");
    QDir().mkpath(trashFolder() + QStringLiteral("/info"));
    ASSERT_TRUE(QFile::link(m_home.home() + QStringLiteral("/elsewhere"),
                            trashFolder() + QStringLiteral("/files")));

    EXPECT_EQ(count(), (TrashEventReply{false, 0}));
    EXPECT_TRUE(test::await(m_trash.emptyTrash()));
    EXPECT_EQ(test::readFile(precious), "precious");
    const QString f = inHome(QStringLiteral("f"));
    EXPECT_FALSE(test::await(m_trash.moveToTrash({QUrl::fromLocalFile(f)})));
    EXPECT_TRUE(QFileInfo::exists(f));
    EXPECT_FALSE(QFileInfo::exists(m_home.home() + QStringLiteral("/elsewhere/f")));
}

TEST_F(SystemFileManagerTrashTest, EmptyingRemovesTheRecordsWhoseItemIsGone)
{
    EXPECT_TRUE(
        test::await(m_trash.moveToTrash({QUrl::fromLocalFile(inHome(QStringLiteral("f")))})));
    const QString old = trashFolder() + QStringLiteral("/info/old.trashinfo");
    const QString fresh = trashFolder() + QStringLiteral("/info/fresh.trashinfo");
    test::writeFile(old, "[Trash Info]\nPath=/old\n");
    test::writeFile(fresh, "[Trash Info]\nPath=/fresh\n");
    // A record written after the empty began belongs to an item still on its way in.
    const struct timespec past[2] = {{978307200, 0}, {978307200, 0}};
    const struct timespec later[2] = {{time(nullptr) + 3600, 0}, {time(nullptr) + 3600, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(old).constData(), past, 0), 0);
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(fresh).constData(), later, 0), 0);

    EXPECT_TRUE(test::await(m_trash.emptyTrash()));
    EXPECT_TRUE(isEmptyFolder(trashFolder() + QStringLiteral("/files")));
    EXPECT_EQ(QDir(trashFolder() + QStringLiteral("/info")).entryList(QDir::Files),
              QStringList{QStringLiteral("fresh.trashinfo")});
}

TEST_F(SystemFileManagerTrashTest,
       NamesUpToTheLongestAFileMayHaveAreTrashedTwiceWithTheirWholeNameRecorded)
{
    FreedesktopTrash trash;
    const QByteArray home = QFile::encodeName(m_home.home()) + '/';
    // 255 bytes, the last characters two-byte ones, so a cut could fall inside one.
    const QByteArray longest = QByteArray(241, 'l') + "\xc3\xa9\xc3\xa9\xc3\xa9.txt";
    const QByteArray fitting = QByteArray(244, 'f');
    for (const QByteArray &name : {longest, fitting}) {
        SCOPED_TRACE(name.size());
        for (int copy = 0; copy < 2; ++copy) {
            const QByteArray path = home + name;
            const int fd = ::open(path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
            ASSERT_GE(fd, 0);
            ::close(fd);
            const QString trashed = trash.moveToTrash(LocalPath::fromNative(path));
            ASSERT_FALSE(trashed.isEmpty());
            const QByteArray stored = LocalPath::toNative(trashed)->mid(
                LocalPath::toNative(trashFolder() + "/files/")->size());
            EXPECT_LE(stored.size() + 10, 255);
            EXPECT_TRUE(QByteArrayView(stored).isValidUtf8());
            if (name == longest) {
                EXPECT_TRUE(stored.contains(".txt")) << "the extension kept";
            }
            const QByteArray record = test::readFile(LocalPath::fromNative(
                *LocalPath::toNative(trashFolder() + "/info/") + stored + ".trashinfo"));
            EXPECT_TRUE(record.contains("\nPath=" + path.toPercentEncoding("/") + "\n"))
                << "the whole name recorded";
        }
    }
    EXPECT_EQ(count(), (TrashEventReply{true, 4}));
}

TEST_F(SystemFileManagerTrashTest, AnItemThatCouldNotBeEmptiedKeepsItsRecord)
{
    if (geteuid() == 0)
        GTEST_SKIP() << "root removes files whatever their folder's mode";
    const QString folder = m_home.home() + QStringLiteral("/folder");
    inHome(QStringLiteral("folder/locked/inside.txt"));
    EXPECT_TRUE(test::await(m_trash.moveToTrash({QUrl::fromLocalFile(folder)})));
    const QString locked = trashFolder() + QStringLiteral("/files/folder/locked");
    QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    test::await(m_trash.emptyTrash());
    EXPECT_TRUE(QFileInfo::exists(trashFolder() + QStringLiteral("/files/folder")));
    EXPECT_TRUE(QFileInfo::exists(trashFolder() + QStringLiteral("/info/folder.trashinfo")));
    QFile::setPermissions(locked,
                          QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_TRUE(test::await(m_trash.emptyTrash()));
    EXPECT_FALSE(QFileInfo::exists(trashFolder() + QStringLiteral("/info/folder.trashinfo")));
}

TEST_F(SystemFileManagerTrashTest, AMoveThatMissesAnItemIsNotAnswered)
{
    const QString f = inHome(QStringLiteral("f"));
    EXPECT_FALSE(test::await(
        m_trash.moveToTrash({QUrl::fromLocalFile(f),
                             QUrl::fromLocalFile(m_home.home() + QStringLiteral("/missing"))})));
}

TEST_F(SystemFileManagerTrashTest, TheWarningIsUnknownUntilSet)
{
    EXPECT_EQ(test::await(m_trash.warnsBeforeEmptying()), std::nullopt);
    EXPECT_TRUE(test::await(m_trash.setWarnsBeforeEmptying(true)));
    EXPECT_EQ(test::await(m_trash.warnsBeforeEmptying()), std::optional(true));
    EXPECT_EQ(m_preferences.copyValue(QStringLiteral("com.apple.finder"),
                                      QStringLiteral("WarnOnEmptyTrash")),
              QVariant(true));
    EXPECT_EQ(test::await(m_trash.automationPermission(false)), AutomationPermission::Allowed);

    m_preferences.setSynchronizeFails(true);
    EXPECT_FALSE(test::await(m_trash.setWarnsBeforeEmptying(false)));
}

TEST(SystemFileManagerTrashReplies, AnAnswerCountsEvenWithoutAResult)
{
    using Kind = TrashEvent::Kind;
    auto sender = std::make_shared<FakeTrashEventSender>();
    SystemFileManagerTrash trash(sender);
    // A reply without a result: the option is unknown, not off; the other requests were done.
    EXPECT_EQ(test::await(trash.warnsBeforeEmptying()), std::nullopt);
    EXPECT_TRUE(test::await(trash.openTrash()));
    EXPECT_TRUE(test::await(trash.moveToTrash({}))); // still asked, with an empty list
    sender->setReply(Kind::ReadWarning, TrashEventReply{false, 0});
    EXPECT_EQ(test::await(trash.warnsBeforeEmptying()), std::optional(false));

    for (const Kind kind :
         {Kind::ReadWarning, Kind::WriteWarning, Kind::Empty, Kind::OpenTrash, Kind::MoveToTrash})
        sender->setReply(kind, std::nullopt);
    EXPECT_EQ(test::await(trash.warnsBeforeEmptying()), std::nullopt);
    EXPECT_FALSE(test::await(trash.setWarnsBeforeEmptying(false)));
    EXPECT_FALSE(test::await(trash.emptyTrash()));
    EXPECT_FALSE(test::await(trash.openTrash()));
    EXPECT_FALSE(test::await(trash.moveToTrash({QUrl::fromLocalFile(QStringLiteral("/tmp/x"))})));

    sender->setPermission(AutomationPermission::FileManagerNotRunning);
    EXPECT_EQ(test::await(trash.automationPermission(true)),
              AutomationPermission::FileManagerNotRunning);
    EXPECT_EQ(sender->permissionQueries(), QList<bool>{true});
    ASSERT_EQ(sender->events().size(), 9);
    EXPECT_EQ(sender->events()[2], TrashEvent::moveToTrash({}));
    EXPECT_EQ(sender->events()[5], TrashEvent::writeWarning(false));
}

} // namespace
} // namespace brivel
