// SPDX-License-Identifier: MIT
#include "library/ArtLibraryStore.h"

#include "foundation/Error.h"
#include "foundation/RealSystemGuard.h"
#include "platform/trash/FreedesktopTrash.h"
#include "support/HangGuard.h"
#include "support/TestFiles.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <gtest/gtest.h>

#include <sys/stat.h>

using namespace brivel;
using namespace brivel::test;

namespace {

LibraryItem storeTestItem(const QString &id)
{
    LibraryItem item;
    item.id = id;
    item.kind = LibraryItemKind::Badge;
    item.world = QStringLiteral("ab12");
    item.createdAt = LibraryItem::fromReferenceSeconds(100.25);
    item.fileName = id + QStringLiteral(".png");
    return item;
}

class ArtLibraryStoreTest : public TestHomeTest
{
protected:
    QString root() const { return m_home.root() + QStringLiteral("/library"); }
    ArtLibraryStore store() const { return ArtLibraryStore(root()); }
};

} // namespace

TEST(LibraryItemTest, SlotKeysAndKindsFollowTheStoredForms)
{
    LibraryItem item = storeTestItem(QStringLiteral("a"));
    EXPECT_EQ(item.slotKey(), QStringLiteral("badge|ab12|"));
    item.kind = LibraryItemKind::DockObject;
    item.subject = QStringLiteral("com.apple.Safari");
    EXPECT_EQ(item.slotKey(), QStringLiteral("dockObject|ab12|com.apple.Safari"));
    for (const LibraryItemKind kind : libraryItemKinds())
        EXPECT_EQ(libraryItemKindFromRawValue(libraryItemKindRawValue(kind)), kind);
    EXPECT_EQ(libraryItemKinds().size(), 9);
    EXPECT_FALSE(libraryItemKindFromRawValue(QStringLiteral("Wallpaper")));
}

TEST_F(ArtLibraryStoreTest, SavesCompactSortedAndReadsBackEqual)
{
    LibraryItem plain = storeTestItem(QStringLiteral("ab"));
    LibraryItem full = storeTestItem(QStringLiteral("cd"));
    full.kind = LibraryItemKind::Wallpaper;
    full.subject = QStringLiteral("art1");
    full.subjectName = QStringLiteral("Sea");
    full.model = QStringLiteral("m");
    full.costUSD = 0.04;
    full.wish = QStringLiteral("calm sea");
    full.isFavorite = true;
    ArtLibraryStore::Index index;
    index.items = {plain, full};
    index.seen.insert(QStringLiteral("/x/wallpaper.jpg"), QStringLiteral("100-12.5"));
    store().save(index);

    EXPECT_TRUE(QFileInfo(root() + QStringLiteral("/assets")).isDir());
    const QByteArray bytes = readFile(root() + QStringLiteral("/index.json"));
    EXPECT_FALSE(bytes.contains('\n'));
    EXPECT_TRUE(bytes.startsWith(
        R"({"items":[{"createdAt":100.25,"fileName":"ab.png","id":"ab","isFavorite":false,"kind":"badge","prompt":"","world":"ab12","worldName":""},)"))
        << bytes.constData();
    EXPECT_TRUE(bytes.contains(R"({"costUSD":0.04,"createdAt":100.25,"fileName":"cd.png")"));
    EXPECT_EQ(bytes.count("\"wish\""), 1);
    EXPECT_EQ(store().load(), index);
}

TEST_F(ArtLibraryStoreTest, OptionalKeysMayBeAbsentOrNull)
{
    writeFile(
        root() + QStringLiteral("/index.json"),
        R"({"items":[{"createdAt":3,"fileName":"a.png","id":"a","isFavorite":true,"kind":"badge",)"
        R"("prompt":"","world":"w","worldName":"","wish":null,"extra":1}],"seen":{}})");
    const ArtLibraryStore::Index index = store().load();
    ASSERT_EQ(index.items.size(), 1);
    EXPECT_FALSE(index.items[0].wish);
    EXPECT_FALSE(index.items[0].subject);
    EXPECT_EQ(LibraryItem::referenceSeconds(index.items[0].createdAt), 3.0);
    EXPECT_TRUE(index.writable);
}

