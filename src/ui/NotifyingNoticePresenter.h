// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/NoticePresenting.h"

#include <memory>

namespace brivel {

class UserNotificationCentering;
struct NoticeRoute;

/// A notice that comes while the user may be looking elsewhere (at the start, say): posted among
/// the desktop's notifications when a notification server shows them, else shown in a box in
/// front that holds nothing up. The server's answer is awaited, so the notice comes a moment
/// later, from the event loop. `center` must outlive the presenter. Main thread.
class NotifyingNoticePresenter final : public NoticePresenting
{
public:
    explicit NotifyingNoticePresenter(UserNotificationCentering &center);
    ~NotifyingNoticePresenter() override;

    void present(const QString &message, const QString &informativeText) override;

private:
    std::shared_ptr<NoticeRoute> m_route;
};

} // namespace brivel
