// SPDX-License-Identifier: MIT
#include "desktop/layer/DesktopIconGrid.h"

#include "DesktopLayerFakes.h"
#include "desktop/layer/DesktopIconGridAccessible.h"
#include "desktop/layer/DesktopRenameField.h"

#include <QAccessible>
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

/// Cells of 100 × 100 with a 10-point gap from the left edge of a content `width` wide: on a
/// grid of 1000 × 800, columns past 1000 are off screen.
DesktopIconGrid::Content leftAlignedContent(const QList<DesktopItem> &items, double width = 1000)
{
    DesktopIconGrid::Content content;
    content.layout.contentRect = QRectF(0, 0, width, 800);
    content.layout.cellSize = QSizeF(100, 100);
    content.layout.spacing = QSizeF(10, 10);
    content.layout.alignment = GridAlignment::Left;
    content.items = items;
    return content;
}

TEST(DesktopIconGridTest, ColumnZeroHugsTheAlignedEdge)
{
    const QList<DesktopItem> items = gridTestItems(1);
    const auto right = DesktopIconGrid::placedCells(smallGridLayout(GridAlignment::Right), items,
                                                    {});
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
    EXPECT_EQ(grid.iconCount(), 0);
}

TEST(DesktopIconGridTest, ALargeContentIsLaidOutWhileTheFormerStaysShown)
{
    DesktopIconGrid grid;
    grid.resize(240, 340);
    grid.show();
    DesktopIconGrid::Content content;
    content.layout = smallGridLayout(GridAlignment::Right);
    content.items = gridTestItems(3);
    grid.setContent(content, DesktopStyle::standard(), false);
    ASSERT_EQ(grid.iconCount(), 3);

    // Thousands of items arrive: the three stay shown and answer until the new icons are ready,
    // and the selection made meanwhile is the one they show.
    const QList<DesktopItem> many = gridTestItems(DesktopIconGrid::kLaidOutAtOnce * 4);
    content.items = many;
    grid.setContent(content, DesktopStyle::standard());
    EXPECT_TRUE(grid.isLayingOut());
    EXPECT_EQ(grid.iconCount(), 3);
    EXPECT_TRUE(grid.hasIcon(many.at(1).url));
    const QUrl picked = many.at(1500).url;
    grid.setSelection([picked](const QUrl &url) { return url == picked; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !grid.isLayingOut(); }, 10000));
    EXPECT_EQ(grid.iconCount(), many.size());
    EXPECT_TRUE(grid.isSelected(picked));
    EXPECT_FALSE(grid.isSelected(many.at(1).url));
    EXPECT_TRUE(grid.isDrawn(picked)) << "a selected icon deep in the pile is drawn";
    EXPECT_TRUE(QTest::qWaitFor([&] { return !grid.isPreparing(); }, 10000));

    // A large content given while another is laid out waits for it; a small one replaces both.
    content.items = many.mid(0, DesktopIconGrid::kLaidOutAtOnce + 10);
    grid.setContent(content, DesktopStyle::standard());
    content.items = many.mid(0, DesktopIconGrid::kLaidOutAtOnce + 20);
    grid.setContent(content, DesktopStyle::standard());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !grid.isLayingOut(); }, 10000));
    EXPECT_EQ(grid.iconCount(), DesktopIconGrid::kLaidOutAtOnce + 20)
        << "the newest content is shown";
    content.items = many.mid(0, DesktopIconGrid::kLaidOutAtOnce * 2);
    grid.setContent(content, DesktopStyle::standard());
    content.items = many.mid(0, 2);
    grid.setContent(content, DesktopStyle::standard());
    EXPECT_FALSE(grid.isLayingOut());
    EXPECT_EQ(grid.iconCount(), 2);
    QTest::qWait(50); // room for the overtaken content's layout, which must not show
    EXPECT_EQ(grid.iconCount(), 2) << "a content overtaken never shows";
}

