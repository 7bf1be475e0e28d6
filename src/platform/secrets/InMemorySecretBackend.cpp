// SPDX-License-Identifier: MIT
#include "platform/secrets/InMemorySecretBackend.h"

#include <QMutexLocker>

namespace brivel {
namespace {

QString storageKey(const SecretKey &key)
{
    return key.service + QChar(u'\0') + key.account;
}

} // namespace

SecretStatus InMemorySecretBackend::update(const SecretKey &key, const QByteArray &value)
{
    QMutexLocker lock(&m_mutex);
    if (m_failure)
        return *m_failure;
    const auto it = m_items.find(storageKey(key));
    if (it == m_items.end())
        return SecretStatus::ItemNotFound;
    it->value = value;
    return SecretStatus::Success;
}

SecretStatus InMemorySecretBackend::add(const SecretKey &key, const QString &label,
                                        const QByteArray &value)
{
    QMutexLocker lock(&m_mutex);
    if (m_failure)
        return *m_failure;
    m_items.insert(storageKey(key), Item{label, value});
    return SecretStatus::Success;
}

SecretBackend::Lookup InMemorySecretBackend::copyData(const SecretKey &key)
{
    QMutexLocker lock(&m_mutex);
    if (m_failure)
        return {*m_failure, std::nullopt};
    const auto it = m_items.constFind(storageKey(key));
    if (it == m_items.cend())
        return {SecretStatus::ItemNotFound, std::nullopt};
    return {SecretStatus::Success, it->value};
}

SecretStatus InMemorySecretBackend::exists(const SecretKey &key)
{
    QMutexLocker lock(&m_mutex);
    if (m_failure)
        return *m_failure;
    return m_items.contains(storageKey(key)) ? SecretStatus::Success : SecretStatus::ItemNotFound;
}

SecretStatus InMemorySecretBackend::remove(const SecretKey &key)
{
    QMutexLocker lock(&m_mutex);
    if (m_failure)
        return *m_failure;
    return m_items.remove(storageKey(key)) > 0 ? SecretStatus::Success : SecretStatus::ItemNotFound;
}

void InMemorySecretBackend::failWith(std::optional<SecretStatus> status)
{
    QMutexLocker lock(&m_mutex);
    m_failure = status;
}

std::optional<InMemorySecretBackend::Item> InMemorySecretBackend::item(const SecretKey &key) const
{
    QMutexLocker lock(&m_mutex);
    const auto it = m_items.constFind(storageKey(key));
    if (it == m_items.cend())
        return std::nullopt;
    return *it;
}

void InMemorySecretBackend::put(const SecretKey &key, const QString &label, const QByteArray &value)
{
    QMutexLocker lock(&m_mutex);
    m_items.insert(storageKey(key), Item{label, value});
}

qsizetype InMemorySecretBackend::count() const
{
    QMutexLocker lock(&m_mutex);
    return m_items.size();
}

} // namespace brivel
