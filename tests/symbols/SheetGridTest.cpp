// SPDX-License-Identifier: MIT
#include "art/prompts/DockObjectQuality.h"
#include "style/RecipeCoding.h"
#include "style/AppSymbolCategory.h"
#include "art/pixels/SheetGrid.h"

#include <QJsonValue>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace brivel {
namespace {

using Quality = ArtImageRequest::Quality;

DockObjectQuality preset(const char *name)
{
    return *DockObjectQuality::lookup(QString::fromUtf8(name));
}

struct GridCase
{
    const char *name;
    qint64 count;
    DockObjectQuality quality;
    std::optional<SheetGrid> want;
};

class SheetGridChoice : public ::testing::TestWithParam<GridCase>
{};

TEST_P(SheetGridChoice, LaysOutTheSheet)
{
    const GridCase &c = GetParam();
    EXPECT_EQ(chooseSheetGrid(c.count, c.quality), c.want);
}

const DockObjectQuality presetA = DockObjectQuality::defaultPreset();
const DockObjectQuality presetB = preset("B \u00B7 gpt-image-2.5-sunburst medium");
const DockObjectQuality tallB = preset("B \u00B7 gpt-image-2.5-sunburst medium \u00B7 tall");
const DockObjectQuality small{u"small"_s, u"m"_s, Quality::Low, 100, 16};

INSTANTIATE_TEST_SUITE_P(
    SheetGridPresets, SheetGridChoice,
    ::testing::Values(
        // sqrt(655360) = 809.5, rounded up to 816; the preset's 768 is smaller.
        GridCase{"one_object_b", 1, presetB, SheetGrid{1, 1, 1, 816}},
        GridCase{"one_object_tall", 1, tallB, SheetGrid{1, 1, 1, 1024}},
        GridCase{"two_objects", 2, tallB, SheetGrid{2, 2, 1, 1024}},
        // 1 × 3 and 3 × 1 both fill every cell; 1/3 is nearer 1.5 than 3 is.
        GridCase{"three_objects", 3, presetB, SheetGrid{3, 1, 3, 768}},
        GridCase{"four_objects", 4, presetB, SheetGrid{4, 2, 2, 768}},
        GridCase{"eighteen_objects", 18, presetA, SheetGrid{18, 6, 3, 256}},
        GridCase{"twenty_four_objects", 24, presetA, SheetGrid{24, 6, 4, 256}},
        // 7 × 1 is too long; 2 × 4 and 4 × 2 leave one cell empty and 4 / 2 is nearer 1.5. The
        // cell, sqrt(655360 / 8) = 286.2 rounded up to 288, is above the preset's 256.
        GridCase{"seven_objects", 7, presetA, SheetGrid{7, 4, 2, 288}},
        // Without the preset's floor the cell follows the area: sqrt(655360 / 10) = 256.
        GridCase{"area_decides_cell", 10, small, SheetGrid{10, 5, 2, 256}},
        GridCase{"no_objects", 0, presetA, std::nullopt},
        GridCase{"negative_count", -3, presetA, std::nullopt},
        GridCase{"more_than_a_sheet", 25, presetA, std::nullopt},
        GridCase{"more_than_a_b_sheet", 5, presetB, std::nullopt},
        GridCase{"too_wide", 4, DockObjectQuality{u"huge"_s, u"m"_s, Quality::High, 4, 2000},
                 std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(AppSymbolCategory, RawValuesInDeclaredOrder)
{
    QStringList raw;
    for (const AppSymbolCategory category : allAppSymbolCategories())
        raw.append(rawValue(category));
    EXPECT_EQ(raw, (QStringList{u"browser"_s, u"mail"_s, u"messages"_s, u"music"_s, u"video"_s,
                                u"photos"_s, u"notes"_s, u"calendar"_s, u"code"_s, u"terminal"_s,
                                u"design"_s, u"files"_s, u"settings"_s, u"store"_s, u"maps"_s,
                                u"games"_s, u"assistant"_s, u"generic"_s}));
}

TEST(AppSymbolCategory, ReadsOnlyExactRawValues)
{
    EXPECT_EQ(enumFromRawValue<AppSymbolCategory>(u"maps"_s), AppSymbolCategory::Maps);
    EXPECT_FALSE(enumFromRawValue<AppSymbolCategory>(u"Maps"_s));
    EXPECT_FALSE(enumFromRawValue<AppSymbolCategory>(u"browsers"_s));
    EXPECT_EQ(RecipeJson::enumValue<AppSymbolCategory>(QJsonValue(u"generic"_s), u"category"_s),
              AppSymbolCategory::Generic);
    EXPECT_THROW(RecipeJson::enumValue<AppSymbolCategory>(QJsonValue(u"other"_s), u"category"_s),
                 DecodingError);
    EXPECT_THROW(RecipeJson::enumValue<AppSymbolCategory>(QJsonValue(3), u"category"_s),
                 DecodingError);
}

} // namespace
} // namespace brivel
