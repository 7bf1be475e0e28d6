// SPDX-License-Identifier: MIT
#include "userfiles/FileIdentity.h"

#include <QCborValue>

#include <cmath>
#include <limits>

namespace brivel {

namespace {

QString fileIdentityKey(const char *key)
{
    return QString::fromLatin1(key);
}

} // namespace

QJsonObject FileIdentity::toJson() const
{
    // QJsonValue keeps a qint64 exactly where a double would round an inode number above 2^53.
    // Identifiers beyond the signed range cannot be held exactly by Qt's JSON; they are written
    // as the nearest double and then match no file, which only costs that icon its place.
    const QJsonValue number = file <= quint64(std::numeric_limits<qint64>::max())
                                  ? QJsonValue(qint64(file))
                                  : QJsonValue(double(file));
    return QJsonObject{{fileIdentityKey("file"), number}, {fileIdentityKey("volume"), volume}};
}

std::optional<FileIdentity> FileIdentity::fromJson(const QJsonValue &json)
{
    if (!json.isObject())
        return std::nullopt;
    const QJsonObject object = json.toObject();
    const QJsonValue volume = object.value(fileIdentityKey("volume"));
    const QJsonValue file = object.value(fileIdentityKey("file"));
    if (!volume.isString() || !file.isDouble())
        return std::nullopt;
    // An integer that fits 64 signed bits is held exactly; anything else arrived as a double.
    const QCborValue exact = QCborValue::fromJsonValue(file);
    if (exact.isInteger()) {
        if (exact.toInteger() < 0)
            return std::nullopt;
        return FileIdentity{volume.toString(), quint64(exact.toInteger())};
    }
    const double number = file.toDouble();
    if (!std::isfinite(number) || std::trunc(number) != number || number < 0
        || number >= 18446744073709551616.0)
        return std::nullopt;
    return FileIdentity{volume.toString(), quint64(number)};
}

} // namespace brivel
