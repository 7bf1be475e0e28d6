// SPDX-License-Identifier: MIT
#pragma once

#include <memory>

namespace brivel {

class BrivelDockController;
class ConfirmationPrompting;
class DesktopAppearance;
class PreferenceDomains;
class SystemTakeover;
class UserDefaults;

/// The Brivel Dock as the running app has it: the system's workspace, screens, window list and
/// workspace events, the pins in "dock.json", the size settings and the controller that brings
/// the Dock up and down, with `makeModel` and `makeWindows` building a live model and its
/// window controller each time the Dock comes up. The Trash tile follows the user's Trash
/// (watched while the Dock is up) and empties and fills it through the file manager's stand-in;
/// running apps and minimized windows have no live sources yet.
/// Every reference must outlive this. Main thread.
class DockComposition final
{
public:
    struct Shared
    {
        SystemTakeover &takeover;
        PreferenceDomains &domains;
        UserDefaults &defaults;
        ConfirmationPrompting &prompter;
        DesktopAppearance &appearance;
    };

    explicit DockComposition(const Shared &shared);
    ~DockComposition();

    BrivelDockController &controller();

private:
    struct Parts;
    std::unique_ptr<Parts> d;
};

} // namespace brivel
