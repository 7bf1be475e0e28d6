// SPDX-License-Identifier: MIT
#pragma once

#include "platform/notifications/UserNotificationCentering.h"

#include <QList>
#include <QPair>

namespace brivel {

/// Answers a set status and records every notification posted.
class FakeNotificationCenter final : public UserNotificationCentering
{
public:
    QCoro::Task<PermissionStatus> permissionStatus() override { co_return status; }
    void post(const QString &title, const QString &body) override { posted.append({title, body}); }

    PermissionStatus status = PermissionStatus::Granted;
    QList<QPair<QString, QString>> posted;
};

} // namespace brivel
