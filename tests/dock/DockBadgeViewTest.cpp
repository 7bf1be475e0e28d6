// SPDX-License-Identifier: MIT
#include "dock/view/DockTileBadges.h"

#include "ViewPixels.h"
#include "look/DesktopStyle.h"
#include "dock/shelf/DockBadgeBoard.h"
#include "dock/view/DockTileView.h"

#include <QDir>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace brivel::test {
namespace {

DockTile badgeTestApp(const QString &path)
{
    DockTile tile;
    tile.id = path;
    tile.kind = DockTile::App{};
    tile.label = u"Mail"_s;
    tile.path = path;
    return tile;
}

DockBadgeView badgeViewFor(const QString &label, double size = 24)
{
    DockBadgeView view;
    view.badge = DockBadge{label};
    view.style = DockStyle::standard();
    view.size = size;
    return view;
}

// Where a test keeps its pictures for a person to look at: BRIVEL_TEST_PNG_DIR when set.
void keepBadgePicture(const QImage &image, const QString &name)
{
    const QString folder = qEnvironmentVariable("BRIVEL_TEST_PNG_DIR");
    if (!folder.isEmpty() && QDir().mkpath(folder))
        image.save(folder + QLatin1Char('/') + name + u".png"_s);
}

TEST(DockBadgeView, ShowsNumbersUpTo99AndFourCharactersOfWords)
{
    const struct
    {
        QString label;
        QString shown;
    } cases[] = {
        {u"150"_s, u"99+"_s},
        {u"7"_s, u"7"_s},
        {u"Urgent"_s, u"Urge"_s},
        {u"1,234"_s, u"99+"_s},
        {u"99+"_s, u"99"_s},
        {u"👨‍👩‍👧‍👦ab👍🏽c"_s, u"👨‍👩‍👧‍👦ab👍🏽"_s},
    };
    for (const auto &c : cases)
        EXPECT_EQ(badgeViewFor(c.label).text(), c.shown) << c.label.toStdString();
    EXPECT_EQ(badgeViewFor(u"1"_s, 18).fontSize(), 11);
    EXPECT_EQ(badgeViewFor(u"1"_s, 30).fontSize(), 15);
}

TEST(DockBadgeView, TileBadgesAreSizedFromTheTileAndTheirKind)
{
    DockBadgeBoard board;
    board.update({{u"/apps/mail.desktop"_s, DockBadge{u"3"_s}}});
    const DesktopStyle &style = DesktopStyle::standard();
    const DockTile mail = badgeTestApp(u"/apps/mail.desktop"_s);
    const struct
    {
        const char *name;
        DockMetrics metrics;
        double size;
    } cases[] = {
        {"small_tile_held_at_18", DockMetrics{48, false, false}, 18},
        {"ordinary", DockMetrics{64, false, false}, 22.1184},
        {"freestanding", DockMetrics{64, true, false}, 29.952},
        {"showcase", DockMetrics{64, true, true}, 64 * 36.0 / 35.0 * 0.36},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<DockBadgeView> view = DockTileBadges::badgeView(mail, &board, c.metrics,
                                                                            style);
        ASSERT_TRUE(view);
        EXPECT_NEAR(view->size, c.size, 1e-9);
        EXPECT_EQ(view->badge.label, u"3"_s);
    }

    // The badge overhangs the icon's top-right corner by 0.2 of its side.
    const std::optional<QRectF> square = DockTileBadges::badgeOverlay(
        mail, &board, DockMetrics{64, false, false}, QRectF(0, 0, 64, 64), style, 61.44);
    ASSERT_TRUE(square);
    const double s = 22.1184;
    EXPECT_NEAR(square->right(), 32 + 61.44 / 2 + 0.2 * s, 1e-9);
    EXPECT_NEAR(square->top(), 32 - 61.44 / 2 - 0.2 * s, 1e-9);
}

TEST(DockBadgeView, OnlyAppsWithABoardAndTheMinimizedTileCarryBadges)
{
    const DesktopStyle &style = DesktopStyle::standard();
    const DockMetrics metrics{48, false, false};
    const DockTile mail = badgeTestApp(u"/apps/mail.desktop"_s);
    EXPECT_FALSE(DockTileBadges::badgeView(mail, nullptr, metrics, style));

    DockTile minimized;
    minimized.id = DockTile::minimizedID();
    minimized.kind = DockTile::MinimizedCollection{
        {MinimizedWindow{u"1"_s, 0, {}, {}}, MinimizedWindow{u"2"_s, 0, {}, {}}}};
    const std::optional<DockBadgeView> count = DockTileBadges::badgeView(minimized, nullptr,
                                                                         metrics, style);
    ASSERT_TRUE(count);
    EXPECT_EQ(count->badge.label, u"2"_s);
    EXPECT_FALSE(count->painted);
    const ThemeColor &accent = style.dock.accentColor;
    EXPECT_EQ(count->ink, DockBadgeInk::forBackdrop(relativeLuminance(accent), 0, accent));

    DockBadgeBoard board;
    board.update({{u"/trash"_s, DockBadge{u"1"_s}}});
    DockTile trash;
    trash.kind = DockTile::Trash{};
    trash.path = u"/trash"_s;
    EXPECT_FALSE(DockTileBadges::badgeView(trash, &board, metrics, style));
    EXPECT_FALSE(
        DockTileBadges::badgeOverlay(mail, &board, metrics, QRectF(0, 0, 48, 48), style, 46));

    // With a painted medallion the badge is set on it in the board's ink.
    QImage light(32, 32, QImage::Format_RGBA8888_Premultiplied);
    light.fill(QColor(240, 230, 200));
    board.setPaintedBadge(PaintedImage(light));
    const std::optional<DockBadgeView> onMedallion = DockTileBadges::badgeView(minimized, &board,
                                                                               metrics, style);
    ASSERT_TRUE(onMedallion);
    EXPECT_EQ(onMedallion->painted, board.paintedBadge());
    EXPECT_EQ(onMedallion->ink, board.paintedInk());
    EXPECT_FALSE(onMedallion->ink.isLight);
}

TEST(DockBadgeView, AttentionHopsOnlyAppsWithAHandlerAndMotion)
{
    DockBadgeBoard board;
    const DockTile mail = badgeTestApp(u"/apps/mail.desktop"_s);
    board.update({{u"/apps/mail.desktop"_s, DockBadge{u"1"_s}}});
    EXPECT_EQ(DockTileBadges::refreshBadge(mail, &board, true, false), 0); // no count yet
    board.update({{u"/apps/mail.desktop"_s, DockBadge{u"2"_s}}});
    EXPECT_EQ(DockTileBadges::refreshBadge(mail, &board, true, false), 1);
    EXPECT_EQ(DockTileBadges::refreshBadge(mail, &board, true, true), 0);
    EXPECT_EQ(DockTileBadges::refreshBadge(mail, &board, false, false), 0);
    EXPECT_EQ(DockTileBadges::refreshBadge(mail, nullptr, true, false), 0);
}

TEST(DockBadgeView, PaintsTheCircleRingDiscAndInk)
{
    for (const double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        // Plain: the accent circle with white ink over a calm disc of darkened accent.
        DockBadgeView plain = badgeViewFor(u"7"_s, 40);
        plain.style.accentColor = ThemeColor(1, 0, 0);
        plain.style.trimColor = ThemeColor(1, 1, 1);
        plain.ink = DockBadgeInk::forBackdrop(relativeLuminance(plain.style.accentColor), 0,
                                              plain.style.accentColor);
        const QImage image = paintedView(
            QSizeF(48, 48), ratio, [&](QPainter &p) { plain.paint(p, QRectF(0, 0, 48, 48)); });
        keepBadgePicture(image, u"badge-plain-%1x"_s.arg(ratio));
        EXPECT_EQ(viewPixel(image, 24, 5.4).red(), 255); // the ring, inside the edge
        const QColor accent = viewPixel(image, 24, 9);
        EXPECT_GT(accent.red(), 200);
        EXPECT_LT(accent.green(), 40);
        const QColor disc = viewPixel(image, 16, 24);
        EXPECT_NEAR(disc.red(), 0.6 * 255, 40) << "the calm disc"; // a darker red
        EXPECT_LT(disc.green(), 40);
        EXPECT_EQ(viewPixel(image, 1, 1).alpha(), 0); // the corner stays clear (but for shadow)

        // On a light medallion the number is dark and there is no disc.
        QImage light(64, 64, QImage::Format_RGBA8888_Premultiplied);
        light.fill(QColor(240, 230, 200));
        DockBadgeView painted = badgeViewFor(u"12"_s, 40);
        painted.painted = PaintedImage(light);
        painted.ink = DockBadgeInk::measure(light);
        const QImage onLight = paintedView(
            QSizeF(48, 48), ratio, [&](QPainter &p) { painted.paint(p, QRectF(0, 0, 48, 48)); });
        keepBadgePicture(onLight, u"badge-painted-%1x"_s.arg(ratio));
        int darkPixels = 0;
        for (int y = 0; y < onLight.height(); ++y)
            for (int x = 0; x < onLight.width(); ++x)
                darkPixels += qGray(onLight.pixel(x, y)) < 60 && qAlpha(onLight.pixel(x, y)) > 200;
        EXPECT_GT(darkPixels, 20 * ratio * ratio) << "dark digits";
        EXPECT_EQ(viewPixel(onLight, 6, 24), QColor(240, 230, 200)) << "no disc";

        // The smallest badges with the longest texts stay inside their circles.
        const QStringList labels{u"7"_s, u"42"_s, u"150"_s, u"Urgent"_s, u"•"_s};
        const QImage row = paintedView(QSizeF(22 * labels.size(), 22), ratio, [&](QPainter &p) {
            for (qsizetype i = 0; i < labels.size(); ++i)
                badgeViewFor(labels.at(i), 18).paint(p, QRectF(22.0 * i, 0, 22, 22));
        });
        keepBadgePicture(row, u"badge-labels-%1x"_s.arg(ratio));
        EXPECT_EQ(viewPixel(row, 22 * 3 + 11, 0.5).alpha() < 200, true) << "nothing spills above";
    }
}

// Badges on app tiles, plain and freestanding, at both scales, kept for a person to look at.
TEST(DockBadgeView, PaintsOnTheTile)
{
    DockBadgeBoard board;
    board.update({{u"/apps/mail.desktop"_s, DockBadge{u"150"_s}}});
    QImage iconImage(128, 128, QImage::Format_RGBA8888_Premultiplied);
    iconImage.fill(QColor(40, 110, 200));
    for (const double ratio : {1.0, 2.0}) {
        DockTileView view;
        view.tile = badgeTestApp(u"/apps/mail.desktop"_s);
        view.icon = ThemedIcon::plain(PaintedImage(iconImage));
        view.metrics = DockMetrics{64, false, false};
        view.badges = &board;
        const QSizeF space = view.spaceSize() + QSizeF(24, 24);
        const QImage image = paintedView(
            space, ratio, [&](QPainter &p) { view.paint(p, QRectF(QPointF(), space)); });
        keepBadgePicture(image, u"tile-badge-%1x"_s.arg(ratio));
        const DockTileView::Layout parts = view.layout(QRectF(QPointF(), space));
        const std::optional<DockBadgeView> badge = view.badgeView();
        ASSERT_TRUE(badge);
        // The badge's centre lies 0.3 of its side inside the icon's top-right corner.
        const double side = view.content().layout().side;
        const QPointF centre(parts.iconSquare.center().x() + side / 2 - 0.3 * badge->size,
                             parts.iconSquare.center().y() - side / 2 + 0.3 * badge->size);
        const QColor ring = viewPixel(image, centre.x(), centre.y() - badge->size / 2 + 0.5);
        EXPECT_GT(ring.alpha(), 200);
        EXPECT_NE(ring, QColor(40, 110, 200)) << "the badge lies over the icon";
    }
}

// A painted object standing on the shelf carries its badge on its shoulder, set on the world's
// medallion in the ink measured for it.
TEST(DockBadgeView, PaintsOnTheMedallionOfAFreestandingObject)
{
    DockBadgeBoard board;
    board.update({{u"/apps/mail.desktop"_s, DockBadge{u"7"_s}}});
    QImage medallion(96, 96, QImage::Format_RGBA8888_Premultiplied);
    medallion.fill(Qt::transparent);
    {
        QPainter p(&medallion);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(QColor(150, 40, 30));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(4, 4, 88, 88));
        p.setBrush(QColor(240, 225, 190));
        p.drawEllipse(QRectF(10, 10, 76, 76));
    }
    board.setPaintedBadge(PaintedImage(medallion));
    EXPECT_FALSE(board.paintedInk().isLight);

    QImage object(256, 256, QImage::Format_RGBA8888_Premultiplied);
    object.fill(Qt::transparent);
    {
        QPainter p(&object);
        p.fillRect(QRect(48, 40, 160, 216), QColor(70, 120, 60));
    }
    for (const double ratio : {1.0, 2.0}) {
        DockTileView view;
        view.tile = badgeTestApp(u"/apps/mail.desktop"_s);
        view.icon = ThemedIcon::plain(PaintedImage(object));
        view.icon.isPainted = true;
        view.metrics = DockMetrics{64, true, false};
        view.badges = &board;
        const QSizeF space = view.spaceSize() + QSizeF(24, 24);
        const QImage image = paintedView(
            space, ratio, [&](QPainter &p) { view.paint(p, QRectF(QPointF(), space)); });
        keepBadgePicture(image, u"object-badge-%1x"_s.arg(ratio));
        int medallionPixels = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                medallionPixels += image.pixelColor(x, y) == QColor(240, 225, 190);
        EXPECT_GT(medallionPixels, 10 * ratio * ratio) << "the medallion's light centre shows";
    }
}

} // namespace
} // namespace brivel::test
