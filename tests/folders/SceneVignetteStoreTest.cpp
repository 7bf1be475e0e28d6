// SPDX-License-Identifier: MIT
#include "folders/SceneVignetteStore.h"

#include "art/pixels/PngData.h"
#include "folders/SceneFolderAssignments.h"
#include "foundation/AppNotifications.h"
#include "foundation/Error.h"
#include "support/TestFiles.h"
#include "support/TestHome.h"
#include "VignettePaintings.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace brivel {
namespace {

using namespace Qt::StringLiterals;

const QString kStoreWorld = QString(64, u'c');

SceneVignetteStore::Record storeRecord(int subjects, double cost = 0.5)
{
    SceneVignetteStore::Record record;
    for (int i = 0; i < subjects; ++i)
        record.subjects.append(u"scene %1"_s.arg(i));
    record.costUSD = cost;
    record.prompt = u"p"_s;
    return record;
}

QList<QImage> storePaintings(int count, int side = 8)
{
    QList<QImage> images;
    for (int i = 0; i < count; ++i) {
        QImage image(side, side, QImage::Format_RGBA8888_Premultiplied);
        image.fill(QColor::fromHsv(i * 25 % 360, 200, 200));
        images.append(image);
    }
    return images;
}

class SceneVignetteStoreTest : public test::TestHomeTest
{
protected:
    QString worldFile(const QString &name) const
    {
        return m_root + u'/' + kStoreWorld + u'/' + name;
    }
    QStringList worldFiles() const
    {
        QStringList names = QDir(m_root + u'/' + kStoreWorld).entryList(QDir::Files);
        names.sort();
        return names;
    }
    QJsonObject recordJson() const
    {
        return QJsonDocument::fromJson(test::readFile(worldFile(u"record.json"_s))).object();
    }

    QString m_root = m_home.root() + u"/scene-folders"_s;
    AppNotifications m_notifications;
    SceneVignetteStore m_store{m_root, std::make_shared<SerialWrites>(), &m_notifications};
};

TEST_F(SceneVignetteStoreTest, SavesAWorldAndLoadsWhatCanBeRead)
{
    QSignalSpy saved(&m_notifications, &AppNotifications::artSaved);
    m_store.save({test::vignettePainting(384), QImage(), test::vignettePainting(384, true)},
                 storeRecord(3), kStoreWorld);
    EXPECT_EQ(saved.count(), 1);
    // The image that cannot be encoded leaves its index unused.
    EXPECT_EQ(worldFiles(),
              (QStringList{u"record.json"_s, u"vignette-0.png"_s, u"vignette-2.png"_s}));
    // Compact, and a record without optionals has exactly its four keys.
    EXPECT_FALSE(test::readFile(worldFile(u"record.json"_s)).contains('\n'));
    EXPECT_EQ(recordJson().keys(),
              (QStringList{u"costUSD"_s, u"prompt"_s, u"subjects"_s, u"usedFolderNames"_s}));

    const auto set = m_store.load(kStoreWorld);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->recipeID, kStoreWorld);
    ASSERT_EQ(set->images.size(), 2); // paintings 0 and 2, moved up
    EXPECT_EQ(set->images.at(1).pixelColor(0, 0),
              test::vignettePainting(384, true).pixelColor(0, 0));
    EXPECT_EQ(set->images.at(0).deviceIndependentSize(), QSizeF(128, 128));
    EXPECT_TRUE(set->swatch.isNull());
    EXPECT_EQ(set->material, std::nullopt);

    const FolderFrameMaterial walnut{u"walnut"_s, *ThemeColor::initHex(u"#FFEEAA"_s),
                                     *ThemeColor::initHex(u"#806020"_s),
                                     *ThemeColor::initHex(u"#201008"_s)};
    m_store.amendRecord(walnut, kStoreWorld);
    m_store.saveFrameSwatch(test::vignettePainting(384), kStoreWorld);
    EXPECT_EQ(saved.count(), 2); // the swatch posts, amending does not
    const auto framed = m_store.load(kStoreWorld);
    ASSERT_TRUE(framed);
    EXPECT_EQ(framed->material, walnut);
    EXPECT_EQ(framed->swatch.deviceIndependentSize(), QSizeF(128, 128));
}

