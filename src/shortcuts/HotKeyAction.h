// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/HotKeyShortcut.h"

#include <QString>

namespace brivel {

/// What one global shortcut is for: its default, where the user's choice is stored, the
/// identifier of its registration (unique per action) and the other way to reach the feature,
/// which every notice ends with.
struct HotKeyAction
{
    QString purpose; // for log lines
    HotKeyShortcut defaultShortcut;
    QString defaultsKey;
    quint32 hotKeyID = 0;
    QString fallbackHint;

    friend bool operator==(const HotKeyAction &, const HotKeyAction &) = default;

    /// The app's four shortcuts, ⌃⌥G, ⌃⌥D, ⌃⌥A and ⌃⌥P by default, identifiers 1 … 4.
    static HotKeyAction wishBar();
    static HotKeyAction brivelDock();
    static HotKeyAction animation();
    static HotKeyAction hideFilePreviews();
};

} // namespace brivel
