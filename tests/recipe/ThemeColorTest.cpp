// SPDX-License-Identifier: MIT
#include "foundation/Luminance.h"
#include "style/RecipeCoding.h"
#include "recipe/RecipeTestValues.h"
#include "style/ThemeColor.h"

#include <QJsonArray>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace brivel {

// Lets gtest print a colour in failure messages.
void PrintTo(const ThemeColor &color, std::ostream *os)
{
    *os << color.hexString().toStdString() << " (" << color.red() << ", " << color.green() << ", "
        << color.blue() << ", " << color.alpha() << ")";
}

namespace {

using test::contrast;
using test::hex;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInfinity = std::numeric_limits<double>::infinity();

ThemeColor bytes(int red, int green, int blue, int alpha = 255)
{
    return ThemeColor(red / 255.0, green / 255.0, blue / 255.0, alpha / 255.0);
}

TEST(ThemeColorParsing, ReadsSixOrEightDigitsInAnyCase)
{
    struct Case
    {
        const char *text;
        ThemeColor want;
    };
    const Case cases[] = {
        {"#1C1C1E", bytes(28, 28, 30)},
        {"1c1c1e", bytes(28, 28, 30)},
        {" #1C1C1E\n", bytes(28, 28, 30)},
        {"#2C2C2E99", bytes(44, 44, 46, 153)},
        {"#00000047", bytes(0, 0, 0, 71)},
        {"#FFFFFFFF", ThemeColor(1, 1, 1, 1)},
        {"aBcDeF", bytes(0xAB, 0xCD, 0xEF)},
        // A sign is part of the accepted number syntax and counts toward the length.
        {"+12345", bytes(0x01, 0x23, 0x45)},
        {"#-0000000", ThemeColor(0, 0, 0, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<ThemeColor> color = ThemeColor::initHex(QString::fromUtf8(c.text));
        ASSERT_TRUE(color.has_value());
        EXPECT_EQ(*color, c.want);
    }
    EXPECT_EQ(bytes(28, 28, 30).red(), 28.0 / 255.0);
    EXPECT_EQ(bytes(28, 28, 30).alpha(), 1.0);
}

TEST(ThemeColorParsing, RejectsAnythingElse)
{
    const char *const texts[] = {
        "##123456",  "12345",   "1234567", "GGGGGG",  "",       "#",        "   ",
        "123456789", "#12 456", "-12345",  "+-12345", "0x1234", "#1C1C1E;", "12345\xC3\xA9",
    };
    for (const char *text : texts) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(ThemeColor::initHex(QString::fromUtf8(text)).has_value());
    }
}

TEST(ThemeColorFormatting, WritesUppercaseHexAndAlphaOnlyBelowOne)
{
    EXPECT_EQ(hex("#1C1C1E").hexString(), QStringLiteral("#1C1C1E"));
    EXPECT_EQ(hex("#2C2C2E99").hexString(), QStringLiteral("#2C2C2E99"));
    EXPECT_EQ(hex("#ffffffff").hexString(), QStringLiteral("#FFFFFF"));
    EXPECT_EQ(hex("0a84ff").hexString(), QStringLiteral("#0A84FF"));
    // Decided on alpha itself, not its byte.
    EXPECT_EQ(ThemeColor(1, 0, 0, 0.999).hexString(), QStringLiteral("#FF0000FF"));
    // Halves round away from zero: 0.5 × 255 = 127.5 → 128.
    EXPECT_EQ(ThemeColor(0.5, 0, 1, 0.5).hexString(), QStringLiteral("#8000FF80"));
}

TEST(ThemeColorFormatting, EveryByteRoundTrips)
{
    for (int byte = 0; byte < 255; ++byte) {
        const QString text =
            QStringLiteral("#%1%1%1%1").arg(byte, 2, 16, QLatin1Char('0')).toUpper();
        const std::optional<ThemeColor> color = ThemeColor::initHex(text);
        ASSERT_TRUE(color.has_value()) << text.toStdString();
        EXPECT_EQ(color->hexString(), text);
    }
}

TEST(ThemeColorFormatting, ByteRoundedIsWhatTheHexTextReadsBackAs)
{
    const ThemeColor colours[] = {ThemeColor(0.9, 0.1234, 1.0 / 3, 0.5), ThemeColor(1, 0, 0, 0.999),
                                  ThemeColor(0.5, 0.5, 0.5, 0.001), hex("#2C2C2E99")};
    for (const ThemeColor &colour : colours) {
        SCOPED_TRACE(colour.hexString().toStdString());
        const ThemeColor rounded = colour.byteRounded();
        EXPECT_EQ(ThemeColor::initHex(colour.hexString()), rounded);
        EXPECT_EQ(rounded.byteRounded(), rounded);
    }
}

TEST(ThemeColorClamp, EveryComponentStaysFiniteWithinZeroAndOne)
{
    const ThemeColor color(kNaN, kInfinity, -kInfinity, -0.5);
    EXPECT_EQ(color, ThemeColor(0, 0, 0, 0));
    EXPECT_EQ(ThemeColor(1.5, 0.25, -0.0, 2), ThemeColor(1, 0.25, 0, 1));
    EXPECT_FALSE(std::signbit(ThemeColor(-0.0, 0, 0).red()));
    EXPECT_EQ(qHash(ThemeColor(-0.0, 0, 0)), qHash(ThemeColor(0, 0, 0)));
    EXPECT_EQ(ThemeColor(kNaN, 0, 0).hexString(), QStringLiteral("#000000"));
    EXPECT_EQ(ThemeColor(0.2, 0.4, 0.6, 0.8).withAlpha(kNaN), ThemeColor(0.2, 0.4, 0.6, 0));
    EXPECT_EQ(ThemeColor(0.2, 0.4, 0.6, 0.8).withAlpha(3), ThemeColor(0.2, 0.4, 0.6, 1));
}

TEST(ThemeColorArithmetic, MixedClampsTheAmount)
{
    const ThemeColor from(0.2, 0.4, 0.6, 0.8);
    const ThemeColor to(1, 0, 0, 1);
    for (double amount : {-1.0, 0.0, kNaN, -kInfinity, kInfinity}) {
        SCOPED_TRACE(amount);
        EXPECT_EQ(from.mixed(to, amount), from);
    }
    EXPECT_EQ(from.mixed(to, 2), to);
    EXPECT_EQ(from.mixed(to, 1), to);
    const ThemeColor half = from.mixed(to, 0.5);
    EXPECT_DOUBLE_EQ(half.red(), 0.6);
    EXPECT_DOUBLE_EQ(half.green(), 0.2);
    EXPECT_DOUBLE_EQ(half.blue(), 0.3);
    EXPECT_DOUBLE_EQ(half.alpha(), 0.9);
}

TEST(ThemeColorArithmetic, CompositedAndAverageAreOpaque)
{
    const ThemeColor background(0.1, 0.2, 0.3, 0.4);
    EXPECT_EQ(ThemeColor(1, 1, 1, 0).composited(background), ThemeColor(0.1, 0.2, 0.3, 1));
    EXPECT_EQ(ThemeColor(0.9, 0.8, 0.7, 1).composited(background), ThemeColor(0.9, 0.8, 0.7, 1));
    const ThemeColor half = ThemeColor(1, 0, 0, 0.5).composited(ThemeColor(0, 0, 1, 0));
    EXPECT_EQ(half, ThemeColor(0.5, 0, 0.5, 1));

    EXPECT_EQ(ThemeColor::average({}), ThemeColor(0, 0, 0, 1));
    EXPECT_EQ(ThemeColor::average({ThemeColor(1, 1, 1, 1), ThemeColor(1, 1, 1, 0)}),
              ThemeColor(0.5, 0.5, 0.5, 1));
    EXPECT_EQ(ThemeColor::average({ThemeColor(1, 0, 0, 1), ThemeColor(0, 1, 0, 1),
                                   ThemeColor(0, 0, 1, 0.5), ThemeColor(0, 0, 0, 1)}),
              ThemeColor(0.25, 0.25, 0.125, 1));
}

TEST(ThemeColorContrast, LuminanceAndRatioAreTheWcagQuantities)
{
    EXPECT_DOUBLE_EQ(relativeLuminance(1, 1, 1), 1.0);
    EXPECT_DOUBLE_EQ(relativeLuminance(0, 0, 0), 0.0);
    EXPECT_DOUBLE_EQ(relativeLuminance(ThemeColor(1, 0, 0, 0)), 0.2126);
    // Below the 0.04045 knee the curve is linear.
    EXPECT_DOUBLE_EQ(relativeLuminance(0.04, 0.04, 0.04), 0.04 / 12.92);
    EXPECT_DOUBLE_EQ(contrastRatio(1, 0), 21.0);
    EXPECT_DOUBLE_EQ(contrastRatio(0, 1), 21.0);
    EXPECT_DOUBLE_EQ(contrastRatio(0.3, 0.3), 1.0);
}

TEST(ThemeColorContrast, WithContrastKeepsReadableColoursAndAdjustsOthers)
{
    struct Case
    {
        const char *name;
        ThemeColor text;
        ThemeColor background;
        ThemeColor want;
    };
    const Case cases[] = {
        {"white on dark stays", ThemeColor(1, 1, 1), hex("#1C1C1E"), ThemeColor(1, 1, 1)},
        {"translucent but readable keeps alpha", ThemeColor(1, 1, 1, 0.8), ThemeColor(0, 0, 0),
         ThemeColor(1, 1, 1, 0.8)},
        {"first step toward black", hex("#777777"), hex("#FFFFFF"), hex("#717171")},
        {"no step suffices", hex("#757575"), hex("#757575"), ThemeColor(1, 1, 1)},
        // A background is judged flattened onto black: transparent white is black.
        // f = 0.45 gives #737373 (4.42:1); the tenth step's accumulated fraction is just
        // under 0.5, so it gives #7F7F7F rather than #808080.
        {"transparent background", ThemeColor(0, 0, 0), ThemeColor(1, 1, 1, 0), hex("#7F7F7F")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.text.withContrast(c.background), c.want);
    }
}

TEST(ThemeColorContrast, AdjustedColoursReadAndAreWholeOpaqueBytes)
{
    const ThemeColor backgrounds[] = {hex("#1C1C1E"), hex("#FFFFFF"),   hex("#0A84FF"),
                                      hex("#808080"), hex("#2C2C2E99"), hex("#FF000040")};
    const ThemeColor texts[] = {hex("#3A3A3C"), hex("#EBEBF5"),   hex("#0A84FF"),
                                hex("#777777"), hex("#00000047"), hex("#FFFFFF66")};
    for (const ThemeColor &background : backgrounds) {
        const ThemeColor backdrop = background.composited(ThemeColor(0, 0, 0, 1));
        for (const ThemeColor &text : texts) {
            SCOPED_TRACE(text.hexString().toStdString() + " on "
                         + background.hexString().toStdString());
            const ThemeColor result = text.withContrast(background);
            if (result == text) {
                EXPECT_GE(contrast(text.composited(backdrop), backdrop), 4.5);
                continue;
            }
            EXPECT_EQ(result.alpha(), 1.0);
            EXPECT_EQ(ThemeColor::initHex(result.hexString()), result);
            const bool isPureTarget = result == ThemeColor(1, 1, 1)
                                      || result == ThemeColor(0, 0, 0);
            if (!isPureTarget) {
                EXPECT_GE(contrast(result, backdrop), 4.5);
            }
        }
    }
}

TEST(ThemeColorJson, IsTheHexString)
{
    EXPECT_EQ(hex("#2C2C2E99").toJson(), QJsonValue(QStringLiteral("#2C2C2E99")));
    EXPECT_EQ(ThemeColor::fromJson(QJsonValue(QStringLiteral(" 1c1c1e"))), hex("#1C1C1E"));
}

TEST(ThemeColorJson, DecodingFailuresNameThePath)
{
    struct Case
    {
        const char *name;
        QJsonValue json;
        QString detail;
    };
    const Case cases[] = {
        {"not a colour", QJsonValue(QStringLiteral("teal")),
         QStringLiteral("\u201Cteal\u201D is not a #RRGGBB or #RRGGBBAA color")},
        {"empty", QJsonValue(QString()),
         QStringLiteral("\u201C\u201D is not a #RRGGBB or #RRGGBBAA color")},
        {"number", QJsonValue(0x1C1C1E), QStringLiteral("expected a string, found a number")},
        {"null", QJsonValue(QJsonValue::Null), QStringLiteral("expected a string, found null")},
        {"object", QJsonValue(QJsonObject{{QStringLiteral("red"), 1}}),
         QStringLiteral("expected a string, found an object")},
        {"array", QJsonValue(QJsonArray{1, 1, 1}),
         QStringLiteral("expected a string, found an array")},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        try {
            ThemeColor::fromJson(c.json, QStringLiteral("palette.accent"));
            ADD_FAILURE() << "decoded";
        } catch (const DecodingError &e) {
            EXPECT_EQ(e.path(), QStringLiteral("palette.accent"));
            EXPECT_EQ(e.detail(), c.detail);
        }
    }
}

TEST(ThemeColorSchema, IsAStringNodeWithTheHexLead)
{
    const JSONValue node = ThemeColor::schema(QStringLiteral("Icon frame color."));
    const JSONValue want(JSONValue::Object{
        {QStringLiteral("type"), JSONValue(QStringLiteral("string"))},
        {QStringLiteral("description"),
         JSONValue(QStringLiteral("Hex color #RRGGBB or #RRGGBBAA. Icon frame color."))},
    });
    EXPECT_EQ(node, want);
}

} // namespace
} // namespace brivel
