// SPDX-License-Identifier: MIT
#include "platform/secrets/FallbackSecretBackend.h"

namespace brivel {
namespace {

SecretStatus statusOf(SecretStatus status)
{
    return status;
}

SecretStatus statusOf(const SecretBackend::Lookup &lookup)
{
    return lookup.status;
}

} // namespace

FallbackSecretBackend::FallbackSecretBackend(std::shared_ptr<SecretBackend> keyring)
    : m_keyring(std::move(keyring))
    , m_inMemory(!m_keyring)
{
}

template<typename Call>
auto FallbackSecretBackend::forward(Call call)
{
    if (!m_inMemory.load() && m_keyring) {
        auto answer = call(*m_keyring);
        if (statusOf(answer) != SecretStatus::NotAvailable)
            return answer;
        // No Secret Service in this session: it does not come back within a run, and a value
        // saved meanwhile must be read back from where it went.
        m_inMemory.store(true);
    }
    return call(m_memory);
}

SecretStatus FallbackSecretBackend::update(const SecretKey &key, const QByteArray &value)
{
    return forward([&](SecretBackend &store) { return store.update(key, value); });
}

SecretStatus FallbackSecretBackend::add(const SecretKey &key, const QString &label,
                                        const QByteArray &value)
{
    return forward([&](SecretBackend &store) { return store.add(key, label, value); });
}

SecretBackend::Lookup FallbackSecretBackend::copyData(const SecretKey &key)
{
    return forward([&](SecretBackend &store) { return store.copyData(key); });
}

SecretStatus FallbackSecretBackend::exists(const SecretKey &key)
{
    return forward([&](SecretBackend &store) { return store.exists(key); });
}

SecretStatus FallbackSecretBackend::remove(const SecretKey &key)
{
    return forward([&](SecretBackend &store) { return store.remove(key); });
}

} // namespace brivel