TEST(DesktopIconGridTest, NewPicturesAreAskedOnlyForTheIconsOnScreenWithoutALayout)
{
    DesktopIconGrid grid;
    grid.resize(240, 340);
    grid.show();
    const QList<DesktopItem> many = gridTestItems(DesktopIconGrid::kLaidOutAtOnce * 4);
    QImage solid(8, 8, QImage::Format_ARGB32_Premultiplied);
    solid.fill(Qt::gray);
    const ThemedIcon gray = ThemedIcon::plain(PaintedImage(solid, 1));
    DesktopIconGrid::Content content;
    content.layout = smallGridLayout(GridAlignment::Right);
    content.items = many;
    content.icon = [gray](const DesktopItem &) { return gray; };
    grid.setContent(content, DesktopStyle::standard(), false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !grid.isLayingOut() && !grid.isPreparing(); }, 10000));
    const QList<QUrl> drawn = grid.drawnURLs();
    ASSERT_LT(drawn.size(), many.size());

    // A thumbnail came in: the icons on screen show the new pictures once asked, the thousands
    // in the pile are not asked, and nothing is laid out again.
    const QUrl onScreen = drawn.first();
    const QUrl buried = many.at(10).url; // deep in the overflow pile
    ASSERT_FALSE(grid.isDrawn(buried));
    const std::optional<QRectF> cell = grid.cellFor(onScreen);
    solid.fill(Qt::red);
    const ThemedIcon red = ThemedIcon::plain(PaintedImage(solid, 1));
    QSet<QUrl> asked;
    grid.setIconSource([&asked, red](const DesktopItem &item) {
        asked.insert(item.url);
        return red;
    });
    EXPECT_FALSE(grid.isLayingOut());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !grid.isPreparing(); }, 10000));
    EXPECT_EQ(asked, QSet<QUrl>(drawn.cbegin(), drawn.cend()));
    EXPECT_EQ(grid.iconOf(onScreen)->image.image().pixelColor(0, 0), QColor(Qt::red));
    EXPECT_EQ(grid.cellFor(onScreen), cell);
    EXPECT_EQ(grid.iconOf(buried)->image.image().pixelColor(0, 0), QColor(Qt::red))
        << "an icon off screen takes the new picture when asked";

    // A content on its way takes the new pictures too.
    content.items = many.mid(0, DesktopIconGrid::kLaidOutAtOnce + 10);
    grid.setContent(content, DesktopStyle::standard(), false);
    ASSERT_TRUE(grid.isLayingOut());
    grid.setIconSource([red](const DesktopItem &) { return red; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !grid.isLayingOut() && !grid.isPreparing(); }, 10000));
    EXPECT_EQ(grid.iconOf(grid.drawnURLs().last())->image.image().pixelColor(0, 0),
              QColor(Qt::red));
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
    const QUrl first = content.items.first().url;
    const QRectF before = *grid.frameFor(first);
    EXPECT_FALSE(grid.isSelected(first));
    EXPECT_TRUE(grid.isSelected(content.items.at(1).url));

    content.layout.alignment = GridAlignment::Left;
    grid.setContent(content, style);
    const QRectF target = QRectF(
        DesktopIconGrid::frameForCell(QRectF(20, 10, 100, 100), style).toAlignedRect());
    EXPECT_EQ(grid.cellFor(first), QRectF(20, 10, 100, 100));
    EXPECT_EQ(*grid.frameFor(first), before); // it starts where it stood
    ASSERT_TRUE(QTest::qWaitFor([&] { return *grid.frameFor(first) != before; }, 2000))
        << "the glide never started";
    const QRectF halfway = *grid.frameFor(first);
    EXPECT_NE(halfway, target);
    EXPECT_TRUE(QTest::qWaitFor([&] { return *grid.frameFor(first) == target; }, 2000));

    // An item that leaves takes its icon along.
    content.items.removeFirst();
    grid.setContent(content, style);
    EXPECT_EQ(grid.iconCount(), 1);
    EXPECT_FALSE(grid.hasIcon(QUrl::fromLocalFile(QStringLiteral("/home/u/Desktop/file 0"))));
}

/// Pixels of `shot` within `area` (points) that are close to `colour`.
int pixelsNear(const QImage &shot, const QRectF &area, const QColor &colour)
{
    const double ratio = shot.devicePixelRatio();
    const QRect pixels = QRectF(area.topLeft() * ratio, area.size() * ratio).toAlignedRect()
                         & shot.rect();
    int found = 0;
    for (int y = pixels.top(); y <= pixels.bottom(); ++y) {
        for (int x = pixels.left(); x <= pixels.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            found += qAbs(c.red() - colour.red()) + qAbs(c.green() - colour.green())
                         + qAbs(c.blue() - colour.blue())
                     < 60;
        }
    }
    return found;
}

