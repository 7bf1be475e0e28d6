// SPDX-License-Identifier: MIT
#include "dock/view/DockAccessibilityGuide.h"

#include "foundation/PermissionExplaining.h"
#include "dock/model/DockSources.h"
#include "foundation/SetIfChanged.h"
#include "foundation/Preferences.h"

#include <QVariant>

#include <optional>

namespace brivel {

namespace {

// Only a stored Boolean is the user's choice; a value of another type counts as never chosen.
std::optional<bool> storedMinimizedWindowsChoice(const Preferences &defaults)
{
    const QVariant stored = defaults.object(
        QString::fromLatin1(DockAccessibilityGuide::showsMinimizedWindowsKey));
    if (stored.typeId() != QMetaType::Bool)
        return std::nullopt;
    return stored.toBool();
}

} // namespace

DockAccessibilityGuide::DockAccessibilityGuide(MinimizedWindowProviding &provider,
                                               Preferences &defaults, Kind kind, QObject *parent)
    : QObject(parent)
    , m_provider(provider)
    , m_defaults(defaults)
{
    // A user who never chose sees minimized windows exactly when the permission was already held
    // at launch; a preview is never asked about trust and shows them unless told otherwise.
    m_isTrusted = kind == Kind::Preview || m_provider.isTrusted();
    m_showsMinimizedWindows = storedMinimizedWindowsChoice(m_defaults).value_or(m_isTrusted);
}

DockAccessibilityGuide::~DockAccessibilityGuide() = default;

void DockAccessibilityGuide::setIsTrusted(bool trusted)
{
    setIfChanged(this, m_isTrusted, trusted, &DockAccessibilityGuide::isTrustedChanged);
}

void DockAccessibilityGuide::setShowsMinimizedWindows(bool shows)
{
    setIfChanged(this, m_showsMinimizedWindows, shows,
                 &DockAccessibilityGuide::showsMinimizedWindowsChanged);
}

bool DockAccessibilityGuide::refreshTrust()
{
    return setIfChanged(this, m_isTrusted, m_provider.isTrusted(),
                        &DockAccessibilityGuide::isTrustedChanged);
}

void DockAccessibilityGuide::changeShowsMinimizedWindows(bool shows)
{
    if (shows && !m_provider.isTrusted()) {
        // The app's own explanation comes before the system's prompt; declining it (or having
        // nobody to explain) leaves the choice as it was and stores nothing.
        if (!m_explainer || !m_explainer->explain(PermissionKind::Accessibility))
            return;
        // The prompt's answer is not awaited: the choice stays on, and the Dock shows minimized
        // windows once a later refresh sees the trust granted.
        m_provider.requestTrust();
    }
    setShowsMinimizedWindows(shows);
    m_defaults.set(QString::fromLatin1(showsMinimizedWindowsKey), shows);
    refreshTrust();
    if (m_onChange)
        m_onChange();
}

} // namespace brivel
