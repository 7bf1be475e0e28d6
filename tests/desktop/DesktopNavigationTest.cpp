// SPDX-License-Identifier: MIT
#include "desktop/items/DesktopNavigation.h"

#include "desktop/items/DesktopGridLayout.h"
#include "desktop/items/GridAssignment.h"

#include <gtest/gtest.h>

namespace brivel {
namespace {

using DesktopNavigation::Direction;
using DesktopNavigation::FrameMap;

QUrl navigationUrl(const QString &name)
{
    return QUrl::fromLocalFile(QStringLiteral("/home/u/Desktop/") + name);
}

/// A 40 × 40 frame whose midpoint is (x, y).
std::pair<QUrl, QRectF> frameAround(const QString &name, double x, double y)
{
    return {navigationUrl(name), QRectF(x - 20, y - 20, 40, 40)};
}

QList<DesktopItem> navigationItems(const QStringList &names)
{
    QList<DesktopItem> items;
    for (const QString &name : names) {
        DesktopItem item;
        item.name = name;
        item.displayName = name;
        item.url = navigationUrl(name);
        items.append(item);
    }
    return items;
}

TEST(DesktopNavigation, FramesFollowTheSlotsAndPileOverflowOnItsSlot)
{
    DesktopGridLayout grid;
    grid.contentRect = QRectF(20, 10, 210, 320);
    grid.cellSize = QSizeF(100, 100);
    grid.spacing = QSizeF(10, 10);
    grid.alignment = GridAlignment::Left;
    const QList<DesktopItem> items = navigationItems({"a", "b", "c", "d"});
    GridAssignment assignment;
    assignment.slots = {{"b", GridSlot{1, 2}}, {"a", GridSlot{0, 0}}};
    assignment.overflow = {"c", "d"};
    assignment.overflowSlot = GridSlot{1, 1};

    const FrameMap frames = DesktopNavigation::frames(items, assignment, grid);
    const FrameMap expected = {{items[0].url, QRectF(20, 10, 100, 100)},
                               {items[1].url, QRectF(130, 230, 100, 100)},
                               {items[2].url, QRectF(130, 120, 100, 100)},
                               {items[3].url, QRectF(130, 120, 100, 100)}};
    EXPECT_EQ(frames, expected);
    // Every icon on the shared overflow slot is hit by a marquee over it.
    EXPECT_EQ(DesktopNavigation::urls(QRectF(150, 150, 10, 10), frames),
              (QSet<QUrl>{items[2].url, items[3].url}));

    // Without an overflow slot the overflowing items have no frame.
    assignment.overflowSlot.reset();
    EXPECT_EQ(DesktopNavigation::frames(items, assignment, grid), expected.mid(0, 2));
}

TEST(DesktopNavigation, NearestScoresDistanceAlongPlusTwiceAcross)
{
    const FrameMap frames = {frameAround("current", 100, 100), frameAround("above", 100, 40),
                             frameAround("aside", 130, 80), frameAround("left", 40, 100),
                             frameAround("below", 100, 160)};
    const QList<QUrl> order = {navigationUrl("current"), navigationUrl("above"),
                               navigationUrl("aside"), navigationUrl("left"),
                               navigationUrl("below")};
    const std::optional<QUrl> current = navigationUrl("current");
    // Upward: "above" scores 60, "aside" 20 + 2 × 30 = 80.
    EXPECT_EQ(DesktopNavigation::nearest(current, Direction::Upward, frames, order),
              navigationUrl("above"));
    EXPECT_EQ(DesktopNavigation::nearest(current, Direction::Leftward, frames, order),
              navigationUrl("left"));
    EXPECT_EQ(DesktopNavigation::nearest(current, Direction::Downward, frames, order),
              navigationUrl("below"));
    // Everything else lies to the left or straight above or below: nothing is ahead.
    const FrameMap noneRight = {frames[0], frames[1], frames[3], frames[4]};
    EXPECT_EQ(DesktopNavigation::nearest(current, Direction::Rightward, noneRight, order),
              std::nullopt);
}

TEST(DesktopNavigation, EqualScoresGoToTheFirstInFolderOrder)
{
    const auto current = frameAround("current", 100, 100);
    const auto upLeft = frameAround("up left", 80, 50);
    const auto upRight = frameAround("up right", 120, 50);
    const QList<QUrl> order;
    for (const FrameMap &frames :
         {FrameMap{current, upLeft, upRight}, FrameMap{current, upRight, upLeft}}) {
        for (int run = 0; run < 3; ++run) {
            EXPECT_EQ(DesktopNavigation::nearest(current.first, Direction::Upward, frames, order),
                      frames[1].first);
        }
    }
}

TEST(DesktopNavigation, WithoutAUsableCurrentItemTheFolderStartsIt)
{
    // "first" overflowed with nowhere to go: it has no frame and is passed over.
    const QList<QUrl> order = {navigationUrl("first"), navigationUrl("second"),
                               navigationUrl("third")};
    const FrameMap frames = {frameAround("third", 300, 100), frameAround("second", 100, 100)};
    for (const std::optional<QUrl> &current :
         {std::optional<QUrl>(), std::optional<QUrl>(navigationUrl("first"))}) {
        EXPECT_EQ(DesktopNavigation::nearest(current, Direction::Upward, frames, order),
                  navigationUrl("second"));
    }
    EXPECT_EQ(DesktopNavigation::nearest(std::nullopt, Direction::Upward, {}, order), std::nullopt);
    EXPECT_EQ(DesktopNavigation::nearest(std::nullopt, Direction::Upward, frames,
                                         {navigationUrl("first")}),
              std::nullopt);
}

TEST(DesktopNavigation, AMarqueeHitsWhatItOverlapsNotWhatItTouches)
{
    const FrameMap frames = {{navigationUrl("icon"), QRectF(100, 100, 50, 50)}};
    const QSet<QUrl> hit = {navigationUrl("icon")};
    const struct
    {
        const char *name;
        QRectF marquee;
        bool hits;
    } cases[] = {
        {"partly inside", QRectF(140, 140, 40, 40), true},
        {"inside", QRectF(110, 110, 10, 10), true},
        {"around", QRectF(0, 0, 400, 400), true},
        {"a flat line across", QRectF(80, 120, 100, 0), true},
        {"drawn backwards", QRectF(180, 180, -40, -40), true},
        {"touching the right edge", QRectF(150, 100, 20, 20), false},
        {"touching the top edge", QRectF(100, 80, 20, 20), false},
        {"apart", QRectF(0, 0, 50, 50), false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DesktopNavigation::urls(c.marquee, frames), c.hits ? hit : QSet<QUrl>());
    }
}

} // namespace
} // namespace brivel
