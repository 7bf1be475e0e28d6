// SPDX-License-Identifier: MIT
#pragma once

#include "platform/secrets/SecretBackend.h"

#include <QHash>
#include <QMutex>

#include <optional>

namespace brivel {

/// A secret store for tests, held in memory only. Thread-safe. A status set with `failWith`
/// answers every later call (except the inspection helpers) until cleared.
class InMemorySecretBackend final : public SecretBackend
{
public:
    struct Item
    {
        QString label;
        QByteArray value;
    };

    qint32 update(const SecretKey &key, const QByteArray &value) override;
    qint32 add(const SecretKey &key, const QString &label, const QByteArray &value) override;
    Lookup copyData(const SecretKey &key) override;
    qint32 exists(const SecretKey &key) override;
    qint32 remove(const SecretKey &key) override;

    /// Makes every later store call fail with `status`; std::nullopt restores normal answers.
    void failWith(std::optional<qint32> status);
    /// Inspection for tests: the stored item, bypassing `failWith`.
    std::optional<Item> item(const SecretKey &key) const;
    /// Puts raw bytes in place (e.g. invalid UTF-8), bypassing `failWith`.
    void put(const SecretKey &key, const QString &label, const QByteArray &value);
    qsizetype count() const;

private:
    mutable QMutex m_mutex;
    QHash<QString, Item> m_items; // keyed by service + '\0' + account
    std::optional<qint32> m_failure;
};

} // namespace brivel
