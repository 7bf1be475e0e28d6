// SPDX-License-Identifier: MIT
#include "platform/secrets/SecretBackend.h"

namespace brivel {

QString describe(SecretStatus status)
{
    switch (status) {
    case SecretStatus::Success:
        return QStringLiteral("done");
    case SecretStatus::ItemNotFound:
        return QStringLiteral("no such item is in the keyring");
    case SecretStatus::NotAvailable:
        return QStringLiteral("no keyring could be reached");
    case SecretStatus::Locked:
        return QStringLiteral("the keyring is locked");
    case SecretStatus::Canceled:
        return QStringLiteral("the keyring’s unlock was cancelled");
    case SecretStatus::Failed:
        break;
    }
    return QStringLiteral("the keyring failed");
}

} // namespace brivel
