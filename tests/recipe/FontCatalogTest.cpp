// SPDX-License-Identifier: MIT
#include "style/FontCatalog.h"
#include "style/FontFamily.h"
#include "recipe/ThemeTypography.h"

#include <QFontDatabase>
#include <QFontInfo>

#include <gtest/gtest.h>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace brivel {
namespace {

QStringList names(const QList<FontFamily> &families)
{
    QStringList result;
    for (const FontFamily family : families)
        result.append(displayName(family));
    return result;
}

QStringList ownNames()
{
    return names(allFontFamilies());
}

QStringList substituteFaces()
{
    QStringList faces;
    for (const FontSubstitute &substitute : FontCatalog::substitutes())
        faces.append(substitute.face);
    return faces;
}

// The family the font system really draws a font with, without a " [foundry]" suffix.
QString drawnFamily(const QFont &font)
{
    return FontCatalog::installedFamilyName(QFontInfo(font).family());
}

TEST(FontFamily, IsNamedByItsExactFamilyName)
{
    EXPECT_EQ(ownNames(), (QStringList{u"SF Pro"_s,
                                       u"SF Rounded"_s,
                                       u"SF Mono"_s,
                                       u"New York"_s,
                                       u"Avenir Next"_s,
                                       u"Futura"_s,
                                       u"Didot"_s,
                                       u"Baskerville"_s,
                                       u"Georgia"_s,
                                       u"Menlo"_s,
                                       u"American Typewriter"_s,
                                       u"Chalkboard SE"_s,
                                       u"Marker Felt"_s,
                                       u"Copperplate"_s,
                                       u"Optima"_s,
                                       u"Gill Sans"_s,
                                       u"Hoefler Text"_s,
                                       u"Snell Roundhand"_s,
                                       u"Papyrus"_s,
                                       u"Zapfino"_s}));
    for (const FontFamily family : allFontFamilies())
        EXPECT_EQ(fontFamilyNamed(displayName(family)), family);

    for (const QString &text :
         {u"Avenir next"_s, u"chalkboardSE"_s, u"SF Pro "_s, u"SFPro"_s, u"sfPro"_s, u""_s}) {
        SCOPED_TRACE(text.toStdString());
        EXPECT_EQ(fontFamilyNamed(text), std::nullopt);
    }

    EXPECT_EQ(qHash(FontFamily::MarkerFelt, 3), qHash(u"Marker Felt"_s, 3));
    EXPECT_EQ(names(FontCatalog::systemFamilies()),
              (QStringList{u"SF Pro"_s, u"SF Rounded"_s, u"SF Mono"_s, u"New York"_s}));
}

TEST(FontCatalog, SubstitutesCoverEveryFamilyOnce)
{
    QList<FontFamily> covered;
    for (const FontSubstitute &substitute : FontCatalog::substitutes()) {
        covered.append(substitute.family);
        EXPECT_FALSE(substitute.face.isEmpty());
        EXPECT_TRUE(substitute.package.startsWith(u"fonts-"_s));
    }
    EXPECT_EQ(covered, allFontFamilies());
}

struct AvailableCase
{
    const char *name;
    QStringList installed;
    QStringList available;
};

TEST(FontCatalog, OffersTheSystemFamiliesAndWhatIsInstalled)
{
    QStringList nineteen = ownNames();
    nineteen.removeAll(u"Papyrus"_s);
    QStringList reversed = ownNames();
    std::reverse(reversed.begin(), reversed.end());

    const AvailableCase cases[] = {
        {"nothing installed", {}, {u"SF Pro"_s, u"SF Rounded"_s, u"SF Mono"_s, u"New York"_s}},
        {"every own name", ownNames(), ownNames()},
        {"in any order", reversed, ownNames()},
        {"no Papyrus", nineteen, nineteen},
        {"every substitute", substituteFaces(), ownNames()},
        {"names match exactly",
         {u"Avenir next"_s, u"futura"_s, u"lato"_s, u"Gill Sans "_s, u"Z003 [urw]"_s},
         {u"SF Pro"_s, u"SF Rounded"_s, u"SF Mono"_s, u"New York"_s}},
        {"own name and substitute mixed",
         {u"Georgia"_s, u"Klaudia"_s, u"DejaVu Sans"_s, u"Unrelated"_s},
         {u"SF Pro"_s, u"SF Rounded"_s, u"SF Mono"_s, u"New York"_s, u"Georgia"_s, u"Papyrus"_s}},
    };
    for (const AvailableCase &c : cases) {
        SCOPED_TRACE(c.name);
        const FontCatalog catalog = FontCatalog::fromInstalledFamilies(c.installed);
        EXPECT_EQ(names(catalog.available), c.available);
        for (const FontFamily family : allFontFamilies())
            EXPECT_EQ(catalog.offers(family), c.available.contains(displayName(family)));
    }

    EXPECT_EQ(FontCatalog::fromInstalledFamilies({}), FontCatalog::systemOnly());
}

TEST(FontCatalog, DrawsAFamilyWithItsOwnFontBeforeTheSubstitute)
{
    const FontCatalog catalog = FontCatalog::fromInstalledFamilies(
        {u"Georgia"_s, u"Charis SIL"_s, u"Klaudia"_s, u"Quicksand"_s, u"Menlo"_s});
    EXPECT_EQ(catalog.faces, (QHash<FontFamily, QString>{{FontFamily::Georgia, u"Georgia"_s},
                                                         {FontFamily::Papyrus, u"Klaudia"_s},
                                                         {FontFamily::SfRounded, u"Quicksand"_s},
                                                         {FontFamily::Menlo, u"Menlo"_s}}));
    EXPECT_EQ(catalog.availableSet(),
              (QSet<FontFamily>{FontFamily::SfPro, FontFamily::SfRounded, FontFamily::SfMono,
                                FontFamily::NewYork, FontFamily::Georgia, FontFamily::Menlo,
                                FontFamily::Papyrus}));
}

TEST(FontCatalog, InstalledFamilyNamesLoseTheFoundry)
{
    EXPECT_EQ(FontCatalog::installedFamilyName(u"Z003 [urw]"_s), u"Z003"_s);
    EXPECT_EQ(FontCatalog::installedFamilyName(u"Nimbus Sans [URW ]"_s), u"Nimbus Sans"_s);
    EXPECT_EQ(FontCatalog::installedFamilyName(u"Gillius ADF"_s), u"Gillius ADF"_s);
    EXPECT_EQ(FontCatalog::installedFamilyName(u"[Bracketed] Sans"_s), u"[Bracketed] Sans"_s);
}

// The catalog of this machine never claims what it cannot draw: every family it offers is drawn
// by its own face, not by the font system's fallback.
TEST(FontCatalog, ThisMachineDrawsEveryFamilyItOffers)
{
    const FontCatalog catalog = FontCatalog::installed();
    EXPECT_EQ(catalog.available, allFontFamilies())
        << "scripts/setup installs a look-alike of every family; offered here: "
        << names(catalog.available).join(u", "_s).toStdString();
    EXPECT_GT(catalog.available.size(), 4);

    for (const FontFamily family : catalog.available) {
        SCOPED_TRACE(displayName(family).toStdString());
        const QFont font = catalog.font(family, QFont::Normal, 14);
        if (const auto face = catalog.faces.constFind(family); face != catalog.faces.cend()) {
            EXPECT_EQ(drawnFamily(font), *face);
        }
    }
}

struct LookupCase
{
    const char *name;
    FontCatalog catalog;
    FontFamily family;
    QString expectedFamily; // as the font names it
};

TEST(FontCatalog, FallsBackToTheDesktopFontForWhatItDoesNotOffer)
{
    const QString desktop = QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    const QString fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont).family();
    const FontCatalog full = FontCatalog::fromInstalledFamilies(substituteFaces());
    const FontCatalog listOnly{{FontFamily::SfPro, FontFamily::SfRounded, FontFamily::SfMono,
                                FontFamily::NewYork, FontFamily::Optima},
                               {}};

