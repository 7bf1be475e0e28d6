// SPDX-License-Identifier: MIT
#pragma once

#include "library/LibraryReplaceDecision.h"
#include "library/LibraryReplaceRequest.h"

#include <QCoroTask>

namespace brivel {

/// Asks the user whether a library piece may replace part of the world. GUI thread.
class LibraryReplaceConfirming
{
public:
    virtual ~LibraryReplaceConfirming() = default;

    /// Shows `request` and answers the user's decision. A new question while one is open answers
    /// the open one `cancel` first; every caller is answered exactly once, also when the asker is
    /// destroyed before the user answers (then with `cancel`). Never fails.
    virtual QCoro::Task<LibraryReplaceDecision> confirm(LibraryReplaceRequest request) = 0;
};

} // namespace brivel
