// SPDX-License-Identifier: MIT
#include "dock/view/DockFreestandingObject.h"

#include "foundation/MeasuredBounds.h"
#include "look/DesktopStyle.h"
#include "dock/shelf/DockLightProviding.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace brivel::test {
namespace {

const QColor kObjectBlue(20, 60, 220);
const QColor kBackdrop(255, 255, 255);

// A 200-pixel square picture holding one opaque blue block, and the bounds that describe it.
struct BlockPicture
{
    PaintedImage image;
    ObjectBounds bounds;
};

BlockPicture blockPicture(const ObjectBounds &bounds, const QColor &color = kObjectBlue,
                          int side = 200)
{
    QImage picture(side, side, QImage::Format_RGBA8888_Premultiplied);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    const double top = side * (1 - bounds.bottomInset - bounds.heightShare);
    painter.fillRect(QRectF(side * bounds.leadingInset, top, side * bounds.widthShare,
                            side * bounds.heightShare),
                     color);
    painter.end();
    return {PaintedImage(picture), bounds};
}

ObjectBounds blockBounds(double bottomInset, double widthShare, double heightShare,
                         double leadingInset, bool paintedShadow = false)
{
    ObjectBounds bounds;
    bounds.bottomInset = bottomInset;
    bounds.widthShare = widthShare;
    bounds.heightShare = heightShare;
    bounds.leadingInset = leadingInset;
    bounds.paintedShadow = paintedShadow;
    return bounds;
}

DockFreestandingObject standingBlock(const BlockPicture &block, double tileSize = 64)
{
    DockFreestandingObject object;
    object.image = block.image;
    object.bounds = block.bounds;
    object.metrics = DockMetrics{tileSize, true, false};
    object.style = DockStyle::standard();
    return object;
}

// The object painted at `ratio` over white into a 200 × 200-point canvas, its tile's slot
// standing on the line y = 150.
QImage paintedObject(const DockFreestandingObject &object, double ratio)
{
    QImage canvas(QSize(200, 200) * ratio, QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(ratio);
    canvas.fill(kBackdrop);
    QPainter painter(&canvas);
    object.paint(painter, QRectF(60, 150 - 83.2, 80, 83.2));
    painter.end();
    return canvas;
}

// Lights that give one look to every object of one world and record what they were asked.
class OneWorldLights final : public DockLightProviding
{
public:
    QString world;
    DockLightLook given;
    mutable QStringList asked; // "key@world"

    std::optional<DockLightLook> look(const QString &objectKey,
                                      const QString &worldID) const override
    {
        asked.append(objectKey + u'@' + worldID);
        if (worldID != world)
            return std::nullopt;
        return given;
    }
};

DesktopStyle styleWithSymbolsOf(const QString &recipeID)
{
    auto symbols = std::make_shared<AppSymbolSet>();
    symbols->recipeID = recipeID;
    DesktopStyle style;
    style.appSymbols = symbols;
    style.versionTokens.insert(u"object|com.example.lamp"_s, 4);
    return style;
}

bool isObjectBlue(QRgb pixel)
{
    return qBlue(pixel) > 200 && qRed(pixel) < 60 && qGreen(pixel) < 100;
}

// The device rows and columns the blue object covers, as [first, last] on each axis.
QRect objectBox(const QImage &canvas)
{
    QRect box;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            if (isObjectBlue(canvas.pixel(x, y)))
                box |= QRect(x, y, 1, 1);
        }
    }
    return box;
}

TEST(DockFreestandingObject, PictureSideFollowsTheObjectsShares)
{
    const struct
    {
        const char *name;
        bool showcase;
        double tile, width, height, side;
    } cases[] = {
        {"wide object capped at 1.3 tiles", false, 64, 0.5, 0.5, 83.2},
        {"wider object fills 92 percent", false, 64, 0.8, 0.5, 73.6},
        {"showcase, one unit", true, 70, 0.5, 0.5, 122.72},
        {"showcase, tall object capped by two units", true, 70, 0.5, 0.9, 122.72},
        {"showcase, zero shares count as 0.1", true, 70, 0, 0, 613.6},
        {"showcase, tall narrow object rises to two units", true, 70, 0.2, 0.95, 2 * 72 / 0.95},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(DockFreestandingObject::pictureSide(c.showcase, c.tile, c.width, c.height),
                    c.side, 1e-9);
    }
}