    const LookupCase cases[] = {
        {"SF Pro", full, FontFamily::SfPro, desktop},
        {"SF Mono", full, FontFamily::SfMono, fixed},
        {"New York", full, FontFamily::NewYork, u"serif"_s},
        {"SF Rounded with a rounded face", full, FontFamily::SfRounded, u"Quicksand"_s},
        {"SF Rounded without one", FontCatalog::systemOnly(), FontFamily::SfRounded, desktop},
        {"named family", full, FontFamily::Georgia, u"Charis SIL"_s},
        {"named family not offered", FontCatalog::systemOnly(), FontFamily::Papyrus, desktop},
        {"monospaced family not offered", FontCatalog::systemOnly(), FontFamily::Menlo, desktop},
        {"offered without a recorded face", listOnly, FontFamily::Optima, u"Optima"_s},
    };
    for (const LookupCase &c : cases) {
        SCOPED_TRACE(c.name);
        const QFont font = c.catalog.font(c.family, QFont::DemiBold, 15.5);
        EXPECT_EQ(font.family(), c.expectedFamily);
        EXPECT_EQ(font.weight(), QFont::DemiBold);
        EXPECT_EQ(font.pointSizeF(), 15.5);
    }

    // The desktop's serif really is another design than its sans.
    const QFont serif = full.font(FontFamily::NewYork, QFont::Normal, 12);
    EXPECT_NE(drawnFamily(serif), drawnFamily(full.font(FontFamily::SfPro, QFont::Normal, 12)));
}

