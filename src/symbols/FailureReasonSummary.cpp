// SPDX-License-Identifier: MIT
#include "symbols/FailureReasonSummary.h"

#include <QStringList>

#include <algorithm>
#include <utility>

namespace brivel {

QString failureReasonSummary(const QList<SymbolFailureReason> &reasons)
{
    if (reasons.isEmpty())
        return QStringLiteral("none");
    QMap<QString, int> counts; // by raw value, so equal counts already stand in ascending order
    for (const SymbolFailureReason reason : reasons)
        ++counts[rawValue(reason)];
    QList<std::pair<QString, int>> ordered;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        ordered.append({it.key(), it.value()});
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto &a, const auto &b) { return a.second > b.second; });
    QStringList parts;
    for (const auto &[raw, count] : ordered)
        parts.append(raw + QChar(0x00D7) + QString::number(count));
    return parts.join(QStringLiteral(", "));
}

} // namespace brivel
