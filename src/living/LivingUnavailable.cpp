// SPDX-License-Identifier: MIT
#include "living/LivingUnavailable.h"

namespace brivel {

QString LivingUnavailable::message() const
{
    switch (reason) {
    case Reason::NotPainted:
        return QStringLiteral(
            "Only painted worlds can come to life. Wish for a painted look first.");
    case Reason::NotAvailable:
        return QStringLiteral("Bring to Life isn't available just yet.");
    case Reason::NeedsAccountService:
        return QStringLiteral("Bring to Life needs Brivel's account service, which this build "
                              "doesn't have.");
    case Reason::Busy:
        return QStringLiteral("Another world is coming to life right now.");
    }
    return {};
}

} // namespace brivel
