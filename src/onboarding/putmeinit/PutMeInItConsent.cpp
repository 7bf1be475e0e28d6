// SPDX-License-Identifier: MIT
#include "onboarding/putmeinit/PutMeInItConsent.h"

#include "foundation/Preferences.h"

namespace brivel {

PutMeInItConsent::PutMeInItConsent(Preferences &defaults)
    : m_defaults(defaults)
{
}

bool PutMeInItConsent::isGiven() const
{
    return m_defaults.integer(QString::fromLatin1(versionKey)) >= currentVersion;
}

void PutMeInItConsent::give()
{
    m_defaults.set(QString::fromLatin1(versionKey), currentVersion);
}

} // namespace brivel
