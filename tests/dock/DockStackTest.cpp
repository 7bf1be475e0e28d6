// SPDX-License-Identifier: MIT
#include "dock/view/DockStackController.h"
#include "dock/view/DockStackLister.h"
#include "dock/view/DockStackPresenting.h"
#include "platform/files/LocalPath.h"
#include "platform/workspace/FakeWorkspace.h"

#include "support/LocaleScope.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"
#include "support/WorkersHeld.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace brivel::test {
namespace {

QStringList stackNames(const QList<DockStackItem> &items)
{
    QStringList names;
    for (const DockStackItem &item : items)
        names.append(item.name);
    return names;
}

class DockStackListerTest : public ::testing::Test
{
protected:
    // QTemporaryDir would leave a name that is not UTF-8 behind.
    ~DockStackListerTest() override { removeNativeTree(QFile::encodeName(m_dir.path())); }

    QString make(const QString &name, const QByteArray &bytes = "x")
    {
        const QString path = m_dir.filePath(name);
        writeFile(path, bytes);
        return path;
    }

    QTemporaryDir m_dir;
};

TEST_F(DockStackListerTest, KeepsTwentyFourVisibleEntriesAndNoDotfile)
{
    for (int i = 0; i < 30; ++i)
        make(QStringLiteral("file%1.txt").arg(i));
    make(QStringLiteral(".hidden"));
    make(QStringLiteral(".DS_Store"));
    QDir(m_dir.path()).mkdir(QStringLiteral(".git"));

    const DockStackListing listing = DockStackLister::list(m_dir.path(), false);
    ASSERT_FALSE(listing.error);
    ASSERT_EQ(listing.items.size(), 24);
    for (const DockStackItem &item : listing.items)
        EXPECT_FALSE(item.name.startsWith(u'.')) << item.name.toStdString();
    // The first 24 by name, not the first 24 the directory read happened to give.
    EXPECT_EQ(listing.items.first().name, QStringLiteral("file0.txt"));
    EXPECT_EQ(listing.items.last().name, QStringLiteral("file23.txt"));
}

TEST_F(DockStackListerTest, OrdersNamesAsTheFileManagerDoes)
{
    const LocaleScope english(QLocale(QLocale::English, QLocale::UnitedStates));
    for (const char *name : {"file10", "Banana", "file2", "apple", "File3"})
        make(QString::fromLatin1(name));

    const DockStackListing listing = DockStackLister::list(m_dir.path(), false);
    EXPECT_EQ(stackNames(listing.items),
              (QStringList{"apple", "Banana", "file2", "File3", "file10"}));
}

TEST_F(DockStackListerTest, DownloadsShowTheNewestFirst)
{
    makeFilesInOrder(m_dir.path(), {"b-oldest.zip", "c-middle.pdf", "a-newest.dmg"}, "x");

    const DockStackListing listing = DockStackLister::list(m_dir.path(), true);
    EXPECT_EQ(stackNames(listing.items),
              (QStringList{"a-newest.dmg", "c-middle.pdf", "b-oldest.zip"}));
}

TEST_F(DockStackListerTest, DescribesEachEntry)
{
    QDir(m_dir.path()).mkdir(QStringLiteral("Photos"));
    make(QStringLiteral("report.pdf"), "%PDF-1.4\n");
    make(QStringLiteral("editor.desktop"), "[Desktop Entry]\nType=Application\nName=Editor\n");
    make(QStringLiteral("unknown.zzq"), QByteArray("\x01\x02\x03\xff", 4));
    ASSERT_TRUE(QFile::link(m_dir.filePath(QStringLiteral("Photos")),
                            m_dir.filePath(QStringLiteral("Photos link"))));

    const DockStackListing listing = DockStackLister::list(m_dir.path(), false);
    ASSERT_EQ(stackNames(listing.items), (QStringList{"editor.desktop", "Photos", "Photos link",
                                                      "report.pdf", "unknown.zzq"}));
    const DockStackItem &app = listing.items[0];
    EXPECT_TRUE(app.isApplication);
    EXPECT_EQ(app.contentType, QStringLiteral("application/x-desktop"));
    EXPECT_FALSE(app.isFolder);
    const DockStackItem &folder = listing.items[1];
    EXPECT_TRUE(folder.isFolder);
    EXPECT_EQ(folder.contentType, QStringLiteral("inode/directory"));
    EXPECT_EQ(folder.url, QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("Photos"))));
    EXPECT_FALSE(listing.items[2].isFolder) << "a link to a folder is a link";
    EXPECT_EQ(listing.items[2].contentType, QStringLiteral("inode/symlink"));
    EXPECT_EQ(listing.items[3].contentType, QStringLiteral("application/pdf"));
    EXPECT_EQ(listing.items[4].contentType, std::nullopt);
}

