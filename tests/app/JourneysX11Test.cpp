// SPDX-License-Identifier: MIT
#include "app/AppProcess.h"
#include "app/ScreenWaits.h"
#include "account/AccountSessionStore.h"
#include "dock/model/DockPinStore.h"
#include "foundation/Preferences.h"
#include "platform/preferences/FilePreferenceDomains.h"
#include "platform/secrets/LibsecretBackend.h"
#include "platform/workspace/Workspace.h"
#include "support/BrivelRunState.h"
#include "support/FakeBrivelServices.h"
#include "support/FakeHttpServer.h"
#include "support/FakeNotificationServer.h"
#include "support/LibraryPieces.h"
#include "support/ScreenText.h"
#include "support/TestHome.h"
#include "support/ThrowawayKeyring.h"
#include "support/X11Input.h"
#include "support/X11TestServer.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QScreen>
#include <QHash>
#include <QSet>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <iostream>
#include <optional>
#include <tuple>

namespace brivel {
namespace {

using test::FakeBrivelServices;
using test::X11Input;

constexpr int stepTimeoutMs = 20000;
constexpr int paintingTimeoutMs = 60000;
const QString wishText = QStringLiteral("a misty Japanese garden at dusk");
const QString renamedFolder = QStringLiteral("Journey Notes");
// The Desktop's folder sorts first, so it stands in the first cell: the top of the right column.
const QString desktopFolder = QStringLiteral("Archive");
// The picture in the Desktop's folder: its thumbnail shows in the folder's stack.
const QColor leafColour(0x27, 0xAE, 0x60);
// The launchers' icons: colours nothing else on the desktop has.
const QColor launcherOrange(0xFF, 0x8C, 0x00);
const QColor launcherTeal(0x00, 0x80, 0x80);
const QByteArray signInLink = QByteArrayLiteral("brivel://auth-callback?token_hash=journey-link");

bool isDarker(QColor colour, QColor than)
{
    return colour.red() + colour.green() + colour.blue() + 60
           < than.red() + than.green() + than.blue();
}

// A person's journeys through the running app: the real `brivel` against fake account, model and
// image services in a throwaway home with a few Desktop files, driven through the X server's own
// input (pointer, keys) and watched through its windows and pixels, as someone at the screen
// would. Each case starts one app and follows one stretch of use to its end. With
// BRIVEL_TEST_APP_SCALE the app draws at that scale (QT_SCALE_FACTOR); with
// BRIVEL_TEST_SCREENSHOTS every step's screen is kept there as a PNG (and with
// BRIVEL_TEST_APP_LOG the app's log).
class JourneysX11Test : public test::TestHomeTest
{
protected:
    void SetUp() override
    {
        test::TestHomeTest::SetUp();
        if (!m_x11.waitForWindowManager())
            GTEST_SKIP() << "needs an X server with a window manager";
        if (!m_input.isOpen())
            GTEST_SKIP() << "needs the XTest extension";
        if (const QString reason = m_keyring.start(); !reason.isEmpty())
            GTEST_SKIP() << qPrintable(reason);
        ASSERT_TRUE(m_http.isListening());
        ASSERT_NO_FATAL_FAILURE(makeDesktopFiles());
        ASSERT_TRUE(startSystemTray()) << "no system tray: install trayer (scripts/setup)";

        m_services.pointAppAt(m_home);
        if (const QByteArray scale = qgetenv("BRIVEL_TEST_APP_SCALE"); !scale.isEmpty())
            m_home.setEnv("QT_SCALE_FACTOR", scale);
        Preferences defaults;
        defaults.set(QStringLiteral("permissions.desktopFolderAllowed"), true);
        defaults.set(QStringLiteral("brivelDock.enabled"), true);
        // The bevel shelf shows the recipe's own colour, which tells the Dock's pixels apart.
        defaults.set(QStringLiteral("brivelDock.shelfMaterial"), QStringLiteral("bevel"));
    }

    void TearDown() override
    {
        if (m_app && HasFailure())
            std::cerr << "The app's log:\n" << qPrintable(m_app->output()) << std::endl;
        // BRIVEL_TEST_APP_LOG=<folder> keeps every journey's log there, to read what it said.
        if (const QString folder = qEnvironmentVariable("BRIVEL_TEST_APP_LOG");
            m_app && !folder.isEmpty()) {
            QFile log(QDir(folder).filePath(
                QString::fromLatin1(::testing::UnitTest::GetInstance()->current_test_info()->name())
                + QStringLiteral(".log")));
            if (log.open(QIODevice::WriteOnly))
                log.write(m_app->output().toUtf8());
        }
        if (m_app && m_app->isRunning()) {
            m_app->terminate();
            m_app->waitForExit(10000);
        }
        for (QProcess *helper : {&m_tray, &m_gioDaemons[0], &m_gioDaemons[1]}) {
            if (helper->state() != QProcess::NotRunning) {
                helper->terminate();
                helper->waitForFinished(3000);
            }
        }
    }

    /// A folder with a picture in it, a CSV, a TXT, a PDF and a picture on the Desktop.
    void makeDesktopFiles()
    {
        const QDir home(m_home.home());
        ASSERT_TRUE(home.mkpath(QStringLiteral("Desktop/") + desktopFolder));
        const auto write = [&](const QString &path, const QByteArray &content) {
            QFile file(home.filePath(path));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
            file.write(content);
        };
        write(QStringLiteral("Desktop/budget.csv"), "month,spent\nJanuary,120\nFebruary,95\n");
        write(QStringLiteral("Desktop/notes.txt"), "Buy lantern oil.\n");
        write(QStringLiteral("Desktop/report.pdf"),
              "%PDF-1.4\n1 0 obj<</Type/Catalog/Pages 2 0 R>>endobj\n2 0 "
              "obj<</Type/Pages/Kids[]/Count 0>>endobj\n"
              "trailer<</Root 1 0 R>>\n%%EOF\n");
        ASSERT_TRUE(picture(QColor(0x8E, 0x44, 0xAD))
                        .save(home.filePath(QStringLiteral("Desktop/sunset.png"))));
        ASSERT_TRUE(picture(leafColour)
                        .save(home.filePath(QStringLiteral("Desktop/") + desktopFolder
                                            + QStringLiteral("/leaf.png"))));
    }

    /// Text files open in an editor that asks for a terminal; the terminal is a stand-in that
    /// writes down what it was asked to run. Pictures open in a viewer that is not installed.
    void makeTerminalEditorAndMissingViewer()
    {
        const QDir data(m_home.dataHome());
        ASSERT_TRUE(data.mkpath(QStringLiteral("applications")));
        const auto write = [](const QString &path, const QByteArray &content,
                              bool executable = false) {
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
            file.write(content);
            file.close();
            if (executable)
                file.setPermissions(file.permissions() | QFileDevice::ExeOwner);
        };
        write(data.filePath(QStringLiteral("applications/journey-editor.desktop")),
              "[Desktop Entry]\nType=Application\nName=Journey Editor\nExec=journey-editor %f\n"
              "Terminal=true\nMimeType=text/plain;\n");
        write(data.filePath(QStringLiteral("applications/journey-viewer.desktop")),
              "[Desktop Entry]\nType=Application\nName=Journey "
              "Viewer\nExec=/nonexistent/journey-viewer %f\n"
              "MimeType=image/png;\n");
        write(m_home.configHome() + QStringLiteral("/mimeapps.list"),
              "[Default Applications]\ntext/plain=journey-editor.desktop\n"
              "image/png=journey-viewer.desktop\n");
        const QString bin = m_home.home() + QStringLiteral("/bin");
        ASSERT_TRUE(QDir().mkpath(bin));
        for (const char *name : {"xdg-terminal-exec", "x-terminal-emulator"})
            write(bin + QLatin1Char('/') + QLatin1String(name),
                  "#!/bin/sh\nprintf '%s\\n' \"$@\" > \"$HOME/terminal-ran\"\n", true);
        // An entry whose program is not on the PATH counts as no application at all.
        write(bin + QStringLiteral("/journey-editor"), "#!/bin/sh\nexit 0\n", true);
        m_home.setEnv("PATH", (bin + QLatin1Char(':')).toLocal8Bit() + qgetenv("PATH"));
    }

    /// Three launchers on the Desktop, named in German as well, each running a script that adds
    /// a line to a file of its own in the home folder: "Lantern.desktop", orange, not marked
    /// trusted, "Kettle.desktop", teal, executable, and "Bell.desktop", for GIO's metadata to
    /// mark trusted.
    void makeLaunchers()
    {
        const QDir home(m_home.home());
        ASSERT_TRUE(home.mkpath(QStringLiteral("bin")));
        const auto write = [&](const QString &path, const QByteArray &content, bool executable) {
            QFile file(home.filePath(path));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << qPrintable(path);
            file.write(content);
            file.close();
            file.setPermissions(
                QFileDevice::ReadOwner | QFileDevice::WriteOwner
                | (executable ? QFileDevice::ExeOwner : QFileDevice::Permissions()));
        };
        for (const auto &[name, german, colour, trusted] :
             {std::tuple{"Lantern", "Laterne", launcherOrange, false},
              std::tuple{"Kettle", "Kessel", launcherTeal, true},
              std::tuple{"Bell", "Glocke", launcherTeal, false}}) {
            const QString stem = QString::fromLatin1(name).toLower();
            const QString script = home.filePath(QStringLiteral("bin/") + stem);
            write(script, "#!/bin/sh\necho ran >> \"$HOME/" + stem.toUtf8() + "-ran\"\n", true);
            const QString icon = home.filePath(stem + QStringLiteral(".png"));
            ASSERT_TRUE(picture(colour).save(icon));
            write(QStringLiteral("Desktop/%1.desktop").arg(QLatin1String(name)),
                  "[Desktop Entry]\nType=Application\nName=" + QByteArray(name)
                      + "\nName[de]=" + QByteArray(german) + "\nIcon=" + icon.toUtf8()
                      + "\nExec=" + script.toUtf8() + "\n",
                  trusted);
        }
    }

    /// Marks `path` trusted in GIO's metadata, through GIO's daemons of the session (its file
    /// system daemon, without which GIO writes no metadata, and the metadata service), which the
    /// test starts: its bus starts nothing on demand. False where they are not installed or
    /// do not take the mark.
    bool markTrustedInMetadata(const QString &path)
    {
        const QStringList folders{QStringLiteral("/usr/libexec"), QStringLiteral("/usr/lib/gvfs")};
        const QStringList daemons{QStringLiteral("gvfsd"), QStringLiteral("gvfsd-metadata")};
        const QStringList busNames{QStringLiteral("org.gtk.vfs.Daemon"),
                                   QStringLiteral("org.gtk.vfs.Metadata")};
        for (qsizetype i = 0; i < daemons.size(); ++i) {
            const QString daemon = QStandardPaths::findExecutable(daemons[i], folders);
            if (daemon.isEmpty())
                return false;
            m_gioDaemons[i].start(daemon, {});
            if (!m_gioDaemons[i].waitForStarted(5000))
                return false;
        }
        const auto onTheBus = [&] {
            return std::all_of(busNames.cbegin(), busNames.cend(), [](const QString &name) {
                return QDBusConnection::sessionBus().interface()->isServiceRegistered(name).value();
            });
        };
        if (!QTest::qWaitFor(onTheBus, stepTimeoutMs))
            return false;
        QProcess gio;
        gio.start(QStringLiteral("gio"),
                  {QStringLiteral("set"), path, QStringLiteral("metadata::trusted"),
                   QStringLiteral("true")});
        if (!gio.waitForFinished(stepTimeoutMs) || gio.exitCode() != 0)
            return false;
        gio.start(QStringLiteral("gio"), {QStringLiteral("info"), QStringLiteral("-a"),
                                          QStringLiteral("metadata::trusted"), path});
        return gio.waitForFinished(stepTimeoutMs)
               && gio.readAllStandardOutput().contains("metadata::trusted: true");
    }

    /// How many lines the launcher `stem`'s script has written: how often it ran.
    int launcherRuns(const QString &stem) const
    {
        QFile ran(m_home.home() + QLatin1Char('/') + stem + QStringLiteral("-ran"));
        return ran.open(QIODevice::ReadOnly) ? int(ran.readAll().count('\n')) : 0;
    }

    static QImage picture(QColor colour)
    {
        QImage image(256, 256, QImage::Format_RGB32);
        image.fill(colour);
        QPainter painter(&image);
        painter.fillRect(QRect(64, 64, 128, 128), Qt::white);
        return image;
    }

    /// Xvfb has no system tray of its own: a trayer of this test's own unless one already runs.
    bool startSystemTray()
    {
        const auto hasTray = [&] {
            return m_x11.selectionOwner("_NET_SYSTEM_TRAY_S0") != XCB_NONE;
        };
        if (hasTray())
            return true;
        const QString trayer = QStandardPaths::findExecutable(QStringLiteral("trayer"));
        if (trayer.isEmpty())
            return false;
        m_tray.start(trayer,
                     {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"),
                      QStringLiteral("right"), QStringLiteral("--widthtype"),
                      QStringLiteral("request"), QStringLiteral("--height"), QStringLiteral("28"),
                      QStringLiteral("--SetDockType"), QStringLiteral("true")});
        return QTest::qWaitFor(hasTray, 5000);
    }

    void signIn()
    {
        AccountSessionStore{SecretItem::accountSession(QStringLiteral("com.quillforge.brivel")),
                            std::make_shared<LibsecretBackend>()}
            .save(FakeBrivelServices::session());
    }

    static std::optional<AccountSession> storedSession()
    {
        return AccountSessionStore{
            SecretItem::accountSession(QStringLiteral("com.quillforge.brivel")),
            std::make_shared<LibsecretBackend>()}
            .load();
    }

    static void setWelcomed() { Preferences().set(QStringLiteral("launch.welcomed"), true); }

