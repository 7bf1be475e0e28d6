// SPDX-License-Identifier: MIT
#pragma once

#include "living/LivingNotifying.h"

#include <functional>

namespace brivel {

class UserNotificationCentering;

/// Posts "Your world is alive" through `center` (not owned, must outlive the notifier) only while
/// the app is not the active one: when it is, the progress pill already says so.
class UserNotificationLivingNotifier final : public LivingNotifying
{
public:
    /// `isAppActive` answers whether the app is active; the GUI application's state when empty.
    explicit UserNotificationLivingNotifier(UserNotificationCentering &center,
                                            std::function<bool()> isAppActive = {});

    UserNotificationCentering &center() const { return m_center; }

    void worldCameToLife(const QString &worldName) override;

private:
    UserNotificationCentering &m_center;
    std::function<bool()> m_isAppActive;
};

} // namespace brivel
