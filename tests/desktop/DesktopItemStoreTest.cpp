// SPDX-License-Identifier: MIT
#include "desktop/items/DesktopDirectoryScanner.h"
#include "desktop/items/DesktopItemStore.h"
#include "style/IconCategory.h"
#include "desktop/items/LocalDesktopResources.h"
#include "support/Await.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <functional>

namespace brivel {
namespace {

// The local file system, with a listing error put in front of it: tests run as root, so a
// refusal has to be injected.
class RefusingDesktopResources final : public DesktopResourceReading
{
public:
    FolderListing list(const QString &folderPath) const override
    {
        if (refusal)
            return FolderListing{{}, *refusal};
        return m_local.list(folderPath);
    }
    std::optional<DesktopResourceValues> resourceValues(const QString &path) const override
    {
        return m_local.resourceValues(path);
    }

    std::optional<FileReadError> refusal;

private:
    LocalDesktopResources m_local;
};

// Holds the first listing until the test lets it go, so that a second rescan surely begins while
// the first one is still reading.
class GatedDesktopResources final : public DesktopResourceReading
{
public:
    FolderListing list(const QString &folderPath) const override
    {
        if (m_listings.fetch_add(1) == 0)
            m_gate.acquire();
        return m_local.list(folderPath);
    }
    std::optional<DesktopResourceValues> resourceValues(const QString &path) const override
    {
        return m_local.resourceValues(path);
    }
    void open() { m_gate.release(); }

private:
    LocalDesktopResources m_local;
    mutable std::atomic<int> m_listings{0};
    mutable QSemaphore m_gate;
};

// The local file system, counting the listings asked of it.
class CountingDesktopResources final : public DesktopResourceReading
{
public:
    FolderListing list(const QString &folderPath) const override
    {
        ++listings;
        return m_local.list(folderPath);
    }
    std::optional<DesktopResourceValues> resourceValues(const QString &path) const override
    {
        return m_local.resourceValues(path);
    }

    mutable std::atomic<int> listings{0};

private:
    LocalDesktopResources m_local;
};

QStringList itemNames(const QList<DesktopItem> &items)
{
    QStringList names;
    for (const DesktopItem &item : items)
        names.append(item.name);
    return names;
}

class DesktopItemStoreTest : public test::TestHomeTest
{
protected:
    void SetUp() override
    {
        m_desktop = m_home.home() + QStringLiteral("/Desktop");
        ASSERT_TRUE(QDir().mkpath(m_desktop));
    }

    void makeFile(const QString &name, const QByteArray &bytes = {})
    {
        test::writeFile(m_desktop + u'/' + name, bytes);
    }

