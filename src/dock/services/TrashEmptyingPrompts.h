// SPDX-License-Identifier: MIT
#pragma once

namespace brivel {

/// The four modal questions and notes of the Trash emptier; each first brings the app forward.
/// `AlertTrashPrompts` shows them as message boxes; tests answer them. Main thread.
class TrashEmptyingPrompts
{
public:
    virtual ~TrashEmptyingPrompts() = default;
    /// Explains why the file manager will be asked; true for "Continue".
    virtual bool showAutomationExplanation() = 0;
    /// Says the permission is refused and where to allow it.
    virtual void showAutomationDenied() = 0;
    /// Asks before emptying; true for "Empty Trash".
    virtual bool confirmEmptyTrash() = 0;
    /// Says dropped items were moved without Put Back.
    virtual void noteSystemMove() = 0;
};

} // namespace brivel
