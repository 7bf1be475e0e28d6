// SPDX-License-Identifier: MIT
#include "foundation/FormatUSD.h"

#include "support/LocaleScope.h"

#include <gtest/gtest.h>

namespace brivel {
namespace {

const QLocale unitedStates(QLocale::English, QLocale::UnitedStates);
const QLocale germany(QLocale::German, QLocale::Germany);

TEST(FormatUSD, WritesDollarsInTheLocalesPatternWithTheAskedDigits)
{
    struct Case
    {
        const char *name;
        QLocale locale;
        double amount;
        int digits;
        QString text;
    };
    const Case cases[] = {
        {"cents_three_digits", unitedStates, 0.042, 3, QStringLiteral("$0.042")},
        {"tenth_of_a_cent_kept", unitedStates, 0.016, 3, QStringLiteral("$0.016")},
        {"two_digits", unitedStates, 0.2, 2, QStringLiteral("$0.20")},
        {"four_digits", unitedStates, 0.0123, 4, QStringLiteral("$0.0123")},
        {"grouping", unitedStates, 1234.5, 3, QStringLiteral("$1,234.500")},
        {"rounded_to_the_digits", unitedStates, 0.0756, 2, QStringLiteral("$0.08")},
        {"german_pattern", germany, 1234.042, 3, QStringLiteral("1.234,042\u00A0$")},
        {"c_locale_as_in_the_united_states", QLocale::c(), 0.075, 3, QStringLiteral("$0.075")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(formatUSD(c.amount, c.digits, c.locale), c.text);
    }
}

TEST(FormatUSD, FollowsTheDefaultLocaleWithThreeDigits)
{
    {
        test::LocaleScope english(unitedStates);
        EXPECT_EQ(formatUSD(0.021), QStringLiteral("$0.021"));
    }
    test::LocaleScope german(germany);
    EXPECT_EQ(formatUSD(0.021), QStringLiteral("0,021\u00A0$"));
}

} // namespace
} // namespace brivel
