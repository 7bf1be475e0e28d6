// SPDX-License-Identifier: MIT
#pragma once

#include "platform/notifications/UserNotificationCentering.h"

#include <QList>
#include <QPair>

namespace brivel {

/// Answers a set status and counts its reads, counts authorization requests (each grants when
/// `requestGrants`) and records every notification posted.
class FakeNotificationCenter final : public UserNotificationCentering
{
public:
    QCoro::Task<PermissionStatus> permissionStatus() override
    {
        ++statusReads;
        co_return status;
    }
    QCoro::Task<> requestAuthorization() override
    {
        ++authorizationRequests;
        if (requestGrants)
            status = PermissionStatus::Granted;
        co_return;
    }
    void post(const QString &title, const QString &body) override { posted.append({title, body}); }

    PermissionStatus status = PermissionStatus::Granted;
    bool requestGrants = true;
    int authorizationRequests = 0;
    int statusReads = 0;
    QList<QPair<QString, QString>> posted;
};

} // namespace brivel