    void startApp(const QStringList &arguments = {},
                  std::optional<qint64> fileSizeLimit = std::nullopt)
    {
        m_app.emplace("xcb", test::AppProcess::Run::Ordinary);
        if (fileSizeLimit)
            m_app->limitFileSize(*fileSizeLimit);
        m_app->start(arguments);
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_app->isRunning(); }, 10000))
            << qPrintable(m_app->output());
    }

    /// Starts the app on a disk of its own of `bytes`: a tmpfs mounted over the home, holding a
    /// copy of it as it is now, in a mount namespace of the app's own. False where this machine
    /// gives a process no such namespace. inAppsView() reaches the app's files.
    bool startAppOnOwnDisk(qint64 bytes)
    {
        const QString unshare = QStandardPaths::findExecutable(QStringLiteral("unshare"));
        if (unshare.isEmpty()
            || QProcess::execute(unshare, {QStringLiteral("--mount"), QStringLiteral("true")}) != 0)
            return false;
        const QString disk = m_home.root() + QStringLiteral("/own-disk");
        if (!QDir().mkpath(disk))
            return false;
        m_app.emplace("xcb", test::AppProcess::Run::Ordinary);
        m_app->startProgram(
            unshare,
            {QStringLiteral("--mount"), QStringLiteral("sh"), QStringLiteral("-c"),
             QStringLiteral("mount -t tmpfs -o size=\"$2\" tmpfs \"$1\" && cp -a \"$0/.\" \"$1/\" "
                            "&& mount --bind \"$1\" \"$0\" && exec \"$3\""),
             m_home.home(), disk, QString::number(bytes), test::AppProcess::executable()});
        return QTest::qWaitFor([&] { return m_app->isRunning(); }, 10000)
               && m_app->waitForOutput(QStringLiteral("Starting"));
    }

    /// `path` as the app sees it, in its own mount namespace.
    QString inAppsView(const QString &path) const
    {
        return QStringLiteral("/proc/%1/root").arg(m_app->processId()) + path;
    }

    /// Fills the app's own disk to the last byte.
    void fillAppsDisk()
    {
        QFile filler(inAppsView(m_home.home() + QStringLiteral("/filler")));
        ASSERT_TRUE(filler.open(QIODevice::WriteOnly)) << qPrintable(filler.errorString());
        const QByteArray block(64 * 1024, 'x');
        while (filler.write(block) == block.size() && filler.flush()) {
        }
        QByteArray byte(1, 'x');
        while (filler.write(byte) == 1 && filler.flush()) {
        }
    }

    /// A second `brivel` with `arguments`, as a person or the browser starts it: it hands them to
    /// the running app and ends at once.
    void startAgain(const QStringList &arguments = {})
    {
        test::AppProcess second("xcb", test::AppProcess::Run::Ordinary);
        second.start(arguments);
        ASSERT_TRUE(second.waitForExit(stepTimeoutMs)) << qPrintable(second.output());
        EXPECT_EQ(second.exitCode(), 0) << qPrintable(second.output());
    }

    /// Waits for `done`; false at once when the app has ended.
    bool within(int timeoutMs, const std::function<bool()> &done)
    {
        return QTest::qWaitFor([&] { return done() || !m_app->isRunning(); }, timeoutMs) && done();
    }

    static QImage grab() { return QGuiApplication::primaryScreen()->grabWindow(0).toImage(); }

    /// The screen as it is now, kept as the next step's PNG when screenshots are asked for.
    QImage shot(const QString &step)
    {
        QImage image = grab();
        if (const QByteArray folder = qgetenv("BRIVEL_TEST_SCREENSHOTS"); !folder.isEmpty()) {
            const QString scale = qEnvironmentVariableIsEmpty("BRIVEL_TEST_APP_SCALE")
                                      ? QString()
                                      : QStringLiteral("-%1x").arg(
                                          qEnvironmentVariable("BRIVEL_TEST_APP_SCALE"));
            const QString name =
                QStringLiteral("/journeys%1-%2-%3-%4.png")
                    .arg(scale,
                         QString::fromLatin1(
                             ::testing::UnitTest::GetInstance()->current_test_info()->name()))
                    .arg(++m_step, 2, 10, QLatin1Char('0'))
                    .arg(step);
            image.save(QString::fromLocal8Bit(folder) + name);
        }
        return image;
    }

    /// The screen kept as the next step's PNG once it stands still, when screenshots are asked
    /// for: a record only, which nothing checks, so no run waits for it otherwise.
    void record(const QString &step)
    {
        if (qEnvironmentVariableIsEmpty("BRIVEL_TEST_SCREENSHOTS"))
            return;
        test::waitUntilAreaStill(belowTheTray(grab().size()), 5000);
        shot(step);
    }

    /// Waits until no file under `folder` has come, gone or changed for a second.
    static bool waitUntilFilesStill(const QString &folder)
    {
        const auto files = [&] {
            QStringList found;
            QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QFileInfo file = it.nextFileInfo();
                found.append(QStringLiteral("%1 %2 %3")
                                 .arg(file.filePath())
                                 .arg(file.size())
                                 .arg(file.lastModified().toMSecsSinceEpoch()));
            }
            found.sort();
            return found;
        };
        QStringList last = files();
        QElapsedTimer still;
        still.start();
        return QTest::qWaitFor(
            [&] {
                if (QStringList now = files(); now != last) {
                    last = std::move(now);
                    still.restart();
                }
                return still.elapsed() >= 1000;
            },
            stepTimeoutMs);
    }

    // --- windows -------------------------------------------------------------------------------

    bool hasType(xcb_window_t window, const char *type)
    {
        const auto types = m_x11.property(window, "_NET_WM_WINDOW_TYPE", XCB_ATOM_ATOM);
        return std::find(types.begin(), types.end(), m_x11.atom(type)) != types.end();
    }

    bool isOurs(xcb_window_t window)
    {
        return m_x11.textProperty(window, "WM_CLASS").startsWith("brivel");
    }

    /// The newest viewable ordinary window of the app named `name` (its dialogs and panels,
    /// which carry the app's name too, aside); XCB_NONE when none shows.
    xcb_window_t viewableWindowNamed(const QByteArray &name)
    {
        const std::vector<xcb_window_t> named = m_x11.clientsNamed(name);
        for (auto it = named.rbegin(); it != named.rend(); ++it) {
            if (isOurs(*it) && m_x11.isViewable(*it) && hasType(*it, "_NET_WM_WINDOW_TYPE_NORMAL"))
                return *it;
        }
        return XCB_NONE;
    }

    /// The window named `name` once it shows and has settled (drawn, and any window the app
    /// shows only on the way gone); XCB_NONE when none shows.
    xcb_window_t waitForWindowNamed(const QByteArray &name, int timeoutMs = stepTimeoutMs)
    {
        if (!within(timeoutMs, [&] { return viewableWindowNamed(name) != XCB_NONE; }))
            return XCB_NONE;
        // The newest such window, re-read each look: one the app shows only on the way goes.
        waitUntilPainted([&] { return viewableWindowNamed(name); });
        return viewableWindowNamed(name);
    }

    /// Waits until the window `window()` names is drawn: painted, and its pixels and place the
    /// same for a moment. False (with the reason added as a failure) when it is not by then.
    bool waitUntilPainted(const std::function<xcb_window_t()> &window)
    {
        QString problem;
        const bool painted = test::waitUntilStill(
            [&] {
                const xcb_window_t now = window();
                return now == XCB_NONE ? QImage() : test::screenArea(m_x11.rootGeometry(now));
            },
            stepTimeoutMs,
            [&](const QImage &pixels) {
                problem = paintingProblem(pixels, pixels.rect());
                return problem.isEmpty();
            });
        if (!painted)
            ADD_FAILURE() << "the window was not drawn in " << stepTimeoutMs / 1000 << " s"
                          << (problem.isEmpty() ? std::string(": it kept changing")
                                                : ": " + problem.toStdString());
        return painted;
    }
    bool waitUntilPainted(xcb_window_t window)
    {
        return waitUntilPainted([window] { return window; });
    }

    /// Waits until `window` is drawn and the window manager stands it in front.
    void waitUntilInFront(xcb_window_t window)
    {
        if (window == XCB_NONE || !waitUntilPainted(window))
            return;
        EXPECT_TRUE(within(stepTimeoutMs, [&] { return frontWindow() == window; }))
            << "the window does not come to the front";
    }

    /// Waits for the window `name` that the choice timed by `chosenAt` opens, and reports how
    /// long it took to show painted (a figure to read, not a check: window_opening_bench holds
    /// the target). XCB_NONE when it does not show.
    xcb_window_t waitForOpenedWindow(const QByteArray &name, const QElapsedTimer &chosenAt)
    {
        xcb_window_t window = XCB_NONE;
        const bool painted = within(stepTimeoutMs, [&] {
            window = viewableWindowNamed(name);
            if (window == XCB_NONE)
                return false;
            // Only the window's own pixels, so reading them adds little to the time measured.
            const QRect frame = m_x11.rootGeometry(window);
            const QImage pixels = QGuiApplication::primaryScreen()
                                      ->grabWindow(0, frame.x(), frame.y(), frame.width(),
                                                   frame.height())
                                      .toImage();
            return paintingProblem(pixels, pixels.rect()).isEmpty();
        });
        if (painted) {
            std::cout << "\"" << name.constData() << "\" showed painted " << chosenAt.elapsed()
                      << " ms after it was chosen" << std::endl;
            RecordProperty(QByteArray("opening_ms_" + name).replace(' ', '_').toStdString(),
                           int(chosenAt.elapsed()));
        }
        return waitForWindowNamed(name);
    }

    /// A point of the wallpaper beside the main window, where a click or right-click reaches the
    /// desktop itself (the icons stand at the right).
    QPoint bareWallpaper(const QImage &screen)
    {
        const QPoint preferred(screen.width() / 3, screen.height() / 4);
        const xcb_window_t main = viewableWindowNamed("Brivel");
        if (main == XCB_NONE)
            return preferred;
        const QRect frame = m_x11.rootGeometry(main).adjusted(-10, -30, 10, 10);
        return frame.contains(preferred) ? QPoint(std::max(frame.left() / 2, 5), preferred.y())
                                         : preferred;
    }

    /// The app's windows that show now: managed ones and those it places itself (pop-ups,
    /// panels).
    QSet<xcb_window_t> ourViewableWindows()
    {
        QSet<xcb_window_t> found;
        std::vector<xcb_window_t> candidates = m_x11.children(m_x11.root());
        for (uint32_t client : m_x11.clientList())
            candidates.push_back(client);
        for (xcb_window_t window : candidates) {
            if (isOurs(window) && m_x11.isViewable(window))
                found.insert(window);
        }
        return found;
    }

    /// The newest viewable window of the app of window type `type`.
    xcb_window_t viewableWindowOfType(const char *type)
    {
        const std::vector<uint32_t> clients = m_x11.clientList();
        for (auto it = clients.rbegin(); it != clients.rend(); ++it) {
            if (isOurs(*it) && m_x11.isViewable(*it) && hasType(*it, type))
                return *it;
        }
        return XCB_NONE;
    }

    /// The window the window manager stacks above every other ordinary one (the Dock, the
    /// desktop, trays and panels aside).
    xcb_window_t frontWindow()
    {
        const std::vector<uint32_t> stack = m_x11.property(
            m_x11.root(), "_NET_CLIENT_LIST_STACKING", XCB_ATOM_WINDOW);
        for (auto it = stack.rbegin(); it != stack.rend(); ++it) {
            if (m_x11.isViewable(*it) && !hasType(*it, "_NET_WM_WINDOW_TYPE_DOCK")
                && !hasType(*it, "_NET_WM_WINDOW_TYPE_DESKTOP"))
                return *it;
        }
        return XCB_NONE;
    }

    /// Empty when `area` of `screen` is painted: not mostly black and not one flat colour. Else
    /// what is wrong with it.
    static QString paintingProblem(const QImage &screen, QRect area)
    {
        area &= screen.rect();
        if (area.isEmpty())
            return QStringLiteral("the window is off the screen");
        qint64 black = 0;
        qint64 total = 0;
        QSet<QRgb> colours;
        for (int y = area.top(); y <= area.bottom(); y += 2) {
            for (int x = area.left(); x <= area.right(); x += 2) {
                const QColor colour = screen.pixelColor(x, y);
                black += colour.red() < 16 && colour.green() < 16 && colour.blue() < 16;
                ++total;
                if (colours.size() < 64)
                    colours.insert(colour.rgb() & 0xF0F0F0);
            }
        }
        if (black * 2 > total)
            return QStringLiteral("%1% of it is black").arg(black * 100 / total);
        if (colours.size() < 3)
            return QStringLiteral("it is blank (%1 colours)").arg(colours.size());
        return {};
    }

    /// Checks that `window` shows, painted, in front of every other ordinary window.
    void expectShownInFront(xcb_window_t window, const QImage &screen, const char *what)
    {
        ASSERT_NE(window, xcb_window_t(XCB_NONE)) << what << " does not show";
        EXPECT_TRUE(m_x11.isViewable(window)) << what << " is not viewable";
        const QString problem = paintingProblem(screen, m_x11.rootGeometry(window));
        EXPECT_TRUE(problem.isEmpty()) << what << " is not painted: " << qPrintable(problem);
        const xcb_window_t front = frontWindow();
        EXPECT_EQ(front, window)
            << what << " is not in front: \""
            << m_x11.textProperty(front, "_NET_WM_NAME").constData() << "\" ("
            << m_x11.textProperty(front, "WM_CLASS").replace('\0', ' ').constData() << ") is";
    }

    // --- menus and reading the screen --------------------------------------------------------

    struct OpenMenu
    {
        xcb_window_t window = XCB_NONE;
        QRect frame;
        QImage picture;
        std::optional<QRect> item; // in the picture
    };

    /// The pop-up menu that opens, and its item whose words are `words`: read until that item
    /// shows (the menu may still be coming in) for `timeoutMs`. No window when no menu opened.
    OpenMenu readOpenMenu(const QString &words, int timeoutMs = 5000)
    {
        OpenMenu menu;
        if (!QTest::qWaitFor(
                [&] { return (menu.window = m_x11.topmostViewablePopup("brivel")) != XCB_NONE; },
                5000))
            return menu;
        (void)QTest::qWaitFor(
            [&] {
                menu.frame = m_x11.rootGeometry(menu.window);
                menu.picture = test::screenArea(menu.frame);
                return (menu.item = test::ScreenText::find(menu.picture, words)).has_value();
            },
            timeoutMs);
        return menu;
    }

    /// Clicks the item of the open pop-up menu whose words are `words`, found by reading the
    /// menu; closes the menu and fails when no item says them.
    /// Chooses `words` in the menu that shows; `chosenAt`, when given, starts at the click.
    bool chooseFromMenu(const QString &words, QElapsedTimer *chosenAt = nullptr)
    {
        const OpenMenu menu = readOpenMenu(words);
        if (menu.window == XCB_NONE) {
            ADD_FAILURE() << "no menu opened to choose \"" << qPrintable(words) << "\"";
            return false;
        }
        shot(QStringLiteral("menu"));
        if (!menu.item) {
            m_input.press(QStringLiteral("Escape"));
            ADD_FAILURE() << "the menu has no item \"" << qPrintable(words) << "\"; it reads: "
                          << qPrintable(
                                 test::ScreenText::texts(menu.picture).join(QStringLiteral(" | ")));
            return false;
        }
        m_input.click(menu.frame.topLeft() + menu.item->center());
        // A timed choice is waited for by its caller, from the click on.
        if (chosenAt)
            chosenAt->start();
        else if (!within(stepTimeoutMs, [&] { return !m_x11.isViewable(menu.window); }))
            ADD_FAILURE() << "the menu stays open after \"" << qPrintable(words) << "\"";
        return true;
    }

    /// Opens the app's menu in the system tray (its icon there, right-clicked).
    void openTrayMenu()
    {
        QPoint icon;
        ASSERT_NO_FATAL_FAILURE(findTrayIcon(icon));
        m_input.rightClick(icon);
        // A click the tray passed on while busy (a window just changed state) is clicked again,
        // as a person would.
        if (!within(4000, [&] { return m_x11.topmostViewablePopup("brivel") != XCB_NONE; }))
            m_input.rightClick(icon);
    }

    /// The middle of the app's icon in the system tray.
    void findTrayIcon(QPoint &centre)
    {
        xcb_window_t icon = XCB_NONE;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                for (xcb_window_t client : m_x11.clientList()) {
                    if (m_x11.textProperty(client, "WM_CLASS").contains("trayer")
                        && (icon = m_x11.viewableDescendantOfClass(client, "brivel")) != XCB_NONE)
                        return true;
                }
                return false;
            },
            stepTimeoutMs))
            << "Brivel's icon is not in the system tray";
        centre = m_x11.rootGeometry(icon).center();
    }

    void chooseFromTray(const QString &words, QElapsedTimer *chosenAt = nullptr)
    {
        ASSERT_NO_FATAL_FAILURE(openTrayMenu());
        ASSERT_TRUE(chooseFromMenu(words, chosenAt));
    }

    // --- the wish bar ------------------------------------------------------------------------

    xcb_window_t wishBar()
    {
        const xcb_window_t bar = viewableWindowOfType("_NET_WM_WINDOW_TYPE_UTILITY");
        return bar != XCB_NONE && m_x11.rootGeometry(bar).width() > 200 ? bar
                                                                        : xcb_window_t(XCB_NONE);
    }

    /// Opens the wish bar with its hot key unless it is open already (it stays open with the reply
    /// to a wish), and waits for it.
    void openWishBar()
    {
        // Left open with its reply, the bar's field keeps the keys: a refinement is typed at once.
        // Just after the start the key may come before the app has taken it: a person presses
        // again, and so does the test, only once the bar has had time to show.
        bool shows = wishBar() != XCB_NONE;
        for (int attempt = 0; !shows && attempt < 3; ++attempt) {
            m_input.press(QStringLiteral("ctrl+alt+g"));
            shows = within(4000, [&] { return wishBar() != XCB_NONE; });
        }
        ASSERT_TRUE(shows) << "Ctrl+Alt+G did not open the wish bar; "
                           << qPrintable(m_x11.keyboardState());
        // The field takes the keys once the bar has the focus.
        EXPECT_TRUE(within(stepTimeoutMs, [&] { return test::focusWindow() == wishBar(); }))
            << "the wish bar does not take the keys; " << qPrintable(m_x11.keyboardState());
    }

    void makeWish(const QString &words)
    {
        ASSERT_NO_FATAL_FAILURE(openWishBar());
        m_input.type(words);
        shot(QStringLiteral("wish-typed"));
        m_input.press(QStringLiteral("Return"));
    }

    QString currentTimeOfDay() const
    {
        return m_state.currentHistoryEntry()
            .value(QLatin1String("recipe"))
            .toObject()
            .value(QLatin1String("art"))
            .toObject()
            .value(QLatin1String("timeOfDay"))
            .toString();
    }

    bool currentWorldIsTheWish() const
    {
        const QJsonObject entry = m_state.currentHistoryEntry();
        const QString artID = entry.value(QLatin1String("artID")).toString();
        return entry.value(QLatin1String("recipe"))
                       .toObject()
                       .value(QLatin1String("name"))
                       .toString()
                   == FakeBrivelServices::worldName
               && !artID.isEmpty()
               && QDir(m_state.supportFolder() + QStringLiteral("/art/") + artID).exists();
    }

    // --- the desktop and the Dock ------------------------------------------------------------

    /// A point inside the desktop's first icon: the top of the column at the right edge, the
    /// first thing drawn over the desktop's own colour there.
    static std::optional<QPoint> firstDesktopIcon(const QImage &screen)
    {
        const int left = screen.width() * 3 / 4;
        const int bottom = screen.height() / 2;
        // The desktop's own colour is what most of the screen's right edge shows: the painted
        // field once a world is painted, the plain backdrop of a start before any wish.
        QHash<QRgb, int> edge;
        for (int y = 40; y < bottom; ++y)
            ++edge[screen.pixel(screen.width() - 2, y)];
        const auto most = std::max_element(edge.cbegin(), edge.cend());
        if (most == edge.cend())
            return std::nullopt;
        const QColor field = QColor::fromRgb(most.key());
        const auto differs = [&](int x, int y) {
            return !FakeBrivelServices::closeTo(screen.pixelColor(x, y), field, 40);
        };
        int right = -1;
        for (int x = screen.width() - 5; x >= left && right < 0; --x) {
            for (int y = 40; y < bottom; ++y) {
                if (differs(x, y)) {
                    right = x;
                    break;
                }
            }
        }
        if (right < 0)
            return std::nullopt;
        // Into the icon by a third of a small icon's side, from its right and from its top.
        const int inset = screen.height() / 30;
        for (int y = 40; y < bottom; ++y) {
            if (differs(right - inset, y))
                return QPoint(right - inset, y + inset);
        }
        return std::nullopt;
    }

    /// The names under the desktop's first columns of icons (the right half of the screen), in
    /// screen coordinates. Their white letters stand on grey pills over the
    /// light wallpaper: only what lies on a pill is read, as black print on white.
    QList<test::ScreenText::Line> desktopNames()
    {
        const QImage now = grab();
        const QRect icons(now.width() / 2, 0, now.width() / 2, now.height());
        const QImage shown = now.copy(icons).convertToFormat(QImage::Format_Grayscale8);
        const auto isPill = [&](int x, int y) {
            if (x < 0 || y < 0 || x >= shown.width() || y >= shown.height())
                return false;
            const int grey = shown.constScanLine(y)[x];
            return grey > 50 && grey < 150;
        };
        // Pill on both sides, across and up and down, within a letter's reach: a letter's
        // stroke, not the pill's rim against the wallpaper.
        const auto pillWithin = [&](int x, int y, int dx, int dy, int reach) {
            for (int step = 1; step <= reach; ++step) {
                if (isPill(x + dx * step, y + dy * step))
                    return true;
            }
            return false;
        };
        const int scale = std::max(1, qEnvironmentVariableIntValue("BRIVEL_TEST_APP_SCALE"));
        // Across, as far as a letter's longest stroke reaches (an L's foot, a T's bar).
        const int across = 8 * scale;
        const int upAndDown = 12 * scale;
        QImage print(shown.size(), QImage::Format_Grayscale8);
        print.fill(255);
        for (int y = 0; y < shown.height(); ++y) {
            for (int x = 0; x < shown.width(); ++x) {
                if (isPill(x, y)
                    || !(pillWithin(x, y, -1, 0, across) && pillWithin(x, y, 1, 0, across)
                         && pillWithin(x, y, 0, -1, upAndDown)
                         && pillWithin(x, y, 0, 1, upAndDown)))
                    continue;
                print.scanLine(y)[x] = uchar(
                    255 - std::clamp((shown.constScanLine(y)[x] - 110) * 255 / 145, 0, 255));
            }
        }
        QList<test::ScreenText::Line> names = test::ScreenText::lines(print);
        for (test::ScreenText::Line &name : names)
            name.rect.translate(icons.topLeft());
        return names;
    }

    /// The middle of the first of `names` that holds `words`; none when none does.
    static std::optional<QPoint> nameSaying(const QList<test::ScreenText::Line> &names,
                                            const QString &words)
    {
        for (const test::ScreenText::Line &name : names) {
            if (name.text.contains(words, Qt::CaseInsensitive))
                return name.rect.center();
        }
        return std::nullopt;
    }

    static QString namesRead(const QList<test::ScreenText::Line> &names)
    {
        QStringList texts;
        for (const test::ScreenText::Line &name : names)
            texts.append(name.text);
        return texts.join(u'|');
    }

    /// How many pixels of `colour` show in the icon above the label at `label`.
    int iconPixelsAbove(const QImage &screen, QPoint label, QColor colour)
    {
        const int side = screen.height() / 6;
        const QRect icon(label.x() - side / 2, label.y() - side, side, side);
        int count = 0;
        for (int y = std::max(icon.top(), 0); y < std::min(icon.bottom(), screen.height()); ++y) {
            for (int x = std::max(icon.left(), 0); x < std::min(icon.right(), screen.width()); ++x)
                count += FakeBrivelServices::closeTo(screen.pixelColor(x, y), colour, 24);
        }
        return count;
    }

    /// The desktop's first column of icons: the right quarter of the screen's upper half.
    static QRect iconColumn(QSize screen)
    {
        return QRect(screen.width() * 3 / 4, 40, screen.width() / 4 - 4, screen.height() / 2 - 40);
    }

    /// The screen's part within a desktop icon's reach of `point`.
    static QRect around(QPoint point)
    {
        const int reach = 200 * std::max(1, qEnvironmentVariableIntValue("BRIVEL_TEST_APP_SCALE"));
        return QRect(point - QPoint(reach, reach), QSize(2 * reach, 2 * reach))
               & QRect(QPoint(0, 0), grab().size());
    }

    /// Waits until `area` shows something other than `before`, and stands still.
    static bool settledOtherThan(const QRect &area, const QImage &before)
    {
        return test::waitUntilStill([&] { return test::screenArea(area); }, stepTimeoutMs,
                                    [&](const QImage &now) { return now != before; });
    }

    /// The screen below the system tray, whose icons move while the app works: what is waited
    /// on to stand still.
    static QRect belowTheTray(QSize screen)
    {
        return QRect(0, 40, screen.width(), screen.height() - 40);
    }

    /// Where the desktop's icons stand: the right half of the screen, above the Dock and below
    /// the system tray.
    static QRect desktopIconsArea(QSize screen)
    {
        return QRect(screen.width() / 2, 40, screen.width() / 2, screen.height() * 3 / 4 - 40);
    }

    /// How much of the icons' column (the right quarter of the screen's upper half) is not the
    /// painting behind it: the pixels that differ from the column's commonest colour, which is
    /// the painting's field whether it is the first look, a darker one or one fading in.
    static int iconPixels(const QImage &screen)
    {
        const QRect column = iconColumn(screen.size());
        QHash<QRgb, int> counts;
        for (int y = column.top(); y < column.bottom(); y += 2) {
            for (int x = column.left(); x < column.right(); x += 2)
                ++counts[screen.pixel(x, y) & 0xF0F0F0];
        }
        QRgb field = 0;
        for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
            if (it.value() > counts.value(field))
                field = it.key();
        }
        int count = 0;
        for (int y = column.top(); y < column.bottom(); y += 2) {
            for (int x = column.left(); x < column.right(); x += 2)
                count += !FakeBrivelServices::closeTo(screen.pixelColor(x, y),
                                                      QColor(field | 0x080808), 60);
        }
        return count;
    }

    std::optional<QRect> dockFrame()
    {
        return m_x11.largestViewableWindowOfType("_NET_WM_WINDOW_TYPE_DOCK");
    }

    /// The rows of the Dock's shelf: the lowest rows of the Dock's window that mostly hold the
    /// shelf colour; none when the shelf does not show.
    static std::optional<std::pair<int, int>> shelfRows(const QImage &screen, const QRect &dock)
    {
        int shelfTop = -1, shelfBottom = -1;
        for (int y = dock.bottom(); y >= dock.top(); --y) {
            int shelf = 0;
            for (int x = dock.left(); x < dock.right(); x += 4)
                shelf += FakeBrivelServices::closeTo(screen.pixelColor(x, y),
                                                     FakeBrivelServices::shelfColor, 24);
            if (shelf * 4 > dock.width() / 3) {
                if (shelfBottom < 0)
                    shelfBottom = y;
                shelfTop = y;
            } else if (shelfBottom >= 0) {
                break;
            }
        }
        if (shelfTop < 0)
            return std::nullopt;
        return std::pair(shelfTop, shelfBottom);
    }

    /// The centres of the Dock's tiles, left to right: the runs across the shelf's middle row
    /// that are not the shelf's own colour.
    static QList<QPoint> dockTiles(const QImage &screen, const QRect &dock)
    {
        QList<QPoint> tiles;
        const std::optional<std::pair<int, int>> shelf = shelfRows(screen, dock);
        if (!shelf)
            return tiles;
        const int row = (shelf->first + shelf->second) / 2;
        int runStart = -1;
        for (int x = dock.left(); x <= dock.right() + 1; ++x) {
            const bool tile = x <= dock.right()
                              && !FakeBrivelServices::closeTo(screen.pixelColor(x, row),
                                                              FakeBrivelServices::shelfColor, 40);
            if (tile && runStart < 0)
                runStart = x;
            if (!tile && runStart >= 0) {
                if (x - runStart >= 16)
                    tiles.append(QPoint((runStart + x) / 2, row));
                runStart = -1;
            }
        }
        return tiles;
    }

    /// Black patches in the band of the screen above the Dock's shelf, where the wallpaper (or a
    /// window) shows: the part of the Dock's window it does not draw must never show black. A
    /// pixel counts only where the square of eight by eight pixels it starts is black all over, so a
    /// window's black text there (the main window's, at twice the scale) is not taken for it.
    static int blackAboveTheShelf(const QImage &screen, const QRect &dock)
    {
        const std::optional<std::pair<int, int>> shelf = shelfRows(screen, dock);
        const int bottom = shelf ? shelf->first - 4 : dock.bottom();
        const auto isBlack = [&](int x, int y) {
            const QColor colour = screen.pixelColor(x, y);
            return colour.red() < 12 && colour.green() < 12 && colour.blue() < 12;
        };
        const int patch = 8;
        const auto isBlackPatch = [&](int left, int top) {
            for (int y = top; y < top + patch; ++y) {
                for (int x = left; x < left + patch; ++x) {
                    if (!isBlack(x, y))
                        return false;
                }
            }
            return true;
        };
        int black = 0;
        for (int y = std::max(dock.top(), bottom - screen.height() / 4); y + patch <= bottom;
             y += 2) {
            for (int x = 0; x + patch <= screen.width(); x += 2)
                black += isBlack(x, y) && isBlackPatch(x, y);
        }
        return black;
    }

    /// The Dock tile whose name shows above it while the pointer rests on it, read off the
    /// screen.
    std::optional<QPoint> dockTileNamed(const QString &name)
    {
        const std::optional<QRect> dock = dockFrame();
        if (!dock)
            return std::nullopt;
        for (const QPoint &tile : dockTiles(grab(), *dock)) {
            m_input.moveTo(tile);
            QTest::qWait(
                900); // kept: a tile shows its name once the pointer rests, and nothing tells
            // a name still to come from none
            // Only the band just above the tile, where its name stands: a window behind the
            // Dock's clear room must not bring its own words into the reading. Where another
            // window's words reach down to the label (at twice the scale the main window does),
            // they are read as one block with it, so strips of the band are read in turn too.
            const QRect above(tile.x() - 110, dock->top(), 220, tile.y() - dock->top());
            const QImage label = grab().copy(above);
            const int strip = 60;
            bool named = bool(test::ScreenText::find(label, name));
            for (int bottom = label.height(); !named && bottom >= strip; bottom -= strip / 2)
                named = bool(test::ScreenText::find(
                    label.copy(0, bottom - strip, label.width(), strip), name));
            if (named) {
                shot(QStringLiteral("tile-") + name);
                return tile;
            }
        }
        return std::nullopt;
    }

    bool dockPinsMention(const QString &words) const
    {
        return QJsonDocument(m_state.supportFile(QStringLiteral("dock.json")))
            .toJson()
            .contains(words.toUtf8());
    }

    test::X11TestServer m_x11;
    X11Input m_input;
    test::ThrowawayKeyring m_keyring;
    test::FakeHttpServer m_http;
    FakeBrivelServices m_services{m_http};
    test::BrivelRunState m_state{m_home.dataHome(), m_home.configHome()};
    QProcess m_tray;
    std::array<QProcess, 2> m_gioDaemons;
    std::optional<test::AppProcess> m_app;
    int m_step = 0;
};

