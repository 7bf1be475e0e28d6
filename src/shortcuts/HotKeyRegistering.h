// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/HotKeyShortcut.h"

#include <QString>

namespace brivel {

/// The answer of a registration attempt. `status` is meaningful only for Failed,
/// `systemShortcutName` only for SystemShortcut.
struct HotKeyRegistrationResult
{
    enum class Kind {
        Registered,
        InUseByAnotherApp, // another program (or another of our registrars) holds the combination
        SystemShortcut,    // a shortcut the desktop has switched on; not tried
        Failed,
    };

    Kind kind = Kind::Failed;
    qint32 status = 0;
    QString systemShortcutName; // SystemShortcut: "GNOME's “Lock screen” shortcut"

    friend bool operator==(const HotKeyRegistrationResult &,
                           const HotKeyRegistrationResult &) = default;

    static HotKeyRegistrationResult registered() { return {Kind::Registered, 0, {}}; }
    static HotKeyRegistrationResult inUseByAnotherApp() { return {Kind::InUseByAnotherApp, 0, {}}; }
    static HotKeyRegistrationResult systemShortcut(const QString &name)
    {
        return {Kind::SystemShortcut, 0, name};
    }
    static HotKeyRegistrationResult failed(qint32 status) { return {Kind::Failed, status, {}}; }
    bool isRegistered() const { return kind == Kind::Registered; }
};

/// Holds at most one system-wide key combination for one action and runs the action when it is
/// pressed. Main thread.
class HotKeyRegistering
{
public:
    virtual ~HotKeyRegistering() = default;

    /// Gives up any combination held, then tries to hold `shortcut`. After any failure nothing
    /// is held.
    virtual HotKeyRegistrationResult registerShortcut(const HotKeyShortcut &shortcut) = 0;
    /// Gives up the combination held, if any.
    virtual void unregister() = 0;
};

} // namespace brivel
