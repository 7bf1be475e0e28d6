// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/ConfirmationPrompting.h"

#include <QList>

namespace brivel::test {

/// Records every question and gives the scripted answer; never offers "Don't ask again".
class FakePrompter final : public ConfirmationPrompting
{
public:
    ConfirmationAnswer confirm(const ConfirmationRequest &request, bool offerDontAskAgain) override
    {
        requests.append(request);
        offeredDontAskAgain = offeredDontAskAgain || offerDontAskAgain;
        return {confirms && !quitting, false, quitting};
    }

    QList<ConfirmationRequest> requests;
    bool confirms = true;
    bool quitting = false; // the app began to quit while the question was open
    bool offeredDontAskAgain = false;
};

} // namespace brivel::test
