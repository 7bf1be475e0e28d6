// SPDX-License-Identifier: MIT
#include "desktop/layer/DesktopIconGrid.h"

#include "DesktopLayerFakes.h"
#include "desktop/layer/DesktopIconArtwork.h"
#include "desktop/layer/DesktopRenameField.h"
#include "folders/FolderWash.h"
#include "folders/SceneFolderIconView.h"
#include "recipe/ThemeArtwork.h"
#include "support/FakeClock.h"
#include "support/FakeSleeper.h"
#include "support/PaintCounter.h"
#include "symbols/AppSymbolActivity.h"

#include <QMimeDatabase>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace brivel {
namespace {

DesktopItem iconTestItem(const QString &name, const QString &mime = QString())
{
    DesktopItem item;
    item.name = name;
    item.displayName = name;
    item.url = QUrl::fromLocalFile(QStringLiteral("/home/u/Desktop/") + name);
    if (!mime.isEmpty())
        item.contentType = QMimeDatabase().mimeTypeForName(mime);
    return item;
}

PaintedImage iconTestImage()
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(QColor(200, 80, 40));
    return PaintedImage(image, 1);
}

class DesktopIconTest : public ::testing::Test
{
protected:
    DesktopIconTest() { style = DesktopStyle::standard(); }

    /// A grid showing the one icon "Notes.txt".
    std::unique_ptr<DesktopIconGrid> makeIcon(bool selected = false, bool renaming = false,
                                              const ThemedIcon &icon = ThemedIcon())
    {
        auto grid = std::make_unique<DesktopIconGrid>();
        show(*grid, icon, selected, renaming);
        return grid;
    }
    void show(DesktopIconGrid &grid, const ThemedIcon &icon, bool selected = false,
              bool renaming = false)
    {
        test::showOneIcon(grid, item, icon, selected, &handler, renaming, style);
    }

    DesktopStyle style;
    DesktopItem item = iconTestItem(QStringLiteral("Notes.txt"));
    test::RecordingItemActions handler;
};

TEST_F(DesktopIconTest, AnOnHoverLabelShowsAfterTheRestOrAtOnceWhenSelected)
{
    style.labelPlacement = LabelPlacement::OnHover;
    auto grid = makeIcon();
    EXPECT_EQ(grid->labelTargetOpacity(item.url), 0);
    EXPECT_EQ(grid->labelOpacity(item.url), 0); // a new icon starts as it stands
    grid->setHovered(item.url);
    QTest::qWait(DesktopIconGrid::kRevealDelayMs
                 / 2); // room for an early reveal, which must not come
    EXPECT_FALSE(grid->isRevealed());
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid->isRevealed(); }, 1000));
    EXPECT_EQ(grid->labelTargetOpacity(item.url), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return grid->labelOpacity(item.url) == 1; }, 1000));
    grid->setHovered(std::nullopt);
    EXPECT_FALSE(grid->isRevealed()); // at once
    EXPECT_EQ(grid->labelTargetOpacity(item.url), 0);

    grid->setSelection([](const QUrl &) { return true; });
    EXPECT_EQ(grid->labelTargetOpacity(item.url), 1);

    // The icon's own placement wins over the world's.
    ThemedIcon below;
    below.labelPlacement = LabelPlacement::Below;
    show(*grid, below);
    EXPECT_EQ(grid->labelTargetOpacity(item.url), 1);
}

TEST_F(DesktopIconTest, AHiddenLabelNeverShowsYetTheRenameFieldDoes)
{
    style.labelPlacement = LabelPlacement::Hidden;
    auto grid = makeIcon(true);
    const QPointF centre = grid->artworkRect(item.url).center();
    EXPECT_EQ(grid->labelTargetOpacity(item.url), 0);
    EXPECT_EQ(grid->renameField(), nullptr);
    EXPECT_EQ(grid->urlAt(centre), item.url);

    grid->setRenamingURL(item.url);
    ASSERT_NE(grid->renameField(), nullptr);
    EXPECT_EQ(grid->urlAt(centre), std::nullopt); // no hover or clicks while renaming
    EXPECT_EQ(grid->renameField()->text(), QStringLiteral("Notes.txt"));
    EXPECT_EQ(grid->renameField()->selectedText(), QStringLiteral("Notes"));
    QTest::keyClicks(grid->renameField(), QStringLiteral("Plans"));
    QTest::keyClick(grid->renameField(), Qt::Key_Return);
    ASSERT_EQ(handler.renames.size(), 1);
    EXPECT_EQ(handler.renames.first().second, QStringLiteral("Plans.txt"));

    grid->setRenamingURL(std::nullopt);
    EXPECT_EQ(grid->renameField(), nullptr);
    EXPECT_EQ(grid->urlAt(centre), item.url);
}

