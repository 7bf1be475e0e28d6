// SPDX-License-Identifier: MIT
#include "support/LocaleScope.h"
#include "style/RecipeCoding.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace brivel {
namespace {

using test::LocaleScope;

TEST(SchemaNumberText, UsesTheLocaleWithUpToTwoFractionDigits)
{
    {
        LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
        EXPECT_EQ(schemaNumberText(1), QStringLiteral("1"));
        EXPECT_EQ(schemaNumberText(0.6), QStringLiteral("0.6"));
        EXPECT_EQ(schemaNumberText(0.75), QStringLiteral("0.75"));
        EXPECT_EQ(schemaNumberText(1.234), QStringLiteral("1.23"));
        EXPECT_EQ(schemaNumberText(1000), QStringLiteral("1,000"));
    }
    LocaleScope german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(schemaNumberText(0.75), QStringLiteral("0,75"));
}

TEST(RecipeJson, FailuresNameTheField)
{
    const QJsonObject object{{QStringLiteral("size"), QStringLiteral("big")}};
    try {
        RecipeJson::numberAt(object, QStringLiteral("size"), QStringLiteral("grid"));
        FAIL();
    } catch (const DecodingError &e) {
        EXPECT_EQ(e.path(), QStringLiteral("grid.size"));
        EXPECT_EQ(e.userMessage(), QStringLiteral("grid.size: expected a number, found a string"));
    }
    try {
        RecipeJson::stringAt(object, QStringLiteral("name"), QStringLiteral(""));
        FAIL();
    } catch (const DecodingError &e) {
        EXPECT_EQ(e.userMessage(), QStringLiteral("name: is missing"));
    }
}

} // namespace
} // namespace brivel
