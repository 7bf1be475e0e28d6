// SPDX-License-Identifier: MIT
#pragma once

#include <QLocale>
#include <QString>

namespace brivel {

/// `amount` US dollars as money text in `locale`'s currency pattern, its grouping and decimal
/// separator, with the dollar sign and exactly `fractionDigits` fraction digits: $0.042 for 0.042
/// in a United States locale (and the C locale, which has no pattern), "0,042 $" in a German
/// one. The default locale is the one that
/// follows the system settings (or the application's QLocale::setDefault). Any thread.
QString formatUSD(double amount, int fractionDigits = 3, const QLocale &locale = QLocale());

} // namespace brivel
