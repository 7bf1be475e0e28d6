// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

#include <functional>

namespace brivel {

class PermissionExplaining;
class Preferences;

/// The user's consent to reading the Desktop folder, asked once and kept in the user defaults
/// under "permissions.desktopFolderAllowed" (a Boolean; any stored value means the question is
/// settled), and whether the system refused the last read while the user had agreed. Each flag
/// notifies only when it changes. Main thread; the defaults and the explainer must outlive it.
class DesktopFolderAccess final : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *allowedKey = "permissions.desktopFolderAllowed";

    /// `isAllowed` = the stored Boolean, else `allowedByDefault` (the owner passes whether the
    /// saved desktop layout exists, i.e. the folder was shown before). Not denied; no callbacks.
    DesktopFolderAccess(Preferences &defaults, PermissionExplaining &explainer,
                        bool allowedByDefault, QObject *parent = nullptr);

    bool isAllowed() const { return m_isAllowed; }
    bool isDeniedBySystem() const { return m_isDeniedBySystem; }

    /// Run when `isDeniedBySystem` becomes true; the owner shows the denial alert.
    void setOnDeniedBySystem(std::function<void()> action)
    {
        m_onDeniedBySystem = std::move(action);
    }
    /// Run when `allow` grants access.
    void setOnAllow(std::function<void()> action) { m_onAllow = std::move(action); }

    /// Whether the folder may be read. Asks the explainer only when not allowed and nothing is
    /// stored yet, then stores the answer; a stored answer is never asked again. Never runs
    /// onAllow: the caller reads on a yes.
    bool askOnce();
    /// The grant from the settings: when not allowed yet, allows, stores true and runs onAllow.
    void allow();
    /// After each read: `refused` is true when the system refused it. The flag follows the read
    /// while allowed (a refusal while not allowed leaves it false); the denied-by-system action runs only
    /// when it turns true.
    void noteDenial(bool refused);

Q_SIGNALS:
    void isAllowedChanged(bool allowed);
    void isDeniedBySystemChanged(bool denied);

private:
    Preferences &m_defaults;
    PermissionExplaining &m_explainer;
    std::function<void()> m_onDeniedBySystem;
    std::function<void()> m_onAllow;
    bool m_isAllowed = false;
    bool m_isDeniedBySystem = false;
};

} // namespace brivel
