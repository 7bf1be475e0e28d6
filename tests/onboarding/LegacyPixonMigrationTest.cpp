// SPDX-License-Identifier: MIT
#include "onboarding/migration/LegacyPixonMigration.h"

#include "foundation/Preferences.h"
#include "platform/process/FakeLegacyApps.h"
#include "platform/process/RunningLegacyApps.h"
#include "platform/secrets/InMemorySecretBackend.h"
#include "support/FakeClock.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QStandardPaths>

#include <csignal>
#include <memory>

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
        return support() + QStringLiteral("/Pixon")
               + (relative.isEmpty() ? QString() : QLatin1Char('/') + relative);
    }
    QString brivel(const QString &relative = {}) const
    {
        return support() + QStringLiteral("/Brivel")
               + (relative.isEmpty() ? QString() : QLatin1Char('/') + relative);
    }
};

TEST_F(LegacyPixonFolderTest, MovesAWholeFolderOrNothing)
{
    QDir().mkpath(support());
    EXPECT_EQ(LegacyPixonMigration::moveSupportFolder(support()).text(),
              QStringLiteral("nothingToMove"));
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
    EXPECT_EQ(LegacyPixonMigration::moveSupportFolder(support()).text(),
              QStringLiteral("nothingToMove"));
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
    EXPECT_TRUE(capture.contains(
        QStringLiteral("Could not move Application Support/Pixon: Invalid argument"),
        QStringLiteral("App")));
    EXPECT_TRUE(QFileInfo(pixon(QStringLiteral("sub"))).isDir());
}

TEST_F(LegacyPixonFolderTest, CopiesFormerSettingsItDoesNotHaveYet)
{
    const QString formerPath = m_home.root() + QStringLiteral("/Pixon/defaults.json");
    test::writeFile(
        formerPath,
        R"({"pixonDock.hotKey":{"key":5,"at":{"$date":"2026-01-02T03:04:05.000Z"}},"foo":1})");
    const std::optional<QVariantMap> former = LegacyPixonMigration::readLegacySettings(formerPath);
    ASSERT_TRUE(former);
    Preferences current(m_home.root() + QStringLiteral("/Brivel/defaults.json"));
    current.set(QStringLiteral("foo"), QStringLiteral("mine"));
    EXPECT_EQ(LegacyPixonMigration::copySettings(former, current), std::make_pair(1, 1));
    const QVariantMap hotKey = current.object(QStringLiteral("brivelDock.hotKey")).toMap();
    EXPECT_EQ(hotKey.value(QStringLiteral("key")).typeId(), QMetaType::LongLong);
    EXPECT_EQ(hotKey.value(QStringLiteral("at")).typeId(), QMetaType::QDateTime);
    EXPECT_EQ(current.string(QStringLiteral("foo")), QStringLiteral("mine"));

    EXPECT_FALSE(
        LegacyPixonMigration::readLegacySettings(m_home.root() + QStringLiteral("/none.json")));
    EXPECT_EQ(LegacyPixonMigration::copySettings(std::nullopt, current), std::make_pair(0, 0));
}

TEST_F(LegacyPixonFolderTest, RewritesFormerPinsAndSymbolEntries)
{
    const QString app = QStringLiteral("/usr/share/applications/com.quillforge.brivel.desktop");
    test::writeFile(
        brivel(QStringLiteral("dock.json")),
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
                                {QStringLiteral("bundleIdentifier"),
                                 QStringLiteral("com.quillforge.brivel")},
                                {QStringLiteral("label"), QStringLiteral("Brivel")}}));
    EXPECT_EQ(LegacyPixonMigration::rewriteDockPins(brivel(), app), 0);
    EXPECT_EQ(LegacyPixonMigration::rewriteDockPins(pixon(), app), 0);

    test::writeFile(brivel(QStringLiteral("app-symbols/w1/plan.json")),
                    R"({"apps":{"com.quillforge.pixon":{"file":"p.png"}},"name":"w1"})");
    test::writeFile(
        brivel(QStringLiteral("app-symbols/w2/plan.json")),
        R"({"apps":{"com.quillforge.pixon":{"file":"old.png"},"com.quillforge.brivel":{"file":"new.png"}}})");
    const QByteArray both = test::readFile(brivel(QStringLiteral("app-symbols/w2/plan.json")));
    test::writeFile(brivel(QStringLiteral("app-symbols/w3/plan.json")), "not json");
    EXPECT_EQ(LegacyPixonMigration::rewriteSymbolPlans(brivel()), 1);
    const QJsonObject apps = QJsonDocument::fromJson(
                                 test::readFile(brivel(QStringLiteral("app-symbols/w1/plan.json"))))
                                 .object()[QStringLiteral("apps")]
                                 .toObject();
    EXPECT_EQ(apps,
              (QJsonObject{{QStringLiteral("com.quillforge.brivel"),
                            QJsonObject{{QStringLiteral("file"), QStringLiteral("p.png")}}}}));
    EXPECT_EQ(test::readFile(brivel(QStringLiteral("app-symbols/w2/plan.json"))), both);
}

