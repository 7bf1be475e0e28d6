// SPDX-License-Identifier: MIT
#pragma once

#include "dock/services/TrashEmptyingPrompts.h"

namespace brivel {

/// The Trash emptier's questions as modal message boxes in plain text, each after bringing the
/// app forward. "Open System Settings" opens the system's settings for app permissions. Main
/// thread.
class AlertTrashPrompts final : public TrashEmptyingPrompts
{
public:
    bool showAutomationExplanation() override;
    void showAutomationDenied() override;
    bool confirmEmptyTrash() override;
    void noteSystemMove() override;
};

} // namespace brivel
