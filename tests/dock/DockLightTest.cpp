// SPDX-License-Identifier: MIT
#include "style/DockLight.h"

#include <gtest/gtest.h>

namespace brivel {
namespace {

struct DockLightDetectCase
{
    const char *object;
    const char *description;
    std::optional<DockLightKind> kind;
    const char *color; // nullptr: no light
};

TEST(DockLightTest, DetectsKindAndColourFromTheNounPhraseAlone)
{
    const std::vector<DockLightDetectCase> cases{
        {"Neon Sign", "buzzing pink letters", DockLightKind::Neon, "#FF45AD"},
        {"paper lantern", "", DockLightKind::Flame, "#FF9E40"},
        {"red paper lanterns", "", DockLightKind::Flame, "#FF4D40"},
        {"unlit candle", "", std::nullopt, nullptr},
        {"extinguished torch", "", std::nullopt, nullptr},
        {"brass lamp shade only", "", std::nullopt, nullptr},
        {"trash can fire", "", std::nullopt, nullptr},
        {"spotlight", "", std::nullopt, nullptr},
        {"moon", "a glowing pale moon", std::nullopt, nullptr},
        {"sunlit lantern", "", DockLightKind::Flame, "#FF9E40"},
        {"arcade cabinet", "", DockLightKind::Bulb, "#FFD999"},
        {"cabinet with a lamp", "", DockLightKind::Bulb, "#FFD999"},
        {"firefly jar", "", DockLightKind::Glow, "#BFD9FF"},
        {"oil lamp", "", DockLightKind::Flame, "#FF9E40"},
        {"neon lamp", "", DockLightKind::Neon, "#FF4DBF"},
        {"glowing lamp", "", DockLightKind::Bulb, "#FFD999"},
        {"silver lamp", "pink shade", DockLightKind::Bulb, "#FF45AD"},
    };
    for (const DockLightDetectCase &c : cases) {
        SCOPED_TRACE(c.object);
        const std::optional<DockLight> light = DockLight::detect(QString::fromUtf8(c.object),
                                                                 QString::fromUtf8(c.description));
        if (!c.kind) {
            EXPECT_FALSE(light.has_value());
            continue;
        }
        ASSERT_TRUE(light.has_value());
        EXPECT_EQ(light->kind, *c.kind);
        EXPECT_EQ(light->color, *ThemeColor::initHex(QString::fromUtf8(c.color)));
    }
}

TEST(DockLightTest, KindsReadTheirRawValuesExactlyAndHaveDefaultColours)
{
    EXPECT_EQ(enumFromRawValue<DockLightKind>(QStringLiteral("neon")), DockLightKind::Neon);
    EXPECT_FALSE(enumFromRawValue<DockLightKind>(QStringLiteral("Neon")).has_value());
    EXPECT_FALSE(enumFromRawValue<DockLightKind>(QString()).has_value());
    EXPECT_EQ(defaultColor(DockLightKind::Neon).hexString(), QStringLiteral("#FF4DBF"));
    EXPECT_EQ(defaultColor(DockLightKind::Glow).hexString(), QStringLiteral("#BFD9FF"));
}

TEST(DockLightTest, StripsTheWordsThatSayALightIsOff)
{
    EXPECT_EQ(DockLight::strippingUnlitWords(QStringLiteral("an unlit paper lantern")),
              QStringLiteral("an paper lantern"));
    EXPECT_EQ(DockLight::strippingUnlitWords(QStringLiteral("Switched-off neon sign")),
              QStringLiteral("neon sign"));
    EXPECT_EQ(DockLight::strippingUnlitWords(QStringLiteral("unlit")), QStringLiteral("unlit"));
    EXPECT_EQ(DockLight::strippingUnlitWords(QStringLiteral("\tsnuffed candle\n")),
              QStringLiteral("candle\n"));
}

} // namespace
} // namespace brivel
