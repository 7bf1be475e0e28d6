// SPDX-License-Identifier: MIT
#pragma once

#include "shortcuts/HotKeyAction.h"
#include "shortcuts/HotKeyRegistering.h"

#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace brivel {

class DesktopShortcuts;
class KeyGrabbing;

/// The app's HotKeyRegistering: holds one desktop-wide combination for one action through a key
/// grabber (X11KeyGrabber in the app), refuses combinations the running desktop has switched on
/// as shortcuts of its own, and runs the action, synchronously, when the combination is pressed.
/// Logs under "App". Destroying the registrar destroys its grabber, which releases the keys and
/// stops listening. `desktopShortcuts` must outlive the registrar. Main thread.
class X11HotKeyRegistrar final : public HotKeyRegistering
{
public:
    /// Registers and installs nothing yet.
    X11HotKeyRegistrar(const HotKeyAction &action, std::function<void()> onPress,
                       DesktopShortcuts &desktopShortcuts, std::unique_ptr<KeyGrabbing> grabber);
    ~X11HotKeyRegistrar() override;

    /// Statuses a failed result can carry besides the grabber's.
    static constexpr qint32 eventInternalErr = -9868; // presses could not be received

    HotKeyRegistrationResult registerShortcut(const HotKeyShortcut &shortcut) override;
    void unregister() override;
    bool isRegistered() const { return m_isRegistered; }

    /// The desktop's switched-on shortcut on exactly this key code and these hot-key modifier
    /// bits, as a user reads its name; none when there is none.
    std::optional<QString> enabledSystemShortcut(quint32 keyCode, quint32 shortcutModifiers) const;
    /// Starts listening for presses unless already listening; false (logged) when it cannot.
    bool installHandlerIfNeeded();

private:
    QString m_purpose;
    std::function<void()> m_onPress;
    DesktopShortcuts *m_desktopShortcuts;
    std::unique_ptr<KeyGrabbing> m_grabber;
    bool m_isListening = false;
    bool m_isRegistered = false;
};

} // namespace brivel
