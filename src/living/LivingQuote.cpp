// SPDX-License-Identifier: MIT
#include "living/LivingQuote.h"

namespace brivel {

QString LivingQuote::question() const
{
    if (isCached)
        return QStringLiteral("Bring ") + worldName
               + QStringLiteral(" back to life? It's already made, so it's free.");
    // Amounts are written with a full stop whatever the locale: the sentence is fixed English.
    return QStringLiteral("Bring %1 to life? About $%2 · $%3 spent this month.")
        .arg(worldName, QString::number(estimatedCostUSD, 'f', 2),
             QString::number(spentThisMonthUSD, 'f', 2));
}

} // namespace brivel
