// SPDX-License-Identifier: MIT
#pragma once

#include "dock/takeover/SystemDockRecord.h"
#include "dock/model/DockPin.h"

#include <QObject>
#include <QVariantMap>

#include <functional>

namespace brivel {

class HostTakeover;
class ProgramRelaunching;
class SystemDockPreferencesAccessing;

/// Hides the system's dock or panels while the Brivel Dock is on, by turning on their own
/// auto-hide (with a 1000 s delay where they have one) after recording the user's values, and
/// gives them back: the session desktop's dock or panels through its HostTakeover (Plank, Dash to
/// Dock, Xfce's and MATE's panels, …), else the stand-in preferences. The record's presence is
/// what `isHiddenByBrivel` mirrors, across launches too. Main thread; `preferences` and
/// `relauncher` must outlive the controller.
class SystemDockController final : public QObject
{
    Q_OBJECT
public:
    /// Starts hidden when the store already holds a record (a damaged one counts).
    SystemDockController(SystemDockPreferencesAccessing &preferences,
                         ProgramRelaunching &relauncher, SystemDockRecordStore recordStore,
                         QObject *parent = nullptr);
    ~SystemDockController() override;

    bool isHiddenByBrivel() const { return m_isHiddenByBrivel; }
    /// Where the record of the system dock's own values is kept.
    const SystemDockRecordStore &recordStore() const { return m_recordStore; }

    /// Called once right after isHiddenByBrivel changes value, before the signal; not on a set to
    /// the same value. The composition uses it to bring the restore agent up to date.
    const std::function<void()> &onHiddenChange() const { return m_onHiddenChange; }
    void setOnHiddenChange(std::function<void()> action);

    /// The session desktop's own dock or panels, when it has them (`host` must outlive the
    /// controller). With a plan found, hide takes over those settings instead of the stand-in
    /// preferences; a record of them is given back through its settings whatever runs now.
    void setHostTakeover(HostTakeover *host) { m_host = host; }
    HostTakeover *hostTakeover() const { return m_host; }

    /// Records the Dock's auto-hide values, turns auto-hide on with a 1000 s delay and restarts
    /// the Dock. True when the Dock is hidden by Brivel afterwards, also when it already was (then
    /// nothing is written). False when recording or writing failed; the written values are then
    /// put back, and the record is kept (and the Dock counted as hidden) only if that failed too.
    bool hide();
    /// Writes the recorded values back (an absent one removes its key), deletes the record and
    /// restarts the Dock. Without a record only clears the flag. When a write fails the record and
    /// the flag stay for the next attempt.
    void restore();

    /// The system dock's pinned apps and folders ("persistent-apps" / "persistent-others" of the
    /// map as SystemDockReading::persistentApps gives them), in order, the file manager's tile
    /// ("com.apple.finder") first among the apps. Tiles that cannot be read, repeat a path or are
    /// the file manager's again are skipped.
    static DockPinList readPinnedItems(const QVariantMap &persistentApps);

Q_SIGNALS:
    void isHiddenByBrivelChanged(bool hidden);

private:
    void setHiddenByBrivel(bool hidden);
    bool hideOnHost();
    void restoreOnHost(SystemDockRecord record);

    SystemDockPreferencesAccessing *m_preferences;
    ProgramRelaunching *m_relauncher;
    SystemDockRecordStore m_recordStore;
    std::function<void()> m_onHiddenChange;
    HostTakeover *m_host = nullptr;
    bool m_isHiddenByBrivel = false;
};

} // namespace brivel
