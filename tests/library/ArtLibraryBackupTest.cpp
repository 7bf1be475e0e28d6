// SPDX-License-Identifier: MIT
#include "library/ArtLibraryBackup.h"

#include "account/AccountController.h"
#include "account/AccountError.h"
#include "foundation/CanonicalJson.h"
#include "foundation/Preferences.h"
#include "library/ArtLibraryImporter.h"
#include "library/ArtLibraryKeeper.h"
#include "account/LibraryBackupService.h"
#include "library/LibraryReplaceSettings.h"
#include "library/LibraryReplacer.h"
#include "library/LibraryUI.h"
#include "platform/secrets/InMemorySecretBackend.h"

#include "library/LibraryReplaceFakes.h"
#include "support/Await.h"
#include "support/FakeClock.h"
#include "support/FakeSleeper.h"
#include "support/HangGuard.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace brivel {
namespace {

using test::await;

// The account's storage in memory; every call is noted as "list", "up <name>" or "down <name>".
class FakeBackupService final : public LibraryBackupService
{
public:
    QCoro::Task<QStringList> list() override
    {
        calls.append(QStringLiteral("list"));
        co_return files.keys();
    }
    QCoro::Task<> upload(QString name, QByteArray bytes) override
    {
        calls.append(QStringLiteral("up ") + name);
        if (name == failingUpload)
            throw AccountError::server(QStringLiteral("Upload failed"));
        files.insert(name, bytes);
        co_return;
    }
    QCoro::Task<QByteArray> download(QString name) override
    {
        calls.append(QStringLiteral("down ") + name);
        if (!files.contains(name))
            throw AccountError::server(QStringLiteral("Download failed"));
        co_return files.value(name);
    }

    QMap<QString, QByteArray> files;
    QStringList calls;
    QString failingUpload;
};

QByteArray backupBytes(const QString &seed)
{
    return QByteArray("piece ") + seed.toUtf8();
}

// A piece named after the digest of its bytes, as the library names them.
LibraryItem backupPiece(const QString &seed, double created = 1)
{
    LibraryItem item;
    item.id = sha256Hex(backupBytes(seed));
    item.kind = LibraryItemKind::Badge;
    item.world = QStringLiteral("w");
    item.createdAt = LibraryItem::fromReferenceSeconds(created);
    item.fileName = item.id + QStringLiteral(".png");
    return item;
}

class ArtLibraryBackupTest : public test::TestHomeTest
{
protected:
    ArtLibraryStore store() const
    {
        return ArtLibraryStore(m_home.root() + QStringLiteral("/library"));
    }
    /// Writes the pieces' files into the local "assets".
    QList<LibraryItem> localPieces(const QStringList &seeds) const
    {
        QList<LibraryItem> items;
        for (const QString &seed : seeds) {
            items.append(backupPiece(seed));
            store().writeAsset(backupBytes(seed), items.last().fileName);
        }
        return items;
    }
    /// Puts the pieces' files and their index on the account.
    void accountHolds(const QList<LibraryItem> &items, const QStringList &seeds)
    {
        for (qsizetype i = 0; i < items.size(); ++i)
            m_service->files.insert(items[i].fileName, backupBytes(seeds[i]));
        m_service->files.insert(QStringLiteral("index.json"), ArtLibraryBackup::encodeIndex(items));
    }
    QStringList indexIds() const
    {
        QStringList ids;
        for (const QJsonValue &value :
             QJsonDocument::fromJson(m_service->files.value(QStringLiteral("index.json"))).array())
            ids.append(value.toObject().value(QStringLiteral("id")).toString());
        return ids;
    }
    ArtLibraryBackup &restoredBackup()
    {
        m_backup.noteRestore(m_backup.accountGeneration(), true);
        return m_backup;
    }