    QString m_desktop;
    std::shared_ptr<RefusingDesktopResources> m_reader =
        std::make_shared<RefusingDesktopResources>();
};

TEST_F(DesktopItemStoreTest, ScanSortsNamesAsAFileManagerAndSkipsHiddenOnes)
{
    for (const char *name : {"a10.txt", "b.txt", ".secret", "a2.txt", "B.txt"})
        makeFile(QString::fromLatin1(name));
    ASSERT_TRUE(QDir().mkpath(m_desktop + QStringLiteral("/Folder.pdf/inner")));
    makeFile(QStringLiteral("Folder.pdf/inner/deep.txt"));

    const DesktopScan scan = DesktopDirectoryScanner::scan(m_desktop, LocalDesktopResources());
    ASSERT_FALSE(scan.error);
    const QStringList names = itemNames(scan.items);
    EXPECT_EQ(names.size(), 5) << names.join(u',').toStdString(); // no ".secret", no "deep.txt"
    EXPECT_LT(names.indexOf(u"a2.txt"), names.indexOf(u"a10.txt"));
    EXPECT_EQ(std::abs(names.indexOf(u"B.txt") - names.indexOf(u"b.txt")), 1);
    EXPECT_FALSE(names.contains(u".secret"));

    const DesktopItem &folder = scan.items[names.indexOf(u"Folder.pdf")];
    EXPECT_TRUE(folder.isDirectory);
    EXPECT_EQ(folder.displayName, folder.name);
    EXPECT_EQ(folder.url, QUrl::fromLocalFile(m_desktop + QStringLiteral("/Folder.pdf")));
    EXPECT_EQ(classify(folder.contentType, folder.isDirectory, QStringLiteral("pdf")),
              IconCategory::Folder);
    const DesktopItem &text = scan.items[names.indexOf(u"b.txt")];
    // Without a UUID link for the device there is no identity rather than half of one.
    if (!QDir(QStringLiteral("/dev/disk/by-uuid")).exists()) {
        EXPECT_FALSE(text.identity);
    }
    ASSERT_TRUE(text.contentType);
    EXPECT_EQ(text.contentType->name(), QStringLiteral("text/plain"));
}

// Each change, made on the same start, with the names the file system's events give for it: the
// former scan with those names read again is what a fresh scan finds.
TEST_F(DesktopItemStoreTest, TheNamedChangesAppliedToAScanGiveWhatAFreshScanGives)
{
    const auto path = [](const QString &folder, const char *name) {
        return folder + u'/' + QString::fromUtf8(name);
    };
    const struct
    {
        const char *name;
        std::function<void(const QString &)> change;
        QStringList changed;
    } cases[] = {
        {"made",
         [&](const QString &f) {
             test::writeFile(path(f, "a3.txt"), "x");
             test::writeFile(path(f, "zz last.txt"), "x");
             test::writeFile(path(f, "0 first.txt"), "x");
         },
         {"a3.txt", "zz last.txt", "0 first.txt"}},
        {"removed", [&](const QString &f) { QFile::remove(path(f, "gone.txt")); }, {"gone.txt"}},
        {"renamed",
         [&](const QString &f) { QFile::rename(path(f, "old.txt"), path(f, "new name.txt")); },
         {"old.txt", "new name.txt"}},
        {"renamed over another",
         [&](const QString &f) {
             ASSERT_EQ(::rename(QFile::encodeName(path(f, "a2.txt")).constData(),
                                QFile::encodeName(path(f, "B.txt")).constData()),
                       0);
         },
         {"a2.txt", "B.txt"}},
        {"a file replaced by a folder",
         [&](const QString &f) {
             QFile::remove(path(f, "notes.md"));
             QDir().mkpath(path(f, "notes.md"));
         },
         {"notes.md"}},
        {"a folder replaced by a link",
         [&](const QString &f) {
             QDir(path(f, "Folder")).removeRecursively();
             QFile::link(path(f, "old.txt"), path(f, "Folder"));
         },
         {"Folder"}},
        {"hidden by a rename",
         [&](const QString &f) { QFile::rename(path(f, "a10.txt"), path(f, ".a10.txt")); },
         {"a10.txt", ".a10.txt"}},
        {"a name that sorts alike",
         [&](const QString &f) { test::writeFile(path(f, "b.txt"), "x"); },
         {"b.txt"}},
        {"nothing changed, or gone again",
         [](const QString &) {},
         {"a10.txt", "Folder", "never there.txt"}},
        {"written",
         [&](const QString &f) {
             QFile file(path(f, "old.txt"));
             ASSERT_TRUE(file.open(QIODevice::Append));
             file.write("more");
             file.close();
             file.setFileTime(QDateTime::currentDateTimeUtc().addDays(-2),
                              QFileDevice::FileModificationTime);
         },
         {"old.txt"}},
    };
    const LocalDesktopResources reader;
    int number = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString folder = m_home.home() + QStringLiteral("/Case%1").arg(++number);
        for (const char *name : {"a2.txt", "a10.txt", "B.txt", "notes.md", "old.txt", "gone.txt",
                                 ".hidden", "Folder/inside.txt"})
            test::writeFile(path(folder, name), "x");
        const DesktopScan before = DesktopDirectoryScanner::scan(folder, reader);
        ASSERT_FALSE(before.error);

        c.change(folder);
        const QSet<QString> changed(c.changed.cbegin(), c.changed.cend());
        const QList<DesktopItem> updated = DesktopDirectoryScanner::update(folder, before.items,
                                                                           changed, reader);
        const DesktopScan fresh = DesktopDirectoryScanner::scan(folder, reader);
        EXPECT_EQ(itemNames(updated), itemNames(fresh.items));
        EXPECT_TRUE(updated == fresh.items);
    }
}

// A name that tells one type decides it, whatever the file holds; only a name that tells
// nothing has its content read.
TEST_F(DesktopItemStoreTest, AFileIsTypedByItsNameAndByItsContentOnlyWhereTheNameSaysNothing)
{
    const QByteArray pdf = "%PDF-1.4\n%\xe2\xe3\xcf\xd3\n1 0 obj\n<<>>\nendobj\n";
    const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(32, '\0');
    const struct
    {
        const char *name;
        QByteArray bytes;
        const char *type;
    } cases[] = {
        {"report.txt", pdf, "text/plain"},
        {"picture.PNG", pdf, "image/png"},
        {"backup.tar.gz", png, "application/x-compressed-tar"},
        {"Makefile", png, "text/x-makefile"},
        {"no extension", png, "image/png"},
        {"no extension either", pdf, "application/pdf"},
    };
    for (const auto &c : cases)
        makeFile(QString::fromUtf8(c.name), c.bytes);

    const DesktopScan scan = DesktopDirectoryScanner::scan(m_desktop, LocalDesktopResources());
    const QStringList names = itemNames(scan.items);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype at = names.indexOf(QString::fromUtf8(c.name));
        ASSERT_GE(at, 0);
        ASSERT_TRUE(scan.items[at].contentType);
        EXPECT_EQ(scan.items[at].contentType->name(), QString::fromLatin1(c.type));
    }
}