TEST(DesktopIconGridTest, AFloatingLabelIsReadOverTheIconInTheRowBelow)
{
    // Rows as tight as a showcase grid: a shown label hangs over the next icon's picture.
    DesktopStyle style = DesktopStyle::standard();
    style.labelPlacement = LabelPlacement::OnHover;
    style.labelFloats = true;
    style.labelColor = ThemeColor(0, 0, 1);
    style.labelShadowColor = ThemeColor(0, 0, 0, 0);
    style.cellSize = QSizeF(100, 72);
    DesktopIconGrid grid;
    grid.resize(200, 240);
    DesktopIconGrid::Content content;
    content.layout = smallGridLayout(GridAlignment::Left);
    content.layout.cellSize = style.cellSize;
    content.layout.spacing = QSizeF(10, 0);
    content.layout.contentRect = QRectF(20, 10, 100, 220);
    content.items = gridTestItems(2);
    content.items[0].displayName = QStringLiteral("Notes for the quarterly planning meeting.txt");
    QImage solid(64, 64, QImage::Format_ARGB32_Premultiplied);
    solid.fill(QColor(240, 170, 60));
    content.icon = [image = PaintedImage(solid, 1)](const DesktopItem &) {
        return ThemedIcon::plain(image);
    };
    content.isSelected = [&content](const QUrl &url) { return url == content.items.at(0).url; };
    grid.setContent(content, style, false);
    const QUrl below = content.items.at(1).url;
    const QRectF belowArt = grid.artworkRect(below);
    ASSERT_FALSE(belowArt.isEmpty());

    for (const double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        QImage shot(grid.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        shot.setDevicePixelRatio(ratio);
        shot.fill(QColor(38, 70, 110));
        grid.render(&shot, {}, {}, QWidget::DrawChildren);
        // Both lines of the selected icon's name are drawn over the picture below it.
        EXPECT_GT(pixelsNear(shot, belowArt, QColor(0, 0, 255)), 40 * ratio * ratio);
    }
    // The labels take no clicks: the icon below still gets them.
    EXPECT_EQ(grid.childAt(belowArt.center().toPoint()), nullptr);
}

TEST(DesktopIconGridTest, TheRenameFieldShowsALongNameWholeAndStaysOnTheGrid)
{
    const DesktopStyle style = DesktopStyle::standard();
    test::RecordingItemActions handler;
    DesktopIconGrid grid;
    grid.resize(600, 300);
    DesktopIconGrid::Content content;
    content.layout = smallGridLayout(GridAlignment::Right);
    content.layout.cellSize = style.cellSize;
    content.layout.contentRect = QRectF(8, 8, 584, 284);
    content.items = gridTestItems(2);
    content.items[0].name = QStringLiteral("Notes for the quarterly planning meeting.txt");
    content.items[0].displayName = content.items[0].name;
    content.handler = &handler;
    content.renamingURL = content.items[0].url;
    grid.setContent(content, style, false);
    const QRectF icon = *grid.frameFor(content.items[0].url);
    DesktopRenameField *field = grid.renameField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->text(), content.items[0].name);
    // Wider than the icon's cell, wide enough for the whole name, and kept on the grid although
    // the icon stands by its right edge.
    EXPECT_GT(field->width(), icon.width());
    EXPECT_GE(field->width(), field->preferredWidth());
    EXPECT_TRUE(grid.rect().contains(field->geometry()))
        << field->geometry().x() << " " << field->width();
    // Typing more widens it again; a short name keeps the minimum.
    const int before = field->width();
    field->setText(field->text() + QStringLiteral(" (final draft)"));
    EXPECT_GT(field->width(), before);
    field->setText(QStringLiteral("a"));
    EXPECT_GE(field->width(), DesktopRenameField::kMinimumWidth);
    EXPECT_LE(field->width(), icon.width());
    // The field goes with its icon.
    content.items.removeFirst();
    content.renamingURL.reset();
    grid.setContent(content, style, false);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return grid.findChildren<DesktopRenameField *>().isEmpty(); }));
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
            shot.save(folder
                      + QStringLiteral("/%1@%2x.png")
                            .arg(placement == LabelPlacement::Below ? "below" : "onhover")
                            .arg(ratio));
            // The selected icon's highlight shows beside its artwork; the plain one has none.
            const QPoint besideSelected = grid.highlightRect(items.at(0).url).topLeft().toPoint()
                                          + QPoint(3, 20);
            EXPECT_NE(shot.pixelColor(besideSelected * ratio), QColor(38, 70, 110));
            const QPoint besidePlain = grid.highlightRect(items.at(3).url).topLeft().toPoint()
                                       + QPoint(3, 20);
            EXPECT_EQ(shot.pixelColor(besidePlain * ratio), QColor(38, 70, 110));
        }
    }
}

