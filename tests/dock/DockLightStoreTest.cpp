// SPDX-License-Identifier: MIT
#include "dock/shelf/DockLightStore.h"
#include "foundation/Error.h"
#include "foundation/JsonFileStore.h"
#include "support/TestFiles.h"
#include "support/HangGuard.h"
#include "support/TestHome.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <thread>

namespace brivel {
namespace {

const QString kLightWorld = QString(64, QLatin1Char('a'));

class DockLightStoreTest : public test::TestHomeTest
{
protected:
    AppSymbolStore symbols{m_home.root() + QStringLiteral("/app-symbols"),
                           std::make_shared<SerialWrites>()};
    DockLightStore store{symbols};
    QString lights = m_home.root() + QStringLiteral("/app-symbols/") + kLightWorld
                     + QStringLiteral("/lights");

    static DockLightStore::Record pairedRecord(const QString &source = QStringLiteral("s"))
    {
        DockLightStore::Record record;
        record.light = DockLight{DockLightKind::Flame,
                                 *ThemeColor::initHex(QStringLiteral("#FF9E40"))};
        record.status = DockLightStore::Status::Paired;
        record.source = source;
        record.overlap = 0.97;
        record.noise = 0.02;
        record.quality = QStringLiteral("medium");
        record.costUSD = 0.08;
        record.createdAt = QDateTime(QDate(2026, 5, 1), QTime(18, 30), Qt::UTC);
        record.measure = 4;
        return record;
    }

    static QImage filled(Qt::GlobalColor color)
    {
        QImage image(8, 8, QImage::Format_ARGB32_Premultiplied);
        image.fill(color);
        return image;
    }

    DockLightStore::Index storedIndex() const
    {
        return DockLightStore::decodeIndex(test::readFile(lights + QStringLiteral("/lights.json")));
    }

