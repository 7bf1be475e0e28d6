// SPDX-License-Identifier: MIT
#pragma once

#include <QStringList>

namespace brivel {

class FileManagerDesktopController;
class PreferenceDomains;
class SystemDockController;
class Preferences;

/// The restore-only mode: started by the restore agent with "--restore-after-crash", it gives the
/// recorded system settings back, brings the agent up to date and ends, without building the app.
namespace CrashRestoreHelper {

inline constexpr const char *restoreSwitch = "--restore-after-crash";

/// True when `arguments` hold the switch (anywhere).
bool isRequested(const QStringList &arguments);

/// Runs the mode on these stores when `arguments` ask for it and answers true (the caller then
/// ends the process with status 0); answers false at once otherwise. When the app itself is
/// running, nothing is restored and the agent is left as it is.
bool runIfRequested(const QStringList &arguments, Preferences &defaults,
                    const QString &executablePath);

/// True while "systemDock.record" or "finderDesktop.record" holds any value (not decoded).
bool isRestoreAgentNeeded(const Preferences &defaults);

/// Restores the system's dock when it is hidden by Brivel, and the file manager's desktop icons
/// unconditionally; says so only when nothing is left to give back. A damaged record of a kind
/// of which nothing is found is forgotten once something else of the desktop is found.
void restoreSystem(SystemDockController &dock, FileManagerDesktopController &fileManager);

/// Deletes the agent file that older versions wrote by hand ($HOME/Library/LaunchAgents/
/// com.quillforge.brivel.restore.plist); every error is ignored. Does nothing in a hosted run.
void removeLegacyAgentFile();

} // namespace CrashRestoreHelper
} // namespace brivel
