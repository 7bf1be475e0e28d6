// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/ConfirmationPrompting.h"

#include <QList>

namespace brivel::test {

/// Records every question and gives the scripted answer, with "Don't ask again" ticked when
/// `dontAskAgain` says so and the question offered it.
class FakePrompter final : public ConfirmationPrompting
{
public:
    ConfirmationAnswer confirm(const ConfirmationRequest &request, bool offerDontAskAgain) override
    {
        requests.append(request);
        offeredDontAskAgain = offeredDontAskAgain || offerDontAskAgain;
        const bool confirmed = confirms && !quitting;
        return {confirmed, confirmed && offerDontAskAgain && dontAskAgain, quitting};
    }

    QList<ConfirmationRequest> requests;
    bool confirms = true;
    bool dontAskAgain = false;
    bool quitting = false; // the app began to quit while the question was open
    bool offeredDontAskAgain = false;
};

} // namespace brivel::test
