// SPDX-License-Identifier: MIT
#pragma once

#include "dock/model/DockOrientation.h"
#include "dock/model/DockPin.h"
#include "dock/model/DockVisibility.h"
#include "dock/window/BrivelDockControlling.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace brivel {

class ConfirmationPrompting;
class DockAccessibilityGuide;
class DockModel;
class DockPinStore;
class DockSizeSettings;
class DockWindowControlling;
class GlobalHotKey;
class SystemDockController;
class SystemDockReading;
class Preferences;
class WindowThumbnailSettings;

/// Switches the Brivel Dock on and off: asks for consent once, loads the pins (importing the
/// system dock's items the first time), builds the model and the window controller, and hides the
/// system's dock while the Dock is up; turning off undoes it and gives the system's dock back.
/// Keeps the visibility mode and which world the user turned the Dock off for. One per app; main
/// thread; logs in the "Dock" category.
///
/// User defaults: "brivelDock.enabled", "brivelDock.consented", "brivelDock.userOffForWorld",
/// "brivelDock.visibility". Signals fire only on a real change.
class BrivelDockController final : public BrivelDockControlling
{
    Q_OBJECT
public:
    /// Starts or stops a monitor that the Dock needs only while it is up; unset does nothing.
    struct MonitorSwitch
    {
        std::function<void()> start;
        std::function<void()> stop;
    };

    /// The collaborators; none owned, all must outlive the controller. `hotKey`, `accessibility`
    /// and `sizes` are only held for the settings and may be null.
    struct Dependencies
    {
        SystemDockController *systemDock = nullptr;
        SystemDockReading *systemDockReader = nullptr;
        DockPinStore *pinStore = nullptr;
        ConfirmationPrompting *prompter = nullptr;
        Preferences *defaults = nullptr;
        GlobalHotKey *hotKey = nullptr;
        DockAccessibilityGuide *accessibility = nullptr;
        WindowThumbnailSettings *thumbnailSettings = nullptr;
        MonitorSwitch running; // the running-apps monitor
        MonitorSwitch trash;   // the Trash monitor
        DockSizeSettings *sizes = nullptr;
        /// Builds the Dock model from the pins, the system dock's edge and its icon size (if set).
        std::function<std::unique_ptr<DockModel>(DockPinList, DockOrientation,
                                                 std::optional<double>)>
            makeModel;
        /// Builds the window controller of a model, which outlives it.
        std::function<std::unique_ptr<DockWindowControlling>(DockModel &)> makeWindows;
    };

    static QString enabledKey() { return QStringLiteral("brivelDock.enabled"); }
    static QString consentedKey() { return QStringLiteral("brivelDock.consented"); }
    static QString userOffForWorldKey() { return QStringLiteral("brivelDock.userOffForWorld"); }
    static QString visibilityKey() { return QStringLiteral("brivelDock.visibility"); }

    /// Down, with no model and windows; the mode is the stored one, else the system dock's own
    /// auto-hide choice from before this app changed it. Writes nothing.
    explicit BrivelDockController(Dependencies dependencies, QObject *parent = nullptr);
    ~BrivelDockController() override;

    const Dependencies &dependencies() const { return m_deps; }

    /// The Dock is up: model and windows exist.
    bool isEnabled() const override { return m_isEnabled; }
    DockVisibilityMode visibilityMode() const override { return m_visibilityMode; }
    DockSizeSettings *sizeSettings() const override { return m_deps.sizes; }
    GlobalHotKey *hotKey() const override { return m_deps.hotKey; }
    DockAccessibilityGuide *accessibility() const override { return m_deps.accessibility; }
    WindowThumbnailSettings *thumbnailSettings() const override { return m_deps.thumbnailSettings; }
    /// The model and window controller while the Dock is up; null while it is down.
    DockModel *model() const { return m_model.get(); }
    DockWindowControlling *windows() const { return m_windows.get(); }

    /// Answers the id of the world on screen (none when there is none); set by the composition.
    void setCurrentWorldID(std::function<std::optional<QString>()> currentWorldID);

    /// Before the launch's `start`, when the Dock comes back on there: makes its model and reads
    /// its tiles' pictures a little at a time meanwhile, so that `start` shows the Dock in a short
    /// turn. Does nothing where `start` asks the user first or leaves the Dock off.
    void prepareToStart();
    /// Whether pictures prepared for `start` are still being read.
    bool isPreparing() const;
    /// At launch: brings the Dock up when it was on, or, when the system's dock was left hidden by
    /// an earlier run, asks whether to give it back.
    void start();
    /// A world was applied: turns the Dock on (without the consent question) unless the user
    /// turned it off for this world. Returns `isEnabled` afterwards; false when it did nothing.
    bool worldApplied(const QString &worldID);
    /// The user's switch; turning on asks for consent once. Remembers the world on screen when
    /// turned off.
    void setEnabledByUser(bool on) override;
    /// Stores the mode and hands it to the windows, animated; an equal mode does nothing.
    void setVisibilityMode(DockVisibilityMode mode) override;
    /// Restoring this computer: forgets the off-for-world record, and when the Dock is up takes
    /// it down, gives the system's dock back and stores the Dock as off.
    void turnOff();
    /// Takes the Dock down without touching "brivelDock.enabled" or the system's dock (on quit).
    /// Safe when the Dock is down.
    void tearDownDock();

private:
    void setEnabled(bool on);
    void setUpDock();
    std::unique_ptr<DockModel> makeModel();
    bool confirmConsent();
    DockPinList importSystemDockPins();
    void adoptSystemVisibilityMode();
    DockVisibilityMode systemVisibilityMode() const;
    void setIsEnabled(bool enabled);

    Dependencies m_deps;
    std::function<std::optional<QString>()> m_currentWorldID;
    std::unique_ptr<DockModel> m_model;
    std::unique_ptr<DockModel> m_prepared; // made by `prepareToStart`, taken by `setUpDock`
    std::unique_ptr<DockWindowControlling> m_windows; // destroyed before the model
    DockVisibilityMode m_visibilityMode = DockVisibilityMode::AlwaysShow;
    bool m_isEnabled = false;
};

} // namespace brivel
