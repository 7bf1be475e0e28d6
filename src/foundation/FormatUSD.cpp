// SPDX-License-Identifier: MIT
#include "foundation/FormatUSD.h"

namespace brivel {

// Three fraction digits by default because what the app shows is the cost of single model
// requests, a few cents or less, which the currency's usual two digits would round away.
QString formatUSD(double amount, int fractionDigits, const QLocale &locale)
{
    // The C locale (LANG=C, a bare session) has no currency pattern of its own and would write
    // "0.075$": dollars are then written as in the United States.
    const QLocale pattern = locale.language() == QLocale::C
                                ? QLocale(QLocale::English, QLocale::UnitedStates)
                                : locale;
    return pattern.toCurrencyString(amount, QStringLiteral("$"), fractionDigits);
}

} // namespace brivel