TEST_F(ArtLibraryStoreTest, ADateBeyondAnyCalendarStillLoads)
{
    writeFile(
        root() + QStringLiteral("/index.json"),
        R"({"items":[{"createdAt":1e300,"fileName":"a.png","id":"a","isFavorite":true,"kind":"badge",)"
        R"("prompt":"","world":"w","worldName":""}],"seen":{}})");
    const ArtLibraryStore::Index index = store().load();
    ASSERT_EQ(index.items.size(), 1);
    EXPECT_TRUE(index.items[0].createdAt.isValid());
    EXPECT_GT(index.items[0].createdAt.date().year(), 3000);
}

TEST_F(ArtLibraryStoreTest, AnUndecodableIndexIsEmptyAndKeptAside)
{
    const QByteArray good =
        R"({"createdAt":3,"fileName":"a.png","id":"a","isFavorite":true,"kind":"badge","prompt":"","world":"w","worldName":""})";
    QByteArray noFavorite = good;
    noFavorite.replace(R"("isFavorite":true,)", "");
    QByteArray sticker = good;
    sticker.replace("badge", "sticker");
    QByteArray textDate = good;
    textDate.replace(R"("createdAt":3)", R"("createdAt":"3")");
    const QList<QByteArray> cases{
        "{\"items\":[" + noFavorite + "],\"seen\":{}}",
        "{\"items\":[" + sticker + "],\"seen\":{}}",
        "{\"items\":[" + textDate + "],\"seen\":{}}",
        "{\"items\":[" + good + "]}",
        "{\"items\":[" + good + "],\"seen\":{\"a\":1}}",
        "not json",
    };
    for (const QByteArray &bytes : cases) {
        SCOPED_TRACE(bytes.constData());
        QDir(root()).removeRecursively();
        writeFile(root() + QStringLiteral("/index.json"), bytes);
        const ArtLibraryStore::Index index = store().load();
        EXPECT_TRUE(index.items.isEmpty());
        EXPECT_TRUE(index.seen.isEmpty());
        EXPECT_TRUE(index.writable);
        EXPECT_FALSE(QFile::exists(root() + QStringLiteral("/index.json")));
        EXPECT_EQ(readFile(root() + QStringLiteral("/index.corrupt.json")), bytes);
    }
}

TEST_F(ArtLibraryStoreTest, AnIndexThatCannotBeSetAsideIsNeverReplaced)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "root ignores folder permissions";
    const QByteArray bytes = "{\"items\":[{}],\"seen\":{}}";
    writeFile(root() + QStringLiteral("/index.json"), bytes);
    QDir().mkpath(root() + QStringLiteral("/assets"));
    ::chmod(QFile::encodeName(root()).constData(), 0555);
    const ArtLibraryStore::Index index = store().load();
    EXPECT_FALSE(index.writable);
    ::chmod(QFile::encodeName(root()).constData(), 0755);
    EXPECT_THROW(store().save(index), Error);
    EXPECT_EQ(readFile(root() + QStringLiteral("/index.json")), bytes);
}