TEST_F(DesktopIconTest, HoveringAnIconBeingPaintedSaysSo)
{
    ThemedIcon painting;
    painting.painting = std::make_shared<AppSymbolActivity>();
    auto grid = makeIcon(false, false, painting);
    EXPECT_EQ(grid->labelText(item.url), QStringLiteral("Notes.txt"));
    grid->setHovered(item.url);
    EXPECT_EQ(grid->labelText(item.url), QStringLiteral("Notes.txt · painting…"));
    grid->setHovered(std::nullopt);
    EXPECT_EQ(grid->labelText(item.url), QStringLiteral("Notes.txt"));
}

TEST_F(DesktopIconTest, ASmallIconWithAHiddenLabelTakesClicksWithin44Points)
{
    style.iconSize = 32;
    style.labelPlacement = LabelPlacement::Hidden;
    auto grid = makeIcon();
    grid->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(grid.get()));
    const QRectF hit = grid->hitRect(item.url);
    EXPECT_EQ(hit.size(), QSizeF(44, 44));
    EXPECT_EQ(hit.center(), grid->artworkRect(item.url).center());

    // A click just outside the artwork but inside the 44-point square reaches the handler; one
    // outside the square does not.
    QTest::mouseClick(grid.get(), Qt::LeftButton, Qt::ShiftModifier,
                      hit.topRight().toPoint() + QPoint(2, 2));
    EXPECT_TRUE(handler.selects.isEmpty());
    // Beside the artwork's middle: its top edge lies within 5 points of the grid's own.
    const QRectF art = grid->artworkRect(item.url);
    const QPoint nearEdge = QPointF(art.left() - 5, art.center().y()).toPoint();
    QTest::mouseClick(grid.get(), Qt::LeftButton, Qt::ShiftModifier, nearEdge);
    ASSERT_EQ(handler.selects.size(), 1);
    EXPECT_EQ(handler.selects.first().url, item.url);
    EXPECT_EQ(handler.selects.first().mode, SelectionMode::Extend);
}

TEST_F(DesktopIconTest, WithoutAHandlerTheIconIsInert)
{
    DesktopIconGrid grid;
    test::showOneIcon(grid, item, ThemedIcon(), false, nullptr, true, style);
    EXPECT_EQ(grid.urlAt(grid.artworkRect(item.url).center()), std::nullopt);
    EXPECT_EQ(grid.renameField(), nullptr);
}

