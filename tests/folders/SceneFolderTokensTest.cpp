// SPDX-License-Identifier: MIT
#include "look/FolderFrameMaterial.h"
#include "look/SceneFolderTokens.h"
#include "style/RecipeCoding.h"
#include "recipe/ThemeRecipe.h"

#include <QJsonDocument>

#include <gtest/gtest.h>

namespace brivel {
namespace {

ThemeColor hex(const char *text)
{
    return *ThemeColor::initHex(QLatin1String(text));
}

const ThemePalette &palette()
{
    return ThemeRecipe::defaultRecipe().palette;
}

TEST(FolderFrameMaterial, PresetsAreFoundByExactNameAndRoundTripAsJson)
{
    EXPECT_EQ(FolderFramePresets::named(QStringLiteral("gilded bronze")),
              FolderFramePreset::GildedBronze);
    EXPECT_EQ(FolderFramePresets::named(QStringLiteral("Gilded Bronze")), std::nullopt);
    EXPECT_EQ(FolderFramePresets::named(QStringLiteral("gilded bronze ")), std::nullopt);
    EXPECT_EQ(FolderFramePresets::named(QStringLiteral("none")), FolderFramePreset::None);
    EXPECT_EQ(FolderFramePresets::material(FolderFramePreset::None), std::nullopt);

    const FolderFrameMaterial glass = *FolderFramePresets::material(FolderFramePreset::Glass);
    const QJsonObject json = glass.toJson();
    EXPECT_EQ(json.value(QStringLiteral("light")).toString(), QStringLiteral("#F4F7FA"));
    EXPECT_EQ(json.value(QStringLiteral("dark")).toString(), QStringLiteral("#8C98A4"));
    EXPECT_EQ(FolderFrameMaterial::fromJson(json), glass);

    QJsonObject missingDark = json;
    missingDark.remove(QStringLiteral("dark"));
    EXPECT_THROW(FolderFrameMaterial::fromJson(missingDark, QStringLiteral("material")),
                 DecodingError);
}

TEST(FolderFrameMaterial, MetallicOrGlassyNamesAreWholeWords)
{
    struct Case
    {
        const char *name;
        bool metallic;
    };
    for (const Case &c : {Case{"Brushed Steel", true}, Case{"neon-glass", true},
                          Case{"steelblue", false}, Case{"grey stone", false}}) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ((FolderFrameMaterial{QLatin1String(c.name), {}, {}, {}}.isMetallicOrGlassy()),
                  c.metallic);
    }
}

TEST(SceneFolderTokens, ResolvedPicksPresetWorldMaterialOrPalette)
{
    const FolderFrameMaterial greyStone{QStringLiteral("grey stone"), hex("#808080"),
                                        hex("#808080"), hex("#000000")};
    const FolderFrameMaterial steel{QStringLiteral("Brushed STEEL"), hex("#808080"), hex("#808080"),
                                    hex("#808080")};
    const ThemeColor brass(0.85, 0.68, 0.36, 1);

    // A preset wins over the world's material and keeps its saturated colours.
    const SceneFolderTokens red = SceneFolderTokens::resolved(QStringLiteral("red lacquer"),
                                                              greyStone, palette());
    EXPECT_EQ(red.frame, hex("#A3241C"));
    EXPECT_FALSE(red.isFrameless);

    // Grey colours are pulled halfway to brass, black too; a steel material keeps its greys.
    const SceneFolderTokens stone = SceneFolderTokens::resolved(QString(), greyStone, palette());
    EXPECT_EQ(stone.frame, hex("#808080").mixed(brass, 0.5));
    EXPECT_EQ(stone.frameDark, hex("#000000").mixed(brass, 0.5));
    EXPECT_EQ(SceneFolderTokens::resolved(QString(), steel, palette()).frame, hex("#808080"));

    // "none" makes the folders frameless but keeps the colours' source; other case is no preset.
    const SceneFolderTokens none = SceneFolderTokens::resolved(QStringLiteral("none"), std::nullopt,
                                                               palette());
    EXPECT_TRUE(none.isFrameless);
    EXPECT_EQ(none.frame, SceneFolderTokens::standard().frame);
    EXPECT_FALSE(
        SceneFolderTokens::resolved(QStringLiteral("None"), std::nullopt, palette()).isFrameless);
    EXPECT_EQ(
        SceneFolderTokens::resolved(QStringLiteral("glass"), std::nullopt, palette()).highlight,
        ThemeColor(1, 1, 1, 1));
    EXPECT_EQ(SceneFolderTokens::resolved(QStringLiteral("unknown"), std::nullopt, palette()),
              SceneFolderTokens::standard());
}

} // namespace
} // namespace brivel
