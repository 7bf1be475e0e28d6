// SPDX-License-Identifier: MIT
#include "recipe/RecipeCoding.h"

#include <QLocale>

#include <gtest/gtest.h>

namespace brivel {
namespace {

class LocaleScope
{
public:
    explicit LocaleScope(const QLocale &locale) { QLocale::setDefault(locale); }
    ~LocaleScope() { QLocale::setDefault(m_previous); }

private:
    QLocale m_previous;
};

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
