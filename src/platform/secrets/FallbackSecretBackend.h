// SPDX-License-Identifier: MIT
#pragma once

#include "platform/secrets/InMemorySecretBackend.h"

#include <atomic>
#include <memory>

namespace brivel {

/// The user's keyring while a Secret Service answers; once one answers `SecretStatus::NotAvailable` (there is
/// none in this session), a store in memory for the rest of the run, so what is saved still
/// works until the app quits but is never written anywhere. Nothing is probed until the first
/// call. Thread-safe.
class FallbackSecretBackend final : public SecretBackend
{
public:
    explicit FallbackSecretBackend(std::shared_ptr<SecretBackend> keyring);

    /// True once the keyring was found missing: values now live in memory only.
    bool isInMemory() const { return m_inMemory.load(); }

    SecretStatus update(const SecretKey &key, const QByteArray &value) override;
    SecretStatus add(const SecretKey &key, const QString &label, const QByteArray &value) override;
    Lookup copyData(const SecretKey &key) override;
    SecretStatus exists(const SecretKey &key) override;
    SecretStatus remove(const SecretKey &key) override;

private:
    /// Runs `call` on the keyring, and on the memory store instead once the keyring is missing.
    template<typename Call>
    auto forward(Call call);

    std::shared_ptr<SecretBackend> m_keyring;
    InMemorySecretBackend m_memory;
    std::atomic<bool> m_inMemory = false;
};

} // namespace brivel
