// SPDX-License-Identifier: MIT
#include "foundation/UserDefaults.h"

#include "foundation/Logging.h"

#include <QFileInfo>
#include <QJsonArray>
#include <QJsonObject>
#include <QLocale>
#include <QStandardPaths>

#include <cmath>
#include <limits>
#include <mutex>

namespace brivel {

namespace {

const QLatin1String DataTag("$data");
const QLatin1String DateTag("$date");

// Brings a caller's QVariant to one of the stored kinds, so that reads, comparisons and the file
// see one representation per kind. std::nullopt: the value (or something inside it) cannot be kept.
std::optional<QVariant> normalized(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return QVariant(value.toBool());
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::Short:
    case QMetaType::Int:
    case QMetaType::Long:
    case QMetaType::LongLong:
    case QMetaType::UChar:
    case QMetaType::UShort:
    case QMetaType::UInt:
        return QVariant(qint64(value.toLongLong()));
    case QMetaType::ULong:
    case QMetaType::ULongLong: {
        const qulonglong number = value.toULongLong();
        if (number > qulonglong(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return QVariant(qint64(number));
    }
    case QMetaType::Float:
    case QMetaType::Double: {
        const double number = value.toDouble();
        if (!std::isfinite(number)) // JSON has no NaN or infinity
            return std::nullopt;
        return QVariant(number);
    }
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return value;
    case QMetaType::QDateTime: {
        const QDateTime date = value.toDateTime();
        if (!date.isValid())
            return std::nullopt;
        return QVariant(date.toUTC());
    }
    case QMetaType::QStringList: {
        QVariantList list;
        const QStringList strings = value.toStringList();
        for (const QString &string : strings)
            list.append(string);
        return QVariant(list);
    }
    case QMetaType::QVariantList: {
        QVariantList list;
        const QVariantList source = value.toList();
        for (const QVariant &element : source) {
            std::optional<QVariant> kept = normalized(element);
            if (!kept)
                return std::nullopt;
            list.append(*kept);
        }
        return QVariant(list);
    }
    case QMetaType::QVariantMap:
    case QMetaType::QVariantHash: {
        QVariantMap map;
        const QVariantMap source = value.toMap();
        for (auto it = source.cbegin(); it != source.cend(); ++it) {
            std::optional<QVariant> kept = normalized(it.value());
            if (!kept)
                return std::nullopt;
            map.insert(it.key(), *kept);
        }
        return QVariant(map);
    }
    default:
        return std::nullopt;
    }
}

// Equality that also tells the kinds apart: QVariant's own == finds true equal to 1, and a change
// of kind is a change of the stored value.
bool sameValue(const QVariant &a, const QVariant &b)
{
    if (a.typeId() != b.typeId())
        return false;
    switch (a.typeId()) {
    case QMetaType::QVariantList: {
        const QVariantList left = a.toList();
        const QVariantList right = b.toList();
        if (left.size() != right.size())
            return false;
        for (qsizetype i = 0; i < left.size(); ++i) {
            if (!sameValue(left.at(i), right.at(i)))
                return false;
        }
        return true;
    }
    case QMetaType::QVariantMap: {
        const QVariantMap left = a.toMap();
        const QVariantMap right = b.toMap();
        if (left.keys() != right.keys())
            return false;
        for (auto it = left.cbegin(); it != left.cend(); ++it) {
            if (!sameValue(it.value(), right.value(it.key())))
                return false;
        }
        return true;
    }
    case QMetaType::Double:
        return a.toDouble() == b.toDouble();
    default:
        return a == b;
    }
}

QJsonValue toJson(const QVariant &value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool();
    case QMetaType::LongLong:
        return value.toLongLong();
    case QMetaType::Double:
        return value.toDouble();
    case QMetaType::QString:
        return value.toString();
    case QMetaType::QByteArray:
        return QJsonObject{{DataTag, QString::fromLatin1(value.toByteArray().toBase64())}};
    case QMetaType::QDateTime:
        return QJsonObject{{DateTag, value.toDateTime().toUTC().toString(Qt::ISODateWithMs)}};
    case QMetaType::QVariantList: {
        QJsonArray array;
        const QVariantList list = value.toList();
        for (const QVariant &element : list)
            array.append(toJson(element));
        return array;
    }
    case QMetaType::QVariantMap: {
        QJsonObject object;
        const QVariantMap map = value.toMap();
        for (auto it = map.cbegin(); it != map.cend(); ++it)
            object.insert(it.key(), toJson(it.value()));
        return object;
    }
    default:
        Q_ASSERT_X(false, "UserDefaults", "a value that normalized() should have refused");
        return {};
    }
}

// A tagged object that does not hold a well-formed value stays a plain dictionary: reading must
// never drop what a person wrote into the file.
std::optional<QVariant> taggedValue(const QJsonObject &object)
{
    if (object.size() != 1)
        return std::nullopt;
    if (const QJsonValue data = object.value(DataTag); data.isString()) {
        const auto decoded = QByteArray::fromBase64Encoding(
            data.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (decoded)
            return QVariant(decoded.decoded);
    }
    if (const QJsonValue date = object.value(DateTag); date.isString()) {
        const QDateTime parsed = QDateTime::fromString(date.toString(), Qt::ISODateWithMs);
        if (parsed.isValid())
            return QVariant(parsed.toUTC());
    }
    return std::nullopt;
}

// Nulls have no stored kind; they are skipped rather than failing the whole file.
std::optional<QVariant> fromJson(const QJsonValue &json)
{
    switch (json.type()) {
    case QJsonValue::Bool:
        return QVariant(json.toBool());
    case QJsonValue::Double: {
        // The parser keeps a number written without fraction or exponent as an integer.
        const QVariant number = json.toVariant();
        if (number.typeId() == QMetaType::LongLong)
            return QVariant(qint64(number.toLongLong()));
        return QVariant(json.toDouble());
    }
    case QJsonValue::String:
        return QVariant(json.toString());
    case QJsonValue::Array: {
        QVariantList list;
        const QJsonArray array = json.toArray();
        for (const QJsonValue &element : array) {
            if (std::optional<QVariant> value = fromJson(element))
                list.append(*value);
        }
        return QVariant(list);
    }
    case QJsonValue::Object: {
        const QJsonObject object = json.toObject();
        if (std::optional<QVariant> tagged = taggedValue(object))
            return tagged;
        QVariantMap map;
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            if (std::optional<QVariant> value = fromJson(it.value()))
                map.insert(it.key(), *value);
        }
        return QVariant(map);
    }
    case QJsonValue::Null:
    case QJsonValue::Undefined:
        break;
    }
    return std::nullopt;
}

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

UserDefaults::UserDefaults(QObject *parent)
    : UserDefaults(defaultPath(), parent)
{
}

UserDefaults::UserDefaults(const QString &path, QObject *parent)
    : QObject(parent)
    , m_store(path, optionsFor(&m_writes))
{
    loadFromDisk();
}

UserDefaults::~UserDefaults() = default;

QString UserDefaults::defaultPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
        + QStringLiteral("/Brivel/defaults.json");
}

void UserDefaults::loadFromDisk()
{
    const auto decode = [](const QJsonObject &object) {
        QVariantMap values;
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            if (std::optional<QVariant> value = fromJson(it.value()))
                values.insert(it.key(), *value);
        }
        return std::optional<QVariantMap>(values);
    };
    const JsonFileStore::Load<QVariantMap> loaded = m_store.load(decode, QVariantMap());
    std::lock_guard guard(m_writes.lock());
    m_values = loaded.value;
    // A file we could not read, or could not move aside, may still hold the only copy of records
    // of system settings: it is moved aside before the first write instead of being replaced.
    m_setAsideBeforeWrite = loaded.outcome == JsonFileStore::LoadOutcome::Unreadable
        || (loaded.outcome == JsonFileStore::LoadOutcome::SetAside && !loaded.setAsidePath);
}

