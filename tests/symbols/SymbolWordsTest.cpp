// SPDX-License-Identifier: MIT
#include "symbols/LogoShapeWords.h"
#include "symbols/MotifWords.h"

#include <gtest/gtest.h>

namespace brivel::test {
namespace {

struct LogoShapeCase
{
    const char *name;
    QString object;
    QString description;
    std::optional<QString> shape;
};

class LogoShapeMatches : public ::testing::TestWithParam<LogoShapeCase>
{};

TEST_P(LogoShapeMatches, FindsTheShapeAnObjectComesTooCloseTo)
{
    const LogoShapeCase &c = GetParam();
    EXPECT_EQ(LogoShapeWords::match(c.object, c.description), c.shape);
}

INSTANTIATE_TEST_SUITE_P(
    Words, LogoShapeMatches,
    ::testing::Values(
        LogoShapeCase{"animal_in_object",
                      QStringLiteral("whale-shaped inkwell"),
                      {},
                      QStringLiteral("whale")},
        LogoShapeCase{"animal_in_description", QStringLiteral("inkwell"),
                      QStringLiteral("carved with a little owl"), QStringLiteral("owl")},
        LogoShapeCase{"phrase_reported_as_written",
                      QStringLiteral("four point star lamp"),
                      {},
                      QStringLiteral("four-point star")},
        LogoShapeCase{
            "phrase_plural_is_no_match", QStringLiteral("paper planes"), {}, std::nullopt},
        LogoShapeCase{
            "phrase_joined_is_no_match", QStringLiteral("speechbubble lamp"), {}, std::nullopt},
        LogoShapeCase{"phrase_hyphenated",
                      QStringLiteral("speech-bubble lamp"),
                      {},
                      QStringLiteral("speech bubble")},
        LogoShapeCase{"upper_case", QStringLiteral("Fox Lantern"), {}, QStringLiteral("fox")},
        LogoShapeCase{"plural_es", QStringLiteral("foxes"), {}, QStringLiteral("fox")},
        LogoShapeCase{
            "object_word_plural", QStringLiteral("cogwheels"), {}, QStringLiteral("cogwheel")},
        LogoShapeCase{"object_word_only_in_description", QStringLiteral("clock"),
                      QStringLiteral("with cogwheels"), std::nullopt},
        LogoShapeCase{"only_hyphens", QStringLiteral("---"), {}, std::nullopt}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(LogoShapeWords, SplitsAtWhatIsNoLetterOrNumberAndFormsPlurals)
{
    EXPECT_EQ(LogoShapeWords::words(QStringLiteral("Whale-shaped Inkwell #2")),
              (QStringList{"whale", "shaped", "inkwell", "2"}));
    // A letter outside the basic plane stays in its word; a lone surrogate separates.
    EXPECT_EQ(LogoShapeWords::words(QStringLiteral("Lamp\U0001D400x") + QChar(0xD800)
                                    + QStringLiteral("Urn")),
              (QStringList{QStringLiteral("lamp\U0001D400x"), "urn"}));
    EXPECT_EQ(LogoShapeWords::forms(QStringLiteral("boxes")),
              (QStringList{"boxes", "box", "boxe"}));
    EXPECT_EQ(LogoShapeWords::forms(QStringLiteral("s")), QStringList{"s"});
}

TEST(MotifWords, ReducesMotifsToWordsAndFindsTheLeadingOne)
{
    EXPECT_EQ(
        MotifWords::motifWords({QStringLiteral("blue and white tiles"), QStringLiteral("lotus")}),
        (QSet<QString>{"blue", "and", "white", "tile", "lotu"}));

    const QSet<QString> words = MotifWords::motifWords(
        {QStringLiteral("pomegranate"), QStringLiteral("lotus")});
    EXPECT_EQ(MotifWords::leadingMotif(QStringLiteral("carved brass pomegranate vase"), words),
              QStringLiteral("pomegranate"));
    EXPECT_EQ(MotifWords::leadingMotif(QStringLiteral("Lotus lantern"), words),
              QStringLiteral("lotu"));
    EXPECT_EQ(MotifWords::leadingMotif(QStringLiteral("vase of pomegranates"), words),
              std::nullopt);
    EXPECT_EQ(MotifWords::leadingMotif(QStringLiteral("gold and red"), words), std::nullopt);
    EXPECT_EQ(MotifWords::leadingMotif(QStringLiteral("the king\u2019s lantern"), words),
              std::nullopt);
    EXPECT_EQ(
        MotifWords::leadingMotif(QStringLiteral("the king's lantern"), {QStringLiteral("the")}),
        QStringLiteral("the"));

    const MotifWords::ClaimMap claims{
        {QStringLiteral("pomegranate"), QStringLiteral("used by com.a")}};
    EXPECT_EQ(MotifWords::conflict(QStringLiteral("pomegranate lamp"), words, claims),
              (std::pair{QStringLiteral("pomegranate"), QStringLiteral("used by com.a")}));
    EXPECT_EQ(MotifWords::conflict(QStringLiteral("lotus lamp"), words, claims), std::nullopt);
}

TEST(MotifWords, SplitsAtWhatIsNoLetterOrApostropheUpToALimit)
{
    EXPECT_EQ(MotifWords::splitWords(QStringLiteral("king's 2-way  road")),
              (QStringList{"king's", "way", "road"}));
    EXPECT_EQ(MotifWords::splitWords(QStringLiteral("a b c d"), 2), (QStringList{"a", "b", "c d"}));
    EXPECT_EQ(MotifWords::splitWords(QStringLiteral("a  b"), 5, false),
              (QStringList{"a", "", "b"}));
}

} // namespace
} // namespace brivel::test
