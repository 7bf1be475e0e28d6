// SPDX-License-Identifier: MIT
#include "wish/WishStats.h"

#include "foundation/FormatUSD.h"

#include <QLocale>

namespace brivel {

using namespace Qt::StringLiterals;

QString WishStats::summary() const
{
    const QString separator = u" \u00B7 "_s;
    // Token counts are read against each other and against the provider's console, which shows
    // them ungrouped; latency and money follow the user's locale.
    const QString tokens = u"in "_s + QString::number(usage.inputTokens) + u" (+"_s
                           + QString::number(usage.cacheReadInputTokens.value_or(0))
                           + u" cached) / out "_s + QString::number(usage.outputTokens);
    QString line = model + separator + rawValue(action) + separator
                   + QLocale().toString(latencySeconds, 'f', 2) + u"s"_s + separator + tokens
                   + separator + formatUSD(estimatedCostUSD, 4);
    if (attempts >= 2)
        line += separator + u"retried"_s;
    return line;
}

} // namespace brivel
