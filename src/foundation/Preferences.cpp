// SPDX-License-Identifier: MIT
#include "foundation/Preferences.h"

#include "foundation/Logging.h"
#include "platform/json/TypedJson.h"

#include <QFileInfo>
#include <QJsonObject>
#include <QLocale>
#include <QStandardPaths>

#include <cmath>
#include <limits>
#include <mutex>

namespace brivel {

namespace {

qint64 truncatedToInteger(double number)
{
    constexpr double limit = 9223372036854775808.0; // 2^63
    if (std::isnan(number))
        return 0;
    if (number >= limit)
        return std::numeric_limits<qint64>::max();
    if (number < -limit)
        return std::numeric_limits<qint64>::min();
    return qint64(number);
}

// No version: every top-level key of the file is a user key, "version" included.
JsonFileStore::Options optionsFor(SerialWrites *writes)
{
    JsonFileStore::Options options;
    options.writes = writes;
    return options;
}

} // namespace

Preferences::Preferences(QObject *parent)
    : Preferences(defaultPath(), parent)
{
}

Preferences::Preferences(const QString &path, QObject *parent)
    : QObject(parent)
    , m_store(path, optionsFor(&m_writes))
{
    m_laterWrites.setMaxThreadCount(1);
    loadFromDisk();
}

Preferences::~Preferences()
{
    // Nothing asked for is lost at the quit.
    m_laterWrites.waitForDone();
}

QString Preferences::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Brivel/defaults.json");
}

void Preferences::loadFromDisk()
{
    const auto decode = [](const QJsonObject &object) {
        return std::optional<QVariantMap>(TypedJson::fromJsonObject(object));
    };
    const JsonFileStore::Load<QVariantMap> loaded = m_store.load(decode, QVariantMap());
    std::lock_guard guard(m_writes.lock());
    m_values = loaded.value;
    // A file we could not read, or could not move aside, may still hold the only copy of records
    // of system settings: it is moved aside before the first write instead of being replaced.
    m_lostItsFile = loaded.outcome == JsonFileStore::LoadOutcome::Unreadable
                    || loaded.outcome == JsonFileStore::LoadOutcome::SetAside;
    m_setAsideBeforeWrite = loaded.outcome == JsonFileStore::LoadOutcome::Unreadable
                            || (loaded.outcome == JsonFileStore::LoadOutcome::SetAside
                                && !loaded.setAsidePath);
}

QVariant Preferences::object(const QString &key) const
{
    std::lock_guard guard(m_writes.lock());
    return m_values.value(key);
}

bool Preferences::contains(const QString &key) const
{
    std::lock_guard guard(m_writes.lock());
    return m_values.contains(key);
}

QStringList Preferences::keys() const
{
    std::lock_guard guard(m_writes.lock());
    return m_values.keys();
}

bool Preferences::boolValue(const QString &key) const
{
    const QVariant value = object(key);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::LongLong:
        return value.toLongLong() != 0;
    case QMetaType::Double:
        return value.toDouble() != 0.0;
    case QMetaType::QString: {
        const QString text = value.toString();
        for (const char *yes : {"true", "yes", "1"}) {
            if (text.compare(QLatin1String(yes), Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }
    default:
        return false;
    }
}

qint64 Preferences::integer(const QString &key) const
{
    const QVariant value = object(key);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::Double:
        return truncatedToInteger(value.toDouble());
    case QMetaType::QString: {
        const QString text = value.toString().trimmed();
        bool ok = false;
        if (const qint64 number = text.toLongLong(&ok); ok)
            return number;
        if (const double number = text.toDouble(&ok); ok)
            return truncatedToInteger(number);
        return 0;
    }
    default:
        return 0;
    }
}

double Preferences::doubleValue(const QString &key) const
{
    const QVariant value = object(key);
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? 1.0 : 0.0;
    case QMetaType::LongLong:
    case QMetaType::Double:
        return value.toDouble();
    case QMetaType::QString: {
        bool ok = false;
        const double number = value.toString().trimmed().toDouble(&ok);
        return ok ? number : 0.0;
    }
    default:
        return 0.0;
    }
}

std::optional<QString> Preferences::string(const QString &key) const
{
    const QVariant value = object(key);
    switch (value.typeId()) {
    case QMetaType::QString:
        return value.toString();
    case QMetaType::LongLong:
        return QString::number(value.toLongLong());
    case QMetaType::Double:
        return QString::number(value.toDouble(), 'g', QLocale::FloatingPointShortest);
    default:
        return std::nullopt;
    }
}

std::optional<QByteArray> Preferences::data(const QString &key) const
{
    const QVariant value = object(key);
    switch (value.typeId()) {
    case QMetaType::QByteArray:
        return value.toByteArray();
    case QMetaType::QString:
        return value.toString().toUtf8();
    default:
        return std::nullopt;
    }
}

std::optional<QDateTime> Preferences::date(const QString &key) const
{
    const QVariant value = object(key);
    if (value.typeId() != QMetaType::QDateTime)
        return std::nullopt;
    return value.toDateTime();
}

std::optional<QVariantList> Preferences::array(const QString &key) const
{
    const QVariant value = object(key);
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    return value.toList();
}

std::optional<QVariantMap> Preferences::dictionary(const QString &key) const
{
    const QVariant value = object(key);
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return value.toMap();
}

void Preferences::set(const QString &key, const QVariant &value)
{
    store(key, value, Write::Now);
}

void Preferences::setWrittenLater(const QString &key, const QVariant &value)
{
    store(key, value, Write::Later);
}

void Preferences::store(const QString &key, const QVariant &value, Write write)
{
    if (!value.isValid() || value.isNull()) {
        remove(key);
        return;
    }
    QString whyNot;
    const std::optional<QVariant> stored = TypedJson::normalized(value, &whyNot);
    if (!stored) {
        qCWarning(lcStore, "not storing defaults key %s: it holds %s, which cannot be kept",
                  qUtf8Printable(key), qUtf8Printable(whyNot));
        return;
    }
    {
        std::lock_guard guard(m_writes.lock());
        const auto existing = m_values.constFind(key);
        if (existing != m_values.cend() && TypedJson::sameValue(*existing, *stored))
            return;
        m_values.insert(key, *stored);
        if (write == Write::Now) {
            writeLocked();
        } else {
            // The store waits for this thread before it goes, so `this` outlives the write.
            m_laterWrites.start([this] {
                std::lock_guard later(m_writes.lock());
                writeLocked();
            });
        }
    }
    // Emitted with the lock released, so a slot on another thread may read or write freely.
    Q_EMIT valueChanged(key);
}

void Preferences::remove(const QString &key)
{
    {
        std::lock_guard guard(m_writes.lock());
        if (m_values.remove(key) == 0)
            return;
        writeLocked();
    }
    Q_EMIT valueChanged(key);
}

bool Preferences::synchronize()
{
    std::lock_guard guard(m_writes.lock());
    return writeLocked();
}

bool Preferences::writeLocked()
{
    if (m_setAsideBeforeWrite) {
        const QString &path = m_store.path();
        if (QFileInfo::exists(path) && !JsonFileStore::setAsideCorruptFile(path)) {
            qCWarning(lcStore, "not replacing defaults file %s that could not be read",
                      qUtf8Printable(privateValue(m_store.path())));
            return false;
        }
        m_setAsideBeforeWrite = false;
    }
    return m_store.save(TypedJson::toJsonObject(m_values));
}

} // namespace brivel
