// SPDX-License-Identifier: MIT
#include "desktop/items/SystemFinderTrash.h"

#include "platform/preferences/FakePreferenceDomains.h"
#include "platform/trash/FakeFinderEventSender.h"
#include "platform/trash/FreedesktopTrash.h"
#include "support/Await.h"
#include "support/TestFiles.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

namespace brivel {
namespace {

class SystemFinderTrashTest : public test::TestHomeTest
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
        return QDir(path).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    }
    std::optional<FinderEventReply> count() const
    {
        return test::await(m_sender->send(FinderTrashEvent::of(FinderTrashEvent::Kind::CountItems)));
    }

    FakePreferenceDomains m_preferences;
    std::shared_ptr<FreedesktopTrash> m_sender = std::make_shared<FreedesktopTrash>(trashFolder(), &m_preferences);
    SystemFinderTrash m_trash{m_sender};
};

TEST_F(SystemFinderTrashTest, MovesCountsAndEmptiesTheTrash)
{
    const QString f = inHome(QStringLiteral("f"));
    EXPECT_TRUE(test::await(m_trash.moveToTrash({QUrl::fromLocalFile(f)})));
    EXPECT_TRUE(QFileInfo::exists(trashFolder() + QStringLiteral("/files/f")));
    EXPECT_TRUE(test::readFile(trashFolder() + QStringLiteral("/info/f.trashinfo")).contains(QUrl::toPercentEncoding(f, "/")));
    EXPECT_EQ(count(), (FinderEventReply{true, 1}));

    // Links in the Trash, at the top and inside a folder, are removed as links.
    const QString outside = inHome(QStringLiteral("keep/outside.txt"), "precious");
    QFile::link(outside, m_home.home() + QStringLiteral("/link"));
    QDir().mkpath(m_home.home() + QStringLiteral("/folder"));
    QFile::link(m_home.home() + QStringLiteral("/keep"), m_home.home() + QStringLiteral("/folder/inner"));
    EXPECT_TRUE(test::await(m_trash.moveToTrash({QUrl::fromLocalFile(m_home.home() + QStringLiteral("/link")),
                                                 QUrl::fromLocalFile(m_home.home() + QStringLiteral("/folder"))})));
    EXPECT_EQ(count(), (FinderEventReply{true, 3}));

    EXPECT_TRUE(test::await(m_trash.emptyTrash()));
    EXPECT_TRUE(isEmptyFolder(trashFolder() + QStringLiteral("/files")));
    EXPECT_TRUE(isEmptyFolder(trashFolder() + QStringLiteral("/info")));
    EXPECT_EQ(test::readFile(outside), "precious");
    EXPECT_EQ(count(), (FinderEventReply{false, 0}));
}

TEST_F(SystemFinderTrashTest, AMoveThatMissesAnItemIsNotAnswered)
{
    const QString f = inHome(QStringLiteral("f"));
    EXPECT_FALSE(test::await(m_trash.moveToTrash(
        {QUrl::fromLocalFile(f), QUrl::fromLocalFile(m_home.home() + QStringLiteral("/missing"))})));
}

TEST_F(SystemFinderTrashTest, TheWarningIsUnknownUntilSet)
{
    EXPECT_EQ(test::await(m_trash.warnsBeforeEmptying()), std::nullopt);
    EXPECT_TRUE(test::await(m_trash.setWarnsBeforeEmptying(true)));
    EXPECT_EQ(test::await(m_trash.warnsBeforeEmptying()), std::optional(true));
    EXPECT_EQ(m_preferences.copyValue(QStringLiteral("com.apple.finder"), QStringLiteral("WarnOnEmptyTrash")),
              QVariant(true));
    EXPECT_EQ(test::await(m_trash.automationPermission(false)), AutomationPermission::Allowed);

    m_preferences.setSynchronizeFails(true);
    EXPECT_FALSE(test::await(m_trash.setWarnsBeforeEmptying(false)));
}

TEST(SystemFinderTrashReplies, AnAnswerCountsEvenWithoutAResult)
{
    using Kind = FinderTrashEvent::Kind;
    auto sender = std::make_shared<FakeFinderEventSender>();
    SystemFinderTrash trash(sender);
    // A reply without a result: the option is unknown, not off; the other requests were done.
    EXPECT_EQ(test::await(trash.warnsBeforeEmptying()), std::nullopt);
    EXPECT_TRUE(test::await(trash.openTrash()));
    EXPECT_TRUE(test::await(trash.moveToTrash({}))); // still asked, with an empty list
    sender->setReply(Kind::ReadWarning, FinderEventReply{false, 0});
    EXPECT_EQ(test::await(trash.warnsBeforeEmptying()), std::optional(false));

    for (const Kind kind : {Kind::ReadWarning, Kind::WriteWarning, Kind::Empty, Kind::OpenTrash, Kind::MoveToTrash})
        sender->setReply(kind, std::nullopt);
    EXPECT_EQ(test::await(trash.warnsBeforeEmptying()), std::nullopt);
    EXPECT_FALSE(test::await(trash.setWarnsBeforeEmptying(false)));
    EXPECT_FALSE(test::await(trash.emptyTrash()));
    EXPECT_FALSE(test::await(trash.openTrash()));
    EXPECT_FALSE(test::await(trash.moveToTrash({QUrl::fromLocalFile(QStringLiteral("/tmp/x"))})));

    sender->setPermission(AutomationPermission::FinderNotRunning);
    EXPECT_EQ(test::await(trash.automationPermission(true)), AutomationPermission::FinderNotRunning);
    EXPECT_EQ(sender->permissionQueries(), QList<bool>{true});
    ASSERT_EQ(sender->events().size(), 9);
    EXPECT_EQ(sender->events()[2], FinderTrashEvent::moveToTrash({}));
    EXPECT_EQ(sender->events()[5], FinderTrashEvent::writeWarning(false));
}

} // namespace
} // namespace brivel
