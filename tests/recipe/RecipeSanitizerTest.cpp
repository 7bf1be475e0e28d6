// SPDX-License-Identifier: MIT
#include "recipe/RecipeSanitizer.h"

#include "style/FontCatalog.h"
#include "foundation/Luminance.h"
#include "foundation/CanonicalJson.h"
#include "foundation/Graphemes.h"
#include "recipe/RecipeTestValues.h"
#include "recipe/ThemeRecipe.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace brivel {
namespace {

using test::contrast;
using test::hex;
using namespace Qt::StringLiterals;

constexpr double kSanitizerNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kSanitizerInf = std::numeric_limits<double>::infinity();

QSet<FontFamily> systemFamilies()
{
    return FontCatalog::systemOnly().availableSet();
}

ThemeRecipe sanitizedRecipe(const ThemeRecipe &recipe,
                            const QSet<FontFamily> &families = systemFamilies())
{
    return RecipeSanitizer::sanitized(recipe, families);
}

// Every number anywhere in `json`, so a field a sanitiser forgot is still looked at.
void collectNumbers(const QJsonValue &json, QList<double> &numbers)
{
    if (json.isDouble()) {
        numbers.append(json.toDouble());
    } else if (json.isObject()) {
        const QJsonObject object = json.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            collectNumbers(it.value(), numbers);
    } else if (json.isArray()) {
        for (const QJsonValue &element : json.toArray())
            collectNumbers(element, numbers);
    }
}

// A recipe with every number broken and every list and text out of shape.
ThemeRecipe hostileRecipe()
{
    ThemeRecipe recipe = ThemeRecipe::defaultRecipe();
    recipe.name = u"   "_s;
    recipe.mood = QString(300, u'm');
    ThemeTypography &fonts = recipe.typography;
    for (ThemeFont *font : {&fonts.label, &fonts.widget, &fonts.clock}) {
        font->family = FontFamily::Zapfino;
        font->sizeScale = kSanitizerNaN;
        font->tracking = -kSanitizerInf;
    }
    recipe.icons.sizeScale = kSanitizerInf;
    recipe.icons.shadow = kSanitizerNaN;
    recipe.icons.tintMode = IconTintMode::Duotone;
    recipe.icons.tintColors = {};
    recipe.widget.borderWidth = kSanitizerNaN;
    recipe.widget.shadow = -kSanitizerInf;
    recipe.widget.paddingScale = kSanitizerInf;
    recipe.wallpaper.kind = WallpaperKind::Pattern;
    recipe.wallpaper.pattern = WallpaperPattern::None;
    recipe.wallpaper.colors = {};
    recipe.wallpaper.angle = -kSanitizerInf;
    recipe.wallpaper.patternScale = kSanitizerNaN;
    recipe.wallpaper.vignette = kSanitizerInf;
    recipe.wallpaper.grain = kSanitizerNaN;
    recipe.wallpaper.tintOpacity = -kSanitizerInf;
    recipe.ambient.colors = {};
    recipe.palette.background = hex("#FFFFFF80");
    recipe.palette.textPrimary = hex("#FFFFFF");
    recipe.palette.surface = hex("#FFFFFF");
    ThemeArt art;
    art.motifs = QStringList{u"  "_s};
    art.widgetFrame = u"\n"_s;
    art.requiredText = QList<ArtText>{{QString(61, u'x'), u""_s}};
    recipe.art = art;
    recipe.dock->labelFont.sizeScale = kSanitizerInf;
    recipe.dock->labelFont.tracking = kSanitizerNaN;
    recipe.dock->appIcons->tintStrength = kSanitizerNaN;
    return recipe;
}

// --- number and text rules --------------------------------------------------------------------

TEST(RecipeSanitizerTest, NumberRuleClampsAndReplacesNonFinite)
{
    struct Case
    {
        double value;
        double expected;
    };
    // Range 0.5…3, fallback 1.
    const Case cases[] = {{kSanitizerNaN, 1},
                          {kSanitizerInf, 1},
                          {-kSanitizerInf, 1},
                          {0.5, 0.5},
                          {0.2, 0.5},
                          {-7, 0.5},
                          {3, 3},
                          {3.01, 3},
                          {1e300, 3},
                          {2.25, 2.25}};
    for (const Case &c : cases)
        EXPECT_EQ(RecipeSanitizer::numberInRange(c.value, 0.5, 3, 1), c.expected) << c.value;

    // "At or below lo" turns a negative zero into lo itself.
    EXPECT_FALSE(std::signbit(RecipeSanitizer::numberInRange(-0.0, 0, 1, 0.5)));
}

TEST(RecipeSanitizerTest, NameAndMoodAreTrimmedAndCutByGraphemes)
{
    const QString fifty = u"abcdefghij"_s.repeated(5);
    const QString a39 = QString(39, u'a');
    const QString family = u"\U0001F468\u200D\U0001F469\u200D\U0001F467"_s; // one grapheme
    const QString accented = u"e\u0301"_s;                                  // one grapheme
    // One grapheme of ten code units, and one of 2,501.
    const QString marked = u"a"_s + QString(9, QChar(0x0301));
    const QString heavy = u"a"_s + QString(2500, QChar(0x0301));
    struct Case
    {
        QString name;
        QString expected;
    };
    const Case cases[] = {
        {fifty, fifty.left(40)},
        {a39 + family + u"b"_s, a39 + family},
        {a39 + accented + u"b"_s, a39 + accented},
        // Trimmed first, so leading blanks do not cost length.
        {u"   "_s + fifty.left(40) + u" \n"_s, fifty.left(40)},
        {u"\n\t Quiet Harbour \r\n"_s, u"Quiet Harbour"_s},
        {u"      "_s, u"Brivel Default"_s},
        {u""_s, u"Brivel Default"_s},
        {u"\n\n"_s, u"Brivel Default"_s},
        // Regression (issue 14): trimmed again after the cut, which may end on an inner blank.
        {a39 + u" b"_s, a39},
        {u"Brive"_s + QString(34, u'l') + u"\n\nb"_s, u"Brive"_s + QString(34, u'l')},
        // Regression (issue 14): at most 8 code units per character of the limit, cut between
        // characters, whatever a character carries.
        {marked.repeated(40), marked.repeated(32)},
        {u"Quiet "_s + heavy.repeated(40), u"Quiet"_s},
        {heavy.repeated(40), u"Brivel Default"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name.left(60).toStdString());
        ThemeRecipe recipe = ThemeRecipe::defaultRecipe();
        recipe.name = c.name;
        const QString name = sanitizedRecipe(recipe).name;
        EXPECT_EQ(name, c.expected);
        EXPECT_LE(graphemeCount(name), 40);
        EXPECT_LE(name.size(), 320);
        // A sanitised name is left as it is.
        recipe.name = name;
        EXPECT_EQ(sanitizedRecipe(recipe).name, name);
    }

    ThemeRecipe recipe = ThemeRecipe::defaultRecipe();
    recipe.mood = u"   "_s;
    EXPECT_EQ(sanitizedRecipe(recipe).mood, u""_s);
    recipe.mood = u"  "_s + QString(200, u'x');
    EXPECT_EQ(sanitizedRecipe(recipe).mood, QString(140, u'x'));
    recipe.mood = QString(139, u'x') + u" y"_s;
    EXPECT_EQ(sanitizedRecipe(recipe).mood, QString(139, u'x'));
    recipe.mood = heavy.repeated(140);
    EXPECT_EQ(sanitizedRecipe(recipe).mood, u""_s);
    recipe.mood = marked.repeated(140);
    EXPECT_EQ(sanitizedRecipe(recipe).mood, marked.repeated(112));
}

// --- fonts ------------------------------------------------------------------------------------

TEST(RecipeSanitizerTest, FontNumbersComeIntoRange)
{
    const ThemeFont fallback = ThemeRecipe::defaultRecipe().typography.label;
    struct Case
    {
        double sizeScale;
        double expectedSizeScale;
        double tracking;
        double expectedTracking;
    };
    const Case cases[] = {{kSanitizerNaN, 1, 10, 6},
                          {0, 0.75, -5, -1},
                          {2, 1.5, kSanitizerInf, 0},
                          {1.2, 1.2, 2.5, 2.5},
                          {-kSanitizerInf, 1, kSanitizerNaN, 0},
                          {0.75, 0.75, 6, 6}};
    for (const Case &c : cases) {
        ThemeFont font = fallback;
        font.sizeScale = c.sizeScale;
        font.tracking = c.tracking;
        const ThemeFont result = RecipeSanitizer::sanitizeFont(font, fallback, systemFamilies());
        EXPECT_EQ(result.sizeScale, c.expectedSizeScale) << c.sizeScale;
        EXPECT_EQ(result.tracking, c.expectedTracking) << c.tracking;
    }
}

TEST(RecipeSanitizerTest, FontFamilyFallsBackToTheSlotDefaultThenSfPro)
{
    struct Case
    {
        FontFamily family;
        FontFamily fallback;
        QSet<FontFamily> available;
        FontFamily expected;
    };
    const Case cases[] = {
        {FontFamily::Papyrus,
         FontFamily::SfRounded,
         {FontFamily::SfPro, FontFamily::Papyrus},
         FontFamily::Papyrus},
        {FontFamily::Papyrus, FontFamily::SfRounded, systemFamilies(), FontFamily::SfRounded},
        {FontFamily::Papyrus, FontFamily::SfRounded, {FontFamily::SfPro}, FontFamily::SfPro},
        {FontFamily::SfRounded, FontFamily::SfRounded, {}, FontFamily::SfPro},
    };
    for (const Case &c : cases) {
        ThemeFont font;
        font.family = c.family;
        font.weight = ThemeFontWeight::Heavy;
        font.letterCase = LetterCase::Uppercase;
        ThemeFont fallback;
        fallback.family = c.fallback;
        const ThemeFont result = RecipeSanitizer::sanitizeFont(font, fallback, c.available);
        EXPECT_EQ(result.family, c.expected) << displayName(c.family).toStdString();
        EXPECT_EQ(result.weight, ThemeFontWeight::Heavy);
        EXPECT_EQ(result.letterCase, LetterCase::Uppercase);
    }
}

TEST(RecipeSanitizerTest, EachFontSlotFallsBackToItsOwnDefault)
{
    ThemeRecipe recipe = ThemeRecipe::defaultRecipe();
    recipe.typography.label.family = FontFamily::Zapfino;
    recipe.typography.label.weight = ThemeFontWeight::Light;
    recipe.typography.widget.family = FontFamily::Zapfino;
    recipe.typography.clock.family = FontFamily::Zapfino;
    recipe.dock->labelFont.family = FontFamily::Zapfino;

    const ThemeRecipe result = sanitizedRecipe(recipe);
    EXPECT_EQ(result.typography.label.family, FontFamily::SfPro);
    EXPECT_EQ(result.typography.label.weight, ThemeFontWeight::Light);
    EXPECT_EQ(result.typography.widget.family, FontFamily::SfPro);
    EXPECT_EQ(result.typography.clock.family, FontFamily::SfRounded);
    // The Dock's labels fall back like the desktop's labels, not like the clock.
    EXPECT_EQ(result.dock->labelFont.family, FontFamily::SfPro);

    const ThemeRecipe bare = sanitizedRecipe(recipe, {});
    const ThemeTypography &fonts = bare.typography;
    for (const ThemeFont &font : {fonts.label, fonts.widget, fonts.clock, bare.dock->labelFont})
        EXPECT_EQ(font.family, FontFamily::SfPro);
}

// --- icons, widget, wallpaper, ambient --------------------------------------------------------

TEST(RecipeSanitizerTest, IconTintColorsAreCutAndFilledForTheMode)
{
    const ThemeColor accent = hex("#000000");
    const ThemeColor red = hex("#FF0000");
    const ThemeColor green = hex("#00FF00");
    const ThemeColor clear = hex("#00000000");
    struct Case
    {
        IconTintMode mode;
        QList<ThemeColor> colors;
        QList<ThemeColor> expected;
    };
    const Case cases[] = {
        // Half way to white, kept as whole bytes like every colour the sanitiser makes.
        {IconTintMode::Duotone, {}, {accent, hex("#808080")}},
        // Lightening also makes a translucent colour more opaque.
        {IconTintMode::Duotone, {clear}, {clear, hex("#80808080")}},
        {IconTintMode::Monochrome, {}, {accent}},
        {IconTintMode::Monochrome, {red, green, accent}, {red, green}},
        {IconTintMode::Duotone, {red, green, accent, clear}, {red, green}},
        {IconTintMode::Original, {red, green}, {red, green}},
        {IconTintMode::Original, {}, {}},
    };
    const ThemeIcons fallback = ThemeRecipe::defaultRecipe().icons;
    for (const Case &c : cases) {
        ThemeIcons icons = fallback;
        icons.tintMode = c.mode;
        icons.tintColors = c.colors;
        const ThemeIcons result = icons.sanitized(fallback, accent);
        EXPECT_EQ(result.tintColors, c.expected)
            << rawValue(c.mode).toStdString() << " " << c.colors.size();
        EXPECT_EQ(result.tintMode, c.mode);
    }
}

TEST(RecipeSanitizerTest, PartNumbersComeIntoRange)
{
    const ThemeRecipe &standard = ThemeRecipe::defaultRecipe();

    struct IconCase
    {
        double ThemeIcons::*field;
        double value;
        double expected;
    };
    const IconCase iconCases[] = {{&ThemeIcons::sizeScale, 0.1, 0.6},
                                  {&ThemeIcons::sizeScale, 9, 1.6},
                                  {&ThemeIcons::sizeScale, kSanitizerNaN, 1},
                                  {&ThemeIcons::shadow, -1, 0},
                                  {&ThemeIcons::shadow, 1.5, 1},
                                  {&ThemeIcons::shadow, kSanitizerInf, 0}};
    for (const IconCase &c : iconCases) {
        ThemeIcons icons = standard.icons;
        icons.*c.field = c.value;
        EXPECT_EQ(icons.sanitized(standard.icons, ThemeColor()).*c.field, c.expected) << c.value;
    }

    struct WidgetCase
    {
        double ThemeWidget::*field;
        double value;
        double expected;
    };
    const WidgetCase widgetCases[] = {{&ThemeWidget::borderWidth, 5, 4},
                                      {&ThemeWidget::borderWidth, kSanitizerNaN, 0},
                                      {&ThemeWidget::shadow, 2, 1},
                                      {&ThemeWidget::shadow, -kSanitizerInf, 0},
                                      {&ThemeWidget::paddingScale, 0.1, 0.6},
                                      {&ThemeWidget::paddingScale, 2, 1.8},
                                      {&ThemeWidget::paddingScale, kSanitizerInf, 1},
                                      {&ThemeWidget::paddingScale, 1.25, 1.25}};
    for (const WidgetCase &c : widgetCases) {
        ThemeWidget widget = standard.widget;
        widget.*c.field = c.value;
        EXPECT_EQ(widget.sanitized(standard.widget).*c.field, c.expected) << c.value;
    }

    struct WallpaperCase
    {
        double ThemeWallpaper::*field;
        double value;
        double expected;
    };
    const WallpaperCase wallpaperCases[] = {{&ThemeWallpaper::angle, -90, 270},
                                            {&ThemeWallpaper::angle, 725, 5},
                                            {&ThemeWallpaper::angle, 360, 0},
                                            {&ThemeWallpaper::angle, -720, 0},
                                            {&ThemeWallpaper::angle, 359.5, 359.5},
                                            {&ThemeWallpaper::angle, -0.5, 359.5},
                                            {&ThemeWallpaper::angle, kSanitizerInf, 0},
                                            {&ThemeWallpaper::angle, kSanitizerNaN, 0},
                                            {&ThemeWallpaper::patternScale, 0, 0.5},
                                            {&ThemeWallpaper::patternScale, 4, 3},
                                            {&ThemeWallpaper::patternScale, kSanitizerNaN, 1},
                                            {&ThemeWallpaper::vignette, 1.2, 1},
                                            {&ThemeWallpaper::grain, 0.9, 0.6},
                                            {&ThemeWallpaper::grain, -kSanitizerInf, 0},
                                            {&ThemeWallpaper::tintOpacity, 1, 0.8},
                                            {&ThemeWallpaper::tintOpacity, 0.3, 0.3}};
    for (const WallpaperCase &c : wallpaperCases) {
        ThemeWallpaper wallpaper = standard.wallpaper;
        wallpaper.*c.field = c.value;
        const double result = wallpaper.sanitized(standard.wallpaper, ThemeColor()).*c.field;
        EXPECT_EQ(result, c.expected) << c.value;
        EXPECT_FALSE(std::signbit(result)) << c.value;
    }
}

TEST(RecipeSanitizerTest, WallpaperKindAndColorsAreMadeDrawable)
{
    const ThemeWallpaper fallback = ThemeRecipe::defaultRecipe().wallpaper;
    const ThemeColor background = hex("#12345680");
    const QList<ThemeColor> six = {hex("#010101"), hex("#020202"), hex("#030303"),
                                   hex("#040404"), hex("#050505"), hex("#060606")};

    ThemeWallpaper wallpaper = fallback;
    wallpaper.kind = WallpaperKind::Pattern;
    wallpaper.pattern = WallpaperPattern::None;
    wallpaper.colors = {};
    ThemeWallpaper result = wallpaper.sanitized(fallback, background);
    EXPECT_EQ(result.kind, WallpaperKind::Solid);
    EXPECT_EQ(result.pattern, WallpaperPattern::None);
    // The background as given, translucency included.
    EXPECT_EQ(result.colors, QList<ThemeColor>{background});

    wallpaper.pattern = WallpaperPattern::Dots;
    wallpaper.colors = six;
    result = wallpaper.sanitized(fallback, background);
    EXPECT_EQ(result.kind, WallpaperKind::Pattern);
    EXPECT_EQ(result.colors, six.first(4));
}

TEST(RecipeSanitizerTest, AmbientColorsAreCutOrFilled)
{
    const QList<ThemeColor> five = {hex("#010101"), hex("#020202"), hex("#030303"), hex("#040404"),
                                    hex("#050505")};
    EXPECT_EQ(ThemeAmbient::sanitizedColors(five), five.first(3));
    EXPECT_EQ(ThemeAmbient::sanitizedColors({}), QList<ThemeColor>{ThemeColor(1, 1, 1, 1)});
    EXPECT_EQ(ThemeAmbient::sanitizedColors(five.first(2)), five.first(2));

    ThemeRecipe recipe = ThemeRecipe::defaultRecipe();
    recipe.ambient = {AmbientEffect::Fireflies, AmbientIntensity::High, five};
    const ThemeAmbient result = sanitizedRecipe(recipe).ambient;
    EXPECT_EQ(result.effect, AmbientEffect::Fireflies);
    EXPECT_EQ(result.intensity, AmbientIntensity::High);
    EXPECT_EQ(result.colors, five.first(3));
}

// --- art direction ----------------------------------------------------------------------------

TEST(RecipeSanitizerTest, ArtTextsFallBackAndListsAreCleaned)
{
    ThemeArt art;
    art.subject = u"  "_s;
    art.setting = u"\n"_s;
    art.style = u"  "_s + QString(200, u's');
    art.focalPlacement = ArtFocalPlacement::Top;
    art.motifs = QStringList{u"Lantern"_s, u"moon"_s,  u"lantern"_s, u"  "_s,   u"fox"_s, u"owl"_s,
                             u"pine"_s,    u"river"_s, u"kite"_s,    u"bell"_s, u"reed"_s};
    art.widgetFrame = u"   "_s;
    art.requiredText = QList<ArtText>{{u" OPEN "_s, u"  "_s}, {QString(61, u'x'), u"sign"_s}};

    const ThemeArt result = art.sanitized();
    EXPECT_EQ(result.subject, u"a calm landscape"_s);
    EXPECT_EQ(result.setting, u"open space"_s);
    EXPECT_EQ(result.timeOfDay, u"day"_s);
    EXPECT_EQ(result.weather, u"clear"_s);
    EXPECT_EQ(result.medium, u"digital painting"_s);
    EXPECT_EQ(result.style, QString(160, u's'));
    EXPECT_EQ(result.iconStyle, u"simple, consistent icons in the same palette"_s);
    EXPECT_EQ(result.focalPlacement, ArtFocalPlacement::Top);
    // The case repeat and the blank entry are dropped; the first spelling is kept.
    EXPECT_EQ(result.motifs, (QStringList{u"Lantern"_s, u"moon"_s, u"fox"_s, u"owl"_s, u"pine"_s,
                                          u"river"_s, u"kite"_s, u"bell"_s}));
    EXPECT_FALSE(result.widgetFrame.has_value());
    EXPECT_EQ(result.requiredText, (QList<ArtText>{{u"OPEN"_s, u"in the scene"_s}}));

    art.widgetFrame = u"  carved driftwood  "_s;
    art.motifs.reset();
    art.requiredText = QList<ArtText>{};
    const ThemeArt second = art.sanitized();
    EXPECT_EQ(second.widgetFrame, u"carved driftwood"_s);
    EXPECT_FALSE(second.motifs.has_value());
    EXPECT_FALSE(second.requiredText.has_value());

    // Regression (issue 14): each text is held to 8 code units per character of its limit too.
    const QString marked = u"a"_s + QString(9, QChar(0x0301)); // one character, ten code units
    art.style = marked.repeated(160);
    art.motifs = QStringList{marked.repeated(60)};
    art.requiredText = QList<ArtText>{{marked.repeated(60), u"sign"_s},
                                      {u"OPEN"_s, marked.repeated(120)}};
    const ThemeArt heavy = art.sanitized();
    EXPECT_EQ(heavy.style, marked.repeated(128));
    EXPECT_EQ(heavy.motifs, QStringList{marked.repeated(48)});
    // A quoted text is dropped rather than cut, as when it has too many characters.
    EXPECT_EQ(heavy.requiredText, (QList<ArtText>{{u"OPEN"_s, marked.repeated(96)}}));
}

// --- dock and optional parts ------------------------------------------------------------------

TEST(RecipeSanitizerTest, DockTintStrengthAndOptionalParts)
{
    struct Case
    {
        double value;
        double expected;
    };
    const Case cases[] = {
        {1, 0.8},  {kSanitizerNaN, 0.45}, {-kSanitizerInf, 0.45}, {0.2, 0.2}, {0.1, 0.2},
        {0.6, 0.6}};
    for (const Case &c : cases) {
        ThemeRecipe recipe = ThemeRecipe::defaultRecipe();
        recipe.dock->appIcons->tintStrength = c.value;
        recipe.dock->appIcons->style = DockAppIconStyle::Tinted;
        const ThemeDock dock = *sanitizedRecipe(recipe).dock;
        EXPECT_EQ(dock.appIcons->tintStrength, c.expected) << c.value;
        EXPECT_EQ(dock.appIcons->style, DockAppIconStyle::Tinted);
    }

    ThemeRecipe recipe = ThemeRecipe::defaultRecipe();
    recipe.dock->appIcons.reset();
    EXPECT_FALSE(sanitizedRecipe(recipe).dock->appIcons.has_value());

    recipe.dock.reset();
    recipe.art.reset();
    const ThemeRecipe result = sanitizedRecipe(recipe);
    EXPECT_FALSE(result.dock.has_value());
    EXPECT_FALSE(result.art.has_value());
}

// --- palette ----------------------------------------------------------------------------------

TEST(RecipeSanitizerTest, WhiteTextOnWhiteIsMixedTowardBlack)
{
    ThemeRecipe recipe = ThemeRecipe::defaultRecipe();
    ASSERT_EQ(recipe.wallpaper.kind, WallpaperKind::KeepCurrent);
    recipe.palette.background = hex("#FFFFFF");
    recipe.palette.textPrimary = hex("#FFFFFF");
    recipe.palette.textSecondary = hex("#FFFFFF");

    const ThemePalette palette = sanitizedRecipe(recipe).palette;
    // 50 % toward black (#808080) reads at 3.9:1 on white; 55 % (#737373) is the first at 4.5:1.
    EXPECT_EQ(palette.textPrimary.hexString(), u"#737373"_s);
    EXPECT_EQ(palette.textSecondary.hexString(), u"#737373"_s);
    EXPECT_GE(contrast(palette.textPrimary, hex("#FFFFFF")), 4.5);
    EXPECT_EQ(palette.background, hex("#FFFFFF"));
}

TEST(RecipeSanitizerTest, BackdropIsTheWallpaperUnlessItKeepsTheUsersOwn)
{
    struct Case
    {
        WallpaperKind kind;
        bool textChanges;
    };
    // Palette background black, wallpaper white, text white: readable only on the palette's colour.
    const Case cases[] = {{WallpaperKind::KeepCurrent, false},
                          {WallpaperKind::Solid, true},
                          {WallpaperKind::LinearGradient, true}};
    for (const Case &c : cases) {
        ThemeRecipe recipe = ThemeRecipe::defaultRecipe();
        recipe.palette.background = hex("#000000");
        recipe.palette.textPrimary = hex("#FFFFFF");
        recipe.wallpaper.kind = c.kind;
        recipe.wallpaper.colors = {hex("#FFFFFF"), hex("#FFFFFF")};
        const ThemePalette palette = sanitizedRecipe(recipe).palette;
        EXPECT_EQ(palette.textPrimary != hex("#FFFFFF"), c.textChanges)
            << rawValue(c.kind).toStdString();
        EXPECT_EQ(palette.background, hex("#000000"));
    }

    // The backdrop is read off the sanitised wallpaper: an empty colour list has become the
    // (white) background, so black text stays as it is.
    ThemeRecipe recipe = ThemeRecipe::defaultRecipe();
    recipe.palette.background = hex("#FFFFFF");
    recipe.palette.textPrimary = hex("#000000");
    recipe.wallpaper.kind = WallpaperKind::Solid;
    recipe.wallpaper.colors = {};
    EXPECT_EQ(sanitizedRecipe(recipe).palette.textPrimary, hex("#000000"));
}

TEST(RecipeSanitizerTest, SurfaceIsPulledTowardTheBackdropUntilTextReads)
{
    const ThemeColor black = hex("#000000");
    const ThemeColor white = hex("#FFFFFF");
    struct Case
    {
        ThemeColor surface;
        ThemeColor expected;
    };
    const Case cases[] = {
        // White text: #FFFFFF panels reach 4.5:1 only at 60 % toward black (50 % gives 3.98:1).
        {white, ThemeColor(0.4, 0.4, 0.4, 1)},
        // Half-transparent white shows as mid grey; 10 % toward black (0.9, kept as the whole
        // byte 0xE6) is enough, alpha kept.
        {hex("#FFFFFF80"), hex("#E6E6E680")},
        // Already readable: kept exactly.
        {hex("#2C2C2E99"), hex("#2C2C2E99")},
    };
    for (const Case &c : cases) {
        ThemePalette palette = ThemeRecipe::defaultRecipe().palette;
        palette.textPrimary = white;
        palette.surface = c.surface;
        const ThemeColor surface = palette.withContrast(black).surface;
        EXPECT_NEAR(surface.red(), c.expected.red(), 1e-9) << c.surface.hexString().toStdString();
        EXPECT_NEAR(surface.green(), c.expected.green(), 1e-9);
        EXPECT_NEAR(surface.blue(), c.expected.blue(), 1e-9);
        EXPECT_EQ(surface.alpha(), c.expected.alpha());
        const ThemeColor panel = surface.composited(black);
        EXPECT_GE(contrast(white.composited(panel), panel), 4.5);
    }
}

TEST(RecipeSanitizerTest, TranslucentBackgroundComesBackOpaque)
{
    ThemeRecipe recipe = ThemeRecipe::defaultRecipe();
    recipe.palette.background = hex("#1C1C1E80");
    const ThemePalette palette = sanitizedRecipe(recipe).palette;
    EXPECT_EQ(palette.background, hex("#0E0E0F"));
    EXPECT_EQ(palette.background.alpha(), 1.0);
    // Nothing else needed changing.
    ThemePalette expected = recipe.palette;
    expected.background = palette.background;
    EXPECT_EQ(palette, expected);
}

// --- whole recipe -----------------------------------------------------------------------------

TEST(RecipeSanitizerTest, DefaultRecipeIsAlreadyInRange)
{
    EXPECT_EQ(sanitizedRecipe(ThemeRecipe::defaultRecipe()), ThemeRecipe::defaultRecipe());
}

TEST(RecipeSanitizerTest, NonFiniteNumbersNeverSurvive)
{
    const ThemeRecipe hostile = hostileRecipe();
    QList<double> before;
    collectNumbers(hostile.toJson(), before);
    const auto nonFinite = [](double n) { return !std::isfinite(n); };
    ASSERT_TRUE(std::any_of(before.cbegin(), before.cend(), nonFinite));

    const ThemeRecipe result = sanitizedRecipe(hostile);
    QList<double> after;
    collectNumbers(result.toJson(), after);
    ASSERT_EQ(after.size(), before.size());
    for (double number : after)
        EXPECT_TRUE(std::isfinite(number));

    // Lists a part needs are filled, texts fall back, fonts can be drawn.
    EXPECT_EQ(result.name, u"Brivel Default"_s);
    EXPECT_EQ(result.icons.tintColors.size(), 2);
    EXPECT_EQ(result.wallpaper.kind, WallpaperKind::Solid);
    EXPECT_EQ(result.wallpaper.colors.size(), 1);
    EXPECT_EQ(result.ambient.colors.size(), 1);
    EXPECT_EQ(result.typography.clock.family, FontFamily::SfRounded);
    ASSERT_TRUE(result.art.has_value());
    EXPECT_FALSE(result.art->motifs.has_value());
    EXPECT_FALSE(result.art->widgetFrame.has_value());
    EXPECT_FALSE(result.art->requiredText.has_value());
    EXPECT_EQ(result.palette.background.alpha(), 1.0);
}

TEST(RecipeSanitizerTest, SanitisingTwiceChangesNothingMore)
{
    ThemeRecipe light = ThemeRecipe::defaultRecipe();
    light.palette.background = hex("#F4F1EA");
    light.palette.textPrimary = hex("#FFFFFF");
    light.palette.surface = hex("#FFFFFFCC");
    light.wallpaper.kind = WallpaperKind::RadialGradient;
    light.wallpaper.colors = {hex("#FFFFFF"), hex("#EEDDCC80"), hex("#DDEEFF")};
    light.wallpaper.angle = -90;
    light.icons.tintMode = IconTintMode::Monochrome;

    for (const ThemeRecipe &recipe : {hostileRecipe(), light}) {
        const ThemeRecipe once = sanitizedRecipe(recipe);
        EXPECT_EQ(sanitizedRecipe(once), once);
    }
}

// Regression (issue 14): the colours the sanitiser made (a flattened background, a pulled panel,
// a derived tint) could not be written as hex, so a saved and reloaded world differed from the
// one saved and every history saw a change.
TEST(RecipeSanitizerTest, SanitisedRecipeIsTheRecipeItsJsonReadsBackAs)
{
    ThemeRecipe light = ThemeRecipe::defaultRecipe();
    light.palette.background = hex("#F4F1EA");
    light.palette.textPrimary = hex("#FFFFFF");
    light.palette.textSecondary = hex("#EEEEEE");
    light.palette.surface = hex("#FFFFFFCC");
    light.wallpaper.kind = WallpaperKind::RadialGradient;
    light.wallpaper.colors = {hex("#FFFFFF"), hex("#EEDDCC80"), hex("#DDEEFF")};
    light.icons.tintMode = IconTintMode::Duotone;
    light.icons.tintColors = {hex("#1C1C1E")};

    ThemeRecipe translucent = ThemeRecipe::defaultRecipe();
    translucent.palette.background = hex("#1C1C1E80");
    translucent.palette.surface = hex("#FFFFFF80");
    translucent.palette.textPrimary = hex("#FFFFFF");
    translucent.wallpaper.kind = WallpaperKind::KeepCurrent;

    struct Case
    {
        const char *name;
        ThemeRecipe recipe;
    };
    const Case cases[] = {{"light", light},
                          {"translucent", translucent},
                          {"hostile", hostileRecipe()},
                          {"default", ThemeRecipe::defaultRecipe()}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const ThemeRecipe saved = sanitizedRecipe(c.recipe);
        const QByteArray text = QJsonDocument(saved.toJson()).toJson(QJsonDocument::Compact);
        const ThemeRecipe loaded = ThemeRecipe::fromJson(QJsonDocument::fromJson(text).object());
        EXPECT_EQ(loaded, saved);
        EXPECT_EQ(loaded.palette, saved.palette);
        EXPECT_EQ(loaded.icons.tintColors, saved.icons.tintColors);
        EXPECT_EQ(qHash(loaded), qHash(saved));
        EXPECT_EQ(canonicalJson(loaded.toJson()), canonicalJson(saved.toJson()));
    }
    // The cases do make colours: the light palette's text is adjusted, the translucent
    // background flattened and the panel on it pulled toward it.
    EXPECT_NE(sanitizedRecipe(light).palette.textPrimary, light.palette.textPrimary);
    EXPECT_NE(sanitizedRecipe(translucent).palette.background, translucent.palette.background);
    EXPECT_NE(sanitizedRecipe(translucent).palette.surface, translucent.palette.surface);
}

} // namespace
} // namespace brivel
