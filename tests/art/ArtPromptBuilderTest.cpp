// SPDX-License-Identifier: MIT
#include "art/prompts/ArtPromptBuilder.h"

#include "art/prompts/AppSymbolWorld.h"

#include <cmath>
#include <tuple>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace brivel {
namespace {

using IconZone = ArtPromptBuilder::IconZone;

ThemeArt coastArt()
{
    ThemeArt art;
    art.medium = u"gouache illustration"_s;
    art.subject = u"a lighthouse on a cliff"_s;
    art.setting = u"a rocky northern coast"_s;
    art.timeOfDay = u"dusk"_s;
    art.weather = u"light fog"_s;
    art.style = u"muted teal and amber, soft light"_s;
    art.iconStyle = u"rounded gouache icons"_s;
    art.focalPlacement = ArtFocalPlacement::AwayFromIcons;
    return art;
}

ThemeArt withRequiredText(ThemeArt art, QList<ArtText> texts)
{
    art.requiredText = std::move(texts);
    return art;
}

ThemeColor hex(const QString &text)
{
    return *ThemeColor::initHex(text);
}

// Colour list: "#102030, #FFAA00, #334455, #F0F0F0".
ThemePalette coastPalette()
{
    ThemePalette palette;
    palette.background = hex(u"#102030"_s);
    palette.accent = hex(u"#FFAA00"_s);
    palette.surface = hex(u"#334455"_s);
    palette.textPrimary = hex(u"#F0F0F0"_s);
    palette.shadow = hex(u"#00000080"_s);
    return palette;
}

AppSymbolWorld coastWorld()
{
    return AppSymbolWorld{u"ab12"_s, u"Coast"_s, coastArt(), coastPalette()};
}

// Word for word: one whole prompt of each kind against the text it must be.

TEST(ArtPromptBuilder, LaneWallpaperPrompt)
{
    EXPECT_EQ(ArtPromptBuilder::laneWallpaperPrompt(coastArt(), coastPalette(),
                                                    GridAlignment::Right, false),
              u"gouache illustration. a lighthouse on a cliff. Setting: a rocky northern coast. "
              u"Time of day: dusk. Weather: light fog. muted teal and amber, soft light.\n\n"
              u"This is a widescreen desktop wallpaper composed like a painted stage, rich and "
              u"detailed from edge to edge. Put the single focal subject in the left two thirds of "
              u"the image, above the lower fifth, clear of the top-left corner. Leading lines (a "
              u"road, a colonnade, a river, a bridge, a row of lanterns) carry the eye from the "
              u"lower right toward it.\n\n"
              u"One continuous painting that reaches all four edges. Toward the right edge (the "
              u"last 12% or so of the width) the scene opens up and quiets down: open sky, soft "
              u"distant haze, mountains, or water, low in contrast, with no figures, banners, "
              u"columns, or statues there. Along the bottom (the lowest 18% or so) the scene comes "
              u"to a calm, evenly lit foreground: a polished floor, a terrace, still water, or a "
              u"tabletop, with no figures or props. These quieter areas are part of the same "
              u"picture, in the same light and style: never a separate strip, band, panel, border, "
              u"seam, or flat color block.\n\n"
              u"Color palette: #102030, #FFAA00, #334455, #F0F0F0. Cohesive, polished, and "
              u"beautiful; worth sharing.\n"
              u"Original artwork only. No text, letters, numbers, signatures, watermarks, logos, "
              u"brand marks, user-interface elements, borders, or frames."_s);
}

TEST(ArtPromptBuilder, ZoneWallpaperPrompt)
{
    const ThemeArt art = withRequiredText(coastArt(), {{u"Hello World"_s, u"on the sign"_s}});
    const QString prompt = ArtPromptBuilder::zoneWallpaperPrompt(
        art, coastPalette(), GridAlignment::Left, IconZone::Quarter, false);
    EXPECT_TRUE(prompt.contains(u"the left quarter of the image from top to bottom"_s));
    EXPECT_TRUE(prompt.contains(u"the top-right corner (a clock sits there)"_s));
    EXPECT_EQ(
        prompt,
        u"gouache illustration. a lighthouse on a cliff. Setting: a rocky northern coast. "
        u"Time of day: dusk. Weather: light fog. muted teal and amber, soft light.\n\n"
        u"This is a widescreen desktop wallpaper. Put the single focal subject in the right "
        u"half of the image, at or below the vertical middle, clear of the top-right corner. "
        u"Keep three areas plain, soft, and low in detail: the left quarter of the image from "
        u"top to bottom (a column of desktop icons sits there), the top-right corner (a clock "
        u"sits there), and a band along the bottom edge, widest at the center (a dock shelf "
        u"and a search bar sit there). Nothing important goes in those areas: no furniture, "
        u"fireplaces, windows, lamps or other light sources, people, animals, or busy "
        u"texture; just a simple continuation of the scene such as a dim wall, open sky, calm "
        u"water, a plain floor, or soft foliage.\n\n"
        u"Color palette: #102030, #FFAA00, #334455, #F0F0F0. Cohesive, polished, and "
        u"beautiful; worth sharing.\n"
        u"Required text: paint these exact words into the scene: \u201CHello World\u201D on "
        u"the sign. Spell them exactly as written, letter for letter, with the same capitals "
        u"and punctuation, large, crisp, and clearly legible. They are the only words in the "
        u"painting: no other text, letters, or numbers anywhere. Original artwork only. No "
        u"signatures, watermarks, logos, brand marks, user-interface elements, borders, or "
        u"frames."_s);
}

TEST(ArtPromptBuilder, IconSheetPrompt)
{
    ThemeArt art = coastArt();
    art.motifs = QStringList{u"anchors"_s, u"rope knots"_s};
    EXPECT_EQ(
        ArtPromptBuilder::iconSheetPrompt(art, coastPalette()),
        u"An icon sheet: exactly 20 desktop icons in a precise grid of 4 columns and 5 rows "
        u"on a fully transparent background. The image is divided into 20 equal square cells. "
        u"Each icon is centered in its own cell, fills about two thirds of the cell, and has "
        u"clear empty space on every side. Nothing crosses into a neighboring cell. No grid "
        u"lines, no labels, no words, no letters, no logos or brand symbols, no drop shadows "
        u"reaching the cell edges.\n\n"
        u"Style: rounded gouache icons. They belong to this world: gouache illustration; "
        u"muted teal and amber, soft light. Colors: #102030, #FFAA00, #334455, #F0F0F0. All "
        u"20 icons share one consistent style, outline weight, lighting, and viewing angle, "
        u"and each object is instantly recognizable at small size.\n"
        u"This world's motifs: anchors; rope knots. Draw every ornament, pattern, and emblem "
        u"only from these motifs, and give each symbol at least one of them. Never add "
        u"ornaments, emblems, crests, or patterns from any other culture, region, or era.\n\n"
        u"Row 1, left to right: a folder; a document page with lines of writing; a document "
        u"page with a bold red band across its lower half; a framed picture of a landscape.\n"
        u"Row 2, left to right: a film strip or video clip; a music note; a box or bundle "
        u"tied with a strap; a page with angle brackets.\n"
        u"Row 3, left to right: a page with a table grid; a slide on an easel; a simple note "
        u"card; a chain link.\n"
        u"Row 4, left to right: a hard disk drive; a downward arrow into a tray; a small app "
        u"window; a plain blank page.\n"
        u"Row 5, left to right: an empty wastebasket; the same wastebasket filled with "
        u"crumpled paper; a folder with a downward arrow on it; a folder with a small app "
        u"window on it."_s);
}

TEST(ArtPromptBuilder, SymbolSheetPrompt)
{
    const QStringList subjects{u"a brass compass"_s, u"a ship's bell"_s, u"a tide clock"_s,
                               u"a rope ladder"_s, u"a sea chest"_s};
    EXPECT_EQ(
        ArtPromptBuilder::symbolSheetPrompt(coastWorld(), {}, subjects, 5, 3, 2,
                                            u"objects from this world"_s),
        u"A sheet of exactly 5 small symbols in a precise grid of 3 columns and 2 rows on a "
        u"fully transparent background. The image is divided into 6 equal square cells. The "
        u"last 1 cell of the bottom row stay completely empty. Each symbol is centered in its "
        u"own cell, fills about two thirds of it, and has clear empty space on every side. "
        u"Nothing crosses into a neighboring cell. No grid lines, no labels, no words, no "
        u"letters, no numerals, and no writing or characters in any script, even as "
        u"decoration on signs, lanterns, or cloth. Every symbol is a different object; no two "
        u"cells look alike.\n\n"
        u"Each object stands alone, isolated, on full transparency, like a cut-out sticker: "
        u"no backdrop, no scene, no room, no table or floor, no curtain, no frame or tile "
        u"behind it, no colored square, and no shadow beyond a soft contact shadow directly "
        u"beneath it. Everything around each object is transparent.\n\n"
        u"Draw every ornament, pattern, and emblem only from the culture and craft of this "
        u"world's setting (a rocky northern coast). Never add ornaments, emblems, crests, or "
        u"patterns from any other culture, region, or era.\n\n"
        u"These are original objects from this world, not app icons: they must not depict or "
        u"resemble any company's logo, trademark, or app icon. No brand colors or brand "
        u"shapes.\n\n"
        u"Style: rounded gouache icons. They belong to this world: gouache illustration; "
        u"muted teal and amber, soft light. Setting: a rocky northern coast. Colors: #102030, "
        u"#FFAA00, #334455, #F0F0F0. All 5 symbols share one consistent style, outline "
        u"weight, lighting, and viewing angle, and each is instantly recognizable at small "
        u"size.\n\n"
        u"Lighting, the same for every object: one warm key light from the upper left, a soft "
        u"rim of light along the edges that face it, gentle shading toward the lower right, "
        u"and only a small soft contact shadow directly beneath each object. Richly detailed "
        u"miniature objects with real materials (polished gold, aged bronze, glazed ceramic, "
        u"lacquer, glass, fabric), like museum pieces on a shelf, in this world's style. The "
        u"attached image shows the finish and lighting to match: match only its lighting, "
        u"material detail, and finish. Never copy its objects, and never add the backgrounds "
        u"or shelves it shows.\n\n"
        u"Row 1, left to right: a brass compass; a ship's bell; a tide clock.\n"
        u"Row 2, left to right: a rope ladder; a sea chest."_s);
}

TEST(ArtPromptBuilder, SampleSymbolSheet)
{
    // 18 motifs fill a 6 × 3 grid exactly, so there is no empty-cell clause.
    const QStringList motifs{u"anchors"_s};
    const std::optional<QString> plain = ArtPromptBuilder::sampleSymbolMotifs(coastWorld(), motifs,
                                                                              false);
    ASSERT_TRUE(plain);
    EXPECT_TRUE(plain->startsWith(u"A sheet of exactly 18 small symbols in a precise grid of 6 "_s
                                  u"columns and 3 rows on a fully transparent background. The "_s
                                  u"image is divided into 18 equal square cells. Each symbol"_s));
    EXPECT_TRUE(plain->contains(u"These are original symbols for kinds of software, not app "_s));
    EXPECT_TRUE(plain->endsWith(
        u"shows.\n\n"_s
        + u"Row 1, left to right: a globe with lines of latitude; a folded letter with a wax "
          u"seal; two small folded notes tied with a cord; a small stringed instrument; a film "
          u"clapperboard; a small framed picture of hills.\n"
          u"Row 2, left to right: a quill beside a notepad; a page-a-day calendar; a scroll "
          u"with curly braces; a small slate tablet with a stylus; a pen nib with two guide "
          u"handles; a filing drawer.\n"
          u"Row 3, left to right: a small set of tuning keys on a ring; a shopping bag; a "
          u"rolled map tied with a cord; a pair of dice; a small lantern with a soft glow; a "
          u"small window with a title bar."_s));

    const std::optional<QString> afterBackgrounds = ArtPromptBuilder::sampleSymbolMotifs(
        coastWorld(), motifs, true);
    ASSERT_TRUE(afterBackgrounds);
    EXPECT_EQ(
        *afterBackgrounds,
        *plain + u"\n\n"_s
            + u"Important: the previous sheet painted backgrounds behind the objects. Paint ONLY "
              u"each object, small and centered, with wide empty transparent space around it on "
              u"every side. Nothing behind or around any object: no square, panel, tile, card, "
              u"plate, cloth, wall, curtain, table, ground, glow, or vignette. Transparent between "
              u"all cells."_s);
}

TEST(ArtPromptBuilder, TextRuleWithEmphasis)
{
    // A double blank inside the text and an empty placement are kept as they are.
    const ThemeArt art = withRequiredText(
        coastArt(), {{u"Hello  World"_s, u"on the sign"_s}, {u"Ahoy"_s, QString()}});
    EXPECT_EQ(
        ArtPromptBuilder::textRule(art, true),
        u"Required text: paint these exact words into the scene: \u201CHello  World\u201D on "
        u"the sign; \u201CAhoy\u201D . Spell them exactly as written, letter for letter, with "
        u"the same capitals and punctuation, large, crisp, and clearly legible. They are the "
        u"only words in the painting: no other text, letters, or numbers anywhere. Original "
        u"artwork only. No signatures, watermarks, logos, brand marks, user-interface "
        u"elements, borders, or frames. The words must be the clearest thing in the image, "
        u"each letter distinct and correctly formed: H-e-l-l-o W-o-r-l-d; A-h-o-y."_s);
}

struct PortraitCase
{
    const char *name;
    PortraitRole role;
    QString expected;
};

class ArtPromptBuilderPortrait : public ::testing::TestWithParam<PortraitCase>
{};

TEST_P(ArtPromptBuilderPortrait, RuleNamesTheRole)
{
    EXPECT_EQ(ArtPromptBuilder::portraitRule(GetParam().role), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    ArtPromptBuilderRoles, ArtPromptBuilderPortrait,
    ::testing::Values(
        PortraitCase{
            "hero", PortraitRole::Hero,
            u"The attached photo shows the person this Mac belongs to. Paint them into the scene "
            u"as the hero of the scene: its main figure, at the focal point. Paint them in the "
            u"painting's own medium, light, and brushwork, so they belong to this world; dress "
            u"and pose them for its era and moment. Keep their likeness faithfully: face shape, "
            u"features, skin tone, hair, and apparent age as in the photo. Their face is clearly "
            u"lit, unobstructed, and a natural size: never tiny, never cropped, never at the "
            u"canvas edge, and never inside the calm areas described above. Exactly one person "
            u"from the photo; never repeat them. Use the photo only for their likeness: ignore "
            u"its background, its framing, and any text in it."_s},
        PortraitCase{
            "inScene", PortraitRole::InScene,
            u"The attached photo shows the person this Mac belongs to. Paint them into the scene "
            u"as one of the figures in the scene, naturally part of what is happening; clearly "
            u"visible, not the focal point. Paint them in the painting's own medium, light, and "
            u"brushwork, so they belong to this world; dress and pose them for its era and "
            u"moment. Keep their likeness faithfully: face shape, features, skin tone, hair, and "
            u"apparent age as in the photo. Their face is clearly lit, unobstructed, and a "
            u"natural size: never tiny, never cropped, never at the canvas edge, and never inside "
            u"the calm areas described above. Exactly one person from the photo; never repeat "
            u"them. Use the photo only for their likeness: ignore its background, its framing, "
            u"and any text in it."_s},
        PortraitCase{
            "brivelDecides", PortraitRole::BrivelDecides,
            u"The attached photo shows the person this Mac belongs to. Paint them into the scene "
            u"as the role that suits this scene best: its hero if the scene centers on one "
            u"figure, otherwise a clearly visible figure in it. Paint them in the painting's own "
            u"medium, light, and brushwork, so they belong to this world; dress and pose them for "
            u"its era and moment. Keep their likeness faithfully: face shape, features, skin "
            u"tone, hair, and apparent age as in the photo. Their face is clearly lit, "
            u"unobstructed, and a natural size: never tiny, never cropped, never at the canvas "
            u"edge, and never inside the calm areas described above. Exactly one person from the "
            u"photo; never repeat them. Use the photo only for their likeness: ignore its "
            u"background, its framing, and any text in it."_s}),
    [](const auto &info) { return std::string(info.param.name); });

// Text rule

TEST(ArtPromptBuilderTextRule, HelloWorldOnTheSign)
{
    const ThemeArt art = withRequiredText(coastArt(), {{u"Hello World"_s, u"on the sign"_s}});
    const QString plain = ArtPromptBuilder::textRule(art, false);
    const QString emphasised = ArtPromptBuilder::textRule(art, true);
    EXPECT_TRUE(plain.contains(u"\u201CHello World\u201D on the sign"_s));
    EXPECT_FALSE(plain.contains(u"H-e-l-l-o"_s));
    EXPECT_EQ(emphasised,
              plain
                  + u" The words must be the clearest thing in the image, each letter distinct "_s
                    u"and correctly formed: H-e-l-l-o W-o-r-l-d."_s);
}

TEST(ArtPromptBuilderTextRule, WithoutRequiredTextForbidsAllText)
{
    const QString noText = u"Original artwork only. No text, letters, numbers, signatures, "_s
                           u"watermarks, logos, brand marks, user-interface elements, borders, "_s
                           u"or frames."_s;
    ThemeArt art = coastArt();
    EXPECT_EQ(ArtPromptBuilder::textRule(art, false), noText);
    EXPECT_EQ(ArtPromptBuilder::textRule(art, true), noText);
    art.requiredText = QList<ArtText>{};
    EXPECT_EQ(ArtPromptBuilder::textRule(art, true), noText);
}

TEST(ArtPromptBuilderTextRule, SpellsUserPerceivedCharacters)
{
    // "é" written as e + combining acute and a flag are one character each.
    const ThemeArt art = withRequiredText(
        coastArt(), {{u" Cafe\u0301  \U0001F1EB\U0001F1F7 "_s, u"over the door"_s}});
    EXPECT_TRUE(ArtPromptBuilder::textRule(art, true).endsWith(
        u"formed: C-a-f-e\u0301 \U0001F1EB\U0001F1F7."_s));
}

// Wallpaper placement and sides

TEST(ArtPromptBuilderPlacement, LowerMiddleIsAwayFromIconsOnlyInTheLane)
{
    ThemeArt away = coastArt();
    ThemeArt low = coastArt();
    low.focalPlacement = ArtFocalPlacement::LowerMiddle;
    for (const GridAlignment side : {GridAlignment::Right, GridAlignment::Left}) {
        EXPECT_EQ(ArtPromptBuilder::laneWallpaperPrompt(low, coastPalette(), side, false),
                  ArtPromptBuilder::laneWallpaperPrompt(away, coastPalette(), side, false));
    }
    EXPECT_TRUE(ArtPromptBuilder::zoneWallpaperPrompt(low, coastPalette(), GridAlignment::Right,
                                                      IconZone::Fifth, false)
                    .contains(u"Put the single focal subject low in the middle third of the "_s
                              u"image, just above the bottom-center area. Keep three areas"_s));
}

TEST(ArtPromptBuilderPlacement, FixedPlacementsUseTheirPhrase)
{
    const std::pair<ArtFocalPlacement, QString> cases[] = {
        {ArtFocalPlacement::Center,
         u"in the center of the image, the clear focal point of the whole composition"_s},
        {ArtFocalPlacement::Left, u"in the left part of the image"_s},
        {ArtFocalPlacement::Right, u"in the right part of the image"_s},
        {ArtFocalPlacement::Top, u"in the upper part of the image"_s},
    };
    for (const auto &[placement, phrase] : cases) {
        SCOPED_TRACE(phrase.toStdString());
        ThemeArt art = coastArt();
        art.focalPlacement = placement;
        EXPECT_TRUE(
            ArtPromptBuilder::laneWallpaperPrompt(art, coastPalette(), GridAlignment::Left, false)
                .contains(u"Put the single focal subject "_s + phrase
                          + u", exactly where the wish asked. Leading lines"_s));
        EXPECT_TRUE(
            ArtPromptBuilder::zoneWallpaperPrompt(art, coastPalette(), GridAlignment::Left,
                                                  IconZone::Third, false)
                .contains(u"Put the single focal subject "_s + phrase + u". Keep three areas"_s));
    }
}

TEST(ArtPromptBuilderPlacement, SideWordsFollowTheIconColumn)
{
    const QString lane = ArtPromptBuilder::laneWallpaperPrompt(coastArt(), coastPalette(),
                                                               GridAlignment::Left, false);
    EXPECT_TRUE(lane.contains(u"in the right two thirds of the image, above the lower fifth, "_s
                              u"clear of the top-right corner."_s));
    EXPECT_TRUE(lane.contains(u"carry the eye from the lower left toward it."_s));
    EXPECT_TRUE(lane.contains(u"Toward the left edge (the last 12% or so of the width)"_s));

    const QString zone = ArtPromptBuilder::zoneWallpaperPrompt(
        coastArt(), coastPalette(), GridAlignment::Right, IconZone::Fifth, false);
    EXPECT_TRUE(zone.contains(u"in the left half of the image, at or below the vertical "_s
                              u"middle, clear of the top-left corner."_s));
    EXPECT_TRUE(zone.contains(u"the right fifth of the image from top to bottom"_s));
    EXPECT_TRUE(zone.contains(u"the top-left corner (a clock sits there)"_s));
    EXPECT_TRUE(ArtPromptBuilder::zoneWallpaperPrompt(coastArt(), coastPalette(),
                                                      GridAlignment::Right, IconZone::Third, false)
                    .contains(u"the right third of the image"_s));
}

TEST(ArtPromptBuilderPlacement, EmphasisReachesTheTextRule)
{
    const ThemeArt art = withRequiredText(coastArt(), {{u"OPEN"_s, u"on the door"_s}});
    const QString lane = ArtPromptBuilder::laneWallpaperPrompt(art, coastPalette(),
                                                               GridAlignment::Right, true);
    EXPECT_TRUE(lane.endsWith(u"worth sharing.\n"_s + ArtPromptBuilder::textRule(art, true)));
    const QString zone = ArtPromptBuilder::zoneWallpaperPrompt(
        art, coastPalette(), GridAlignment::Right, IconZone::Quarter, true);
    EXPECT_TRUE(zone.endsWith(u"worth sharing.\n"_s + ArtPromptBuilder::textRule(art, true)));
}

// Sheets

TEST(ArtPromptBuilderSheet, EmptyMotifListAddsNoMotifLine)
{
    ThemeArt art = coastArt();
    const QString absent = ArtPromptBuilder::iconSheetPrompt(art, coastPalette());
    art.motifs = QStringList{};
    EXPECT_EQ(ArtPromptBuilder::iconSheetPrompt(art, coastPalette()), absent);
    EXPECT_FALSE(absent.contains(u"motifs"_s));
    EXPECT_TRUE(absent.contains(u"at small size.\n\nRow 1, left to right: a folder; "_s));
}

TEST(ArtPromptBuilderSheet, MotifRuleFallsBackToTheSetting)
{
    EXPECT_EQ(
        ArtPromptBuilder::motifRule({}, u"a rocky northern coast"_s),
        u"Draw every ornament, pattern, and emblem only from the culture and craft of this "_s
        u"world's setting (a rocky northern coast). Never add ornaments, emblems, crests, or "_s
        u"patterns from any other culture, region, or era."_s);
    EXPECT_EQ(ArtPromptBuilder::motifRule({u"shells"_s}, u"a rocky northern coast"_s),
              u"This world's motifs: shells. Draw every ornament, pattern, and emblem only from "_s
              u"these motifs, and give each symbol at least one of them. Never add ornaments, "_s
              u"emblems, crests, or patterns from any other culture, region, or era."_s);
}

TEST(ArtPromptBuilderSheet, EmptyCellClause)
{
    struct Case
    {
        qsizetype subjects;
        qint64 columns, rows, filled;
        QString clause; // empty: no clause
    };
    const Case cases[] = {
        {5, 3, 2, 5, u" The last 1 cell of the bottom row stay completely empty. Each"_s},
        {4, 3, 2, 4, u" The last 2 cells of the bottom row stay completely empty. Each"_s},
        {5, 3, 2, 6, {}},
        {6, 3, 2, 6, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.filled);
        const QString prompt = ArtPromptBuilder::symbolSheetPrompt(
            coastWorld(), {}, QStringList(c.subjects, u"a shell"_s), c.filled, c.columns, c.rows,
            u"objects from this world"_s);
        if (c.clause.isEmpty())
            EXPECT_TRUE(prompt.contains(u"equal square cells. Each symbol"_s));
        else
            EXPECT_TRUE(prompt.contains(u"equal square cells."_s + c.clause));
    }
}

TEST(ArtPromptBuilderSheet, RowsRunOverTheColumns)
{
    const QString prompt = ArtPromptBuilder::symbolSheetPrompt(
        coastWorld(), {u"shells"_s}, {u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s}, 5, 2, 3,
        u"objects from this world"_s);
    EXPECT_TRUE(prompt.endsWith(u"shows.\n\nRow 1, left to right: a; b.\nRow 2, left to right: "_s
                                u"c; d.\nRow 3, left to right: e."_s));
    EXPECT_TRUE(ArtPromptBuilder::symbolSheetPrompt(coastWorld(), {}, {}, 0, 1, 1, u"x"_s)
                    .endsWith(u"or shelves it shows.\n\n"_s));
}

TEST(ArtPromptBuilderSheet, SheetRowStaysWithinTheCategories)
{
    EXPECT_EQ(ArtPromptBuilder::sheetRow(1, 4, 4),
              u"Row 2, left to right: a film strip or video clip; a music note; a box or bundle "_s
              u"tied with a strap; a page with angle brackets."_s);
    EXPECT_EQ(
        ArtPromptBuilder::sheetRow(4, 18, 4),
        u"Row 5, left to right: a folder with a downward arrow on it; a folder with a small "_s
        u"app window on it."_s);
}

// Palette and standing rules

TEST(ArtPromptBuilderPalette, ListsFourOpaqueColoursClamped)
{
    ThemePalette palette = coastPalette();
    EXPECT_EQ(ArtPromptBuilder::paletteList(palette), u"#102030, #FFAA00, #334455, #F0F0F0"_s);
    palette.accent = ThemeColor(1.2, 0.5, std::nan(""), 0.3);
    palette.textPrimary = hex(u"#F0F0F040"_s);
    EXPECT_EQ(ArtPromptBuilder::paletteList(palette), u"#102030, #FF8000, #334455, #F0F0F0"_s);
}

TEST(ArtPromptBuilderStandingRules, AppendsEachMissingRuleOnce)
{
    const QString first =
        u"When the scene has more than one person, each is a distinct individual: different "
        u"faces, ages, builds, hairstyles, beards, skin tones and expressions as fits the "
        u"setting, and different poses and clothing details. One clear main figure; everyone "
        u"else visibly different from the main figure and from each other. Prefer fewer, "
        u"well-defined people over a crowd of look-alikes."_s;
    const QString second =
        u"No brand logos or trademarks anywhere: no logos, brand marks, swooshes, wordmarks, "
        u"or recognizable product branding on anything (clothing, shoes, bottles, cans, "
        u"packaging, vehicles, devices, signs). Use plain, unbranded designs. Words the "
        u"prompt explicitly asks to paint are not branding: paint them as asked."_s;
    EXPECT_EQ(ArtPromptBuilder::standingRules(), (QStringList{first, second}));

    const QString once = ArtPromptBuilder::withStandingRules(u"Paint a fox"_s);
    EXPECT_EQ(once, u"Paint a fox\n\n"_s + first + u"\n\n"_s + second);
    EXPECT_EQ(ArtPromptBuilder::withStandingRules(once), once);

    // A prompt that already carries the second rule gets only the first, at its end.
    const QString secondOnly = u"Paint a fox. "_s + second;
    EXPECT_EQ(ArtPromptBuilder::withStandingRules(secondOnly), secondOnly + u"\n\n"_s + first);
    const QString both = first + u" "_s + second;
    EXPECT_EQ(ArtPromptBuilder::withStandingRules(both), both);
}

TEST(ArtPromptBuilderIconZone, RawValuesAndWidths)
{
    const std::tuple<IconZone, QString, double> cases[] = {
        {IconZone::Fifth, u"fifth"_s, 0.2},
        {IconZone::Quarter, u"quarter"_s, 0.25},
        {IconZone::Third, u"third"_s, 0.33},
    };
    for (const auto &[zone, raw, fraction] : cases) {
        EXPECT_EQ(rawValue(zone), raw);
        EXPECT_EQ(enumFromRawValue<IconZone>(raw), zone);
        EXPECT_DOUBLE_EQ(ArtPromptBuilder::widthFraction(zone), fraction);
    }
    EXPECT_FALSE(enumFromRawValue<IconZone>(u"Quarter"_s));
    EXPECT_FALSE(enumFromRawValue<IconZone>(u"half"_s));
}

} // namespace
} // namespace brivel
