// SPDX-License-Identifier: MIT
#include "folders/FolderSilhouette.h"
#include "folders/SceneFolderIcon.h"

#include <QPainter>

#include <algorithm>
#include <functional>
#include <cstdlib>

#include <gtest/gtest.h>

namespace brivel {
namespace {

SceneFolderTokens folderTestTokens(bool frameless = false)
{
    SceneFolderTokens tokens;
    tokens.frameLight = ThemeColor(0.95, 0.85, 0.55);
    tokens.frame = ThemeColor(0.75, 0.58, 0.3);
    tokens.frameDark = ThemeColor(0.4, 0.28, 0.12);
    tokens.highlight = ThemeColor(1, 1, 1);
    tokens.shadow = ThemeColor(0, 0, 0, 0.55);
    tokens.lip = tokens.frame.mixed(ThemeColor(1, 1, 1), 0.25);
    tokens.isFrameless = frameless;
    return tokens;
}

QImage folderTestFill(const QColor &color, QSize size = QSize(64, 48))
{
    QImage image(size, QImage::Format_RGBA8888_Premultiplied);
    image.fill(color);
    return image;
}

QImage renderFolderIcon(const FolderLook &look, QSize size = QSize(256, 256), bool showsTab = true,
                        double ratio = 1)
{
    QImage image(size * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    paintSceneFolderIcon(painter, QRectF(QPointF(), QSizeF(size)), look, showsTab);
    painter.end();
    return image;
}

bool isMostlyRed(const QColor &color)
{
    return color.red() > 200 && color.green() < 90 && color.blue() < 90;
}

TEST(FolderSilhouette, MeasuresFromTheSmallerSideAndAddsTheTabOnTheLeft)
{
    const FolderSilhouette withTab{true};
    const QRectF panel = withTab.frontPanel(QRectF(0, 0, 400, 256));
    EXPECT_DOUBLE_EQ(panel.left(), 0.015 * 256);
    EXPECT_DOUBLE_EQ(panel.top(), 0.2 * 256);
    EXPECT_DOUBLE_EQ(panel.width(), 0.97 * 256);
    EXPECT_DOUBLE_EQ(panel.bottom(), 0.93 * 256);
    EXPECT_DOUBLE_EQ(FolderSilhouette{false}.frontPanel(QRectF(0, 0, 256, 300)).top(), 0.1 * 256);

    const QPainterPath tabbed = withTab.path(QRectF(0, 0, 256, 256));
    EXPECT_TRUE(tabbed.contains(QPointF(40, 35)));   // in the tab
    EXPECT_FALSE(tabbed.contains(QPointF(200, 35))); // right of the tab, above the panel
    EXPECT_TRUE(tabbed.contains(QPointF(200, 60)));
    EXPECT_NEAR(tabbed.boundingRect().top(), 0.1 * 256, 0.5);
    EXPECT_FALSE(FolderSilhouette{false}.path(QRectF(0, 0, 256, 256)).contains(QPointF(40, 20)));
    EXPECT_TRUE(FolderSilhouette{true}.path(QRectF(0, 0, 0, 256)).isEmpty());
}

TEST(SceneFolderIcon, TheWindowShowsThePaintingInsideTheFrameOrEdgeToEdgeWhenFrameless)
{
    FolderLook look;
    look.vignette = folderTestFill(Qt::red);
    look.tokens = folderTestTokens(false);
    const QImage framed = renderFolderIcon(look);
    EXPECT_TRUE(isMostlyRed(framed.pixelColor(128, 145)));
    const QColor border = framed.pixelColor(10, 154);
    EXPECT_FALSE(isMostlyRed(border));
    EXPECT_GT(border.alpha(), 250);
    EXPECT_GT(border.green(), 100) << "the frame's brass, not the painting";
    // Outside the silhouette only the ground shadow is drawn.
    EXPECT_EQ(framed.pixelColor(200, 20).alpha(), 0);
    EXPECT_GT(framed.pixelColor(128, 246).alpha(), 20);

    look.tokens = folderTestTokens(true);
    const QImage frameless = renderFolderIcon(look);
    EXPECT_TRUE(isMostlyRed(frameless.pixelColor(10, 154)));
    EXPECT_EQ(SceneFolderIcon::of(look, true).windowRect(QRectF(0, 0, 256, 256)),
              FolderSilhouette{true}.frontPanel(QRectF(0, 0, 256, 256)));
}

TEST(SceneFolderIcon, AWideRectangleDrawsACentredSquare)
{
    FolderLook look;
    look.vignette = folderTestFill(Qt::red);
    look.tokens = folderTestTokens();
    const QImage image = renderFolderIcon(look, QSize(400, 256));
    EXPECT_TRUE(isMostlyRed(image.pixelColor(72 + 128, 145)));
    EXPECT_EQ(image.pixelColor(40, 145).alpha(), 0);
    EXPECT_EQ(image.pixelColor(360, 145).alpha(), 0);
}

TEST(SceneFolderIcon, WithoutPicturesTheWindowShowsTheWashOrTheFrameColoursDarkFirst)
{
    FolderLook look;
    look.tokens = folderTestTokens();
    look.tokens.frameDark = ThemeColor(0, 0, 1);
    look.tokens.frame = ThemeColor(0, 1, 0);
    look.tokens.frameLight = ThemeColor(1, 0, 0);
    EXPECT_EQ(
        SceneFolderIcon::of(look, true).washColors(),
        (QList<ThemeColor>{look.tokens.frameDark, look.tokens.frame, look.tokens.frameLight}));
    const QRectF window = SceneFolderIcon::of(look, true).windowRect(QRectF(0, 0, 256, 256));
    const QImage plain = renderFolderIcon(look);
    const QColor first = plain.pixelColor((window.topLeft() + QPointF(8, 8)).toPoint());
    const QColor last = plain.pixelColor((window.bottomRight() - QPointF(8, 8)).toPoint());
    EXPECT_GT(first.blue(), std::max(first.red(), first.green()));
    EXPECT_GT(last.red(), std::max(last.green(), last.blue()));

    // A stand-in picture wins over the wash; a given wash over the frame colours.
    look.standIn = folderTestFill(Qt::red);
    EXPECT_TRUE(isMostlyRed(renderFolderIcon(look).pixelColor(128, 145)));
    look.standIn.reset();
    look.wash = {ThemeColor(1, 1, 0), ThemeColor(1, 1, 0)};
    const QColor washed = renderFolderIcon(look).pixelColor(128, 145);
    EXPECT_GT(washed.red(), 200);
    EXPECT_GT(washed.green(), 200);
    EXPECT_LT(washed.blue(), 90);
}

TEST(SceneFolderIcon, ASwatchTileSpansSixtyPercentAndASliverCountsAsOnePoint)
{
    // Two device pixels at ratio 4: half a point wide, tiled as one point, so each pixel column
    // is 0.15 of the side.
    QImage swatch(2, 2, QImage::Format_RGBA8888_Premultiplied);
    swatch.setPixelColor(0, 0, Qt::black);
    swatch.setPixelColor(0, 1, Qt::black);
    swatch.setPixelColor(1, 0, Qt::white);
    swatch.setPixelColor(1, 1, Qt::white);
    swatch.setDevicePixelRatio(4);
    FolderLook look;
    look.vignette = folderTestFill(Qt::red);
    look.tokens = folderTestTokens();
    look.swatch = swatch;
    const QImage image = renderFolderIcon(look);
    // The bottom frame border, under a quarter-strength veil of the frame gradient.
    const int y = int(0.9 * 256);
    EXPECT_LT(image.pixelColor(int(0.1 * 256), y).lightness(), 100);
    EXPECT_GT(image.pixelColor(int(0.22 * 256), y).lightness(), 160);
    EXPECT_LT(image.pixelColor(int(0.37 * 256), y).lightness(), 100);
}

TEST(SceneFolderIcon, RendersForReview)
{
    const QString dir = qEnvironmentVariable("BRIVEL_RENDER_DIR");
    if (dir.isEmpty())
        GTEST_SKIP() << "set BRIVEL_RENDER_DIR to look at the icons";
    QImage painting(160, 120, QImage::Format_RGBA8888_Premultiplied);
    {
        QPainter p(&painting);
        QLinearGradient sky(0, 0, 0, 120);
        sky.setColorAt(0, QColor(70, 120, 200));
        sky.setColorAt(1, QColor(240, 190, 120));
        p.fillRect(painting.rect(), sky);
        p.setBrush(QColor(40, 80, 40));
        p.setPen(Qt::NoPen);
        p.drawEllipse(QRectF(-20, 80, 200, 80));
        p.setBrush(QColor(250, 230, 150));
        p.drawEllipse(QRectF(110, 20, 24, 24));
    }
    QImage swatch(48, 48, QImage::Format_RGBA8888_Premultiplied);
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 48; ++x)
            swatch.setPixelColor(x, y,
                                 QColor::fromHsvF(0.08, 0.55, 0.45 + 0.2 * ((x / 6 + y / 12) % 2)));
    for (int ratio : {1, 2}) {
        QImage sheet(QSize(4 * 140, 2 * 140) * ratio, QImage::Format_ARGB32_Premultiplied);
        sheet.setDevicePixelRatio(ratio);
        sheet.fill(QColor(40, 60, 90));
        QPainter painter(&sheet);
        QList<QPoint> windows;
        int cell = 0;
        for (int side : {128, 64}) {
            for (int variant = 0; variant < 4; ++variant) {
                FolderLook look;
                look.tokens = folderTestTokens(variant == 2);
                if (variant != 3)
                    look.vignette = painting;
                if (variant == 1)
                    look.swatch = swatch;
                const QRectF rect((cell % 4) * 140 + 6, (cell / 4) * 140 + 6, side, side);
                paintSceneFolderIcon(painter, rect, look, variant != 2);
                const QPoint window =
                    (SceneFolderIcon::of(look, variant != 2).windowRect(rect).center() * ratio)
                        .toPoint();
                windows.append(window);
                ++cell;
            }
        }
        painter.end();
        sheet.save(dir + QStringLiteral("/scene-folder-icon@%1x.png").arg(ratio));
        for (const QPoint &window : std::as_const(windows))
            EXPECT_NE(sheet.pixelColor(window), QColor(40, 60, 90));
    }
}

// What a kept or shared frame may differ from drawing the icon whole: the glass over the window is
// laid down as a picture of its own, which rounds each channel once more.
constexpr int kLaidDownRounding = 2;

// The largest difference of any channel between two pictures of one size.
int folderIconDifference(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    const QImage y = b.convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    int most = 0;
    for (int row = 0; row < x.height(); ++row) {
        const uchar *p = x.constScanLine(row);
        const uchar *q = y.constScanLine(row);
        for (int i = 0; i < x.width() * 4; ++i)
            most = std::max(most, std::abs(int(p[i]) - int(q[i])));
    }
    return most;
}

TEST(SceneFolderIcon, AKeptPictureLaysDownWhatDrawingWouldAtAnyScaleAndOffset)
{
    struct Case
    {
        double ratio;
        QRectF rect;
    };
    FolderLook look;
    look.vignette = folderTestFill(Qt::red);
    look.swatch = folderTestFill(QColor(90, 140, 60), QSize(24, 24));
    look.tokens = folderTestTokens();
    for (const Case &c :
         {Case{1, QRectF(10, 12, 64, 64)}, Case{2, QRectF(10, 12, 64, 64)},
          Case{1, QRectF(7.3, 20.6, 80, 60)}, Case{1.5, QRectF(3.25, 5.5, 96, 96)}}) {
        SceneFolderIconCache::shared().clear();
        const auto canvas = [&] {
            QImage image((QSizeF(120, 120) * c.ratio).toSize(),
                         QImage::Format_ARGB32_Premultiplied);
            image.setDevicePixelRatio(c.ratio);
            image.fill(Qt::transparent);
            return image;
        };
        QImage drawn = canvas();
        QPainter direct(&drawn);
        SceneFolderIcon::of(look, true).paint(direct, c.rect);
        direct.end();
        QImage kept = canvas();
        for (int pass = 0; pass < 3; ++pass) { // drawn, made and kept, laid down as kept
            kept.fill(Qt::transparent);
            QPainter painter(&kept);
            paintSceneFolderIcon(painter, c.rect, look, true);
            painter.end();
            EXPECT_LE(folderIconDifference(drawn, kept), kLaidDownRounding)
                << c.ratio << " " << c.rect.x() << " pass " << pass;
        }
        EXPECT_EQ(SceneFolderIconCache::shared().count(), 1) << c.ratio;
    }
}

// Framed files of one world share the frame drawn around their paintings: a painting drawn for
// the first time in a frame drawn before, or in a frame of other colours, swatch, tab or size,
// shows the frame it asks for.
TEST(SceneFolderIcon, AFrameDrawnForOneLookServesOnlyLooksOfTheSameFrame)
{
    FolderLook first;
    first.vignette = folderTestFill(Qt::red);
    first.swatch = folderTestFill(QColor(90, 140, 60), QSize(24, 24));
    first.tokens = folderTestTokens();
    struct Case
    {
        const char *change;
        std::function<void(FolderLook &, QRectF &, bool &)> apply;
    };
    const QList<Case> cases{
        {"another painting", [](FolderLook &, QRectF &, bool &) {}},
        {"other colours",
         [](FolderLook &look, QRectF &, bool &) {
             look.tokens.frame = ThemeColor(0.2, 0.3, 0.8);
             look.tokens.lip = ThemeColor(0.9, 0.1, 0.1);
         }},
        {"frameless", [](FolderLook &look, QRectF &, bool &) { look.tokens.isFrameless = true; }},
        {"another swatch",
         [](FolderLook &look, QRectF &, bool &) {
             look.swatch = folderTestFill(QColor(200, 40, 160), QSize(24, 24));
         }},
        {"no tab", [](FolderLook &, QRectF &, bool &tab) { tab = false; }},
        {"another size",
         [](FolderLook &, QRectF &rect, bool &) {
             rect.setSize({72, 72});
         }},
    };
    for (const double ratio : {1.0, 2.0}) {
        for (const Case &c : cases) {
            SceneFolderIconCache::shared().clear();
            const auto canvas = [&] {
                QImage image((QSizeF(100, 100) * ratio).toSize(),
                             QImage::Format_ARGB32_Premultiplied);
                image.setDevicePixelRatio(ratio);
                image.fill(Qt::transparent);
                return image;
            };
            QImage shared = canvas();
            {
                QPainter painter(&shared);
                paintSceneFolderIcon(painter, QRectF(10, 10, 64, 64), first, true);
            }
            FolderLook second = first;
            second.vignette = folderTestFill(Qt::blue);
            QRectF rect(10, 10, 64, 64);
            bool tab = true;
            c.apply(second, rect, tab);
            QImage drawn = canvas();
            QPainter direct(&drawn);
            SceneFolderIcon::of(second, tab).paint(direct, rect);
            direct.end();
            shared.fill(Qt::transparent);
            QPainter painter(&shared);
            paintSceneFolderIcon(painter, rect, second, tab);
            painter.end();
            EXPECT_LE(folderIconDifference(drawn, shared), kLaidDownRounding)
                << c.change << " at " << ratio;
        }
    }
}

TEST(SceneFolderIcon, KeptPicturesGoWithTheWorldThatHeldTheirPaintings)
{
    SceneFolderIconCache::shared().clear();
    FolderLook first;
    first.vignette = folderTestFill(Qt::red);
    first.tokens = folderTestTokens();
    QImage canvas(100, 100, QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&canvas);
    // Kept from the second time on: a size drawn once (a zoom's frame) is not kept.
    paintSceneFolderIcon(painter, QRectF(0, 0, 64, 64), first, true);
    paintSceneFolderIcon(painter, QRectF(0, 0, 63, 63), first, true);
    EXPECT_EQ(SceneFolderIconCache::shared().count(), 0);
    for (int pass = 0; pass < 3; ++pass) {
        paintSceneFolderIcon(painter, QRectF(0, 0, 64, 64), first, true);
        paintSceneFolderIcon(painter, QRectF(0, 0, 64, 64), first, false);
    }
    EXPECT_EQ(SceneFolderIconCache::shared().count(), 2);

    // The same pixels in another image are another painting; a faded icon is drawn, not kept.
    FolderLook second = first;
    second.vignette = folderTestFill(Qt::red);
    painter.setOpacity(0.5);
    paintSceneFolderIcon(painter, QRectF(0, 0, 64, 64), second, true);
    EXPECT_EQ(SceneFolderIconCache::shared().count(), 2);

    // The first world lets go of its painting: its pictures leave as the next one is made.
    first = FolderLook();
    painter.setOpacity(1);
    paintSceneFolderIcon(painter, QRectF(0, 0, 64, 64), second, true);
    paintSceneFolderIcon(painter, QRectF(0, 0, 64, 64), second, true);
    EXPECT_EQ(SceneFolderIconCache::shared().count(), 1);
    painter.end();
    SceneFolderIconCache::shared().clear();
}

} // namespace
} // namespace brivel
