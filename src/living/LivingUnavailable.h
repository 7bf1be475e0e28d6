// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace brivel {

/// Why the world on screen cannot come to life now, with the sentence that tells the user.
struct LivingUnavailable
{
    enum class Reason {
        NotPainted,          // only painted worlds can come to life
        NotAvailable,        // the feature is off for this user or build
        NeedsAccountService, // the video model is reached only through an account service
        Busy,                // another world is being brought to life
    };

    Reason reason = Reason::NotAvailable;

    QString message() const;

    friend bool operator==(const LivingUnavailable &, const LivingUnavailable &) = default;
};

} // namespace brivel
