// SPDX-License-Identifier: MIT
#pragma once

#include "platform/secrets/SecretBackend.h"

namespace brivel {

/// The user's login keyring, reached through the freedesktop Secret Service (gnome-keyring,
/// KWallet's Secret Service, KeePassXC…) with libsecret. Items are stored under the schema
/// `schemaName` with the string attributes "service" and "account", in the default collection.
/// There is no fallback: when no Secret Service answers, every call fails with `SecretStatus::NotAvailable`,
/// and nothing is ever written to a file of our own. Reading or changing a value may prompt the
/// user to unlock the keyring; `exists` never does.
class LibsecretBackend final : public SecretBackend
{
public:
    static constexpr const char *schemaName = "com.quillforge.brivel.GenericPassword";

    SecretStatus update(const SecretKey &key, const QByteArray &value) override;
    SecretStatus add(const SecretKey &key, const QString &label, const QByteArray &value) override;
    Lookup copyData(const SecretKey &key) override;
    SecretStatus exists(const SecretKey &key) override;
    SecretStatus remove(const SecretKey &key) override;
};

} // namespace brivel
