// SPDX-License-Identifier: MIT
#include "art/prompts/DockObjectQuality.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace brivel {
namespace {

using Quality = ArtImageRequest::Quality;

TEST(DockObjectQuality, PresetsInLookupOrder)
{
    const QList<DockObjectQuality> expected = {
        {u"A \u00B7 current"_s, u"gpt-image-2.5-flare"_s, Quality::Medium, 24, 256},
        {u"B \u00B7 gpt-image-2.5-sunburst medium"_s, u"gpt-image-2.5-sunburst"_s, Quality::Medium,
         4, 768},
        {u"C \u00B7 gpt-image-2.5-sunburst high"_s, u"gpt-image-2.5-sunburst"_s, Quality::High, 4,
         768},
        {u"B \u00B7 gpt-image-2.5-sunburst medium \u00B7 tall"_s, u"gpt-image-2.5-sunburst"_s,
         Quality::Medium, 2, 1024},
        {u"C \u00B7 gpt-image-2.5-sunburst high \u00B7 tall"_s, u"gpt-image-2.5-sunburst"_s,
         Quality::High, 2, 1024},
        {u"Experiment \u00B7 gpt-image-2.5-sunburst high \u00B7 2 \u00D7 1024"_s,
         u"gpt-image-2.5-sunburst"_s, Quality::High, 2, 1024},
    };
    EXPECT_EQ(DockObjectQuality::presets(), expected);
    EXPECT_EQ(DockObjectQuality::defaultPreset(), expected.front());
}

TEST(DockObjectQuality, LookupMatchesNamesExactly)
{
    EXPECT_EQ(DockObjectQuality::lookup(u"A \u00B7 current"_s), DockObjectQuality::defaultPreset());

    const std::optional<DockObjectQuality> tall = DockObjectQuality::lookup(
        u"B \u00B7 gpt-image-2.5-sunburst medium \u00B7 tall"_s);
    ASSERT_TRUE(tall);
    EXPECT_EQ(tall->objectsPerSheet, 2);
    EXPECT_EQ(tall->cellPixels, 1024);
    EXPECT_EQ(DockObjectQuality::named(tall->name), tall);

    for (const QString &name : {u"a \u00B7 current"_s, u"A . current"_s, u"A \u00B7 current "_s,
                                u"A \u00B7 current \u00B7 tall"_s, QString()}) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_FALSE(DockObjectQuality::lookup(name));
        EXPECT_FALSE(DockObjectQuality::named(name));
    }
}

TEST(DockObjectQuality, BaseIndexFollowsModelAndQuality)
{
    const QList<DockObjectQuality> presets = DockObjectQuality::presets();
    const QList<int> expected = {0, 1, 2, 1, 2, 2};
    ASSERT_EQ(presets.size(), expected.size());
    for (qsizetype i = 0; i < presets.size(); ++i) {
        SCOPED_TRACE(presets.at(i).name.toStdString());
        EXPECT_EQ(presets.at(i).baseIndex(), expected.at(i));
    }
    const DockObjectQuality unknown{u"Custom"_s, u"gpt-image-2.5-sunburst"_s, Quality::Low, 4, 768};
    EXPECT_EQ(unknown.baseIndex(), 0);
}

TEST(DockObjectQuality, TallVariantNeedsThreeObjectsAndLargeCells)
{
    const DockObjectQuality base{u"X"_s, u"m"_s, Quality::High, 3, 768};
    EXPECT_EQ(base.tallVariant(),
              (DockObjectQuality{u"X \u00B7 tall"_s, u"m"_s, Quality::High, 2, 1024}));
    EXPECT_FALSE((DockObjectQuality{u"X"_s, u"m"_s, Quality::High, 2, 768}.tallVariant()));
    EXPECT_FALSE((DockObjectQuality{u"X"_s, u"m"_s, Quality::High, 4, 767}.tallVariant()));
    EXPECT_FALSE(DockObjectQuality::defaultPreset().tallVariant());
}

} // namespace
} // namespace brivel
