// SPDX-License-Identifier: MIT
#include "art/prompts/ArtPromptBuilder.h"

#include "style/IconCategory.h"
#include "art/prompts/DockObjectQuality.h"
#include "foundation/Graphemes.h"
#include "art/prompts/AppSymbolWorld.h"
#include "art/pixels/SheetGrid.h"

#include <algorithm>

using namespace Qt::StringLiterals;

// Every text here goes to the image model word for word: the pieces are concatenated with
// nothing added between them, so spacing and punctuation at the seams are part of the texts.

namespace brivel {

namespace {

// Where the icons are, the side across from them, and the corner the clock takes (opposite
// the icons).
struct SideWords
{
    QString side;
    QString opposite;
    QString clockCorner;
};

SideWords sideWords(GridAlignment iconSide)
{
    if (iconSide == GridAlignment::Left)
        return {u"left"_s, u"right"_s, u"top-right"_s};
    return {u"right"_s, u"left"_s, u"top-left"_s};
}

// The phrase for a placement the wish fixed; empty for the two the model chooses itself.
QString fixedPlacementPhrase(ArtFocalPlacement placement)
{
    switch (placement) {
    case ArtFocalPlacement::Center:
        return u"in the center of the image, the clear focal point of the whole composition"_s;
    case ArtFocalPlacement::Left:
        return u"in the left part of the image"_s;
    case ArtFocalPlacement::Right:
        return u"in the right part of the image"_s;
    case ArtFocalPlacement::Top:
        return u"in the upper part of the image"_s;
    case ArtFocalPlacement::AwayFromIcons:
    case ArtFocalPlacement::LowerMiddle:
        break;
    }
    return {};
}

QString artLine(const ThemeArt &art)
{
    return art.medium + u". "_s + art.subject + u". Setting: "_s + art.setting
           + u". Time of day: "_s + art.timeOfDay + u". Weather: "_s + art.weather + u". "_s
           + art.style;
}

// "Hello  World" → "H-e-l-l-o W-o-r-l-d": empty pieces between blanks are dropped.
QString spelledOut(const QString &text)
{
    QStringList words;
    for (const QString &word : text.split(u' ', Qt::SkipEmptyParts))
        words.append(graphemeClusters(word).join(u'-'));
    return words.join(u' ');
}

QString joinedRows(const QStringList &rows)
{
    return rows.join(u'\n');
}

} // namespace

double ArtPromptBuilder::widthFraction(IconZone zone)
{
    switch (zone) {
    case IconZone::Fifth:
        return 0.2;
    case IconZone::Quarter:
        return 0.25;
    case IconZone::Third:
        return 0.33;
    }
    return 0.25;
}

QString ArtPromptBuilder::paletteList(const ThemePalette &palette)
{
    QStringList colors;
    for (const ThemeColor &color :
         {palette.background, palette.accent, palette.surface, palette.textPrimary}) {
        // The constructor clamps each component (not finite → 0); alpha 1 keeps "#RRGGBB".
        colors.append(ThemeColor(color.red(), color.green(), color.blue(), 1.0).hexString());
    }
    return colors.join(u", "_s);
}

QString ArtPromptBuilder::textRule(const ThemeArt &art, bool emphasis)
{
    if (!art.requiredText || art.requiredText->isEmpty()) {
        return u"Original artwork only. No text, letters, numbers, signatures, watermarks, logos, "
               u"brand marks, user-interface elements, borders, or frames."_s;
    }
    QStringList entries;
    QStringList spelled;
    for (const ArtText &entry : *art.requiredText) {
        entries.append(u"\u201C"_s + entry.text + u"\u201D "_s + entry.placement);
        spelled.append(spelledOut(entry.text));
    }
    QString rule =
        u"Required text: paint these exact words into the scene: "_s + entries.join(u"; "_s)
        + u". Spell them exactly as written, letter for "_s
          u"letter, with the same capitals and punctuation, large, crisp, and clearly legible. "_s
          u"They are the only words "_s
          u"in the painting: no other text, letters, or numbers anywhere. Original artwork only. "_s
          u"No signatures, "_s
          u"watermarks, logos, brand marks, user-interface elements, borders, or frames."_s;
    if (emphasis) {
        rule += u" The words must be the clearest thing in the image, each letter distinct and "_s
                u"correctly formed: "_s
                + spelled.join(u"; "_s) + u"."_s;
    }
    return rule;
}

QString ArtPromptBuilder::laneWallpaperPrompt(const ThemeArt &art, const ThemePalette &palette,
                                              GridAlignment iconSide, bool emphasis)
{
    const SideWords words = sideWords(iconSide);
    const QString fixedPhrase = fixedPlacementPhrase(art.focalPlacement);
    // The stage has no middle: a low-centred subject goes where an away-from-icons one does.
    const QString placement =
        fixedPhrase.isEmpty()
            ? u"Put the single focal subject in the "_s + words.opposite
                  + u" two thirds of the image, above the lower fifth, clear of the "_s
                  + words.clockCorner + u" corner."_s
            : u"Put the single focal subject "_s + fixedPhrase
                  + u", exactly where the wish asked."_s;

    return artLine(art)
           + u".\n\nThis is a widescreen desktop wallpaper composed like a painted stage, rich and "_s
             u"detailed from edge to edge. "_s
           + placement
           + u" Leading lines (a road, a colonnade, a river, a bridge, a row of lanterns) carry the "_s
             u"eye from the lower "_s
           + words.side
           + u" toward it.\n\nOne continuous painting that reaches all four edges. Toward the "_s
           + words.side + u" edge (the last "_s + u"12"_s
           + u"% or so of the width) the scene opens up and quiets down: open sky, soft distant "_s
             u"haze, mountains, or water, low in contrast, with no figures, banners, columns, or "_s
             u"statues there. Along the bottom (the lowest "_s
           + u"18"_s
           + u"% or so) the scene comes to a calm, evenly lit foreground: a polished floor, a "_s
             u"terrace, still water, or a tabletop, with no figures or props. These quieter areas "_s
             u"are part of the same picture, in the same light and style: never a separate strip, "_s
             u"band, panel, border, seam, or flat color block.\n\nColor palette: "_s
           + paletteList(palette) + u". Cohesive, polished, and beautiful; worth sharing.\n"_s
           + textRule(art, emphasis);
}

QString ArtPromptBuilder::zoneWallpaperPrompt(const ThemeArt &art, const ThemePalette &palette,
                                              GridAlignment iconSide, IconZone zone, bool emphasis)
{
    const SideWords words = sideWords(iconSide);
    QString placement;
    switch (art.focalPlacement) {
    case ArtFocalPlacement::AwayFromIcons:
        placement = u"in the "_s + words.opposite
                    + u" half of the image, at or below the vertical middle, clear of the "_s
                    + words.clockCorner + u" corner"_s;
        break;
    case ArtFocalPlacement::LowerMiddle:
        placement = u"low in the middle third of the image, just above the bottom-center area"_s;
        break;
    case ArtFocalPlacement::Center:
    case ArtFocalPlacement::Left:
    case ArtFocalPlacement::Right:
    case ArtFocalPlacement::Top:
        placement = fixedPlacementPhrase(art.focalPlacement);
        break;
    }

    return artLine(art)
           + u".\n\nThis is a widescreen desktop wallpaper. Put the single focal subject "_s
           + placement + u". Keep three areas plain, soft, and low in detail: the "_s + words.side
           + u" "_s + rawValue(zone)
           + u" of the image from top to bottom (a column of desktop icons sits there), the "_s
           + words.clockCorner
           + u" corner (a clock sits there), and a band along the bottom edge, widest at the center "_s
             u"(a dock shelf and a search bar sit there). Nothing important goes in those areas: no "_s
             u"furniture, fireplaces, windows, lamps or other light sources, people, animals, or "_s
             u"busy texture; just a simple continuation of the scene such as a dim wall, open sky, "_s
             u"calm water, a plain floor, or soft foliage.\n\nColor palette: "_s
           + paletteList(palette) + u". Cohesive, polished, and beautiful; worth sharing.\n"_s
           + textRule(art, emphasis);
}

QString ArtPromptBuilder::sheetRow(int rowIndex, int first, int count)
{
    const auto categories = allIconCategories();
    const int begin = std::max(first, 0);
    const int end = std::min<qsizetype>(qsizetype(first) + count, qsizetype(categories.size()));
    QStringList subjects;
    for (int position = begin; position < end; ++position)
        subjects.append(sheetSubject(categories[std::size_t(position)]));
    return u"Row "_s + QString::number(rowIndex + 1) + u", left to right: "_s
           + subjects.join(u"; "_s) + u"."_s;
}

QString ArtPromptBuilder::iconSheetPrompt(const ThemeArt &art, const ThemePalette &palette)
{
    constexpr int columns = 4;
    constexpr int rows = 5;
    QStringList rowLines;
    for (int row = 0; row < rows; ++row)
        rowLines.append(sheetRow(row, row * columns, columns));

    QString prompt =
        u"An icon sheet: exactly "_s + u"20"_s + u" desktop icons in a precise grid of "_s + u"4"_s
        + u" columns and "_s + u"5"_s
        + u" rows on a fully transparent background. The image is divided into "_s + u"20"_s
        + u" equal square cells. Each icon is centered in its own cell, fills about two thirds of "_s
          u"the cell, and has clear empty space on every side. Nothing crosses into a "_s
          u"neighboring cell. No grid lines, no labels, no words, no letters, no logos or brand "_s
          u"symbols, no drop shadows reaching the cell edges.\n\nStyle: "_s
        + art.iconStyle + u". They belong to this world: "_s + art.medium + u"; "_s + art.style
        + u". Colors: "_s + paletteList(palette) + u". All "_s + u"20"_s
        + u" icons share one consistent style, outline weight, lighting, and viewing angle, and "_s
          u"each object is instantly recognizable at small size."_s;
    if (art.motifs && !art.motifs->isEmpty())
        prompt += u"\n"_s + motifRule(*art.motifs, art.setting);
    return prompt + u"\n\n"_s + joinedRows(rowLines);
}

QString ArtPromptBuilder::motifRule(const QStringList &motifs, const QString &setting)
{
    if (!motifs.isEmpty()) {
        return u"This world's motifs: "_s + motifs.join(u"; "_s)
               + u". Draw every ornament, pattern, and emblem only from "_s
                 u"these motifs, and give each symbol at least one of them. Never add ornaments, "_s
                 u"emblems, crests, or patterns "_s
                 u"from any other culture, region, or era."_s;
    }
    return u"Draw every ornament, pattern, and emblem only from the culture and craft of this "_s
           u"world's setting ("_s
           + setting
           + u"). "_s
             u"Never add ornaments, emblems, crests, or patterns from any other culture, region, or "_s
             u"era."_s;
}

QString ArtPromptBuilder::portraitRule(PortraitRole role)
{
    QString roleText;
    switch (role) {
    case PortraitRole::Hero:
        roleText = u"the hero of the scene: its main figure, at the focal point"_s;
        break;
    case PortraitRole::InScene:
        roleText = u"one of the figures in the scene, naturally part of what is happening; "_s
                   u"clearly visible, not the focal point"_s;
        break;
    case PortraitRole::BrivelDecides:
        roleText = u"the role that suits this scene best: its hero if the scene centers on one "_s
                   u"figure, otherwise a clearly visible figure in it"_s;
        break;
    }
    return QStringList{
        u"The attached photo shows the person this Mac belongs to. Paint them into the scene as "_s
            + roleText + u"."_s,
        u"Paint them in the painting's own medium, light, and brushwork, so they belong to this "_s
        u"world; dress and pose them for its era and moment."_s,
        u"Keep their likeness faithfully: face shape, features, skin tone, hair, and apparent age "_s
        u"as in the photo."_s,
        u"Their face is clearly lit, unobstructed, and a natural size: never tiny, never cropped, "_s
        u"never at the canvas edge, and never inside the calm areas described above."_s,
        u"Exactly one person from the photo; never repeat them. Use the photo only for their "_s
        u"likeness: ignore its background, its framing, and any text in it."_s,
    }
        .join(u' ');
}

QString ArtPromptBuilder::symbolSheetPrompt(const AppSymbolWorld &world, const QStringList &motifs,
                                            const QStringList &subjects, qint64 filledCells,
                                            qint64 columns, qint64 rows, const QString &kind)
{
    // Columns come from the sheet-grid chooser, which never gives 0; the guard only keeps a
    // wrong caller from looping forever.
    const qsizetype run = qsizetype(std::max<qint64>(columns, 1));
    QStringList rowLines;
    for (qsizetype start = 0; start < subjects.size(); start += run) {
        rowLines.append(u"Row "_s + QString::number(start / run + 1) + u", left to right: "_s
                        + subjects.mid(start, run).join(u"; "_s) + u"."_s);
    }

    const qint64 cells = columns * rows;
    const qint64 empty = cells - filledCells;
    const QString emptyClause = empty > 0 ? u" The last "_s + QString::number(empty) + u" cell"_s
                                                + (empty == 1 ? QString() : u"s"_s)
                                                + u" of the bottom row stay completely empty."_s
                                          : QString();

    const ThemeArt &art = world.art;
    const QString count = QString::number(subjects.size());
    return u"A sheet of exactly "_s + count + u" small symbols in a precise grid of "_s
           + QString::number(columns) + u" columns and "_s + QString::number(rows)
           + u" rows on a fully transparent background. The image is divided into "_s
           + QString::number(cells) + u" equal square cells."_s + emptyClause
           + u" Each symbol is centered in its own cell, fills about two thirds of it, and has clear "_s
             u"empty space on every side. Nothing crosses into a neighboring cell. No grid lines, no "_s
             u"labels, no words, no letters, no numerals, and no writing or characters in any "_s
             u"script, even as decoration on signs, lanterns, or cloth. Every symbol is a different "_s
             u"object; no two cells look alike.\n\nEach object stands alone, isolated, on full "_s
             u"transparency, like a cut-out sticker: no backdrop, no scene, no room, no table or "_s
             u"floor, no curtain, no frame or tile behind it, no colored square, and no shadow "_s
             u"beyond a soft contact shadow directly beneath it. Everything around each object is "_s
             u"transparent.\n\n"_s
           + motifRule(motifs, art.setting) + u"\n\nThese are original "_s + kind
           + u", not app icons: they must not depict or resemble any company's logo, trademark, or "_s
             u"app icon. No brand colors or brand shapes.\n\nStyle: "_s
           + art.iconStyle + u". They belong to this world: "_s + art.medium + u"; "_s + art.style
           + u". Setting: "_s + art.setting + u". Colors: "_s + paletteList(world.palette)
           + u". All "_s + count
           + u" symbols share one consistent style, outline weight, lighting, and viewing angle, and "_s
             u"each is instantly recognizable at small size.\n\n"_s
             u"Lighting, the same for every object: one warm key light from the upper left, a soft "_s
             u"rim of light along the edges that face it, gentle shading toward the lower right, and "_s
             u"only a small soft contact shadow directly beneath each object. Richly detailed "_s
             u"miniature objects with real materials (polished gold, aged bronze, glazed ceramic, "_s
             u"lacquer, glass, fabric), like museum pieces on a shelf, in this world's style. The "_s
             u"attached image shows the finish and lighting to match: match only its lighting, "_s
             u"material detail, and finish. Never copy its objects, and never add the backgrounds "_s
             u"or shelves it shows."_s
             u"\n\n"_s
           + joinedRows(rowLines);
}

QString ArtPromptBuilder::sampleMotif(AppSymbolCategory category)
{
    switch (category) {
    case AppSymbolCategory::Browser:
        return u"a globe with lines of latitude"_s;
    case AppSymbolCategory::Mail:
        return u"a folded letter with a wax seal"_s;
    case AppSymbolCategory::Messages:
        return u"two small folded notes tied with a cord"_s;
    case AppSymbolCategory::Music:
        return u"a small stringed instrument"_s;
    case AppSymbolCategory::Video:
        return u"a film clapperboard"_s;
    case AppSymbolCategory::Photos:
        return u"a small framed picture of hills"_s;
    case AppSymbolCategory::Notes:
        return u"a quill beside a notepad"_s;
    case AppSymbolCategory::Calendar:
        return u"a page-a-day calendar"_s;
    case AppSymbolCategory::Code:
        return u"a scroll with curly braces"_s;
    case AppSymbolCategory::Terminal:
        return u"a small slate tablet with a stylus"_s;
    case AppSymbolCategory::Design:
        return u"a pen nib with two guide handles"_s;
    case AppSymbolCategory::Files:
        return u"a filing drawer"_s;
    case AppSymbolCategory::Settings:
        return u"a small set of tuning keys on a ring"_s;
    case AppSymbolCategory::Store:
        return u"a shopping bag"_s;
    case AppSymbolCategory::Maps:
        return u"a rolled map tied with a cord"_s;
    case AppSymbolCategory::Games:
        return u"a pair of dice"_s;
    case AppSymbolCategory::Assistant:
        return u"a small lantern with a soft glow"_s;
    case AppSymbolCategory::Generic:
        return u"a small window with a title bar"_s;
    }
    return {};
}

std::optional<QString> ArtPromptBuilder::sampleSymbolMotifs(const AppSymbolWorld &world,
                                                            const QStringList &motifs,
                                                            bool afterBackgrounds)
{
    QStringList subjects;
    for (const AppSymbolCategory category : allAppSymbolCategories())
        subjects.append(sampleMotif(category));
    const std::optional<SheetGrid> grid = chooseSheetGrid(subjects.size(),
                                                          DockObjectQuality::defaultPreset());
    if (!grid)
        return std::nullopt;

    QString prompt = symbolSheetPrompt(world, motifs, subjects, grid->count, grid->columns,
                                       grid->rows, u"symbols for kinds of software"_s);
    if (afterBackgrounds) {
        prompt +=
            u"\n\n"_s
            u"Important: the previous sheet painted backgrounds behind the objects. Paint ONLY "_s
            u"each object, small and centered, with wide empty transparent space around it on "_s
            u"every side. Nothing behind or around any object: no square, panel, tile, card, "_s
            u"plate, cloth, wall, curtain, table, ground, glow, or vignette. Transparent between "_s
            u"all cells."_s;
    }
    return prompt;
}

const QStringList &ArtPromptBuilder::standingRules()
{
    static const QStringList rules{
        u"When the scene has more than one person, each is a distinct individual: different "_s
        u"faces, ages, builds, hairstyles, beards, skin tones and expressions as fits the "_s
        u"setting, and different poses and clothing details. One clear main figure; everyone "_s
        u"else visibly different from the main figure and from each other. Prefer fewer, "_s
        u"well-defined people over a crowd of look-alikes."_s,
        u"No brand logos or trademarks anywhere: no logos, brand marks, swooshes, wordmarks, or "_s
        u"recognizable product branding on anything (clothing, shoes, bottles, cans, packaging, "_s
        u"vehicles, devices, signs). Use plain, unbranded designs. Words the prompt explicitly "_s
        u"asks to paint are not branding: paint them as asked."_s,
    };
    return rules;
}

QString ArtPromptBuilder::withStandingRules(const QString &prompt)
{
    // The painters' own prompts may already carry a rule; it is never added twice.
    QString result = prompt;
    for (const QString &rule : standingRules()) {
        if (!result.contains(rule))
            result += u"\n\n"_s + rule;
    }
    return result;
}

} // namespace brivel
