// SPDX-License-Identifier: MIT
#include "folders/FileManagerFolderIcons.h"

#include "folders/FileManagerFolderIconSettings.h"
#include "folders/FileManagerFolderIconWriter.h"
#include "folders/SceneFolderAssignments.h"
#include "foundation/Preferences.h"
#include "platform/files/LocalPath.h"
#include "platform/foldericons/FakeFolderIconSetter.h"
#include "support/FakeClock.h"
#include "support/FakeSleeper.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace brivel {
namespace {

using namespace std::chrono_literals;

class FileManagerFolderIconsTest : public test::TestHomeTest
{
protected:
    FileManagerFolderIconsTest()
    {
        m_sleeper.setHolding(true);
        m_icons.setSource([this] {
            ++m_passes;
            return m_source;
        });
        m_icons.setRender(
            [this](const QImage &painting, const SceneFolderTokens &, const QImage &) {
                ++m_renders;
                return painting.isNull() ? QImage()
                                         : QImage(256, 256, QImage::Format_RGBA8888_Premultiplied);
            });
    }

    /// A Desktop folder with a painting of its own.
    DesktopItem addFolder(const QString &name, bool isPackage = false)
    {
        const QString path = m_desktop + QLatin1Char('/') + name;
        QDir().mkpath(path);
        DesktopItem item;
        item.url = QUrl::fromLocalFile(path);
        item.name = name;
        item.isDirectory = !isPackage;
        item.isPackage = isPackage;
        m_source.items.append(item);
        m_source.paintings.insert(item.url.toString(), paintingImage());
        return item;
    }

    static QImage paintingImage()
    {
        QImage image(32, 32, QImage::Format_RGBA8888_Premultiplied);
        image.fill(Qt::darkCyan);
        return image;
    }

    /// The same pictures as new image objects, as a repainted world brings them.
    void repaint()
    {
        for (QImage &painting : m_source.paintings)
            painting = paintingImage();
    }

    QStringList setCalls() const { return m_setter.calls.filter(QStringLiteral("set ")); }

