// SPDX-License-Identifier: MIT
#include "ai/WireDecoding_p.h"

#include <cmath>
#include <limits>

namespace brivel::wire {

namespace {

bool integerValue(const QJsonValue &value, qint64 &out)
{
    if (!value.isDouble())
        return false;
    // Qt keeps integer literals that fit as qint64; only other numbers go through a double.
    const qint64 sentinel = std::numeric_limits<qint64>::min();
    const qint64 exact = value.toInteger(sentinel);
    if (exact != sentinel) {
        out = exact;
        return true;
    }
    const double d = value.toDouble();
    if (!std::isfinite(d) || std::trunc(d) != d || d < -9.2e18 || d > 9.2e18)
        return false;
    out = static_cast<qint64>(d);
    return true;
}

} // namespace

bool requiredString(const QJsonObject &object, const char *key, QString &out)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (!value.isString())
        return false;
    out = value.toString();
    return true;
}

bool optionalString(const QJsonObject &object, const char *key, std::optional<QString> &out)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull()) {
        out.reset();
        return true;
    }
    if (!value.isString())
        return false;
    out = value.toString();
    return true;
}

bool requiredInteger(const QJsonObject &object, const char *key, qint64 &out)
{
    return integerValue(object.value(QLatin1String(key)), out);
}

bool optionalInteger(const QJsonObject &object, const char *key, std::optional<qint64> &out)
{
    const QJsonValue value = object.value(QLatin1String(key));
    if (value.isUndefined() || value.isNull()) {
        out.reset();
        return true;
    }
    qint64 number = 0;
    if (!integerValue(value, number))
        return false;
    out = number;
    return true;
}

} // namespace brivel::wire
