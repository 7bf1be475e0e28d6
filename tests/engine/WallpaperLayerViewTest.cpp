// SPDX-License-Identifier: MIT
#include "wallpaper/WallpaperLayerView.h"

#include "wallpaper/WallpaperImageView.h"
#include "wallpaper/WallpaperRendering.h"
#include "recipe/ThemeArtwork.h"
#include "support/FakeSleeper.h"
#include "support/WallpaperTestSupport.h"
#include "look/BrushWipe.h"

#include <QCoreApplication>
#include <QImage>
#include <QTest>
#include <QThreadPool>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include <memory>

namespace brivel {
namespace {

ThemeWallpaper flatWallpaper(double red, double green, double blue)
{
    ThemeWallpaper wallpaper;
    wallpaper.kind = WallpaperKind::Solid;
    wallpaper.colors = {ThemeColor(red, green, blue)};
    return wallpaper;
}

std::shared_ptr<const ThemeArtwork> flatPainting(const QString &id, QColor colour)
{
    QImage painting;
    if (colour.isValid()) {
        painting = QImage(96, 64, QImage::Format_RGBA8888_Premultiplied);
        painting.fill(colour);
    }
    return std::make_shared<ThemeArtwork>(id, painting, QMap<IconCategory, QImage>{},
                                          ArtAnalysis{});
}

class WallpaperLayerViewTest : public ::testing::Test
{
protected:
    void SetUp() override { sleeper.setHolding(true); }

    std::unique_ptr<WallpaperLayerView> makeLayer(std::shared_ptr<const ThemeArtwork> artwork,
                                                  int token)
    {
        auto layer = std::make_unique<WallpaperLayerView>(cache, sleeper, drawnGrey,
                                                          std::move(artwork), kDisplay, token);
        layer->resize(kDisplay.toSize());
        return layer;
    }

    QColor centreOf(WallpaperLayerView &layer)
    {
        return test::drawnAlone(layer).pixelColor(24, 16);
    }

    bool paintingStored(const ThemeArtwork &artwork)
    {
        return QTest::qWaitFor([&] { return cache.cachedArt(artwork.id(), kDisplay).has_value(); });
    }

    // Shows painting A, already prepared, at token 0.
    std::unique_ptr<WallpaperLayerView> layerShowingA()
    {
        auto preparing = cache.prepareArt(paintingA, kDisplay);
        EXPECT_TRUE(paintingStored(*paintingA));
        return makeLayer(paintingA, 0);
    }

    static constexpr QSizeF kDisplay{48, 32};
    const ThemeWallpaper drawnGrey = flatWallpaper(0.5, 0.5, 0.5);
    const std::shared_ptr<const ThemeArtwork> paintingA = flatPainting("a", Qt::red);
    const std::shared_ptr<const ThemeArtwork> paintingB = flatPainting("b", Qt::blue);
    test::FakeSleeper sleeper;
    WallpaperImageCache cache{std::make_shared<test::FlatWallpaperRenderer>()};
};

TEST_F(WallpaperLayerViewTest, PaintingNotYetCachedIsClearThenShownWithoutTransition)
{
    test::WorkersHeld workers;
    auto layer = makeLayer(paintingA, 3);
    EXPECT_EQ(centreOf(*layer).alpha(), 0);
    EXPECT_FALSE(layer->held());
    workers.release();

    ASSERT_TRUE(paintingStored(*paintingA)); // the layer asked for it
    EXPECT_EQ(centreOf(*layer), QColor(Qt::red));
    EXPECT_FALSE(layer->versionSwitch().isTransitioning());
    EXPECT_TRUE(layer->held());
    EXPECT_TRUE(layer->testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(WallpaperLayerViewTest, UnannouncedPaintingReplacesTheHeldOneWhenStored)
{
    auto layer = layerShowingA();
    test::WorkersHeld workers;
    layer->setInputs(drawnGrey, paintingB, kDisplay, 0);
    EXPECT_EQ(centreOf(*layer), QColor(Qt::red)); // held while B is prepared
    workers.release();

    ASSERT_TRUE(paintingStored(*paintingB));
    EXPECT_EQ(centreOf(*layer), QColor(Qt::blue));
    EXPECT_FALSE(layer->versionSwitch().isTransitioning());
}

TEST_F(WallpaperLayerViewTest, AnnouncedPaintingIsWipedInOverTheHeldOne)
{
    auto layer = layerShowingA();
    test::WorkersHeld workers;
    layer->setInputs(drawnGrey, paintingB, kDisplay, 1);
    EXPECT_EQ(centreOf(*layer), QColor(Qt::red));
    EXPECT_FALSE(layer->versionSwitch().isTransitioning());
    workers.release();

    ASSERT_TRUE(paintingStored(*paintingB));
    VersionSwitchingView &wipe = layer->versionSwitch();
    ASSERT_TRUE(wipe.isTransitioning());
    EXPECT_NE(dynamic_cast<BrushWipe *>(wipe.currentView()->graphicsEffect()), nullptr);
    wipe.findChild<QVariantAnimation *>()->setCurrentTime(400);
    const QImage half = test::drawnAlone(*layer);
    EXPECT_GT(half.pixelColor(0, 31).blue(), half.pixelColor(47, 0).blue());
    EXPECT_GT(half.pixelColor(47, 0).red(), 0); // A still shows through

    sleeper.releaseAll();
    EXPECT_EQ(centreOf(*layer), QColor(Qt::blue));
}

TEST_F(WallpaperLayerViewTest, DrawnWallpaperChangeLeavesAClearGap)
{
    auto layer = makeLayer(nullptr, 0);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return cache.cachedImage(drawnGrey, kDisplay).has_value(); }));
    EXPECT_EQ(centreOf(*layer), QColor(128, 128, 128));

