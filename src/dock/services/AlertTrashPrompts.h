// SPDX-License-Identifier: MIT
#pragma once

#include "dock/services/TrashEmptyingPrompts.h"

#include <memory>

class QAbstractButton;
class QMessageBox;

namespace brivel {

/// The Trash emptier's questions as modal message boxes in plain text, each after bringing the
/// app forward. Main thread.
class AlertTrashPrompts final : public TrashEmptyingPrompts
{
public:
    bool showAutomationExplanation() override;
    void showAutomationDenied() override;
    bool confirmEmptyTrash() override;
    void noteSystemMove() override;

    enum class Prompt {
        AutomationExplanation,
        AutomationDenied,
        ConfirmEmptyTrash,
        SystemMove
    };
    /// One prompt's box, built but not shown, and the button that answers yes (or OK).
    struct Box
    {
        std::unique_ptr<QMessageBox> box;
        QAbstractButton *yes = nullptr;
    };
    static Box makeBox(Prompt prompt);
};

} // namespace brivel
