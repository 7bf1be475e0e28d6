// SPDX-License-Identifier: MIT
#include "foundation/MeasuredBounds.h"
#include "foundation/ObjectBounds.h"
#include "recipe/ThemeArtwork.h"
#include "recipe/TouchUp.h"

#include <QPainter>

#include <gtest/gtest.h>

#include <memory>

namespace brivel {
namespace {

QString jsonText(const JSONValue::Object &body)
{
    return jsonString(JSONValue(body), false);
}

JSONValue::Object expectBody(const TouchUp &touchUp, const std::optional<QByteArray> &image)
{
    const auto body = touchUp.requestBody(image);
    EXPECT_TRUE(body.has_value());
    return body.value_or(JSONValue::Object{});
}

TEST(TouchUpTest, LightBodyCarriesEveryValueInItsJsonType)
{
    const TouchUp touchUp{TouchUp::Light{QStringLiteral("w1"), DockLightKind::Flame,
                                         ThemeColor{1, 0.5, 0, 0.5}, false, true, 2}};
    const JSONValue::Object body = expectBody(touchUp, QByteArray("\x89PNG\r\n", 6));
    const JSONValue::Object expected{
        {QStringLiteral("world"), JSONValue(QStringLiteral("w1"))},
        {QStringLiteral("light"), JSONValue(QStringLiteral("flame"))},
        {QStringLiteral("color"), JSONValue(QStringLiteral("#FF8000"))},
        {QStringLiteral("turningOn"), JSONValue(false)},
        {QStringLiteral("strong"), JSONValue(true)},
        {QStringLiteral("attempt"), JSONValue(2)},
        {QStringLiteral("image"), JSONValue(QStringLiteral("iVBORw0K"))},
    };
    EXPECT_EQ(jsonText(body), jsonText(expected));
    EXPECT_EQ(touchUp.path(), QStringLiteral("light"));

    // Alpha never reaches the service: the translucent colour sends what the opaque one does.
    const TouchUp opaque{TouchUp::Light{QStringLiteral("w1"), DockLightKind::Flame,
                                        ThemeColor{1, 0.5, 0, 1}, false, true, 2}};
    EXPECT_EQ(jsonText(expectBody(opaque, QByteArray("\x89PNG\r\n", 6))), jsonText(body));
}

TEST(TouchUpTest, KindsThatNeedAnImageGiveNoBodyWithoutOne)
{
    const TouchUp light{
        TouchUp::Light{QStringLiteral("w"), DockLightKind::Neon, {}, true, false, 1}};
    const TouchUp trash{TouchUp::Trash{QStringLiteral("w")}};
    EXPECT_EQ(light.requestBody(std::nullopt), std::nullopt);
    EXPECT_EQ(trash.requestBody(std::nullopt), std::nullopt);

    const JSONValue::Object trashBody = expectBody(trash, QByteArray("abc"));
    EXPECT_EQ(jsonText(trashBody), jsonText(JSONValue::Object{
                                       {QStringLiteral("world"), JSONValue(QStringLiteral("w"))},
                                       {QStringLiteral("image"), JSONValue(QStringLiteral("YWJj"))},
                                   }));

    // A badge needs no image and ignores one that is given.
    const TouchUp badge{TouchUp::Badge{QStringLiteral("w")}};
    const JSONValue::Object worldOnly{{QStringLiteral("world"), JSONValue(QStringLiteral("w"))}};
    EXPECT_EQ(jsonText(expectBody(badge, std::nullopt)), jsonText(worldOnly));
    EXPECT_EQ(jsonText(expectBody(badge, QByteArray("abc"))), jsonText(worldOnly));
}

TEST(TouchUpTest, ListsAreCutToFour)
{
    const TouchUp growth{
        TouchUp::FolderGrowth{QStringLiteral("w"),
                              {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                               QStringLiteral("d"), QStringLiteral("e"), QStringLiteral("f")}}};
    EXPECT_EQ(jsonText(expectBody(growth, QByteArray("ignored"))),
              QStringLiteral(R"({"subjects":["a","b","c","d"],"world":"w"})"));
    EXPECT_EQ(
        jsonText(expectBody(TouchUp{TouchUp::FolderGrowth{QStringLiteral("w"), {}}}, std::nullopt)),
        QStringLiteral(R"({"subjects":[],"world":"w"})"));

    QList<AppSymbolDesign> designs;
    for (int i = 0; i < 5; ++i) {
        designs.append(AppSymbolDesign{QStringLiteral("lamp %1").arg(i), QStringLiteral("brass"),
                                       DockLight{DockLightKind::Bulb, ThemeColor{1, 1, 0, 1}}});
    }
    const JSONValue::Object body = expectBody(
        TouchUp{TouchUp::Repaint{QStringLiteral("w"), designs}}, std::nullopt);
    const QString text = jsonText(body);
    EXPECT_TRUE(text.contains(QStringLiteral(R"({"description":"brass","object":"lamp 3"})")))
        << qPrintable(text);
    EXPECT_FALSE(text.contains(QStringLiteral("lamp 4")));
    EXPECT_FALSE(text.contains(QStringLiteral("light")));
    ASSERT_TRUE(body.contains(QStringLiteral("designs")));
}

TEST(TouchUpTest, EqualityComparesKindAndEveryValue)
{
    const AppSymbolDesign lamp{QStringLiteral("lamp"), QStringLiteral("brass"), std::nullopt};
    AppSymbolDesign litLamp = lamp;
    litLamp.light = DockLight{DockLightKind::Flame, ThemeColor{1, 0.5, 0, 1}};
    const TouchUp repaint{TouchUp::Repaint{QStringLiteral("w"), {lamp}}};

    EXPECT_EQ(repaint, (TouchUp{TouchUp::Repaint{QStringLiteral("w"), {lamp}}}));
    EXPECT_NE(repaint, (TouchUp{TouchUp::Repaint{QStringLiteral("w"), {litLamp}}}));
    EXPECT_NE((TouchUp{TouchUp::Badge{QStringLiteral("w")}}),
              (TouchUp{TouchUp::Trash{QStringLiteral("w")}}));
    EXPECT_NE((TouchUp{TouchUp::Light{QStringLiteral("w"), DockLightKind::Neon,
                                      ThemeColor{1, 0, 0, 1}, true, false, 1}}),
              (TouchUp{TouchUp::Light{QStringLiteral("w"), DockLightKind::Neon,
                                      ThemeColor{1, 0, 0, 0.9}, true, false, 1}}));
}

QImage icon(int side, const QRect &object)
{
    QImage image(side, side, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(object, QColor(200, 40, 40));
    return image;
}

TEST(ObjectBoundsTest, MeasuresTheOpaqueBoxOnA256Raster)
{
    const ObjectBounds bounds = ObjectBounds::measure(icon(512, QRect(128, 256, 256, 192)), 24);
    EXPECT_DOUBLE_EQ(bounds.leadingInset, 64 / 256.0);
    EXPECT_DOUBLE_EQ(bounds.widthShare, 128 / 256.0);
    EXPECT_DOUBLE_EQ(bounds.heightShare, 96 / 256.0);
    EXPECT_DOUBLE_EQ(bounds.bottomInset, 32 / 256.0);
    EXPECT_FALSE(bounds.paintedShadow);

    EXPECT_EQ(ObjectBounds::measure(icon(64, QRect()), 24), ObjectBounds::neutral());
    EXPECT_EQ(ObjectBounds::measure(QImage(), 24), ObjectBounds::neutral());

    // A dark, half-transparent band at the object's foot is a painted shadow.
    QImage shadowed = icon(256, QRect(64, 64, 128, 100));
    {
        QPainter painter(&shadowed);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(QRect(64, 164, 128, 20), QColor(0, 0, 0, 128));
    }
    const ObjectBounds withShadow = ObjectBounds::measure(shadowed, 24);
    EXPECT_TRUE(withShadow.paintedShadow);
    EXPECT_GT(withShadow.shadowShare, 0.9);
}

TEST(ThemeArtworkTest, IconImagesAre128PointsWithTheirMeasuredBounds)
{
    const QImage wallpaper(32, 16, QImage::Format_RGBA8888_Premultiplied);
    const QMap<IconCategory, QImage> icons{
        {IconCategory::Folder, icon(512, QRect(100, 50, 300, 400))},
        {IconCategory::TrashFull, icon(128, QRect(10, 10, 20, 20))},
    };
    ArtAnalysis analysis;
    analysis.swatches = {{ThemeColor{1, 0, 0, 1}, 0.7}};
    const auto artwork = std::make_shared<const ThemeArtwork>(QStringLiteral("art-1"), wallpaper,
                                                              icons, analysis);

    EXPECT_EQ(artwork->id(), QStringLiteral("art-1"));
    EXPECT_EQ(artwork->wallpaper(), wallpaper);
    EXPECT_EQ(artwork->icons(), icons);
    EXPECT_EQ(artwork->analysis(), analysis);
    ASSERT_EQ(artwork->iconImages().keys(), icons.keys());
    for (auto it = icons.cbegin(); it != icons.cend(); ++it) {
        const PaintedImage image = artwork->iconImages().value(it.key());
        EXPECT_EQ(image.size(), QSizeF(128, 128));
        EXPECT_EQ(image.pixelSize(), it.value().size());
        EXPECT_EQ(MeasuredBounds::attached(image), ObjectBounds::measure(it.value(), 24));
    }

    const ThemeArtwork empty(QStringLiteral("art-2"), wallpaper, {}, analysis);
    EXPECT_TRUE(empty.iconImages().isEmpty());
}

} // namespace
} // namespace brivel
