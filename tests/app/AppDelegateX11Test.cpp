// SPDX-License-Identifier: MIT
#include "app/AppDelegate.h"
#include "app/AppEnvironment.h"
#include "app/CompositionFixture.h"
#include "app/MainWindowController.h"
#include "app/ScrollingWindowContent.h"

#include "shortcuts/GlobalHotKey.h"
#include "shortcuts/X11HotKeyRegistrar.h"
#include "app/takeover/RestoreHelperService.h"
#include "app/takeover/SystemTakeover.h"
#include "desktop/items/DesktopFolderGate.h"
#include "desktop/layer/DesktopLayerController.h"
#include "library/LibraryUI.h"
#include "dock/shelf/DockLightCoordinator.h"
#include "dock/window/BrivelDockController.h"
#include "engine/theme/ThemeController.h"
#include "look/history/ThemeHistory.h"
#include "onboarding/launch/LaunchSetup.h"
#include "recipe/DockStyleMapping.h"
#include "onboarding/launch/WelcomeView.h"
#include "onboarding/launch/WelcomeWindow.h"
#include "platform/preferences/FilePreferenceDomains.h"
#include "platform/trash/FreedesktopTrash.h"
#include "platform/x11/X11ShowDesktop.h"
#include "wish/WishBarController.h"

#include "support/FakePrompter.h"
#include "support/LogCapture.h"
#include "support/X11TestServer.h"

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace brivel {
namespace {

class RecordingRestoreAgent final : public RestoreHelperService
{
public:
    Status status() const override { return m_status; }
    void registerService() override { m_status = Status::Enabled; }
    void unregisterService() override { m_status = Status::NotRegistered; }

private:
    Status m_status = Status::NotRegistered;
};

// The delegate over the whole environment in a temporary home, as an ordinary (not hosted) run
// unless a test says otherwise: its hot keys reach the test's X server.
class AppDelegateX11Test : public CompositionTest
{
protected:
    void SetUp() override
    {
        if (!m_x11.waitForWindowManager()
            || QGuiApplication::platformName() != QLatin1String("xcb"))
            GTEST_SKIP() << "needs an X server with a window manager";
        m_home.setEnv("BRIVEL_HOSTED_RUN", std::nullopt);
        // The environment's polls pause as in the app, not at once over and over.
        m_sleeper->setHolding(true);
        QDir().mkpath(QDir(m_home.home()).filePath(QStringLiteral("Desktop")));
        // The Desktop may be read: no alert asks first.
        m_defaults.set(QStringLiteral("permissions.desktopFolderAllowed"), true);
    }

    ~AppDelegateX11Test() override { m_delegate.reset(); }

    // Unless `realMainWindow`, presenting the main window is only counted.
    AppDelegate &delegate(QStringList arguments = {}, bool realMainWindow = false)
    {
        EnvironmentSystem system{
            m_takeover,
            m_domains,
            m_agent,
            m_trash,
            m_prompter,
            QDir(m_home.dataHome()).filePath(QStringLiteral("applications/brivel.desktop"))};
        m_system = std::make_unique<EnvironmentSystem>(system);
        AppDelegate::Parts parts{makeEnvironment(host(), *m_system),
                                 m_system.get(),
                                 &m_defaults,
                                 &m_notifications,
                                 std::move(arguments),
                                 QStringLiteral("com.quillforge.brivel"),
                                 host().services().bundle,
                                 [this] { ++m_presented; },
                                 [] {}};
        if (realMainWindow)
            parts.presentMainWindow = nullptr;
        m_delegate = std::make_unique<AppDelegate>(std::move(parts));
        return *m_delegate;
    }

    QStringList hotKeyStates() const
    {
        const AppEnvironment &env = m_delegate->environment();
        QStringList states;
        for (GlobalHotKey *key : {env.wishBarHotKey, env.brivelDock->hotKey(), env.animationHotKey,
                                  env.previewsHotKey}) {
            states.append(key ? (key->notice() ? *key->notice() : key->shortcut().displayString())
                              : QStringLiteral("none"));
        }
        return states;
    }

    test::X11TestServer m_x11;
    FilePreferenceDomains m_domains;
    SystemTakeover m_takeover{m_defaults};
    RecordingRestoreAgent m_agent;
    FreedesktopTrash m_trash;
    test::FakePrompter m_prompter;
    std::unique_ptr<EnvironmentSystem> m_system;
    std::unique_ptr<AppDelegate> m_delegate;
    int m_presented = 0;
};

TEST_F(AppDelegateX11Test, FirstLaunchShowsOnlyTheWelcomeAndItsEndShowsTheMainWindow)
{
    AppDelegate &app = delegate({QStringLiteral("brivel"), QStringLiteral("-BrivelLaunchWish"),
                                 QStringLiteral("a misty garden")});
    test::LogCapture log;
    app.launch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.isLaunched(); }, 5000));

    ASSERT_NE(app.welcome().window(), nullptr);
    EXPECT_EQ(m_presented, 0);
    DesktopLayerController *layer = app.environment().layerController;
    EXPECT_TRUE(layer->isStarted());
    EXPECT_FALSE(layer->folderGate().isReading()) << "the Desktop is read only after the welcome";
    EXPECT_FALSE(app.environment().wishBar->isVisible()) << "no wish before the welcome";

    auto *view = app.welcome().window()->findChild<WelcomeView *>();
    ASSERT_NE(view, nullptr);
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(view, &press);
    EXPECT_EQ(app.welcome().window(), nullptr);
    EXPECT_EQ(m_presented, 1);
    EXPECT_TRUE(layer->folderGate().isReading());
    // Installed among the applications, the app is pinned at the welcome's end in the desktop's
    // own dock: here openbox alone, which has none.
    EXPECT_TRUE(log.contains(QStringLiteral("Found no dock list to pin Brivel in"),
                             QStringLiteral("Dock")));
    app.tearDown();
}

