// SPDX-License-Identifier: MIT
#include "desktop/items/DesktopArrangement.h"
#include "desktop/items/DesktopGridLayout.h"
#include "desktop/items/DesktopLayoutPersistence.h"
#include "support/HangGuard.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <functional>

#include <sys/stat.h>

namespace brivel {
namespace {

// 10 rows of 100-point cells, 3 columns, right-aligned.
DesktopGridLayout arrangementTestGrid(double cellWidth = 100)
{
    DesktopGridLayout grid;
    grid.contentRect = QRectF(0, 0, 3 * cellWidth + 2 * 10, 10 * 100 + 9 * 10);
    grid.cellSize = QSizeF(cellWidth, 100);
    grid.spacing = QSizeF(10, 10);
    grid.alignment = GridAlignment::Right;
    return grid;
}

DesktopItem arrangementTestItem(const char *name, std::optional<FileIdentity> identity = {})
{
    DesktopItem item;
    item.name = QString::fromUtf8(name);
    item.displayName = item.name;
    item.url = QUrl::fromLocalFile(QStringLiteral("/Desktop/") + item.name);
    item.identity = std::move(identity);
    return item;
}

QList<DesktopItem> itemsNamed(std::initializer_list<const char *> names)
{
    QList<DesktopItem> items;
    for (const char *name : names)
        items.append(arrangementTestItem(name));
    return items;
}

class DesktopArrangementTest : public test::TestHomeTest
{
protected:
    QString layoutPath() const
    {
        return m_home.root() + QStringLiteral("/support/desktop-layout.json");
    }
    QString corruptPath() const
    {
        return m_home.root() + QStringLiteral("/support/desktop-layout.corrupt.json");
    }
};

TEST_F(DesktopArrangementTest, StoreWritesVersionTwoWithSortedKeysAndNoEmptyIdentity)
{
    DesktopArrangement arrangement{DesktopLayoutPersistence(layoutPath())};
    QList<DesktopItem> items = itemsNamed({"b.txt"});
    items.append(arrangementTestItem(
        "a.txt", FileIdentity{QStringLiteral("UUID-1"), (quint64(1) << 60) + 7}));
    arrangement.store({{QStringLiteral("a.txt"), {0, 1}}, {QStringLiteral("b.txt"), {0, 0}}}, items,
                      arrangementTestGrid());

    const QByteArray bytes = test::readFile(layoutPath());
    const qsizetype entries = bytes.indexOf("\"entries\"");
    const qsizetype signature = bytes.indexOf("\"signature\"");
    const qsizetype version = bytes.indexOf("\"version\"");
    EXPECT_TRUE(entries >= 0 && entries < signature && signature < version) << bytes.constData();
    EXPECT_TRUE(bytes.contains("\n    ")) << "pretty-printed";
    EXPECT_TRUE(bytes.contains("\"file\": 1152921504606846983")) << "an exact integer";

    const QJsonObject json = QJsonDocument::fromJson(bytes).object();
    EXPECT_EQ(json.value(u"version").toInt(), 2);
    const QJsonArray saved = json.value(u"entries").toArray();
    ASSERT_EQ(saved.size(), 2);
    const QJsonObject first = saved[0].toObject(); // b.txt, at (0,0), has no identity
    EXPECT_EQ(first.keys(), (QStringList{QStringLiteral("name"), QStringLiteral("slot")}));
    EXPECT_EQ(
        saved[1].toObject().keys(),
        (QStringList{QStringLiteral("identity"), QStringLiteral("name"), QStringLiteral("slot")}));

    // Read back as it was stored.
    EXPECT_EQ(DesktopLayoutPersistence(layoutPath()).load(), arrangement.layout());
}

TEST_F(DesktopArrangementTest, AVersionOneFileLoadsSortedBySlotWithoutSignature)
{
    test::writeFile(layoutPath(), R"({"version":1,"slots":{"b.txt":{"column":0,"row":1},)"
                                  R"("a.txt":{"column":0,"row":0}}})");
    const DesktopLayoutSnapshot layout = DesktopLayoutPersistence(layoutPath()).load();
    EXPECT_FALSE(layout.signature);
    ASSERT_EQ(layout.entries.size(), 2);
    EXPECT_EQ(layout.entries[0], (DesktopLayoutEntry{QStringLiteral("a.txt"), {}, {0, 0}}));
    EXPECT_EQ(layout.entries[1], (DesktopLayoutEntry{QStringLiteral("b.txt"), {}, {0, 1}}));
}

TEST_F(DesktopArrangementTest, AnUnusableFileIsKeptAsACopyBeforeTheFirstStoreReplacesIt)
{
    const struct
    {
        const char *name;
        QByteArray bytes;
        const char *logLine;
    } cases[] = {
        {"newer_version", R"({"version":3,"whatever":true})",
         "Desktop layout version 3 is not supported; using default layout"},
        {"not_json", "{\"version\":2,", "Desktop layout is corrupt: "},
        {"entries_missing", R"({"version":2})", "Desktop layout is corrupt: "},
        {"bad_identity",
         R"({"version":2,"entries":[{"name":"a","slot":{"column":0,"row":0},)"
         R"("identity":{"volume":"v"}}]})",
         "Desktop layout is corrupt: "},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(m_home.root() + QStringLiteral("/support")).removeRecursively();
        test::writeFile(layoutPath(), c.bytes);
        test::LogCapture log;
        DesktopArrangement arrangement{DesktopLayoutPersistence(layoutPath())};
        EXPECT_TRUE(log.contains(QString::fromLatin1(c.logLine), QStringLiteral("DesktopLayer")));
        EXPECT_EQ(arrangement.layout(), DesktopLayoutSnapshot{});
        EXPECT_EQ(test::readFile(layoutPath()), c.bytes); // loading leaves it alone

        arrangement.store({{QStringLiteral("a.txt"), {0, 0}}}, itemsNamed({"a.txt"}),
                          arrangementTestGrid());
        EXPECT_EQ(test::readFile(corruptPath()), c.bytes);
        EXPECT_EQ(DesktopLayoutPersistence(layoutPath()).load(), arrangement.layout());
        // Only once: the next store replaces the file it wrote itself.
        arrangement.store({}, {}, arrangementTestGrid());
        EXPECT_FALSE(QFile::exists(m_home.root()
                                   + QStringLiteral("/support/desktop-layout.corrupt-2.json")));
    }
}

TEST_F(DesktopArrangementTest, AnUnusableFileThatCannotBeCopiedIsNotReplaced)
{
    // A folder where the file should be cannot be read, nor copied.
    ASSERT_TRUE(QDir().mkpath(layoutPath()));
    test::LogCapture log;
    DesktopArrangement arrangement{DesktopLayoutPersistence(layoutPath())};
    EXPECT_TRUE(log.contains(QStringLiteral("Could not read desktop layout: ")));
    arrangement.store({{QStringLiteral("a.txt"), {0, 2}}}, itemsNamed({"a.txt"}),
                      arrangementTestGrid());
    EXPECT_TRUE(log.contains(QStringLiteral("Could not save the desktop layout: "),
                             QStringLiteral("DesktopLayer")));
    EXPECT_EQ(arrangement.layout().entries.size(), 1);
    EXPECT_TRUE(QFileInfo(layoutPath()).isDir());
}

TEST_F(DesktopArrangementTest, AFifoOrADeviceInTheFilesPlaceNeverBlocksAndIsSetAside)
{
    // Regression (issue 76): a FIFO blocked the start for ever, and a link to /dev/zero was read
    // without end.
    const struct
    {
        const char *name;
        std::function<bool(const QString &path)> place;
    } cases[] = {
        {"fifo",
         [](const QString &p) { return ::mkfifo(QFile::encodeName(p).constData(), 0600) == 0; }},
        {"linkToDevZero",
         [](const QString &p) { return QFile::link(QStringLiteral("/dev/zero"), p); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QDir(m_home.root() + QStringLiteral("/support")).removeRecursively();
        QDir().mkpath(m_home.root() + QStringLiteral("/support"));
        ASSERT_TRUE(c.place(layoutPath()));
        test::LogCapture log;
        DesktopLayoutPersistence persistence(layoutPath());
        const auto loaded = test::withoutHanging(layoutPath(), [&] { return persistence.load(); });
        ASSERT_TRUE(loaded.has_value()) << "the load blocked";
        EXPECT_EQ(*loaded, DesktopLayoutSnapshot{});
        EXPECT_TRUE(log.contains(QStringLiteral("Desktop layout is corrupt: not a regular file")));
        const QFileInfo setAside(corruptPath());
        EXPECT_TRUE(setAside.exists() || setAside.isSymLink());

        DesktopLayoutSnapshot layout;
        layout.entries.append({QStringLiteral("a.txt"), std::nullopt, {0, 1}});
        ASSERT_TRUE(persistence.save(layout));
        EXPECT_EQ(DesktopLayoutPersistence(layoutPath()).load(), layout);
    }
}

TEST_F(DesktopArrangementTest, PlacementFindsRenamedFilesAndRepacksForAnotherGrid)
{
    const FileIdentity x{QStringLiteral("UUID"), 7};
    DesktopArrangement arrangement{DesktopLayoutPersistence(layoutPath())};
    QList<DesktopItem> before{arrangementTestItem("Report.pdf", x)};
    before += itemsNamed({"c.txt", "b.txt"});
    arrangement.store({{QStringLiteral("Report.pdf"), {1, 3}},
                       {QStringLiteral("c.txt"), {0, 4}},
                       {QStringLiteral("b.txt"), {2, 0}}},
                      before, arrangementTestGrid());

    QList<DesktopItem> now{arrangementTestItem("Report final.pdf", x)};
    now += itemsNamed({"b.txt", "c.txt", "new.txt"});
    const GridAssignment same = arrangement.placement(now, arrangementTestGrid());
    EXPECT_EQ(same.slots.value(QStringLiteral("Report final.pdf")), (GridSlot{1, 3}));
    EXPECT_EQ(same.slots.value(QStringLiteral("c.txt")), (GridSlot{0, 4}));

    // Read back at the next start on another cell width: packed in (column, row, name) order
    // from the first cell, new items after them.
    const DesktopArrangement nextStart{DesktopLayoutPersistence(layoutPath())};
    const GridAssignment wider = nextStart.placement(now, arrangementTestGrid(120));
    EXPECT_EQ(wider.slots.value(QStringLiteral("c.txt")), (GridSlot{0, 0}));
    EXPECT_EQ(wider.slots.value(QStringLiteral("Report final.pdf")), (GridSlot{0, 1}));
    EXPECT_EQ(wider.slots.value(QStringLiteral("b.txt")), (GridSlot{0, 2}));
    EXPECT_EQ(wider.slots.value(QStringLiteral("new.txt")), (GridSlot{0, 3}));
}

TEST_F(DesktopArrangementTest, WithoutAFileItemsFillTheFirstColumnAndNothingIsWritten)
{
    test::LogCapture log;
    DesktopArrangement arrangement{DesktopLayoutPersistence(layoutPath())};
    EXPECT_TRUE(log.contains(QStringLiteral("No saved desktop layout; using default layout")));
    const GridAssignment placed = arrangement.placement(itemsNamed({"a", "b", "c"}),
                                                        arrangementTestGrid());
    EXPECT_EQ(placed.slots.value(QStringLiteral("a")), (GridSlot{0, 0}));
    EXPECT_EQ(placed.slots.value(QStringLiteral("b")), (GridSlot{0, 1}));
    EXPECT_EQ(placed.slots.value(QStringLiteral("c")), (GridSlot{0, 2}));
    EXPECT_FALSE(QFile::exists(layoutPath()));
}

TEST_F(DesktopArrangementTest, IconsKeepThePlacesShownWhileTheyStillFit)
{
    DesktopArrangement arrangement{DesktopLayoutPersistence(layoutPath())};
    const QList<DesktopItem> items = itemsNamed({"a", "b", "c", "d"});
    const auto rows = [](qint64 count, double cellWidth = 100) {
        DesktopGridLayout grid = arrangementTestGrid(cellWidth);
        grid.contentRect.setHeight(double(count) * 110 - 10);
        return grid;
    };
    // Three rows (the Dock takes the rest): d starts the second column.
    const GridAssignment first = arrangement.placement(items, rows(3));
    EXPECT_EQ(first.slots.value(QStringLiteral("d")), (GridSlot{1, 0}));
    arrangement.setShownSlots(first.slots);

    // Room for ten rows (the Dock went), another cell width (another world), and back: every
    // icon stays where it was shown.
    for (const DesktopGridLayout &grid : {rows(10), rows(10, 120), rows(3)})
        EXPECT_EQ(arrangement.placement(items, grid).slots, first.slots);

    // Two rows: only c no longer fits, and takes the first free cell; a new item comes after.
    const QList<DesktopItem> more = itemsNamed({"0 new"}) + items; // sorted by name
    const GridAssignment fewer = arrangement.placement(more, rows(2));
    EXPECT_EQ(fewer.slots.value(QStringLiteral("a")), (GridSlot{0, 0}));
    EXPECT_EQ(fewer.slots.value(QStringLiteral("b")), (GridSlot{0, 1}));
    EXPECT_EQ(fewer.slots.value(QStringLiteral("d")), (GridSlot{1, 0}));
    EXPECT_EQ(fewer.slots.value(QStringLiteral("0 new")), (GridSlot{1, 1}));
    EXPECT_EQ(fewer.slots.value(QStringLiteral("c")), (GridSlot{2, 0}));

    // A saved arrangement stands over the places shown, and is where the icons then are, on
    // another grid too; a later run starts from it alone.
    arrangement.store({{QStringLiteral("a"), {2, 2}}, {QStringLiteral("b"), {0, 0}}}, items,
                      rows(3));
    const GridAssignment stored = arrangement.placement(items, rows(10, 120));
    EXPECT_EQ(stored.slots.value(QStringLiteral("a")), (GridSlot{2, 2}));
    EXPECT_EQ(stored.slots.value(QStringLiteral("b")), (GridSlot{0, 0}));
    EXPECT_EQ(stored.slots.value(QStringLiteral("c")), (GridSlot{0, 1}));
    EXPECT_FALSE(QJsonDocument::fromJson([&] {
                     QFile file(layoutPath());
                     return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
                 }())
                     .toJson()
                     .contains("\"c\""))
        << "places shown were written";
}

TEST_F(DesktopArrangementTest, CleanUpPacksIconsInTheOrderTheyStood)
{
    DesktopArrangement arrangement{DesktopLayoutPersistence(layoutPath())};
    const QList<DesktopItem> items = itemsNamed({"far", "top", "low"});
    arrangement.store({{QStringLiteral("top"), {0, 0}},
                       {QStringLiteral("low"), {0, 5}},
                       {QStringLiteral("far"), {2, 1}}},
                      items, arrangementTestGrid());
    test::LogCapture log;
    arrangement.cleanUp(items, arrangementTestGrid());
    EXPECT_TRUE(log.contains(QStringLiteral("Cleaned up 3 desktop icons")));
    const QList<DesktopLayoutEntry> entries = arrangement.layout().entries;
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0], (DesktopLayoutEntry{QStringLiteral("top"), {}, {0, 0}}));
    EXPECT_EQ(entries[1], (DesktopLayoutEntry{QStringLiteral("low"), {}, {0, 1}}));
    EXPECT_EQ(entries[2], (DesktopLayoutEntry{QStringLiteral("far"), {}, {0, 2}}));
}

TEST_F(DesktopArrangementTest, StoringTheSameMapTwiceNotifiesOnceAndWritesTwice)
{
    DesktopArrangement arrangement{DesktopLayoutPersistence(layoutPath())};
    QSignalSpy spy(&arrangement, &DesktopArrangement::layoutChanged);
    const QList<DesktopItem> items = itemsNamed({"a"});
    const DesktopLayoutSnapshot::SlotMap slots{{QStringLiteral("a"), {0, 3}}};
    arrangement.store(slots, items, arrangementTestGrid());
    ASSERT_TRUE(QFile::remove(layoutPath()));
    arrangement.store(slots, items, arrangementTestGrid());
    EXPECT_EQ(spy.count(), 1);
    EXPECT_TRUE(QFile::exists(layoutPath()));
}

TEST_F(DesktopArrangementTest, AFailedSaveIsLoggedAndThePlacesStayInMemory)
{
    // The support folder's place is taken by a file: the folder cannot be made.
    test::writeFile(m_home.root() + QStringLiteral("/support"), "not a folder");
    DesktopArrangement arrangement{DesktopLayoutPersistence(layoutPath())};
    test::LogCapture log;
    arrangement.store({{QStringLiteral("a"), {0, 4}}}, itemsNamed({"a"}), arrangementTestGrid());
    EXPECT_TRUE(log.contains(QStringLiteral("Could not save the desktop layout: "),
                             QStringLiteral("DesktopLayer")));
    EXPECT_EQ(arrangement.placement(itemsNamed({"a"}), arrangementTestGrid())
                  .slots.value(QStringLiteral("a")),
              (GridSlot{0, 4}));
}

} // namespace
} // namespace brivel