TEST_F(SceneVignetteStoreTest, NoSetWithoutARecordOrWithoutAnyPainting)
{
    m_store.saveFrameSwatch(test::vignettePainting(64), kStoreWorld);
    EXPECT_EQ(m_store.load(kStoreWorld), nullptr); // no record
    // Changes of a record do nothing without one.
    m_store.appendVignettes(storePaintings(1), {u"x"_s}, 1, kStoreWorld);
    m_store.amendRecord(FolderFrameMaterial{}, kStoreWorld);
    m_store.addSeenFolders({u"k"_s}, kStoreWorld);
    EXPECT_EQ(worldFiles(), QStringList{u"frame-swatch.png"_s});

    test::writeFile(worldFile(u"record.json"_s),
                    R"({"subjects":["a","b"],"costUSD":0,"prompt":"p","usedFolderNames":false})");
    EXPECT_EQ(m_store.load(kStoreWorld), nullptr); // no painting, even with a swatch
    test::writeFile(worldFile(u"vignette-1.png"_s), *pngData(test::vignettePainting(16)));
    ASSERT_TRUE(m_store.load(kStoreWorld));

    test::writeFile(
        worldFile(u"record.json"_s),
        R"({"subjects":["a","b"],"costUSD":0,"prompt":"p","usedFolderNames":false,"rejected":{"x":"blank"}})");
    EXPECT_EQ(m_store.record(kStoreWorld), std::nullopt);
    EXPECT_EQ(m_store.load(kStoreWorld), nullptr);
}

TEST_F(SceneVignetteStoreTest, AppendsAfterTheRecordedSubjectsKeepingEveryField)
{
    SceneVignetteStore::Record record = storeRecord(8, 0.25);
    record.pixels = 384;
    record.setAside = QList<qint64>{3};
    m_store.save(storePaintings(8), record, kStoreWorld);
    // A key the record does not know is dropped by the rewrite.
    QJsonObject withExtra = recordJson();
    withExtra.insert(u"extra"_s, 1);
    test::writeFile(worldFile(u"record.json"_s),
                    QJsonDocument(withExtra).toJson(QJsonDocument::Compact));

    QSignalSpy saved(&m_notifications, &AppNotifications::artSaved);
    m_store.appendVignettes(storePaintings(2), {u"new 1"_s, u"new 2"_s}, 0.5, kStoreWorld);
    EXPECT_EQ(saved.count(), 1);
    EXPECT_TRUE(QFile::exists(worldFile(u"vignette-8.png"_s)));
    EXPECT_TRUE(QFile::exists(worldFile(u"vignette-9.png"_s)));
    const std::optional<SceneVignetteStore::Record> after = m_store.record(kStoreWorld);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->subjects.size(), 10);
    EXPECT_EQ(after->subjects.last(), u"new 2"_s);
    EXPECT_DOUBLE_EQ(after->costUSD, 0.75);
    EXPECT_EQ(after->pixels, 384);
    EXPECT_EQ(after->setAside, QList<qint64>{3});
    EXPECT_FALSE(recordJson().contains(u"extra"_s));
    EXPECT_EQ(m_store.load(kStoreWorld)->images.size(), 10);
}

TEST_F(SceneVignetteStoreTest, SeenFoldersAreSortedAndWrittenOnlyWhenTheyGrow)
{
    m_store.save(storePaintings(1), storeRecord(1), kStoreWorld);
    m_store.addSeenFolders({}, kStoreWorld);
    EXPECT_EQ(m_store.record(kStoreWorld)->seenFolders, QStringList{}); // written, even empty

    // U+1F600 sorts after U+FF01 by code point, though its UTF-16 units sort before.
    m_store.addSeenFolders({u"b"_s, u"\U0001F600"_s, u"\uFF01"_s, u"a"_s}, kStoreWorld);
    EXPECT_EQ(m_store.record(kStoreWorld)->seenFolders,
              (QStringList{u"a"_s, u"b"_s, u"\uFF01"_s, u"\U0001F600"_s}));

    const QByteArray before = test::readFile(worldFile(u"record.json"_s));
    QFile::remove(worldFile(u"record.json"_s));
    test::writeFile(worldFile(u"record.json"_s), before + " ");
    m_store.addSeenFolders({u"a"_s, u"b"_s}, kStoreWorld);
    EXPECT_EQ(test::readFile(worldFile(u"record.json"_s)), before + " "); // untouched
}

