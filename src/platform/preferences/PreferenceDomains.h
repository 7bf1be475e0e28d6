// SPDX-License-Identifier: MIT
#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

namespace brivel {

/// The level of a domain a value lives at: for every host, or for this host only.
enum class PreferenceLevel {
    AnyHost,
    CurrentHost
};

/// The per-user preference domains ("com.apple.finder", "com.apple.WindowManager") Brivel reads
/// and changes where the session's desktop keeps no setting of its own (in the app: FilePreferenceDomains' typed JSON files, one per domain and
/// level, which other programs may write too).
///
/// Values keep their stored type: bool, qint64, double, QString, QByteArray (data), QDateTime
/// (date), QVariantList and QVariantMap of those. A string "yes" stays a string; callers apply
/// their own conversion rules. Writes are held in memory until `synchronize()`, which also reads
/// in what other processes wrote. Main thread.
class PreferenceDomains : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    /// A copy of the value as last written or synchronised; an invalid QVariant when absent.
    virtual QVariant copyValue(const QString &domain, const QString &key,
                               PreferenceLevel level = PreferenceLevel::AnyHost) const = 0;
    /// Sets the value; an invalid QVariant removes the key.
    virtual void setValue(const QString &domain, const QString &key, const QVariant &value,
                          PreferenceLevel level = PreferenceLevel::AnyHost) = 0;
    /// Writes this process's changes of the domain and reads in the others'. False when the
    /// domain could not be written or read.
    virtual bool synchronize(const QString &domain,
                             PreferenceLevel level = PreferenceLevel::AnyHost) = 0;

Q_SIGNALS:
    /// A key's value changed, by this process or by another (seen when its file changes).
    void valueChanged(const QString &domain, const QString &key);
};

} // namespace brivel