/// Three items with shown names that differ from their file names, on a grid with a handler.
struct AccessibleGridFixture
{
    AccessibleGridFixture()
    {
        grid.resize(400, 400);
        content.layout = smallGridLayout(GridAlignment::Right);
        content.items = gridTestItems(3);
        const QStringList shown = {QStringLiteral("Report"), QStringLiteral("Holiday photos"),
                                   QStringLiteral("Notes")};
        for (int i = 0; i < 3; ++i)
            content.items[i].displayName = shown.at(i);
        content.handler = &handler;
        grid.setContent(content, DesktopStyle::standard(), false);
        grid.show();
    }

    void select(int position)
    {
        const QUrl chosen = content.items.at(position).url;
        grid.setSelection([chosen](const QUrl &url) { return url == chosen; });
    }

    test::RecordingItemActions handler;
    DesktopIconGrid grid;
    DesktopIconGrid::Content content;
};

TEST(DesktopIconGridTest, AScreenReaderReadsEachIconOnScreenAsAListItem)
{
    AccessibleGridFixture f;
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(&f.grid);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::List);
    ASSERT_EQ(list->childCount(), 3);
    for (int i = 0; i < 3; ++i) {
        QAccessibleInterface *icon = list->child(i);
        ASSERT_NE(icon, nullptr) << i;
        const QUrl url = f.content.items.at(i).url;
        EXPECT_TRUE(icon->isValid());
        EXPECT_EQ(icon->role(), QAccessible::ListItem);
        EXPECT_EQ(icon->text(QAccessible::Name), f.content.items.at(i).displayName);
        EXPECT_EQ(icon->parent(), list);
        EXPECT_EQ(list->indexOfChild(icon), i);
        EXPECT_EQ(list->child(i), icon) << "asked twice, one interface";
        const QRect hit = f.grid.hitRect(url).toAlignedRect();
        EXPECT_EQ(icon->rect(), QRect(f.grid.mapToGlobal(hit.topLeft()), hit.size()));
        const QAccessible::State state = icon->state();
        EXPECT_TRUE(state.selectable);
        EXPECT_FALSE(state.selected);
        EXPECT_TRUE(state.focusable);
        // A point of the icon answers that icon; the topmost wins where frames overlap.
        EXPECT_EQ(list->childAt(icon->rect().center().x(), icon->rect().center().y()), icon) << i;
    }
    const QPoint bare = f.grid.mapToGlobal(QPoint(2, 395));
    EXPECT_EQ(list->childAt(bare.x(), bare.y()), nullptr);

    f.select(1);
    EXPECT_TRUE(list->child(1)->state().selected);
    EXPECT_FALSE(list->child(0)->state().selected);
    EXPECT_FALSE(list->child(1)->state().focused) << "the grid has no focus";
    // With the focus, the keyboard acts on the selected icon.
    f.grid.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f.grid));
    f.grid.setFocus();
    ASSERT_TRUE(f.grid.hasFocus());
    EXPECT_TRUE(list->child(1)->state().focused);
    EXPECT_FALSE(list->child(0)->state().focused);

    // Without a handler the icons take no input, so they are not focusable.
    f.content.handler = nullptr;
    f.grid.setContent(f.content, DesktopStyle::standard(), false);
    EXPECT_FALSE(list->child(0)->state().focusable);
}

TEST(DesktopIconGridTest, AnIconThatLeftTheScreenAnswersInvalid)
{
    AccessibleGridFixture f;
    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(&f.grid);
    ASSERT_NE(list, nullptr);
    QAccessibleInterface *gone = list->child(0);
    ASSERT_NE(gone, nullptr);
    const QUrl goneURL = f.content.items.first().url;

    f.content.items.removeFirst();
    f.grid.setContent(f.content, DesktopStyle::standard());
    EXPECT_FALSE(gone->isValid());
    EXPECT_TRUE(gone->text(QAccessible::Name).isEmpty());
    EXPECT_TRUE(gone->rect().isEmpty());
    EXPECT_TRUE(gone->state().invalid);
    EXPECT_EQ(list->indexOfChild(gone), -1);
    ASSERT_EQ(list->childCount(), 2);
    EXPECT_EQ(list->child(0)->text(QAccessible::Name), QStringLiteral("Holiday photos"));
    EXPECT_EQ(list->child(2), nullptr);

    // Emptied, then the item comes back: the same interface reads it again.
    f.content.items.clear();
    f.grid.setContent(f.content, DesktopStyle::standard());
    EXPECT_EQ(list->childCount(), 0);
    EXPECT_EQ(list->child(0), nullptr);
    f.content.items = gridTestItems(1);
    f.grid.setContent(f.content, DesktopStyle::standard());
    EXPECT_EQ(list->child(0), gone);
    EXPECT_TRUE(gone->isValid());
    EXPECT_EQ(gone->text(QAccessible::Name), QStringLiteral("file 0"));
    EXPECT_EQ(goneURL, f.content.items.first().url);
}

