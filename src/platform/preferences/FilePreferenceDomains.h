// SPDX-License-Identifier: MIT
#pragma once

#include "platform/preferences/PreferenceDomains.h"

#include <QHash>
#include <QMap>
#include <QVariantMap>

class QFileSystemWatcher;
class QTimer;

namespace brivel {

/// Preference domains kept as one typed JSON file per domain: `<root>/<domain>.json` for the
/// any-host level and `<root>/ByHost/<domain>.json` for the current-host level, the root being
/// `$XDG_CONFIG_HOME/host-preferences` by default. Values keep their kinds (see TypedJson).
///
/// A domain is read from its file on first use. setValue() changes what this object reads at once
/// and keeps the key pending; synchronize() re-reads the file, puts the pending keys on top (so
/// keys another process wrote meanwhile are kept) and writes the result atomically. Changes made
/// by another process to a domain this object has read or written are picked up from the file
/// system and reported through valueChanged() (pending local changes still win). A file that does
/// not parse is moved aside as `<domain>.corrupt.json` and the domain reads as empty.
///
/// A domain name that is not a single safe file-name component (empty, ".", "..", or containing
/// '/', '\\' or NUL) reads as empty and cannot be written. Main thread.
class FilePreferenceDomains final : public PreferenceDomains
{
    Q_OBJECT
public:
    explicit FilePreferenceDomains(QObject *parent = nullptr);
    explicit FilePreferenceDomains(const QString &root, QObject *parent = nullptr);
    ~FilePreferenceDomains() override;

    /// `$XDG_CONFIG_HOME/host-preferences`.
    static QString defaultRoot();
    const QString &root() const { return m_root; }
    /// The file holding `domain` at `level`; empty when the name is not a safe component.
    QString filePath(const QString &domain, PreferenceLevel level) const;

    QVariant copyValue(const QString &domain, const QString &key,
                       PreferenceLevel level = PreferenceLevel::AnyHost) const override;
    /// A value of a kind that cannot be kept (see TypedJson::normalized) is refused with a log
    /// line. Emits valueChanged() only when the value really changed (kind or content).
    void setValue(const QString &domain, const QString &key, const QVariant &value,
                  PreferenceLevel level = PreferenceLevel::AnyHost) override;
    /// False when the file could not be read, set aside or written; pending changes are then
    /// kept for the next attempt. Emits valueChanged() for each key the re-read changed.
    bool synchronize(const QString &domain,
                     PreferenceLevel level = PreferenceLevel::AnyHost) override;

private:
    struct Domain
    {
        QString name;
        PreferenceLevel level = PreferenceLevel::AnyHost;
        QVariantMap values;              // what reads answer: the file's values with pending on top
        QMap<QString, QVariant> pending; // this process's unsynchronised keys; invalid = removal
    };
    enum class ReadOutcome {
        Missing,
        Loaded,
        SetAside,
        Unreadable
    };
    struct Read
    {
        ReadOutcome outcome = ReadOutcome::Missing;
        QVariantMap values;
    };

    Domain *domainFor(const QString &domain, PreferenceLevel level) const;
    Read readFile(const Domain &domain, bool setAsideCorrupt) const;
    bool writeFile(const Domain &domain, const QVariantMap &values) const;
    void applyRead(Domain &domain, const QVariantMap &fileValues);
    void rearmWatches() const;
    void onFilesChanged();

    QString m_root;
    mutable QHash<QString, Domain> m_domains; // by file path
    QFileSystemWatcher *m_watcher = nullptr;
    QTimer *m_coalesce = nullptr;
};

} // namespace brivel