struct DockLightsAtLaunchCase
{
    const char *name;
    bool dockOn;
    DockAppIconStyle icons;
    bool read;
};
void PrintTo(const DockLightsAtLaunchCase &c, std::ostream *out)
{
    *out << c.name;
}
class DockLightsAtLaunchTest
    : public AppDelegateX11Test
    , public ::testing::WithParamInterface<DockLightsAtLaunchCase>
{};

// The Dock's painted objects show with their lights in their first frames: the lights are read
// from the start of the launch, not once the objects are first drawn (a second look of the Dock a
// moment later). A Dock that is off, or shows no painted objects, has nothing read.
TEST_P(DockLightsAtLaunchTest, ReadsTheLightsOfTheDocksPaintedObjectsBeforeTheDockStarts)
{
    const DockLightsAtLaunchCase &c = GetParam();
    ThemeRecipe recipe = ThemeRecipe::defaultRecipe();
    recipe.name = QStringLiteral("Orchard");
    recipe.art = ThemeArt{};
    recipe.art->subject = QStringLiteral("an apple tree");
    if (!recipe.dock)
        recipe.dock = ThemeDock{};
    recipe.dock->shelf = DockShelf::Wood; // a dock of the world's own, whose icon look counts
    DockAppIcons icons = resolvedAppIcons(recipe);
    icons.style = c.icons;
    recipe.dock->appIcons = icons;
    const QString world = ThemeController::recipeID(recipe);
    m_defaults.set(BrivelDockController::enabledKey(), c.dockOn);
    m_defaults.set(QString::fromLatin1(LaunchSetup::welcomedKey), true);

    AppDelegate &app = delegate();
    const AppEnvironment &env = app.environment();
    env.themeController->setHistory(ThemeHistory::starting(recipe, m_clock->now()));
    DockLightCoordinator *lights = env.areas->dockLights;
    ASSERT_NE(lights, nullptr);
    const auto isRead = [&] {
        return lights->isLoading(world) || lights->worlds().contains(world);
    };
    std::optional<bool> readWhenTheDockStarted;
    QObject::connect(env.brivelDock, &BrivelDockControlling::isEnabledChanged, lights,
                     [&](bool enabled) {
                         if (enabled && !readWhenTheDockStarted)
                             readWhenTheDockStarted = isRead();
                     });
    app.launch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.isLaunched(); }, 5000));
    if (c.dockOn)
        EXPECT_EQ(readWhenTheDockStarted, std::optional<bool>(c.read));
    else
        EXPECT_FALSE(isRead());
    app.tearDown();
}

INSTANTIATE_TEST_SUITE_P(
    Docks, DockLightsAtLaunchTest,
    ::testing::Values(DockLightsAtLaunchCase{"painted", true, DockAppIconStyle::Painted, true},
                      DockLightsAtLaunchCase{"framed", true, DockAppIconStyle::Framed, false},
                      DockLightsAtLaunchCase{"off", false, DockAppIconStyle::Painted, false}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(AppDelegateX11Test, AWelcomedLoginLaunchShowsNoWindowAndAnOrdinaryOneTheMainWindow)
{
    m_defaults.set(QStringLiteral("launch.welcomed"), true);
    AppDelegate &app = delegate(
        {QStringLiteral("brivel"), QStringLiteral("--launched-as-login-item")});
    app.launch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.isLaunched(); }, 5000));
    EXPECT_EQ(app.welcome().window(), nullptr);
    EXPECT_EQ(m_presented, 0);
    app.reopen();
    EXPECT_EQ(m_presented, 1);
    app.tearDown();
}

