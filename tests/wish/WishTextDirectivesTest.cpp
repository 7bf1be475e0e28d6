// SPDX-License-Identifier: MIT
#include "wish/WishTextDirectives.h"

#include <gtest/gtest.h>

namespace brivel {
namespace {

ThemeArt directivesArt(const std::optional<QList<ArtText>> &requiredText = std::nullopt)
{
    ThemeArt art;
    art.subject = QStringLiteral("a diner at night");
    art.focalPlacement = ArtFocalPlacement::AwayFromIcons;
    art.requiredText = requiredText;
    return art;
}

TEST(WishTextDirectives, QuotedSignIsPaintedWhereTheWishPlacesIt)
{
    const QString wish = QStringLiteral("a neon sign reading \"OPEN ALL NIGHT\" on the left");

    const ThemeArt fresh = WishTextDirectives::apply(directivesArt(), wish);
    EXPECT_EQ(fresh.focalPlacement, ArtFocalPlacement::Left);
    EXPECT_EQ(fresh.requiredText, (QList<ArtText>{{"OPEN ALL NIGHT", "on a diner at night"}}));

    // The model's own entry for the same words (any case, any punctuation) keeps its placement;
    // its entries for words the wish never quoted are dropped.
    const ThemeArt planned = WishTextDirectives::apply(
        directivesArt(QList<ArtText>{{"Invented", "on the roof"},
                                     {"open, all night!", "on the neon sign above the door"}}),
        wish);
    EXPECT_EQ(planned.requiredText,
              (QList<ArtText>{{"OPEN ALL NIGHT", "on the neon sign above the door"}}));
}

TEST(WishTextDirectives, QuotedTextsInTextOrderWithoutRepeats)
{
    struct Case
    {
        const char *wish;
        QStringList want;
    };
    const Case cases[] = {
        {"“EAT” and \"EAT\" and «DRINK»", {"EAT", "DRINK"}},
        {"signs \"B\" and “  HELLO  ”", {"HELLO"}}, // one character is no quote
        {"\""
         "0123456789012345678901234567890123456789012345678901234567890"
         "\"",
         {}}, // 61
        {"«ZZ» then \"AA\"", {"ZZ", "AA"}},
        {"no quotes at all", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.wish);
        EXPECT_EQ(WishTextDirectives::quotedTexts(QString::fromUtf8(c.wish)), c.want);
    }
}

TEST(WishTextDirectives, AtMostThreeQuotesAreKept)
{
    const ThemeArt art = WishTextDirectives::apply(
        directivesArt(), QStringLiteral("signs \"ONE\", \"TWO\", \"THREE\" and \"FOUR\""));
    ASSERT_TRUE(art.requiredText);
    QStringList texts;
    for (const ArtText &entry : *art.requiredText)
        texts.append(entry.text);
    EXPECT_EQ(texts, (QStringList{"ONE", "TWO", "THREE"}));
}

TEST(WishTextDirectives, EarliestPlacementPhraseWins)
{
    struct Case
    {
        const char *wish;
        ArtFocalPlacement want;
    };
    const Case cases[] = {
        {"a cabin on the left, sun in the center", ArtFocalPlacement::Left},
        {"a lighthouse centered, boats to the right", ArtFocalPlacement::Center},
        {"Moon AT THE TOP, a fox on the right", ArtFocalPlacement::Top},
        {"a quiet forest", ArtFocalPlacement::AwayFromIcons}, // no phrase: the model's choice
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.wish);
        EXPECT_EQ(
            WishTextDirectives::apply(directivesArt(), QString::fromUtf8(c.wish)).focalPlacement,
            c.want);
    }
}

TEST(WishTextDirectives, QuotedBrandNameIsNotPainted)
{
    const QList<ArtText> planned{{"GOOD MORNING", "on the mug"}};
    const ThemeArt onlyBrand = WishTextDirectives::apply(
        directivesArt(planned), QStringLiteral("a poster saying \"Disney\""));
    EXPECT_EQ(onlyBrand.requiredText, planned);

    const ThemeArt mixed = WishTextDirectives::apply(
        directivesArt(), QStringLiteral("\"Disney\" castle and a banner \"WELCOME HOME\""));
    EXPECT_EQ(mixed.requiredText, (QList<ArtText>{{"WELCOME HOME", "on a diner at night"}}));
}

TEST(WishTextDirectives, WishWithoutDirectivesLeavesTheArtAlone)
{
    const ThemeArt art = directivesArt(QList<ArtText>{{"Hi", "on the wall"}});
    EXPECT_EQ(WishTextDirectives::apply(art, QStringLiteral("a cosy winter evening")), art);
}

} // namespace
} // namespace brivel
