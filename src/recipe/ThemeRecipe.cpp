// SPDX-License-Identifier: MIT
#include "recipe/ThemeRecipe.h"

#include "style/ToolInputDecoding.h"
#include "foundation/Graphemes.h"

#include <QHashFunctions>

namespace brivel {

using namespace Qt::StringLiterals;

namespace {
const QString kName = u"name"_s;
const QString kMood = u"mood"_s;
const QString kPalette = u"palette"_s;
const QString kTypography = u"typography"_s;
const QString kIcons = u"icons"_s;
const QString kGrid = u"grid"_s;
const QString kWidget = u"widget"_s;
const QString kWallpaper = u"wallpaper"_s;
const QString kAmbient = u"ambient"_s;
const QString kArt = u"art"_s;
const QString kDock = u"dock"_s;

// The default's colours are written as the hex texts they are known by; the tests compare the
// encoded default against these texts, so a typo cannot hide as black.
ThemeColor hex(const char *text)
{
    const std::optional<ThemeColor> color = ThemeColor::initHex(QString::fromLatin1(text));
    Q_ASSERT(color);
    return color.value_or(ThemeColor());
}

ThemeFont font(FontFamily family, ThemeFontWeight weight)
{
    ThemeFont font;
    font.family = family;
    font.weight = weight;
    font.sizeScale = 1;
    font.letterCase = LetterCase::AsIs;
    font.tracking = 0;
    return font;
}

ThemeRecipe makeDefaultRecipe()
{
    ThemeRecipe recipe;
    recipe.name = u"Brivel Default"_s;
    recipe.mood = u"Your own wallpaper with clean, legible icons."_s;

    ThemePalette &palette = recipe.palette;
    palette.background = hex("#1C1C1E");
    palette.surface = hex("#2C2C2E99");
    palette.surfaceSecondary = hex("#3A3A3CB3");
    palette.textPrimary = hex("#FFFFFF");
    palette.textSecondary = hex("#EBEBF5");
    palette.accent = hex("#0A84FF");
    palette.selectionFill = hex("#00000047");
    palette.selectionStroke = hex("#FFFFFF66");
    palette.shadow = hex("#000000BF");

    recipe.typography.label = font(FontFamily::SfPro, ThemeFontWeight::Medium);
    recipe.typography.widget = font(FontFamily::SfPro, ThemeFontWeight::Medium);
    recipe.typography.clock = font(FontFamily::SfRounded, ThemeFontWeight::Semibold);

    ThemeIcons &icons = recipe.icons;
    icons.sizeScale = 1;
    icons.backplate = IconBackplate::None;
    icons.plateColor = hex("#FFFFFF33");
    icons.tintMode = IconTintMode::Original;
    icons.tintColors = {};
    icons.shadow = 0;
    icons.labelPlacement = LabelPlacement::Below;

    recipe.grid.density = GridDensity::Regular;
    recipe.grid.alignment = GridAlignment::Right;

    ThemeWidget &widget = recipe.widget;
    widget.material = WidgetMaterial::Glass;
    widget.cornerStyle = WidgetCornerStyle::Rounded;
    widget.borderWidth = 0;
    widget.shadow = 0;
    widget.paddingScale = 1;
    widget.clockFormat = ClockFormat::TwelveHour;
    widget.showDate = true;
    widget.frame = std::nullopt;

    ThemeWallpaper &wallpaper = recipe.wallpaper;
    wallpaper.kind = WallpaperKind::KeepCurrent;
    wallpaper.colors = {hex("#1C1C1E")};
    wallpaper.angle = 0;
    wallpaper.pattern = WallpaperPattern::None;
    wallpaper.patternColor = ThemeColor(1, 1, 1, 1);
    wallpaper.patternScale = 1;
    wallpaper.vignette = 0;
    wallpaper.grain = 0;
    wallpaper.tintColor = ThemeColor(0, 0, 0, 1);
    wallpaper.tintOpacity = 0;

    recipe.ambient.effect = AmbientEffect::None;
    recipe.ambient.intensity = AmbientIntensity::Medium;
    recipe.ambient.colors = {ThemeColor(1, 1, 1, 1)};

    recipe.art = std::nullopt;

    ThemeDock dock;
    dock.shelf = DockShelf::Glass;
    dock.shelfColor = hex("#3A3A3CB3");
    dock.trimColor = hex("#FFFFFF66");
    dock.iconFrame = DockIconFrame::None;
    dock.frameColor = hex("#FFFFFF33");
    dock.indicator = DockIndicator::Dot;
    dock.indicatorColor = hex("#FFFFFF");
    dock.labelFont = font(FontFamily::SfPro, ThemeFontWeight::Medium);
    DockAppIcons appIcons;
    appIcons.style = DockAppIconStyle::Framed;
    appIcons.tint = DockTintEffect::Gold;
    appIcons.tintStrength = 0.45;
    dock.appIcons = appIcons;
    recipe.dock = dock;
    return recipe;
}

template<typename Part>
Part partAt(const QJsonObject &object, const QString &key, const QString &path)
{
    return Part::fromJson(RecipeJson::required(object, key, path), RecipeJson::joined(path, key));
}

template<typename Part>
std::optional<Part> optionalPartAt(const QJsonObject &object, const QString &key,
                                   const QString &path)
{
    if (const std::optional<QJsonValue> value = RecipeJson::optional(object, key))
        return Part::fromJson(*value, RecipeJson::joined(path, key));
    return std::nullopt;
}
} // namespace

const ThemeRecipe &ThemeRecipe::defaultRecipe()
{
    // A function-local static: built once, on first use, and thread-safe by the language.
    static const ThemeRecipe recipe = makeDefaultRecipe();
    return recipe;
}

bool operator==(const ThemeRecipe &a, const ThemeRecipe &b)
{
    // Texts compare by canonical equivalence: a name typed on one system (NFD) and stored on
    // another (NFC) is the same name. Comparing the raw strings first skips normalising in the
    // common case.
    const auto sameText = [](const QString &x, const QString &y) {
        return x == y || nfc(x) == nfc(y);
    };
    return sameText(a.name, b.name) && sameText(a.mood, b.mood) && a.palette == b.palette
           && a.typography == b.typography && a.icons == b.icons && a.grid == b.grid
           && a.widget == b.widget && a.wallpaper == b.wallpaper && a.ambient == b.ambient
           && a.art == b.art && a.dock == b.dock;
}

JSONValue ThemeRecipe::jsonValue() const
{
    return JSONValue::fromQJson(toJson());
}

ThemeRecipe decodeThemeRecipe(const JSONValue &input)
{
    return decodeToolInput<ThemeRecipe>(input);
}

QJsonObject ThemeRecipe::toJson() const
{
    QJsonObject json{{kName, name},
                     {kMood, mood},
                     {kPalette, palette.toJson()},
                     {kTypography, typography.toJson()},
                     {kIcons, icons.toJson()},
                     {kGrid, grid.toJson()},
                     {kWidget, widget.toJson()},
                     {kWallpaper, wallpaper.toJson()},
                     {kAmbient, ambient.toJson()}};
    // An absent part has no key at all; a null would read back the same but is not our form.
    if (art)
        json.insert(kArt, art->toJson());
    if (dock)
        json.insert(kDock, dock->toJson());
    return json;
}

ThemeRecipe ThemeRecipe::fromJson(const QJsonValue &json, const QString &path)
{
    const QJsonObject object = RecipeJson::object(json, path);
    ThemeRecipe recipe;
    recipe.name = RecipeJson::stringAt(object, kName, path);
    recipe.mood = RecipeJson::stringAt(object, kMood, path);
    recipe.palette = partAt<ThemePalette>(object, kPalette, path);
    recipe.typography = partAt<ThemeTypography>(object, kTypography, path);
    recipe.icons = partAt<ThemeIcons>(object, kIcons, path);
    recipe.grid = partAt<ThemeGrid>(object, kGrid, path);
    recipe.widget = partAt<ThemeWidget>(object, kWidget, path);
    recipe.wallpaper = partAt<ThemeWallpaper>(object, kWallpaper, path);
    recipe.ambient = partAt<ThemeAmbient>(object, kAmbient, path);
    recipe.art = optionalPartAt<ThemeArt>(object, kArt, path);
    recipe.dock = optionalPartAt<ThemeDock>(object, kDock, path);
    return recipe;
}

JSONValue ThemeRecipe::schema(const QList<FontFamily> &catalog)
{
    // The limits in the two descriptions are the sanitiser's, written as plain integers.
    const JSONValue::Object properties{
        {kName, JSONValue::Object{{u"type"_s, u"string"_s},
                                  {u"description"_s,
                                   u"Short evocative theme name, at most %1 characters."_s.arg(
                                       nameLength)}}},
        {kMood,
         JSONValue::Object{
             {u"type"_s, u"string"_s},
             {u"description"_s,
              u"One sentence describing the mood, at most %1 characters."_s.arg(moodLength)}}},
        {kPalette, ThemePalette::schema()},
        {kTypography, ThemeTypography::schema(catalog)},
        {kIcons, ThemeIcons::schema()},
        {kGrid, ThemeGrid::schema()},
        {kWidget, ThemeWidget::schema()},
        {kWallpaper, ThemeWallpaper::schema()},
        {kAmbient, ThemeAmbient::schema()},
        {kArt, ThemeArt::schema()},
        {kDock, ThemeDock::schema(catalog)},
    };
    // "dock" is required of the model although stored recipes without one still decode: a new
    // world must come with a Dock design. "art" stays optional.
    const QStringList required{kAmbient, kDock,    kGrid,       kIcons,     kMood,
                               kName,    kPalette, kTypography, kWallpaper, kWidget};
    return JSONValue::objectSchema(properties, required);
}

size_t qHash(const ThemeRecipe &recipe, size_t seed)
{
    // Texts in NFC, as equality compares them, so canonically equal recipes hash alike.
    seed = qHashMulti(seed, nfc(recipe.name), nfc(recipe.mood), recipe.palette, recipe.typography,
                      recipe.icons, recipe.grid, recipe.widget, recipe.wallpaper, recipe.ambient);
    seed = qHashMulti(seed, recipe.art.has_value());
    if (recipe.art)
        seed = qHashMulti(seed, *recipe.art);
    seed = qHashMulti(seed, recipe.dock.has_value());
    if (recipe.dock)
        seed = qHashMulti(seed, *recipe.dock);
    return seed;
}

} // namespace brivel
