// SPDX-License-Identifier: MIT
#pragma once

#include <QJsonValue>
#include <QString>

#include <optional>

namespace brivel {

/// JSON has no NaN or infinity and QJsonDocument writes either as null, so a value holding one
/// would not read back as itself. Every writer of JSON text asks this first and refuses the write.
/// Returns where the first non-finite number sits ("stats.costUSD", "items[2]", "" for `value`
/// itself), or std::nullopt when every number in `value` is finite.
std::optional<QString> nonFiniteNumberPath(const QJsonValue &value);

} // namespace brivel
