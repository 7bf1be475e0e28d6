// SPDX-License-Identifier: MIT
#include "app/AppProcess.h"
#include "app/ScreenWaits.h"
#include "dock/model/DockPinStore.h"
#include "foundation/Preferences.h"
#include "support/TestHome.h"
#include "support/X11OtherClient.h"
#include "support/X11TestServer.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <iostream>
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

    /// The screen read through the root window, as screenshot tools read it; kept as `name`
    /// when screenshots are asked for.
    static QImage screenshot(const QString &name = QStringLiteral("dock-at-launch"))
    {
        QImage image = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
        if (const QByteArray folder = qgetenv("BRIVEL_TEST_SCREENSHOTS"); !folder.isEmpty()) {
            const QString compositor = qEnvironmentVariable("BRIVEL_COMPOSITOR");
            image.save(QStringLiteral("%1/%2%3.png")
                           .arg(QString::fromLocal8Bit(folder), name,
                                compositor.isEmpty() ? QString() : QLatin1Char('-') + compositor));
        }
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

    /// The black points of every second row and column of `area`.
    static int blackPoints(const QImage &image, const QRect &area)
    {
        int black = 0;
        for (int y = area.top(); y <= area.bottom(); y += 2) {
            for (int x = area.left(); x <= area.right(); x += 2) {
                const QColor colour = image.pixelColor(x, y);
                black += colour.red() < 8 && colour.green() < 8 && colour.blue() < 8;
            }
        }
        return black;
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

TEST_F(DockAtLaunchX11Test, ReadsBackAsDrawnWithOrWithoutACompositorAndTakesThePointerOnlyThere)
{
    test::AppProcess app("xcb", test::AppProcess::Run::Ordinary);
    // With BRIVEL_TEST_APP_SCALE the app draws at that scale.
    if (const QString scale = qEnvironmentVariable("BRIVEL_TEST_APP_SCALE"); !scale.isEmpty())
        app.setEnvironment(QStringLiteral("QT_SCALE_FACTOR"), scale);
    app.start({QStringLiteral("--launched-as-login-item")});
    ASSERT_TRUE(app.waitForOutput(QStringLiteral("Brivel Dock is on"))) << qPrintable(app.output());
    xcb_window_t window = XCB_NONE;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return (window = m_server.largestViewableClientOfType("_NET_WM_WINDOW_TYPE_DOCK"))
                   != XCB_NONE;
        },
        10000))
        << qPrintable(app.output());
    const QRect dock = m_server.rootGeometry(window);
    // The pointer away from the Dock, where an earlier test may have left it: no tile's name
    // stands in the room above the tiles.
    test::X11OtherClient pointer;
    ASSERT_TRUE(pointer.isOpen());
    pointer.movePointer(dock.center().x(), dock.top() / 2);
    QImage shot;
    std::optional<QPoint> red;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            shot = screenshot();
            return (red = centreOf(shot, dock, Qt::red)).has_value()
                   && centreOf(shot, dock, Qt::blue).has_value();
        },
        10000))
        << "the app tiles are on screen";
    // The slide in ends: the Dock stands still, and the tiles' place is read again from there.
    ASSERT_TRUE(test::waitUntilStill(
        [&] {
            shot = screenshot();
            return shot.copy(dock);
        },
        10000))
        << "the Dock does not settle";
    red = centreOf(shot, dock, Qt::red);
    ASSERT_TRUE(red.has_value());

    // Only a compositing manager blends a window with an alpha channel; without one its clear
    // pixels would read back black through the root window, as screenshot tools read it.
    const bool composited = m_server.selectionOwner("_NET_WM_CM_S0") != XCB_NONE;
    EXPECT_EQ(m_server.depth(window), composited ? 32 : 24);

    // The red tile's square, and the room above the tiles where nothing is drawn at rest.
    int redTop = red->y();
    while (redTop > dock.top()
           && colourDistance(shot.pixelColor(red->x(), redTop - 1), Qt::red) < 24)
        --redTop;
    int redRight = red->x();
    while (redRight < dock.right()
           && colourDistance(shot.pixelColor(redRight + 1, red->y()), Qt::red) < 24)
        ++redRight;
    const int side = 2 * (red->y() - redTop);
    ASSERT_GT(side, 16);
    const QRect room(dock.left(), dock.top(), dock.width(),
                     std::max(0, redTop - side / 2 - dock.top()));
    ASSERT_GT(room.height(), 8) << "the Dock's window keeps room above its tiles";
    shot = screenshot(QStringLiteral("dock-room"));
    EXPECT_EQ(blackPoints(shot, room), 0) << "the room above the Dock's tiles reads back black";

    // A click there reaches the window below, not the Dock.
    const xcb_window_t dockTopLevel = m_server.topLevelOf(window);
    // Each move is through by the time it returns (it syncs with the server).
    pointer.movePointer(room.center().x(), room.top() + 4);
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return m_server.topLevelUnderPointer() != dockTopLevel; }, 10000))
        << "the Dock's clear room takes the pointer";
    pointer.movePointer(red->x(), red->y());
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return m_server.topLevelUnderPointer() == dockTopLevel; }, 10000))
        << "the Dock's tile does not";
    // Away again: any label goes, and the tile settles.
    pointer.movePointer(dock.left() + 2, dock.top() - 40);
    EXPECT_TRUE(test::waitUntilStill([&] { return screenshot().copy(dock); }, 10000, {}, 500))
        << "the Dock does not settle once the pointer left";

    // A badge that comes up after the Dock was shaped stands over the tile's corner, out of its
    // square, and shows there too.
    const QRect corner(redRight - side / 4, redTop - side / 8, side / 2, side / 8);
    const QImage before = screenshot().copy(corner);
    QDBusMessage update = QDBusMessage::createSignal(
        QStringLiteral("/com/canonical/unity/launcherentry/1"),
        QStringLiteral("com.canonical.Unity.LauncherEntry"), QStringLiteral("Update"));
    update << QStringLiteral("application://red.desktop")
           << QVariantMap{{QStringLiteral("count"), qint64(1)},
                          {QStringLiteral("count-visible"), true}};
    ASSERT_TRUE(QDBusConnection::sessionBus().send(update));
    int changed = 0;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            const QImage after = screenshot(QStringLiteral("dock-badge")).copy(corner);
            changed = 0;
            for (int y = 0; y < after.height(); ++y) {
                for (int x = 0; x < after.width(); ++x)
                    changed += colourDistance(after.pixelColor(x, y), before.pixelColor(x, y)) > 60;
            }
            return changed >= corner.width() / 4;
        },
        10000))
        << "the badge does not show above the tile's square: " << changed << " pixels changed";
    if (HasFailure())
        std::cerr << "The app's log:\n" << qPrintable(app.output()) << std::endl;

    // A compositing manager that starts later makes the Dock see-through; one that stops makes
    // it opaque again, and what it does not draw never shows black meanwhile.
    const QString picom = QStandardPaths::findExecutable(QStringLiteral("picom"));
    if (!composited && !picom.isEmpty()) {
        QProcess compositor;
        compositor.start(picom, {QStringLiteral("--config"), QStringLiteral("/dev/null"),
                                 QStringLiteral("--backend"), QStringLiteral("xrender")});
        const auto dockDepth = [&] {
            window = m_server.largestViewableClientOfType("_NET_WM_WINDOW_TYPE_DOCK");
            return window == XCB_NONE ? 0 : m_server.depth(window);
        };
        EXPECT_TRUE(QTest::qWaitFor([&] { return dockDepth() == 32; }, 10000))
            << "the Dock stays opaque under a compositor that started later";
        compositor.terminate();
        compositor.waitForFinished(5000);
        EXPECT_TRUE(QTest::qWaitFor([&] { return dockDepth() == 24; }, 10000))
            << "the Dock stays see-through after the compositor stopped";
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                shot = screenshot();
                return centreOf(shot, dock, Qt::red).has_value() && blackPoints(shot, room) == 0;
            },
            10000));
        shot = screenshot(QStringLiteral("dock-after-compositor"));
        EXPECT_TRUE(centreOf(shot, dock, Qt::red).has_value()) << "the Dock shows again";
        EXPECT_EQ(m_server.rootGeometry(window), dock);
        EXPECT_EQ(blackPoints(shot, room), 0) << "the room above the Dock's tiles reads back black";
    }

    app.terminate();
    ASSERT_TRUE(app.waitForExit());
    EXPECT_EQ(app.exitCode(), 0);
    if (HasFailure())
        std::cerr << "The app's log:\n" << qPrintable(app.output()) << std::endl;
}

} // namespace
} // namespace brivel
