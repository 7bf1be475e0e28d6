// SPDX-License-Identifier: MIT
#include "desktop/items/DesktopFolderAccess.h"

#include "foundation/PermissionExplaining.h"
#include "foundation/SetIfChanged.h"
#include "foundation/Preferences.h"

namespace brivel {

DesktopFolderAccess::DesktopFolderAccess(Preferences &defaults, PermissionExplaining &explainer,
                                         bool allowedByDefault, QObject *parent)
    : QObject(parent)
    , m_defaults(defaults)
    , m_explainer(explainer)
{
    // Only a stored Boolean is an answer to take; anything else still counts as asked (askOnce).
    const QVariant stored = defaults.object(QLatin1String(allowedKey));
    m_isAllowed = stored.typeId() == QMetaType::Bool ? stored.toBool() : allowedByDefault;
}

bool DesktopFolderAccess::askOnce()
{
    if (m_isAllowed)
        return true;
    if (m_defaults.contains(QLatin1String(allowedKey)))
        return false;
    const bool answer = m_explainer.explain(PermissionKind::DesktopFolder);
    setIfChanged(this, m_isAllowed, answer, &DesktopFolderAccess::isAllowedChanged);
    m_defaults.set(QLatin1String(allowedKey), answer);
    return answer;
}

void DesktopFolderAccess::allow()
{
    if (m_isAllowed)
        return;
    setIfChanged(this, m_isAllowed, true, &DesktopFolderAccess::isAllowedChanged);
    m_defaults.set(QLatin1String(allowedKey), true);
    if (m_onAllow)
        m_onAllow();
}

void DesktopFolderAccess::noteDenial(bool refused)
{
    // A read that is not refused clears the flag, so a later refusal alerts again; repeated
    // refusals in a row alert once.
    const bool wasDenied = m_isDeniedBySystem;
    setIfChanged(this, m_isDeniedBySystem, m_isAllowed && refused,
                 &DesktopFolderAccess::isDeniedBySystemChanged);
    if (!wasDenied && m_isDeniedBySystem && m_onDeniedBySystem)
        m_onDeniedBySystem();
}

} // namespace brivel