TEST_F(DesktopIconTest, AFramedItemIsDrawnAsASceneFolderWithItsWorldsWash)
{
    style.palette.accent = ThemeColor(1, 0, 0, 0.5);
    style.palette.background = ThemeColor(0, 0, 1);
    style.sceneFolderTokens.isFrameless = false;
    SceneFolderTokens own = style.sceneFolderTokens;
    own.isFrameless = true;
    ThemedIcon framed = ThemedIcon::plain(iconTestImage());
    framed.sceneFrame = true;
    framed.sceneStandIn = iconTestImage();
    framed.frameTokens = own;

    auto grid = makeIcon(false, false, framed);
    grid->show();
    // The stand-in fills the window: the frame is drawn with the icons, no widget of its own.
    EXPECT_EQ(grid->sceneFolder(item.url), nullptr);
    const QImage withPicture = grid->grab().toImage();
    const QPoint window = grid->artworkRect(item.url).center().toPoint();
    EXPECT_GT(withPicture.pixelColor(window).alpha(), 0);

    // Without a picture the window drifts; clicks on it still reach the icon's interaction layer.
    framed.sceneStandIn.reset();
    show(*grid, framed);
    SceneFolderIconView *folder = grid->sceneFolder(item.url);
    ASSERT_TRUE(folder);
    EXPECT_EQ(QRectF(folder->geometry()), grid->artworkRect(item.url).toAlignedRect());
    EXPECT_FALSE(folder->showsTab()); // a file wears the frame without the folder's tab
    EXPECT_EQ(folder->look().tokens, own);
    EXPECT_EQ(folder->look().wash, FolderWash::colors(style.palette));
    ASSERT_TRUE(folder->wash());
    EXPECT_TRUE(folder->wash()->drift());
    const QPoint centre = grid->artworkRect(item.url).center().toPoint();
    EXPECT_EQ(grid->urlAt(centre), item.url);
    QTest::mouseClick(grid.get(), Qt::LeftButton, Qt::NoModifier, centre);
    EXPECT_EQ(handler.selects.size(), 1);
    if (const QString dir = qEnvironmentVariable("BRIVEL_RENDER_DIR"); !dir.isEmpty()) {
        grid->grab().save(dir + QStringLiteral("/desktop-scene-folder@1x.png"));
        QImage twice(grid->size() * 2, QImage::Format_ARGB32_Premultiplied);
        twice.setDevicePixelRatio(2);
        twice.fill(QColor(40, 60, 90));
        grid->render(&twice, QPoint(), QRegion(), QWidget::DrawChildren);
        twice.save(dir + QStringLiteral("/desktop-scene-folder@2x.png"));
    }

    show(*grid, ThemedIcon::plain(iconTestImage()));
    EXPECT_EQ(grid->sceneFolder(item.url), nullptr);
}

