// SPDX-License-Identifier: MIT
#include "worlds/FeaturedBundle.h"

#include "worlds/FeaturedTestSupport.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace brivel {
namespace {

const QString bundleRoot = QStringLiteral("/S");
const QString bundleArt = test::starterArtID(QStringLiteral("dawn"));
const QString bundleRecipe = QString(64, QLatin1Char('b'));

FeaturedBundle::Place dawnPlace()
{
    return {bundleRoot, bundleRecipe, bundleArt, QStringLiteral("featured-dawn")};
}

TEST(FeaturedBundle, PlacesEachListedFileInItsStore)
{
    const FeaturedBundle::Place place = dawnPlace();
    const QList<QPair<QString, QString>> placed = {
        {"art/manifest.json", "/S/art/" + bundleArt + "/manifest.json"},
        {"icons/finder.png", "/S/art/" + bundleArt + "/icons/finder.png"},
        {"living/source.mp4", "/S/worlds/featured-dawn/living/source.mp4"},
        {"thumbnail.png", "/S/worlds/featured-dawn/thumbnail.png"},
        {"badge.png", "/S/badges/" + bundleRecipe + ".png"},
        {"glow.json", "/S/living-light/" + bundleRecipe + ".json"},
        {"symbols/index.json", "/S/app-symbols/" + bundleRecipe + "/index.json"},
        {"apps/a.png", "/S/app-symbols/" + bundleRecipe + "/apps/a.png"},
        {"categories/c.png", "/S/app-symbols/" + bundleRecipe + "/categories/c.png"},
        {"lights/l.json", "/S/app-symbols/" + bundleRecipe + "/lights/l.json"},
        {"folders/f.png", "/S/scene-folders/" + bundleRecipe + "/f.png"},
        {"frames/w.png", "/S/widget-frames/" + bundleRecipe + "/w.png"},
    };
    for (const auto &[name, path] : placed)
        EXPECT_EQ(FeaturedBundle::destination(name, place), std::optional<QString>(path))
            << qPrintable(name);

    for (const char *name :
         {"world.json", "x.png", "art", "art/", "/x", "a/b/c", "art/.hidden", "../x.png",
          "art/../x.png", "foo/x.png", "", ".hidden", "art//x.png", "art/a\\b"})
        EXPECT_EQ(FeaturedBundle::destination(QString::fromUtf8(name), place), std::nullopt)
            << name;
}

TEST(FeaturedBundle, SlugsAreOnlyLowercaseLettersDigitsAndDashes)
{
    EXPECT_TRUE(FeaturedBundle::isSafeSlug(QStringLiteral("misty-fjord-2")));
    for (const char *slug : {"", "Summer", "a b", "a_b", "a.b", "../x", "a/b", "a\nb", "é"})
        EXPECT_FALSE(FeaturedBundle::isSafeSlug(QString::fromUtf8(slug))) << slug;
}

TEST(FeaturedBundle, RecordTakesTheStartersNamesOursRecipeAndTheInstallTime)
{
    const QJsonObject file = test::serverWorldJson(QStringLiteral("dawn"),
                                                   QStringLiteral("the file's wish"));
    const QDateTime installed(QDate(2026, 3, 4), QTime(5, 6, 7, 800), Qt::UTC);
    const StarterWorld withWish = test::starterWorld(QStringLiteral("dawn"), QStringLiteral("Dawn"),
                                                     {}, QStringLiteral("a quiet dawn"));

    const std::optional<World> world = FeaturedBundle::record(
        test::compactJson(file), withWish, QStringLiteral("featured-dawn"), installed);
    ASSERT_TRUE(world);
    EXPECT_EQ(world->id, QStringLiteral("featured-dawn"));
    EXPECT_EQ(world->name, QStringLiteral("Dawn"));
    EXPECT_EQ(world->wish, QStringLiteral("a quiet dawn"));
    EXPECT_EQ(world->starterSlug, QStringLiteral("dawn"));
    EXPECT_FALSE(world->isFavorite);
    EXPECT_EQ(world->toJson().value("createdAt").toString(),
              QStringLiteral("2026-03-04T05:06:07Z"));
    EXPECT_EQ(world->toJson().value("lastUsedAt").toString(),
              QStringLiteral("2026-03-04T05:06:07Z"));
    // Ours, not the server's: every store the engine reads is keyed by it.
    EXPECT_EQ(world->recipeID, World::computeRecipeID(world->recipe));
    EXPECT_EQ(world->artID, test::starterArtID(QStringLiteral("dawn")));
    EXPECT_EQ(world->recipe.toJson(), file.value("recipe").toObject());

    // Without the starter's wish the file's stays; without either there is none.
    const StarterWorld plain = test::starterWorld(QStringLiteral("dawn"), QStringLiteral("Dawn"));
    EXPECT_EQ(
        FeaturedBundle::record(test::compactJson(file), plain, "featured-dawn", installed)->wish,
        QStringLiteral("the file's wish"));
    const QJsonObject wishless = test::serverWorldJson(QStringLiteral("dawn"));
    EXPECT_EQ(FeaturedBundle::record(test::compactJson(wishless), plain, "featured-dawn", installed)
                  ->wish,
              std::nullopt);

    // Two installs differ only in their dates.
    std::optional<World> later = FeaturedBundle::record(test::compactJson(file), withWish,
                                                        "featured-dawn", installed.addDays(2));
    ASSERT_TRUE(later);
    EXPECT_NE(*later, *world);
    later->createdAt = world->createdAt;
    later->lastUsedAt = world->lastUsedAt;
    EXPECT_EQ(*later, *world);
}

TEST(FeaturedBundle, RecordRefusesWhatCannotBeAWorldOrNamesAForeignArtFolder)
{
    const StarterWorld starter = test::starterWorld(QStringLiteral("dawn"), QStringLiteral("Dawn"));
    const QDateTime now = QDateTime::currentDateTimeUtc();
    QJsonObject badArt = test::serverWorldJson(QStringLiteral("dawn"));
    badArt.insert("artID", "../../x");
    QJsonObject noRecipe = test::serverWorldJson(QStringLiteral("dawn"));
    noRecipe.remove("recipe");
    for (const QByteArray &bytes : {QByteArray("[1,2]"), QByteArray("not json"),
                                    test::compactJson(noRecipe), test::compactJson(badArt)})
        EXPECT_EQ(FeaturedBundle::record(bytes, starter, "featured-dawn", now), std::nullopt)
            << bytes.constData();

    QJsonObject noArt = test::serverWorldJson(QStringLiteral("dawn"));
    noArt.remove("artID");
    EXPECT_EQ(
        FeaturedBundle::record(test::compactJson(noArt), starter, "featured-dawn", now)->artID,
        std::nullopt);
}

TEST(FeaturedBundle, LivingManifestIsMarkedAndWrittenSortedWithItsOtherKeysAsTheyCame)
{
    const QByteArray manifest =
        R"({"zeta":[1,2.5,"a/b"],"isEnabled":false,"artID":"x","worldID":"old","focus":{"y":0.25}})";
    EXPECT_EQ(
        FeaturedBundle::livingManifest(manifest, QStringLiteral("featured-dawn"), true),
        QByteArray(
            R"({"artID":"x","focus":{"y":0.25},"isEnabled":true,"worldID":"featured-dawn","zeta":[1,2.5,"a/b"]})"));
    EXPECT_EQ(FeaturedBundle::livingManifest("[]", QStringLiteral("featured-dawn"), true),
              std::nullopt);
    EXPECT_EQ(FeaturedBundle::livingManifest("nope", QStringLiteral("featured-dawn"), true),
              std::nullopt);
}

} // namespace
} // namespace brivel
