// SPDX-License-Identifier: MIT
#include "account/AccountCapabilities.h"
#include "account/AccountSession.h"
#include "account/AccountWorlds.h"
#include "account/LibraryAnswer.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace brivel {

namespace {

QJsonValue recordsJson(const char *text)
{
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray(text));
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

const char *const fullClaimedWorld = R"({
    "id": "w1", "wish": "a quiet harbour", "recipe": {"name": "Harbour"}, "source": "web",
    "createdAt": "2025-03-01T10:00:00Z", "unknown": 1,
    "frame": {"name": "Oak", "light": "#eeddcc", "body": "#aa8866", "dark": "#553311"},
    "subjects": ["boat", "gull"],
    "objects": [{"role": "browser", "object": "lighthouse", "description": "a red lighthouse"},
                {"role": "trash", "object": "crate"}],
    "objectLayouts": [{"columns": 4, "rows": 4, "cellPixels": 256, "count": 14}],
    "art": {"wallpaper.jpg": "https://cdn.example/w.jpg", "folders-1.png": "https://cdn.example/f1.png"}
})";

TEST(AccountSessionJson, RoundTripsAndIsStrictAboutItsMembers)
{
    const AccountSession session{QStringLiteral("access"), QStringLiteral("refresh"), 1.75e9 + 0.5,
                                 QStringLiteral("me@x.org")};
    EXPECT_EQ(AccountSession::fromJson(session.toJson()), session);

    const std::optional<AccountSession> whole = AccountSession::fromJson(recordsJson(
        R"({"accessToken":"a","refreshToken":"r","expiresAt":1700000000,"email":"e","other":1})"));
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->expiresAt, 1700000000.0);

    for (const char *text :
         {R"({"accessToken":"a","refreshToken":"r","expiresAt":"1700000000","email":"e"})",
          R"({"accessToken":"a","refreshToken":"r","expiresAt":1,"email":null})",
          R"({"refreshToken":"r","expiresAt":1,"email":"e"})", R"([])"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(AccountSession::fromJson(recordsJson(text)));
    }
}

