// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/JsonFileStore.h"
#include "foundation/SerialWrites.h"

#include <QByteArray>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QThreadPool>
#include <QStringList>
#include <QVariant>

#include <optional>

namespace brivel {

/// The app's typed key–value defaults, kept in one JSON file (by default
/// `$XDG_CONFIG_HOME/Brivel/defaults.json`). Keys are verbatim strings: a dotted key such as
/// "brivelDock.iconSize" is one flat key, never a path.
///
/// Each value keeps its type: bool, qint64, double, QString, QByteArray (Data), QDateTime (Date,
/// UTC, millisecond precision), and QVariantList / QVariantMap nesting those. On disk Data is
/// `{"$data": "<base64>"}` and Date `{"$date": "<ISO-8601 UTC with ms>"}`, at any depth; so a
/// stored dictionary whose only key is "$data" or "$date" reads back as Data or Date. A whole
/// number stored as a double reads back as an integer after a restart (JSON has one number type);
/// doubleValue() is unaffected.
///
/// Every `set` is written at once, atomically, so a record made before changing a system setting
/// survives a crash. A failed write is logged and the in-memory value changes all the same.
/// A corrupt file at start-up, or a FIFO, device or outsized file in its place, is set aside
/// without blocking and the store starts empty. Thread-safe; signals are
/// emitted on the calling thread.
class Preferences final : public QObject
{
    Q_OBJECT
public:
    explicit Preferences(QObject *parent = nullptr);
    explicit Preferences(const QString &path, QObject *parent = nullptr);
    ~Preferences() override;

    /// `$XDG_CONFIG_HOME/Brivel/defaults.json`.
    static QString defaultPath();
    const QString &path() const { return m_store.path(); }
    /// True when a file was there at start-up that could not be read or decoded (empty, cut
    /// short, garbage): what it held is lost to this run, and the store started empty.
    bool lostItsFile() const { return m_lostItsFile; }

    /// The stored value with its own type; an invalid QVariant when absent.
    QVariant object(const QString &key) const;
    bool contains(const QString &key) const;
    QStringList keys() const; // sorted

    /// Typed readers with the usual coercions. boolValue: numbers ≠ 0 and the strings "true",
    /// "yes", "1" (any case) are true; false when absent. integer/doubleValue: numbers convert
    /// (doubles truncate), numeric strings parse, bools are 0/1; 0 when absent or not numeric.
    bool boolValue(const QString &key) const;
    qint64 integer(const QString &key) const;
    double doubleValue(const QString &key) const;
    /// Strings, or the text of a number; std::nullopt otherwise.
    std::optional<QString> string(const QString &key) const;
    /// Data, or a string's UTF-8 bytes; std::nullopt otherwise.
    std::optional<QByteArray> data(const QString &key) const;
    std::optional<QDateTime> date(const QString &key) const;
    std::optional<QVariantList> array(const QString &key) const;
    std::optional<QVariantMap> dictionary(const QString &key) const;

    /// Stores `value` and writes the file. An invalid or null QVariant removes the key. Integers
    /// of any width become qint64, floats double, QStringList / QVariantHash a list / map, dates
    /// UTC. A value of another type (or a non-finite number, a date outside the years 1–9999, or a
    /// null inside a list) is refused with a log line saying why, and nothing changes.
    void set(const QString &key, const QVariant &value);
    /// As `set`, but the file is written on a thread of the store's own rather than before it
    /// returns: for a value a crash may lose (a window's frame), whose write a busy disk would
    /// otherwise hold the caller up for. The value reads back at once; each such write lands in
    /// order with the whole store as it then stands, and the store waits for them before it goes.
    void setWrittenLater(const QString &key, const QVariant &value);
    void remove(const QString &key);
    /// Writes the whole store now. False (after a log line) when the write failed.
    bool synchronize();

Q_SIGNALS:
    /// Once per set()/remove() that really changed the stored value (type or content).
    void valueChanged(const QString &key);

private:
    enum class Write {
        Now,
        Later
    };

    void loadFromDisk();
    void store(const QString &key, const QVariant &value, Write write);
    bool writeLocked();

    mutable SerialWrites m_writes; // guards m_values too, so the file follows memory in order
    JsonFileStore m_store;
    QVariantMap m_values;
    bool m_setAsideBeforeWrite = false;
    bool m_lostItsFile = false;
    QThreadPool m_laterWrites; // one thread: the writes land in the order asked
};

} // namespace brivel
