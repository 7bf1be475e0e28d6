// SPDX-License-Identifier: MIT
#include "art/pipeline/ArtActivity.h"
#include "art/pipeline/ArtRequest.h"
#include "art/pipeline/ArtStats.h"
#include "style/RecipeCoding.h"
#include "support/LocaleScope.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

namespace brivel {
namespace {

using test::LocaleScope;

ArtStats paintedRun()
{
    ArtStats stats;
    stats.totalSeconds = 41.26;
    stats.wallpaperSeconds = 35.2;
    stats.wallpaperCostUSD = 0.042;
    stats.iconSheetSeconds = 28.94;
    stats.iconSheetCostUSD = 0.021;
    stats.iconSheetAttempts = 2;
    stats.slicingIssues = 3;
    return stats;
}

const QLocale unitedStates(QLocale::English, QLocale::UnitedStates);

TEST(ArtStatsSummary, DescribesAPaintedRunInTheCurrentLocale)
{
    LocaleScope english(unitedStates);
    EXPECT_EQ(paintedRun().summary(),
              QStringLiteral("art 41.3s \u00B7 wallpaper 35.2s $0.042 \u00B7 icons 28.9s $0.021 "
                             "\u00D72 \u00B7 3 icon issues"));
}

TEST(ArtStatsSummary, AddsAttemptsAndIssuesOnlyWhenThereAreAny)
{
    LocaleScope english(unitedStates);
    struct Case
    {
        int attempts;
        int issues;
        const char *tail;
    };
    const Case cases[] = {
        {1, 0, "$0.021"},
        {2, 0, "$0.021 \u00D72"},
        {1, 1, "$0.021 \u00B7 1 icon issues"},
        {0, 20, "$0.021 \u00B7 20 icon issues"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.tail);
        ArtStats stats = paintedRun();
        stats.iconSheetAttempts = c.attempts;
        stats.slicingIssues = c.issues;
        EXPECT_TRUE(
            stats.summary().endsWith(QStringLiteral(" icons 28.9s ") + QString::fromUtf8(c.tail)))
            << qPrintable(stats.summary());
    }
}

TEST(ArtStatsSummary, CachedRunSaysSoWhateverTheOtherFieldsHold)
{
    ArtStats stats = paintedRun();
    stats.cacheHit = true;
    EXPECT_EQ(stats.summary(), QStringLiteral("art cached"));
}

TEST(ArtStatsSummary, UsesTheLocalesSeparatorsAndCurrencyPattern)
{
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    ArtStats stats = paintedRun();
    stats.totalSeconds = 1234.56;
    const QString summary = stats.summary();
    EXPECT_TRUE(summary.startsWith(QStringLiteral("art 1.234,6s \u00B7 wallpaper 35,2s ")))
        << qPrintable(summary);
    // Three fraction digits, in the locale's pattern (the amount before the sign in German).
    EXPECT_TRUE(summary.contains(QStringLiteral("0,042")) && summary.contains(QLatin1Char('$')))
        << qPrintable(summary);
}

TEST(ArtStatsJson, RoundTripsAllEightKeys)
{
    const ArtStats stats = paintedRun();
    const QJsonObject json = stats.toJson();
    EXPECT_EQ(json.size(), 8);
    EXPECT_TRUE(json.value(QStringLiteral("iconSheetAttempts")).isDouble());
    EXPECT_EQ(json.value(QStringLiteral("slicingIssues")).toInteger(), 3);
    EXPECT_EQ(ArtStats::fromJson(json), stats);
}

TEST(ArtStatsJson, IgnoresUnknownKeys)
{
    QJsonObject json = paintedRun().toJson();
    json.insert(QStringLiteral("model"), QStringLiteral("later"));
    EXPECT_EQ(ArtStats::fromJson(json), paintedRun());
}

TEST(ArtStatsJson, FailsOnAMissingOrMistypedKeyNamingIt)
{
    struct Case
    {
        const char *key;
        QJsonValue value; // undefined: remove the key
    };
    const Case cases[] = {
        {"slicingIssues", QJsonValue::Undefined},
        {"cacheHit", QJsonValue::Undefined},
        {"totalSeconds", QJsonValue::Null},
        {"cacheHit", 0},
        {"wallpaperCostUSD", QStringLiteral("0.04")},
        {"iconSheetAttempts", 1.5},
        {"slicingIssues", 1e12},
    };
    for (const Case &c : cases) {
        const QString key = QString::fromLatin1(c.key);
        SCOPED_TRACE(c.key);
        QJsonObject json = paintedRun().toJson();
        if (c.value.isUndefined())
            json.remove(key);
        else
            json.insert(key, c.value);
        try {
            ArtStats::fromJson(json, QStringLiteral("stats"));
            ADD_FAILURE() << "decoded";
        } catch (const DecodingError &error) {
            EXPECT_EQ(error.path(), QStringLiteral("stats.") + key);
        }
    }
}

TEST(ArtStatsJson, AcceptsWholeCountsWrittenWithAFraction)
{
    QJsonObject json = paintedRun().toJson();
    json.insert(QStringLiteral("iconSheetAttempts"), 2.0);
    EXPECT_EQ(ArtStats::fromJson(json).iconSheetAttempts, 2);
    EXPECT_THROW(ArtStats::fromJson(QJsonArray{}), DecodingError);
}

ArtRequest lighthouseRequest()
{
    ArtRequest r;
    r.art.subject = QStringLiteral("a lighthouse");
    r.lanes = true;
    return r;
}

TEST(ArtRequestEquality, PortraitsCountByBytesAndRole)
{
    const PersonPortrait hero{QByteArray("\xff\xd8 photo"), PortraitRole::Hero};
    ArtRequest withHero = lighthouseRequest();
    withHero.portrait = hero;
    ArtRequest sameHero = lighthouseRequest();
    sameHero.portrait = PersonPortrait{QByteArray("\xff\xd8 photo"), PortraitRole::Hero};
    ArtRequest inScene = withHero;
    inScene.portrait->role = PortraitRole::InScene;
    ArtRequest otherPhoto = withHero;
    otherPhoto.portrait->jpeg = QByteArray("\xff\xd8 other");

    EXPECT_EQ(withHero, sameHero);
    EXPECT_NE(withHero, inScene);
    EXPECT_NE(withHero, otherPhoto);
    EXPECT_NE(withHero, lighthouseRequest());
    EXPECT_EQ(lighthouseRequest(), lighthouseRequest());
}

TEST(ArtRequestEquality, EveryOtherFieldCounts)
{
    ArtRequest lanes = lighthouseRequest();
    lanes.lanes = false;
    ArtRequest zone = lighthouseRequest();
    zone.iconZone = ArtPromptBuilder::IconZone::Third;
    ArtRequest side = lighthouseRequest();
    side.alignment = GridAlignment::Left;
    ArtRequest art = lighthouseRequest();
    art.art.weather = QStringLiteral("fog");
    ArtRequest palette = lighthouseRequest();
    palette.palette.accent = ThemeColor(1, 0, 0);
    for (const ArtRequest &other : {lanes, zone, side, art, palette})
        EXPECT_NE(lighthouseRequest(), other);
}

TEST(ArtActivityEquality, ComparesCasesAndPayloads)
{
    const QDateTime since = QDateTime::fromMSecsSinceEpoch(1'777'000'000'000, Qt::UTC);
    EXPECT_EQ(ArtActivity::painting(since), ArtActivity::painting(since));
    EXPECT_NE(ArtActivity::painting(since), ArtActivity::painting(since.addMSecs(1)));
    // The same moment written in another zone is the same moment.
    EXPECT_EQ(ArtActivity::painting(since), ArtActivity::painting(since.toOffsetFromUtc(7200)));
    EXPECT_EQ(ArtActivity::failed(QStringLiteral("No art")),
              ArtActivity::failed(QStringLiteral("No art")));
    EXPECT_NE(ArtActivity::failed(QStringLiteral("No art")),
              ArtActivity::failed(QStringLiteral("no art")));
    EXPECT_NE(ArtActivity::failed(QString()), ArtActivity::idle());
    EXPECT_EQ(ArtActivity(), ArtActivity::idle());
    EXPECT_EQ(ArtActivity::painting(since).since(), since);
}

TEST(ArtPaintResultEquality, ComparesCasesAndPayloads)
{
    ArtStats other = paintedRun();
    other.slicingIssues = 4;
    EXPECT_EQ(ArtPaintResult::painted(paintedRun()), ArtPaintResult::painted(paintedRun()));
    EXPECT_NE(ArtPaintResult::painted(paintedRun()), ArtPaintResult::painted(other));
    EXPECT_EQ(ArtPaintResult::failed(ImageGenerationError::server(503)),
              ArtPaintResult::failed(ImageGenerationError::server(503)));
    EXPECT_NE(ArtPaintResult::failed(ImageGenerationError::server(503)),
              ArtPaintResult::failed(ImageGenerationError::server(502)));
    EXPECT_NE(ArtPaintResult::failed(ImageGenerationError::timeout()),
              ArtPaintResult::failed(ImageGenerationError::rateLimited()));

    const ArtPaintResult plain[] = {ArtPaintResult::notNeeded(), ArtPaintResult::cached(),
                                    ArtPaintResult::notCached(), ArtPaintResult::superseded()};
    for (size_t i = 0; i < std::size(plain); ++i) {
        for (size_t j = 0; j < std::size(plain); ++j)
            EXPECT_EQ(plain[i] == plain[j], i == j) << i << " vs " << j;
        EXPECT_NE(plain[i], ArtPaintResult::painted(ArtStats{}));
    }
    EXPECT_EQ(ArtPaintResult::painted(other).stats(), other);
    EXPECT_EQ(ArtPaintResult::failed(ImageGenerationError::timeout()).error()->code(),
              ImageGenerationError::Code::Timeout);
}

} // namespace
} // namespace brivel