TEST_F(ArtLibraryStoreTest, CopyAssetKeepsWhatIsThereAndNeverLeavesAPartialCopy)
{
    const QString source = m_home.root() + QStringLiteral("/source.png");
    writeFile(source, "new bytes");
    writeFile(root() + QStringLiteral("/assets/x.png"), "old bytes");
    store().copyAsset(source, QStringLiteral("x.png"));
    EXPECT_EQ(readFile(root() + QStringLiteral("/assets/x.png")), "old bytes");

    store().copyAsset(source, QStringLiteral("y.png"));
    EXPECT_EQ(readFile(root() + QStringLiteral("/assets/y.png")), "new bytes");

    const ArtLibraryStore failing(root(), {}, {}, [](const QString &, const QString &destination) {
        writeFile(destination, "cut");
        throw Error(Error::Kind::FileSystem, QStringLiteral("disk full"));
    });
    EXPECT_THROW(failing.copyAsset(source, QStringLiteral("z.png")), Error);
    EXPECT_FALSE(QFile::exists(root() + QStringLiteral("/assets/z.png")));
    EXPECT_EQ(QDir(root() + QStringLiteral("/assets")).entryList(QDir::Files | QDir::Hidden).size(),
              2);

    EXPECT_THROW(
        store().copyAsset(m_home.root() + QStringLiteral("/missing"), QStringLiteral("m.png")),
        Error);
    EXPECT_THROW(store().copyAsset(source, QStringLiteral("../escape.png")), Error);
    EXPECT_FALSE(QFile::exists(root() + QStringLiteral("/escape.png")));
}

TEST_F(ArtLibraryStoreTest, CopyAssetTakesOnlyARegularFileAndNeverWaitsOnAFifo)
{
    // Regression (issue 76): a FIFO source blocked the copy for ever, and a link was followed.
    const QString fifo = m_home.root() + QStringLiteral("/fifo.png");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString outside = m_home.root() + QStringLiteral("/private.png");
    writeFile(outside, "private");
    const QString link = m_home.root() + QStringLiteral("/link.png");
    ASSERT_TRUE(QFile::link(outside, link));
    for (const QString &source : {fifo, link}) {
        SCOPED_TRACE(qPrintable(source));
        const auto thrown = withoutHanging(fifo, [this, source] {
            try {
                store().copyAsset(source, QStringLiteral("p.png"));
            } catch (const Error &) {
                return true;
            }
            return false;
        });
        ASSERT_TRUE(thrown.has_value()) << "the copy blocked";
        EXPECT_TRUE(*thrown);
    }
    EXPECT_TRUE(
        QDir(root() + QStringLiteral("/assets")).entryList(QDir::Files | QDir::Hidden).isEmpty());
}

TEST_F(ArtLibraryStoreTest, WriteAssetReplacesAndSizesCountEachItem)
{
    store().writeAsset("12345", QStringLiteral("a.png"));
    store().writeAsset("123", QStringLiteral("a.png"));
    EXPECT_EQ(readFile(root() + QStringLiteral("/assets/a.png")), "123");
    const LibraryItem a = storeTestItem(QStringLiteral("a"));
    const LibraryItem missing = storeTestItem(QStringLiteral("gone"));
    EXPECT_EQ(store().totalSize({a, missing, a}), 6);
    EXPECT_EQ(store().manifestURL(QStringLiteral("a.png")),
              root() + QStringLiteral("/assets/a.png.manifest.json"));
}

TEST_F(ArtLibraryStoreTest, TrashGoesOnPastAPieceAlreadyGone)
{
    FreedesktopTrash trash(m_home.dataHome() + QStringLiteral("/Trash"));
    const ArtLibraryStore trashing(
        root(), {}, [&trash](const QString &path) { RealSystemGuard::trashItem(path, trash); });
    const LibraryItem gone = storeTestItem(QStringLiteral("gone"));
    const LibraryItem kept = storeTestItem(QStringLiteral("kept"));
    trashing.writeAsset("bytes", kept.fileName);
    trashing.writeAsset("{}", kept.fileName + QStringLiteral(".manifest.json"));
    trashing.trash({gone, kept});
    EXPECT_FALSE(QFile::exists(root() + QStringLiteral("/assets/kept.png")));
    EXPECT_EQ(readFile(m_home.dataHome() + QStringLiteral("/Trash/files/kept.png")), "bytes");
    EXPECT_TRUE(QFile::exists(root() + QStringLiteral("/assets/kept.png.manifest.json")));
}
