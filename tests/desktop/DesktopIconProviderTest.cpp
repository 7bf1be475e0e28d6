// SPDX-License-Identifier: MIT
#include "desktop/items/DesktopIconProvider.h"

#include "platform/workspace/FakeWorkspace.h"
#include "platform/workspace/SystemWorkspace.h"
#include "symbols/AppIconResolver.h"

#include <QTest>

#include <gtest/gtest.h>

namespace brivel {
namespace {

DesktopItem iconProviderItem(const QString &name, std::optional<QDateTime> modified)
{
    DesktopItem item;
    item.name = name;
    item.displayName = name;
    item.url = QUrl::fromLocalFile(QStringLiteral("/home/u/Desktop/") + name);
    item.contentModificationDate = std::move(modified);
    return item;
}

class DesktopIconProviderTest : public ::testing::Test
{
protected:
    FakeWorkspace m_workspace;
    AppIconResolver m_resolver;
    DesktopIconProvider m_provider{m_workspace, m_resolver};
};

TEST_F(DesktopIconProviderTest, AsksTheWorkspaceAgainOnlyForANewModificationDate)
{
    const QDateTime first = QDateTime::fromSecsSinceEpoch(1000, Qt::UTC);
    DesktopItem report = iconProviderItem(QStringLiteral("report.pdf"), first);

    const PaintedImage icon = m_provider.icon(report);
    EXPECT_FALSE(icon.isNull());
    EXPECT_EQ(m_provider.icon(report).identity(), icon.identity());
    EXPECT_EQ(m_workspace.iconForFileCalls, 1);

    report.contentModificationDate = first.addSecs(5);
    m_provider.icon(report);
    m_provider.icon(report);
    EXPECT_EQ(m_workspace.iconForFileCalls, 2);

    // No date counts as equal only to no date: gaining or losing one fetches again.
    report.contentModificationDate.reset();
    m_provider.icon(report);
    m_provider.icon(report);
    EXPECT_EQ(m_workspace.iconForFileCalls, 3);
    report.contentModificationDate = first;
    m_provider.icon(report);
    EXPECT_EQ(m_workspace.iconForFileCalls, 4);
    EXPECT_EQ(m_provider.appIcons(), &m_resolver);
}

TEST_F(DesktopIconProviderTest, PruneDropsLeftFilesAndTheirIconsAreNoLongerCached)
{
    const DesktopItem kept = iconProviderItem(QStringLiteral("kept.txt"), std::nullopt);
    const DesktopItem gone = iconProviderItem(QStringLiteral("gone.txt"), std::nullopt);
    m_provider.icon(kept);
    m_provider.icon(gone);
    ASSERT_EQ(m_workspace.iconForFileCalls, 2);

    // Cached: iconForURL answers from the cache.
    m_provider.iconForURL(gone.url);
    EXPECT_EQ(m_workspace.iconForFileCalls, 2);

    m_provider.prune({kept.url});
    m_provider.icon(kept);
    EXPECT_EQ(m_workspace.iconForFileCalls, 2);

    // Gone from the cache: a fresh workspace icon each time, never stored.
    EXPECT_FALSE(m_provider.iconForURL(gone.url).isNull());
    m_provider.iconForURL(gone.url);
    EXPECT_EQ(m_workspace.iconForFileCalls, 4);

    m_provider.prune(QSet<QUrl>());
    m_provider.icon(kept);
    EXPECT_EQ(m_workspace.iconForFileCalls, 5);
}

// The first screenful's pictures are looked up in idle turns, so that drawing them finds them
// cached; a newer item list replaces the one still being warmed.
TEST_F(DesktopIconProviderTest, WarmLooksUpTheFirstItemsAheadOfTheirDrawing)
{
    QList<DesktopItem> items;
    for (int i = 0; i < 5; ++i)
        items.append(iconProviderItem(QStringLiteral("file %1.txt").arg(i), std::nullopt));
    m_provider.warm(items, 3);
    EXPECT_EQ(m_workspace.iconForFileCalls, 0); // not in the caller's turn
    ASSERT_TRUE(QTest::qWaitFor([this] { return m_workspace.iconForFileCalls == 3; }));
    for (int i = 0; i < 3; ++i)
        m_provider.icon(items.at(i));
    EXPECT_EQ(m_workspace.iconForFileCalls, 3);

    m_provider.warm(items.mid(3, 1));
    m_provider.warm(items.mid(4, 1));
    QTest::qWait(20); // idle turns enough to warm both, had the first list not been replaced
    EXPECT_EQ(m_workspace.iconForFileCalls, 4);
    m_provider.icon(items.at(4));
    EXPECT_EQ(m_workspace.iconForFileCalls, 4);
}

// A Desktop of thousands of files holds a handful of pictures, not one per file.
TEST(DesktopIconProviderSharing, FilesOfOneTypeShareOnePicture)
{
    SystemWorkspace workspace;
    AppIconResolver resolver;
    DesktopIconProvider provider(workspace, resolver);
    const PaintedImage first = provider.icon(
        iconProviderItem(QStringLiteral("a.txt"), std::nullopt));
    const PaintedImage second = provider.icon(
        iconProviderItem(QStringLiteral("b.txt"), std::nullopt));
    EXPECT_EQ(first, second);
    EXPECT_EQ(provider.iconForURL(QUrl::fromLocalFile(QStringLiteral("/elsewhere/c.txt"))), first);

    // Once no file on the Desktop has it, the provider lets the picture go.
    provider.prune(QSet<QUrl>());
    const PaintedImage later = provider.icon(
        iconProviderItem(QStringLiteral("c.txt"), std::nullopt));
    EXPECT_FALSE(later.isNull());
    EXPECT_NE(later, first);
}

} // namespace
} // namespace brivel
