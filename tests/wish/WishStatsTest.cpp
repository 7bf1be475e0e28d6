// SPDX-License-Identifier: MIT
#include "support/LocaleScope.h"
#include "wish/ResolvedWish.h"
#include "wish/WishInterpreterError.h"
#include "wish/WishStats.h"

#include <gtest/gtest.h>

namespace brivel {

using namespace Qt::StringLiterals;

namespace {

WishStats haikuStats()
{
    WishStats stats;
    stats.model = u"Claude Haiku 5.5"_s;
    stats.latencySeconds = 2.3456;
    stats.usage.inputTokens = 1200;
    stats.usage.outputTokens = 85;
    stats.usage.cacheCreationInputTokens = 40;
    stats.usage.cacheReadInputTokens = 900;
    stats.estimatedCostUSD = 0.00123;
    stats.attempts = 1;
    stats.action = WishAction::ApplyTheme;
    return stats;
}

} // namespace

TEST(WishStats, SummaryReadsModelActionLatencyTokensCostAndRetry)
{
    const test::LocaleScope locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    const WishStats base = haikuStats();
    WishStats retried = base;
    retried.attempts = 2;
    WishStats uncached = base;
    uncached.usage.cacheReadInputTokens.reset();
    uncached.action = WishAction::PatchTheme;
    uncached.usage.inputTokens = 12345; // never grouped

    struct Case
    {
        const char *name;
        WishStats stats;
        QString summary;
    };
    const Case cases[] = {
        {"one attempt", base,
         u"Claude Haiku 5.5 \u00B7 applyTheme \u00B7 2.35s \u00B7 in 1200 (+900 cached) / out 85 \u00B7 $0.0012"_s},
        {"two attempts", retried,
         u"Claude Haiku 5.5 \u00B7 applyTheme \u00B7 2.35s \u00B7 in 1200 (+900 cached) / out 85 \u00B7 $0.0012 \u00B7 retried"_s},
        {"no cache reads", uncached,
         u"Claude Haiku 5.5 \u00B7 patchTheme \u00B7 2.35s \u00B7 in 12345 (+0 cached) / out 85 \u00B7 $0.0012"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.stats.summary(), c.summary);
    }
}

TEST(WishStats, SummaryFollowsTheCurrentLocale)
{
    const test::LocaleScope locale{QLocale(QLocale::German, QLocale::Germany)};
    const QString summary = haikuStats().summary();
    EXPECT_TRUE(summary.contains(u" \u00B7 2,35s \u00B7 "_s)) << summary.toStdString();
    EXPECT_TRUE(summary.contains(u"0,0012"_s)) << summary.toStdString();
}

TEST(WishInterpretationTypes, EqualityComparesCasesAndPayloads)
{
    // An empty hint is still a hint.
    EXPECT_NE(ResolvedWish::bringToLife(), ResolvedWish::bringToLife(u""_s));
    EXPECT_EQ(ResolvedWish::bringToLife(u"waves"_s), ResolvedWish::bringToLife(u"waves"_s));
    EXPECT_NE(ResolvedWish::applyWorld(u"cabin"_s), ResolvedWish::applyWorld(u"Cabin"_s));
    EXPECT_NE(ResolvedWish::undo(), ResolvedWish::redo());
    ThemeRecipe renamed = ThemeRecipe::defaultRecipe();
    renamed.name = u"Other"_s;
    EXPECT_NE(ResolvedWish::apply(ThemeRecipe::defaultRecipe()), ResolvedWish::apply(renamed));

    EXPECT_EQ(WishInterpreterError::invalidOutput(u"a"_s),
              WishInterpreterError::invalidOutput(u"a"_s));
    EXPECT_NE(WishInterpreterError::invalidOutput(u"a"_s),
              WishInterpreterError::invalidOutput(u"b"_s));
    EXPECT_EQ(WishInterpreterError::refused(), WishInterpreterError::refused());
    EXPECT_NE(WishInterpreterError::refused(), WishInterpreterError::invalidOutput({}));
    EXPECT_NE(WishInterpreterError::api(AnthropicError::overloaded()),
              WishInterpreterError::api(AnthropicError::timeout()));
}

} // namespace brivel