TEST_F(DesktopItemStoreTest, ALinkToAFolderIsAnAliasNotAFolder)
{
    ASSERT_TRUE(QDir().mkpath(m_home.root() + QStringLiteral("/elsewhere")));
    ASSERT_TRUE(QFile::link(m_home.root() + QStringLiteral("/elsewhere"),
                            m_desktop + QStringLiteral("/Shortcut")));

    const DesktopScan scan = DesktopDirectoryScanner::scan(m_desktop, LocalDesktopResources());
    ASSERT_EQ(scan.items.size(), 1);
    const DesktopItem &link = scan.items.front();
    EXPECT_FALSE(link.isDirectory);
    ASSERT_TRUE(link.contentType);
    EXPECT_EQ(link.contentType->name(), QStringLiteral("inode/symlink"));
    EXPECT_EQ(classify(link.contentType, link.isDirectory, QString()), IconCategory::Link);
}

TEST_F(DesktopItemStoreTest, FromResourceValuesNeedsBothHalvesOfAnIdentity)
{
    const QUrl url = QUrl::fromLocalFile(QStringLiteral("/d/report.pdf"));
    DesktopResourceValues values;
    values.fileIdentifier = 42;
    EXPECT_FALSE(DesktopItem::fromResourceValues(url, values)->identity);
    values.volumeUuid = QStringLiteral("1234-ABCD");
    EXPECT_EQ(DesktopItem::fromResourceValues(url, values)->identity,
              (FileIdentity{QStringLiteral("1234-ABCD"), 42}));
    values.isHidden = true;
    EXPECT_FALSE(DesktopItem::fromResourceValues(url, values));
}

TEST_F(DesktopItemStoreTest, AFirstReadOfAnEmptyFolderReportsReadAndNotifiesNoOne)
{
    DesktopItemStore store(m_desktop, m_reader);
    QList<DesktopReadOutcome> outcomes;
    int handlerCalls = 0;
    store.setOnReadResult([&](DesktopReadOutcome outcome) { outcomes.append(outcome); });
    store.addItemsChangedHandler([&](const QList<DesktopItem> &) { ++handlerCalls; });
    QSignalSpy itemsSpy(&store, &DesktopItemStore::itemsChanged);

    test::await(store.refresh());
    EXPECT_EQ(outcomes, QList{DesktopReadOutcome::Read});
    EXPECT_EQ(itemsSpy.count(), 0);
    EXPECT_EQ(handlerCalls, 0);

    makeFile(QStringLiteral("note.txt"));
    test::await(store.refresh());
    EXPECT_EQ(itemsSpy.count(), 1);
    EXPECT_EQ(handlerCalls, 1);
    test::await(store.refresh()); // unchanged: read, but nothing published
    EXPECT_EQ(outcomes.size(), 3);
    EXPECT_EQ(itemsSpy.count(), 1);
    EXPECT_EQ(handlerCalls, 1);
}

