// SPDX-License-Identifier: MIT
#include "worlds/WorldResolver.h"

#include "worlds/WorldTestSupport.h"

#include <gtest/gtest.h>

namespace brivel {
namespace {

using WorldResolver::Resolution;
using WorldResolver::Tier;

QStringList resolvedNames(const Resolution &resolution)
{
    QStringList names;
    for (const World &world : resolution.worlds)
        names.append(world.name);
    return names;
}

TEST(WorldResolver, NormalizesCaseDiacriticsAndPunctuation)
{
    EXPECT_EQ(WorldResolver::normalize(QStringLiteral("  Café Noir!  ")),
              QStringLiteral("cafe noir"));
    EXPECT_EQ(WorldResolver::normalize(QStringLiteral("ÉTÉ")), QStringLiteral("ete"));
    EXPECT_EQ(WorldResolver::normalize(QStringLiteral("neon-city 2077 🌆 rain")),
              QStringLiteral("neon city 2077 rain"));
    EXPECT_EQ(WorldResolver::normalize(QStringLiteral("?!… 🌆")), QString());
    EXPECT_EQ(
        WorldResolver::words(QStringLiteral("Bring back my rainy forests, bus glass worlds")),
        (QSet<QString>{QStringLiteral("rainy"), QStringLiteral("forest"), QStringLiteral("bus"),
                       QStringLiteral("glas"), QStringLiteral("world")}));
}

TEST(WorldResolver, ResolvesByTierThenScoreThenRecency)
{
    const World cafe = test::savedWorld(QStringLiteral("Cafe Noir"));
    EXPECT_EQ(WorldResolver::resolve(QStringLiteral("café noir!"), {cafe}),
              (Resolution{Resolution::Kind::Match, {cafe}}));

    const World neonNights = test::savedWorld(QStringLiteral("Neon Nights"), std::nullopt, 50);
    const World neon = test::savedWorld(QStringLiteral("Neon"), std::nullopt, 1);
    const auto neonRanks = WorldResolver::rank(QStringLiteral("neon"), {neonNights, neon});
    ASSERT_EQ(neonRanks.size(), 2);
    EXPECT_EQ(neonRanks[0].tier, Tier::ExactName);
    EXPECT_EQ(neonRanks[1].tier, Tier::NameContainsQuery);
    EXPECT_EQ(WorldResolver::resolve(QStringLiteral("neon"), {neonNights, neon}),
              (Resolution{Resolution::Kind::Match, {neon}}));

    const World dawn = test::savedWorld(QStringLiteral("Dawn"),
                                        QStringLiteral("a rainy forest at dawn"), 90);
    const World forestRain = test::savedWorld(QStringLiteral("Forest Rain"));
    const World unrelated = test::savedWorld(QStringLiteral("Harbor"), QStringLiteral("boats"));
    const auto forest = WorldResolver::rank(QStringLiteral("rainy forests"),
                                            {dawn, unrelated, forestRain});
    ASSERT_EQ(forest.size(), 2);
    EXPECT_EQ(forest[0].world.name, QStringLiteral("Forest Rain"));
    EXPECT_EQ(forest[0].tier, Tier::NameWords);
    EXPECT_EQ(forest[0].score, -1);
    EXPECT_EQ(forest[1].tier, Tier::WishWords);
    EXPECT_EQ(forest[1].score, -2);
    EXPECT_EQ(
        WorldResolver::resolve(QStringLiteral("rainy forests"), {dawn, unrelated, forestRain}).kind,
        Resolution::Kind::Match);

    // Two shared words beat one in the same tier.
    const World twoWords = test::savedWorld(QStringLiteral("Rainy Forest Glade"));
    EXPECT_EQ(WorldResolver::resolve(QStringLiteral("rainy forests"), {forestRain, twoWords}),
              (Resolution{Resolution::Kind::Match, {twoWords}}));
}

TEST(WorldResolver, TiesAreAmbiguousMostRecentFirstAndAtMostFive)
{
    const World older = test::savedWorld(QStringLiteral("Harbor"), std::nullopt, 1);
    const World newer = test::savedWorld(QStringLiteral("Harbor"), std::nullopt, 2);
    EXPECT_EQ(WorldResolver::resolve(QStringLiteral("harbor"), {older, newer}),
              (Resolution{Resolution::Kind::Ambiguous, {newer, older}}));

    QList<World> seven;
    for (int i = 0; i < 7; ++i)
        seven.append(test::savedWorld(QStringLiteral("Sea %1").arg(i), std::nullopt, i));
    const Resolution tied = WorldResolver::resolve(QStringLiteral("the sea"), seven);
    EXPECT_EQ(tied.kind, Resolution::Kind::Ambiguous);
    EXPECT_EQ(resolvedNames(tied), (QStringList{QStringLiteral("Sea 6"), QStringLiteral("Sea 5"),
                                                QStringLiteral("Sea 4"), QStringLiteral("Sea 3"),
                                                QStringLiteral("Sea 2")}));
}

TEST(WorldResolver, FindsNothingWithoutWordsInCommon)
{
    const World bring = test::savedWorld(QStringLiteral("Bring back my old world"));
    const World old = test::savedWorld(QStringLiteral("Old Harbor"),
                                       QStringLiteral("my old world"));
    for (const QString &text : {QString(), QStringLiteral("?!…"), QStringLiteral("volcano")})
        EXPECT_EQ(WorldResolver::resolve(text, {bring, old}).kind, Resolution::Kind::None)
            << text.toStdString();
    // Only stop words: nothing but an exact name matches.
    EXPECT_EQ(WorldResolver::resolve(QStringLiteral("Bring back my OLD world!"), {old, bring}),
              (Resolution{Resolution::Kind::Match, {bring}}));
    EXPECT_EQ(WorldResolver::resolve(QStringLiteral("my old world"), {old}).kind,
              Resolution::Kind::None);
}

} // namespace
} // namespace brivel