    void planObject(const QString &key, const QString &object, const QString &description,
                    const QString &file, const QByteArray &picture)
    {
        AppSymbolStore::Plan plan;
        plan.worldName = QStringLiteral("W");
        plan.apps.insert(
            key, AppSymbolStore::Entry{object, description, QStringLiteral("f"), file, {}, {}});
        symbols.savePlan(plan, kLightWorld);
        if (AppSymbolStore::isImageFileName(file))
            test::writeFile(symbols.root() + QLatin1Char('/') + kLightWorld
                                + QStringLiteral("/apps/") + file,
                            picture);
    }
};

TEST_F(DockLightStoreTest, IndexIsOneSortedLineAndReadsBackEqual)
{
    DockLightStore::Record full = pairedRecord();
    full.createdAt = full.createdAt.addMSecs(250);
    DockLightStore::Record bare = pairedRecord();
    bare.status = DockLightStore::Status::Rejected;
    bare.noise.reset();
    bare.quality.reset();
    bare.measure.reset();
    store.save(full, std::nullopt, QStringLiteral("a"), kLightWorld);
    store.save(bare, std::nullopt, QStringLiteral("b"), kLightWorld);

    const QByteArray bytes = test::readFile(lights + QStringLiteral("/lights.json"));
    EXPECT_FALSE(bytes.contains('\n'));
    EXPECT_TRUE(bytes.startsWith(
        "{\"a\":{\"costUSD\":0.08,\"createdAt\":\"2026-05-01T18:30:00Z\",\"light\":{\"color\":\"#"
        "FF9E40\","
        "\"kind\":\"flame\"},\"measure\":4,\"noise\":0.02,\"overlap\":0.97,\"quality\":\"medium\","
        "\"source\":\"s\",\"status\":\"paired\"},\"b\":{"))
        << bytes.constData();
    const DockLightStore::Index index = storedIndex();
    EXPECT_FALSE(index.damaged);
    EXPECT_EQ(index.records.value(QStringLiteral("b")), bare);
    EXPECT_EQ(index.records.value(QStringLiteral("a")), pairedRecord()); // the fraction is dropped
}

TEST_F(DockLightStoreTest, PicturesAreNamedByTheKeyAndReadBackWithoutTheLitOne)
{
    const QString key = QStringLiteral("org.example.Lamp");
    store.save(pairedRecord(),
               DockLightStore::Images{filled(Qt::black), filled(Qt::yellow), filled(Qt::red)}, key,
               kLightWorld);
    const QString stem =
        lights + QLatin1Char('/')
        + QString::fromLatin1(
            QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex().left(24));
    for (const char *suffix : {"-unlit.png", "-lit.png", "-emission.png"})
        EXPECT_TRUE(QFile::exists(stem + QLatin1String(suffix))) << suffix;

    std::optional<DockLightStore::Images> read = store.images(key, kLightWorld);
    ASSERT_TRUE(read.has_value());
    EXPECT_TRUE(read->lit.has_value());
    ASSERT_TRUE(QFile::remove(stem + QStringLiteral("-lit.png")));
    read = store.images(key, kLightWorld);
    ASSERT_TRUE(read.has_value());
    EXPECT_FALSE(read->lit.has_value());
    EXPECT_EQ(read->unlit.pixelColor(0, 0), QColor(Qt::black));
    EXPECT_EQ(read->emission.pixelColor(0, 0), QColor(Qt::red));
    ASSERT_TRUE(QFile::remove(stem + QStringLiteral("-emission.png")));
    EXPECT_FALSE(store.images(key, kLightWorld).has_value());
}

TEST_F(DockLightStoreTest, ConcurrentSavesOfTwoKeysKeepBoth)
{
    for (int round = 0; round < 5; ++round) {
        QDir(lights).removeRecursively();
        std::thread first(
            [&] { store.save(pairedRecord(), std::nullopt, QStringLiteral("a"), kLightWorld); });
        std::thread second(
            [&] { store.save(pairedRecord(), std::nullopt, QStringLiteral("b"), kLightWorld); });
        first.join();
        second.join();
        EXPECT_EQ(storedIndex().records.keys(),
                  (QStringList{QStringLiteral("a"), QStringLiteral("b")}));
    }
}

TEST_F(DockLightStoreTest, IdentitiesOfThePlannedObject)
{
    EXPECT_EQ(
        DockLightStore::objectIdentity(QStringLiteral("Lamp"), QStringLiteral("brass desk lamp")),
        QStringLiteral("object:0eb3361975ea03cf1df970166cc8cd85de822c264378b8a676c7e19525fde027"));
    const QByteArray picture("picture bytes");
    const QString pictureForm = QString::fromLatin1(
        QCryptographicHash::hash(picture, QCryptographicHash::Sha256).toHex());
    planObject(QStringLiteral("k"), QStringLiteral("Lamp"), QStringLiteral("brass desk lamp"),
               AppSymbolStore::imageFileName(QStringLiteral("k")), picture);
    const QString described = *store.objectSource(QStringLiteral("k"), kLightWorld);
    EXPECT_EQ(store.sources(QStringLiteral("k"), kLightWorld),
              (QSet<QString>{described, pictureForm}));

    planObject(QStringLiteral("k"), QStringLiteral("Lamp"), QStringLiteral("copper desk lamp"),
               AppSymbolStore::imageFileName(QStringLiteral("k")), picture);
    const QSet<QString> now = store.sources(QStringLiteral("k"), kLightWorld);
    EXPECT_TRUE(now.contains(pictureForm));
    EXPECT_FALSE(now.contains(described));
    EXPECT_TRUE(store.sources(QStringLiteral("other"), kLightWorld).isEmpty());
    EXPECT_FALSE(store.objectSource(QStringLiteral("other"), kLightWorld).has_value());
}

TEST_F(DockLightStoreTest, AnIndexThatIsNoJsonIsSetAsideBeforeTheSave)
{
    const QByteArray garbage("{\"a\": {\"status\": tru");
    test::writeFile(lights + QStringLiteral("/lights.json"), garbage);
    store.save(pairedRecord(), std::nullopt, QStringLiteral("new"), kLightWorld);
    EXPECT_EQ(test::readFile(lights + QStringLiteral("/lights.corrupt.json")), garbage);
    EXPECT_EQ(storedIndex().records.keys(), QStringList{QStringLiteral("new")});
}

TEST_F(DockLightStoreTest, AFifoInTheIndexsPlaceHoldsNoSaveAndNoRead)
{
    QDir().mkpath(lights);
    const QString fifo = lights + QStringLiteral("/lights.json");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const auto saved = test::withoutHanging(fifo, [&] {
        try {
            store.save(pairedRecord(), std::nullopt, QStringLiteral("new"), kLightWorld);
        } catch (const Error &) {
        }
        return true;
    });
    ASSERT_TRUE(saved.has_value()) << "the save waited on the FIFO";
    EXPECT_TRUE(QFileInfo(lights + QStringLiteral("/lights.json")).isFile())
        << "a regular index in its place";
    EXPECT_EQ(storedIndex().records.keys(), QStringList{QStringLiteral("new")});
    EXPECT_FALSE(QFileInfo(lights + QStringLiteral("/lights.corrupt.json")).isFile())
        << "the FIFO, moved aside";
    EXPECT_TRUE(QFileInfo::exists(lights + QStringLiteral("/lights.corrupt.json")));
}

TEST_F(DockLightStoreTest, ABadRecordCostsOnlyItself)
{
    QJsonObject json;
    json.insert(QStringLiteral("a"), pairedRecord().toJson());
    QJsonObject bad = pairedRecord().toJson();
    bad.insert(QStringLiteral("status"), QStringLiteral("lit"));
    json.insert(QStringLiteral("b"), bad);
    json.insert(QStringLiteral("c"), pairedRecord(QStringLiteral("c")).toJson());
    const QByteArray bytes = QJsonDocument(json).toJson();
    test::writeFile(lights + QStringLiteral("/lights.json"), bytes);

    const DockLightStore::Index read = storedIndex();
    EXPECT_TRUE(read.damaged);
    EXPECT_EQ(read.records.keys(), (QStringList{QStringLiteral("a"), QStringLiteral("c")}));

    store.save(pairedRecord(), std::nullopt, QStringLiteral("d"), kLightWorld);
    EXPECT_EQ(storedIndex().records.keys(),
              (QStringList{QStringLiteral("a"), QStringLiteral("c"), QStringLiteral("d")}));
    EXPECT_EQ(storedIndex().records.value(QStringLiteral("c")).source, QStringLiteral("c"));
    EXPECT_EQ(test::readFile(lights + QStringLiteral("/lights.corrupt.json")), bytes);
    // A clean index is not set aside again.
    store.save(pairedRecord(), std::nullopt, QStringLiteral("e"), kLightWorld);
    EXPECT_FALSE(QFile::exists(lights + QStringLiteral("/lights.corrupt-2.json")));
}

TEST_F(DockLightStoreTest, AnIndexThatCannotBeSetAsideIsNotReplaced)
{
    const QByteArray garbage("not json");
    test::writeFile(lights + QStringLiteral("/lights.json"), garbage);
    // Every aside name the store tries is taken: the copy cannot be made.
    const JsonFileStore::SetAsideAttemptsLimit fewNames(3);
    for (const char *taken :
         {"lights.corrupt.json", "lights.corrupt-2.json", "lights.corrupt-3.json"})
        QDir(lights).mkpath(QString::fromLatin1(taken));
    EXPECT_THROW(store.save(pairedRecord(), std::nullopt, QStringLiteral("new"), kLightWorld),
                 Error);
    EXPECT_EQ(test::readFile(lights + QStringLiteral("/lights.json")), garbage);
}

TEST_F(DockLightStoreTest, UnsafeWorldsAndFilesAreMissing)
{
    const QString unsafeWorld = QStringLiteral("../x");
    EXPECT_THROW(store.save(pairedRecord(),
                            DockLightStore::Images{filled(Qt::black), {}, filled(Qt::red)},
                            QStringLiteral("a"), unsafeWorld),
                 Error);
    EXPECT_FALSE(QFile::exists(symbols.root()));
    EXPECT_FALSE(QFile::exists(m_home.root() + QStringLiteral("/x")));
    EXPECT_TRUE(store.sources(QStringLiteral("a"), unsafeWorld).isEmpty());
    EXPECT_FALSE(store.images(QStringLiteral("a"), unsafeWorld).has_value());

    planObject(QStringLiteral("k"), QStringLiteral("Lamp"), QStringLiteral("d"),
               QStringLiteral("a/b.png"), {});
    EXPECT_TRUE(store.sources(QStringLiteral("k"), kLightWorld).isEmpty());
    EXPECT_FALSE(store.objectSource(QStringLiteral("k"), kLightWorld).has_value());
}

} // namespace
} // namespace brivel
