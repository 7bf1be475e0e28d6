// SPDX-License-Identifier: MIT
#include "app/AppEnvironment.h"
#include "app/CompositionHost.h"
#include "widgets/AlertConfirmationPrompter.h"
#include "app/takeover/RestoreHelperService.h"
#include "app/takeover/SystemTakeover.h"
#include "foundation/AppNotifications.h"
#include "foundation/Logging.h"
#include "foundation/UserDefaults.h"
#include "foundation/UserTrash.h"
#include "library/ArtLibraryStore.h"
#include "library/LibraryUI.h"
#include "platform/preferences/FilePreferenceDomains.h"
#include "platform/secrets/InMemorySecretBackend.h"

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

// A home as a user has it after a few wishes: four worlds' pieces in the Library (a painted
// wallpaper, twelve Dock objects, four folder paintings and a frame each), the app composed over
// it as at launch. Everything lives in a temporary home.
class WindowOpeningHome
{
public:
    WindowOpeningHome()
    {
        for (const char *name : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            const QString folder = m_home.filePath(QString::fromLatin1(name));
            QDir().mkpath(folder);
            qputenv(name, folder.toLocal8Bit());
        }
        qputenv("BRIVEL_HOSTED_RUN", "1");
        fillLibrary();

        m_defaults = std::make_unique<UserDefaults>();
        CompositionHost::Services services = CompositionHost::systemServices(*m_defaults, m_notifications);
        services.secrets = std::make_shared<InMemorySecretBackend>();
        m_host = std::make_unique<CompositionHost>(std::move(services));
        m_takeover = std::make_unique<SystemTakeover>(m_domains, *m_defaults);
        m_agent = std::make_unique<SystemRestoreHelperService>(QStringLiteral("/usr/bin/brivel"));
        m_system = std::make_unique<EnvironmentSystem>(EnvironmentSystem{
            *m_takeover, m_domains, *m_agent, m_trash, m_prompter, QStringLiteral("/usr/bin/brivel")});
        m_environment = makeEnvironment(*m_host, *m_system);
    }

    const AppEnvironment &environment() const { return m_environment; }
    UserDefaults &defaults() const { return *m_defaults; }

private:
    void fillLibrary()
    {
        const ArtLibraryStore store(ArtLibraryStore::defaultRoot());
        QDir().mkpath(store.assetsFolder());
        QList<LibraryItem> items;
        const QDateTime start(QDate(2026, 11, 1), QTime(9, 0), Qt::UTC);
        int n = 0;
        const auto add = [&](LibraryItemKind kind, int world, QSize size, const char *format) {
            QImage picture(size, QImage::Format_RGB32);
            picture.fill(QColor::fromHsv((world * 70 + n * 13) % 360, 140, 190));
            LibraryItem item;
            item.id = QStringLiteral("%1").arg(++n, 64, 10, QLatin1Char('0'));
            item.kind = kind;
            item.world = QStringLiteral("%1").arg(world, 64, 10, QLatin1Char('a'));
            item.worldName = QStringLiteral("Misty Fjord %1").arg(world);
            item.subjectName = QStringLiteral("Lantern %1").arg(n);
            item.prompt = QStringLiteral("a misty fjord at dawn, painted");
            item.wish = QStringLiteral("a misty fjord at dawn");
            item.createdAt = start.addSecs(qint64(n) * 60);
            item.fileName = item.id + QLatin1Char('.') + QString::fromLatin1(format);
            picture.save(QDir(store.assetsFolder()).filePath(item.fileName));
            items.append(item);
        };
        for (int world = 0; world < 4; ++world) {
            add(LibraryItemKind::Wallpaper, world, QSize(2304, 1440), "jpg");
            for (int i = 0; i < 12; ++i)
                add(LibraryItemKind::DockObject, world, QSize(512, 512), "png");
            for (int i = 0; i < 4; ++i)
                add(LibraryItemKind::ScenePainting, world, QSize(512, 512), "png");
            add(LibraryItemKind::FrameSwatch, world, QSize(1024, 1024), "png");
        }
        store.save(ArtLibraryStore::Index{items, {}});
    }

    QTemporaryDir m_home;
    AppNotifications m_notifications;
    std::unique_ptr<UserDefaults> m_defaults;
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
// not timed) the way the user does: the Library from its menu row, Settings from its entry.
template<typename Open>
void openFirstTime(benchmark::State &state, const QString &title, Open open)
{
    for (auto _ : state) {
        state.PauseTiming();
        auto home = std::make_unique<WindowOpeningHome>();
        state.ResumeTiming();
        open(home->environment());
        paintOnce(shownWindow(title));
        state.PauseTiming();
        // The thumbnails in flight finish before the app goes.
        QThreadPool::globalInstance()->waitForDone();
        QCoreApplication::processEvents();
        home.reset();
        state.ResumeTiming();
    }
}

// Opening the Library window: its featured row, sidebar and grid over the pieces of four
// worlds, shown and painted. Target: under 500 ms.
void BM_OpenLibraryWindow(benchmark::State &state)
{
    openFirstTime(state, QStringLiteral("Library"), [](const AppEnvironment &env) { env.library->show(); });
}

// Opening the Settings window: every group over the composed app, shown and painted. Target:
// under 500 ms.
void BM_OpenSettingsWindow(benchmark::State &state)
{
    openFirstTime(state, QStringLiteral("Brivel Settings"), [](const AppEnvironment &env) { env.openSettings(); });
}

// The first iteration of the process also pays what it does once (plug-ins, fonts, the MIME
// database); it runs alone first.
BENCHMARK(BM_OpenLibraryWindow)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OpenSettingsWindow)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_OpenLibraryWindow)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_OpenSettingsWindow)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace
} // namespace brivel
