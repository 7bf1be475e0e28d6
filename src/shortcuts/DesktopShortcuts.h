// SPDX-License-Identifier: MIT
#pragma once

#include "platform/hostdesktop/HostDesktop.h"

#include <QString>

#include <optional>

namespace brivel {

class HostSettings;

/// The shortcuts the session's desktop has switched on, which Brivel's global shortcuts leave to
/// it. They are read afresh at each question, as the user may change them in the desktop's
/// settings at any time, from the desktop that ran when this was made. Where no desktop whose
/// key bindings can be read runs, nothing is read and no combination is the desktop's. Main
/// thread.
class DesktopShortcuts
{
public:
    /// Over `settings`, which must outlive this.
    DesktopShortcuts(HostSettings &settings, HostDesktopSession session);

    /// What a user reads of the desktop's switched-on shortcut on exactly this key with exactly
    /// these hot-key modifier bits ("GNOME's “Lock screen” shortcut"); none when it has none.
    std::optional<QString> shortcutOn(quint32 keyCode, quint32 shortcutModifiers);

private:
    HostSettings &m_settings;
    HostDesktopSession m_session;
    bool m_toldWhatWasFound = false;
};

} // namespace brivel
