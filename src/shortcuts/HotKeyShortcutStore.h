// SPDX-License-Identifier: MIT
#pragma once

#include "shortcuts/HotKeyAction.h"

namespace brivel {

class Preferences;

/// Keeps the user's choice of one action's shortcut under the action's defaults key, as Data
/// holding the shortcut's JSON. `defaults` must outlive the store.
class HotKeyShortcutStore
{
public:
    HotKeyShortcutStore(Preferences &defaults, HotKeyAction action);

    Preferences &defaults() const { return *m_defaults; }
    const HotKeyAction &action() const { return m_action; }

    /// The stored shortcut; the action's default when nothing is stored or the value is not Data
    /// holding a shortcut's JSON. Never logs, never changes what is stored.
    HotKeyShortcut load() const;
    /// Stores `shortcut`, or removes the key when it equals the action's default.
    void save(const HotKeyShortcut &shortcut);

private:
    Preferences *m_defaults;
    HotKeyAction m_action;
};

} // namespace brivel