TEST(DockFreestandingObject, SnapsToDevicePixels)
{
    EXPECT_DOUBLE_EQ(pixelSnapped(10.3, 2), 10.5);
    EXPECT_DOUBLE_EQ(pixelSnapped(-3.26, 2), -3.5);
    EXPECT_DOUBLE_EQ(pixelSnapped(-0.25, 2), -0.5); // halves away from zero
    EXPECT_DOUBLE_EQ(pixelSnapped(10.3, 0), 10.3);
    EXPECT_DOUBLE_EQ(pixelSnapped(-3.26, -1), -3.26);

    // S is snapped before lift and shift are taken from it.
    const DockMetrics metrics{64, true, false};
    const ObjectBounds bounds = blockBounds(0.1, 0.5, 0.7, 0.3);
    EXPECT_EQ(DockFreestandingObject::placement(metrics, bounds, 2),
              (DockFreestandingObject::Placement{83, 8.5, -4}));
    const DockFreestandingObject::Placement unsnapped = DockFreestandingObject::placement(
        metrics, bounds, 0);
    EXPECT_DOUBLE_EQ(unsnapped.side, 83.2);
    EXPECT_DOUBLE_EQ(unsnapped.lift, 8.32);
    EXPECT_NEAR(unsnapped.shift, -4.16, 1e-12);
}

TEST(DockFreestandingObject, BadgeSitsOnTheObjectsShoulder)
{
    const DockMetrics metrics{64, true, false};
    const ObjectBounds bounds = blockBounds(0.1, 0.5, 0.7, 0.25);
    const QPointF centre = DockFreestandingObject::badgeCentre(metrics, bounds, 83.2, 20);
    EXPECT_NEAR(centre.x(), 56.4, 1e-9);
    EXPECT_NEAR(centre.y(), 22.64, 1e-9);

    DockFreestandingObject object;
    object.metrics = metrics;
    EXPECT_EQ(object.badgeOverlay(bounds, 83.2), std::nullopt);
    object.badge = DockBadgeView{};
    object.badge->size = 20;
    const std::optional<QRectF> square = object.badgeOverlay(bounds, 83.2);
    ASSERT_TRUE(square);
    EXPECT_NEAR(square->center().x(), 56.4, 1e-9);
    EXPECT_NEAR(square->center().y(), 22.64, 1e-9);
    EXPECT_EQ(square->size(), QSizeF(20, 20));

    // A large badge on a wide object that fills the picture's height: it stays within 0.14 T
    // of the slot's right edge and not above the slot's top (S = 73.6, the picture's left
    // −4.8 and its top 9.6 in the slot).
    const ObjectBounds wide = blockBounds(0, 0.8, 1.0, 0.1);
    const QPointF kept = DockFreestandingObject::badgeCentre(metrics, wide, 73.6, 60);
    EXPECT_NEAR(kept.x(), 1.14 * 64 + 4.8 - 30, 1e-9);
    EXPECT_NEAR(kept.y(), 30 - 9.6, 1e-9);
}

TEST(DockFreestandingObject, VersionTokenNeedsAKeyAndAnEntry)
{
    const QMap<QString, qint64> tokens{{u"object|com.example.lamp"_s, 7}, {u"frame"_s, 3}};
    EXPECT_EQ(DockFreestandingObject::versionTokenFor(std::nullopt, tokens), 0);
    EXPECT_EQ(DockFreestandingObject::versionTokenFor(u"com.example.other"_s, tokens), 0);
    EXPECT_EQ(DockFreestandingObject::versionTokenFor(u"com.example.lamp"_s, tokens), 7);
}