    const ThemeWallpaper green = flatWallpaper(0, 1, 0);
    test::WorkersHeld workers;
    layer->setInputs(green, nullptr, kDisplay, 1);
    EXPECT_EQ(centreOf(*layer).alpha(), 0);
    workers.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return cache.cachedImage(green, kDisplay).has_value(); }));
    EXPECT_EQ(centreOf(*layer), QColor(Qt::green));
    EXPECT_TRUE(sleeper.requested().isEmpty()); // no transition anywhere
}

TEST_F(WallpaperLayerViewTest, PaintingWithoutImageKeepsTheHeldPicture)
{
    auto layer = layerShowingA();
    const std::shared_ptr<const ThemeArtwork> blank = flatPainting("blank", QColor());
    layer->setInputs(drawnGrey, blank, kDisplay, 1);
    ASSERT_TRUE(paintingStored(*blank));
    EXPECT_FALSE(cache.cachedArt("blank", kDisplay)->image);
    sleeper.releaseAll(); // ends any transition there might be
    EXPECT_EQ(centreOf(*layer), QColor(Qt::red));

    // Through a drawn world and back, the held picture still stands in.
    layer->setInputs(drawnGrey, nullptr, kDisplay, 1);
    layer->setInputs(drawnGrey, blank, kDisplay, 1);
    EXPECT_EQ(centreOf(*layer), QColor(Qt::red));
}

TEST_F(WallpaperLayerViewTest, NewDisplaySizeStretchesTheHeldPictureUntilItsOwnIsStored)
{
    auto layer = layerShowingA();
    const QSizeF wider(64, 32);
    test::WorkersHeld workers;
    layer->setInputs(drawnGrey, paintingA, wider, 0);
    layer->resize(wider.toSize());
    const QImage stretched = test::drawnAlone(*layer);
    EXPECT_EQ(stretched.pixelColor(1, 16), QColor(Qt::red));
    EXPECT_EQ(stretched.pixelColor(62, 16), QColor(Qt::red));
    workers.release();

    ASSERT_TRUE(QTest::qWaitFor([&] { return cache.cachedArt("a", wider).has_value(); }));
    // The new display's own pixels.
    EXPECT_EQ(layer->held()->entry.image->size(), QSize(64, 32));
    EXPECT_FALSE(layer->versionSwitch().isTransitioning());
}

TEST_F(WallpaperLayerViewTest, PictureIsFramedToTheDisplayWhateverItsPixelSize)
{
    // One column and row more than the display asks for, as the scaler may give.
    QImage odd(int(kDisplay.width()) * 2 + 1, int(kDisplay.height()) * 2 + 1,
               QImage::Format_RGBA8888_Premultiplied);
    odd.fill(Qt::red);
    for (int y = 0; y < odd.height(); ++y)
        odd.setPixelColor(odd.width() - 1, y, Qt::blue);
    WallpaperImageView view(WallpaperImageCache::Entry{odd, 2}, kDisplay);
    view.resize(kDisplay.toSize() + QSize(10, 10));
    // The first paint stretches the picture itself; the later ones draw the copy a worker made
    // meanwhile: both show the same.
    const QImage first = test::drawnAlone(view);
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    for (const QImage &shown : {first, test::drawnAlone(view)}) {
        EXPECT_EQ(shown.pixelColor(4, 20).alpha(), 0); // centred: 5 points clear each side
        EXPECT_EQ(shown.pixelColor(5, 20), QColor(Qt::red));
        EXPECT_GT(shown.pixelColor(52, 20).blue(), 0); // the extra column is squeezed in, not lost
        EXPECT_EQ(shown.pixelColor(53, 20).alpha(), 0);
        EXPECT_EQ(shown.pixelColor(52, 20), first.pixelColor(52, 20));
    }
}

