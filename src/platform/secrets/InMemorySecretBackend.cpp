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

qint32 InMemorySecretBackend::update(const SecretKey &key, const QByteArray &value)
{
    QMutexLocker lock(&m_mutex);
    if (m_failure)
        return *m_failure;
    const auto it = m_items.find(storageKey(key));
    if (it == m_items.end())
        return itemNotFound;
    it->value = value;
    return success;
}

qint32 InMemorySecretBackend::add(const SecretKey &key, const QString &label,
                                  const QByteArray &value)
{
    QMutexLocker lock(&m_mutex);
    if (m_failure)
        return *m_failure;
    m_items.insert(storageKey(key), Item{label, value});
    return success;
}

SecretBackend::Lookup InMemorySecretBackend::copyData(const SecretKey &key)
{
    QMutexLocker lock(&m_mutex);
    if (m_failure)
        return {*m_failure, std::nullopt};
    const auto it = m_items.constFind(storageKey(key));
    if (it == m_items.cend())
        return {itemNotFound, std::nullopt};
    return {success, it->value};
}

qint32 InMemorySecretBackend::exists(const SecretKey &key)
{
    QMutexLocker lock(&m_mutex);
    if (m_failure)
        return *m_failure;
    return m_items.contains(storageKey(key)) ? success : itemNotFound;
}

qint32 InMemorySecretBackend::remove(const SecretKey &key)
{
    QMutexLocker lock(&m_mutex);
    if (m_failure)
        return *m_failure;
    return m_items.remove(storageKey(key)) > 0 ? success : itemNotFound;
}

void InMemorySecretBackend::failWith(std::optional<qint32> status)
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