    std::shared_ptr<FakeBackupService> m_service = std::make_shared<FakeBackupService>();
    bool m_active = true;
    ArtLibraryBackup m_backup{m_service, store(), [this]() { return m_active; }};
    test::LogCapture m_log;
};

TEST_F(ArtLibraryBackupTest, SendsWhatTheAccountLacksThenTheIndex)
{
    const QList<LibraryItem> items = localPieces(
        {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    await(restoredBackup().upload(items));
    EXPECT_EQ(
        m_service->calls,
        (QStringList{QStringLiteral("list"), QStringLiteral("up ") + items[0].fileName,
                     QStringLiteral("up ") + items[1].fileName,
                     QStringLiteral("up ") + items[2].fileName, QStringLiteral("up index.json")}));
    EXPECT_EQ(indexIds(), (QStringList{items[0].id, items[1].id, items[2].id}));
    EXPECT_EQ(m_service->files.value(items[1].fileName), backupBytes(QStringLiteral("b")));

    // The next run trusts what it knows: no list, no file, the index again.
    m_service->calls.clear();
    const QList<LibraryItem> more = items + localPieces({QStringLiteral("d")});
    await(m_backup.upload(more));
    EXPECT_EQ(m_service->calls, (QStringList{QStringLiteral("up ") + more[3].fileName,
                                             QStringLiteral("up index.json")}));
    EXPECT_EQ(indexIds().size(), 4);
}

TEST_F(ArtLibraryBackupTest, AFailedRunSendsNoIndexAndListsAgainNextTime)
{
    const QList<LibraryItem> items = localPieces(
        {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    m_service->failingUpload = items[1].fileName;
    await(restoredBackup().upload(items));
    EXPECT_EQ(m_service->calls.size(), 3);
    EXPECT_FALSE(m_service->files.contains(QStringLiteral("index.json")));
    EXPECT_FALSE(m_backup.uploaded().has_value());
    EXPECT_TRUE(
        m_log.contains(QStringLiteral("Library backup didn't finish: server(\"Upload failed\")")));

    m_service->failingUpload.clear();
    m_service->calls.clear();
    await(m_backup.upload(items));
    EXPECT_EQ(
        m_service->calls,
        (QStringList{QStringLiteral("list"), QStringLiteral("up ") + items[1].fileName,
                     QStringLiteral("up ") + items[2].fileName, QStringLiteral("up index.json")}));
}

TEST_F(ArtLibraryBackupTest, AMissingLocalFileIsSkippedAndTheRestStillGoes)
{
    const QList<LibraryItem> items = localPieces(
        {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    ASSERT_TRUE(QFile::remove(store().assetsFolder() + QLatin1Char('/') + items[0].fileName));
    await(restoredBackup().upload(items));
    EXPECT_EQ(
        m_service->calls,
        (QStringList{QStringLiteral("list"), QStringLiteral("up ") + items[1].fileName,
                     QStringLiteral("up ") + items[2].fileName, QStringLiteral("up index.json")}));
    EXPECT_TRUE(
        m_log.contains(QStringLiteral("Library backup skipped a piece whose file is missing")));
    EXPECT_FALSE(m_log.contains(QStringLiteral("didn't finish")));
}

TEST_F(ArtLibraryBackupTest, AFifoOrALinkInTheAssetsIsNeverReadNorSent)
{
    // Regression (issue 76): a FIFO hung the upload on the main thread, and a link's target
    // outside the library was sent to the account.
    const QList<LibraryItem> items = localPieces(
        {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    const QString fifo = store().assetsFolder() + QLatin1Char('/') + items[0].fileName;
    const QString link = store().assetsFolder() + QLatin1Char('/') + items[1].fileName;
    const QString outside = m_home.root() + QStringLiteral("/private.png");
    test::writeFile(outside, backupBytes(QStringLiteral("b")));
    ASSERT_TRUE(QFile::remove(fifo) && QFile::remove(link));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(outside, link));

    const auto sent = test::withoutHanging(fifo, [&] {
        await(restoredBackup().upload(items));
        return true;
    });
    ASSERT_TRUE(sent.has_value()) << "the upload blocked";
    EXPECT_EQ(m_service->calls,
              (QStringList{QStringLiteral("list"), QStringLiteral("up ") + items[2].fileName,
                           QStringLiteral("up index.json")}));
    EXPECT_TRUE(m_log.contains(
        QStringLiteral("Library backup skipped a piece whose file is not one it keeps")));
    EXPECT_FALSE(m_log.contains(QStringLiteral("didn't finish")));
}

TEST_F(ArtLibraryBackupTest, NoIndexBeforeTheAccountsPiecesWereRestored)
{
    const QList<LibraryItem> items = localPieces({QStringLiteral("a")});
    await(m_backup.upload(items));
    EXPECT_EQ(m_service->calls,
              (QStringList{QStringLiteral("list"), QStringLiteral("up ") + items[0].fileName}));

    // A restore for an account signed in before does not count for the next one.
    const quint64 before = m_backup.accountGeneration();
    m_backup.forgetAccount();
    m_backup.noteRestore(before, true);
    EXPECT_FALSE(m_backup.uploaded().has_value());
    m_service->calls.clear();
    await(m_backup.upload(items));
    EXPECT_EQ(m_service->calls, QStringList{QStringLiteral("list")});

    m_active = false;
    m_service->calls.clear();
    await(restoredBackup().upload(items));
    EXPECT_TRUE(m_service->calls.isEmpty());
}

TEST_F(ArtLibraryBackupTest, RestoresOnlyUnknownPiecesWhoseFilesTheAccountHolds)
{
    const QStringList seeds{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
                            QStringLiteral("d")};
    QList<LibraryItem> account;
    for (const QString &seed : seeds)
        account.append(backupPiece(seed));
    accountHolds(account, seeds);
    m_service->files.remove(account[3].fileName);

    const QList<LibraryItem> restored = await(m_backup.restore({account[0]}));
    EXPECT_EQ(restored, (QList<LibraryItem>{account[1], account[2]}));
    EXPECT_EQ(test::readFile(store().assetsFolder() + QLatin1Char('/') + account[2].fileName),
              backupBytes(QStringLiteral("c")));
    EXPECT_TRUE(m_log.contains(QStringLiteral("Library: restored 2 items from the account")));
    EXPECT_FALSE(m_service->calls.contains(QStringLiteral("down ") + account[0].fileName));
}

TEST_F(ArtLibraryBackupTest, AnAccountWithoutAnIndexRestoresNothingSilently)
{
    m_service->files.insert(QStringLiteral("x.png"), "x");
    EXPECT_TRUE(await(m_backup.restore({})).isEmpty());
    EXPECT_TRUE(m_log.lines().isEmpty());

    m_service->files.insert(QStringLiteral("index.json"), R"({"items": []})");
    EXPECT_THROW(await(m_backup.restore({})), Error);
}

TEST_F(ArtLibraryBackupTest, PiecesThatDoNotNameTheirOwnFileAreSkipped)
{
    LibraryItem escaping = backupPiece(QStringLiteral("a"));
    escaping.fileName = QStringLiteral("../../.config/autostart/x.desktop");
    LibraryItem forged = backupPiece(QStringLiteral("b"));
    LibraryItem good = backupPiece(QStringLiteral("c"));
    accountHolds({escaping, forged, good},
                 {QStringLiteral("a"), QStringLiteral("not b"), QStringLiteral("c")});
    const QList<LibraryItem> restored = await(m_backup.restore({}));
    EXPECT_EQ(restored, QList<LibraryItem>{good});
    EXPECT_FALSE(m_service->calls.contains(QStringLiteral("down ") + escaping.fileName));
    EXPECT_EQ(QDir(store().assetsFolder()).entryList(QDir::Files), QStringList{good.fileName});
    EXPECT_FALSE(QFile::exists(m_home.root() + QStringLiteral("/.config/autostart/x.desktop")));

    struct Case
    {
        QString id;
        QString fileName;
        bool own;
    };
    const QString id = good.id;
    const QList<Case> cases{{id, id + QStringLiteral(".png"), true},
                            {id, id + QStringLiteral(".abcdefgh"), true},
                            {id, id + QStringLiteral(".abcdefghi"), false},
                            {id, id + QStringLiteral("."), false},
                            {id, id + QStringLiteral(".PNG"), false},
                            {id, id + QStringLiteral(".png\n"), false},
                            {id, QStringLiteral("other.png"), false},
                            {id.toUpper(), id.toUpper() + QStringLiteral(".png"), false},
                            {id.left(63), id.left(63) + QStringLiteral(".png"), false}};
    for (const Case &c : cases) {
        LibraryItem item = good;
        item.id = c.id;
        item.fileName = c.fileName;
        EXPECT_EQ(ArtLibraryBackup::hasOwnFileName(item), c.own) << c.fileName.toStdString();
    }
}

// ---------------------------------------------------------------------------------------------
// The coordinator's side: watching the account

class LibraryAccountTest : public ArtLibraryBackupTest
{
protected:
    LibraryAccountTest()
    {
        m_account = std::make_unique<AccountController>(
            AccountClient(AccountConfig{QUrl(QStringLiteral("http://127.0.0.1:9/")),
                                        QStringLiteral("brivel"), std::nullopt},
                          &m_network),
            AccountSessionStore::forApp(std::make_shared<InMemorySecretBackend>()), m_defaults,
            m_clock, m_sleeper);
    }
    ~LibraryAccountTest() override { m_sleeper.releaseAll(); }

    LibraryUI &ui(const QList<LibraryItem> &items)
    {
        store().save(ArtLibraryStore::Index{items, {}});
        m_keeper = std::make_unique<ArtLibraryKeeper>(store(), ArtLibraryImporter(store(), {}),
                                                      m_sleeper);
        m_ui = std::make_unique<LibraryUI>(*m_keeper, nullptr, m_replacer, nullptr, nullptr);
        m_ui->attachAccount(m_account.get(), m_service);
        return *m_ui;
    }
    static bool settle(const std::function<bool()> &done) { return QTest::qWaitFor(done, 5000); }

    QNetworkAccessManager m_network;
    Preferences m_defaults{m_home.root() + QStringLiteral("/defaults.json")};
    test::FakeClock m_clock;
    test::FakeSleeper m_sleeper{&m_clock};
    std::unique_ptr<AccountController> m_account;
    test::FakeReplaceConfirmer m_confirmer;
    LibraryReplaceSettings m_replaceSettings{m_defaults};
    LibraryReplacer m_replacer{m_replaceSettings, m_confirmer};
    std::unique_ptr<ArtLibraryKeeper> m_keeper;
    std::unique_ptr<LibraryUI> m_ui;
};

TEST_F(LibraryAccountTest, SigningInRestoresMergesAndSendsTheWholeIndexBack)
{
    const QList<LibraryItem> local = localPieces({QStringLiteral("local")});
    const QStringList seeds{QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")};
    QList<LibraryItem> account;
    for (const QString &seed : seeds)
        account.append(backupPiece(seed));
    accountHolds(account, seeds);
    ui(local);
    m_account->setPhase(AccountController::Phase::signedIn(QStringLiteral("me@x.org")));

    ASSERT_TRUE(settle([&] { return indexIds().size() == 4; }));
    EXPECT_TRUE(m_log.contains(QStringLiteral("Library: restored 3 items from the account")));
    EXPECT_EQ(m_keeper->items().size(), 4);
    EXPECT_TRUE(m_sleeper.requested().contains(std::chrono::milliseconds(0)));
    EXPECT_EQ(indexIds().first(), local[0].id);
}

TEST_F(LibraryAccountTest, AnIndexThatIsNotAListFailsTheRestoreAndStillImports)
{
    m_service->files.insert(QStringLiteral("index.json"), "{}");
    m_account->setPhase(AccountController::Phase::signedIn(QStringLiteral("me@x.org")));
    const QList<LibraryItem> local = localPieces({QStringLiteral("local")});
    ui(local);
    ASSERT_TRUE(settle([&] {
        return m_log.contains(QStringLiteral("Library restore didn't finish: "),
                              QStringLiteral("App"));
    }));
    // The import that follows sends the piece but never a list that would shorten the account's.
    ASSERT_TRUE(settle([&] { return m_service->files.contains(local[0].fileName); }));
    EXPECT_EQ(m_service->files.value(QStringLiteral("index.json")), "{}");
    EXPECT_EQ(m_ui->backup()->restoreState(), ArtLibraryBackup::RestoreState::Failed);
}

TEST_F(LibraryAccountTest, AnotherAddressIsListedAndRestoredAfresh)
{
    const QList<LibraryItem> local = localPieces({QStringLiteral("local")});
    m_account->setPhase(AccountController::Phase::signedIn(QStringLiteral("me@x.org")));
    ui(local);
    ASSERT_TRUE(settle([&] { return m_ui->backup()->uploaded().has_value(); }));

    m_service->calls.clear();
    m_account->setPhase(AccountController::Phase::signedIn(QStringLiteral("other@x.org")));
    EXPECT_FALSE(m_ui->backup()->uploaded().has_value());
    EXPECT_EQ(m_ui->backup()->restoreState(), ArtLibraryBackup::RestoreState::Pending);
    ASSERT_TRUE(settle([&] { return m_service->calls.count(QStringLiteral("list")) >= 2; }));

    // Signed out: no run starts.
    ASSERT_TRUE(settle([&] { return m_ui->backup()->uploaded().has_value(); }));
    m_account->setPhase(AccountController::Phase::signedOut());
    m_service->calls.clear();
    await(m_ui->backup()->upload(local));
    EXPECT_TRUE(m_service->calls.isEmpty());
}

} // namespace
} // namespace brivel