TEST_F(DockStackListerTest, PicturesComeWithTheirThumbnails)
{
    QImage photo(120, 60, QImage::Format_RGB32);
    photo.fill(QColor(10, 160, 40));
    ASSERT_TRUE(photo.save(m_dir.filePath(QStringLiteral("beach.png"))));
    make(QStringLiteral("notes.txt"), "words");
    make(QStringLiteral("broken.jpg"), "not a picture");
    QDir(m_dir.path()).mkdir(QStringLiteral("Album.png"));

    const DockStackListing listing = DockStackLister::list(m_dir.path(), false);
    ASSERT_EQ(listing.items.size(), 4);
    ASSERT_EQ(listing.thumbnails.size(), 1)
        << "only the readable picture file: "
        << qPrintable(QUrl::toStringList(listing.thumbnails.keys()).join(u' '));
    const QImage thumbnail = listing.thumbnails.value(
        QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("beach.png"))));
    EXPECT_EQ(thumbnail.width(), 2 * thumbnail.height());
    EXPECT_EQ(thumbnail.pixelColor(thumbnail.width() / 2, thumbnail.height() / 2),
              QColor(10, 160, 40));
}

TEST_F(DockStackListerTest, NamesThatAreNotUtf8AreListedEachWithItsOwnBytes)
{
    // Beside each other: a Latin-1 name, the name a lossy decoding turns it into, and a plain one.
    const QByteArray folder = QFile::encodeName(m_dir.path()) + '/';
    const struct
    {
        QByteArray name;
        QString shown;
        bool isFolder;
        QString contentType;
    } entries[] = {
        {"caf\xe9", QStringLiteral("caf%E9"), true, QStringLiteral("inode/directory")},
        {"caf\xef\xbf\xbd", QStringLiteral("caf\uFFFD"), false, QStringLiteral("text/plain")},
        {"plain.txt", QStringLiteral("plain.txt"), false, QStringLiteral("text/plain")},
        // Typed by its name alone, and given the same thumbnail as on the desktop.
        {"ph\xf6to.png", QStringLiteral("ph%F6to.png"), false, QStringLiteral("image/png")},
    };
    for (const auto &entry : entries) {
        if (entry.isFolder)
            makeNativeFolder(folder + entry.name);
        else
            writeNativeFile(folder + entry.name, "written as " + entry.name);
    }

    for (const bool byDate : {false, true}) {
        SCOPED_TRACE(byDate ? "by date added" : "by name");
        const DockStackListing listing = DockStackLister::list(m_dir.path(), byDate);
        ASSERT_FALSE(listing.error);
        ASSERT_EQ(listing.items.size(), 4);
        QHash<QString, DockStackItem> byName;
        for (const DockStackItem &item : listing.items)
            byName.insert(item.name, item);
        for (const auto &entry : entries) {
            SCOPED_TRACE(entry.shown.toStdString());
            ASSERT_TRUE(byName.contains(entry.shown));
            const DockStackItem item = byName.value(entry.shown);
            // The URL leads back to this very entry, also once written out and read again.
            const QString path = LocalPath::fromUrl(QUrl::fromEncoded(item.url.toEncoded()));
            EXPECT_EQ(LocalPath::toNative(path), folder + entry.name);
            EXPECT_EQ(item.isFolder, entry.isFolder);
            EXPECT_EQ(item.contentType, entry.contentType);
            if (!entry.isFolder) {
                EXPECT_EQ(readNativeFile(*LocalPath::toNative(path)), "written as " + entry.name);
            }
        }
        EXPECT_EQ(listing.thumbnails.keys(),
                  QList<QUrl>{byName.value(QStringLiteral("ph%F6to.png")).url});
    }
}

TEST_F(DockStackListerTest, FailsForAFolderThatCannotBeListed)
{
    EXPECT_TRUE(DockStackLister::list(m_dir.filePath(QStringLiteral("gone")), false).error);
    EXPECT_TRUE(DockStackLister::list(make(QStringLiteral("plain.txt")), false).error);
    const QString emptyFolder = m_dir.filePath(QStringLiteral("Empty"));
    ASSERT_TRUE(QDir().mkdir(emptyFolder));
    const DockStackListing empty = DockStackLister::list(emptyFolder, false);
    EXPECT_FALSE(empty.error);
    EXPECT_TRUE(empty.items.isEmpty());
}