TEST_F(WallpaperLayerViewTest, APictureAtTheScreensPixelsIsDrawnWithoutACopy)
{
    auto layer = layerShowingA();
    const QImage shown = test::drawnAlone(*layer);
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    auto *view = dynamic_cast<WallpaperImageView *>(layer->versionSwitch().currentView());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->entry()->image->size(), kDisplay.toSize());
    EXPECT_EQ(view->copyBytes(), 0);
    EXPECT_EQ(test::drawnAlone(*layer), shown);
    EXPECT_EQ(shown.pixelColor(24, 16), QColor(Qt::red));

    // A picture of other pixels is stretched once, into a copy kept for the later paints.
    QImage odd(int(kDisplay.width()) * 2 / 3, int(kDisplay.height()) * 2 / 3, QImage::Format_RGB32);
    for (int y = 0; y < odd.height(); ++y) {
        for (int x = 0; x < odd.width(); ++x)
            odd.setPixelColor(x, y, QColor(x * 8, y * 11, 60));
    }
    const qsizetype copyBytes = kDisplay.width() * kDisplay.height() * 4;
    const auto stretchingDone = [] {
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
    };
    view->setEntry(WallpaperImageCache::Entry{odd, 1});
    test::drawnAlone(*layer);
    stretchingDone();
    EXPECT_EQ(view->copyBytes(), copyBytes);
    const QImage fromCopy = test::drawnAlone(*view);

    // At rest the copy goes. A small repaint then stretches its part alone, and a repaint of
    // much of the view has the copy made again; both show the very pixels the copy gave.
    view->letGoOfCopy();
    EXPECT_EQ(view->copyBytes(), 0);
    const QRect small(10, 6, 8, 8);
    QImage part(small.size(), QImage::Format_RGBA8888_Premultiplied);
    part.fill(Qt::transparent);
    view->render(&part, {}, QRegion(small));
    stretchingDone();
    EXPECT_EQ(view->copyBytes(), 0);
    EXPECT_EQ(part, fromCopy.copy(small));
    EXPECT_EQ(test::drawnAlone(*view), fromCopy);
    stretchingDone();
    EXPECT_EQ(view->copyBytes(), copyBytes);
}

TEST_F(WallpaperLayerViewTest, AnUpdateOfManyPiecesDrawsEachAsTheWholePaintingShowsIt)
{
    QImage picture(int(kDisplay.width()), int(kDisplay.height()),
                   QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixelColor(x, y, QColor(x * 5, y * 7, 90));
    }
    WallpaperImageView view(WallpaperImageCache::Entry{picture, 1}, kDisplay);
    view.resize(kDisplay.toSize() + QSize(4, 4));
    const QImage whole = test::drawnAlone(view);
    QThreadPool::globalInstance()->waitForDone();
    QCoreApplication::processEvents();
    for (double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        const QImage all = test::drawnAlone(view, ratio);
        QImage pieces(all.size(), QImage::Format_RGBA8888_Premultiplied);
        pieces.setDevicePixelRatio(ratio);
        pieces.fill(Qt::transparent);
        const QRegion shown = QRegion(1, 1, 6, 5) + QRegion(20, 10, 9, 9) + QRegion(40, 28, 12, 8);
        view.render(&pieces, shown.boundingRect().topLeft(), shown, QWidget::DrawChildren);
        for (int y = 0; y < all.height(); ++y) {
            for (int x = 0; x < all.width(); ++x) {
                const QPoint point(x, y);
                const bool inside = shown.contains(QPoint(int(x / ratio), int(y / ratio)));
                ASSERT_EQ(pieces.pixelColor(point),
                          inside ? all.pixelColor(point) : QColor(Qt::transparent))
                    << x << "," << y;
            }
        }
        if (ratio == 1.0) {
            EXPECT_EQ(all, whole);
        }
    }
}

} // namespace
} // namespace brivel
