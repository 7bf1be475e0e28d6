// SPDX-License-Identifier: MIT
#include "foundation/FormatUSD.h"

namespace brivel {

// Three fraction digits by default because what the app shows is the cost of single model
// requests, a few cents or less, which the currency's usual two digits would round away.
QString formatUSD(double amount, int fractionDigits, const QLocale &locale)
{
    return locale.toCurrencyString(amount, QStringLiteral("$"), fractionDigits);
}

} // namespace brivel