// The icon owns its painting frame's fades: the glow fades in when the activity marks the item
// as painting, is redrawn at every phase step, fades out when the painting ends, and stands
// still under Reduce Motion.
TEST_F(DesktopIconTest, APaintingGlowFadesWithTheActivityAndMovesWithItsPhase)
{
    using namespace std::chrono_literals;
    test::FakeClock clock;
    test::FakeSleeper ticks;
    ticks.setHolding(true);
    const auto activity = std::make_shared<AppSymbolActivity>(&ticks);
    ThemedIcon plain = ThemedIcon::plain(iconTestImage());
    plain.objectKey = QStringLiteral("app.key");
    auto icon = makeIcon(false, false, plain);
    icon->setPaintingClock(&clock);
    const auto render = [&icon] { return icon->grab().toImage(); };
    const QUrl url = item.url;
    const QImage still = render();

    ThemedIcon painting = plain;
    painting.painting = activity;
    activity->startPainting(QStringList{QStringLiteral("app.key")});
    show(*icon, painting);
    EXPECT_EQ(render(), still); // the glow starts from nothing
    EXPECT_TRUE(icon->isPaintingAnimating(url));
    clock.advance(700ms);
    const QImage glowing = render();
    EXPECT_NE(glowing, still);
    EXPECT_FALSE(icon->isPaintingAnimating(url));

    test::PaintCounter counter;
    icon->installEventFilter(&counter);
    icon->show();
    QCoreApplication::processEvents();
    counter.paints = 0;
    ticks.advance(AppSymbolActivity::tickInterval * 18); // a quarter of the cycle
    QCoreApplication::processEvents();
    EXPECT_GE(counter.paints, 1);
    EXPECT_NE(render(), glowing);

    icon->setReduceMotion(true);
    const QImage reduced = render();
    EXPECT_NE(reduced, still);
    ticks.advance(AppSymbolActivity::tickInterval * 18);
    EXPECT_EQ(render(), reduced);
    if (const QString dir = qEnvironmentVariable("BRIVEL_RENDER_DIR"); !dir.isEmpty()) {
        icon->setReduceMotion(false);
        for (const int scale : {1, 2}) {
            QImage image(icon->size() * scale, QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(scale);
            image.fill(QColor(40, 60, 90));
            icon->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
            image.save(dir + QStringLiteral("/desktop-icon-painting@%1x.png").arg(scale));
        }
    }
    icon->setReduceMotion(false);

    activity->stopPainting(QStringList{QStringLiteral("app.key")});
    show(*icon, plain);
    EXPECT_NE(render(), still); // fading out
    EXPECT_TRUE(icon->isPaintingAnimating(url));
    clock.advance(700ms);
    EXPECT_EQ(render(), still);
    EXPECT_FALSE(icon->isPaintingAnimating(url));
}

// An icon that comes on screen with a stand-in (a framed one waiting for its thumbnail, a plain
// one before the look's painted symbols are read, as at a start) and gets its picture within a
// few frames shows it at once; one that waited longer cross-fades.
TEST_F(DesktopIconTest, APictureThatFollowsItsStandInPromptlyIsShownAtOnce)
{
    using namespace std::chrono_literals;
    for (const bool framed : {true, false}) {
        for (const auto &[waited, fades] : {std::pair{50ms, false}, std::pair{400ms, true}}) {
            SCOPED_TRACE(testing::Message() << (framed ? "framed " : "plain ") << waited.count());
            test::FakeClock clock;
            test::FakeSleeper ticks;
            ticks.setHolding(true);
            ThemedIcon standIn = ThemedIcon::plain(iconTestImage());
            standIn.sceneFrame = framed;
            if (framed)
                standIn.painting = std::make_shared<AppSymbolActivity>(&ticks);
            auto icon = makeIcon(false, false, standIn);
            icon->setPaintingClock(&clock);
            icon->grab();

            ThemedIcon picture = ThemedIcon::plain(iconTestImage());
            if (framed) {
                picture.sceneFrame = true;
                picture.sceneVignette = iconTestImage();
            } else {
                picture.isPainted = true; // the look's painted symbol for its kind of file
            }
            clock.advance(waited);
            show(*icon, picture);
            icon->grab();
            EXPECT_EQ(icon->isPaintingAnimating(item.url), fades);
        }
    }
}

TEST(DesktopIconArtworkTest, PlatesAndTintFollowTheWorld)
{
    DesktopStyle style = DesktopStyle::standard();
    style.iconSize = 100;
    const DesktopItem document = iconTestItem(QStringLiteral("a.txt"),
                                              QStringLiteral("text/plain"));
    const DesktopItem app = iconTestItem(QStringLiteral("editor.desktop"),
                                         QStringLiteral("application/x-desktop"));

    style.iconBackplate = IconBackplate::RoundedSquare;
    EXPECT_EQ(DesktopIconArtwork::plate(document, style), (DesktopIconPlate{false, 22, false}));
    style.iconBackplate = IconBackplate::Squircle;
    EXPECT_EQ(DesktopIconArtwork::plate(document, style), (DesktopIconPlate{false, 30, false}));
    style.iconBackplate = IconBackplate::Circle;
    EXPECT_TRUE(DesktopIconArtwork::plate(document, style)->isCircle);
    style.iconBackplate = IconBackplate::None;
    EXPECT_FALSE(DesktopIconArtwork::plate(app, style).has_value());

    style.iconTintMode = IconTintMode::Monochrome;
    EXPECT_TRUE(DesktopIconArtwork::isTinted(document, style));
    EXPECT_FALSE(DesktopIconArtwork::isTinted(app, style));

    QImage paper(8, 8, QImage::Format_ARGB32_Premultiplied);
    paper.fill(Qt::white);
    style.artwork = std::make_shared<ThemeArtwork>(
        QStringLiteral("world"), paper, QMap<IconCategory, QImage>{{IconCategory::Folder, paper}},
        ArtAnalysis{});
    EXPECT_EQ(DesktopIconArtwork::plate(app, style), (DesktopIconPlate{false, 30, false}));
    EXPECT_FALSE(DesktopIconArtwork::isTinted(app, style));
    EXPECT_FALSE(DesktopIconArtwork::isTinted(document, style));
    EXPECT_FALSE(DesktopIconArtwork::plate(document, style).has_value());

    // A plain folder never takes the world's category art; a package is classified as one.
    DesktopItem folder = iconTestItem(QStringLiteral("Projects"));
    folder.isDirectory = true;
    EXPECT_FALSE(DesktopIconArtwork::worldPicture(folder, ThemedIcon(), style).has_value());
    DesktopItem bundle = iconTestItem(QStringLiteral("Photos.library"));
    bundle.isPackage = true;
    EXPECT_TRUE(DesktopIconArtwork::worldPicture(bundle, ThemedIcon(), style).has_value());
    ThemedIcon painted = ThemedIcon::plain(iconTestImage());
    painted.isPainted = true;
    EXPECT_EQ(DesktopIconArtwork::worldPicture(folder, painted, style), painted.image);
}

} // namespace
} // namespace brivel