TEST(LegacyPixonKeys, MovesAFormerKeyAloneAndLeavesDifferentOnes)
{
    InMemorySecretBackend secrets;
    const SecretItem anthropic = SecretItem::anthropicAPIKey();
    const SecretItem openAI = SecretItem::openAIAPIKey();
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
    EXPECT_EQ(
        summary.logText(),
        QStringLiteral(
            "Migration from Pixon: folder merged(leftovers: [\"dock.json\"]), settings copied 0 "
            "(kept 0), keys moved [], keys kept in place [], pins 0, symbols 0, quit 0 "
            "running copies; done"));
    summary.keysFailed = {QStringLiteral("a"), QStringLiteral("b")};
    summary.completed = false;
    EXPECT_TRUE(summary.logText().endsWith(
        QStringLiteral("keys kept in place [\"a\", \"b\"], pins 0, symbols 0, quit 0 running "
                       "copies; will resume next launch")));
    summary.alreadyDone = true;
    summary.quitRunningCopies = 2;
    EXPECT_EQ(summary.logText(),
              QStringLiteral("Migration from Pixon already done; quit 2 running copies of Pixon"));

    EXPECT_EQ((Outcome{Outcome::Kind::Failed, {}, QStringLiteral("Permission denied")}).text(),
              QStringLiteral("failed(\"Permission denied\")"));
    EXPECT_EQ(
        (Outcome{Outcome::Kind::Merged, {QStringLiteral("a"), QStringLiteral("b")}, {}}).text(),
        QStringLiteral("merged(leftovers: [\"a\", \"b\"])"));
}

} // namespace

namespace {

using Migration = LegacyPixonMigration;

// The store refuses to add one service's item; everything else goes through.
class MigrationRefusingSecrets final : public SecretBackend
{
public:
    MigrationRefusingSecrets(std::shared_ptr<SecretBackend> inner, QString service)
        : m_inner(std::move(inner))
        , m_service(std::move(service))
    {
    }
    SecretStatus update(const SecretKey &key, const QByteArray &value) override
    {
        return m_inner->update(key, value);
    }
    SecretStatus add(const SecretKey &key, const QString &label, const QByteArray &value) override
    {
        return key.service == m_service ? SecretStatus::Locked : m_inner->add(key, label, value);
    }
    Lookup copyData(const SecretKey &key) override { return m_inner->copyData(key); }
    SecretStatus exists(const SecretKey &key) override { return m_inner->exists(key); }
    SecretStatus remove(const SecretKey &key) override { return m_inner->remove(key); }

private:
    std::shared_ptr<SecretBackend> m_inner;
    QString m_service;
};

// A migration over the test home, fake copies and a fake clock that each look moves on.
class LegacyPixonRunTest : public LegacyPixonFolderTest
{
protected:
    LegacyPixonRunTest()
    {
        m_environment.applicationSupport = support();
        m_environment.defaults = &m_defaults;
        m_environment.secrets = m_secrets;
        m_environment.secretItems = {SecretItem::anthropicAPIKey(), SecretItem::openAIAPIKey()};
        m_environment.apps = m_apps;
        m_environment.legacyBundleIdentifiers = {QStringLiteral("com.quillforge.pixon")};
        m_environment.appPath = QStringLiteral("/apps/com.quillforge.brivel.desktop");
        m_environment.clock = m_clock;
        m_environment.runLoopFor = [this](std::chrono::milliseconds slice) {
            ++m_loops;
            m_clock->advance(slice);
        };
        QDir().mkpath(support());
    }