struct AnnouncedEvent
{
    QAccessible::Event type;
    int child;
    bool operator==(const AnnouncedEvent &) const = default;
};

TEST(DesktopIconGridTest, ASelectionOrIconsChangeIsAnnouncedOnlyWhileAScreenReaderRuns)
{
    AccessibleGridFixture f;
    f.grid.setContent(f.content, DesktopStyle::standard(), false);
    ASSERT_FALSE(QAccessible::isActive()) << "no screen reader runs in the tests";
    EXPECT_FALSE(DesktopIconGridAccessible::isAnnouncing());
    f.select(2);
    f.content.items.removeLast();
    f.grid.setContent(f.content, DesktopStyle::standard());

    QList<AnnouncedEvent> announced;
    DesktopIconGridAccessible::setAnnouncer([&](QAccessibleEvent *event) {
        EXPECT_EQ(event->object(), &f.grid);
        announced.append({event->type(), event->child()});
    });
    f.content.items = gridTestItems(3);
    f.grid.setContent(f.content, DesktopStyle::standard());
    EXPECT_TRUE(announced.contains(AnnouncedEvent{QAccessible::ObjectReorder, -1}));
    announced.clear();
    f.select(1);
    EXPECT_TRUE(announced.contains(AnnouncedEvent{QAccessible::StateChanged, 1}));
    EXPECT_TRUE(announced.contains(AnnouncedEvent{QAccessible::SelectionWithin, -1}));
    EXPECT_FALSE(announced.contains(AnnouncedEvent{QAccessible::ObjectReorder, -1}))
        << "the same icons stay on screen";
    // A selection that arrives with new content is announced as well.
    announced.clear();
    f.content.isSelected = [](const QUrl &url) {
        return url.fileName() == QStringLiteral("file 0");
    };
    f.grid.setContent(f.content, DesktopStyle::standard());
    EXPECT_TRUE(announced.contains(AnnouncedEvent{QAccessible::StateChanged, 0}));
    EXPECT_TRUE(announced.contains(AnnouncedEvent{QAccessible::StateChanged, 1}));

    DesktopIconGridAccessible::setAnnouncer({});
}

/// A grid on screen with more icons than get their pictures at once.
class DesktopIconGridPicturesTest : public ::testing::Test
{
protected:
    DesktopIconGridPicturesTest()
    {
        grid.resize(1000, 800);
        grid.show();
    }

    static constexpr int kCount = DesktopIconGrid::kPreparedAtOnce + 8;
    DesktopIconGrid grid;
    const QList<DesktopItem> items = gridTestItems(kCount);
};