class RecordingStackPresenter final : public DockStackPresenting
{
public:
    void show(const DockStackRequest &request) override { shown.append(request); }
    void hide() override { ++hides; }

    QList<DockStackRequest> shown;
    int hides = 0;
};

class DockStackControllerTest : public ::testing::Test
{
protected:
    DockStackControllerTest()
    {
        m_controller.onClose = [this] { ++m_closes; };
        writeFile(m_dir.filePath(QStringLiteral("Stack/one.txt")), "1");
        m_folder = QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("Stack")));
    }
    ~DockStackControllerTest() override { removeNativeTree(QFile::encodeName(m_dir.path())); }

    void openStack(const QUrl &folder)
    {
        m_controller.setOpenFolder(folder);
        m_controller.open(folder, false, m_anchor, DockOrientation::Bottom, DockMetrics{});
    }

    // Lets every listing finish and its result reach the main thread. A continuation with a
    // context object arrives through more than one posted event, so the queue is drained a few
    // times over.
    static void settle()
    {
        QThreadPool::globalInstance()->waitForDone();
        for (int round = 0; round < 4; ++round) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        }
    }

    QTemporaryDir m_dir;
    QUrl m_folder;
    const QRectF m_anchor{400, 1030, 48, 48};
    FakeWorkspace m_workspace;
    RecordingStackPresenter m_presenter;
    DockStackController m_controller{m_workspace, m_presenter};
    int m_closes = 0;
};

TEST_F(DockStackControllerTest, ShowsTheListedStackAndClosesIt)
{
    openStack(m_folder);
    settle();
    ASSERT_EQ(m_presenter.shown.size(), 1);
    const DockStackRequest &request = m_presenter.shown.first();
    EXPECT_EQ(request.folder, m_folder);
    EXPECT_EQ(stackNames(request.items), QStringList{"one.txt"});
    EXPECT_EQ(request.anchor, m_anchor);
    EXPECT_TRUE(m_controller.isShown());
    EXPECT_EQ(m_closes, 0);

    m_controller.close();
    EXPECT_EQ(m_presenter.hides, 1);
    EXPECT_EQ(m_closes, 1);
    EXPECT_FALSE(m_controller.openFolder());
    m_controller.close();
    EXPECT_EQ(m_closes, 1) << "no stack, no second onClose";
}

TEST_F(DockStackControllerTest, HandsThePicturesThumbnailsToThePanel)
{
    QImage photo(40, 40, QImage::Format_RGB32);
    photo.fill(Qt::red);
    const QString path = m_dir.filePath(QStringLiteral("Stack/photo.png"));
    ASSERT_TRUE(photo.save(path));
    openStack(m_folder);
    settle();
    ASSERT_EQ(m_presenter.shown.size(), 1);
    EXPECT_EQ(m_presenter.shown.first().thumbnails.keys(), QList<QUrl>{QUrl::fromLocalFile(path)});
}

TEST_F(DockStackControllerTest, DropsAListingNoLongerAskedFor)
{
    {
        test::WorkersHeld workers;
        openStack(m_folder);
        m_controller.close();
    }
    settle();
    EXPECT_TRUE(m_presenter.shown.isEmpty());
    EXPECT_EQ(m_closes, 0);

    // Another folder asked for while the first is still being listed: only its own stack shows.
    const QUrl other = QUrl::fromLocalFile(m_dir.path());
    test::WorkersHeld workers;
    openStack(m_folder);
    m_controller.setOpenFolder(other);
    m_controller.open(other, false, m_anchor, DockOrientation::Bottom, DockMetrics{});
    workers.release();
    settle();
    ASSERT_EQ(m_presenter.shown.size(), 1);
    EXPECT_EQ(m_presenter.shown.first().folder, other);
}

TEST_F(DockStackControllerTest, OpensADeletedFolderInTheFileManagerInstead)
{
    LogCapture log;
    const QUrl gone = QUrl::fromLocalFile(m_dir.filePath(QStringLiteral("Deleted")));
    openStack(gone);
    settle();
    EXPECT_TRUE(m_presenter.shown.isEmpty());
    EXPECT_EQ(m_workspace.openedURLs, QList<QUrl>{gone});
    EXPECT_EQ(m_closes, 1);
    EXPECT_FALSE(m_controller.openFolder());
    EXPECT_TRUE(
        log.contains(QStringLiteral("Could not list a dock folder: "), QStringLiteral("Dock")));
    EXPECT_TRUE(log.contains(QStringLiteral("; opening it in the file manager")));
}