TEST(DockFreestandingObject, LightNeedsAKeyTheWorldsSymbolsAndLights)
{
    const BlockPicture block = blockPicture(blockBounds(0.1, 0.4, 0.6, 0.3));
    const BlockPicture unlit = blockPicture(blockBounds(0.2, 0.5, 0.5, 0.25));
    MeasuredBounds::attach(unlit.image, unlit.bounds);
    OneWorldLights lights;
    lights.world = u"world-1"_s;
    lights.given.unlit = unlit.image;
    lights.given.isOn = true;
    const DesktopStyle desktop = styleWithSymbolsOf(u"world-1"_s);
    const auto measured = [&block](const PaintedImage &) { return block.bounds; };
    const DockMetrics metrics{64, true, false};
    const QRectF slot(0, 0, 64, 84);

    // Without a key: no light, no spot, token 0, the tile's own picture.
    const DockFreestandingObject keyless = makeFreestandingObject(
        block.image, measured, metrics, DockOrientation::Bottom, DockStyle::standard(),
        std::nullopt, std::nullopt, 1, desktop, &lights, false);
    EXPECT_EQ(keyless.lightLook, std::nullopt);
    EXPECT_EQ(keyless.versionToken, 0);
    EXPECT_TRUE(keyless.lightSpots(slot, 2).isEmpty());
    EXPECT_EQ(keyless.look(), (DockFreestandingObject::ObjectLook{block.image, block.bounds}));
    EXPECT_TRUE(lights.asked.isEmpty());

    // Without lights or without the world's symbols: no light either.
    const std::optional<QString> key = u"com.example.lamp"_s;
    EXPECT_EQ(DockFreestandingObject::lightLookFor(key, desktop, nullptr), std::nullopt);
    EXPECT_EQ(DockFreestandingObject::lightLookFor(key, DesktopStyle(), &lights), std::nullopt);

    // With all three: the world's look, its unlit picture shown with the bounds attached to it,
    // and one spot under the key with the object's offset.
    const DockFreestandingObject lamp = makeFreestandingObject(
        block.image, measured, metrics, DockOrientation::Bottom, DockStyle::standard(),
        std::nullopt, key, 1, desktop, &lights, false);
    EXPECT_EQ(lights.asked, QStringList{u"com.example.lamp@world-1"_s});
    ASSERT_TRUE(lamp.lightLook);
    EXPECT_EQ(lamp.versionToken, 4);
    EXPECT_EQ(lamp.look(), (DockFreestandingObject::ObjectLook{unlit.image, unlit.bounds}));
    const QMap<QString, DockLightSpot> spots = lamp.lightSpots(slot, 2);
    ASSERT_EQ(spots.size(), 1);
    const DockLightSpot spot = spots.value(*key);
    const DockFreestandingObject::Placement placed = DockFreestandingObject::placement(
        metrics, unlit.bounds, 2);
    EXPECT_EQ(spot.frame, QRectF(32 - placed.side / 2, 84 - placed.side, placed.side, placed.side));
    EXPECT_EQ(spot.offset, QSizeF(placed.shift, placed.lift));
    EXPECT_EQ(spot.look, *lamp.lightLook);

    // An unlit picture without attached bounds is shown with the tile's bounds.
    DockFreestandingObject bare = lamp;
    bare.lightLook->unlit = PaintedImage(unlit.image.image());
    EXPECT_EQ(bare.look().bounds, block.bounds);
}