    QString m_desktop = m_home.home() + QStringLiteral("/Desktop");
    Preferences m_defaults{m_home.configHome() + QStringLiteral("/defaults.json")};
    FileManagerFolderIconSettings m_settings{&m_defaults};
    FileManagerFolderIconLedger m_ledger{m_home.dataHome()
                                         + QStringLiteral("/Brivel/finder-icons.json")};
    FakeFolderIconSetter m_setter;
    test::FakeClock m_clock;
    FileManagerFolderIconWriter m_writer{
        &m_ledger, &m_setter, m_home.home(),
        m_home.dataHome() + QStringLiteral("/Brivel/finder-icons-backups"), &m_clock};
    test::FakeSleeper m_sleeper;
    FileManagerFolderIcons m_icons{&m_settings, &m_writer, &m_sleeper};
    FileManagerFolderIcons::Source m_source;
    int m_passes = 0;
    int m_renders = 0;
};

TEST_F(FileManagerFolderIconsTest, ABurstOfRequestsGivesOnePassAfterTheLast)
{
    for (int i = 0; i < 10; ++i) {
        m_icons.scheduleSync();
        m_sleeper.advance(100ms);
    }
    m_sleeper.advance(1399ms);
    EXPECT_EQ(m_passes, 0);
    m_sleeper.advance(1ms);
    EXPECT_EQ(m_passes, 1);
    m_sleeper.advance(5s);
    EXPECT_EQ(m_passes, 1);

    // A setting changed through its setter asks for a pass too.
    m_settings.setMode(FileManagerFolderIconMode::DesktopFolders);
    m_sleeper.advance(1500ms);
    EXPECT_EQ(m_passes, 2);
}

TEST_F(FileManagerFolderIconsTest, StampsEachPaintingOnceAndRestampsARepaintedWorld)
{
    const DesktopItem work = addFolder(QStringLiteral("Work"));
    const DesktopItem photos = addFolder(QStringLiteral("Photos"));
    addFolder(QStringLiteral("Tool.app"), true);
    DesktopItem bare = addFolder(QStringLiteral("Bare"));
    m_source.paintings.remove(bare.url.toString());
    m_settings.setMode(FileManagerFolderIconMode::DesktopFolders);

    m_icons.sync();
    EXPECT_EQ(setCalls(), (QStringList{QStringLiteral("set ") + work.url.toLocalFile(),
                                       QStringLiteral("set ") + photos.url.toLocalFile()}));
    EXPECT_EQ(m_ledger.paths().size(), 2);
    EXPECT_EQ(m_setter.lastImage.size(), QSize(256, 256));

    m_setter.calls.clear();
    m_icons.sync();
    EXPECT_TRUE(m_setter.calls.isEmpty());

    repaint();
    m_icons.sync();
    EXPECT_EQ(setCalls().size(), 2);
}

TEST_F(FileManagerFolderIconsTest, ChosenFoldersOnlyAndAFolderDroppedFromTheChoiceIsRestored)
{
    const DesktopItem work = addFolder(QStringLiteral("Work"));
    const DesktopItem photos = addFolder(QStringLiteral("Photos"));
    m_setter.values.insert(work.url.toLocalFile(), "file:///own.png");
    m_settings.setMode(FileManagerFolderIconMode::ChosenFolders);
    m_settings.setChosen(SceneFolderAssignments::key(work), true);
    m_settings.setChosen(SceneFolderAssignments::key(photos), true);
    m_icons.sync();
    EXPECT_EQ(setCalls().size(), 2);

    m_settings.setChosen(SceneFolderAssignments::key(work), false);
    m_setter.calls.clear();
    m_icons.sync();
    EXPECT_EQ(m_setter.calls, QStringList{QStringLiteral("restore ") + work.url.toLocalFile()});
    EXPECT_EQ(m_setter.values.value(work.url.toLocalFile()), QByteArray("file:///own.png"));
    EXPECT_EQ(m_ledger.paths(), QStringList{photos.url.toLocalFile()});
    EXPECT_FALSE(m_icons.applied().contains(work.url.toLocalFile()));
}

TEST_F(FileManagerFolderIconsTest, ARefusedFolderIsSkippedWithItsReason)
{
    QDir().mkpath(m_home.home() + QStringLiteral("/Library Notes"));
    DesktopItem notes;
    notes.url = QUrl::fromLocalFile(m_home.home() + QStringLiteral("/Library Notes"));
    notes.isDirectory = true;
    m_source.items.append(notes);
    m_source.paintings.insert(notes.url.toString(), paintingImage());
    const DesktopItem work = addFolder(QStringLiteral("Work"));
    m_settings.setMode(FileManagerFolderIconMode::DesktopFolders);

    test::LogCapture log;
    m_icons.sync();
    EXPECT_TRUE(log.contains(QStringLiteral("Folder icon skipped: protectedLocation"),
                             QStringLiteral("DesktopLayer")));
    EXPECT_EQ(setCalls(), QStringList{QStringLiteral("set ") + work.url.toLocalFile()});
}

TEST_F(FileManagerFolderIconsTest, OffOrInactiveRestoresEveryFolderAndSaysSo)
{
    addFolder(QStringLiteral("Work"));
    addFolder(QStringLiteral("Photos"));
    m_settings.setMode(FileManagerFolderIconMode::DesktopFolders);
    m_icons.sync();
    ASSERT_EQ(m_ledger.paths().size(), 2);

    m_settings.setMode(FileManagerFolderIconMode::Off);
    test::LogCapture log;
    m_sleeper.advance(1500ms);
    EXPECT_TRUE(log.contains(QStringLiteral("Folder icon restored: Work")));
    EXPECT_TRUE(log.contains(QStringLiteral("Folder icon restored: Photos")));
    EXPECT_TRUE(m_ledger.paths().isEmpty());
    EXPECT_TRUE(m_icons.applied().isEmpty());

    // Switching off with the layer restores at once and drops the pass that was waiting.
    m_settings.setMode(FileManagerFolderIconMode::DesktopFolders);
    m_icons.sync();
    m_icons.scheduleSync();
    const int passes = m_passes;
    m_icons.setActive(false);
    EXPECT_TRUE(m_ledger.paths().isEmpty());
    m_sleeper.advance(5s);
    EXPECT_EQ(m_passes, passes);
    m_icons.setActive(true);
    m_sleeper.advance(1500ms);
    EXPECT_EQ(m_ledger.paths().size(), 2);
}

TEST_F(FileManagerFolderIconsTest, AFolderWhoseNameIsNotUtf8IsStampedAndRestoredByItsOwnPath)
{
    // "caf\xe9" beside the folder a lossy decoding of its name would stamp instead.
    QDir().mkpath(m_desktop);
    const QByteArray desktop = QFile::encodeName(m_desktop) + '/';
    test::makeNativeFolder(desktop + "caf\xe9");
    test::makeNativeFolder(desktop + "caf\xef\xbf\xbd");
    const QString folder = LocalPath::fromNative(desktop + "caf\xe9");
    DesktopItem item;
    item.url = LocalPath::toUrl(folder);
    item.name = LocalPath::fileName(item.url);
    item.isDirectory = true;
    m_source.items.append(item);
    m_source.paintings.insert(item.url.toString(), paintingImage());
    m_settings.setMode(FileManagerFolderIconMode::DesktopFolders);

    m_icons.sync();
    EXPECT_EQ(setCalls(), QStringList{QStringLiteral("set ") + folder});
    EXPECT_EQ(m_ledger.paths(), QStringList{folder});

    test::LogCapture log;
    m_icons.setActive(false);
    EXPECT_EQ(m_setter.calls.last(), QStringLiteral("clear ") + folder);
    EXPECT_TRUE(m_ledger.paths().isEmpty());
    EXPECT_TRUE(log.contains(QStringLiteral("Folder icon restored: caf%E9")));
}

TEST(FileManagerFolderIconRender, DrawsTheFramedFolderWithThePaintingInItsWindow)
{
    QImage painting(64, 48, QImage::Format_RGBA8888_Premultiplied);
    painting.fill(QColor(20, 160, 60));
    const QImage icon = FileManagerFolderIcons::renderIcon(painting, SceneFolderTokens::standard(),
                                                           QImage());
    ASSERT_EQ(icon.size(), QSize(256, 256));
    if (const QString dir = qEnvironmentVariable("BRIVEL_RENDER_DIR"); !dir.isEmpty())
        icon.save(dir + QStringLiteral("/finder-folder-icon.png"));
    // The window shows the painting; the corners above the tab stay clear.
    const QColor middle = icon.pixelColor(128, 150);
    EXPECT_LT(std::abs(middle.green() - 160), 40);
    EXPECT_LT(middle.red(), 80);
    EXPECT_EQ(icon.pixelColor(250, 4).alpha(), 0);
    EXPECT_TRUE(
        FileManagerFolderIcons::renderIcon(QImage(), SceneFolderTokens::standard(), QImage())
            .isNull());
}

} // namespace
} // namespace brivel