TEST_F(JourneysX11Test, ANewUserIsWelcomedAndSignsInByALinkTheAppDidNotAskFor)
{
    ASSERT_NO_FATAL_FAILURE(startApp());

    // First run: the welcome window shows, painted and in front.
    const xcb_window_t welcome = waitForWindowNamed("Welcome");
    ASSERT_NO_FATAL_FAILURE(
        expectShownInFront(welcome, shot(QStringLiteral("welcome")), "the welcome window"))
        << qPrintable(m_app->output());

    // Return takes its prominent button: sign in with email.
    m_input.press(QStringLiteral("Return"));
    EXPECT_TRUE(within(stepTimeoutMs, [&] { return !m_x11.isViewable(welcome); }))
        << "the welcome stays";
    EXPECT_TRUE(Preferences().boolValue(QStringLiteral("launch.welcomed")));
    const xcb_window_t main = waitForWindowNamed("Brivel");
    EXPECT_NO_FATAL_FAILURE(
        expectShownInFront(main, shot(QStringLiteral("after-welcome")), "the main window"));

    // A sign-in link arrives that the app did not ask for (no code was requested): the app asks
    // before it signs in as someone else.
    ASSERT_NO_FATAL_FAILURE(startAgain({QString::fromLatin1(signInLink)}));
    xcb_window_t question = XCB_NONE;
    ASSERT_TRUE(within(stepTimeoutMs,
                       [&] {
                           return (question = viewableWindowOfType("_NET_WM_WINDOW_TYPE_DIALOG"))
                                  != XCB_NONE;
                       }))
        << "no question about the sign-in link; the app says:\n"
        << qPrintable(m_app->output());
    waitUntilPainted(question);
    const QImage asked = shot(QStringLiteral("sign-in-question"));
    EXPECT_NO_FATAL_FAILURE(expectShownInFront(question, asked, "the sign-in question"));
    const QImage questionPicture = asked.copy(m_x11.rootGeometry(question));
    EXPECT_TRUE(test::ScreenText::find(questionPicture, QStringLiteral("Use this sign-in link")))
        << qPrintable(test::ScreenText::texts(questionPicture).join(QStringLiteral(" | ")));

    // Answered with the keyboard: Return would decline; Tab reaches "Sign In", Space presses it.
    m_input.press(QStringLiteral("Tab"));
    m_input.press(QStringLiteral("space"));
    EXPECT_TRUE(within(stepTimeoutMs, [&] { return !m_x11.isViewable(question); }));
    EXPECT_TRUE(within(stepTimeoutMs, [&] {
        const std::optional<AccountSession> stored = storedSession();
        return stored && stored->email == FakeBrivelServices::email;
    })) << "the session was not stored";
    EXPECT_EQ(m_services.requestsEndingWith(QStringLiteral("/verify-sign-in")).size(), 1);
    record(QStringLiteral("signed-in"));

    EXPECT_TRUE(m_app->output().contains(QStringLiteral("Opening a sign-in link")))
        << qPrintable(m_app->output());
    EXPECT_FALSE(m_app->output().contains(QStringLiteral("journey-link")))
        << "the sign-in link reached the log";
}

TEST_F(JourneysX11Test, ANewUserAsksForALinkByEmailAndTypesTheCodeItBrings)
{
    ASSERT_NO_FATAL_FAILURE(startApp());
    const xcb_window_t welcome = waitForWindowNamed("Welcome");
    ASSERT_NE(welcome, xcb_window_t(XCB_NONE)) << qPrintable(m_app->output());
    m_input.press(QStringLiteral("Return")); // sign in with email
    const xcb_window_t main = waitForWindowNamed("Brivel");
    ASSERT_NE(main, xcb_window_t(XCB_NONE)) << "the main window does not show";
    // The sign-in panel stands at the window's top: only that part is read, which is quick.
    const QRect windowFrame = m_x11.rootGeometry(main);
    const QRect frame(windowFrame.topLeft(), QSize(windowFrame.width(), windowFrame.height() / 2));

    // The address goes into the field that asks for it; Tab reaches "Email Me a Link", which
    // takes the focus, and Space presses it.
    m_input.type(FakeBrivelServices::email);
    shot(QStringLiteral("address-typed"));
    m_input.press(QStringLiteral("Tab"));
    m_input.press(QStringLiteral("space"));
    ASSERT_TRUE(within(stepTimeoutMs, [&] {
        return !m_services.requestsEndingWith(QStringLiteral("/request-sign-in")).isEmpty();
    })) << "no link was asked for";
    EXPECT_TRUE(within(stepTimeoutMs, [&] {
        return test::ScreenText::find(grab().copy(frame), QStringLiteral("We emailed")).has_value();
    })) << "the code step does not show";
    shot(QStringLiteral("code-asked"));

    // The code from the e-mail is typed at once, without a click: it lands in the code field and
    // Return signs in with it.
    m_input.type(QStringLiteral("482916"));
    m_input.press(QStringLiteral("Return"));
    EXPECT_TRUE(within(stepTimeoutMs, [&] {
        return !m_services.requestsEndingWith(QStringLiteral("/verify-sign-in")).isEmpty();
    })) << "the typed code went nowhere";
    const QList<test::FakeHttpServer::Request> verified = m_services.requestsEndingWith(
        QStringLiteral("/verify-sign-in"));
    if (!verified.isEmpty()) {
        EXPECT_EQ(verified.first().jsonBody().value(QStringLiteral("code")).toString(),
                  QStringLiteral("482916"));
    }
    EXPECT_TRUE(within(stepTimeoutMs, [&] { return storedSession().has_value(); }))
        << "the session was not stored";
    record(QStringLiteral("signed-in-by-code"));
}

