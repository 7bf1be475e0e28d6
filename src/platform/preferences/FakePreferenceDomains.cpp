// SPDX-License-Identifier: MIT
#include "platform/preferences/FakePreferenceDomains.h"

namespace brivel {

QString FakePreferenceDomains::slot(const QString &domain, const QString &key,
                                    PreferenceLevel level)
{
    return (level == PreferenceLevel::CurrentHost ? QStringLiteral("host:")
                                                  : QStringLiteral("any:"))
           + domain + QLatin1Char('\n') + key;
}

QVariant FakePreferenceDomains::copyValue(const QString &domain, const QString &key,
                                          PreferenceLevel level) const
{
    const QString at = slot(domain, key, level);
    const QVariant stored = m_values.value(at);
    if (auto it = m_readBack.find(at); it != m_readBack.end()) {
        const bool applies = !it->whenStored
                             || (stored == *it->whenStored
                                 && stored.metaType() == it->whenStored->metaType());
        if (applies) {
            const QVariant answer = it->value;
            if (it->readsLeft > 0 && --it->readsLeft == 0)
                m_readBack.erase(it);
            return answer;
        }
    }
    return stored;
}

void FakePreferenceDomains::setValue(const QString &domain, const QString &key,
                                     const QVariant &value, PreferenceLevel level)
{
    const QString at = slot(domain, key, level);
    m_writes.append({domain, key, value, level});
    const QVariant previous = m_values.value(at);
    if (value.isValid())
        m_values.insert(at, value);
    else
        m_values.remove(at);
    if (previous != value || previous.metaType() != value.metaType())
        Q_EMIT valueChanged(domain, key);
}

bool FakePreferenceDomains::synchronize(const QString &, PreferenceLevel)
{
    ++m_synchronizeCount;
    return !m_synchronizeFails;
}

void FakePreferenceDomains::seed(const QString &domain, const QString &key, const QVariant &value,
                                 PreferenceLevel level)
{
    if (value.isValid())
        m_values.insert(slot(domain, key, level), value);
    else
        m_values.remove(slot(domain, key, level));
}

void FakePreferenceDomains::setReadBack(const QString &domain, const QString &key,
                                        std::optional<QVariant> value)
{
    if (value)
        m_readBack.insert(slot(domain, key, PreferenceLevel::AnyHost), {*value, std::nullopt, -1});
    else
        m_readBack.remove(slot(domain, key, PreferenceLevel::AnyHost));
}

void FakePreferenceDomains::setReadBackWhenStored(const QString &domain, const QString &key,
                                                  const QVariant &stored, const QVariant &readValue)
{
    m_readBack.insert(slot(domain, key, PreferenceLevel::AnyHost), {readValue, stored, -1});
}

void FakePreferenceDomains::setReadBackForReads(const QString &domain, const QString &key,
                                                const QVariant &value, int reads)
{
    if (reads > 0)
        m_readBack.insert(slot(domain, key, PreferenceLevel::AnyHost),
                          {value, std::nullopt, reads});
}

void FakePreferenceDomains::clearLog()
{
    m_writes.clear();
    m_synchronizeCount = 0;
}

} // namespace brivel
