// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/NoticePresenting.h"

namespace brivel {

/// The app's notice: activates the app and runs a modal information box with "OK".
class AlertNoticePresenter final : public NoticePresenting
{
public:
    void present(const QString &message, const QString &informativeText) override;
};

} // namespace brivel
