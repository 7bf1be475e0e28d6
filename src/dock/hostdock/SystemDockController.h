// SPDX-License-Identifier: MIT
#pragma once

#include "dock/hostdock/SystemDockRecord.h"
#include "dock/model/DockPin.h"

#include <QObject>
#include <QVariantMap>

#include <functional>

namespace brivel {

class HostTakeover;
class ProgramRelaunching;

/// Hides the session desktop's own dock or panels while the Brivel Dock is on, through its
/// HostTakeover (Plank, Dash to Dock, Xfce's and MATE's panels, …), by turning on their own
/// auto-hide after recording the user's values, and gives them back. Where no such dock is found
/// nothing is hidden or recorded. The record's presence is what `isHiddenByBrivel` mirrors, across
/// launches too. Main thread; `relauncher` must outlive the controller.
class SystemDockController final : public QObject
{
    Q_OBJECT
public:
    /// Starts hidden when the store already holds a record (a damaged one counts).
    SystemDockController(ProgramRelaunching &relauncher, SystemDockRecordStore recordStore,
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
    /// controller). With a plan found, hide takes over those settings; a record of them is given
    /// back through its settings whatever runs now. A record an earlier version left of a stand-in
    /// (no setting of this computer in it), or a damaged one where the dock found holds none of
    /// Brivel's values, is forgotten here.
    void setHostTakeover(HostTakeover *host);
    HostTakeover *hostTakeover() const { return m_host; }

    /// Records the desktop dock's values and hides it. True when the Brivel Dock may be on
    /// afterwards: the desktop's dock is hidden by Brivel, or none was found, when nothing is
    /// hidden or recorded. With a record left by an earlier run, only what the dock found now has
    /// beyond it is recorded and hidden (nothing, when it names all of it). False when recording
    /// or writing failed; the values written are then put back, and the record is kept (and the
    /// dock counted as hidden) while it holds anything.
    bool hide();
    /// Writes the recorded values back (an unset one is unset again) and deletes the record.
    /// Without a record only clears the flag. When a write fails the record and the flag stay for
    /// the next attempt. A damaged record gives the dock found its defaults; where none is found
    /// it stays, the way back for when it is.
    void restore();
    /// True when a record names settings to give back, or is damaged where the dock found holds
    /// Brivel's values: an earlier run left the desktop's dock hidden.
    bool hasRecordToGiveBack() const;
    /// Forgets a damaged record where no dock of the desktop is found, for a caller that knows
    /// the session's desktop is up (something else of it was found): there is none to give back.
    void forgetDamagedRecordWhereNothingIsFound();

    /// The system dock's pinned apps and folders ("persistent-apps" / "persistent-others" of the
    /// map as SystemDockReading::persistentApps gives them), in order, the file manager's tile
    /// ("com.apple.finder") first among the apps. Tiles that cannot be read, repeat a path or are
    /// the file manager's again are skipped.
    static DockPinList readPinnedItems(const QVariantMap &persistentApps);

Q_SIGNALS:
    void isHiddenByBrivelChanged(bool hidden);

private:
    void setHiddenByBrivel(bool hidden);
    /// Records what `host` takes over after what `record` already holds, saves both, then applies.
    bool takeOver(HostTakeover &host, SystemDockRecord record);
    void restoreOnHost(SystemDockRecord record);
    void forgetRecordOfNothing();

    ProgramRelaunching *m_relauncher;
    SystemDockRecordStore m_recordStore;
    std::function<void()> m_onHiddenChange;
    HostTakeover *m_host = nullptr;
    bool m_isHiddenByBrivel = false;
};

} // namespace brivel
