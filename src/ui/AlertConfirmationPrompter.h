// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/ConfirmationPrompting.h"

class QLoggingCategory;

namespace brivel {

/// The app's confirmation: a modal warning box with the confirm button and the cancel button,
/// Return always declining, and a "Don't ask again" check box only when offered. Logs each answer
/// under `category` (the app uses Safety), which must outlive the prompter. Main thread.
class AlertConfirmationPrompter final : public ConfirmationPrompting
{
public:
    explicit AlertConfirmationPrompter(const QLoggingCategory &category);

    /// Confirmed only by the confirm button; any other way out declines. dontAskAgain is true
    /// only when confirmed with the box ticked.
    ConfirmationAnswer confirm(const ConfirmationRequest &request, bool offerDontAskAgain) override;

private:
    const QLoggingCategory *m_category;
};

} // namespace brivel
