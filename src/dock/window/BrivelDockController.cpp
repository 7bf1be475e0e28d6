// SPDX-License-Identifier: MIT
#include "dock/window/BrivelDockController.h"

#include "dock/hostdock/SystemDockController.h"
#include "dock/hostdock/SystemDockReading.h"
#include "dock/model/DockModel.h"
#include "dock/model/DockPinStore.h"
#include "dock/window/DockWindowControlling.h"
#include "foundation/ConfirmationPrompting.h"
#include "foundation/Logging.h"
#include "foundation/SetIfChanged.h"
#include "foundation/Preferences.h"
#include "dock/view/DockIconProvider.h"

#include <QScopeGuard>

namespace brivel {

namespace {

// A stored visibility counts only as one of the two raw strings; anything else is left in place
// and the mode is derived afresh.
std::optional<DockVisibilityMode> storedDockVisibilityMode(const Preferences &defaults)
{
    const QVariant stored = defaults.object(BrivelDockController::visibilityKey());
    if (stored.typeId() != QMetaType::QString)
        return std::nullopt;
    return enumFromRawValue<DockVisibilityMode>(stored.toString());
}

} // namespace

BrivelDockController::BrivelDockController(Dependencies dependencies, QObject *parent)
    : BrivelDockControlling(parent)
    , m_deps(std::move(dependencies))
{
    Q_ASSERT(m_deps.systemDock && m_deps.systemDockReader && m_deps.pinStore && m_deps.prompter
             && m_deps.defaults && m_deps.makeModel && m_deps.makeWindows);
    m_visibilityMode = storedDockVisibilityMode(*m_deps.defaults).value_or(systemVisibilityMode());
}

BrivelDockController::~BrivelDockController() = default;

void BrivelDockController::setCurrentWorldID(std::function<std::optional<QString>()> currentWorldID)
{
    m_currentWorldID = std::move(currentWorldID);
}

void BrivelDockController::prepareToStart()
{
    // A record of an earlier hide means `start` asks the user first.
    if (m_model || m_prepared || !m_deps.defaults->boolValue(enabledKey())
        || m_deps.systemDock->hasRecordToGiveBack())
        return;
    m_prepared = makeModel();
    const DockSections sections = m_prepared->sections();
    m_prepared->icons().warm(sections.apps + sections.others);
}

bool BrivelDockController::isPreparing() const
{
    return m_prepared && m_prepared->icons().isWarming();
}

void BrivelDockController::start()
{
    // Whatever `start` decides, a model prepared for it is not kept past it.
    const auto dropPrepared = qScopeGuard([this] { m_prepared.reset(); });
    Preferences &defaults = *m_deps.defaults;
    const bool enabled = defaults.boolValue(enabledKey());
    if (!m_deps.systemDock->hasRecordToGiveBack()) {
        if (!enabled)
            return;
        setUpDock();
        if (!m_deps.systemDock->hide()) {
            tearDownDock();
            defaults.set(enabledKey(), false);
        }
        return;
    }

    // A record means an earlier run hid the system's dock and never gave it back (a crash, a
    // kill): the user decides whatever the stored switch says.
    qCInfo(lcDock).noquote() << QStringLiteral(
        "The system's dock was left hidden by a previous session");
    const ConfirmationRequest question{
        QStringLiteral("Restore the system dock?"),
        QStringLiteral("Brivel didn’t quit normally last time, so your desktop’s own dock or "
                       "panel is still hidden. Restoring brings it back and turns the Brivel Dock "
                       "off. If you keep the Brivel Dock, your own dock comes back when Brivel "
                       "quits."),
        QStringLiteral("Restore System Dock"),
        QStringLiteral("Keep Brivel Dock"),
    };
    const ConfirmationAnswer answer = m_deps.prompter->confirm(question, false);
    if (answer.quitting)
        return; // the quit gives the system dock back; nothing is set up on the way out
    if (answer.confirmed) {
        m_deps.systemDock->restore();
        defaults.set(enabledKey(), false);
        return;
    }
    // The old record's dock stays hidden under it; the dock that runs now may be another one (a
    // session of another desktop since), which is hidden too, beside what the record names.
    setUpDock();
    if (!m_deps.systemDock->hide()) {
        // Both docks at once would stack at the same edge: the user's comes back whole instead.
        qCCritical(lcDock).noquote()
            << QStringLiteral("Could not prepare the system's dock; leaving the Brivel Dock off");
        tearDownDock();
        m_deps.systemDock->restore();
        defaults.set(enabledKey(), false);
        return;
    }
    defaults.set(enabledKey(), true);
}

bool BrivelDockController::worldApplied(const QString &worldID)
{
    if (m_isEnabled)
        return false;
    Preferences &defaults = *m_deps.defaults;
    const QVariant offForWorld = defaults.object(userOffForWorldKey());
    if (offForWorld.isValid()) {
        if (offForWorld.typeId() == QMetaType::QString && offForWorld.toString() == worldID)
            return false;
        defaults.remove(userOffForWorldKey());
    }
    // Applying a world is itself the user's request for the themed Dock.
    defaults.set(consentedKey(), true);
    qCInfo(lcDock).noquote() << QStringLiteral("World applied: the Brivel Dock is on");
    setEnabled(true);
    return m_isEnabled;
}

void BrivelDockController::setEnabledByUser(bool on)
{
    if (on == m_isEnabled)
        return;
    setEnabled(on);
    if (m_isEnabled != on)
        return; // declined or failed: the world record stays as it was
    Preferences &defaults = *m_deps.defaults;
    if (on) {
        defaults.remove(userOffForWorldKey());
        return;
    }
    const std::optional<QString> world = m_currentWorldID ? m_currentWorldID() : std::nullopt;
    defaults.set(userOffForWorldKey(), world.value_or(QString()));
}

void BrivelDockController::setVisibilityMode(DockVisibilityMode mode)
{
    // The signals are the interface's, so the owner is named as the interface.
    if (!setIfChanged<BrivelDockControlling>(this, m_visibilityMode, mode,
                                             &BrivelDockControlling::visibilityModeChanged))
        return;
    m_deps.defaults->set(visibilityKey(), rawValue(mode));
    if (m_windows)
        m_windows->setMode(mode, true);
    qCInfo(lcDock).noquote() << QStringLiteral("Brivel Dock visibility: %1").arg(rawValue(mode));
}

void BrivelDockController::turnOff()
{
    m_deps.defaults->remove(userOffForWorldKey());
    if (m_isEnabled)
        setEnabled(false);
}

void BrivelDockController::tearDownDock()
{
    if (m_windows)
        m_windows->off();
    // The windows hold the model, so they go first.
    m_windows.reset();
    m_model.reset();
    if (m_deps.running.stop)
        m_deps.running.stop();
    if (m_deps.trash.stop)
        m_deps.trash.stop();
    setIsEnabled(false);
}

void BrivelDockController::setEnabled(bool on)
{
    if (on == m_isEnabled)
        return;
    Preferences &defaults = *m_deps.defaults;
    if (!on) {
        tearDownDock();
        m_deps.systemDock->restore();
        defaults.set(enabledKey(), false);
        return;
    }
    if (!confirmConsent())
        return;
    setUpDock();
    if (m_deps.systemDock->hide()) {
        defaults.set(enabledKey(), true);
        return;
    }
    // Both docks at once would stack at the same edge; without the system's out of the way ours
    // stays off and the stored switch is left as it was.
    qCCritical(lcDock).noquote() << QStringLiteral(
        "Could not prepare the system's dock; leaving the Brivel Dock off");
    tearDownDock();
}

void BrivelDockController::setUpDock()
{
    if (m_model)
        return;
    std::unique_ptr<DockModel> model = m_prepared ? std::move(m_prepared) : makeModel();
    if (m_deps.running.start)
        m_deps.running.start();
    if (m_deps.trash.start)
        m_deps.trash.start();
    adoptSystemVisibilityMode();

    std::unique_ptr<DockWindowControlling> windows = m_deps.makeWindows(*model);
    if (windows->mode() != m_visibilityMode)
        windows->setMode(m_visibilityMode);
    windows->on();
    model->refreshMinimizedWindows();

    m_model = std::move(model);
    m_windows = std::move(windows);
    setIsEnabled(true);
}

std::unique_ptr<DockModel> BrivelDockController::makeModel()
{
    // An unreadable "dock.json" loads as no pins too: the import then shows, and the store's
    // refusal to replace that file keeps the user's pins.
    std::optional<DockPinList> pins = m_deps.pinStore->load().pins;
    if (!pins)
        pins = importSystemDockPins();
    const SystemDockReading &system = *m_deps.systemDockReader;
    return m_deps.makeModel(std::move(*pins), system.orientation(), system.tileSize());
}

bool BrivelDockController::confirmConsent()
{
    Preferences &defaults = *m_deps.defaults;
    if (defaults.boolValue(consentedKey()))
        return true;
    const ConfirmationRequest question{
        QStringLiteral("Use the Brivel Dock?"),
        QStringLiteral("Brivel will show its own themed Dock and hide your desktop’s own dock or "
                       "panel while it’s on, by turning on its automatic hiding with a long "
                       "delay. No other setting of that dock changes.\n\n"
                       "Turning the Brivel Dock off, or quitting Brivel, puts your own dock back "
                       "exactly as it was."),
        QStringLiteral("Use Brivel Dock"),
        QStringLiteral("Cancel"),
    };
    if (!m_deps.prompter->confirm(question, false).confirmed)
        return false;
    defaults.set(consentedKey(), true);
    return true;
}

DockPinList BrivelDockController::importSystemDockPins()
{
    const DockPinList pins = SystemDockController::readPinnedItems(
        m_deps.systemDockReader->persistentApps());
    QString error;
    if (m_deps.pinStore->save(pins, &error)) {
        qCInfo(lcDock).noquote() << QStringLiteral("Imported %1 apps and %2 folders from the Dock")
                                        .arg(pins.apps.size())
                                        .arg(pins.folders.size());
    } else {
        qCCritical(lcDock).noquote()
            << QStringLiteral("Could not save the imported dock: %1").arg(error);
    }
    // Shown either way; a later start imports again while "dock.json" is still missing.
    return pins;
}

void BrivelDockController::adoptSystemVisibilityMode()
{
    if (m_deps.defaults->object(visibilityKey()).typeId() == QMetaType::QString)
        return;
    const DockVisibilityMode mode = systemVisibilityMode();
    setIfChanged<BrivelDockControlling>(this, m_visibilityMode, mode,
                                        &BrivelDockControlling::visibilityModeChanged);
    m_deps.defaults->set(visibilityKey(), rawValue(mode));
}

DockVisibilityMode BrivelDockController::systemVisibilityMode() const
{
    // While an earlier hide is recorded, the system dock's current auto-hide is ours; the record
    // holds the user's own choice. A damaged record has no values and counts as "always show".
    bool autohide = false;
    if (const std::optional<SystemDockRecord> record = m_deps.systemDock->recordStore().load())
        autohide = record->originalAutohide.value_or(false);
    else
        autohide = m_deps.systemDockReader->autohide().value_or(false);
    return autohide ? DockVisibilityMode::AutoHide : DockVisibilityMode::AlwaysShow;
}

void BrivelDockController::setIsEnabled(bool enabled)
{
    setIfChanged<BrivelDockControlling>(this, m_isEnabled, enabled,
                                        &BrivelDockControlling::isEnabledChanged);
}

} // namespace brivel
