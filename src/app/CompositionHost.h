// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/BundleInfo.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSizeF>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class QNetworkAccessManager;

namespace brivel {

class AppNotifications;
class AppSymbolCoordinator;
class Clock;
class DockBadgeArtist;
class DockLightCoordinator;
class DockModel;
class FileManagerFolderIcons;
class LibraryPresenting;
class LivingLightCoordinator;
class LivingWorldsController;
class LivingPowerMonitor;
class LivingSignals;
class SecretBackend;
class SerialWrites;
class Sleeper;
class TextRecognizing;
class Preferences;
class SceneFolderCoordinator;
class Workspace;

/// The objects beside the world engine that paint and show a world's parts, as the composition
/// made them, for it to hand to the menus, windows and tests that reach them, and for the
/// engine's own parts to read those made after it. Each is null until it is made, and once it
/// is gone.
struct WorldAreas
{
    QPointer<AppSymbolCoordinator> appSymbols;
    QPointer<SceneFolderCoordinator> sceneFolders;
    QPointer<DockLightCoordinator> dockLights;
    QPointer<LivingLightCoordinator> livingLight;
    QPointer<FileManagerFolderIcons> fileManagerIcons;
    QPointer<DockBadgeArtist> badgeArtist;
    /// The Dock's model while the Dock is up (each time it comes up, a new one).
    QPointer<DockModel> dock;
    QPointer<LivingWorldsController> living;
    /// The art library's coordinator, which the menus and drop handlers reach.
    QPointer<LibraryPresenting> library;
};

/// What every composition function builds with, and the owner of everything they build: the
/// long-lived QObjects are its children, the plain values it keeps alive through keep(). It
/// outlives every closure the composition installs. On destruction the objects go in the
/// reverse order of their making, so nothing outlives what it was built over. Main thread.
class CompositionHost final : public QObject
{
    Q_OBJECT
public:
    /// The process-wide facilities the composition reaches for. The app passes the real ones
    /// (`systemServices`); tests pass fakes in a temporary home.
    struct Services
    {
        BundleInfo bundle;               // where the account configuration is read
        Preferences *defaults = nullptr; // the standard user defaults; must outlive the host
        AppNotifications *notifications = nullptr; // "BrivelArtSaved", "BrivelSignInRequested"
        std::shared_ptr<SecretBackend> secrets;    // the keyring of every secret item
        std::shared_ptr<Clock> clock;
        std::shared_ptr<Sleeper> sleeper;
        std::shared_ptr<LivingSignals> livingSignals; // power, displays, Reduce Motion
        std::shared_ptr<Workspace> workspace;
        std::shared_ptr<const TextRecognizing> recognizer; // reads painted text back
        /// The displays' sizes in points, the primary display first.
        std::function<QList<QSizeF>()> screenSizes;
        /// The installed font family names.
        std::function<QStringList()> fontFamilies;
    };

    /// Starts the living signals' observation into the host's power monitor.
    explicit CompositionHost(Services services, QObject *parent = nullptr);
    ~CompositionHost() override;

    /// The facilities of the running app over its defaults and notifications: the bundle with
    /// the environment's overrides, the Secret Service (an in-memory keyring when none answers),
    /// the system clock and real pauses, the D-Bus and X11 living signals, the desktop's
    /// workspace, Tesseract, the screens of the GUI application and its font database.
    static Services systemServices(Preferences &defaults, AppNotifications &notifications);

    const Services &services() const { return m_services; }
    Preferences &defaults() const { return *m_services.defaults; }
    AppNotifications &notifications() const { return *m_services.notifications; }
    const Clock &clock() const { return *m_services.clock; }
    Sleeper &sleeper() const { return *m_services.sleeper; }

    /// The one network session of every model and account client: no disk cache, cookies kept in
    /// memory only (the session of a private window).
    QNetworkAccessManager *network() const { return m_network; }
    /// The one power monitor over the living signals: living worlds, living light and the
    /// painting animations read it.
    LivingPowerMonitor &power() const { return *m_power; }
    /// The write lock of the app-symbol store's root, shared by every store over that root.
    const std::shared_ptr<SerialWrites> &appSymbolWrites() const { return m_appSymbolWrites; }
    /// The world's area objects made so far.
    WorldAreas &areas() { return m_areas; }
    const WorldAreas &areas() const { return m_areas; }

    /// Keeps `value` alive as long as the host and answers it.
    template<typename T>
    T &keep(std::shared_ptr<T> value)
    {
        T &kept = *value;
        m_kept.push_back(std::move(value));
        return kept;
    }

private:
    Services m_services;
    QNetworkAccessManager *m_network = nullptr;
    LivingPowerMonitor *m_power = nullptr;
    std::shared_ptr<SerialWrites> m_appSymbolWrites;
    WorldAreas m_areas;
    std::vector<std::shared_ptr<void>> m_kept;
};

} // namespace brivel