    Migration::Summary run() { return Migration(m_environment).runIfNeeded(); }

    Preferences m_defaults{m_home.root() + QStringLiteral("/config/defaults.json")};
    std::shared_ptr<InMemorySecretBackend> m_secrets = std::make_shared<InMemorySecretBackend>();
    std::shared_ptr<FakeLegacyApps> m_apps = std::make_shared<FakeLegacyApps>();
    std::shared_ptr<test::FakeClock> m_clock = std::make_shared<test::FakeClock>();
    int m_loops = 0;
    Migration::Environment m_environment;
};

TEST_F(LegacyPixonRunTest, MergesOnceLogsTheSummaryAndThenStaysQuiet)
{
    test::writeFile(pixon(QStringLiteral("dock.json")), "old");
    test::writeFile(pixon(QStringLiteral("themes/history.json")), "[]");
    test::writeFile(pixon(QStringLiteral("worlds/a/world.json")), "{}");
    test::writeFile(brivel(QStringLiteral("dock.json")), "new");
    QDir().mkpath(brivel(QStringLiteral("themes")));

    test::LogCapture capture;
    const Migration::Summary summary = run();
    EXPECT_TRUE(summary.completed);
    EXPECT_TRUE(QFileInfo::exists(brivel(QStringLiteral("worlds/a/world.json"))));
    EXPECT_TRUE(QFileInfo::exists(brivel(QStringLiteral("themes/history.json"))));
    EXPECT_TRUE(QFileInfo::exists(pixon(QStringLiteral("dock.json"))));
    EXPECT_TRUE(capture.contains(
        QStringLiteral(
            "Migration from Pixon: folder merged(leftovers: [\"dock.json\"]), settings copied 0 "
            "(kept 0), "
            "keys moved [], keys kept in place [], pins 0, symbols 0, quit 0 running copies; done"),
        QStringLiteral("App")));
    EXPECT_EQ(m_defaults.integer(QString::fromLatin1(Migration::doneKey)), 1);

    // Done: the folder is not merged again, and a launch with nothing to do says nothing.
    capture.clear();
    const Migration::Summary again = run();
    EXPECT_TRUE(again.alreadyDone);
    EXPECT_EQ(again.folder.kind, Outcome::Kind::NothingToMove);
    EXPECT_TRUE(capture.lines().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(pixon(QStringLiteral("dock.json"))));

    // Pins naming the former app are still pointed at this app at every launch.
    test::writeFile(
        brivel(QStringLiteral("dock.json")),
        R"({"pins":{"apps":[{"kind":"app","bundleIdentifier":"com.quillforge.pixon","label":"Pixon"}]}})");
    m_apps->running[QStringLiteral("com.quillforge.pixon")] = {41};
    EXPECT_EQ(run().pinsUpdated, 1);
    EXPECT_TRUE(capture.contains(
        QStringLiteral("Migration from Pixon already done; quit 1 running copies of Pixon")));
}

TEST_F(LegacyPixonRunTest, SettingsAndKeysMoveAndAKeyThatFailsResumesNextLaunch)
{
    m_environment.legacySettings = QVariantMap{{QStringLiteral("pixonDock.hotKey"), 7}};
    SecretItem::anthropicAPIKey().formerAppItem()->save(*m_secrets, QStringLiteral("sk-old"));
    const SecretItem broken = SecretItem::openAIAPIKey();
    broken.formerAppItem()->save(*m_secrets, QStringLiteral("b-old"));
    auto refusing = std::make_shared<MigrationRefusingSecrets>(m_secrets, broken.service);
    m_environment.secrets = refusing;

    const Migration::Summary summary = run();
    EXPECT_EQ(summary.settingsCopied, 1);
    EXPECT_EQ(m_defaults.integer(QStringLiteral("brivelDock.hotKey")), 7);
    EXPECT_EQ(summary.keysMoved, QStringList{QStringLiteral("com.quillforge.brivel.anthropic")});
    EXPECT_EQ(summary.keysFailed, QStringList{broken.service});
    EXPECT_FALSE(summary.completed);
    EXPECT_TRUE(summary.logText().endsWith(QStringLiteral("will resume next launch")));
    EXPECT_EQ(m_defaults.integer(QString::fromLatin1(Migration::doneKey)), 0);
    EXPECT_EQ(broken.formerAppItem()->read(*m_secrets), QStringLiteral("b-old"));
    EXPECT_FALSE(broken.exists(*m_secrets));
}

TEST_F(LegacyPixonRunTest, ACopyThatWillNotQuitIsLeftAndTheOnceOnlyStepsWait)
{
    test::writeFile(pixon(QStringLiteral("dock.json")), "{}");
    m_apps->running[QStringLiteral("com.quillforge.pixon")] = {41, 42};
    m_apps->stubborn = {42};

    test::LogCapture capture;
    const Migration::Summary summary = run();
    EXPECT_EQ(m_apps->quitRequests, (QList<qint64>{41, 42}));
    EXPECT_EQ(summary.quitRunningCopies, 2);
    EXPECT_EQ(m_loops, 50); // every 0.2 s for 10 s
    EXPECT_EQ(summary.folder.kind, Outcome::Kind::NothingToMove);
    EXPECT_TRUE(QFileInfo::exists(pixon(QStringLiteral("dock.json"))));
    EXPECT_FALSE(summary.completed);
    EXPECT_TRUE(capture.contains(QStringLiteral("quit 2 running copies; will resume next launch")));
    EXPECT_TRUE(
        capture.contains(QStringLiteral("Pixon (process 42) did not quit within 10 seconds")));
    EXPECT_EQ(m_defaults.integer(QString::fromLatin1(Migration::doneKey)), 0);

    // Gone by the next launch: everything is carried over then, without waiting.
    m_apps->running.clear();
    m_loops = 0;
    const Migration::Summary next = run();
    EXPECT_EQ(next.folder.kind, Outcome::Kind::Moved);
    EXPECT_TRUE(next.completed);
    EXPECT_EQ(m_loops, 0);
}

TEST(LegacyPixonIdentifiers, DerivesFormerIdentifiersButNeverTheAppsOwn)
{
    EXPECT_EQ(Migration::legacyBundleIdentifiersFor(QStringLiteral("com.quillforge.brivel")),
              QStringList{QStringLiteral("com.quillforge.pixon")});
    EXPECT_EQ(Migration::legacyBundleIdentifiersFor(QStringLiteral("com.quillforge.brivel.dev")),
              (QStringList{QStringLiteral("com.quillforge.pixon.dev"),
                           QStringLiteral("com.quillforge.pixon")}));
    EXPECT_EQ(Migration::legacyBundleIdentifiersFor(QStringLiteral("org.example.other")),
              QStringList{QStringLiteral("com.quillforge.pixon")});
    EXPECT_TRUE(
        Migration::legacyBundleIdentifiersFor(QStringLiteral("com.quillforge.pixon")).isEmpty());
    EXPECT_EQ(RunningLegacyApps::executableName(QStringLiteral("com.quillforge.pixon")),
              QStringLiteral("pixon"));
    EXPECT_TRUE(RunningLegacyApps::executableName(QStringLiteral("org.example.pixon")).isEmpty());
}

TEST_F(LegacyPixonFolderTest, TheProductionEnvironmentReadsTheUsersFolders)
{
    test::writeFile(m_home.configHome() + QStringLiteral("/Pixon/defaults.json"),
                    R"({"pixonDock.size":48})");
    Preferences defaults(m_home.configHome() + QStringLiteral("/Brivel/defaults.json"));
    const Migration::Environment environment = Migration::productionEnvironment(
        defaults, QStringLiteral("com.quillforge.brivel"), QStringLiteral("/apps/brivel.desktop"));
    EXPECT_EQ(environment.applicationSupport, m_home.dataHome());
    EXPECT_EQ(environment.legacySettings,
              (QVariantMap{{QStringLiteral("pixonDock.size"), qint64(48)}}));
    EXPECT_EQ(environment.defaults, &defaults);
    EXPECT_EQ(environment.secretItems,
              (QList<SecretItem>{SecretItem::anthropicAPIKey(), SecretItem::openAIAPIKey()}));
    EXPECT_EQ(environment.legacyBundleIdentifiers,
              QStringList{QStringLiteral("com.quillforge.pixon")});
    EXPECT_EQ(environment.appPath, QStringLiteral("/apps/brivel.desktop"));
    EXPECT_TRUE(environment.secrets && environment.apps && environment.clock
                && environment.runLoopFor);
    const QDateTime before = environment.clock->now();
    environment.runLoopFor(std::chrono::milliseconds(30));
    EXPECT_GE(before.msecsTo(environment.clock->now()), 25);
}

// A real process named "pixon": a copy of `sleep`, optionally ignoring SIGTERM (an ignored
// signal stays ignored across exec).
class LegacyPixonProcessTest : public test::TestHomeTest
{
protected:
    std::unique_ptr<QProcess> startPixon(bool ignoresTerm)
    {
        const QString executable = m_home.root() + QStringLiteral("/bin/pixon");
        QDir().mkpath(m_home.root() + QStringLiteral("/bin"));
        if (!QFileInfo::exists(executable)) {
            const QString sleep = QStandardPaths::findExecutable(QStringLiteral("sleep"));
            EXPECT_TRUE(QFile::copy(sleep, executable));
            QFile::setPermissions(executable, QFile::permissions(executable) | QFile::ExeOwner);
        }
        auto process = std::make_unique<QProcess>();
        if (ignoresTerm)
            process->setChildProcessModifier([] { ::signal(SIGTERM, SIG_IGN); });
        process->start(executable, {QStringLiteral("30")});
        EXPECT_TRUE(process->waitForStarted());
        return process;
    }
    static void stop(QProcess &process)
    {
        process.kill();
        process.waitForFinished();
    }
};

TEST_F(LegacyPixonProcessTest, FindsAndQuitsTheUsersCopiesButNeverKillsAStubbornOne)
{
    const std::unique_ptr<QProcess> polite = startPixon(false);
    const std::unique_ptr<QProcess> stubborn = startPixon(true);
    RunningLegacyApps apps;
    const QList<qint64> found = apps.runningCopies(
        {QStringLiteral("com.quillforge.pixon"), QStringLiteral("org.x")});
    EXPECT_TRUE(found.contains(polite->processId()));
    EXPECT_TRUE(found.contains(stubborn->processId()));
    EXPECT_TRUE(apps.runningCopies({QStringLiteral("com.quillforge.sleeper")}).isEmpty());

    // The whole wait on a fake clock, with the real loop turning briefly at each look.
    auto clock = std::make_shared<test::FakeClock>();
    LegacyPixonMigration::Environment environment;
    environment.apps = std::make_shared<RunningLegacyApps>();
    environment.legacyBundleIdentifiers = {QStringLiteral("com.quillforge.pixon")};
    environment.clock = clock;
    environment.runLoopFor = [&](std::chrono::milliseconds slice) {
        polite->waitForFinished(20);
        clock->advance(slice);
    };
    const LegacyPixonMigration::CopiesQuit quit =
        LegacyPixonMigration(environment).quitRunningCopies();
    EXPECT_GE(quit.found, 2);
    EXPECT_EQ(quit.stillRunning, 1);
    EXPECT_EQ(polite->state(), QProcess::NotRunning);
    EXPECT_EQ(polite->exitStatus(), QProcess::CrashExit); // ended by SIGTERM
    EXPECT_EQ(stubborn->state(), QProcess::Running);
    EXPECT_FALSE(apps.hasTerminated(stubborn->processId()));
    stop(*stubborn);
    EXPECT_TRUE(apps.hasTerminated(stubborn->processId()));
}

} // namespace
