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

    SecretStatus update(const SecretKey &key, const QByteArray &value) override;
    SecretStatus add(const SecretKey &key, const QString &label, const QByteArray &value) override;
    Lookup copyData(const SecretKey &key) override;
    SecretStatus exists(const SecretKey &key) override;
    SecretStatus remove(const SecretKey &key) override;

    /// Makes every later store call fail with `status`; std::nullopt restores normal answers.
    void failWith(std::optional<SecretStatus> status);
    /// Inspection for tests: the stored item, bypassing `failWith`.
    std::optional<Item> item(const SecretKey &key) const;
    /// Puts raw bytes in place (e.g. invalid UTF-8), bypassing `failWith`.
    void put(const SecretKey &key, const QString &label, const QByteArray &value);
    qsizetype count() const;

private:
    mutable QMutex m_mutex;
    QHash<QString, Item> m_items; // keyed by service + '\0' + account
    std::optional<SecretStatus> m_failure;
};

} // namespace brivel