TEST_F(AppDelegateX11Test, AWishPassedAtLaunchOpensItsBarWhichReopeningTheMainWindowCloses)
{
    m_defaults.set(QStringLiteral("launch.welcomed"), true);
    AppDelegate &app = delegate({QStringLiteral("brivel"), QStringLiteral("-BrivelLaunchWish"),
                                 QStringLiteral("a misty garden")});
    app.launch();
    WishBarController *wishBar = app.environment().wishBar;
    ASSERT_TRUE(QTest::qWaitFor([&] { return wishBar->isVisible(); }, 5000));
    EXPECT_EQ(m_presented, 1) << "the main window shows first";
    app.reopen();
    EXPECT_EQ(m_presented, 2);
    EXPECT_FALSE(wishBar->isVisible());
    app.tearDown();
}

// The launch takes several turns; a quit in between must not start the Dock or show a window
// after the system's settings were given back.
TEST_F(AppDelegateX11Test, ATearDownDuringTheLaunchLeavesItsLaterStepsUndone)
{
    m_defaults.set(QStringLiteral("launch.welcomed"), true);
    AppDelegate &app = delegate();
    app.launch();
    app.tearDown();
    QTest::qWait(500); // room for the launch's later steps, which must not run
    EXPECT_FALSE(app.isLaunched());
    EXPECT_FALSE(app.environment().brivelDock->isEnabled());
    EXPECT_EQ(m_presented, 0);
    EXPECT_FALSE(app.environment().layerController->isStarted());
    const QWidgetList windows = QApplication::topLevelWidgets();
    EXPECT_FALSE(std::any_of(windows.begin(), windows.end(), [](const QWidget *window) {
        return window->isVisible() && window->windowTitle() == QLatin1String("Brivel Desktop");
    })) << "the desktop showed after the quit";
}

TEST_F(AppDelegateX11Test, TheFourHotKeysRegisterAtLaunchAndLetGoAtQuit)
{
    m_defaults.set(QStringLiteral("launch.welcomed"), true);
    AppDelegate &app = delegate();
    app.launch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.isLaunched(); }, 5000));
    EXPECT_EQ(hotKeyStates(),
              (QStringList{QStringLiteral("Ctrl+Alt+G"), QStringLiteral("Ctrl+Alt+D"),
                           QStringLiteral("Ctrl+Alt+A"), QStringLiteral("Ctrl+Alt+P")}));
    app.tearDown();
    // Let go: another client may now take the same combinations.
    const AppEnvironment &env = app.environment();
    for (GlobalHotKey *key :
         {env.wishBarHotKey, env.brivelDock->hotKey(), env.animationHotKey, env.previewsHotKey})
        EXPECT_FALSE(static_cast<X11HotKeyRegistrar &>(key->registrar()).isRegistered())
            << qPrintable(key->action().purpose);
}

TEST_F(AppDelegateX11Test, AHostedRunStopsAfterTheLaunchLineAndTearsNothingDown)
{
    m_home.setEnv("BRIVEL_HOSTED_RUN", QByteArray("1"));
    m_defaults.set(QStringLiteral("launch.welcomed"), true);
    test::LogCapture log;
    AppDelegate &app = delegate();
    app.launch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.isLaunched(); }, 5000));
    EXPECT_TRUE(log.contains(QStringLiteral("Brivel launched, version")));
    EXPECT_FALSE(app.environment().layerController->isStarted());
    EXPECT_EQ(m_presented, 0);
    app.tearDown();
    EXPECT_EQ(m_agent.status(), RestoreHelperService::Status::NotRegistered);
}

TEST_F(AppDelegateX11Test, OnlyASignInLinkReachesTheAccountAndNothingLogsIt)
{
    host(accountBundle());
    m_defaults.set(QStringLiteral("launch.welcomed"), true);
    test::LogCapture log;
    AppDelegate &app = delegate();
    for (const char *other : {"brivel://other", "file:///x"})
        app.handleOpenedURL(QUrl(QString::fromLatin1(other)));
    EXPECT_EQ(m_presented, 0);
    EXPECT_TRUE(m_server.requests().isEmpty());

    app.handleOpenedURL(QUrl(QStringLiteral("brivel://auth-callback?token_hash=abc")));
    EXPECT_EQ(m_presented, 1);
    EXPECT_TRUE(log.contains(QStringLiteral("Opening a sign-in link")));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !requestsTo(QStringLiteral("/functions/verify-sign-in")).isEmpty(); }, 5000));
    for (const test::LogCapture::Line &line : log.lines()) {
        EXPECT_FALSE(line.message.contains(QStringLiteral("token_hash"))
                     || line.message.contains(QStringLiteral("abc")))
            << qPrintable(line.message);
    }
}

