// SPDX-License-Identifier: MIT
#include "app/AppProcess.h"
#include "dock/model/DockPinStore.h"
#include "foundation/Preferences.h"
#include "support/TestHome.h"
#include "support/X11OtherClient.h"
#include "support/X11TestServer.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QScreen>

#include <gtest/gtest.h>

#include <optional>

namespace brivel {
namespace {

// The app as a user starts it, watched from outside: its windows through the X server, its
// pixels through a screenshot, its stored pins through "dock.json".
class DockAtLaunchX11Test : public test::TestHomeTest
{
protected:
    void SetUp() override
    {
        test::TestHomeTest::SetUp();
        if (!m_server.waitForWindowManager())
            GTEST_SKIP() << "needs an X server with a window manager";
        // Two apps whose icons are plain colours, so their tiles can be found on screen.
        m_red = addApp(QStringLiteral("red"), Qt::red);
        m_blue = addApp(QStringLiteral("blue"), Qt::blue);
        m_folder = QDir(m_home.home()).filePath(QStringLiteral("Projects"));
        ASSERT_TRUE(QDir().mkpath(m_folder));
        writePins({m_red, m_blue});
        Preferences defaults;
        defaults.set(QStringLiteral("brivelDock.enabled"), true);
        defaults.set(QStringLiteral("brivelDock.consented"), true);
        defaults.set(QStringLiteral("launch.welcomed"), true);
        defaults.set(QStringLiteral("permissions.desktopFolderAllowed"), true);
    }

    QString addApp(const QString &name, QColor color)
    {
        const QString folder = m_home.dataHome() + QStringLiteral("/applications");
        QDir().mkpath(folder);
        QImage icon(128, 128, QImage::Format_ARGB32);
        icon.fill(color);
        const QString iconPath = folder + QStringLiteral("/%1.png").arg(name);
        icon.save(iconPath);
        const QString path = folder + QStringLiteral("/%1.desktop").arg(name);
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(
            QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=true\nIcon=%2\n")
                .arg(name, iconPath)
                .toUtf8());
        return path;
    }

    QString pinFile() const { return m_home.dataHome() + QStringLiteral("/Brivel/dock.json"); }

    void writePins(const QStringList &apps)
    {
        QJsonArray appArray;
        for (const QString &path : apps) {
            appArray.append(QJsonObject{{"kind", "app"},
                                        {"folderDisplay", "stack"},
                                        {"label", QFileInfo(path).baseName()},
                                        {"path", path}});
        }
        const QJsonArray folders{QJsonObject{{"kind", "folder"},
                                             {"folderDisplay", "stack"},
                                             {"label", "Projects"},
                                             {"path", m_folder}}};
        QDir().mkpath(QFileInfo(pinFile()).path());
        QFile file(pinFile());
        file.open(QIODevice::WriteOnly);
        file.write(QJsonDocument(
                       QJsonObject{{"pins", QJsonObject{{"apps", appArray}, {"folders", folders}}},
                                   {"version", 1}})
                       .toJson());
    }

    QStringList pinnedAppPaths() const
    {
        const DockPinStore::Load loaded = DockPinStore(pinFile()).load();
        QStringList paths;
        if (loaded.pins) {
            for (const DockPin &pin : loaded.pins->apps)
                paths.append(pin.path);
        }
        return paths;
    }

    QImage screenshot() const
    {
        QImage image = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        if (const QByteArray folder = qgetenv("BRIVEL_TEST_SCREENSHOTS"); !folder.isEmpty())
            image.save(QString::fromLocal8Bit(folder) + QStringLiteral("/dock-at-launch.png"));
        return image;
    }