TEST_F(DockStackControllerTest, AFolderWhoseNameIsNotUtf8ShowsItsOwnItemsNotItsLookAlikes)
{
    const QByteArray root = QFile::encodeName(m_dir.path()) + '/';
    makeNativeFolder(root + "caf\xe9");
    writeNativeFile(root + "caf\xe9/mine.txt", "1");
    makeNativeFolder(root + "caf\xef\xbf\xbd");
    writeNativeFile(root + "caf\xef\xbf\xbd/other.txt", "2");

    openStack(LocalPath::toUrl(LocalPath::fromNative(root + "caf\xe9")));
    settle();
    ASSERT_EQ(m_presenter.shown.size(), 1);
    ASSERT_EQ(stackNames(m_presenter.shown.first().items), QStringList{"mine.txt"});
    const QUrl item = m_presenter.shown.first().items.first().url;
    EXPECT_EQ(LocalPath::toNative(LocalPath::fromUrl(item)), root + "caf\xe9/mine.txt");
    m_controller.openItem(item);
    EXPECT_EQ(m_workspace.openedURLs, QList<QUrl>{item});
}

TEST_F(DockStackControllerTest, OpeningAnItemGoesThroughTheWorkspaceAndCloses)
{
    openStack(m_folder);
    settle();
    const QUrl item = m_presenter.shown.first().items.first().url;
    m_controller.openItem(item);
    EXPECT_EQ(m_workspace.openedURLs, QList<QUrl>{item});
    EXPECT_TRUE(m_workspace.openedApplications.isEmpty());
    EXPECT_EQ(m_presenter.hides, 1);
    EXPECT_EQ(m_closes, 1);
}

struct PanelFrameCase
{
    const char *name;
    DockOrientation orientation;
    QRectF anchor;
    QList<QRectF> screens;
    QRectF want;
};

class DockStackPanelFrame : public ::testing::TestWithParam<PanelFrameCase>
{};

TEST_P(DockStackPanelFrame, StandsBesideTheTileOnItsScreen)
{
    const PanelFrameCase &c = GetParam();
    EXPECT_EQ(DockStackController::panelFrame({200, 100}, c.anchor, c.orientation, 4.8, c.screens),
              c.want);
}

const QRectF kStackScreen{0, 0, 1920, 1080};
const QRectF kStackRightScreen{1920, 0, 1280, 1024};

INSTANTIATE_TEST_SUITE_P(Edges, DockStackPanelFrame,
                         ::testing::Values(PanelFrameCase{"bottom",
                                                          DockOrientation::Bottom,
                                                          {500, 1020, 48, 48},
                                                          {kStackScreen},
                                                          {424, 1020 - 4.8 - 100, 200, 100}},
                                           PanelFrameCase{"bottom_near_left_edge",
                                                          DockOrientation::Bottom,
                                                          {10, 1020, 48, 48},
                                                          {kStackScreen},
                                                          {0, 1020 - 4.8 - 100, 200, 100}},
                                           PanelFrameCase{"left",
                                                          DockOrientation::Left,
                                                          {4, 500, 48, 48},
                                                          {kStackScreen},
                                                          {56.8, 474, 200, 100}},
                                           PanelFrameCase{"right_near_top",
                                                          DockOrientation::Right,
                                                          {1868, 10, 48, 48},
                                                          {kStackScreen},
                                                          {1868 - 4.8 - 200, 0, 200, 100}},
                                           PanelFrameCase{"second_screen",
                                                          DockOrientation::Bottom,
                                                          {3150, 960, 48, 48},
                                                          {kStackScreen, kStackRightScreen},
                                                          {3000, 960 - 4.8 - 100, 200, 100}},
                                           PanelFrameCase{"display_gone",
                                                          DockOrientation::Bottom,
                                                          {5000, 1020, 48, 48},
                                                          {kStackScreen, kStackRightScreen},
                                                          {1720, 1020 - 4.8 - 100, 200, 100}},
                                           PanelFrameCase{"no_screens",
                                                          DockOrientation::Bottom,
                                                          {-50, 1020, 48, 48},
                                                          {},
                                                          {-126, 1020 - 4.8 - 100, 200, 100}},
                                           PanelFrameCase{"larger_than_screen",
                                                          DockOrientation::Bottom,
                                                          {10, 60, 48, 48},
                                                          {QRectF(0, 0, 150, 80)},
                                                          {-50, 0, 200, 100}}),
                         [](const auto &info) { return std::string(info.param.name); });

} // namespace
} // namespace brivel::test