// A wallpaper click reveals the desktop through the window manager, which then keeps ordinary
// windows unmapped: reopening (the tray's "Open Brivel", a second start) must end that, or the
// main window never comes back. Regression test for issue 75.
TEST_F(AppDelegateX11Test, ReopeningAfterTheDesktopWasRevealedBringsTheMainWindowBackOnTop)
{
    m_defaults.set(QStringLiteral("launch.welcomed"), true);
    AppDelegate &app = delegate({}, true);
    app.launch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.isLaunched(); }, 5000));
    QWidget *window = app.environment().mainWindow->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const auto client = xcb_window_t(window->winId());
    const auto showingDesktop = [&] {
        const auto value = m_x11.property(m_x11.root(), "_NET_SHOWING_DESKTOP", XCB_ATOM_CARDINAL);
        return !value.empty() && value.front() != 0;
    };
    const auto onTopAndActive = [&] {
        const auto stack = m_x11.property(m_x11.root(), "_NET_CLIENT_LIST_STACKING",
                                          XCB_ATOM_WINDOW);
        return m_x11.isViewable(client) && !stack.empty() && stack.back() == client
               && m_x11.activeWindow() == client;
    };
    ASSERT_TRUE(QTest::qWaitFor(onTopAndActive, 5000));

    for (const char *way : {"reopen", "reopen again"}) {
        SCOPED_TRACE(way);
        // What a wallpaper click asks of the window manager; asked again should a busy window
        // manager have let the request pass.
        X11ShowDesktop windowManager;
        const auto revealed = [&] { return showingDesktop() && !m_x11.isViewable(client); };
        for (int attempt = 0; attempt < 5 && !revealed(); ++attempt) {
            if (!showingDesktop()) {
                ASSERT_TRUE(windowManager.toggleShowingDesktop());
            }
            (void)QTest::qWaitFor(revealed, 2000);
        }
        ASSERT_TRUE(revealed()) << "showing the desktop: " << showingDesktop()
                                << ", window viewable: " << m_x11.isViewable(client);

        app.reopen();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !showingDesktop() && onTopAndActive(); }, 5000));
    }
    app.tearDown();
}

// On a 1920 × 1080 display the first main window shows the whole home view, the wish field at
// the top and My Worlds below, without scrolling. Regression test for issue 75.
TEST_F(AppDelegateX11Test, TheFirstMainWindowShowsTheWishFieldAndMyWorldsWithoutScrolling)
{
    m_defaults.set(QStringLiteral("launch.welcomed"), true);
    AppDelegate &app = delegate({}, true);
    app.launch();
    ASSERT_TRUE(QTest::qWaitFor([&] { return app.isLaunched(); }, 5000));
    MainWindowController &main = *app.environment().mainWindow;
    QWidget *window = main.window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    const auto shownWhole = [&](const char *part) {
        const auto widgets = window->findChildren<QWidget *>();
        const auto found = std::find_if(widgets.begin(), widgets.end(), [&](QWidget *widget) {
            return widget->isVisible() && QByteArray(widget->metaObject()->className()) == part;
        });
        return found != widgets.end()
               && window->rect().contains(
                   QRect((*found)->mapTo(window, QPoint(0, 0)), (*found)->size()));
    };
    // The home view's entries come in over a few turns of the event loop; the window follows.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return shownWhole("brivel::WishBarView") && shownWhole("brivel::WorldsGridView"); },
        3000))
        << "window " << window->height() << ", content "
        << main.scrollingContent()->content()->sizeHint().height();
    EXPECT_FALSE(main.scrollingContent()->verticalScrollBar()->isVisible());
    app.tearDown();
}

TEST_F(AppDelegateX11Test, LibraryOpensItsWindow)
{
    AppDelegate &app = delegate();
    app.environment().library->show();
    QStringList shown;
    for (const QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible())
            shown.append(window->windowTitle());
    }
    EXPECT_TRUE(shown.contains(QStringLiteral("Library"))) << qPrintable(shown.join(u", "));
}

} // namespace
} // namespace brivel
