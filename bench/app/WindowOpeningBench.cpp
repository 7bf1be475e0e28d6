// SPDX-License-Identifier: MIT
#include "app/AppEnvironment.h"
#include "app/CompositionHost.h"
#include "ui/AlertConfirmationPrompter.h"
#include "app/takeover/RestoreHelperService.h"
#include "app/takeover/SystemTakeover.h"
#include "desktop/widgets/WidgetController.h"
#include "engine/theme/ThemeController.h"
#include "foundation/AppNotifications.h"
#include "foundation/Logging.h"
#include "foundation/Preferences.h"
#include "foundation/UserTrash.h"
#include "library/LibraryUI.h"
#include "platform/preferences/FilePreferenceDomains.h"
#include "platform/secrets/InMemorySecretBackend.h"
#include "support/LibraryPieces.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <memory>

namespace brivel {
namespace {

// A home as a user has it after some wishes: `worlds` worlds' pieces in the Library (a painted
// wallpaper, twelve Dock objects, four folder paintings and a frame each), the app composed over
// it as at launch. Everything lives in a temporary home.
class WindowOpeningHome
{
public:
    explicit WindowOpeningHome(int worlds)
    {
        for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            const QString folder = m_home.filePath(QString::fromLatin1(name));
            QDir().mkpath(folder);
            qputenv(name, folder.toLocal8Bit());
        }
        qputenv("BRIVEL_HOSTED_RUN", "1");
        test::fillLibraryWithWorlds(worlds);

        m_defaults = std::make_unique<Preferences>();
        CompositionHost::Services services = CompositionHost::systemServices(*m_defaults,
                                                                             m_notifications);
        services.secrets = std::make_shared<InMemorySecretBackend>();
        m_host = std::make_unique<CompositionHost>(std::move(services));
        m_takeover = std::make_unique<SystemTakeover>(*m_defaults);
        m_agent = std::make_unique<SystemRestoreHelperService>(QStringLiteral("/usr/bin/brivel"));
        m_system = std::make_unique<EnvironmentSystem>(
            EnvironmentSystem{*m_takeover, m_domains, *m_agent, m_trash, m_prompter,
                              QStringLiteral("/usr/bin/brivel")});
        m_environment = makeEnvironment(*m_host, *m_system);
    }

    const AppEnvironment &environment() const { return m_environment; }
    Preferences &defaults() const { return *m_defaults; }

private:
    QTemporaryDir m_home;
    AppNotifications m_notifications;
    std::unique_ptr<Preferences> m_defaults;
    std::unique_ptr<CompositionHost> m_host;
    FilePreferenceDomains m_domains;
    std::unique_ptr<SystemTakeover> m_takeover;
    std::unique_ptr<SystemRestoreHelperService> m_agent;
    UserTrash m_trash;
    AlertConfirmationPrompter m_prompter{lcSafety()};
    std::unique_ptr<EnvironmentSystem> m_system;
    AppEnvironment m_environment;
};

// The app's top-level window titled `title` that shows now; null when there is none.
QWidget *shownWindow(const QString &title)
{
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (window->isVisible() && window->windowTitle() == title)
            return window;
    }
    return nullptr;
}

// What the user waits for: the window made, shown and painted once.
void paintOnce(QWidget *window)
{
    if (!window)
        return;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    QPixmap frame(window->size());
    window->render(&frame);
}

// Each iteration opens a window for the first time in a freshly composed app (composing it is
// not timed) the way the user does: the Library from its menu row, Settings from its entry. The
// benchmark's argument is the number of worlds in the Library.
template<typename Open>
void openFirstTime(benchmark::State &state, const QString &title, Open open)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto home = std::make_unique<WindowOpeningHome>(int(state.range(0)));
        state.ResumeTiming();
        open(home->environment());
        QWidget *window = shownWindow(title);
        paintOnce(window);
        state.PauseTiming();
        if (!window) {
            state.SkipWithError(("no window \"" + title + "\" showed").toStdString().c_str());
            break;
        }
        // The thumbnails in flight finish before the app goes.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        home.reset();
        state.ResumeTiming();
    }
}

// Opening the Library window: its featured row, sidebar and grid over the pieces of the worlds,
// shown and painted. Target: under 500 ms.
void BM_OpenLibraryWindow(benchmark::State &state)
{
    openFirstTime(state, QStringLiteral("Library"),
                  [](const AppEnvironment &env) { env.library->show(); });
}

// Opening the Settings window: every group over the composed app, shown and painted. Target:
// under 500 ms.
void BM_OpenSettingsWindow(benchmark::State &state)
{
    openFirstTime(state, QStringLiteral("Brivel Settings"),
                  [](const AppEnvironment &env) { env.openSettings(); });
}

// Opening the widget gallery from the desktop's menu: every widget's preview, shown and painted.
// Target: under 500 ms.
void BM_OpenAddWidgetWindow(benchmark::State &state)
{
    openFirstTime(state, QStringLiteral("Add Widget"),
                  [](const AppEnvironment &env) { env.widgets->showGallery(); });
}

// Opening the Customize panel of the current world from the desktop's menu, shown and painted.
// Target: under 500 ms.
void BM_OpenCustomizePanel(benchmark::State &state)
{
    openFirstTime(state, QStringLiteral("Customize"), [](const AppEnvironment &env) {
        env.themeController->customizeWorld(env.themeController->history().currentRecipe());
    });
}

// The first iteration of the process also pays what it does once (plug-ins, fonts, the MIME
// database); it runs alone first. A Library of four worlds, then of three dozen.
BENCHMARK(BM_OpenLibraryWindow)->Unit(benchmark::kMillisecond)->Arg(4)->Iterations(1);
BENCHMARK(BM_OpenSettingsWindow)->Unit(benchmark::kMillisecond)->Arg(4)->Iterations(1);
BENCHMARK(BM_OpenLibraryWindow)->Unit(benchmark::kMillisecond)->Arg(4)->Arg(36)->Iterations(5);
BENCHMARK(BM_OpenSettingsWindow)->Unit(benchmark::kMillisecond)->Arg(4)->Arg(36)->Iterations(5);
BENCHMARK(BM_OpenAddWidgetWindow)->Unit(benchmark::kMillisecond)->Arg(4)->Iterations(5);
BENCHMARK(BM_OpenCustomizePanel)->Unit(benchmark::kMillisecond)->Arg(4)->Iterations(5);

} // namespace
} // namespace brivel
