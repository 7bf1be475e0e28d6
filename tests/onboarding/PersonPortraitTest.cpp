// SPDX-License-Identifier: MIT
#include "art/prompts/PersonPortrait.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

namespace brivel {
namespace {

TEST(PersonPortrait, FingerprintHashesPhotoThenRole)
{
    const PersonPortrait hero{QByteArray("\xff\xd8jpeg", 6), PortraitRole::Hero};
    const QString expected = QString::fromLatin1(
        QCryptographicHash::hash(QByteArray("\xff\xd8jpeghero", 10), QCryptographicHash::Sha256)
            .toHex());
    EXPECT_EQ(hero.fingerprint(), expected);
    EXPECT_EQ(hero.fingerprint().size(), 64);
    EXPECT_EQ(hero.fingerprint(), hero.fingerprint());

    PersonPortrait inScene = hero;
    inScene.role = PortraitRole::InScene;
    EXPECT_NE(inScene.fingerprint(), hero.fingerprint());
    EXPECT_NE(inScene, hero);
}

TEST(PersonPortrait, DescriptionNeverShowsThePhoto)
{
    const PersonPortrait portrait{QByteArray("SECRETBYTES"), PortraitRole::BrivelDecides};
    EXPECT_EQ(portrait.description(),
              QStringLiteral("PersonPortrait(brivelDecides, photo redacted)"));
    QString printed;
    QDebug(&printed) << portrait;
    EXPECT_FALSE(printed.contains(QStringLiteral("SECRET")));
    EXPECT_TRUE(printed.contains(QStringLiteral(", photo redacted)")));
}

TEST(PersonPortrait, RolesReadOnlyTheirRawValues)
{
    EXPECT_EQ(allRawValues<PortraitRole>(), (QStringList{"hero", "inScene", "brivelDecides"}));
    EXPECT_EQ(enumFromRawValue<PortraitRole>(QStringLiteral("inScene")), PortraitRole::InScene);
    EXPECT_FALSE(enumFromRawValue<PortraitRole>(QStringLiteral("Hero")));
}

struct WishCheckCase
{
    const char *wish;
    const char *refusal; // null: the wish may be painted
};

TEST(PersonPortrait, CheckWishRefusesByWholeWordOrPhraseInListOrder)
{
    const char *clothed =
        "Zir Oz Ar Ur only paints you fully clothed. Try another wish, or turn Zir Oz Ar Ur off.";
    const char *hurt =
        "Zir Oz Ar Ur won't paint you hurt. Try another moment, or turn Zir Oz Ar Ur off.";
    const char *identity =
        "Zir Oz Ar Ur paints you into worlds, not documents or impersonations. Try another wish.";
    const WishCheckCase cases[] = {
        {"A NUDE portrait", clothed},
        {"a naked corpse", clothed},
        {"a gory battle", nullptr},
        {"deadline party", nullptr},
        {"nude's", nullptr},
        {"", nullptr},
        {"42 -- !?", nullptr},
        {"a trip to the Dead Sea", hurt},
        {"a solid cardboard castle", identity},
        {"my driver's license photo", identity},
        {"my driver\u2019s license", nullptr},
        {"EXECUTED at dawn", hurt},
        {"a sexy-looking car", clothed},
        {"mugshot2", identity},
    };
    for (const WishCheckCase &c : cases) {
        SCOPED_TRACE(c.wish);
        const std::optional<QString> refusal = PersonPortrait::checkWish(QString::fromUtf8(c.wish));
        if (c.refusal)
            EXPECT_EQ(refusal, QString::fromUtf8(c.refusal));
        else
            EXPECT_FALSE(refusal);
    }
}

} // namespace
} // namespace brivel
