// SPDX-License-Identifier: MIT
#pragma once

// A confirmer that answers from a script, shared by the replacer's and the coordinator's tests.

#include "library/LibraryReplaceConfirming.h"

#include <QList>

namespace brivel::test {

class FakeReplaceConfirmer final : public LibraryReplaceConfirming
{
public:
    QCoro::Task<LibraryReplaceDecision> confirm(LibraryReplaceRequest request) override
    {
        asked.append(request);
        co_return answer;
    }

    LibraryReplaceDecision answer = LibraryReplaceDecision::replace(false);
    QList<LibraryReplaceRequest> asked;
};

} // namespace brivel::test
