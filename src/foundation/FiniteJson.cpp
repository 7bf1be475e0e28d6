// SPDX-License-Identifier: MIT
#include "foundation/FiniteJson.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <cmath>

namespace brivel {

namespace {

// The path is built only on the way back from a hit, so the usual all-finite walk over a large
// request allocates nothing. `trail` collects ".key" and "[i]" steps innermost first.
bool findIn(const QJsonValue &value, QStringList &trail)
{
    switch (value.type()) {
    case QJsonValue::Double:
        return !std::isfinite(value.toDouble());
    case QJsonValue::Array: {
        const QJsonArray array = value.toArray();
        for (qsizetype i = 0; i < array.size(); ++i) {
            if (findIn(array.at(i), trail)) {
                trail.append(QStringLiteral("[%1]").arg(i));
                return true;
            }
        }
        return false;
    }
    case QJsonValue::Object: {
        const QJsonObject object = value.toObject();
        for (auto it = object.constBegin(); it != object.constEnd(); ++it) {
            if (findIn(it.value(), trail)) {
                trail.append(QLatin1Char('.') + it.key());
                return true;
            }
        }
        return false;
    }
    default:
        return false;
    }
}

} // namespace

std::optional<QString> nonFiniteNumberPath(const QJsonValue &value)
{
    QStringList trail;
    if (!findIn(value, trail))
        return std::nullopt;
    QString path;
    for (auto step = trail.crbegin(); step != trail.crend(); ++step)
        path += *step;
    if (path.startsWith(QLatin1Char('.')))
        path.remove(0, 1);
    return path;
}

} // namespace brivel