TEST_F(JourneysX11Test, AWishIsRefinedUndoneAndTheDesktopAndDockAreUsed)
{
    setWelcomed();
    signIn();
    ASSERT_NO_FATAL_FAILURE(makeTerminalEditorAndMissingViewer());
    ASSERT_NO_FATAL_FAILURE(startApp());
    ASSERT_TRUE(within(stepTimeoutMs, [&] { return dockFrame().has_value(); }))
        << qPrintable(m_app->output());
    record(QStringLiteral("started"));

    // A wish through the wish bar paints the world on the desktop.
    ASSERT_NO_FATAL_FAILURE(makeWish(wishText));
    ASSERT_TRUE(within(paintingTimeoutMs, [&] { return currentWorldIsTheWish(); }))
        << qPrintable(m_app->output());
    QImage screen;
    EXPECT_TRUE(within(stepTimeoutMs,
                       [&] {
                           screen = grab();
                           return FakeBrivelServices::closeTo(screen.pixelColor(40, 60),
                                                              FakeBrivelServices::paintedCorner, 12)
                                  && firstDesktopIcon(screen).has_value();
                       }))
        << "the painting or the desktop's icons do not show: "
        << qPrintable(screen.pixelColor(40, 60).name());
    EXPECT_TRUE(test::waitUntilAreaStill(iconColumn(screen.size()), stepTimeoutMs))
        << "the desktop's icons do not settle";
    screen = shot(QStringLiteral("wish"));
    const int iconsBefore = iconPixels(screen);

    ASSERT_TRUE(dockFrame());
    EXPECT_EQ(blackAboveTheShelf(screen, *dockFrame()), 0) << "black shows above the Dock's shelf";

    // Refined in the main window, "darker", with the model and the painter answering as slowly
    // as real ones: the icons stay on the desktop in every frame while the new look comes in.
    m_input.press(QStringLiteral("Escape")); // the wish bar steps aside
    const xcb_window_t main = waitForWindowNamed("Brivel");
    ASSERT_NE(main, xcb_window_t(XCB_NONE)) << "the main window does not show";
    const QRect mainFrame = m_x11.rootGeometry(main);
    const QRect mainTop(mainFrame.topLeft(), QSize(mainFrame.width(), mainFrame.height() / 4));
    const std::optional<QRect> field = test::ScreenText::find(
        grab().copy(mainTop), QStringLiteral("What do you wish for"));
    ASSERT_TRUE(field) << "the main window shows no wish field";
    m_input.click(mainTop.topLeft() + field->center());
    m_services.setModelDelay(std::chrono::milliseconds(2500));
    m_input.type(QStringLiteral("darker"));
    shot(QStringLiteral("refinement-typed"));
    m_input.press(QStringLiteral("Return"));
    int fewestIcons = iconsBefore;
    int frames = 0;
    const auto sampleFrame = [&] {
        screen = grab();
        const int icons = iconPixels(screen);
        if (icons < fewestIcons)
            shot(QStringLiteral("fewest-icons-while-refining"));
        fewestIcons = std::min(fewestIcons, icons);
        ++frames;
        QTest::qWait(300); // kept: the pace of the frames looked at, not a wait for one
    };
    EXPECT_TRUE(within(paintingTimeoutMs, [&] {
        sampleFrame();
        return currentTimeOfDay() == FakeBrivelServices::darkerTime;
    })) << "the refinement did not become the current look";
    EXPECT_TRUE(within(stepTimeoutMs,
                       [&] {
                           sampleFrame();
                           return isDarker(screen.pixelColor(40, 60),
                                           FakeBrivelServices::paintedCorner);
                       }))
        << "the desktop is not darker: " << qPrintable(screen.pixelColor(40, 60).name());
    // A few frames more while the new look settles.
    for (int i = 0; i < 6; ++i)
        sampleFrame();
    m_services.setModelDelay(std::chrono::milliseconds(0));
    shot(QStringLiteral("darker"));
    EXPECT_GT(fewestIcons, iconsBefore / 2)
        << "the desktop's icons went away during the refinement (" << frames
        << " frames looked at)";
    std::cout << "refinement: " << frames << " frames, icon pixels " << iconsBefore
              << " before, fewest " << fewestIcons << std::endl;

    // Undone from the wish bar: the look before the refinement comes back.
    ASSERT_NO_FATAL_FAILURE(openWishBar());
    m_input.press(QStringLiteral("ctrl+z"));
    EXPECT_TRUE(within(stepTimeoutMs, [&] { return currentTimeOfDay() == QLatin1String("dusk"); }))
        << "the undo did not go back";
    EXPECT_TRUE(within(stepTimeoutMs, [&] {
        screen = grab();
        return FakeBrivelServices::closeTo(screen.pixelColor(40, 60),
                                           FakeBrivelServices::paintedCorner, 12);
    })) << qPrintable(screen.pixelColor(40, 60).name());
    shot(QStringLiteral("undone"));
    m_input.press(QStringLiteral("Escape"));

    // The desktop's background menu makes a new folder, and its name is typed in place.
    const QDir desktop(m_home.home() + QStringLiteral("/Desktop"));
    const QPoint newFolderAt = bareWallpaper(screen);
    const QImage bareAtTheClick = test::screenArea(around(newFolderAt));
    m_input.rightClick(newFolderAt);
    if (chooseFromMenu(QStringLiteral("New Folder"))) {
        EXPECT_TRUE(within(stepTimeoutMs,
                           [&] { return desktop.exists(QStringLiteral("untitled folder")); }));
        EXPECT_TRUE(settledOtherThan(around(newFolderAt), bareAtTheClick))
            << "the new folder and its name's field do not show";
        shot(QStringLiteral("new-folder"));
        m_input.type(renamedFolder);
        shot(QStringLiteral("renaming"));
        m_input.press(QStringLiteral("Return"));
        EXPECT_TRUE(within(stepTimeoutMs,
                           [&] {
                               return desktop.exists(renamedFolder)
                                      && !desktop.exists(QStringLiteral("untitled folder"));
                           }))
            << "the new folder was not renamed: "
            << qPrintable(desktop.entryList().join(QStringLiteral(", ")));
        record(QStringLiteral("renamed"));
    }

    // The Desktop's folder dragged onto the Dock, past its tiles, is pinned there as a tile of its
    // own.
    screen = shot(QStringLiteral("before-drag"));
    const std::optional<QPoint> folderIcon = firstDesktopIcon(screen);
    const std::optional<QRect> dock = dockFrame();
    ASSERT_TRUE(folderIcon && dock);
    const QList<QPoint> tilesBefore = dockTiles(screen, *dock);
    ASSERT_FALSE(tilesBefore.isEmpty()) << "the Dock shows no tiles";
    const QPoint pastTheTiles((tilesBefore.last().x() + dock->right()) / 2, tilesBefore.last().y());
    m_input.pressAt(*folderIcon);
    m_input.glideTo(pastTheTiles);
    shot(QStringLiteral("dragging"));
    m_input.release();
    EXPECT_TRUE(
        within(stepTimeoutMs, [&] { return dockPinsMention(desktop.filePath(desktopFolder)); }))
        << "the folder is not pinned: "
        << qPrintable(QJsonDocument(m_state.supportFile(QStringLiteral("dock.json"))).toJson());
    EXPECT_TRUE(desktop.exists(desktopFolder)) << "the folder left the Desktop";
    QList<QPoint> tilesAfter;
    EXPECT_TRUE(within(stepTimeoutMs,
                       [&] {
                           screen = grab();
                           return (tilesAfter = dockTiles(screen, *dockFrame())).size()
                                  == tilesBefore.size() + 1;
                       }))
        << tilesBefore.size() << " tiles before, " << tilesAfter.size() << " after";
    shot(QStringLiteral("pinned"));

    // The main window steps aside: its lower edge, behind the tiles' names, would run through
    // the reading of them.
    ASSERT_TRUE(m_x11.iconify(main));
    ASSERT_TRUE(within(stepTimeoutMs, [&] { return !m_x11.isViewable(main); }));

    // The pinned folder's stack, its tile found by the name it shows under the pointer, opens at
    // its tile with its picture's thumbnail, and a click outside closes it.
    const std::optional<QPoint> stackTile = dockTileNamed(desktopFolder);
    ASSERT_TRUE(stackTile) << "no Dock tile says " << qPrintable(desktopFolder);
    const QSet<xcb_window_t> before = ourViewableWindows();
    m_input.click(*stackTile);
    xcb_window_t stack = XCB_NONE;
    const auto openStack = [&] {
        for (xcb_window_t window : ourViewableWindows()) {
            if (!before.contains(window) && m_x11.rootGeometry(window).height() > 60)
                stack = window;
        }
        return stack != XCB_NONE;
    };
    const bool opened = within(stepTimeoutMs, openStack);
    shot(QStringLiteral("stack-clicked"));
    ASSERT_TRUE(opened) << "clicking the folder's tile opened nothing";
    waitUntilPainted(stack);
    screen = shot(QStringLiteral("stack-open"));
    const QRect stackFrame = m_x11.rootGeometry(stack);
    EXPECT_TRUE(paintingProblem(screen, stackFrame).isEmpty())
        << qPrintable(paintingProblem(screen, stackFrame));
    int leafPixels = 0;
    for (int y = stackFrame.top(); y <= stackFrame.bottom(); y += 2) {
        for (int x = stackFrame.left(); x <= stackFrame.right(); x += 2)
            leafPixels += FakeBrivelServices::closeTo(screen.pixelColor(x, y), leafColour, 20);
    }
    EXPECT_GT(leafPixels, 50) << "the stack does not show the folder's picture as its thumbnail";
    EXPECT_LT(qAbs(stackFrame.center().x() - stackTile->x()), stackFrame.width() / 2)
        << "the stack is not at its tile";
    EXPECT_LT(stackFrame.bottom(), stackTile->y()) << "the stack covers its tile";
    EXPECT_LT(stackTile->y() - stackFrame.bottom(), screen.height() / 6)
        << "the stack floats away from its tile";
    m_input.click(bareWallpaper(screen));
    EXPECT_TRUE(within(stepTimeoutMs, [&] { return !m_x11.isViewable(stack); }))
        << "a click outside left the stack open";
    shot(QStringLiteral("stack-closed"));

    // In this fresh home the Trash's folders are made by the first move to the Trash: the
    // Trash tile follows it from that first item, and empties it.
    const QDir trash(m_home.dataHome() + QStringLiteral("/Trash/files"));
    ASSERT_FALSE(trash.exists()) << "the home is not fresh";
    screen = grab();
    const std::optional<QPoint> firstIcon = firstDesktopIcon(screen);
    ASSERT_TRUE(firstIcon);
    m_input.rightClick(*firstIcon);
    ASSERT_TRUE(chooseFromMenu(QStringLiteral("Move to Trash")));
    ASSERT_TRUE(within(stepTimeoutMs, [&] { return !trash.isEmpty(); }))
        << "nothing reached the Trash";
    const QList<QPoint> tiles = dockTiles(grab(), *dockFrame());
    ASSERT_FALSE(tiles.isEmpty());
    // The Trash's new folders are watched, and the tile learns it is full: its menu then offers
    // Empty Trash. Until it does, the menu is closed and opened again, as a person would.
    bool offered = false;
    for (const QDeadlineTimer deadline(stepTimeoutMs);
         !offered && !deadline.hasExpired() && m_app->isRunning();) {
        m_input.rightClick(tiles.last());
        const OpenMenu menu = readOpenMenu(QStringLiteral("Empty Trash"), 2000);
        offered = menu.item.has_value();
        if (!offered && menu.window != XCB_NONE) {
            m_input.press(QStringLiteral("Escape"));
            within(5000, [&] { return !m_x11.isViewable(menu.window); });
        }
    }
    ASSERT_TRUE(offered && chooseFromMenu(QStringLiteral("Empty Trash")))
        << "the Trash tile offers no Empty Trash";
    xcb_window_t question = XCB_NONE;
    ASSERT_TRUE(within(stepTimeoutMs, [&] {
        return (question = viewableWindowOfType("_NET_WM_WINDOW_TYPE_DIALOG")) != XCB_NONE;
    })) << "emptying the Trash asked nothing";
    waitUntilPainted(question);
    const QImage askedScreen = shot(QStringLiteral("empty-trash-question"));
    const QRect questionFrame = m_x11.rootGeometry(question);
    const QImage asked = askedScreen.copy(questionFrame);
    EXPECT_TRUE(test::ScreenText::find(asked, QStringLiteral("permanently erase")))
        << qPrintable(test::ScreenText::texts(asked).join(u'|'));
    // The window manager's title bar shows the question whole, its end and all.
    const std::vector<uint32_t> extents = m_x11.property(question, "_NET_FRAME_EXTENTS",
                                                         XCB_ATOM_CARDINAL);
    if (extents.size() == 4 && extents[2] >= 8) {
        const QRect titleBar(questionFrame.left() - int(extents[0]),
                             questionFrame.top() - int(extents[2]),
                             questionFrame.width() + int(extents[0] + extents[1]), int(extents[2]));
        const QImage title = askedScreen.copy(titleBar);
        EXPECT_TRUE(test::ScreenText::find(title, QStringLiteral("items in the Trash")))
            << "the question's title is cut: "
            << qPrintable(test::ScreenText::texts(title).join(u'|'));
    }
    m_input.press(QStringLiteral("Return")); // "Empty Trash", the question's default
    EXPECT_TRUE(within(stepTimeoutMs, [&] { return trash.isEmpty(); }))
        << "the Trash was not emptied";
    shot(QStringLiteral("trash-emptied"));

    // A text file opens in its editor, which asks for a terminal: the user's terminal runs it.
    // The file is found by what its icon shows, the note's first line, and opened with a double
    // click.
    const auto openShowing = [&](const QString &words) {
        std::optional<QPoint> at;
        // Read again until found: the icons may still be gliding into the Archive's place.
        within(stepTimeoutMs, [&] {
            const QImage now = grab();
            const std::optional<QPoint> first = firstDesktopIcon(now);
            if (!first)
                return false;
            const QRect column =
                QRect(first->x() - 150, 0, 300, now.height()).intersected(now.rect());
            for (const int scale : {2, 3}) { // small print reads better larger
                const QImage larger = now.copy(column).scaled(
                    column.size() * scale, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
                if (const std::optional<QRect> found = test::ScreenText::find(larger, words)) {
                    at = column.topLeft() + found->center() / scale;
                    return true;
                }
            }
            return false;
        });
        if (!at)
            return false;
        m_input.click(*at);
        m_input.click(*at);
        return true;
    };
    const QString ran = m_home.home() + QStringLiteral("/terminal-ran");
    ASSERT_TRUE(openShowing(QStringLiteral("Buy lantern oil")))
        << qPrintable(test::ScreenText::texts(grab()).join(u'|'));
    EXPECT_TRUE(within(stepTimeoutMs, [&] { return QFile::exists(ran); }))
        << "no terminal was started";
    QFile terminalRan(ran);
    ASSERT_TRUE(terminalRan.open(QIODevice::ReadOnly));
    const QString command = QString::fromUtf8(terminalRan.readAll());
    EXPECT_TRUE(command.contains(QStringLiteral("journey-editor"))
                && command.contains(QStringLiteral("notes.txt")))
        << "the terminal was asked to run: " << qPrintable(command);

    // A picture whose viewer is gone: the user is told, with the file's name. The picture is the
    // icon that shows its purple.
    screen = grab();
    std::optional<QPoint> purple;
    for (int y = 40; y < screen.height() && !purple; y += 4) {
        for (int x = screen.width() * 3 / 4; x < screen.width() && !purple; x += 4) {
            if (FakeBrivelServices::closeTo(screen.pixelColor(x, y), QColor(0x8E, 0x44, 0xAD), 24))
                purple = QPoint(x + 8, y + 8);
        }
    }
    ASSERT_TRUE(purple) << "the picture's icon is not on screen";
    m_input.click(*purple);
    m_input.click(*purple);
    EXPECT_TRUE(within(
        stepTimeoutMs,
        [&] {
            screen = grab();
            const QList<test::ScreenText::Line> lines = test::ScreenText::lines(screen);
            return std::any_of(lines.begin(), lines.end(), [](const test::ScreenText::Line &line) {
                return line.text.contains(QStringLiteral("open"), Qt::CaseInsensitive)
                       && line.text.contains(QStringLiteral("sunset.png"));
            });
        }))
        << "no word that the picture could not be opened: "
        << qPrintable(test::ScreenText::texts(screen).join(u'|'));
    shot(QStringLiteral("could-not-open"));
}

// Launchers on the Desktop show their own name, in the user's language, and icon; they run their
// own program, never another's handler for launcher files; one the user has not marked trusted
// runs only once they agree; and each stays its file for a rename and the Trash.
TEST_F(JourneysX11Test, ALauncherShowsItsNameAndRunsItsOwnProgramOnlyOnceTrusted)
{
    setWelcomed();
    m_home.setEnv("LANGUAGE", QByteArray("de"));
    ASSERT_NO_FATAL_FAILURE(makeLaunchers());
    const QDir desktop(m_home.home() + QStringLiteral("/Desktop"));
    const bool bellMarked = markTrustedInMetadata(desktop.filePath(QStringLiteral("Bell.desktop")));
    ASSERT_NO_FATAL_FAILURE(startApp());
    // The main window minimized, as a person does to reach the desktop behind it (at twice the
    // scale it covers all but the first column of icons).
    const xcb_window_t main = waitForWindowNamed("Brivel");
    ASSERT_NE(main, xcb_window_t(XCB_NONE)) << "the main window does not show";
    ASSERT_TRUE(m_x11.iconify(main));
    EXPECT_TRUE(within(stepTimeoutMs, [&] { return !m_x11.isViewable(main); }));
    std::optional<QPoint> lantern;
    std::optional<QPoint> kettle;
    QList<test::ScreenText::Line> names;
    const bool named = within(stepTimeoutMs, [&] {
        names = desktopNames();
        lantern = nameSaying(names, QStringLiteral("Laterne"));
        kettle = nameSaying(names, QStringLiteral("Kessel"));
        return lantern && kettle;
    });
    test::waitUntilAreaStill(desktopIconsArea(grab().size()), stepTimeoutMs); // the icons fade in
    QImage screen = shot(QStringLiteral("launchers"));
    ASSERT_TRUE(named) << "the launchers' names do not show; the icons read: "
                       << qPrintable(namesRead(names));
    EXPECT_GT(iconPixelsAbove(screen, *lantern, launcherOrange), 200)
        << "the Lantern's icon does not show above its name";
    EXPECT_GT(iconPixelsAbove(screen, *kettle, launcherTeal), 200)
        << "the Kettle's icon does not show above its name";
    EXPECT_FALSE(nameSaying(names, QStringLiteral(".desktop")))
        << "a file name shows: " << qPrintable(namesRead(names));

    // Not marked trusted: it asks first, and the default answer, Return, runs nothing.
    const auto doubleClick = [&](QPoint at) {
        m_input.click(at);
        m_input.click(at);
    };
    const auto question = [&] {
        xcb_window_t window = XCB_NONE;
        within(stepTimeoutMs, [&] {
            return (window = viewableWindowOfType("_NET_WM_WINDOW_TYPE_DIALOG")) != XCB_NONE;
        });
        if (window != XCB_NONE)
            waitUntilPainted(window);
        return window;
    };
    doubleClick(*lantern);
    xcb_window_t asked = question();
    ASSERT_NE(asked, xcb_window_t(XCB_NONE)) << "the untrusted launcher asked nothing";
    QImage askedPicture =
        shot(QStringLiteral("untrusted-question")).copy(m_x11.rootGeometry(asked));
    EXPECT_TRUE(test::ScreenText::find(askedPicture, QStringLiteral("Laterne")))
        << qPrintable(test::ScreenText::texts(askedPicture).join(u'|'));
    m_input.press(QStringLiteral("Return"));
    EXPECT_TRUE(within(stepTimeoutMs, [&] { return !m_x11.isViewable(asked); }));
    QTest::qWait(1500); // room for a run, which must not come
    EXPECT_EQ(launcherRuns(QStringLiteral("lantern")), 0) << "it ran although declined";

    // "Launch Anyway" runs it, once, and leaves it untrusted.
    doubleClick(*lantern);
    asked = question();
    ASSERT_NE(asked, xcb_window_t(XCB_NONE)) << "the untrusted launcher asked nothing the 2nd time";
    const QRect askedFrame = m_x11.rootGeometry(asked);
    askedPicture = grab().copy(askedFrame);
    const std::optional<QRect> launchAnyway = test::ScreenText::find(
        askedPicture, QStringLiteral("Launch Anyway"));
    ASSERT_TRUE(launchAnyway) << qPrintable(test::ScreenText::texts(askedPicture).join(u'|'));
    m_input.click(askedFrame.topLeft() + launchAnyway->center());
    EXPECT_TRUE(within(stepTimeoutMs, [&] { return launcherRuns(QStringLiteral("lantern")) > 0; }))
        << "Launch Anyway ran nothing";
    QTest::qWait(1000); // room for a second run, which must not come
    EXPECT_EQ(launcherRuns(QStringLiteral("lantern")), 1);
    EXPECT_FALSE(QFile::permissions(desktop.filePath(QStringLiteral("Lantern.desktop")))
                 & QFileDevice::ExeOwner);

    // An executable launcher runs at once.
    doubleClick(*kettle);
    EXPECT_TRUE(within(stepTimeoutMs, [&] { return launcherRuns(QStringLiteral("kettle")) > 0; }))
        << "the trusted launcher did not run";
    EXPECT_EQ(viewableWindowOfType("_NET_WM_WINDOW_TYPE_DIALOG"), xcb_window_t(XCB_NONE))
        << "the trusted launcher asked first";
    shot(QStringLiteral("trusted-ran"));

    // So does one GIO's metadata marks trusted, where the metadata service answers.
    if (bellMarked) {
        // Read again until read right: text recognition may misread a name once.
        std::optional<QPoint> bell;
        ASSERT_TRUE(within(stepTimeoutMs, [&] {
            names = desktopNames();
            bell = nameSaying(names, QStringLiteral("Glocke"));
            return bell.has_value();
        })) << qPrintable(namesRead(names));
        doubleClick(*bell);
        EXPECT_TRUE(within(stepTimeoutMs, [&] { return launcherRuns(QStringLiteral("bell")) > 0; }))
            << "the launcher marked trusted in the metadata did not run";
        EXPECT_EQ(viewableWindowOfType("_NET_WM_WINDOW_TYPE_DIALOG"), xcb_window_t(XCB_NONE))
            << "the launcher marked trusted in the metadata asked first";
    } else {
        std::cout << "GIO's metadata service is not installed or took no mark: the launcher it "
                     "marks is not tried"
                  << std::endl;
    }

    // Renamed as its file, its stem chosen, keeping ".desktop" and its own name on screen.
    const QImage beforeRenaming = test::screenArea(around(*lantern));
    m_input.rightClick(*lantern);
    ASSERT_TRUE(chooseFromMenu(QStringLiteral("Rename")));
    EXPECT_TRUE(settledOtherThan(around(*lantern), beforeRenaming))
        << "the name's field does not show";
    shot(QStringLiteral("renaming-launcher"));
    m_input.type(QStringLiteral("Lamp"));
    m_input.press(QStringLiteral("Return"));
    EXPECT_TRUE(within(stepTimeoutMs, [&] {
        return desktop.exists(QStringLiteral("Lamp.desktop"))
               && !desktop.exists(QStringLiteral("Lantern.desktop"));
    })) << qPrintable(desktop.entryList().join(QStringLiteral(", ")));
    const bool stillNamed = within(stepTimeoutMs, [&] {
        names = desktopNames();
        return (lantern = nameSaying(names, QStringLiteral("Laterne"))).has_value()
               && !nameSaying(names, QStringLiteral(".desktop"));
    });
    shot(QStringLiteral("renamed-launcher"));
    ASSERT_TRUE(stillNamed) << "the renamed launcher does not show its own name: "
                            << qPrintable(namesRead(names));

    // And it goes to the Trash as that file.
    m_input.rightClick(*lantern);
    ASSERT_TRUE(chooseFromMenu(QStringLiteral("Move to Trash")));
    EXPECT_TRUE(within(stepTimeoutMs, [&] {
        return QFile::exists(m_home.dataHome() + QStringLiteral("/Trash/files/Lamp.desktop"))
               && !desktop.exists(QStringLiteral("Lamp.desktop"));
    })) << "the launcher did not reach the Trash as its file";
    EXPECT_EQ(launcherRuns(QStringLiteral("lantern")), 1);
}

TEST_F(JourneysX11Test, AWishWhoseAnswerNeverEndsOrIsHugeIsAnsweredAndTheNextWishIsPainted)
{
    setWelcomed();
    signIn();
    // The deadline a deployment may set, short here so that the test need not wait two minutes.
    m_home.setEnv("BrivelModelAnswerSeconds", "6");
    m_services.setModelAnswerEndless(true);
    ASSERT_NO_FATAL_FAILURE(startApp());
    ASSERT_TRUE(within(stepTimeoutMs, [&] { return dockFrame().has_value(); }))
        << qPrintable(m_app->output());

    ASSERT_NO_FATAL_FAILURE(makeWish(wishText));
    QElapsedTimer sinceReturn;
    sinceReturn.start();
    ASSERT_TRUE(within(
        paintingTimeoutMs,
        [&] { return m_app->output().contains(QStringLiteral("Wish request failed: timeout")); }))
        << "the wish never ended: " << qPrintable(m_app->output());
    // The deadline spans the client's retries: the wish ends soon after it, not once per retry.
    EXPECT_LT(sinceReturn.elapsed(), 20000);
    const xcb_window_t bar = wishBar();
    ASSERT_NE(bar, xcb_window_t(XCB_NONE)) << "the wish bar closed instead of answering";
    QImage screen;
    EXPECT_TRUE(within(stepTimeoutMs,
                       [&] {
                           screen = grab();
                           return test::ScreenText::find(screen.copy(m_x11.rootGeometry(bar)),
                                                         QStringLiteral("too long"))
                               .has_value();
                       }))
        << "the wish bar says nothing: "
        << qPrintable(test::ScreenText::texts(screen.copy(m_x11.rootGeometry(bar))).join(u'|'));
    shot(QStringLiteral("answer-never-ended"));
    EXPECT_NE(m_state.currentHistoryEntry()
                  .value(QLatin1String("recipe"))
                  .toObject()
                  .value(QLatin1String("name"))
                  .toString(),
              FakeBrivelServices::worldName);

    // An answer larger than any answer is: read no further than the bound, and the wish ends.
    const auto wishAgain = [&] {
        m_input.press(QStringLiteral("Escape"));
        ASSERT_TRUE(within(stepTimeoutMs, [&] { return wishBar() == XCB_NONE; }));
        ASSERT_NO_FATAL_FAILURE(openWishBar());
        m_input.press(QStringLiteral("ctrl+a"));
        m_input.type(wishText);
        m_input.press(QStringLiteral("Return"));
    };
    m_services.setModelAnswerEndless(false);
    m_services.setModelAnswerHuge(true);
    const qsizetype failuresBefore = m_app->output().count(QStringLiteral("Wish request failed"));
    ASSERT_NO_FATAL_FAILURE(wishAgain());
    EXPECT_TRUE(within(paintingTimeoutMs,
                       [&] {
                           return m_app->output().count(QStringLiteral("Wish request failed"))
                                  > failuresBefore;
                       }))
        << "the huge answer was not refused: " << qPrintable(m_app->output());
    ASSERT_TRUE(m_app->isRunning());
    shot(QStringLiteral("huge-answer"));

    // The fault lifted, the bar takes the next wish at once and it is painted.
    m_services.setModelAnswerHuge(false);
    ASSERT_NO_FATAL_FAILURE(wishAgain());
    EXPECT_TRUE(within(paintingTimeoutMs, [&] { return currentWorldIsTheWish(); }))
        << qPrintable(m_app->output());
    shot(QStringLiteral("next-wish"));
}

TEST_F(JourneysX11Test, AWishTypedWhileAFailedWishIsRepeatedIsSentAndWins)
{
    setWelcomed();
    signIn();
    // The model never finishes an answer: each request ends at this deadline, short here so
    // that the test need not wait two minutes, and long enough to type a wish meanwhile.
    m_home.setEnv("BrivelModelAnswerSeconds", "10");
    m_services.setModelAnswerEndless(true);
    ASSERT_NO_FATAL_FAILURE(startApp());
    ASSERT_TRUE(within(stepTimeoutMs, [&] { return dockFrame().has_value(); }))
        << qPrintable(m_app->output());
    const QString firstWish = QStringLiteral("a snowy cabin");
    const auto asked = [&](const QString &wish) {
        const QList<test::FakeHttpServer::Request> requests = m_services.messages();
        return std::count_if(requests.begin(), requests.end(), [&](const auto &request) {
            return request.body.contains(wish.toUtf8());
        });
    };
    const auto failures = [&] {
        return m_app->output().count(QStringLiteral("Wish request failed: timeout"));
    };

    ASSERT_NO_FATAL_FAILURE(makeWish(firstWish));
    ASSERT_TRUE(within(paintingTimeoutMs, [&] { return failures() == 1; }))
        << qPrintable(m_app->output());
    record(QStringLiteral("repeat-announced"));

    // Half a minute on, the wish is sent again; while the model still thinks about it the user
    // wishes for something else, which is sent and wins.
    ASSERT_TRUE(within(50000, [&] { return asked(firstWish) >= 2; }))
        << "the failed wish was not repeated: " << qPrintable(m_app->output());
    m_services.setModelAnswerEndless(false);
    ASSERT_NO_FATAL_FAILURE(openWishBar());
    m_input.press(QStringLiteral("ctrl+a"));
    m_input.type(wishText);
    shot(QStringLiteral("wish-during-repeat"));
    ASSERT_EQ(failures(), 1) << "the repeat ended before the wish was typed";
    m_input.press(QStringLiteral("Return"));
    EXPECT_TRUE(within(stepTimeoutMs, [&] { return asked(wishText) > 0; }))
        << "the wish typed during the repeat was not sent: " << qPrintable(m_app->output());
    EXPECT_TRUE(within(paintingTimeoutMs, [&] { return currentWorldIsTheWish(); }))
        << qPrintable(m_app->output());
    shot(QStringLiteral("newest-wish-painted"));
    // The repeat's own end changes nothing and sends the old wish no more.
    EXPECT_TRUE(within(stepTimeoutMs, [&] { return failures() == 2; }));
    QTest::qWait(1000); // room for a change or a resend, which must not come
    EXPECT_TRUE(currentWorldIsTheWish());
    EXPECT_EQ(asked(firstWish), 2);
}

TEST_F(JourneysX11Test, PaintingsOfTheWrongSizeAreToldAndNeverShownAsPainted)
{
    setWelcomed();
    signIn();
    ASSERT_NO_FATAL_FAILURE(startApp());
    ASSERT_TRUE(within(stepTimeoutMs, [&] { return dockFrame().has_value(); }))
        << qPrintable(m_app->output());

    // A dot, then a sliver: neither is a painting, and the bar says so.
    const auto wish = [&] {
        if (wishBar() != XCB_NONE) {
            m_input.press(QStringLiteral("Escape"));
            ASSERT_TRUE(within(stepTimeoutMs, [&] { return wishBar() == XCB_NONE; }));
        }
        ASSERT_NO_FATAL_FAILURE(openWishBar());
        m_input.press(QStringLiteral("ctrl+a"));
        m_input.type(wishText);
        m_input.press(QStringLiteral("Return"));
    };
    for (const QSize size : {QSize(1, 1), QSize(64, 4096)}) {
        SCOPED_TRACE(size.height());
        m_services.setPaintingSize(size);
        const qsizetype failuresBefore = m_app->output().count(QStringLiteral("Art failed"));
        ASSERT_NO_FATAL_FAILURE(wish());
        ASSERT_TRUE(within(paintingTimeoutMs, [&] {
            return m_app->output().count(QStringLiteral("Art failed")) > failuresBefore;
        })) << qPrintable(m_app->output());
        // Read off the screen once: reading is slow, and the words are the same both times.
        QImage screen;
        if (size == QSize(1, 1)) {
            EXPECT_TRUE(within(stepTimeoutMs,
                               [&] {
                                   const xcb_window_t bar = wishBar();
                                   screen = grab();
                                   return bar != XCB_NONE
                                          && test::ScreenText::find(
                                                 screen.copy(m_x11.rootGeometry(bar)),
                                                 QStringLiteral("couldn't be used"))
                                                 .has_value();
                               }))
                << "the wrong painting is not told: "
                << qPrintable(test::ScreenText::texts(screen).join(u'|'));
        }
        shot(QStringLiteral("wrong-size-%1").arg(size.height()));
        EXPECT_FALSE(currentWorldIsTheWish()) << "a wrong picture was kept as the world's art";
        EXPECT_FALSE(m_app->output().contains(QStringLiteral("Look painted")));
    }

    // Painted as asked, the same wish is painted.
    m_services.setPaintingSize(std::nullopt);
    ASSERT_NO_FATAL_FAILURE(wish());
    EXPECT_TRUE(within(paintingTimeoutMs, [&] { return currentWorldIsTheWish(); }))
        << qPrintable(m_app->output());
}

TEST_F(JourneysX11Test, AWorldKilledBeforeItsPaintingIsOfferedToBeFinishedAtTheNextStart)
{
    setWelcomed();
    signIn();
    ASSERT_NO_FATAL_FAILURE(startApp());
    ASSERT_TRUE(within(stepTimeoutMs, [&] { return dockFrame().has_value(); }))
        << qPrintable(m_app->output());

    // Killed once the wish's world is staged and its painting is on its way.
    m_services.setPaintingDelay(std::chrono::seconds(60));
    ASSERT_NO_FATAL_FAILURE(makeWish(wishText));
    const auto staged = [&] {
        const QJsonObject entry = m_state.currentHistoryEntry();
        return entry.value(QLatin1String("recipe"))
                       .toObject()
                       .value(QLatin1String("name"))
                       .toString()
                   == FakeBrivelServices::worldName
               && entry.value(QLatin1String("artID")).toString().isEmpty();
    };
    ASSERT_TRUE(within(paintingTimeoutMs, staged)) << qPrintable(m_app->output());
    m_app->killHard();
    ASSERT_TRUE(m_app->waitForExit());
    m_services.setPaintingDelay(std::chrono::milliseconds(0));

    // The next start shows the world as it was left and says its painting never finished, with
    // the offer to finish it; taken, the world is painted.
    ASSERT_NO_FATAL_FAILURE(startApp());
    ASSERT_TRUE(m_app->waitForOutput(QStringLiteral("without its painting; offering to paint it")))
        << qPrintable(m_app->output());
    // Under openbox alone nothing of the desktop was hidden, so the kill leaves nothing to ask
    // about giving back.
    EXPECT_EQ(viewableWindowOfType("_NET_WM_WINDOW_TYPE_DIALOG"), xcb_window_t(XCB_NONE));
    EXPECT_FALSE(m_app->output().contains(QStringLiteral("left hidden by a previous session")));
    const xcb_window_t main = waitForWindowNamed("Brivel");
    ASSERT_NE(main, xcb_window_t(XCB_NONE)) << "the main window does not show";
    std::optional<QRect> repaint;
    QImage screen;
    QImage before;
    bool down = true;
    // The offer stands in My Worlds, which the window may show only when scrolled to. It may
    // also come up above what the wheel has passed already: where the wheel no longer moves the
    // window's content, it turns the other way.
    EXPECT_TRUE(
        within(stepTimeoutMs,
               [&] {
                   screen = grab().copy(m_x11.rootGeometry(main));
                   if ((repaint = test::ScreenText::find(screen, QStringLiteral("Repaint"))))
                       return true;
                   if (screen == before)
                       down = !down;
                   before = screen;
                   m_input.click(m_x11.rootGeometry(main).center(),
                                 down ? test::X11Input::Button::WheelDown
                                      : test::X11Input::Button::WheelUp);
                   return false;
               }))
        << "no offer to finish the painting: "
        << qPrintable(test::ScreenText::texts(screen).join(u'|'));
    shot(QStringLiteral("offered"));
    ASSERT_TRUE(repaint);
    m_input.click(m_x11.rootGeometry(main).topLeft() + repaint->center());
    EXPECT_TRUE(within(paintingTimeoutMs, [&] { return currentWorldIsTheWish(); }))
        << qPrintable(m_app->output());
    shot(QStringLiteral("finished"));
}

// A disk that fills up during a wish: the paintings cannot be kept, and the user is told so
// before the world is offered as kept; no world then names paintings that are not on disk.
TEST_F(JourneysX11Test, AWishOnAFullDiskSaysItsPaintingsCouldNotBeKept)
{
    setWelcomed();
    signIn();
    m_services.setPaintingsNoisy(true);
    ASSERT_NO_FATAL_FAILURE(startApp({}, 1024 * 1024));
    ASSERT_TRUE(within(stepTimeoutMs, [&] { return dockFrame().has_value(); }))
        << qPrintable(m_app->output());

    ASSERT_NO_FATAL_FAILURE(makeWish(wishText));
    ASSERT_TRUE(m_app->waitForOutput(QStringLiteral("Could not cache art"), paintingTimeoutMs))
        << qPrintable(m_app->output());
    const xcb_window_t bar = wishBar();
    ASSERT_NE(bar, xcb_window_t(XCB_NONE));
    QImage screen;
    EXPECT_TRUE(within(stepTimeoutMs,
                       [&] {
                           screen = grab();
                           return test::ScreenText::find(screen.copy(m_x11.rootGeometry(bar)),
                                                         QStringLiteral("keep the paintings"))
                               .has_value();
                       }))
        << "the wish bar does not say the paintings were lost: "
        << qPrintable(test::ScreenText::texts(screen.copy(m_x11.rootGeometry(bar))).join(u'|'));
    shot(QStringLiteral("paintings-not-kept"));
    ASSERT_TRUE(m_app->isRunning());

    // What is stored names no painting that is not there.
    const QString artID = m_state.currentHistoryEntry().value(QLatin1String("artID")).toString();
    EXPECT_TRUE(artID.isEmpty()
                || QFile::exists(m_state.supportFolder() + QStringLiteral("/art/") + artID
                                 + QStringLiteral("/wallpaper.jpg")))
        << "the current world names paintings that were not kept: " << qPrintable(artID);
}

// A history of worlds cut short (a crash, a full disk) cannot be read: it is set aside and the
// user is told at the start, where they look: among the desktop's notifications when a server
// shows them, else on the screen.
TEST_F(JourneysX11Test, AnUnreadableHistoryIsToldAtTheStart)
{
    setWelcomed();
    signIn();
    const auto damageHistory = [&] {
        const QString themes = m_state.supportFolder() + QStringLiteral("/themes");
        ASSERT_TRUE(QDir().mkpath(themes));
        QFile history(themes + QStringLiteral("/history.json"));
        ASSERT_TRUE(history.open(QIODevice::WriteOnly | QIODevice::Truncate));
        history.write(R"({"version": 1, "currentIndex": 0, "entries": [{"recipe": {"name": "Old)");
    };
    const QString notice = QStringLiteral("earlier worlds couldn");

    // No notification server: the notice shows on the screen.
    ASSERT_NO_FATAL_FAILURE(damageHistory());
    ASSERT_NO_FATAL_FAILURE(startApp());
    xcb_window_t box = XCB_NONE;
    ASSERT_TRUE(within(
        24000,
        [&] { return (box = viewableWindowOfType("_NET_WM_WINDOW_TYPE_DIALOG")) != XCB_NONE; }))
        << "nothing shows the notice: " << qPrintable(m_app->output());
    waitUntilPainted(box);
    const QImage told = shot(QStringLiteral("notice-on-screen")).copy(m_x11.rootGeometry(box));
    EXPECT_TRUE(test::ScreenText::find(told, notice))
        << qPrintable(test::ScreenText::texts(told).join(u'|'));
    m_app->terminate();
    ASSERT_TRUE(m_app->waitForExit(stepTimeoutMs));

    // With one, the notice is among its notifications.
    ASSERT_NO_FATAL_FAILURE(damageHistory());
    test::FakeNotificationServer notifications;
    ASSERT_TRUE(notifications.registerOn(QDBusConnection::sessionBus()));
    ASSERT_NO_FATAL_FAILURE(startApp());
    const auto notified = [&] {
        return std::any_of(notifications.notified.cbegin(), notifications.notified.cend(),
                           [&](const QVariantList &arguments) {
                               return arguments.value(3).toString().contains(notice);
                           });
    };
    EXPECT_TRUE(within(24000, notified)) << qPrintable(m_app->output());
    test::FakeNotificationServer::unregisterFrom(QDBusConnection::sessionBus());
}

// A disk that is full when the user pins a folder in the Dock: the pin shows, and the user is
// told it could not be kept.
TEST_F(JourneysX11Test, APinOnAFullDiskIsToldItCouldNotBeKept)
{
    setWelcomed();
    signIn();
    if (!startAppOnOwnDisk(64 * 1024 * 1024))
        GTEST_SKIP() << "no mount namespace of its own for the app here";
    ASSERT_TRUE(within(stepTimeoutMs, [&] { return dockFrame().has_value(); }))
        << qPrintable(m_app->output());
    QImage screen;
    ASSERT_TRUE(within(stepTimeoutMs, [&] {
        screen = grab();
        return paintingProblem(screen, screen.rect()).isEmpty() && iconPixels(screen) > 200;
    })) << "the desktop does not show";
    EXPECT_TRUE(waitUntilFilesStill(inAppsView(m_home.home()))) << "the start's own writes go on";
    ASSERT_NO_FATAL_FAILURE(fillAppsDisk());

    // The Desktop's folder dragged onto the Dock, past its tiles (the first world's few tiles
    // stand in the middle).
    screen = shot(QStringLiteral("full"));
    const std::optional<QPoint> folderIcon = firstDesktopIcon(screen);
    const std::optional<QRect> dock = dockFrame();
    ASSERT_TRUE(folderIcon && dock);
    m_input.pressAt(*folderIcon);
    m_input.glideTo(QPoint((dock->center().x() * 3 + dock->right()) / 4, dock->center().y()));
    m_input.release();
    ASSERT_TRUE(m_app->waitForOutput(QStringLiteral("Could not save the dock")))
        << qPrintable(m_app->output());
    xcb_window_t box = XCB_NONE;
    ASSERT_TRUE(within(stepTimeoutMs, [&] {
        return (box = viewableWindowOfType("_NET_WM_WINDOW_TYPE_DIALOG")) != XCB_NONE;
    })) << "the user is not told";
    waitUntilPainted(box);
    const QImage told = shot(QStringLiteral("pin-not-kept")).copy(m_x11.rootGeometry(box));
    EXPECT_TRUE(test::ScreenText::find(told, QStringLiteral("Dock couldn"))
                && test::ScreenText::find(told, QStringLiteral("No space left")))
        << qPrintable(test::ScreenText::texts(told).join(u'|'));
}

TEST_F(JourneysX11Test, TheMainWindowComesBackAndTheWindowsOpenThenRestoreAndQuit)
{
    setWelcomed();
    signIn();
    // The Library holds what three dozen earlier wishes left there.
    test::fillLibraryWithWorlds(36, 6);
    // This user turned on revealing the desktop by a click on the wallpaper (off by default).
    {
        FilePreferenceDomains domains;
        domains.setValue(QStringLiteral("com.apple.WindowManager"),
                         QStringLiteral("EnableStandardClickToShowDesktop"), true);
        ASSERT_TRUE(domains.synchronize(QStringLiteral("com.apple.WindowManager")));
    }
    ASSERT_NO_FATAL_FAILURE(startApp({QStringLiteral("-BrivelLaunchWish"), wishText}));
    ASSERT_TRUE(within(paintingTimeoutMs, [&] { return currentWorldIsTheWish(); }))
        << qPrintable(m_app->output());
    QImage screen;
    ASSERT_TRUE(within(stepTimeoutMs, [&] {
        screen = grab();
        return FakeBrivelServices::closeTo(screen.pixelColor(40, 60),
                                           FakeBrivelServices::paintedCorner, 12);
    })) << qPrintable(screen.pixelColor(40, 60).name());
    shot(QStringLiteral("world"));

    // A second start brings the main window forward. It already shows, behind the wish bar: the
    // running app is waited for to take the second start's message.
    ASSERT_NO_FATAL_FAILURE(startAgain());
    xcb_window_t main = waitForWindowNamed("Brivel");
    waitUntilInFront(main);
    ASSERT_NO_FATAL_FAILURE(
        expectShownInFront(main, shot(QStringLiteral("main-window")), "the main window"));
    // On a 1080-line screen, less the Dock's band, My Worlds' first row shows unscrolled: the
    // card of the world just wished for, its name under its picture. (At twice the scale the
    // screen has half the room.)
    if (qEnvironmentVariableIsEmpty("BRIVEL_TEST_APP_SCALE")) {
        const QImage window = grab().copy(m_x11.rootGeometry(main));
        const std::optional<QRect> heading = test::ScreenText::find(window,
                                                                    QStringLiteral("My Worlds"));
        const QList<test::ScreenText::Line> lines = test::ScreenText::lines(window);
        const bool cardNamed = heading
                               && std::any_of(lines.begin(), lines.end(), [&](const auto &line) {
                                      return line.rect.top() > heading->bottom() + 40
                                             && line.text.contains(QStringLiteral("Misty Garden"));
                                  });
        EXPECT_TRUE(cardNamed) << "My Worlds' first row is not on screen: "
                               << qPrintable(test::ScreenText::texts(window).join(u'|'));
    }

    // A click on the wallpaper reveals the desktop; the tray's "Open Brivel" brings the window
    // back, in front.
    const auto revealByClick = [&] {
        m_input.click(bareWallpaper(screen));
        return within(stepTimeoutMs, [&] { return !m_x11.isViewable(main); });
    };
    EXPECT_TRUE(revealByClick()) << "a click on the wallpaper did not reveal the desktop";
    shot(QStringLiteral("revealed"));
    ASSERT_NO_FATAL_FAILURE(chooseFromTray(QStringLiteral("Open Brivel")));
    main = waitForWindowNamed("Brivel");
    EXPECT_NO_FATAL_FAILURE(
        expectShownInFront(main, shot(QStringLiteral("back-from-tray")), "the main window"));

    // Revealed again, and back by a second `brivel`.
    EXPECT_TRUE(revealByClick()) << "a click on the wallpaper did not reveal the desktop";
    ASSERT_NO_FATAL_FAILURE(startAgain());
    main = waitForWindowNamed("Brivel");
    EXPECT_NO_FATAL_FAILURE(expectShownInFront(main, shot(QStringLiteral("back-from-second-start")),
                                               "the main window"));

    // Revealed once more, and back by a click on the tray's icon.
    EXPECT_TRUE(revealByClick()) << "a click on the wallpaper did not reveal the desktop";
    QPoint trayIcon;
    ASSERT_NO_FATAL_FAILURE(findTrayIcon(trayIcon));
    m_input.click(trayIcon);
    main = waitForWindowNamed("Brivel");
    EXPECT_NO_FATAL_FAILURE(
        expectShownInFront(main, shot(QStringLiteral("back-from-tray-icon")), "the main window"));

    // Minimized, and brought back by the tray's "Open Brivel": the window shows its content.
    ASSERT_TRUE(m_x11.iconify(main));
    ASSERT_TRUE(within(stepTimeoutMs, [&] { return !m_x11.isViewable(main); }))
        << "the main window did not minimize";
    ASSERT_NO_FATAL_FAILURE(chooseFromTray(QStringLiteral("Open Brivel")));
    main = waitForWindowNamed("Brivel");
    waitUntilInFront(main);
    EXPECT_NO_FATAL_FAILURE(expectShownInFront(main, shot(QStringLiteral("back-from-minimized")),
                                               "the main window back from minimized"));

    // Settings and the Library open from the tray, painted and in front.
    QElapsedTimer chosen;
    ASSERT_NO_FATAL_FAILURE(chooseFromTray(QStringLiteral("Settings"), &chosen));
    const xcb_window_t settings = waitForOpenedWindow("Brivel Settings", chosen);
    EXPECT_NO_FATAL_FAILURE(
        expectShownInFront(settings, shot(QStringLiteral("settings")), "Settings"));
    ASSERT_NO_FATAL_FAILURE(chooseFromTray(QStringLiteral("Library"), &chosen));
    const xcb_window_t library = waitForOpenedWindow("Library", chosen);
    EXPECT_NO_FATAL_FAILURE(
        expectShownInFront(library, shot(QStringLiteral("library")), "the Library"));
    ASSERT_TRUE(m_x11.iconify(library));
    ASSERT_TRUE(within(stepTimeoutMs, [&] { return !m_x11.isViewable(library); }))
        << "the Library did not minimize";
    ASSERT_NO_FATAL_FAILURE(chooseFromTray(QStringLiteral("Library"), &chosen));
    waitUntilInFront(library);
    EXPECT_NO_FATAL_FAILURE(expectShownInFront(library,
                                               shot(QStringLiteral("library-back-from-minimized")),
                                               "the Library back from minimized"));
    m_x11.close(library);
    m_x11.close(settings);
    EXPECT_TRUE(within(stepTimeoutMs,
                       [&] { return !m_x11.isViewable(library) && !m_x11.isViewable(settings); }));

    // The widget gallery and the world's Customize panel open from the desktop's menu.
    screen = grab();
    m_input.rightClick(bareWallpaper(screen));
    ASSERT_TRUE(chooseFromMenu(QStringLiteral("Add Widget"), &chosen));
    const xcb_window_t gallery = waitForOpenedWindow("Add Widget", chosen);
    EXPECT_NO_FATAL_FAILURE(
        expectShownInFront(gallery, shot(QStringLiteral("add-widget")), "Add Widget"));
    m_x11.close(gallery);
    EXPECT_TRUE(within(stepTimeoutMs, [&] { return !m_x11.isViewable(gallery); }));
    m_input.rightClick(bareWallpaper(screen));
    ASSERT_TRUE(chooseFromMenu(QStringLiteral("Customize This World"), &chosen));
    const xcb_window_t customize = waitForOpenedWindow("Customize", chosen);
    EXPECT_NO_FATAL_FAILURE(
        expectShownInFront(customize, shot(QStringLiteral("customize")), "Customize"));
    m_x11.close(customize);
    EXPECT_TRUE(within(stepTimeoutMs, [&] { return !m_x11.isViewable(customize); }));

    // Restore, confirmed with the keyboard: Brivel gives back what it changed (here no desktop
    // dock or icon program runs, so nothing of theirs) and its own Dock and desktop step aside.
    ASSERT_NO_FATAL_FAILURE(chooseFromTray(QStringLiteral("Restore")));
    xcb_window_t question = XCB_NONE;
    ASSERT_TRUE(within(stepTimeoutMs, [&] {
        return (question = viewableWindowOfType("_NET_WM_WINDOW_TYPE_DIALOG")) != XCB_NONE;
    })) << "Restore asked nothing";
    waitUntilInFront(question);
    EXPECT_NO_FATAL_FAILURE(
        expectShownInFront(question, shot(QStringLiteral("restore-question")), "the question"));
    m_input.press(QStringLiteral("Tab"));
    m_input.press(QStringLiteral("space"));
    EXPECT_TRUE(
        within(stepTimeoutMs,
               [&] { return m_app->output().contains(QStringLiteral("Restored this computer")); }))
        << "Restore did not run: " << qPrintable(m_app->output());
    record(QStringLiteral("restored"));

    // Brought back from the tray, the desktop shows the Desktop's items again: no file manager
    // draws them here.
    ASSERT_NO_FATAL_FAILURE(chooseFromTray(QStringLiteral("Show Brivel Desktop")));
    EXPECT_TRUE(within(stepTimeoutMs, [&] {
        screen = grab();
        return firstDesktopIcon(screen).has_value() && iconPixels(screen) > 200;
    })) << "the desktop came back without the Desktop's items";
    shot(QStringLiteral("shown-again"));

    // Quit from the tray: the app ends cleanly and leaves nothing to restore.
    ASSERT_NO_FATAL_FAILURE(chooseFromTray(QStringLiteral("Quit Brivel")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !m_app->isRunning(); }, stepTimeoutMs))
        << "Quit left the app running";
    EXPECT_EQ(m_app->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(m_app->exitCode(), 0) << qPrintable(m_app->output());
    const Preferences after;
    EXPECT_FALSE(after.contains(QStringLiteral("systemDock.record")));
    EXPECT_FALSE(after.contains(QStringLiteral("finderDesktop.record")));
    EXPECT_FALSE(QFile::exists(m_state.restoreEntry()));
    shot(QStringLiteral("quit"));
    EXPECT_FALSE(m_app->output().contains(FakeBrivelServices::accessToken))
        << "the session token reached the log";
}

TEST_F(JourneysX11Test, ANewUserAddsTheirOwnModelKeysAndPaintsTheirFirstWorld)
{
    // A build that names no account service: the fake services stand in for the two providers,
    // reached straight from this computer with the keys the user types.
    m_services.pointAppAtProviders(m_home);
    m_services.setPaintsObjects(true);
    const QString anthropicKey = QStringLiteral("sk-ant-journey-7Q");
    const QString openAIKey = QStringLiteral("sk-oai-journey-4R");
    ASSERT_NO_FATAL_FAILURE(startApp());

    // The welcome offers the keys, not a sign-in that does not exist.
    const xcb_window_t welcome = waitForWindowNamed("Welcome");
    const QImage welcomed = shot(QStringLiteral("welcome"));
    ASSERT_NO_FATAL_FAILURE(expectShownInFront(welcome, welcomed, "the welcome window"))
        << qPrintable(m_app->output());
    const QImage welcomePicture = welcomed.copy(m_x11.rootGeometry(welcome));
    EXPECT_TRUE(test::ScreenText::find(welcomePicture, QStringLiteral("add your Anthropic")))
        << qPrintable(test::ScreenText::texts(welcomePicture).join(QStringLiteral(" | ")));
    EXPECT_FALSE(test::ScreenText::find(welcomePicture, QStringLiteral("Sign in")));

    // Return takes it: Settings opens at the model keys, the switch in focus.
    m_input.press(QStringLiteral("Return"));
    EXPECT_TRUE(within(stepTimeoutMs, [&] { return !m_x11.isViewable(welcome); }));
    const xcb_window_t settings = waitForWindowNamed("Brivel Settings");
    const QImage opened = shot(QStringLiteral("settings-at-the-keys"));
    ASSERT_NO_FATAL_FAILURE(expectShownInFront(settings, opened, "Settings"))
        << qPrintable(m_app->output());
    const QRect settingsFrame = m_x11.rootGeometry(settings);
    // Its title bar on the screen, also where the screen is lower than the window would be (at
    // twice the scale): the window manager's frame reaches that far above the window.
    const std::vector<uint32_t> extents = m_x11.property(settings, "_NET_FRAME_EXTENTS",
                                                         XCB_ATOM_CARDINAL);
    EXPECT_GE(settingsFrame.top() - (extents.size() == 4 ? int(extents[2]) : 0), 0)
        << "the title bar of Settings is above the screen";
    EXPECT_TRUE(test::ScreenText::find(opened.copy(settingsFrame),
                                       QStringLiteral("Use This Computer's API Keys")))
        << qPrintable(
               test::ScreenText::texts(opened.copy(settingsFrame)).join(QStringLiteral(" | ")));

    // The switch on, then each key typed and saved with Return, as a person would.
    const QImage beforeTheSwitch = test::screenArea(settingsFrame);
    m_input.press(QStringLiteral("space"));
    EXPECT_TRUE(settledOtherThan(settingsFrame, beforeTheSwitch)) << "the key rows do not come in";
    m_input.press(QStringLiteral("Tab"));
    m_input.type(anthropicKey);
    m_input.press(QStringLiteral("Return"));
    m_input.press(QStringLiteral("Tab"));
    m_input.type(openAIKey);
    m_input.press(QStringLiteral("Return"));
    const auto stored = [](const SecretItem &item) {
        return item.read(*std::make_shared<LibsecretBackend>()).value_or(QString());
    };
    EXPECT_TRUE(within(stepTimeoutMs, [&] {
        return stored(SecretItem::anthropicAPIKey()) == anthropicKey
               && stored(SecretItem::openAIAPIKey()) == openAIKey;
    })) << "the keys were not kept in the keyring";
    EXPECT_TRUE(Preferences().boolValue(QStringLiteral("developer.usesLocalKeys")));
    const QImage saved = shot(QStringLiteral("keys-saved"));
    const QStringList settingsTexts = test::ScreenText::texts(saved.copy(settingsFrame));
    EXPECT_TRUE(settingsTexts.join(QLatin1Char(' ')).contains(QStringLiteral("Saved in your")))
        << qPrintable(settingsTexts.join(QStringLiteral(" | ")));
    EXPECT_FALSE(settingsTexts.join(QLatin1Char(' ')).contains(anthropicKey))
        << "a key shows in clear";

    // The first wish, through the wish bar, paints the desktop and the Dock.
    ASSERT_NO_FATAL_FAILURE(makeWish(wishText));
    ASSERT_TRUE(within(paintingTimeoutMs, [&] { return currentWorldIsTheWish(); }))
        << qPrintable(m_app->output());
    QImage screen;
    EXPECT_TRUE(within(stepTimeoutMs,
                       [&] {
                           screen = grab();
                           return FakeBrivelServices::closeTo(
                               screen.pixelColor(40, 60), FakeBrivelServices::paintedCorner, 12);
                       }))
        << "the painting does not show: " << qPrintable(screen.pixelColor(40, 60).name());
    // The Dock's objects are painted for the world and stand on its shelf.
    const QString symbols = m_state.supportFolder() + QStringLiteral("/app-symbols");
    const auto paintedObjects = [&] {
        int count = 0;
        QDirIterator it(symbols, {QStringLiteral("*.png")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            count += it.next().contains(QLatin1String("/apps/"));
        return count;
    };
    EXPECT_TRUE(within(paintingTimeoutMs, [&] { return paintedObjects() > 0; }))
        << "no Dock object was painted";
    const std::optional<QRect> dock = dockFrame();
    ASSERT_TRUE(dock) << "the Dock does not show";
    // The first painted object is blue: it shows in the Dock once it has faded in.
    int objectPixels = 0;
    EXPECT_TRUE(within(stepTimeoutMs,
                       [&] {
                           screen = grab();
                           objectPixels = 0;
                           for (int y = dock->top(); y <= dock->bottom(); y += 2) {
                               for (int x = dock->left(); x <= dock->right(); x += 2)
                                   objectPixels += FakeBrivelServices::closeTo(
                                       screen.pixelColor(x, y), FakeBrivelServices::objectColour(0),
                                       40);
                           }
                           return objectPixels > 200;
                       }))
        << "no painted object shows in the Dock: " << objectPixels << " of its colour";
    shot(QStringLiteral("first-world"));

    // Every request went straight to a provider with the key typed for it, and nowhere else.
    const QList<test::FakeHttpServer::Request> requests = m_http.requests();
    ASSERT_FALSE(m_services.messages().isEmpty());
    ASSERT_FALSE(m_services.requestsEndingWith(QStringLiteral("/v1/images/generations")).isEmpty()
                 && m_services.requestsEndingWith(QStringLiteral("/v1/images/edits")).isEmpty());
    for (const test::FakeHttpServer::Request &request : requests) {
        if (request.path == QLatin1String("/v1/messages")) {
            EXPECT_EQ(request.header("x-api-key"), anthropicKey.toUtf8());
            EXPECT_FALSE(request.hasHeader("authorization"));
        } else if (request.path.startsWith(QLatin1String("/v1/images/"))) {
            EXPECT_EQ(request.header("authorization"), "Bearer " + openAIKey.toUtf8());
            EXPECT_FALSE(request.hasHeader("x-api-key"));
        } else {
            ADD_FAILURE() << "a request went elsewhere: " << qPrintable(request.path);
        }
    }
    EXPECT_FALSE(m_app->output().contains(anthropicKey)) << "a key reached the log";
    EXPECT_FALSE(m_app->output().contains(openAIKey)) << "a key reached the log";

    // A click on the bare wallpaper, as to clear a selection, leaves every window where it was.
    const xcb_window_t main = viewableWindowNamed("Brivel");
    ASSERT_NE(main, xcb_window_t(XCB_NONE)) << "the main window does not show";
    m_input.press(QStringLiteral("Escape")); // the wish bar steps aside
    m_input.click(bareWallpaper(grab()));
    QTest::qWait(1500); // room for the windows to hide, which they must not
    EXPECT_TRUE(m_x11.isViewable(main)) << "a wallpaper click hid the windows";
    EXPECT_TRUE(m_x11.isViewable(settings)) << "a wallpaper click hid the windows";
}

// Ten wishes in a row, each a world of its own with its painting, painted Dock objects and
// folders: what the app holds once each has settled does not grow with the worlds made. Every
// world's pictures are on disk; only the shown world's (and one being made) stay in memory, and
// what a wish's work freed goes back to the system.
TEST_F(JourneysX11Test, MemoryComesBackAfterEachOfTenWishes)
{
    setWelcomed();
    signIn();
    m_services.setPaintsObjects(true);
    m_services.setPaintsFolders(true);
    m_services.setVariesWorlds(true);
    ASSERT_NO_FATAL_FAILURE(startApp());
    ASSERT_TRUE(within(stepTimeoutMs, [&] { return dockFrame().has_value(); }))
        << qPrintable(m_app->output());
    EXPECT_TRUE(test::waitUntilAreaStill(*dockFrame(), stepTimeoutMs))
        << "the Dock does not settle";
    // The start ends with the main window, which takes the keys as it shows: a wish bar opened
    // before it would lose them to it.
    ASSERT_NE(waitForWindowNamed("Brivel", stepTimeoutMs), XCB_NONE) << "no main window";
    const qint64 pid = m_app->processId();
    const auto rssMegabytes = [pid] {
        QFile status(QStringLiteral("/proc/%1/status").arg(pid));
        if (!status.open(QIODevice::ReadOnly))
            return 0.0;
        for (const QByteArray &line : status.readAll().split('\n')) {
            if (line.startsWith("VmRSS:"))
                return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024;
        }
        return 0.0;
    };
    const auto cpuTicks = [pid] {
        QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
        if (!stat.open(QIODevice::ReadOnly))
            return 0LL;
        const QByteArray text = stat.readAll();
        const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
        return fields.value(11).toLongLong() + fields.value(12).toLongLong();
    };
    // Settled: two seconds in which the app used under a tenth of a second of CPU, and then the
    // few seconds after which a settled screen hands freed memory back.
    const auto settle = [&] {
        QDeadlineTimer deadline(paintingTimeoutMs);
        long long before = cpuTicks();
        while (!deadline.hasExpired()) {
            QTest::qWait(2000); // kept: the span the CPU use is measured over
            const long long now = cpuTicks();
            if (now - before < 10)
                break;
            before = now;
        }
        // kept: the app hands freed memory back on a timer of its own once settled, with no sign
        // outside but the figure measured here
        QTest::qWait(7000);
    };
    QList<double> rss;
    QString artID;
    for (int wish = 1; wish <= 10; ++wish) {
        ASSERT_NO_FATAL_FAILURE(makeWish(wishText + QStringLiteral(", version %1").arg(wish)));
        const QString name = FakeBrivelServices::worldName + QStringLiteral(" %1").arg(wish);
        ASSERT_TRUE(within(
            paintingTimeoutMs,
            [&] {
                const QJsonObject entry = m_state.currentHistoryEntry();
                const QString shown = entry.value(QLatin1String("artID")).toString();
                return entry.value(QLatin1String("recipe")).toObject().value(QLatin1String("name"))
                           == name
                       && !shown.isEmpty() && shown != artID;
            }))
            << "wish " << wish << " did not make its world\n"
            << qPrintable(m_app->output());
        artID = m_state.currentHistoryEntry().value(QLatin1String("artID")).toString();
        settle();
        rss.append(rssMegabytes());
        std::cout << "after wish " << wish << ": " << rss.last() << " MB RSS" << std::endl;
        RecordProperty("rss_mb_after_wish_" + std::to_string(wish), int(rss.last()));
    }
    shot(QStringLiteral("tenth-world"));
    ASSERT_EQ(m_services.worldsMade(), 10);
    // After the first wish the app holds one world's pictures; every later wish swaps them for
    // its own. The heaps vary a little with what was freed last, hence the margin.
    const double bound = rss.first() * 1.15;
    EXPECT_LE(*std::max_element(rss.begin() + 1, rss.end()), bound)
        << "RSS grew from " << rss.first() << " MB after the first wish to "
        << *std::max_element(rss.begin(), rss.end()) << " MB";
}

// After the first wish its world leads My Worlds, above the featured worlds and without a scroll,
// and its thumbnail shows this computer's apps: those the Brivel Dock pins, with their own icons.
TEST_F(JourneysX11Test, TheFirstWishsWorldLeadsMyWorldsAndItsThumbnailShowsThisComputersApps)
{
    setWelcomed();
    signIn();
    m_services.setOffersStarters(true);
    // Two apps installed in this home, each with an icon of one colour none of the paintings has,
    // pinned in the Brivel Dock after the file manager's place.
    const QColor yellow(0xF0, 0xE0, 0x10), magenta(0xE0, 0x10, 0xE0);
    DockPinList pins;
    pins.apps.append({DockPinKind::App, Workspace::fileManagerBundlePath(), std::nullopt,
                      QStringLiteral("Files"), DockFolderDisplay::Stack});
    const QDir data(m_home.dataHome());
    ASSERT_TRUE(data.mkpath(QStringLiteral("applications")));
    for (const auto &[id, colour] :
         {std::pair{"journey-browser", yellow}, std::pair{"journey-mail", magenta}}) {
        const QString icon = data.filePath(QLatin1String(id) + QStringLiteral(".png"));
        QImage picture(128, 128, QImage::Format_RGB32);
        picture.fill(colour);
        ASSERT_TRUE(picture.save(icon));
        const QString entry = data.filePath(QStringLiteral("applications/") + QLatin1String(id)
                                            + ".desktop");
        QFile file(entry);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("[Desktop Entry]\nType=Application\nName=" + QByteArray(id)
                   + "\nExec=true\nIcon=" + icon.toUtf8() + "\n");
        file.close();
        pins.apps.append(
            {DockPinKind::App, entry, std::nullopt, QLatin1String(id), DockFolderDisplay::Stack});
    }
    ASSERT_TRUE(DockPinStore(m_state.supportFolder() + QStringLiteral("/dock.json")).save(pins));
    const auto near = [](const QImage &image, const QRect &area, QColor colour) {
        int count = 0;
        for (int y = std::max(area.top(), 0); y <= std::min(area.bottom(), image.height() - 1); ++y)
            for (int x = std::max(area.left(), 0); x <= std::min(area.right(), image.width() - 1);
                 ++x)
                count += FakeBrivelServices::closeTo(image.pixelColor(x, y), colour, 40);
        return count;
    };

    ASSERT_NO_FATAL_FAILURE(startApp());
    ASSERT_TRUE(within(stepTimeoutMs, [&] { return dockFrame().has_value(); }))
        << qPrintable(m_app->output());
    ASSERT_NO_FATAL_FAILURE(makeWish(wishText));
    ASSERT_TRUE(within(paintingTimeoutMs, [&] { return currentWorldIsTheWish(); }))
        << qPrintable(m_app->output());

    // In the main window My Worlds shows the world's card first, unscrolled, with the apps in its
    // picture; the featured worlds come after it.
    m_input.press(QStringLiteral("Escape")); // the wish bar steps aside
    const xcb_window_t main = waitForWindowNamed("Brivel");
    ASSERT_NE(main, xcb_window_t(XCB_NONE)) << "the main window does not show";
    QImage window;
    std::optional<QRect> heading;
    std::optional<QRect> cardName;
    std::optional<QRect> featured;
    const bool shown = within(stepTimeoutMs, [&] {
        window = grab().copy(m_x11.rootGeometry(main));
        heading.reset();
        cardName.reset();
        featured.reset();
        // One reading of the window a turn: reading it is slow at twice the scale.
        for (const test::ScreenText::Line &line : test::ScreenText::lines(window)) {
            if (!heading && line.text.contains(QStringLiteral("My Worlds")))
                heading = line.rect;
            else if (line.text.contains(QStringLiteral("Featured worlds")))
                featured = line.rect;
            else if (heading && line.rect.top() > heading->bottom() + 40
                     && line.text.contains(FakeBrivelServices::worldName)
                     && !line.text.contains(QStringLiteral("Current look"))
                     && (!cardName || line.rect.top() < cardName->top()))
                cardName = line.rect;
        }
        // The card's picture, above its name: its thumbnail, drawn once it is loaded.
        return cardName
               && near(window,
                       QRect(cardName->left() - 12, heading->bottom(), window.width() / 2,
                             cardName->top() - heading->bottom()),
                       magenta)
                      > 4;
    });
    shot(QStringLiteral("my-worlds"));
    EXPECT_TRUE(shown) << "My Worlds' newest card, with its apps, is not on screen: "
                       << qPrintable(test::ScreenText::texts(window).join(u'|'));
    // The world's thumbnail: its Dock (the bottom band) and its Desktop show both apps' icons.
    QString thumbnail;
    ASSERT_TRUE(within(paintingTimeoutMs,
                       [&] {
                           QDirIterator it(m_state.supportFolder() + QStringLiteral("/worlds"),
                                           {QStringLiteral("thumbnail.png")}, QDir::Files,
                                           QDirIterator::Subdirectories);
                           thumbnail = it.hasNext() ? it.next() : QString();
                           // Read once written whole.
                           return !thumbnail.isEmpty() && !QImage(thumbnail).isNull();
                       }))
        << "no thumbnail was written: " << qPrintable(thumbnail);
    const QImage picture(thumbnail);
    ASSERT_FALSE(picture.isNull());
    if (const QByteArray folder = qgetenv("BRIVEL_TEST_SCREENSHOTS"); !folder.isEmpty())
        picture.save(QString::fromLocal8Bit(folder) + QStringLiteral("/journeys-thumbnail.png"));
    const int band = picture.height() * 2 / 15;
    const QRect dockBand(0, picture.height() - band, picture.width(), band);
    const QRect desktopArea(0, 0, picture.width(), picture.height() - band);
    for (const QColor &colour : {yellow, magenta}) {
        EXPECT_GT(near(picture, dockBand, colour), 100)
            << "the thumbnail's Dock does not show the app of " << qPrintable(colour.name());
        EXPECT_GT(near(picture, desktopArea, colour), 100)
            << "the thumbnail's Desktop does not show the app of " << qPrintable(colour.name());
    }

    if (cardName && featured) {
        EXPECT_GT(featured->top(), cardName->bottom())
            << "the featured worlds come before the user's own";
    }
}

// Six items on the Desktop of a 1080-line screen: every name stands above the Dock, and each
// item keeps its place when the Dock goes and comes back, when the world changes and after
// Restore. After a restart the Dock shows the world's own look from its first frame.
TEST_F(JourneysX11Test, SixDesktopItemsKeepTheirNamesClearOfTheDockAndTheirPlaces)
{
    setWelcomed();
    signIn();
    {
        QFile ideas(m_home.home() + QStringLiteral("/Desktop/ideas.txt"));
        ASSERT_TRUE(ideas.open(QIODevice::WriteOnly));
        ideas.write("A lantern by the pond.\n");
    }
    const auto ourDock = [&] { return viewableWindowOfType("_NET_WM_WINDOW_TYPE_DOCK"); };
    // The commonest colour of the Dock's lowest rows: its shelf, whatever stands on it.
    const auto shelfColour = [&](const QImage &screen) -> std::optional<QRgb> {
        const xcb_window_t dock = ourDock();
        if (dock == XCB_NONE)
            return std::nullopt;
        const QRect frame = m_x11.rootGeometry(dock) & screen.rect();
        QHash<QRgb, int> counts;
        for (int y = frame.bottom() - frame.height() / 8; y <= frame.bottom(); y += 2) {
            for (int x = frame.left(); x <= frame.right(); x += 4)
                ++counts[screen.pixel(x, y) & 0xF0F0F0];
        }
        if (counts.isEmpty())
            return std::nullopt;
        return std::max_element(counts.keyValueBegin(), counts.keyValueEnd(),
                                [](const auto &a, const auto &b) { return a.second < b.second; })
            ->first;
    };
    ASSERT_NO_FATAL_FAILURE(startApp());
    ASSERT_TRUE(within(stepTimeoutMs, [&] { return ourDock() != XCB_NONE; }))
        << qPrintable(m_app->output());
    EXPECT_TRUE(test::waitUntilAreaStill(m_x11.rootGeometry(ourDock()), stepTimeoutMs))
        << "the Dock does not settle";
    const std::optional<QRgb> defaultShelf = shelfColour(shot(QStringLiteral("default-look")));
    ASSERT_TRUE(defaultShelf);
    ASSERT_NO_FATAL_FAILURE(makeWish(wishText));
    ASSERT_TRUE(within(paintingTimeoutMs, [&] { return currentWorldIsTheWish(); }))
        << qPrintable(m_app->output());
    m_input.press(QStringLiteral("Escape")); // the wish bar steps aside
    const auto mainAside = [&] {
        const xcb_window_t main = waitForWindowNamed("Brivel", 5000);
        if (main != XCB_NONE) {
            ASSERT_TRUE(m_x11.iconify(main));
            ASSERT_TRUE(within(stepTimeoutMs, [&] { return !m_x11.isViewable(main); }));
        }
    };
    ASSERT_NO_FATAL_FAILURE(mainAside());

    // Every icon selected shows its name (in this world names otherwise show under the pointer
    // only). Each icon is found by its name or, where a name lies over the icon below it and
    // does not read, by what its picture shows.
    const QList<std::pair<QString, QStringList>> marks{
        {QStringLiteral("Archive"), {QStringLiteral("Archive")}},
        {QStringLiteral("budget"), {QStringLiteral("budget"), QStringLiteral("month")}},
        {QStringLiteral("ideas"), {QStringLiteral("ideas"), QStringLiteral("by the pond")}},
        {QStringLiteral("notes"), {QStringLiteral("notes"), QStringLiteral("Buy lantern")}},
        {QStringLiteral("report"), {QStringLiteral("report"), QStringLiteral("PDF")}},
        {QStringLiteral("sunset"), {QStringLiteral("sunset")}}};
    const int scale = std::max(1, qEnvironmentVariableIntValue("BRIVEL_TEST_APP_SCALE"));
    const int columnReach = 60 * scale;
    QList<int> columnCentres; // of the icons first read
    using Places = QHash<QString, QPoint>;
    // Where each icon's mark stands; with `namesWhole`, every name must read, and each must end
    // above the Dock's shelf.
    const auto readPlaces = [&](const QString &step, bool namesWhole) {
        QList<test::ScreenText::Line> lines;
        QHash<QString, QRect> names;
        Places places;
        const bool found = within(stepTimeoutMs, [&] {
            // Kept: the pace of the readings while an icon may still glide. This world's screen
            // changes from frame to frame, so no still screen tells that a glide is over.
            QTest::qWait(600);
            // Dark print on light plates: the right half of the screen, then each column of
            // icons alone, read twice as large, as small print reads better larger.
            const QImage now = grab();
            QList<QRect> areas{QRect(now.width() / 2, 0, now.width() / 2, now.height())};
            for (const int x : std::as_const(columnCentres))
                areas.append(QRect(x - 90 * scale, 0, 180 * scale, now.height()) & now.rect());
            lines.clear();
            names.clear();
            places.clear();
            for (const QRect &area : std::as_const(areas)) {
                for (test::ScreenText::Line line : test::ScreenText::lines(now.copy(area).scaled(
                         area.size() * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation))) {
                    line.rect = QRect(area.topLeft() + line.rect.topLeft() / 2,
                                      line.rect.size() / 2);
                    lines.append(line);
                    for (const auto &[item, words] : marks) {
                        if (!names.contains(item)
                            && line.text.contains(words.first(), Qt::CaseInsensitive))
                            names.insert(item, line.rect);
                        for (const QString &word : words) {
                            if (!places.contains(item)
                                && line.text.contains(word, Qt::CaseInsensitive))
                                places.insert(item, line.rect.center());
                        }
                    }
                }
                if (names.size() == marks.size())
                    break;
            }
            // Without the Dock the rows close up and a name may lie over its neighbour's
            // picture: two may not read.
            return namesWhole ? names.size() == marks.size() : places.size() >= marks.size() - 2;
        });
        const QImage screen = shot(step);
        EXPECT_TRUE(found) << qPrintable(step)
                           << ": not every icon shows: " << qPrintable(namesRead(lines));
        if (const xcb_window_t dock = ourDock(); namesWhole && dock != XCB_NONE) {
            const QRect frame = m_x11.rootGeometry(dock);
            const std::optional<std::pair<int, int>> shelf = shelfRows(screen, frame);
            for (auto it = names.cbegin(); it != names.cend(); ++it) {
                EXPECT_LT(it->bottom(), shelf ? shelf->first : frame.top())
                    << qPrintable(step) << ": " << qPrintable(it.key())
                    << "'s name is under the Dock";
            }
        }
        if (columnCentres.isEmpty()) {
            for (const QPoint &at : std::as_const(places)) {
                if (std::none_of(columnCentres.cbegin(), columnCentres.cend(),
                                 [&](int x) { return std::abs(x - at.x()) < columnReach; }))
                    columnCentres.append(at.x());
            }
        }
        return places;
    };
    // How the icons read stand to each other: beside or above one another.
    const auto arrangement = [&](const Places &places, const Places &alsoIn) {
        QStringList items = places.keys();
        items.removeIf([&](const QString &item) { return !alsoIn.contains(item); });
        items.sort();
        QStringList relations;
        for (qsizetype a = 0; a < items.size(); ++a) {
            for (qsizetype b = a + 1; b < items.size(); ++b) {
                const QPoint first = places[items[a]], second = places[items[b]];
                const QString relation = std::abs(first.x() - second.x()) < columnReach
                                             ? (first.y() < second.y() ? QStringLiteral("above")
                                                                       : QStringLiteral("below"))
                                             : (first.x() > second.x() ? QStringLiteral("right of")
                                                                       : QStringLiteral("left of"));
                relations.append(items[a] + u' ' + relation + u' ' + items[b]);
            }
        }
        return relations;
    };
    m_input.click(bareWallpaper(grab()));
    m_input.press(QStringLiteral("ctrl+a"));
    Places first = readPlaces(QStringLiteral("six-names"), true);
    const auto expectSamePlaces = [&](const QString &step, bool namesWhole) {
        const Places now = readPlaces(step, namesWhole);
        EXPECT_EQ(arrangement(now, first).join(QStringLiteral(", ")),
                  arrangement(first, now).join(QStringLiteral(", ")))
            << qPrintable(step) << ": the icons moved";
    };

    // The Dock off and on again, from the tray: every icon stays where it stood.
    for (const bool on : {false, true}) {
        ASSERT_NO_FATAL_FAILURE(chooseFromTray(QStringLiteral("Use Brivel Dock")));
        // Turned on, the Dock asks first.
        xcb_window_t question = XCB_NONE;
        if (on && within(4000, [&] {
                return (question = viewableWindowOfType("_NET_WM_WINDOW_TYPE_DIALOG")) != XCB_NONE;
            })) {
            waitUntilPainted(question);
            const QRect frame = m_x11.rootGeometry(question);
            const std::optional<QRect> button = test::ScreenText::find(
                shot(QStringLiteral("dock-question")).copy(frame),
                QStringLiteral("Use Brivel Dock"));
            ASSERT_TRUE(button) << "the Dock's question has no \"Use Brivel Dock\"";
            m_input.click(frame.topLeft() + button->center());
        }
        EXPECT_TRUE(within(stepTimeoutMs, [&] { return (ourDock() != XCB_NONE) == on; }));
        // Kept: the icons glide, if at all, once the Dock has come or gone; this world's screen
        // changes from frame to frame, so no still screen tells that a glide is over.
        QTest::qWait(1500);
        expectSamePlaces(on ? QStringLiteral("dock-on") : QStringLiteral("dock-off"), on);
    }

    // Another world, wished for from the wish bar: the icons stay.
    ASSERT_NO_FATAL_FAILURE(makeWish(QStringLiteral("darker")));
    EXPECT_TRUE(within(paintingTimeoutMs, [&] {
        return currentTimeOfDay() == FakeBrivelServices::darkerTime;
    })) << "the wish did not become the current look";
    m_input.press(QStringLiteral("Escape"));
    EXPECT_TRUE(within(stepTimeoutMs, [&] { return wishBar() == XCB_NONE; }));
    ASSERT_NO_FATAL_FAILURE(mainAside());
    m_input.click(bareWallpaper(grab()));
    m_input.press(QStringLiteral("ctrl+a"));
    expectSamePlaces(QStringLiteral("another-world"), true);

    // Started again over the painted world: from the Dock's first frame on, its shelf is never
    // the default look's.
    const std::optional<QRgb> worldShelf = shelfColour(grab());
    ASSERT_TRUE(worldShelf);
    m_app->terminate();
    ASSERT_TRUE(m_app->waitForExit(stepTimeoutMs));
    ASSERT_NO_FATAL_FAILURE(startApp());
    QList<QRgb> frames;
    QElapsedTimer sampling;
    sampling.start();
    while (sampling.elapsed() < stepTimeoutMs && (frames.isEmpty() || frames.size() < 40)) {
        if (const std::optional<QRgb> shelf = shelfColour(grab()))
            frames.append(*shelf);
        QTest::qWait(25); // kept: the pace of the frames sampled
    }
    ASSERT_FALSE(frames.isEmpty()) << "the Dock did not show after the restart";
    QStringList seen;
    for (const QRgb frame : std::as_const(frames))
        seen.append(QColor(frame).name());
    // Before the Dock has drawn, its window shows what lies behind it (without a compositor,
    // for a moment, the server's dark fill); it then fades or fills in to the world's shelf.
    // Every frame is one of those or a blend of them, never another look.
    const auto near = [](QRgb a, QRgb b, int tolerance) {
        return FakeBrivelServices::closeTo(QColor(a), QColor(b), tolerance);
    };
    const auto between = [](QRgb frame, QRgb from, QRgb to) {
        const auto within = [](int value, int a, int b) {
            return value >= std::min(a, b) - 16 && value <= std::max(a, b) + 16;
        };
        return within(qRed(frame), qRed(from), qRed(to))
               && within(qGreen(frame), qGreen(from), qGreen(to))
               && within(qBlue(frame), qBlue(from), qBlue(to));
    };
    const bool onlyTheWorld = std::all_of(frames.cbegin(), frames.cend(), [&](QRgb frame) {
        return between(frame, frames.first(), *worldShelf)
               || between(frame, qRgb(0, 0, 0), *worldShelf);
    });
    EXPECT_TRUE(onlyTheWorld
                && std::none_of(frames.cbegin(), frames.cend(),
                                [&](QRgb frame) { return near(frame, *defaultShelf, 12); }))
        << "the Dock showed another look than the world's ("
        << qPrintable(QColor(*worldShelf).name()) << ") after the restart; the default look's is "
        << qPrintable(QColor(*defaultShelf).name()) << "; frames: " << qPrintable(seen.join(u' '));
    std::cout << "Dock frames after the restart: " << qPrintable(seen.join(u' ')) << "; default "
              << qPrintable(QColor(*defaultShelf).name()) << ", world "
              << qPrintable(QColor(*worldShelf).name()) << std::endl;
    // Kept: the restart settles, any window it shows among them; this world's screen changes
    // from frame to frame, so no still screen tells when.
    QTest::qWait(3000);
    ASSERT_NO_FATAL_FAILURE(mainAside());
    // A new run lays the icons out afresh (the places shown are not saved), every name again
    // above the Dock; from there on they stay.
    m_input.click(bareWallpaper(grab()));
    m_input.press(QStringLiteral("ctrl+a"));
    first = readPlaces(QStringLiteral("restarted"), true);

    // Restore, then the desktop shown again: the icons stand where they stood.
    ASSERT_NO_FATAL_FAILURE(chooseFromTray(QStringLiteral("Restore")));
    xcb_window_t question = XCB_NONE;
    ASSERT_TRUE(within(stepTimeoutMs, [&] {
        return (question = viewableWindowOfType("_NET_WM_WINDOW_TYPE_DIALOG")) != XCB_NONE;
    })) << "Restore asked nothing";
    waitUntilInFront(question);
    m_input.press(QStringLiteral("Tab"));
    m_input.press(QStringLiteral("space"));
    ASSERT_TRUE(within(stepTimeoutMs, [&] {
        return m_app->output().contains(QStringLiteral("Restored this computer"));
    })) << "Restore did not run";
    ASSERT_NO_FATAL_FAILURE(chooseFromTray(QStringLiteral("Show Brivel Desktop")));
    EXPECT_TRUE(within(stepTimeoutMs, [&] {
        const QImage now = grab();
        return firstDesktopIcon(now).has_value() && iconPixels(now) > 200;
    })) << "the desktop came back without the Desktop's items";
    m_input.click(bareWallpaper(grab()));
    m_input.press(QStringLiteral("ctrl+a"));
    expectSamePlaces(QStringLiteral("restored"), false);
}

} // namespace
} // namespace brivel
