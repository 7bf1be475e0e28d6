// SPDX-License-Identifier: MIT
#include "dock/model/DroppedItem.h"
#include "dock/view/DockDropOutline.h"
#include "platform/files/LocalPath.h"
#include "support/TestFiles.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace brivel {
namespace {

class DroppedItemTest : public test::TestHomeTest
{
protected:
    static QByteArray droppedEntryText()
    {
        return "[Desktop Entry]\nType=Application\nName=Tool\nExec=true\n";
    }
    QString writeDroppedEntry(const QString &folder) const
    {
        QDir().mkpath(folder);
        const QString path = folder + QStringLiteral("/org.example.Tool.desktop");
        test::writeFile(path, droppedEntryText());
        return path;
    }
    static DroppedItem dropped(const QString &path)
    {
        return DroppedItem::fromURL(QUrl::fromLocalFile(path));
    }
};

TEST_F(DroppedItemTest, OnlyAnInstalledDesktopEntryIsAnApplication)
{
    const QString installed = writeDroppedEntry(m_home.dataHome()
                                                + QStringLiteral("/applications"));
    const QString system = writeDroppedEntry(qEnvironmentVariable("XDG_DATA_DIRS")
                                             + QStringLiteral("/applications/vendor"));
    const QString downloaded = writeDroppedEntry(m_home.home() + QStringLiteral("/Downloads"));
    const QString linkedIn = m_home.dataHome() + QStringLiteral("/applications/linked.desktop");
    ASSERT_TRUE(QFile::link(downloaded, linkedIn));

    struct Case
    {
        const char *name;
        QString path;
        bool isApplication;
    };
    const Case cases[] = {
        {"in the user's applications folder", installed, true},
        {"below a system applications folder", system, true},
        // The same file downloaded could carry any command: it is a document.
        {"in Downloads", downloaded, false},
        {"a link in the applications folder to one in Downloads", linkedIn, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const DroppedItem item = dropped(c.path);
        EXPECT_EQ(item.isApplication, c.isApplication);
        EXPECT_FALSE(item.isFolder);
        EXPECT_FALSE(item.isVolume);
    }

    // An installed file that is no valid application entry is a document too.
    const QString broken = m_home.dataHome() + QStringLiteral("/applications/broken.desktop");
    test::writeFile(broken, "[Desktop Entry]\nType=Link\nName=Site\nURL=https://example.org\n");
    EXPECT_FALSE(dropped(broken).isApplication);
}

TEST_F(DroppedItemTest, FoldersVolumesAndUnreadableFiles)
{
    const QString folder = m_home.home() + QStringLiteral("/Work");
    QDir().mkpath(folder);
    const QString link = m_home.home() + QStringLiteral("/WorkLink");
    ASSERT_TRUE(QFile::link(folder, link));
    const QString gone = m_home.home() + QStringLiteral("/gone.txt");
    test::writeFile(gone, "x");
    const QUrl goneURL = QUrl::fromLocalFile(gone);
    const DroppedItem before = DroppedItem::fromURL(goneURL);
    QFile::remove(gone);

    EXPECT_EQ(dropped(folder), (DroppedItem{QUrl::fromLocalFile(folder), false, true, false}));
    EXPECT_TRUE(dropped(link).isFolder); // directories count after links
    EXPECT_EQ(dropped(QStringLiteral("/")),
              (DroppedItem{QUrl::fromLocalFile("/"), false, true, true}));
    EXPECT_EQ(before, (DroppedItem{goneURL, false, false, false}));
    EXPECT_EQ(DroppedItem::fromURL(goneURL), (DroppedItem{goneURL, false, false, false}));
    const QUrl remote(QStringLiteral("https://example.org/a.desktop"));
    EXPECT_EQ(DroppedItem::fromURL(remote), (DroppedItem{remote, false, false, false}));
    // The URL is kept as it came, not standardized.
    const QUrl dotted = QUrl::fromLocalFile(folder + QStringLiteral("/../Work"));
    EXPECT_EQ(DroppedItem::fromURL(dotted).url, dotted);
    EXPECT_TRUE(DroppedItem::fromURL(dotted).isFolder);
}

TEST_F(DroppedItemTest, ANameThatIsNotUtf8IsJudgedByItsOwnFile)
{
    // The folder "caf\xe9" beside a file with the name a lossy decoding turns it into, an
    // installed entry that is not UTF-8, and a folder a path with a NUL would be cut short to.
    const QByteArray home = QFile::encodeName(m_home.home()) + '/';
    const QByteArray applications = QFile::encodeName(m_home.dataHome()) + "/applications/";
    QDir().mkpath(QString::fromUtf8(applications));
    test::makeNativeFolder(home + "caf\xe9");
    test::writeNativeFile(home + "caf\xef\xbf\xbd", "a file");
    test::writeNativeFile(applications + "t\xf6ol.desktop", droppedEntryText());
    test::makeNativeFolder(home + "cut");
    const auto urlOf = [](const QByteArray &native) {
        return LocalPath::toUrl(LocalPath::fromNative(native));
    };
    const QByteArray homeUrl = QUrl::fromLocalFile(QString::fromUtf8(home)).toEncoded();

    const struct
    {
        const char *name;
        QUrl url;
        bool isApplication;
        bool isFolder;
    } cases[] = {
        {"the folder", urlOf(home + "caf\xe9"), false, true},
        {"its look-alike, a file", urlOf(home + "caf\xef\xbf\xbd"), false, false},
        {"the installed entry", urlOf(applications + "t\xf6ol.desktop"), true, false},
        {"a path holding a NUL", QUrl::fromEncoded(homeUrl + "cut%00/x"), false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DroppedItem::fromURL(c.url),
                  (DroppedItem{c.url, c.isApplication, c.isFolder, false}));
    }
}

TEST(DockDropOutlineTest, BorderInsideTheSquareAndAGlowAround)
{
    const DockDropOutline outline{40};
    EXPECT_DOUBLE_EQ(outline.cornerRadius(), 9.6);
    EXPECT_EQ(outline.frame(QRectF(0, 0, 60, 60)), QRectF(10, 10, 40, 40));

    for (const int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        QImage image(60 * scale, 60 * scale, QImage::Format_RGBA8888_Premultiplied);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::transparent);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            outline.paint(painter, QRectF(0, 0, 60, 60));
        }
        image.save(QStringLiteral("/tmp/tile-tilemenu-outline-%1x.png").arg(scale));
        const auto at = [&](double x, double y) {
            return image.pixelColor(int(x * scale), int(y * scale));
        };
        // The border's 2 points lie just inside the square's edge, in gold.
        const QColor border = at(30, 11);
        EXPECT_EQ(border.alpha(), 255);
        EXPECT_NEAR(border.red(), 227, 2);
        EXPECT_NEAR(border.green(), 189, 2);
        EXPECT_NEAR(border.blue(), 114, 2);
        // The inside stays clear; the glow shows just outside the square and fades away.
        EXPECT_EQ(at(30, 30).alpha(), 0);
        EXPECT_EQ(at(30, 25).alpha(), 0);
        const int glow = at(30, 8).alpha();
        EXPECT_GT(glow, 0);
        EXPECT_LT(glow, 0.28 * 255);
        EXPECT_LE(at(30, 0.2).alpha(), 1); // gone, but for a level of rounding
    }
}

} // namespace
} // namespace brivel