TEST(DockFreestandingObject, ObjectStandsOnTheShelfLineWithItsMiddleCentred)
{
    // Foot 10 % above the picture's edge, the object's middle right of the picture's middle.
    const BlockPicture block = blockPicture(blockBounds(0.1, 0.4, 0.6, 0.45));
    for (const double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        const QRect box = objectBox(paintedObject(standingBlock(block), ratio));
        ASSERT_FALSE(box.isEmpty());
        // The slot's bottom is y = 150 and its middle x = 100 (in points).
        EXPECT_NEAR(box.bottom() + 1, 150 * ratio, 1);
        EXPECT_NEAR((box.left() + box.right() + 1) / 2.0, 100 * ratio, 1);
        // 0.92 T wide (the 1.3 T cap does not bite at ws 0.4: S = 83.2, width 33.28).
        EXPECT_NEAR(box.width(), 83.2 * 0.4 * ratio, 1.5);
    }
}

TEST(DockFreestandingObject, ContactShadowOnlyWithoutAPaintedOne)
{
    const auto darkness = [](const QImage &canvas, double ratio) {
        // Just under the object's foot, where the ellipse's lower half lies.
        const QRgb pixel = canvas.pixel(int(102 * ratio), int(151.5 * ratio));
        return 255 - qGray(pixel);
    };
    for (const double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        const BlockPicture drawn = blockPicture(blockBounds(0.1, 0.4, 0.6, 0.3));
        EXPECT_GT(darkness(paintedObject(standingBlock(drawn), ratio), ratio), 40);

        const BlockPicture painted = blockPicture(blockBounds(0.1, 0.4, 0.6, 0.3, true));
        EXPECT_EQ(darkness(paintedObject(standingBlock(painted), ratio), ratio), 0);
    }
}

} // namespace
} // namespace brivel::test

namespace brivel::test {
namespace {

TEST(DockFreestandingObject, RimLightFringesOnlyTheTopLeftOutside)
{
    const BlockPicture block = blockPicture(blockBounds(0.1, 0.4, 0.6, 0.3));
    DockFreestandingObject object = standingBlock(block);
    object.style.tintColors.highlight = ThemeColor(1, 0, 0, 1); // red, laid at alpha 0.15
    for (const double ratio : {1.0, 2.0}) {
        SCOPED_TRACE(ratio);
        const QImage canvas = paintedObject(object, ratio);
        const QRect box = objectBox(canvas);
        ASSERT_FALSE(box.isEmpty());
        // Two device pixels out: past the object's soft edge, inside the faint red fringe.
        const QRgb above = canvas.pixel(box.center().x(), box.top() - 2);
        const QRgb left = canvas.pixel(box.left() - 2, box.center().y());
        EXPECT_EQ(qRed(above), 255);
        EXPECT_LT(qGreen(above), 255);
        EXPECT_EQ(qRed(left), 255);
        EXPECT_LT(qGreen(left), 255);
        // Nothing past the trailing side, and the object itself keeps its colour.
        EXPECT_EQ(canvas.pixel(box.right() + 2, box.center().y()), kBackdrop.rgb());
        EXPECT_TRUE(isObjectBlue(canvas.pixel(box.left() + 1, box.top() + 1)));
    }
}

TEST(DockFreestandingObject, CrossFadeLaysTheNewVersionOverTheOld)
{
    const ObjectBounds bounds = blockBounds(0.1, 0.4, 0.6, 0.3);
    const BlockPicture oldBlock = blockPicture(bounds, QColor(220, 30, 30));
    DockFreestandingObject object = standingBlock(blockPicture(bounds));
    object.previousLook = DockFreestandingObject::ObjectLook{oldBlock.image, oldBlock.bounds};
    const QPoint middle(100, 120); // inside the object at 1x

    object.crossFade = 0;
    EXPECT_EQ(paintedObject(object, 1).pixelColor(middle).red(), 220);
    object.crossFade = 1;
    EXPECT_TRUE(isObjectBlue(paintedObject(object, 1).pixel(middle)));
    object.crossFade = 0.5;
    const QColor halfway = paintedObject(object, 1).pixelColor(middle);
    EXPECT_NEAR(halfway.red(), (220 + 20) / 2, 6);
    EXPECT_NEAR(halfway.blue(), (30 + 220) / 2, 6);
}

} // namespace
} // namespace brivel::test
