// SPDX-License-Identifier: MIT
#include "ui/NotifyingNoticePresenter.h"

#include "platform/notifications/UserNotificationCentering.h"
#include "ui/FrontMessageBox.h"

#include <QAbstractButton>
#include <QCoroTask>
#include <QMessageBox>

namespace brivel {

// Where a notice goes, held weakly by the notices still waiting for the server's answer.
struct NoticeRoute
{
    UserNotificationCentering &center;
};

namespace {

void showNoticeBox(const QString &message, const QString &informativeText)
{
    auto *box = new QMessageBox(QMessageBox::Information, QString(), QString(), QMessageBox::Ok);
    setPlainTexts(*box, message, informativeText);
    box->button(QMessageBox::Ok)->setText(QStringLiteral("OK"));
    showInFront(box);
}

QCoro::Task<PermissionStatus> serverAnswer(const std::weak_ptr<NoticeRoute> &weak)
{
    const std::shared_ptr<NoticeRoute> route = weak.lock();
    return route ? route->center.permissionStatus()
                 : []() -> QCoro::Task<PermissionStatus> { co_return PermissionStatus::Unknown; }();
}

QCoro::Task<> tellNotice(std::weak_ptr<NoticeRoute> weak, QString message, QString informativeText)
{
    // Held only between the waits: a presenter gone meanwhile ends the notice.
    const PermissionStatus status = co_await serverAnswer(weak);
    const std::shared_ptr<NoticeRoute> route = weak.lock();
    if (!route)
        co_return;
    if (status == PermissionStatus::Granted)
        route->center.post(message, informativeText);
    else
        showNoticeBox(message, informativeText);
}

} // namespace

NotifyingNoticePresenter::NotifyingNoticePresenter(UserNotificationCentering &center)
    : m_route(std::make_shared<NoticeRoute>(NoticeRoute{center}))
{
}

NotifyingNoticePresenter::~NotifyingNoticePresenter() = default;

void NotifyingNoticePresenter::present(const QString &message, const QString &informativeText)
{
    tellNotice(m_route, message, informativeText);
}

} // namespace brivel
