// SPDX-License-Identifier: MIT
#include "account/AccountControllerFixture.h"
#include "account/AppWorldBrief.h"
#include "account/OwnerWorldRegistration.h"
#include "support/LogCapture.h"
#include "recipe/World.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace brivel {
namespace {

using test::FakeHttpServer;

ThemeRecipe briefedRecipe(const QString &name)
{
    ThemeRecipe recipe = ThemeRecipe::defaultRecipe();
    recipe.name = name;
    ThemeArt art;
    art.subject = QStringLiteral("a lighthouse");
    art.setting = QStringLiteral("a rocky shore");
    art.timeOfDay = QStringLiteral("dusk");
    art.weather = QStringLiteral("fog");
    art.medium = QStringLiteral("gouache");
    art.style = QStringLiteral("soft");
    art.iconStyle = QStringLiteral("painted tiles");
    art.widgetFrame = QStringLiteral("rope");
    recipe.art = art;
    return recipe;
}

TEST(WorldBrief, CarriesTheNameTheArtAndFourColoursOnly)
{
    ThemeRecipe recipe = briefedRecipe(QStringLiteral("Harbor"));
    recipe.palette.background = ThemeColor(0, 0, 0);
    recipe.palette.accent = ThemeColor(1, 0, 0, 0.5);
    recipe.palette.surface = ThemeColor(0, 1, 0);
    recipe.palette.textPrimary = ThemeColor(1, 1, 1);

    const std::optional<AppWorldBrief> brief = AppWorldBrief::make(recipe);
    ASSERT_TRUE(brief);
    EXPECT_EQ(brief->id, World::computeRecipeID(recipe));
    const JSONValue expected = JSONValue::Object{
        {QStringLiteral("id"), brief->id},
        {QStringLiteral("brief"),
         JSONValue::Object{
             {QStringLiteral("name"), QStringLiteral("Harbor")},
             {QStringLiteral("art"),
              JSONValue::Object{{QStringLiteral("subject"), QStringLiteral("a lighthouse")},
                                {QStringLiteral("setting"), QStringLiteral("a rocky shore")},
                                {QStringLiteral("timeOfDay"), QStringLiteral("dusk")},
                                {QStringLiteral("weather"), QStringLiteral("fog")},
                                {QStringLiteral("medium"), QStringLiteral("gouache")},
                                {QStringLiteral("style"), QStringLiteral("soft")},
                                {QStringLiteral("iconStyle"), QStringLiteral("painted tiles")},
                                {QStringLiteral("motifs"), JSONValue::Array{}}}},
             {QStringLiteral("palette"),
              JSONValue::Object{{QStringLiteral("background"), QStringLiteral("#000000")},
                                {QStringLiteral("accent"), QStringLiteral("#FF000080")},
                                {QStringLiteral("surface"), QStringLiteral("#00FF00")},
                                {QStringLiteral("textPrimary"), QStringLiteral("#FFFFFF")}}}}},
    };
    EXPECT_EQ(brief->json, expected) << jsonString(brief->json, true).toStdString();

    recipe.art->motifs = QStringList{QStringLiteral("gulls"), QStringLiteral("nets")};
    const JSONValue motifs = *AppWorldBrief::make(recipe)
                                  ->json.member(QStringLiteral("brief"))
                                  ->member(QStringLiteral("art"))
                                  ->member(QStringLiteral("motifs"));
    EXPECT_EQ(motifs, (JSONValue::Array{QStringLiteral("gulls"), QStringLiteral("nets")}));

    recipe.art.reset();
    EXPECT_EQ(AppWorldBrief::make(recipe), std::nullopt);
}

class OwnerWorldRegistrationTest : public test::AccountControllerFixture
{
protected:
    OwnerWorldRegistration registration(QList<ThemeRecipe> recipes)
    {
        return OwnerWorldRegistration(accountClient(), m_defaults, [recipes] { return recipes; });
    }
    static QString registerPath() { return path(QStringLiteral("ai-proxy/touch-up/register")); }
    QStringList sentWorlds() const
    {
        QStringList worlds;
        for (const FakeHttpServer::Request &request : m_server.requests())
            worlds.append(request.jsonBody().value(QStringLiteral("world")).toString());
        return worlds;
    }
    QStringList registeredIds() const
    {
        QStringList ids;
        for (const QVariant &id :
             m_defaults.array(QLatin1String(OwnerWorldRegistration::registeredWorldsKey))
                 .value_or(QVariantList()))
            ids.append(id.toString());
        ids.sort();
        return ids;
    }

