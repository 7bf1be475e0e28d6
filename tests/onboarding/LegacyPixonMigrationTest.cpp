// SPDX-License-Identifier: MIT
#include "onboarding/migration/LegacyPixonMigration.h"

#include "foundation/UserDefaults.h"
#include "platform/secrets/InMemorySecretBackend.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

using namespace brivel;

namespace {

using Outcome = LegacyPixonMigration::FolderOutcome;

class LegacyPixonFolderTest : public test::TestHomeTest
{
protected:
    QString support() const { return m_home.root() + QStringLiteral("/support"); }
    QString pixon(const QString &relative = {}) const
    {
        return support() + QStringLiteral("/Pixon") + (relative.isEmpty() ? QString() : QLatin1Char('/') + relative);
    }
    QString brivel(const QString &relative = {}) const
    {
        return support() + QStringLiteral("/Brivel") + (relative.isEmpty() ? QString() : QLatin1Char('/') + relative);
    }
};

TEST_F(LegacyPixonFolderTest, MovesAWholeFolderOrNothing)
{
    QDir().mkpath(support());
    EXPECT_EQ(LegacyPixonMigration::moveSupportFolder(support()).text(), QStringLiteral("nothingToMove"));
    test::writeFile(pixon(QStringLiteral("dock.json")), "{}");
    EXPECT_EQ(LegacyPixonMigration::moveSupportFolder(support()).text(), QStringLiteral("moved"));
    EXPECT_TRUE(QFileInfo::exists(brivel(QStringLiteral("dock.json"))));
    EXPECT_FALSE(QFileInfo::exists(pixon()));
}

TEST_F(LegacyPixonFolderTest, MergesWhereNamesAreFreeAndLeavesTheRest)
{
    test::writeFile(pixon(QStringLiteral("dock.json")), "old");
    test::writeFile(pixon(QStringLiteral("themes/history.json")), "[]");
    test::writeFile(pixon(QStringLiteral("worlds/a/world.json")), "{}");
    test::writeFile(brivel(QStringLiteral("dock.json")), "new");
    QDir().mkpath(brivel(QStringLiteral("themes")));

    const Outcome outcome = LegacyPixonMigration::moveSupportFolder(support());
    EXPECT_EQ(outcome.text(), QStringLiteral("merged(leftovers: [\"dock.json\"])"));
    EXPECT_TRUE(QFileInfo::exists(brivel(QStringLiteral("worlds/a/world.json"))));
    EXPECT_TRUE(QFileInfo::exists(brivel(QStringLiteral("themes/history.json"))));
    EXPECT_FALSE(QFileInfo::exists(pixon(QStringLiteral("themes"))));
    EXPECT_EQ(test::readFile(pixon(QStringLiteral("dock.json"))), QByteArray("old"));
    EXPECT_EQ(test::readFile(brivel(QStringLiteral("dock.json"))), QByteArray("new"));

    QFile::remove(pixon(QStringLiteral("dock.json")));
    test::writeFile(pixon(QStringLiteral("extra.json")), "{}");
    EXPECT_EQ(LegacyPixonMigration::moveSupportFolder(support()).text(),
              QStringLiteral("merged(leftovers: [])"));
    EXPECT_FALSE(QFileInfo::exists(pixon()));
}

TEST_F(LegacyPixonFolderTest, LinksAreMovedOrLeftButNeverEnteredOrEmptied)
{
    const QString outside = m_home.root() + QStringLiteral("/outside");
    test::writeFile(outside + QStringLiteral("/keep.txt"), "mine");
    test::writeFile(pixon(QStringLiteral("seed.json")), "{}");
    ASSERT_TRUE(QFile::link(outside, pixon(QStringLiteral("out"))));
    ASSERT_TRUE(QFile::link(outside, pixon(QStringLiteral("themes"))));
    QDir().mkpath(brivel(QStringLiteral("themes")));

    const Outcome outcome = LegacyPixonMigration::moveSupportFolder(support());
    EXPECT_EQ(outcome.text(), QStringLiteral("merged(leftovers: [\"themes\"])"));
    EXPECT_EQ(test::readFile(outside + QStringLiteral("/keep.txt")), QByteArray("mine"));
    EXPECT_TRUE(QFileInfo(brivel(QStringLiteral("out"))).isSymLink());
    EXPECT_TRUE(QFileInfo(pixon(QStringLiteral("themes"))).isSymLink());
    EXPECT_FALSE(QFileInfo::exists(brivel(QStringLiteral("themes/keep.txt"))));
}

TEST_F(LegacyPixonFolderTest, ALinkedFormerFolderMovesOnlyIntoAFreeName)
{
    const QString outside = m_home.root() + QStringLiteral("/elsewhere");
    test::writeFile(outside + QStringLiteral("/dock.json"), "{}");
    QDir().mkpath(brivel());
    ASSERT_TRUE(QFile::link(outside, pixon()));
    EXPECT_EQ(LegacyPixonMigration::moveSupportFolder(support()).text(), QStringLiteral("nothingToMove"));
    EXPECT_TRUE(QFileInfo::exists(outside + QStringLiteral("/dock.json")));
    EXPECT_TRUE(QFileInfo(pixon()).isSymLink());

    QDir(brivel()).removeRecursively();
    EXPECT_EQ(LegacyPixonMigration::moveSupportFolder(support()).text(), QStringLiteral("moved"));
    EXPECT_TRUE(QFileInfo(brivel()).isSymLink());
}

TEST_F(LegacyPixonFolderTest, AFailureIsLoggedAndReported)
{
    // "Brivel" leads into "Pixon/sub": moving "sub" would put a folder inside itself.
    QDir().mkpath(pixon(QStringLiteral("sub")));
    ASSERT_TRUE(QFile::link(pixon(QStringLiteral("sub")), brivel()));
    test::LogCapture capture;
    const Outcome outcome = LegacyPixonMigration::moveSupportFolder(support());
    EXPECT_EQ(outcome.kind, Outcome::Kind::Failed);
    EXPECT_EQ(outcome.message, QStringLiteral("Invalid argument"));
    EXPECT_TRUE(capture.contains(QStringLiteral("Could not move Application Support/Pixon: Invalid argument"),
                                 QStringLiteral("App")));
    EXPECT_TRUE(QFileInfo(pixon(QStringLiteral("sub"))).isDir());
}

TEST_F(LegacyPixonFolderTest, CopiesFormerSettingsItDoesNotHaveYet)
{
    UserDefaults former(m_home.root() + QStringLiteral("/Pixon/defaults.json"));
    UserDefaults current(m_home.root() + QStringLiteral("/Brivel/defaults.json"));
    former.set(QStringLiteral("pixonDock.hotKey"), QVariantMap{{QStringLiteral("key"), 5}});
    former.set(QStringLiteral("foo"), 1);
    current.set(QStringLiteral("foo"), QStringLiteral("mine"));
    EXPECT_EQ(LegacyPixonMigration::copySettings(former, current), std::make_pair(1, 1));
    EXPECT_EQ(current.object(QStringLiteral("brivelDock.hotKey")), former.object(QStringLiteral("pixonDock.hotKey")));
    EXPECT_EQ(current.string(QStringLiteral("foo")), QStringLiteral("mine"));
}

TEST_F(LegacyPixonFolderTest, RewritesFormerPinsAndSymbolEntries)
{
    const QString app = QStringLiteral("/usr/share/applications/com.quillforge.brivel.desktop");
    test::writeFile(brivel(QStringLiteral("dock.json")),
                    R"({"version":1,"pins":{"apps":[{"kind":"app","path":"/Applications/Pixon.app","label":"Pixon"},)"
                    R"({"kind":"app","path":"/usr/bin/gimp","label":"GIMP"}]}})");
    EXPECT_EQ(LegacyPixonMigration::rewriteDockPins(brivel(), app), 1);
    const QByteArray written = test::readFile(brivel(QStringLiteral("dock.json")));
    EXPECT_TRUE(written.startsWith("{\n    \"pins\": {")); // indented, keys sorted
    const QJsonObject pin = QJsonDocument::fromJson(written)
                                .object()[QStringLiteral("pins")][QStringLiteral("apps")][0]
                                .toObject();
    EXPECT_EQ(pin, (QJsonObject{{QStringLiteral("kind"), QStringLiteral("app")},
                                {QStringLiteral("path"), app},
                                {QStringLiteral("bundleIdentifier"), QStringLiteral("com.quillforge.brivel")},
                                {QStringLiteral("label"), QStringLiteral("Brivel")}}));
    EXPECT_EQ(LegacyPixonMigration::rewriteDockPins(brivel(), app), 0);
    EXPECT_EQ(LegacyPixonMigration::rewriteDockPins(pixon(), app), 0);

    test::writeFile(brivel(QStringLiteral("app-symbols/w1/plan.json")),
                    R"({"apps":{"com.quillforge.pixon":{"file":"p.png"}},"name":"w1"})");
    test::writeFile(brivel(QStringLiteral("app-symbols/w2/plan.json")),
                    R"({"apps":{"com.quillforge.pixon":{"file":"old.png"},"com.quillforge.brivel":{"file":"new.png"}}})");
    const QByteArray both = test::readFile(brivel(QStringLiteral("app-symbols/w2/plan.json")));
    test::writeFile(brivel(QStringLiteral("app-symbols/w3/plan.json")), "not json");
    EXPECT_EQ(LegacyPixonMigration::rewriteSymbolPlans(brivel()), 1);
    const QJsonObject apps = QJsonDocument::fromJson(test::readFile(brivel(QStringLiteral("app-symbols/w1/plan.json"))))
                                 .object()[QStringLiteral("apps")]
                                 .toObject();
    EXPECT_EQ(apps, (QJsonObject{{QStringLiteral("com.quillforge.brivel"),
                                  QJsonObject{{QStringLiteral("file"), QStringLiteral("p.png")}}}}));
    EXPECT_EQ(test::readFile(brivel(QStringLiteral("app-symbols/w2/plan.json"))), both);
}

TEST(LegacyPixonKeys, MovesAFormerKeyAloneAndLeavesDifferentOnes)
{
    InMemorySecretBackend secrets;
    const KeychainItem anthropic = KeychainItem::anthropicAPIKey();
    const KeychainItem openAI = KeychainItem::openAIAPIKey();
    anthropic.formerAppItem()->save(secrets, QStringLiteral("sk-old"));
    openAI.formerAppItem()->save(secrets, QStringLiteral("o-old"));
    openAI.save(secrets, QStringLiteral("o-new"));

    const auto [moved, failed] = LegacyPixonMigration::moveKeys(secrets, {anthropic, openAI});
    EXPECT_EQ(moved, QStringList{QStringLiteral("com.quillforge.brivel.anthropic")});
    EXPECT_TRUE(failed.isEmpty());
    EXPECT_EQ(anthropic.read(secrets), QStringLiteral("sk-old"));
    EXPECT_FALSE(anthropic.formerAppItem()->exists(secrets));
    EXPECT_EQ(openAI.read(secrets), QStringLiteral("o-new"));
    EXPECT_EQ(openAI.formerAppItem()->read(secrets), QStringLiteral("o-old"));
}

TEST(LegacyPixonOutcomeText, RendersEveryCase)
{
    LegacyPixonMigration::Summary summary;
    summary.folder = Outcome{Outcome::Kind::Merged, {QStringLiteral("dock.json")}, {}};
    summary.completed = true;
    EXPECT_EQ(summary.logText(),
              QStringLiteral("Migration from Pixon: folder merged(leftovers: [\"dock.json\"]), settings copied 0 "
                             "(kept 0), keys moved [], keys kept in place [], pins 0, symbols 0, quit 0 "
                             "running copies; done"));
    summary.keysFailed = {QStringLiteral("a"), QStringLiteral("b")};
    summary.completed = false;
    EXPECT_TRUE(summary.logText().endsWith(
        QStringLiteral("keys kept in place [\"a\", \"b\"], pins 0, symbols 0, quit 0 running copies; will resume next launch")));
    summary.alreadyDone = true;
    summary.quitRunningCopies = 2;
    EXPECT_EQ(summary.logText(), QStringLiteral("Migration from Pixon already done; quit 2 running copies of Pixon"));

    EXPECT_EQ((Outcome{Outcome::Kind::Failed, {}, QStringLiteral("Permission denied")}).text(),
              QStringLiteral("failed(\"Permission denied\")"));
    EXPECT_EQ((Outcome{Outcome::Kind::Merged, {QStringLiteral("a"), QStringLiteral("b")}, {}}).text(),
              QStringLiteral("merged(leftovers: [\"a\", \"b\"])"));
}

} // namespace
