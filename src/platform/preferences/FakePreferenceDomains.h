// SPDX-License-Identifier: MIT
#pragma once

#include "platform/preferences/PreferenceDomains.h"

#include <QHash>
#include <QList>

#include <optional>

namespace brivel {

/// In-memory preference domains for tests, with switches for the failures the callers must
/// survive: a read-back that differs from what was written, and a synchronize that fails.
class FakePreferenceDomains final : public PreferenceDomains
{
    Q_OBJECT
public:
    struct Write
    {
        QString domain;
        QString key;
        QVariant value; // invalid for a removal
        PreferenceLevel level;
    };

    using PreferenceDomains::PreferenceDomains;

    QVariant copyValue(const QString &domain, const QString &key,
                       PreferenceLevel level = PreferenceLevel::AnyHost) const override;
    void setValue(const QString &domain, const QString &key, const QVariant &value,
                  PreferenceLevel level = PreferenceLevel::AnyHost) override;
    bool synchronize(const QString &domain,
                     PreferenceLevel level = PreferenceLevel::AnyHost) override;

    /// Puts a value in place without recording a write or signalling, as if it had been there.
    void seed(const QString &domain, const QString &key, const QVariant &value,
              PreferenceLevel level = PreferenceLevel::AnyHost);
    /// From now on reads of this key (any-host level) answer `value` (invalid = absent), whatever
    /// was written. `std::nullopt` clears the override.
    void setReadBack(const QString &domain, const QString &key, std::optional<QVariant> value);
    /// Reads answer `readValue` while the stored value is `stored`, as a system that rounds or
    /// rejects that one value would.
    void setReadBackWhenStored(const QString &domain, const QString &key, const QVariant &stored,
                               const QVariant &readValue);
    /// Only the next `reads` reads of this key answer `value`.
    void setReadBackForReads(const QString &domain, const QString &key, const QVariant &value,
                             int reads);
    void setSynchronizeFails(bool fails) { m_synchronizeFails = fails; }

    /// Every setValue, in order.
    const QList<Write> &writes() const { return m_writes; }
    int synchronizeCount() const { return m_synchronizeCount; }
    void clearLog();

private:
    static QString slot(const QString &domain, const QString &key, PreferenceLevel level);

    QHash<QString, QVariant> m_values;
    struct Override
    {
        QVariant value;
        std::optional<QVariant> whenStored;
        int readsLeft = -1; // -1: until cleared
    };
    mutable QHash<QString, Override> m_readBack;
    QList<Write> m_writes;
    bool m_synchronizeFails = false;
    int m_synchronizeCount = 0;
};

} // namespace brivel