TEST(ThemeFontFont, ScalesTheSizeAndKeepsTheWeight)
{
    QStringList installed = ownNames();
    installed.removeAll(u"Papyrus"_s);
    const FontCatalog withoutPapyrus = FontCatalog::fromInstalledFamilies(installed);
    ASSERT_FALSE(withoutPapyrus.offers(FontFamily::Papyrus));

    const ThemeFont mono{FontFamily::SfMono, ThemeFontWeight::Bold, 1.5, LetterCase::Uppercase, 3};
    const QFont monoFont = mono.font(12, withoutPapyrus);
    EXPECT_EQ(monoFont.pointSizeF(), 18);
    EXPECT_EQ(monoFont.weight(), QFont::Bold);
    EXPECT_TRUE(QFontInfo(monoFont).fixedPitch());
    // Letter case and tracking are the drawing code's business, not the font's.
    EXPECT_EQ(monoFont.capitalization(), QFont::MixedCase);
    EXPECT_EQ(monoFont.letterSpacing(), 0);

    const ThemeFont papyrus{FontFamily::Papyrus, ThemeFontWeight::Heavy, 0.75, LetterCase::AsIs, 0};
    const QFont papyrusFont = papyrus.font(16, withoutPapyrus);
    EXPECT_EQ(papyrusFont.family(), QFontDatabase::systemFont(QFontDatabase::GeneralFont).family());
    EXPECT_EQ(papyrusFont.pointSizeF(), 12);
    EXPECT_EQ(papyrusFont.weight(), QFont::ExtraBold);

    const std::pair<ThemeFontWeight, QFont::Weight> weights[] = {
        {ThemeFontWeight::Light, QFont::Light},   {ThemeFontWeight::Regular, QFont::Normal},
        {ThemeFontWeight::Medium, QFont::Medium}, {ThemeFontWeight::Semibold, QFont::DemiBold},
        {ThemeFontWeight::Bold, QFont::Bold},     {ThemeFontWeight::Heavy, QFont::ExtraBold},
    };
    for (const auto &[weight, expected] : weights)
        EXPECT_EQ(fontWeight(weight), expected) << rawValue(weight).toStdString();
}

} // namespace
} // namespace brivel
