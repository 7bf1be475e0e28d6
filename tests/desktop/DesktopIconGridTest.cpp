// SPDX-License-Identifier: MIT
#include "desktop/layer/DesktopIconGrid.h"

#include "desktop/layer/DesktopIconView.h"

#include <QDir>
#include <QPainter>
#include <QPropertyAnimation>
#include <QTest>

#include <gtest/gtest.h>

namespace brivel {
namespace {

QList<DesktopItem> gridTestItems(int count)
{
    QList<DesktopItem> items;
    for (int i = 0; i < count; ++i) {
        DesktopItem item;
        item.name = QStringLiteral("file %1").arg(i);
        item.displayName = item.name;
        item.url = QUrl::fromLocalFile(QStringLiteral("/home/u/Desktop/") + item.name);
        items.append(item);
    }
    return items;
}

/// Two columns of three rows at 100 × 100 with a 10-point gap.
DesktopGridLayout smallGridLayout(GridAlignment alignment)
{
    DesktopGridLayout layout;
    layout.contentRect = QRectF(20, 10, 210, 320);
    layout.cellSize = QSizeF(100, 100);
    layout.spacing = QSizeF(10, 10);
    layout.alignment = alignment;
    return layout;
}

TEST(DesktopIconGridTest, ColumnZeroHugsTheAlignedEdge)
{
    const QList<DesktopItem> items = gridTestItems(1);
    const auto right = DesktopIconGrid::placedCells(smallGridLayout(GridAlignment::Right), items, {});
    ASSERT_EQ(right.size(), 1);
    EXPECT_EQ(right.first().second, QRectF(230 - 100, 10, 100, 100));
    const auto left = DesktopIconGrid::placedCells(smallGridLayout(GridAlignment::Left), items, {});
    EXPECT_EQ(left.first().second, QRectF(20, 10, 100, 100));
    // A pinned slot is kept while it fits.
    const auto pinned = DesktopIconGrid::placedCells(smallGridLayout(GridAlignment::Left), items,
                                                     {{items.first().name, GridSlot{1, 2}}});
    EXPECT_EQ(pinned.first().second, QRectF(130, 230, 100, 100));
}

TEST(DesktopIconGridTest, SurplusItemsShareTheOverflowSlotOrAreNotDrawn)
{
    const DesktopGridLayout layout = smallGridLayout(GridAlignment::Right);
    const auto cells = DesktopIconGrid::placedCells(layout, gridTestItems(9), {});
    ASSERT_EQ(cells.size(), 9);
    const QRectF last = layout.frame(layout.freeSlots().last());
    for (int i = 5; i < 9; ++i)
        EXPECT_EQ(cells.at(i).second, last) << i;

    DesktopGridLayout reserved = layout;
    reserved.reservedRects = {layout.contentRect};
    EXPECT_TRUE(DesktopIconGrid::placedCells(reserved, gridTestItems(3), {}).isEmpty());

    DesktopIconGrid grid;
    DesktopIconGrid::Content content;
    content.layout = reserved;
    content.items = gridTestItems(3);
    grid.setContent(content, DesktopStyle::standard());
    EXPECT_TRUE(grid.icons().isEmpty());
}

TEST(DesktopIconGridTest, ACellChangeGlidesAndIconsKeepTheirIdentity)
{
    const DesktopStyle style = DesktopStyle::standard();
    DesktopIconGrid grid;
    grid.resize(400, 400);
    DesktopIconGrid::Content content;
    content.layout = smallGridLayout(GridAlignment::Right);
    content.items = gridTestItems(2);
    content.isSelected = [](const QUrl &url) { return url.fileName() == QStringLiteral("file 1"); };
    grid.setContent(content, style, false);
    DesktopIconView *first = grid.iconFor(content.items.first().url);
    ASSERT_NE(first, nullptr);
    const QRect before = first->geometry();
    EXPECT_FALSE(first->isSelected());
    EXPECT_TRUE(grid.iconFor(content.items.at(1).url)->isSelected());

    content.layout.alignment = GridAlignment::Left;
    grid.setContent(content, style);
    EXPECT_EQ(grid.iconFor(content.items.first().url), first);
    const auto *glide = first->findChild<QPropertyAnimation *>();
    ASSERT_NE(glide, nullptr);
    EXPECT_EQ(glide->state(), QAbstractAnimation::Running);
    EXPECT_EQ(glide->duration(), DesktopIconGrid::kGlideMs);
    EXPECT_EQ(glide->easingCurve().type(), QEasingCurve::InOutCubic);
    const QRect target = DesktopIconView::frameForCell(QRectF(20, 10, 100, 100), style).toAlignedRect();
    EXPECT_NE(first->geometry(), target);
    EXPECT_EQ(first->geometry(), before);
    EXPECT_TRUE(QTest::qWaitFor([&] { return first->geometry() == target; }, 2000));

    // An item that leaves takes its icon along.
    content.items.removeFirst();
    grid.setContent(content, style);
    EXPECT_EQ(grid.icons().size(), 1);
    EXPECT_EQ(grid.iconFor(QUrl::fromLocalFile(QStringLiteral("/home/u/Desktop/file 0"))), nullptr);
}

TEST(DesktopIconGridTest, DrawsIconsWithNamesInBothModes)
{
    const QString folder = QDir::tempPath() + QStringLiteral("/brivel-desktop-icons");
    QDir().mkpath(folder);
    QImage picture(128, 128, QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(240, 170, 60));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(12, 12, 104, 104), 24, 24);
    }
    const PaintedImage image(picture, 2);
    QList<DesktopItem> items = gridTestItems(4);
    items[1].displayName = QStringLiteral("A rather long name that wraps onto more lines.txt");
    items[2].isCloudPlaceholder = true;
    for (const LabelPlacement placement : {LabelPlacement::Below, LabelPlacement::OnHover}) {
        DesktopStyle style = DesktopStyle::standard();
        style.labelPlacement = placement;
        style.labelFloats = placement == LabelPlacement::OnHover;
        DesktopIconGrid grid;
        grid.resize(360, 260);
        DesktopIconGrid::Content content;
        content.layout = smallGridLayout(GridAlignment::Left);
        content.layout.cellSize = QSizeF(style.cellSize);
        content.layout.contentRect = QRectF(8, 8, 344, 244);
        content.items = items;
        content.icon = [&image](const DesktopItem &) { return ThemedIcon::plain(image); };
        content.isSelected = [&items](const QUrl &url) {
            return url == items.at(0).url || url == items.at(1).url;
        };
        grid.setContent(content, style, false);
        for (double ratio : {1.0, 2.0}) {
            QImage shot(grid.size() * ratio, QImage::Format_ARGB32_Premultiplied);
            shot.setDevicePixelRatio(ratio);
            shot.fill(QColor(38, 70, 110));
            grid.render(&shot, {}, {}, QWidget::DrawChildren);
            shot.save(folder + QStringLiteral("/%1@%2x.png")
                                   .arg(placement == LabelPlacement::Below ? "below" : "onhover")
                                   .arg(ratio));
            // The selected icon's highlight shows beside its artwork; the plain one has none.
            const DesktopIconView *selected = grid.iconFor(items.at(0).url);
            const QPoint besideSelected = selected->mapTo(&grid, selected->highlightRect().topLeft().toPoint() + QPoint(3, 20));
            EXPECT_NE(shot.pixelColor(besideSelected * ratio), QColor(38, 70, 110));
            const DesktopIconView *plain = grid.iconFor(items.at(3).url);
            const QPoint besidePlain = plain->mapTo(&grid, plain->highlightRect().topLeft().toPoint() + QPoint(3, 20));
            EXPECT_EQ(shot.pixelColor(besidePlain * ratio), QColor(38, 70, 110));
        }
    }
}

} // namespace
} // namespace brivel
