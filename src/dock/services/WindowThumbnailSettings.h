// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>

namespace brivel {

class PermissionExplaining;
class ScreenCaptureAccessing;
class Preferences;

/// The user's choice to show window thumbnails on the Dock, kept under
/// "brivelDock.windowThumbnails", and whether capturing was allowed when last read (false while
/// off). Each flag notifies only when it changes. Main thread; the defaults and the access must
/// outlive it.
class WindowThumbnailSettings final : public QObject
{
    Q_OBJECT
public:
    static constexpr const char *enabledKey = "brivelDock.windowThumbnails";

    WindowThumbnailSettings(Preferences &defaults, ScreenCaptureAccessing &access,
                            QObject *parent = nullptr);

    bool isEnabled() const { return m_isEnabled; }
    bool isAuthorized() const { return m_isAuthorized; }
    /// The explainer asked before the system is; none until the owner sets one.
    void setExplainer(PermissionExplaining *explainer) { m_explainer = explainer; }

    /// Turning on: allowed already, or explained (the user continuing) and requested; without an
    /// explainer, or when the user declines, nothing changes and nothing is stored. Turning off
    /// clears both flags and stores false.
    void setEnabled(bool enabled);
    /// While enabled, reads whether capturing is allowed again.
    void refreshAuthorization();

Q_SIGNALS:
    void isEnabledChanged(bool enabled);
    void isAuthorizedChanged(bool authorized);

private:
    void setFlags(bool enabled, bool authorized);

    Preferences &m_defaults;
    ScreenCaptureAccessing &m_access;
    PermissionExplaining *m_explainer = nullptr;
    bool m_isEnabled = false;
    bool m_isAuthorized = false;
};

} // namespace brivel
