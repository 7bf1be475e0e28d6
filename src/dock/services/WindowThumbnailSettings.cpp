// SPDX-License-Identifier: MIT
#include "dock/services/WindowThumbnailSettings.h"

#include "foundation/PermissionExplaining.h"
#include "foundation/Preferences.h"
#include "platform/capture/ScreenCaptureAccessing.h"

namespace brivel {

WindowThumbnailSettings::WindowThumbnailSettings(Preferences &defaults,
                                                 ScreenCaptureAccessing &access, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_access(access)
{
    m_isEnabled = m_defaults.boolValue(QString::fromLatin1(enabledKey));
    m_isAuthorized = m_isEnabled && m_access.preflight();
}

void WindowThumbnailSettings::setEnabled(bool enabled)
{
    if (!enabled) {
        setFlags(false, false);
        m_defaults.set(QString::fromLatin1(enabledKey), false);
        return;
    }
    bool granted = m_access.preflight();
    if (!granted) {
        // The system is only asked after the user has read why; a refusal leaves the switch off.
        if (!m_explainer || !m_explainer->explain(PermissionKind::ScreenRecording))
            return;
        granted = m_access.request();
    }
    setFlags(true, granted);
    m_defaults.set(QString::fromLatin1(enabledKey), true);
}

void WindowThumbnailSettings::refreshAuthorization()
{
    if (m_isEnabled)
        setFlags(true, m_access.preflight());
}

void WindowThumbnailSettings::setFlags(bool enabled, bool authorized)
{
    if (std::exchange(m_isEnabled, enabled) != enabled)
        Q_EMIT isEnabledChanged(enabled);
    if (std::exchange(m_isAuthorized, authorized) != authorized)
        Q_EMIT isAuthorizedChanged(authorized);
}

} // namespace brivel
