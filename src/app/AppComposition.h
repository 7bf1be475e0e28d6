// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <functional>
#include <memory>

class QObject;

namespace brivel {

class BrivelDockController;
class ConfirmationPrompting;
class DesktopLayerController;
class LoginItemSettings;
class MacRestorer;
class PreferenceDomains;
class RestoreHelperService;
class SystemTakeover;
class Trashing;
class UserDefaults;

/// The composition functions that wire the app's long-lived objects together.
namespace AppComposition {

/// Registers the restore agent when `needed` and it is not enabled (also when it starts another
/// program), unregisters it when not needed and it is registered at all; otherwise does nothing.
/// Failures are logged, never thrown.
void updateRestoreAgent(bool needed, RestoreHelperService &service);

/// The hidden-state action of the system Dock's and Finder's controllers: recomputes whether
/// anything is left to restore and brings the restore agent up to date.
void finderHiddenChanged(const UserDefaults &defaults, RestoreHelperService &service);

/// What the steps of "Restore My Mac…" and "Uninstall Brivel…" act on. Every reference must
/// outlive the restorer built from it.
struct RestorerParts
{
    SystemTakeover &takeover;
    UserDefaults &defaults;
    LoginItemSettings &loginItem;
    PreferenceDomains &domains; // the system Dock's, for the app's own tile
    RestoreHelperService &restoreAgent;
    ConfirmationPrompting &prompter;
    QString bundlePath; // the app's desktop entry: its Dock tile points here, the Trash takes it
    QString bundleIdentifier;
    /// Where the bundle goes: the app passes UserTrash (which stops a hosted run), tests a
    /// FreedesktopTrash in their temporary home.
    Trashing &trash;
    std::function<void()> quit; // the app passes QCoreApplication::quit
    /// Taken down and stored as off before Apple's Dock comes back; null when there is none.
    BrivelDockController *dock = nullptr;
    /// Hidden by the restore once it has remembered why; null while the app has none.
    DesktopLayerController *desktopLayer = nullptr;
};

/// The restorer with the concrete steps: the Brivel Dock is turned off, the system Dock's and Finder's controllers give their
/// settings back, the desktop layer is remembered as restored, the login item, the app's Dock
/// tile and (outside a hosted run) the restore agent are removed, and the bundle is trashed.
/// Built once, when the app first needs it.
std::unique_ptr<MacRestorer> makeRestorer(const RestorerParts &parts, QObject *parent = nullptr);

} // namespace AppComposition
} // namespace brivel