    AccountSession m_session = sessionEnding(3600);
};

TEST_F(OwnerWorldRegistrationTest, EachWorldWithArtIsSentOnceAndThenRemembered)
{
    const ThemeRecipe harbor = briefedRecipe(QStringLiteral("Harbor"));
    ThemeRecipe noArt = briefedRecipe(QStringLiteral("Plain"));
    noArt.art.reset();
    OwnerWorldRegistration owner = registration({harbor, noArt, harbor, harbor});
    m_server.enqueue(registerPath(),
                     FakeHttpServer::Response::json(QJsonObject{}, 409)); // already there

    test::LogCapture log;
    test::await(owner.registerExistingWorlds(m_session));
    const QString harborId = World::computeRecipeID(harbor);
    EXPECT_EQ(sentWorlds(), QStringList{harborId});
    EXPECT_EQ(m_server.requests().first().header("Authorization"), QByteArray("Bearer access-1"));
    EXPECT_EQ(registeredIds(), QStringList{harborId});
    EXPECT_TRUE(log.contains(
        QStringLiteral("Registered the owner's existing worlds for touch-ups (1 checked)"),
        QStringLiteral("App")));

    // Everything registered (also for another account): no request, no write, no log line.
    log.clear();
    QSignalSpy writes(&m_defaults, &Preferences::valueChanged);
    test::await(owner.registerExistingWorlds(
        sessionEnding(3600, QStringLiteral("other@x.org"), QStringLiteral("2"))));
    EXPECT_EQ(m_server.requestCount(), 1);
    EXPECT_EQ(writes.count(), 0);
    EXPECT_FALSE(log.contains(QStringLiteral("Registered the owner's")));
}

TEST_F(OwnerWorldRegistrationTest, RefusedWorldsAreNotStoredAndAreTriedAgainNextRun)
{
    QList<ThemeRecipe> recipes;
    for (const char *name : {"One", "Two", "Three", "Four"})
        recipes.append(briefedRecipe(QString::fromLatin1(name)));
    OwnerWorldRegistration owner = registration(recipes);
    m_server.setHandler([](const FakeHttpServer::Request &) {
        return FakeHttpServer::Response::json(QJsonObject{}, 500);
    });

    test::LogCapture log;
    test::await(owner.registerExistingWorlds(m_session));
    EXPECT_EQ(m_server.requestCount(), 4);
    EXPECT_FALSE(m_defaults.contains(QLatin1String(OwnerWorldRegistration::registeredWorldsKey)));
    EXPECT_TRUE(log.contains(
        QStringLiteral("Registered the owner's existing worlds for touch-ups (4 checked)")));

    test::await(owner.registerExistingWorlds(m_session));
    EXPECT_EQ(m_server.requestCount(), 8);
}

TEST_F(OwnerWorldRegistrationTest, OverlappingRunsSendEachWorldOnce)
{
    OwnerWorldRegistration owner = registration(
        {briefedRecipe(QStringLiteral("One")), briefedRecipe(QStringLiteral("Two"))});
    m_server.setHandler([](const FakeHttpServer::Request &) {
        return FakeHttpServer::Response::json(QJsonObject{})
            .withDelay(std::chrono::milliseconds(30));
    });

    QCoro::Task<> first = owner.registerExistingWorlds(m_session);
    QCoro::Task<> second = owner.registerExistingWorlds(m_session);
    test::await(std::move(second));
    test::await(std::move(first));

    EXPECT_EQ(m_server.requestCount(), 2);
    EXPECT_EQ(registeredIds().size(), 2);
}

} // namespace
} // namespace brivel
