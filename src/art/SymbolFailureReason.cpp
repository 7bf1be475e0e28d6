// SPDX-License-Identifier: MIT
#include "art/SymbolFailureReason.h"

namespace brivel {

QList<SymbolFailureReason> allSymbolFailureReasons()
{
    QList<SymbolFailureReason> reasons;
    reasons.reserve(EnumRawValues<SymbolFailureReason>::values.size());
    for (const auto &[reason, raw] : EnumRawValues<SymbolFailureReason>::values)
        reasons.append(reason);
    return reasons;
}

std::optional<SymbolFailureReason> symbolFailureReason(const QString &raw)
{
    return enumFromRawValue<SymbolFailureReason>(raw);
}

QJsonValue toJson(SymbolFailureReason reason)
{
    return rawValue(reason);
}

std::optional<SymbolFailureReason> symbolFailureReasonFromJson(const QJsonValue &json)
{
    if (!json.isString())
        return std::nullopt;
    return symbolFailureReason(json.toString());
}

} // namespace brivel
