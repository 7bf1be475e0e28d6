// SPDX-License-Identifier: MIT
#include "ai/PromptScrubber.h"

#include <gtest/gtest.h>

#include <ostream>

namespace brivel {
namespace {

struct ScrubCase
{
    const char *name;
    const char *text;
    const char *want;
    QStringList removed;
};

void PrintTo(const ScrubCase &c, std::ostream *out)
{
    *out << c.name;
}

class ScrubText : public ::testing::TestWithParam<ScrubCase>
{};

TEST_P(ScrubText, RewritesNamedLooks)
{
    const ScrubCase &c = GetParam();
    const PromptScrubber::Scrubbed result = PromptScrubber::scrub(QString::fromUtf8(c.text));
    EXPECT_EQ(result.text, QString::fromUtf8(c.want));
    EXPECT_EQ(result.removed, c.removed);
}

const QString pokemonTerm = QStringLiteral("pok\u00e9mon");

INSTANTIATE_TEST_SUITE_P(
    Texts, ScrubText,
    ::testing::Values(
        ScrubCase{"phrase_and_three_words",
                  "a castle in the style of Studio Ghibli films at dusk",
                  "a castle in an original style at dusk",
                  {QStringLiteral("in the style of studio ghibli films")}},
        ScrubCase{"phrase_at_the_end",
                  "painted in the style of ",
                  "painted in an original style",
                  {QStringLiteral("in the style of ")}},
        // Runs of spaces make no empty words; punctuation stays with its word.
        ScrubCase{"spaced_words_and_punctuation",
                  "In The Manner Of  old   films, rainy night",
                  "in an original style night",
                  {QStringLiteral("in the manner of  old   films, rainy")}},
        ScrubCase{"phrase_inside_a_word",
                  "a lifestyle of ease and calm here",
                  "a lifein an original style here",
                  {QStringLiteral("style of ease and calm")}},
        // The replacement followed by " of" forms a new phrase; it is scrubbed too, and ends.
        ScrubCase{"replacement_forms_a_new_phrase",
                  "style of a b c of d",
                  "in an original in an original style",
                  {QStringLiteral("style of a b c"), QStringLiteral("style of d")}},
        ScrubCase{"hyphen_is_a_word_edge",
                  "Pixar and pixar-like",
                  "warm 3D animated and warm 3D animated-like",
                  {QStringLiteral("pixar"), QStringLiteral("pixar")}},
        ScrubCase{"letters_keep_a_word_whole", "Marvelous", "Marvelous", {}},
        ScrubCase{"whole_word_at_the_start",
                  "Marvel heroes",
                  "comic book heroes",
                  {QStringLiteral("marvel")}},
        ScrubCase{"digits_are_word_edges",
                  "LEGO-style 3lego",
                  "toy building brick-style 3toy building brick",
                  {QStringLiteral("lego"), QStringLiteral("lego")}},
        ScrubCase{"longer_term_first",
                  "the Simpsons",
                  "bright cartoon sitcom",
                  {QStringLiteral("the simpsons")}},
        ScrubCase{"shorter_term_alone",
                  "Simpsons",
                  "bright cartoon sitcom",
                  {QStringLiteral("simpsons")}},
        ScrubCase{"super_mario_before_mario",
                  "Super Mario and Mario",
                  "retro platformer and retro platformer",
                  {QStringLiteral("super mario"), QStringLiteral("mario")}},
        ScrubCase{"accents_ignored", "POK\u00c9MON", "cute creature", {pokemonTerm}},
        ScrubCase{"unaccented_spelling", "Pokemon cards", "cute creature cards", {pokemonTerm}},
        ScrubCase{"decomposed_accent", "Poke\u0301mon", "cute creature", {pokemonTerm}},
        // An accented letter written as letter + combining mark is still a letter at the edge.
        ScrubCase{"decomposed_letter_before", "e\u0301lego", "e\u0301lego", {}},
        ScrubCase{"accent_on_the_term", "Legó", "toy building brick", {QStringLiteral("lego")}},
        ScrubCase{"accented_letter_after", "Legoé", "Legoé", {}},
        // The phrase step ignores case only: an accent keeps the phrase from matching.
        ScrubCase{"phrase_is_accent_sensitive", "styl\u00e9 of clouds", "styl\u00e9 of clouds", {}},
        ScrubCase{"phrase_then_term",
                  "Disney castle in the style of old prints",
                  "classic storybook animated castle in an original style",
                  {QStringLiteral("in the style of old prints"), QStringLiteral("disney")}},
        ScrubCase{"nothing_to_scrub", "a quiet harbour at dawn", "a quiet harbour at dawn", {}},
        ScrubCase{"empty", "", "", {}}),
    [](const auto &info) { return std::string(info.param.name); });

// A long pasted wish is scrubbed whole, with the same results as a short one, however many
// occurrences it holds.
TEST(ScrubLongText, EveryOccurrenceOfAVeryLongWish)
{
    const QString legos = QStringLiteral("legos ").repeated(4000);
    const PromptScrubber::Scrubbed kept = PromptScrubber::scrub(legos + QStringLiteral("lego"));
    EXPECT_EQ(kept.text, legos + QStringLiteral("toy building brick"));
    EXPECT_EQ(kept.removed, QStringList{QStringLiteral("lego")});

    const PromptScrubber::Scrubbed names = PromptScrubber::scrub(
        QStringLiteral("Lego-Pok\u00e9mon ").repeated(1500));
    EXPECT_EQ(names.text, QStringLiteral("toy building brick-cute creature ").repeated(1500));
    QStringList namesRemoved;
    for (int i = 0; i < 1500; ++i)
        namesRemoved << pokemonTerm;
    for (int i = 0; i < 1500; ++i)
        namesRemoved << QStringLiteral("lego");
    EXPECT_EQ(names.removed, namesRemoved);

    const PromptScrubber::Scrubbed phrases = PromptScrubber::scrub(
        QStringLiteral("style of a b c ").repeated(1600));
    EXPECT_EQ(phrases.text, QStringLiteral("in an original style ").repeated(1600));
    QStringList phrasesRemoved;
    for (int i = 0; i < 1600; ++i)
        phrasesRemoved << QStringLiteral("style of a b c");
    EXPECT_EQ(phrases.removed, phrasesRemoved);
}

ThemeArt artWith(const QString &subject)
{
    ThemeArt art;
    art.subject = subject;
    art.setting = QStringLiteral("a Hogwarts courtyard");
    art.timeOfDay = QStringLiteral("night");
    art.weather = QStringLiteral("clear");
    art.medium = QStringLiteral("gouache");
    art.style = QStringLiteral("soft light");
    art.focalPlacement = ArtFocalPlacement::Left;
    art.iconStyle = QStringLiteral("Minecraft blocks");
    return art;
}

TEST(ScrubArt, RewritesEveryTextAndReportsSortedTermsOnce)
{
    ThemeArt art = artWith(QStringLiteral("Totoro under a tree"));
    art.motifs = QStringList{QStringLiteral("lanterns"), QStringLiteral("totoro")};
    art.widgetFrame = QStringLiteral("Starbucks cup rim");

    const PromptScrubber::ScrubbedArt result = PromptScrubber::scrubArt(art);

    EXPECT_EQ(result.art.subject, QStringLiteral("a friendly forest spirit under a tree"));
    EXPECT_EQ(result.art.setting, QStringLiteral("a a wizarding school castle courtyard"));
    EXPECT_EQ(result.art.iconStyle, QStringLiteral("blocky voxel blocks"));
    EXPECT_EQ(result.art.motifs, (QStringList{QStringLiteral("lanterns"),
                                              QStringLiteral("a friendly forest spirit")}));
    EXPECT_EQ(result.art.widgetFrame, QStringLiteral("coffee shop cup rim"));
    EXPECT_EQ(result.art.focalPlacement, ArtFocalPlacement::Left);
    EXPECT_FALSE(result.art.requiredText);
    EXPECT_EQ(result.removed, (QStringList{QStringLiteral("hogwarts"), QStringLiteral("minecraft"),
                                           QStringLiteral("starbucks"), QStringLiteral("totoro")}));
}

TEST(ScrubArt, DropsRequiredTextThatNamesAProtectedTerm)
{
    ThemeArt art = artWith(QStringLiteral("a harbour"));
    art.requiredText = QList<ArtText>{
        {QStringLiteral("Coca-Cola"), QStringLiteral("on the sign")},
        {QStringLiteral("OPEN"), QStringLiteral("on the Lego shop door")},
        {QStringLiteral("Welcome"), QStringLiteral("above the gate")},
    };

    const PromptScrubber::ScrubbedArt result = PromptScrubber::scrubArt(art);

    // The dropped entry's term is still reported; the kept one's placement is scrubbed but its
    // words stay exactly as quoted.
    EXPECT_EQ(result.art.requiredText,
              (QList<ArtText>{
                  {QStringLiteral("OPEN"), QStringLiteral("on the toy building brick shop door")},
                  {QStringLiteral("Welcome"), QStringLiteral("above the gate")}}));
    EXPECT_EQ(result.removed, (QStringList{QStringLiteral("coca-cola"), QStringLiteral("hogwarts"),
                                           QStringLiteral("lego"), QStringLiteral("minecraft")}));
}

TEST(ScrubArt, CleanArtComesBackUnchanged)
{
    ThemeArt art;
    art.subject = QStringLiteral("a lighthouse");
    art.requiredText = QList<ArtText>{{QStringLiteral("Ahoy"), QStringLiteral("on the hull")}};

    const PromptScrubber::ScrubbedArt result = PromptScrubber::scrubArt(art);

    EXPECT_EQ(result.art, art);
    EXPECT_TRUE(result.removed.isEmpty());
}

} // namespace
} // namespace brivel