QVariant UserDefaults::object(const QString &key) const
{
    std::lock_guard guard(m_writes.lock());
    return m_values.value(key);
}

bool UserDefaults::contains(const QString &key) const
{
    std::lock_guard guard(m_writes.lock());
    return m_values.contains(key);
}

QStringList UserDefaults::keys() const
{
    std::lock_guard guard(m_writes.lock());
    return m_values.keys();
}

bool UserDefaults::boolValue(const QString &key) const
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

qint64 UserDefaults::integer(const QString &key) const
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

double UserDefaults::doubleValue(const QString &key) const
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

std::optional<QString> UserDefaults::string(const QString &key) const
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

std::optional<QByteArray> UserDefaults::data(const QString &key) const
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

std::optional<QDateTime> UserDefaults::date(const QString &key) const
{
    const QVariant value = object(key);
    if (value.typeId() != QMetaType::QDateTime)
        return std::nullopt;
    return value.toDateTime();
}

std::optional<QVariantList> UserDefaults::array(const QString &key) const
{
    const QVariant value = object(key);
    if (value.typeId() != QMetaType::QVariantList)
        return std::nullopt;
    return value.toList();
}

std::optional<QVariantMap> UserDefaults::dictionary(const QString &key) const
{
    const QVariant value = object(key);
    if (value.typeId() != QMetaType::QVariantMap)
        return std::nullopt;
    return value.toMap();
}

void UserDefaults::set(const QString &key, const QVariant &value)
{
    if (!value.isValid() || value.isNull()) {
        remove(key);
        return;
    }
    const std::optional<QVariant> stored = normalized(value);
    if (!stored) {
        qCWarning(lcStore, "not storing defaults key %s: a %s value cannot be kept",
                  qUtf8Printable(key), value.typeName());
        return;
    }
    {
        std::lock_guard guard(m_writes.lock());
        const auto existing = m_values.constFind(key);
        if (existing != m_values.cend() && sameValue(*existing, *stored))
            return;
        m_values.insert(key, *stored);
        writeLocked();
    }
    // Emitted with the lock released, so a slot on another thread may read or write freely.
    Q_EMIT valueChanged(key);
}

void UserDefaults::remove(const QString &key)
{
    {
        std::lock_guard guard(m_writes.lock());
        if (m_values.remove(key) == 0)
            return;
        writeLocked();
    }
    Q_EMIT valueChanged(key);
}

bool UserDefaults::synchronize()
{
    std::lock_guard guard(m_writes.lock());
    return writeLocked();
}

bool UserDefaults::writeLocked()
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
    QJsonObject object;
    for (auto it = m_values.cbegin(); it != m_values.cend(); ++it)
        object.insert(it.key(), toJson(it.value()));
    return m_store.save(object);
}

} // namespace brivel
