// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace brivel {

/// A question asked before the app changes something the user cares about.
struct ConfirmationRequest
{
    QString title;        // the headline, also named in the log line
    QString message;      // the explanation under it
    QString confirmTitle; // the button that agrees
    QString cancelTitle;  // the button that declines (and answers Return)

    friend bool operator==(const ConfirmationRequest &, const ConfirmationRequest &) = default;
};

struct ConfirmationAnswer
{
    bool confirmed = false;
    bool dontAskAgain = false; // only ever true together with confirmed
    /// The question was taken away unanswered because the app began to quit: the caller does
    /// nothing more, whatever a decline would have done.
    bool quitting = false;

    friend bool operator==(const ConfirmationAnswer &, const ConfirmationAnswer &) = default;
};

/// Asks a yes/no question, optionally with a "Don't ask again" box. Decides and stores nothing:
/// the caller keeps the user's choice not to be asked again. Main thread; modal.
class ConfirmationPrompting
{
public:
    virtual ~ConfirmationPrompting() = default;
    virtual ConfirmationAnswer confirm(const ConfirmationRequest &request,
                                       bool offerDontAskAgain) = 0;
};

} // namespace brivel