// One paint after a change redrew many icons' pictures inside it, holding a changing Desktop
// of thousands up. Regression test for issue 91.
TEST_F(DesktopIconGridPicturesTest, PicturesAreDrawnAheadOfThePaintAndKeptWhileIconsMove)
{
    // Each icon its own colour, so that no two share a picture; the hue tells the looks apart.
    // Like the icon theme's, the same picture is handed out each time it is asked for.
    const auto colouredIcons = [this](int hue) {
        QHash<QUrl, ThemedIcon> icons;
        for (int i = 0; i < items.size(); ++i) {
            QImage solid(8, 8, QImage::Format_ARGB32_Premultiplied);
            solid.fill(QColor::fromHsv(hue, 200, 40 + 4 * i));
            icons.insert(items.at(i).url, ThemedIcon::plain(PaintedImage(solid, 1)));
        }
        return [icons](const DesktopItem &item) { return icons.value(item.url); };
    };
    DesktopIconGrid::Content content = leftAlignedContent(items);
    content.icon = colouredIcons(0);
    content.styleRevision = 1;
    const DesktopStyle style = DesktopStyle::standard();
    grid.setContent(content, style, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !grid.isPreparing(); }));
    ASSERT_EQ(grid.drawnCount(), kCount);
    const qsizetype drawn = grid.picturesDrawn();
    EXPECT_EQ(drawn, kCount);
    const QUrl last = items.last().url;
    const auto colourOf = [&](const QImage &shot) {
        return shot.pixelColor(grid.artworkRect(last).center().toPoint()).hue();
    };

    // Files come and go in the same style: every icon moves a cell and keeps its picture.
    content.items.removeFirst();
    const QRectF lastBefore = *grid.frameFor(last);
    grid.setContent(content, style, true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !grid.isPreparing(); }));
    ASSERT_TRUE(QTest::qWaitFor([&] { return *grid.frameFor(last) != lastBefore; }))
        << "the glide never started";
    grid.grab(); // a frame partway through the glide
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !grid.isPaintingAnimating(last) && !grid.isPreparing(); }));
    grid.grab();
    EXPECT_EQ(grid.picturesDrawn(), drawn) << "icons that only moved keep their pictures";

    // A new style and new looks: the paint copies the former pictures while the new ones are
    // drawn in slices of the event loop, never in the paint.
    DesktopStyle larger = style;
    larger.iconSize = 72;
    content.items = items;
    content.icon = colouredIcons(240);
    content.styleRevision = 2;
    grid.setContent(content, larger, false);
    const qsizetype atOnce = grid.picturesDrawn() - drawn;
    EXPECT_EQ(atOnce, DesktopIconGrid::kPreparedAtOnce);
    EXPECT_EQ(colourOf(grid.grab().toImage()), 0) << "the former picture stands in";
    EXPECT_EQ(grid.picturesDrawn() - drawn, atOnce) << "a paint only copies pictures";
    ASSERT_TRUE(QTest::qWaitFor([&] { return !grid.isPreparing(); }));
    EXPECT_EQ(colourOf(grid.grab().toImage()), 240);
    EXPECT_EQ(grid.picturesDrawn() - drawn, kCount);
}

// An icon that left the screen and came back in a changed look was first drawn in the look it
// left with, then faded to its own for 0.7 s: after a thousand files came and went, the whole
// screen kept changing long after the last file did.
TEST_F(DesktopIconGridPicturesTest,
       AnIconComingBackOnScreenShowsItsOwnLookWithoutFadingFromAFormerOne)
{
    const auto solid = [](const QColor &colour, bool painted) {
        QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
        image.fill(colour);
        ThemedIcon icon = ThemedIcon::plain(PaintedImage(image, 1));
        icon.isPainted = painted;
        return icon;
    };
    const ThemedIcon gray = solid(Qt::gray, false);
    const ThemedIcon red = solid(Qt::red, true); // another kind of picture: a change fades
    DesktopIconGrid::Content content = leftAlignedContent(items, 1400); // wider than the grid
    content.icon = [gray](const DesktopItem &) { return gray; };
    content.styleRevision = 1;
    const DesktopStyle style = DesktopStyle::standard();
    grid.setContent(content, style, false);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !grid.isPreparing(); }));
    const QUrl last = items.last().url; // the last to get its picture in a drawing order
    ASSERT_TRUE(grid.isDrawn(last));

    // It goes off screen, and while it is away every icon takes a new look.
    content.pinnedSlots.insert(items.last().name, GridSlot{12, 0});
    grid.setContent(content, style, false);
    ASSERT_FALSE(grid.isDrawn(last));
    grid.setIconSource([red](const DesktopItem &) { return red; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return !grid.isPreparing(); }));

    // Back on screen, it is not drawn in the look it left with while it waits for its own...
    content.pinnedSlots.clear();
    content.icon = [red](const DesktopItem &) { return red; };
    grid.setContent(content, style, false);
    ASSERT_TRUE(grid.isDrawn(last));
    ASSERT_TRUE(grid.isPreparing());
    const auto colourAt = [&](const QImage &shot) {
        return shot.pixelColor(grid.artworkRect(last).center().toPoint());
    };
    EXPECT_NE(colourAt(grid.grab().toImage()), QColor(Qt::gray));
    // ...which it then shows at once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !grid.isPreparing(); }));
    EXPECT_EQ(colourAt(grid.grab().toImage()), QColor(Qt::red));
    EXPECT_FALSE(grid.isPaintingAnimating(last));
}

} // namespace
} // namespace brivel
