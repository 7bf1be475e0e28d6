// SPDX-License-Identifier: MIT
#pragma once

namespace brivel {

class RestoreHelperService;
class UserDefaults;

/// The composition functions that wire the app's long-lived objects together.
namespace AppComposition {

/// Registers the restore agent when `needed` and it is not enabled, unregisters it when not
/// needed and it is enabled; otherwise does nothing. Failures are logged, never thrown.
void updateRestoreAgent(bool needed, RestoreHelperService &service);

/// The hidden-state action of the system Dock's and Finder's controllers: recomputes whether
/// anything is left to restore and brings the restore agent up to date.
void finderHiddenChanged(const UserDefaults &defaults, RestoreHelperService &service);

} // namespace AppComposition
} // namespace brivel