TEST_F(SceneVignetteStoreTest, SheetsAssignmentsAndSwatchFiles)
{
    QSignalSpy saved(&m_notifications, &AppNotifications::artSaved);
    m_store.saveSheets({"one"}, kStoreWorld);
    EXPECT_FALSE(QDir(m_root + u'/' + kStoreWorld).exists()); // sheets never create the folder

    m_store.saveFrameSwatch(QImage(), kStoreWorld);
    EXPECT_EQ(saved.count(), 1); // posted though nothing could be encoded
    EXPECT_EQ(worldFiles(), QStringList{});

    m_store.saveSheets({"one", "two"}, kStoreWorld);
    EXPECT_EQ(test::readFile(worldFile(u"sheet-1.png"_s)), "two");

    SceneFolderAssignments assignments;
    assignments.entries.insert(u"v:1"_s, {2, 5});
    assignments.clock = 5;
    m_store.saveAssignments(assignments, kStoreWorld);
    EXPECT_EQ(
        SceneFolderAssignments::fromJson(
            QJsonDocument::fromJson(test::readFile(worldFile(u"assignments.json"_s))).object()),
        assignments);
    EXPECT_EQ(saved.count(), 1);
}

TEST_F(SceneVignetteStoreTest, ARecipeIdMustBeSixtyFourLowercaseHex)
{
    QSignalSpy saved(&m_notifications, &AppNotifications::artSaved);
    for (const QString &id : {u"../x"_s, QString(64, u'C'), QString(63, u'c'), u""_s}) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_THROW(m_store.save(storePaintings(1), storeRecord(1), id), Error);
        EXPECT_THROW(m_store.saveFrameSwatch(test::vignettePainting(16), id), Error);
        EXPECT_THROW(m_store.saveAssignments(SceneFolderAssignments{}, id), Error);
        m_store.saveSheets({"x"}, id);
        m_store.appendVignettes(storePaintings(1), {u"x"_s}, 1, id);
        m_store.amendRecord(FolderFrameMaterial{}, id);
        m_store.addSeenFolders({u"k"_s}, id);
        EXPECT_EQ(m_store.load(id), nullptr);
    }
    EXPECT_EQ(saved.count(), 0);
    EXPECT_FALSE(QDir(m_home.root() + u"/x"_s).exists());
    EXPECT_TRUE(QDir(m_root).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

// Appends and seen-folder writes from many threads: each reads the record and writes it back,
// so only writes that never interleave keep every subject and every seen key.
TEST_F(SceneVignetteStoreTest, InterleavedWritesOfAWorldLoseNothing)
{
    m_store.save(storePaintings(1), storeRecord(1), kStoreWorld);
    constexpr int kWritesPerKind = 100;
    const QList<QImage> one = storePaintings(1, 4);
    std::vector<std::thread> writers;
    for (int t = 0; t < 8; ++t) {
        writers.emplace_back([this, t, &one] {
            for (int i = t; i < 2 * kWritesPerKind; i += 8) {
                if (i % 2 == 0)
                    m_store.appendVignettes(one, {u"grown %1"_s.arg(i)}, 0.01, kStoreWorld);
                else
                    m_store.addSeenFolders({u"key %1"_s.arg(i)}, kStoreWorld);
            }
        });
    }
    for (std::thread &writer : writers)
        writer.join();

    const std::optional<SceneVignetteStore::Record> after = m_store.record(kStoreWorld);
    ASSERT_TRUE(after);
    const QStringList vignettes =
        QDir(m_root + u'/' + kStoreWorld).entryList({u"vignette-*.png"_s}, QDir::Files);
    EXPECT_EQ(after->subjects.size(), 1 + kWritesPerKind);
    EXPECT_EQ(vignettes.size(), after->subjects.size());
    EXPECT_EQ(after->seenFolders.value_or(QStringList()).size(), kWritesPerKind);
    EXPECT_EQ(m_store.load(kStoreWorld)->images.size(), 1 + kWritesPerKind);
}

} // namespace
} // namespace brivel
