// SPDX-License-Identifier: MIT
#include "onboarding/PersonPortrait.h"

#include <QCryptographicHash>

#include <gtest/gtest.h>

namespace brivel {
namespace {

TEST(PersonPortrait, FingerprintHashesPhotoThenRole)
{
    const PersonPortrait hero{QByteArray("\xff\xd8jpeg", 6), PortraitRole::Hero};
    const QString expected = QString::fromLatin1(
        QCryptographicHash::hash(QByteArray("\xff\xd8jpeghero", 10), QCryptographicHash::Sha256).toHex());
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
    EXPECT_EQ(portrait.description(), QStringLiteral("PersonPortrait(brivelDecides, photo redacted)"));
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

} // namespace
} // namespace brivel
