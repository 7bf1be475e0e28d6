// SPDX-License-Identifier: MIT
#include "living/LivingQuote.h"
#include "living/LivingUnavailable.h"
#include "support/LocaleScope.h"

#include <gtest/gtest.h>

namespace brivel::test {
namespace {

TEST(LivingQuote, AsksWithTwoDecimalDollarsOrOffersACachedClipForFree)
{
    // A decimal comma locale must not leak into the fixed English sentence.
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ((LivingQuote{QStringLiteral("Fjord"), 0.456, false, 12.5}).question(),
              QStringLiteral("Bring Fjord to life? About $0.46 · $12.50 spent this month."));
    EXPECT_EQ((LivingQuote{QStringLiteral("Fjord"), 0.456, true, 12.5}).question(),
              QStringLiteral("Bring Fjord back to life? It's already made, so it's free."));
    EXPECT_EQ(LivingUnavailable{LivingUnavailable::Reason::Busy}.message(),
              QStringLiteral("Another world is coming to life right now."));
}

} // namespace
} // namespace brivel::test
