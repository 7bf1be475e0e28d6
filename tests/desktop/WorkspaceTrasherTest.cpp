// SPDX-License-Identifier: MIT
#include "userfiles/WorkspaceTrasher.h"

#include "platform/trash/FreedesktopTrash.h"
#include "support/Await.h"
#include "support/TestFiles.h"
#include "support/TestHome.h"

#include <QFile>

#include <algorithm>

namespace brivel {
namespace {

class WorkspaceTrasherTest : public test::TestHomeTest
{
protected:
    QString trashFolder() const { return m_home.dataHome() + QStringLiteral("/Trash"); }
    QUrl fileInHome(const QString &name) const
    {
        const QString path = m_home.home() + QLatin1Char('/') + name;
        test::writeFile(path, "x");
        return QUrl::fromLocalFile(path);
    }
    static QList<QUrl> sortedUrls(QList<QUrl> urls)
    {
        std::sort(urls.begin(), urls.end(),
                  [](const QUrl &a, const QUrl &b) { return a.path() < b.path(); });
        return urls;
    }

    WorkspaceTrasher trasher{std::make_shared<FreedesktopTrash>(trashFolder())};
};

TEST_F(WorkspaceTrasherTest, TrashingAnswersTheItemsAsTheyWere)
{
    const QUrl a = fileInHome(QStringLiteral("a.txt"));
    const QUrl b = fileInHome(QStringLiteral("b.txt"));
    EXPECT_EQ(sortedUrls(test::await(trasher.trash({a, b}))), (QList<QUrl>{a, b}));
    EXPECT_FALSE(QFile::exists(a.toLocalFile()));
    EXPECT_TRUE(
        QFile::exists(trashFolder() + QStringLiteral("/info/a.txt.trashinfo"))); // Put Back kept
    EXPECT_TRUE(test::await(trasher.trash({})).isEmpty());
}

TEST_F(WorkspaceTrasherTest, TheSystemsMoveAnswersWhereTheItemsWent)
{
    const QUrl a = fileInHome(QStringLiteral("a.txt"));
    EXPECT_EQ(test::await(trasher.moveBySystem({a})),
              QList<QUrl>{QUrl::fromLocalFile(trashFolder() + QStringLiteral("/files/a.txt"))});
    // An item that cannot be moved is left out; the ones around it still move and are answered,
    // so the caller can tell the user about them.
    const QUrl b = fileInHome(QStringLiteral("b.txt"));
    const QUrl c = fileInHome(QStringLiteral("c.txt"));
    EXPECT_EQ(sortedUrls(test::await(trasher.moveBySystem(
                  {b, QUrl::fromLocalFile(m_home.home() + QStringLiteral("/gone")), c}))),
              (QList<QUrl>{QUrl::fromLocalFile(trashFolder() + QStringLiteral("/files/b.txt")),
                           QUrl::fromLocalFile(trashFolder() + QStringLiteral("/files/c.txt"))}));
    EXPECT_TRUE(test::await(trasher.moveBySystem({})).isEmpty());
}

} // namespace
} // namespace brivel
