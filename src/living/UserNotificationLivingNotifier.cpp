// SPDX-License-Identifier: MIT
#include "living/UserNotificationLivingNotifier.h"

#include "platform/notifications/UserNotificationCentering.h"

#include <QGuiApplication>

namespace brivel {

UserNotificationLivingNotifier::UserNotificationLivingNotifier(UserNotificationCentering &center,
                                                               std::function<bool()> isAppActive)
    : m_center(center)
    , m_isAppActive(std::move(isAppActive))
{
    if (!m_isAppActive) {
        m_isAppActive = [] { return QGuiApplication::applicationState() == Qt::ApplicationActive; };
    }
}

void UserNotificationLivingNotifier::worldCameToLife(const QString &worldName)
{
    if (m_isAppActive())
        return;
    m_center.post(QStringLiteral("Your world is alive"),
                  QStringLiteral("\u201C%1\u201D moves on your desktop now.").arg(worldName));
}

} // namespace brivel