TEST(AccountWorldsJson, ReadsEveryMemberAndWritesThemBack)
{
    const QJsonValue answer = QJsonObject{{"worlds", QJsonArray{recordsJson(fullClaimedWorld)}},
                                          {"starters", recordsJson(R"([
        {"id": "s1", "slug": "dunes", "name": "Dunes", "recipe": null, "art": {}},
        {"id": "s2", "slug": "reef", "name": "Reef", "wish": "coral", "sort": 3, "recipe": {}, "art": {"a": "b"}}
    ])")}};
    const std::optional<AccountWorlds> worlds = AccountWorlds::fromJson(answer);
    ASSERT_TRUE(worlds);
    ASSERT_EQ(worlds->worlds.size(), 1);
    const ClaimedWorld &world = worlds->worlds[0];
    EXPECT_EQ(world.frame, (ClaimedWorld::Frame{"Oak", "#eeddcc", "#aa8866", "#553311"}));
    EXPECT_EQ(world.subjects, (QStringList{"boat", "gull"}));
    ASSERT_TRUE(world.objects);
    EXPECT_EQ(world.objects->at(1), (WebWorldObjects::Painted{"trash", "crate", std::nullopt}));
    EXPECT_EQ(world.objectLayouts, (QList<ClaimedWorld::Layout>{{4, 4, 256, 14}}));
    EXPECT_EQ(world.art.value("wallpaper.jpg"), "https://cdn.example/w.jpg");
    ASSERT_TRUE(worlds->starters);
    EXPECT_FALSE(worlds->starters->at(0).wish);
    EXPECT_FALSE(worlds->starters->at(0).sort);
    EXPECT_TRUE(worlds->starters->at(0).recipe.isNull());
    EXPECT_EQ(worlds->starters->at(1).sort, 3);

    EXPECT_EQ(AccountWorlds::fromJson(worlds->toJson()), worlds);
}

TEST(AccountWorldsJson, OptionalMembersMayBeMissingOrNull)
{
    QJsonObject world = recordsJson(fullClaimedWorld).toObject();
    for (const char *key : {"frame", "subjects", "objects", "objectLayouts"})
        world.remove(QLatin1String(key));
    world.insert(QStringLiteral("frame"), QJsonValue::Null);

    const std::optional<AccountWorlds> withoutStarters = AccountWorlds::fromJson(
        QJsonObject{{"worlds", QJsonArray{world}}});
    ASSERT_TRUE(withoutStarters);
    EXPECT_FALSE(withoutStarters->starters);
    EXPECT_FALSE(withoutStarters->worlds[0].frame);
    EXPECT_FALSE(withoutStarters->worlds[0].objects);
    EXPECT_FALSE(withoutStarters->toJson().contains("starters"));
    EXPECT_FALSE(withoutStarters->worlds[0].toJson().contains("frame"));

    const std::optional<AccountWorlds> emptyStarters = AccountWorlds::fromJson(
        QJsonObject{{"worlds", QJsonArray()}, {"starters", QJsonArray()}});
    ASSERT_TRUE(emptyStarters);
    EXPECT_EQ(emptyStarters->starters, QList<StarterWorld>());
}

TEST(AccountWorldsJson, AnyBrokenWorldMakesTheWholeAnswerUnreadable)
{
    const auto withWorld = [](const std::function<void(QJsonObject &)> &edit) {
        QJsonObject world = recordsJson(fullClaimedWorld).toObject();
        edit(world);
        return QJsonObject{{"worlds", QJsonArray{world}}};
    };
    const std::pair<const char *, QJsonObject> cases[] = {
        {"no_art", withWorld([](QJsonObject &w) { w.remove("art"); })},
        {"art_not_strings", withWorld([](QJsonObject &w) {
             w["art"] = QJsonObject{{"a", 1}};
         })},
        {"no_recipe", withWorld([](QJsonObject &w) { w.remove("recipe"); })},
        {"id_number", withWorld([](QJsonObject &w) { w["id"] = 7; })},
        {"frame_incomplete", withWorld([](QJsonObject &w) {
             w["frame"] = QJsonObject{{"name", "x"}};
         })},
        {"layout_fraction", withWorld([](QJsonObject &w) {
             w["objectLayouts"] = recordsJson(
                 R"([{"columns": 4.5, "rows": 4, "cellPixels": 1, "count": 1}])");
         })},
        {"object_without_role",
         withWorld([](QJsonObject &w) { w["objects"] = recordsJson(R"([{"object": "x"}])"); })},
        {"no_worlds", QJsonObject{{"starters", QJsonArray()}}},
        {"starter_sort_text", QJsonObject{{"worlds", QJsonArray()}, {"starters", recordsJson(R"([
            {"id": "s", "slug": "s", "name": "S", "recipe": {}, "art": {}, "sort": "1"}])")}}},
    };
    for (const auto &[name, answer] : cases) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(AccountWorlds::fromJson(answer));
    }
}

TEST(AccountSmallAnswers, CapabilitiesAndLibrary)
{
    EXPECT_EQ(AccountCapabilities::fromJson(recordsJson(R"({"video": true})")),
              AccountCapabilities{true});
    EXPECT_FALSE(AccountCapabilities::fromJson(recordsJson(R"({"video": 1})")));
    EXPECT_FALSE(AccountCapabilities::fromJson(recordsJson(R"({})")));

    EXPECT_EQ(LibraryAnswer::fromJson(recordsJson("{}")), LibraryAnswer{});
    const std::optional<LibraryAnswer> links = LibraryAnswer::fromJson(
        recordsJson(R"({"names": ["a", "b"], "links": {"a": "https://x"}})"));
    ASSERT_TRUE(links);
    EXPECT_EQ(links->names, (QStringList{"a", "b"}));
    EXPECT_EQ(links->links->value("a"), "https://x");
    EXPECT_FALSE(LibraryAnswer::fromJson(recordsJson(R"({"links": {"a": 1}})")));
}

} // namespace

} // namespace brivel
