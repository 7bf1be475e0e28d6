// SPDX-License-Identifier: MIT
#include "library/ArtLibraryImporter.h"

#include "foundation/Error.h"
#include "foundation/SerialWrites.h"
#include "support/HangGuard.h"
#include "support/TestFiles.h"
#include "support/TestHome.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include <functional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace brivel;
using namespace brivel::test;

namespace {

QString importDigestOf(const QByteArray &bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

void setImportFileTime(const QString &path, qint64 referenceSeconds, long nanoseconds)
{
    const timespec time{time_t(referenceSeconds + 978307200), nanoseconds};
    const timespec times[2] = {time, time};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
}

class ArtLibraryImporterTest : public TestHomeTest
{
protected:
    QString base() const { return m_home.root(); }
    ArtLibraryImporter::Roots roots() const
    {
        return {base() + QStringLiteral("/art"),    base() + QStringLiteral("/app-symbols"),
                base() + QStringLiteral("/scenes"), base() + QStringLiteral("/widget-frames"),
                base() + QStringLiteral("/badges"), base() + QStringLiteral("/worlds")};
    }
    ArtLibraryStore store(ArtLibraryStore::CopyFile copy = {}) const
    {
        return ArtLibraryStore(base() + QStringLiteral("/library"), m_writes, {}, std::move(copy));
    }
    ArtLibraryStore::Index run(ArtLibraryStore::CopyFile copy = {}) const
    {
        return ArtLibraryImporter(store(std::move(copy)), roots()).run();
    }
    void writeWorld(const QString &folder, const QJsonObject &world) const
    {
        writeFile(base() + QStringLiteral("/worlds/") + folder + QStringLiteral("/world.json"),
                  QJsonDocument(world).toJson());
    }
    void writePlan(const QString &recipe, const QJsonObject &apps) const
    {
        writeFile(base() + QStringLiteral("/app-symbols/") + recipe + QStringLiteral("/plan.json"),
                  QJsonDocument(QJsonObject{{QStringLiteral("apps"), apps}}).toJson());
    }
    static QStringList subjects(const ArtLibraryStore::Index &index)
    {
        QStringList found;
        for (const LibraryItem &item : index.items)
            found.append(item.subject.value_or(QStringLiteral("-")));
        return found;
    }

    std::shared_ptr<SerialWrites> m_writes = std::make_shared<SerialWrites>();
};

} // namespace

TEST_F(ArtLibraryImporterTest, FingerprintIsSizeAndShortestTimeWithAFraction)
{
    const QString file = base() + QStringLiteral("/f");
    writeFile(file, QByteArray(100, 'x'));
    setImportFileTime(file, 12, 500000000);
    EXPECT_EQ(ArtLibraryImporter::fingerprint(file), QStringLiteral("100-12.5"));
    setImportFileTime(file, 12, 0);
    EXPECT_EQ(ArtLibraryImporter::fingerprint(file), QStringLiteral("100-12.0"));
    EXPECT_FALSE(ArtLibraryImporter::fingerprint(base() + QStringLiteral("/missing")));
}

TEST_F(ArtLibraryImporterTest, WalksEveryStoreInOrderWithItsDetails)
{
    writeFile(base() + QStringLiteral("/art/art1/wallpaper.jpg"), "wall");
    writeFile(base() + QStringLiteral("/art/art1/manifest.json"),
              R"({"wallpaperPrompt":"a calm sea","stats":{"costUSD":0.04}})");
    writeWorld(QStringLiteral("w1"), {{QStringLiteral("recipeID"), QStringLiteral("r1")},
                                      {QStringLiteral("name"), QStringLiteral("Tide")},
                                      {QStringLiteral("wish"), QStringLiteral("the sea")},
                                      {QStringLiteral("artID"), QStringLiteral("art1")}});
    writePlan(
        QStringLiteral("r1"),
        {{QStringLiteral("com.b"), QJsonObject{{QStringLiteral("file"), QStringLiteral("b.png")}}},
         {QStringLiteral("com.a"),
          QJsonObject{{QStringLiteral("file"), QStringLiteral("a.JPG")},
                      {QStringLiteral("object"), QStringLiteral("shell")},
                      {QStringLiteral("paintedWith"), QStringLiteral("m1")}}},
         {QStringLiteral("brivel.trash"),
          QJsonObject{{QStringLiteral("file"), QStringLiteral("t.png")}}},
         {QStringLiteral("com.gone"),
          QJsonObject{{QStringLiteral("file"), QStringLiteral("gone.png")}}}});
    writeFile(base() + QStringLiteral("/app-symbols/r1/apps/b.png"), "b");
    writeFile(base() + QStringLiteral("/app-symbols/r1/apps/a.JPG"), "a");
    writeFile(base() + QStringLiteral("/app-symbols/r1/apps/t.png"), "t");
    writeFile(base() + QStringLiteral("/app-symbols/r1/trash-full.png"), "full");
    writeFile(base() + QStringLiteral("/scenes/r1/record.json"),
              R"({"subjects":["a","b","c"],"prompt":"folders","frame":{"name":"oak"}})");
    writeFile(base() + QStringLiteral("/scenes/r1/vignette-0.png"), "v0");
    writeFile(base() + QStringLiteral("/scenes/r1/vignette-2.png"), "v2");
    writeFile(base() + QStringLiteral("/scenes/r1/frame-swatch.png"), "swatch");
    writeFile(base() + QStringLiteral("/widget-frames/r1/frame.png"), "frame");
    writeFile(base() + QStringLiteral("/badges/r1.png"), "badge");
    writeFile(base() + QStringLiteral("/badges/X.PNG"), "upper");
    writeFile(base() + QStringLiteral("/worlds/w1/living/source.mp4"), "clip");
    writeFile(base() + QStringLiteral("/widget-frames/r2/frame.png"),
              "wall"); // same bytes as the wallpaper

    const ArtLibraryStore::Index index = run();
    EXPECT_EQ(subjects(index),
              (QStringList{"art1", "brivel.trash", "com.a", "com.b", "brivel.trash.full", "pool-0",
                           "pool-2", "-", "-", "-", "-"}));
    ASSERT_EQ(index.items.size(), 11);
    const LibraryItem &wallpaper = index.items[0];
    EXPECT_EQ(wallpaper.id, importDigestOf("wall"));
    EXPECT_EQ(wallpaper.fileName, importDigestOf("wall") + QStringLiteral(".jpg"));
    EXPECT_EQ(wallpaper.world, QStringLiteral("r1"));
    EXPECT_EQ(wallpaper.worldName, QStringLiteral("Tide"));
    EXPECT_EQ(wallpaper.wish, QStringLiteral("the sea"));
    EXPECT_EQ(wallpaper.prompt, QStringLiteral("a calm sea"));
    EXPECT_EQ(wallpaper.costUSD, 0.04);
    EXPECT_FALSE(wallpaper.isFavorite);
    EXPECT_EQ(readFile(*store().manifestURL(wallpaper.fileName)),
              R"({"wallpaperPrompt":"a calm sea","stats":{"costUSD":0.04}})");
    EXPECT_EQ(index.items[1].kind, LibraryItemKind::TrashObject);
    const LibraryItem &app = index.items[2];
    EXPECT_EQ(app.kind, LibraryItemKind::DockObject);
    EXPECT_EQ(app.fileName, importDigestOf("a") + QStringLiteral(".jpg"));
    EXPECT_EQ(app.subjectName, QStringLiteral("shell"));
    EXPECT_EQ(app.model, QStringLiteral("m1"));
    EXPECT_EQ(index.items[5].subjectName, QStringLiteral("a"));
    EXPECT_EQ(index.items[6].subjectName, QStringLiteral("c"));
    EXPECT_EQ(index.items[7].kind, LibraryItemKind::FrameSwatch);
    EXPECT_EQ(index.items[7].subjectName, QStringLiteral("oak"));
    EXPECT_EQ(index.items[8].kind, LibraryItemKind::WidgetFrame);
    EXPECT_EQ(index.items[9].kind, LibraryItemKind::Badge);
    EXPECT_EQ(index.items[9].world, QStringLiteral("r1"));
    EXPECT_EQ(index.items[10].kind, LibraryItemKind::LivingLoop);
    EXPECT_EQ(index.items[10].world, QStringLiteral("r1"));
    for (const LibraryItem &item : index.items)
        EXPECT_TRUE(QFile::exists(*store().fileURL(item.fileName))) << item.fileName.toStdString();
    EXPECT_EQ(store().load().items, index.items);

    // A second pass over unchanged sources finds nothing new.
    EXPECT_EQ(run().items, index.items);
}

TEST_F(ArtLibraryImporterTest, StarterWorldsContributeNothing)
{
    writeWorld(QStringLiteral("featured-x"),
               {{QStringLiteral("recipeID"), QStringLiteral("r9")},
                {QStringLiteral("artID"), QStringLiteral("art9")},
                {QStringLiteral("starterSlug"), QStringLiteral("x")}});
    writeFile(base() + QStringLiteral("/art/art9/wallpaper.jpg"), "wall");
    writeFile(base() + QStringLiteral("/widget-frames/r9/frame.png"), "frame");
    writeFile(base() + QStringLiteral("/badges/r9.png"), "badge");
    writeFile(base() + QStringLiteral("/worlds/featured-x/living/source.mp4"), "clip");
    EXPECT_TRUE(run().items.isEmpty());
}

TEST_F(ArtLibraryImporterTest, APlanFileLeadingOutOfAppsIsNotImported)
{
    writeFile(base() + QStringLiteral("/secret"), "private key");
    writePlan(
        QStringLiteral("r1"),
        {{QStringLiteral("com.a"),
          QJsonObject{{QStringLiteral("file"), QStringLiteral("../../../secret")}}},
         {QStringLiteral("com.b"), QJsonObject{{QStringLiteral("file"), QStringLiteral("..")}}}});
    writeFile(base() + QStringLiteral("/app-symbols/r1/apps/placeholder"), "");
    EXPECT_TRUE(run().items.isEmpty());
}

TEST_F(ArtLibraryImporterTest, ADeletedPieceStaysOutUntilItsSourceChanges)
{
    const QString badge = base() + QStringLiteral("/badges/r1.png");
    writeFile(badge, "badge");
    ASSERT_EQ(run().items.size(), 1);
    ArtLibraryStore::Index index = store().load();
    index.items.clear();
    store().save(index);
    EXPECT_TRUE(run().items.isEmpty());

    writeFile(badge, "badge, repainted");
    const ArtLibraryStore::Index again = run();
    ASSERT_EQ(again.items.size(), 1);
    EXPECT_EQ(again.items[0].id, importDigestOf("badge, repainted"));
}

TEST_F(ArtLibraryImporterTest, AWallpaperGetsItsWorldOnceTheWorldIsSaved)
{
    writeFile(base() + QStringLiteral("/art/art1/wallpaper.jpg"), "wall");
    ASSERT_EQ(run().items.size(), 1);
    EXPECT_TRUE(store().load().items[0].world.isEmpty());
    writeWorld(QStringLiteral("w1"), {{QStringLiteral("recipeID"), QStringLiteral("r1")},
                                      {QStringLiteral("name"), QStringLiteral("Tide")},
                                      {QStringLiteral("artID"), QStringLiteral("art1")}});
    const ArtLibraryStore::Index index = run();
    ASSERT_EQ(index.items.size(), 1);
    EXPECT_EQ(index.items[0].world, QStringLiteral("r1"));
    EXPECT_EQ(index.items[0].worldName, QStringLiteral("Tide"));
    EXPECT_FALSE(index.items[0].wish);
}

TEST_F(ArtLibraryImporterTest, APieceWhoseCopyFailedIsImportedNextPass)
{
    writeFile(base() + QStringLiteral("/badges/r1.png"), "badge");
    EXPECT_TRUE(run([](const QString &, const QString &) {
                    throw Error(Error::Kind::FileSystem, QStringLiteral("disk full"));
                }).items.isEmpty());
    EXPECT_EQ(run().items.size(), 1);
}

TEST_F(ArtLibraryImporterTest, AnEditMadeDuringAPassSurvivesIt)
{
    LibraryItem kept;
    kept.id = QStringLiteral("old");
    kept.kind = LibraryItemKind::Badge;
    kept.createdAt = LibraryItem::fromReferenceSeconds(1);
    kept.fileName = QStringLiteral("old.png");
    store().save(ArtLibraryStore::Index{{kept}, {}});
    writeFile(base() + QStringLiteral("/badges/r1.png"), "badge");
    // The favourite is set while the pass copies, after it first read the index.
    const ArtLibraryStore::Index index = run(
        [this](const QString &source, const QString &destination) {
            m_writes->run([this] {
                ArtLibraryStore::Index edited = store().load();
                edited.items[0].isFavorite = true;
                store().save(edited);
            });
            ArtLibraryStore::cloneOrCopyFile(source, destination);
        });
    ASSERT_EQ(index.items.size(), 2);
    EXPECT_TRUE(index.items[0].isFavorite);
    EXPECT_TRUE(store().load().items[0].isFavorite);
}

TEST_F(ArtLibraryImporterTest, OnlyRegularFilesInsideTheStoresAreTakenInAndAFifoNeverBlocks)
{
    // Regression (issue 76): a FIFO in a store blocked the pass for ever, and a link inside a
    // store brought a private file from outside into the library (and so to the account).
    const QString outside = base() + QStringLiteral("/outside");
    QString fifo; // the case's FIFO, released should the pass block on it
    const auto makeFifo = [&fifo](const QString &path) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_EQ(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        fifo = path;
    };
    const auto linkOut = [outside](const QString &path) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_TRUE(QFile::link(outside + QStringLiteral("/secret.png"), path));
    };
    const struct
    {
        const char *name;
        std::function<void()> place;
        QByteArrayList taken; // the contents taken in besides the plain badge
    } cases[] = {
        {"fifoBadge", [&] { makeFifo(base() + QStringLiteral("/badges/r1.png")); }, {}},
        {"linkedBadge", [&] { linkOut(base() + QStringLiteral("/badges/r1.png")); }, {}},
        {"linkedWallpaper",
         [&] { linkOut(base() + QStringLiteral("/art/art1/wallpaper.jpg")); },
         {}},
        {"linkedAppsFolder",
         [&] {
             writePlan(QStringLiteral("r1"),
                       {{QStringLiteral("com.a"),
                         QJsonObject{{QStringLiteral("file"), QStringLiteral("secret.png")}}}});
             ASSERT_TRUE(QFile::link(outside, base() + QStringLiteral("/app-symbols/r1/apps")));
         },
         {}},
        {"fifoWorldRecord",
         [&] { makeFifo(base() + QStringLiteral("/worlds/w1/world.json")); },
         {}},
        {"fifoPlan", [&] { makeFifo(base() + QStringLiteral("/app-symbols/r1/plan.json")); }, {}},
        {"fifoManifestBesideAWallpaper",
         [&] {
             writeFile(base() + QStringLiteral("/art/art1/wallpaper.jpg"), "wall");
             makeFifo(base() + QStringLiteral("/art/art1/manifest.json"));
         },
         {"wall"}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        for (const char *folder : {"art", "app-symbols", "scenes", "widget-frames", "badges",
                                   "worlds", "library", "outside"})
            QDir(base() + u'/' + QLatin1String(folder)).removeRecursively();
        fifo = base() + QStringLiteral("/no-fifo");
        writeFile(outside + QStringLiteral("/secret.png"), "private");
        writeFile(base() + QStringLiteral("/badges/r0.png"), "badge");
        c.place();
        const auto index = withoutHanging(fifo, [this] { return run(); });
        ASSERT_TRUE(index.has_value()) << "the pass blocked";
        QStringList ids;
        for (const LibraryItem &item : index->items)
            ids.append(item.id);
        QStringList wanted{importDigestOf("badge")};
        for (const QByteArray &bytes : c.taken)
            wanted.append(importDigestOf(bytes));
        ids.sort();
        wanted.sort();
        EXPECT_EQ(ids, wanted);
    }
}
