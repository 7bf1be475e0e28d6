// SPDX-License-Identifier: MIT
#include "userfiles/DesktopItem.h"
#include "desktop/items/DesktopSelection.h"

#include <QMimeDatabase>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

namespace brivel {
namespace {

const QUrl kSelectionA = QUrl::fromLocalFile(QStringLiteral("/home/u/Desktop/a.txt"));
const QUrl kSelectionB = QUrl::fromLocalFile(QStringLiteral("/home/u/Desktop/b.txt"));

TEST(DesktopSelection, NotifiesEachObservedFieldOnlyOnAChange)
{
    DesktopSelection selection;
    QSignalSpy selected(&selection, &DesktopSelection::selectedURLsChanged);
    QSignalSpy marquee(&selection, &DesktopSelection::marqueeChanged);
    QSignalSpy renaming(&selection, &DesktopSelection::renamingURLChanged);

    selection.setSelectedURLs({});
    selection.setSelectedURLs({kSelectionA, kSelectionB});
    selection.setSelectedURLs({kSelectionB, kSelectionA});
    selection.setMarquee(std::nullopt);
    selection.setMarquee(QRectF(10, 10, 40, 30));
    selection.setMarquee(QRectF(10, 10, 40, 30));
    selection.setRenamingURL(std::nullopt);
    selection.setRenamingURL(kSelectionA);
    selection.setRenamingURL(kSelectionA);
    selection.setAnchor(kSelectionB);

    EXPECT_EQ(selected.count(), 1);
    EXPECT_EQ(marquee.count(), 1);
    EXPECT_EQ(renaming.count(), 1);

    selection.clear();
    EXPECT_TRUE(selection.selectedURLs().isEmpty());
    EXPECT_EQ(selection.anchor(), std::nullopt);
    EXPECT_EQ(selection.marquee(), QRectF(10, 10, 40, 30)); // a drag in progress stays
    EXPECT_EQ(selection.renamingURL(), kSelectionA);
    EXPECT_EQ(selected.count(), 2);
    selection.clear();
    EXPECT_EQ(selected.count(), 2);
}

TEST(DesktopSelection, SelectAppliesTheModeAndAlwaysMovesTheAnchor)
{
    DesktopSelection selection;
    QSignalSpy selected(&selection, &DesktopSelection::selectedURLsChanged);

    selection.select(kSelectionA, SelectionMode::Replace);
    selection.select(kSelectionA, SelectionMode::Toggle);
    // Toggling off the only selected item empties the selection but keeps it as the anchor.
    EXPECT_TRUE(selection.selectedURLs().isEmpty());
    EXPECT_EQ(selection.anchor(), kSelectionA);
    EXPECT_EQ(selected.count(), 2);

    selection.select(kSelectionA, SelectionMode::Extend);
    selection.select(kSelectionB, SelectionMode::Extend);
    EXPECT_EQ(selection.selectedURLs(), (QSet<QUrl>{kSelectionA, kSelectionB}));
    selected.clear();
    // Extending by an item already selected changes nothing observable, but moves the anchor.
    selection.select(kSelectionA, SelectionMode::Extend);
    EXPECT_EQ(selected.count(), 0);
    EXPECT_EQ(selection.anchor(), kSelectionA);

    selection.selectOnly(kSelectionB);
    EXPECT_EQ(selection.selectedURLs(), QSet<QUrl>{kSelectionB});
    EXPECT_EQ(selection.anchor(), kSelectionB);

    selection.selectAll({kSelectionA, kSelectionB});
    EXPECT_EQ(selection.selectedURLs(), (QSet<QUrl>{kSelectionA, kSelectionB}));
    EXPECT_EQ(selection.anchor(), kSelectionA);
    selection.selectAll({});
    EXPECT_TRUE(selection.selectedURLs().isEmpty());
    EXPECT_EQ(selection.anchor(), std::nullopt);
}

TEST(DesktopSelection, PruneDropsGoneItemsAndClosesTheirRename)
{
    const QUrl renamed = QUrl::fromLocalFile(QStringLiteral("/home/u/Desktop/a2.txt"));
    DesktopSelection selection;
    selection.selectAll({kSelectionA, kSelectionB});
    selection.setRenamingURL(kSelectionA);
    selection.setMarquee(QRectF(0, 0, 5, 5));
    QSignalSpy selected(&selection, &DesktopSelection::selectedURLsChanged);
    QSignalSpy renaming(&selection, &DesktopSelection::renamingURLChanged);

    // Still matching the items: nothing to tell.
    selection.prune({kSelectionA, kSelectionB});
    EXPECT_EQ(selected.count(), 0);
    EXPECT_EQ(renaming.count(), 0);

    // a.txt was renamed to a2.txt: its old URL leaves the selection and its rename closes.
    selection.prune({renamed, kSelectionB});
    EXPECT_EQ(selection.selectedURLs(), QSet<QUrl>{kSelectionB});
    EXPECT_EQ(selection.renamingURL(), std::nullopt);
    EXPECT_EQ(selected.count(), 1);
    EXPECT_EQ(renaming.count(), 1);
    EXPECT_EQ(selection.anchor(), kSelectionA); // untouched, as is the marquee
    EXPECT_EQ(selection.marquee(), QRectF(0, 0, 5, 5));
}

TEST(DesktopSelection, AMarqueeComparesExactly)
{
    DesktopSelection selection;
    QSignalSpy marquee(&selection, &DesktopSelection::marqueeChanged);
    selection.setMarquee(QRectF(100, 100, 40, 30));
    selection.setMarquee(QRectF(100, 100, 40, 30 + 1e-13));
    EXPECT_EQ(marquee.count(), 2);
    EXPECT_EQ(selection.marquee()->height(), 30 + 1e-13);
}

TEST(DesktopItem, EveryFieldTellsItemsApart)
{
    DesktopItem base;
    base.url = kSelectionA;
    base.name = QStringLiteral("a.txt");
    base.displayName = QStringLiteral("a");
    base.contentType = QMimeDatabase().mimeTypeForName(QStringLiteral("text/plain"));
    base.identity = FileIdentity{QStringLiteral("vol"), 42};

    const std::function<void(DesktopItem &)> changes[] = {
        [](DesktopItem &i) { i.url = kSelectionB; },
        [](DesktopItem &i) { i.name = QStringLiteral("b.txt"); },
        [](DesktopItem &i) { i.displayName = QStringLiteral("a.txt"); },
        [](DesktopItem &i) { i.isDirectory = true; },
        [](DesktopItem &i) { i.isPackage = true; },
        [](DesktopItem &i) { i.isCloudPlaceholder = true; },
        [](DesktopItem &i) { i.contentModificationDate = QDateTime::fromSecsSinceEpoch(0); },
        [](DesktopItem &i) { i.contentType.reset(); },
        [](DesktopItem &i) { i.identity->file = 43; },
        [](DesktopItem &i) { i.identity.reset(); },
    };
    int index = 0;
    for (const auto &change : changes) {
        SCOPED_TRACE(index++);
        DesktopItem other = base;
        change(other);
        EXPECT_NE(other, base);
        EXPECT_NE(qHash(other), qHash(base));
    }
    const DesktopItem copy = base;
    EXPECT_EQ(copy, base);
    EXPECT_EQ(qHash(copy), qHash(base));
}

} // namespace
} // namespace brivel
