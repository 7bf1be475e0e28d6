// SPDX-License-Identifier: MIT
#include "dock/takeover/SystemDockPreferenceObserver.h"

#include "dock/takeover/SystemDockPreferences.h"
#include "platform/preferences/PreferenceDomains.h"

#include <QCoreApplication>

namespace brivel {

SystemDockPreferenceObserver::SystemDockPreferenceObserver(PreferenceDomains &domains,
                                                           std::function<void()> onChange,
                                                           QObject *parent)
    : QObject(parent)
    , m_onChange(std::move(onChange))
{
    Q_ASSERT(!QCoreApplication::instance() || thread() == QCoreApplication::instance()->thread());
    // Queued even when the change is signalled on this thread: the owner reacts to a settled
    // domain, never from inside the write that caused the change. Each emission is its own posted
    // event, so a burst is not merged, and ~QObject discards the ones still pending.
    connect(
        &domains, &PreferenceDomains::valueChanged, this,
        [this](const QString &domain, const QString &key) {
            if (domain != SystemDockPreferences::domain())
                return;
            if (key != QLatin1String("orientation") && key != QLatin1String("tilesize")
                && key != QLatin1String("autohide"))
                return;
            if (m_onChange)
                m_onChange();
        },
        Qt::QueuedConnection);
}

SystemDockPreferenceObserver::~SystemDockPreferenceObserver() = default;

} // namespace brivel