TEST_F(DesktopItemStoreTest, RefusalsAnywhereDownTheChainAreDeniedOtherFailuresFailed)
{
    const auto underlying = std::make_shared<const FileReadError>(
        FileReadError{EPERM, QStringLiteral("Operation not permitted"), {}});
    const struct
    {
        const char *name;
        std::optional<FileReadError> refusal;
        bool removeFolder;
        DesktopReadOutcome want;
    } cases[] = {
        {"eacces", FileReadError{EACCES, QStringLiteral("Permission denied"), {}}, false,
         DesktopReadOutcome::Denied},
        {"eperm_underlying", FileReadError{0, QStringLiteral("Could not list"), underlying}, false,
         DesktopReadOutcome::Denied},
        {"eio", FileReadError{EIO, QStringLiteral("Input/output error"), {}}, false,
         DesktopReadOutcome::Failed},
        {"missing", std::nullopt, true, DesktopReadOutcome::Failed},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(QDir().mkpath(m_desktop));
        makeFile(QStringLiteral("kept.txt"));
        m_reader->refusal.reset();
        DesktopItemStore store(m_desktop, m_reader);
        std::optional<DesktopReadOutcome> outcome;
        store.setOnReadResult([&](DesktopReadOutcome o) { outcome = o; });
        test::await(store.refresh());
        ASSERT_EQ(store.items().size(), 1);

        m_reader->refusal = c.refusal;
        if (c.removeFolder) {
            ASSERT_TRUE(QDir(m_desktop).removeRecursively());
        }
        test::LogCapture log;
        test::await(store.refresh());
        EXPECT_EQ(outcome, c.want);
        EXPECT_TRUE(log.contains(QStringLiteral("Could not read the Desktop folder: "),
                                 QStringLiteral("DesktopLayer")));
        EXPECT_TRUE(store.lastErrorDescription());
        EXPECT_EQ(store.items().size(), 1); // the old items stay

        m_reader->refusal.reset();
        ASSERT_TRUE(QDir().mkpath(m_desktop));
        test::await(store.refresh());
        EXPECT_EQ(outcome, DesktopReadOutcome::Read);
        EXPECT_FALSE(store.lastErrorDescription());
    }
}

TEST_F(DesktopItemStoreTest, OverlappingRescansPublishOnceWithTheLaterItems)
{
    const auto gated = std::make_shared<GatedDesktopResources>();
    DesktopItemStore store(m_desktop, gated);
    int results = 0;
    QList<QStringList> published;
    store.setOnReadResult([&](DesktopReadOutcome) { ++results; });
    store.addItemsChangedHandler(
        [&](const QList<DesktopItem> &items) { published.append(itemNames(items)); });

    makeFile(QStringLiteral("first.txt"));
    QCoro::Task<> earlier = store.refresh();
    makeFile(QStringLiteral("second.txt"));
    QCoro::Task<> later = store.refresh();
    gated->open();
    test::await(std::move(later));
    test::await(std::move(earlier));

    EXPECT_EQ(results, 1);
    ASSERT_EQ(published.size(), 1);
    EXPECT_EQ(published.front(),
              (QStringList{QStringLiteral("first.txt"), QStringLiteral("second.txt")}));
}

// A watched folder's changes read only the entries they name; a change of the folder itself
// lists it again.
TEST_F(DesktopItemStoreTest, TheWatchedFolderIsNotListedAgainForChangesOfItsEntries)
{
    for (const char *name : {"keep.txt", "old.txt", "gone.txt"})
        makeFile(QString::fromLatin1(name));
    const auto counting = std::make_shared<CountingDesktopResources>();
    DesktopItemStore store(m_desktop, counting);
    int reads = 0;
    store.setOnReadResult([&](DesktopReadOutcome) { ++reads; });
    store.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return reads > 0; }));
    ASSERT_EQ(store.items().size(), 3);
    const int listed = counting->listings;

    makeFile(QStringLiteral("new.txt"));
    ASSERT_TRUE(QFile::rename(m_desktop + QStringLiteral("/old.txt"),
                              m_desktop + QStringLiteral("/renamed.txt")));
    ASSERT_TRUE(QFile::remove(m_desktop + QStringLiteral("/gone.txt")));
    const QStringList want{QStringLiteral("keep.txt"), QStringLiteral("new.txt"),
                           QStringLiteral("renamed.txt")};
    ASSERT_TRUE(QTest::qWaitFor([&] { return itemNames(store.items()) == want; }))
        << itemNames(store.items()).join(u',').toStdString();
    EXPECT_EQ(counting->listings, listed);
    EXPECT_TRUE(store.items() == DesktopDirectoryScanner::scan(m_desktop, *counting).items);

    // A change of the folder's own attributes says nothing of its entries.
    const int before = counting->listings;
    ASSERT_TRUE(
        QFile::setPermissions(m_desktop, QFile::permissions(m_desktop) & ~QFileDevice::ExeOther));
    EXPECT_TRUE(QTest::qWaitFor([&] { return counting->listings > before; }));
    store.stop();
}

} // namespace
} // namespace brivel