    /// The centre of the pixels of `color` (within a small tolerance) inside `area`; none
    /// when there are none.
    static std::optional<QPoint> centreOf(const QImage &image, const QRect &area, QColor color)
    {
        qint64 sumX = 0, sumY = 0, count = 0;
        const QRect bounded = area & image.rect();
        for (int y = bounded.top(); y <= bounded.bottom(); ++y) {
            for (int x = bounded.left(); x <= bounded.right(); ++x) {
                const QColor pixel = image.pixelColor(x, y);
                if (qAbs(pixel.red() - color.red()) + qAbs(pixel.green() - color.green())
                        + qAbs(pixel.blue() - color.blue())
                    < 24) {
                    sumX += x;
                    sumY += y;
                    ++count;
                }
            }
        }
        if (count < 16)
            return std::nullopt;
        return QPoint(int(sumX / count), int(sumY / count));
    }

    static int colourDistance(QColor a, QColor b)
    {
        return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue());
    }

    /// Whether, right of the last pixel of `color` on `y`, a thin line (at most 3 pixels) stands
    /// out from the shelf and the shelf shows again after it: the separator between the sections.
    static bool hasThinLineRightOf(const QImage &image, int y, QColor color, int searchWidth)
    {
        int x = 0;
        for (int at = 0; at < image.width(); ++at) {
            if (colourDistance(image.pixelColor(at, y), color) < 24)
                x = at;
        }
        const QColor shelf = image.pixelColor(x + 2, y);
        for (int at = x + 3; at < std::min(image.width() - 4, x + searchWidth); ++at) {
            if (colourDistance(image.pixelColor(at, y), shelf) < 30)
                continue;
            int width = 0;
            while (width < 4 && colourDistance(image.pixelColor(at + width, y), shelf) >= 30)
                ++width;
            return width <= 3 && colourDistance(image.pixelColor(at + width, y), shelf) < 30;
        }
        return false;
    }

    test::X11TestServer m_server;
    QString m_red, m_blue, m_folder;
};

TEST_F(DockAtLaunchX11Test, ShowsThePinsAtTheBottomEdgeAndADragRewritesTheirOrder)
{
    // A hosted run stops after its launch line; the Dock comes up in an ordinary one (still in the
    // test's home). Started at login by a welcomed user, Brivel opens no window of its own, so
    // the Dock shows no tile for it.
    test::AppProcess app("xcb", test::AppProcess::Run::Ordinary);
    app.start({QStringLiteral("--launched-as-login-item")});
    ASSERT_TRUE(app.waitForOutput(QStringLiteral("Brivel Dock is on"))) << qPrintable(app.output());

    std::optional<QRect> dock;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return (dock = m_server.largestViewableWindowOfType("_NET_WM_WINDOW_TYPE_DOCK"))
                .has_value();
        },
        10000))
        << qPrintable(app.output());
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    EXPECT_EQ(dock->bottom(), screen.bottom()) << "the Dock stands on the bottom edge";
    EXPECT_GT(dock->width(), dock->height());

    // Both app tiles are drawn, red before blue, then the separator and the folder.
    QImage shot;
    std::optional<QPoint> red, blue;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            shot = screenshot();
            red = centreOf(shot, *dock, Qt::red);
            blue = centreOf(shot, *dock, Qt::blue);
            return red && blue;
        },
        10000))
        << "the two app tiles are on screen";
    EXPECT_LT(red->x(), blue->x());
    // The rest of the shelf comes with them, or a moment later when a look arrives meanwhile and
    // the shelf crosses over to it.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            shot = screenshot();
            return hasThinLineRightOf(shot, blue->y(), Qt::blue, blue->x() - red->x());
        },
        5000))
        << "the separator stands between the apps and the folder";

    // Dragging the second app before the first stores the new order.
    test::X11OtherClient pointer;
    ASSERT_TRUE(pointer.isOpen());
    pointer.drag(*blue, *red - QPoint((blue->x() - red->x()) / 2, 0));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return pinnedAppPaths() == QStringList{m_blue, m_red};
        },
        5000))
        << qPrintable(pinnedAppPaths().join(QLatin1Char(' ')));

    app.terminate();
    ASSERT_TRUE(app.waitForExit());
    EXPECT_EQ(app.exitCode(), 0);
}

} // namespace
} // namespace brivel
