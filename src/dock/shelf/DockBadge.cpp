// SPDX-License-Identifier: MIT
#include "dock/shelf/DockBadge.h"

#include <QList>

namespace brivel {

std::optional<qint64> badgeNumber(const QString &label)
{
    // Whole code points: a numeral outside the Basic Multilingual Plane is one character.
    const QList<uint> codePoints = label.toUcs4();
    QString digits;
    bool onlyNumberPunctuation = true;
    for (const uint point : codePoints) {
        if (QChar::isNumber(char32_t(point))) {
            digits.append(QString::fromUcs4(reinterpret_cast<const char32_t *>(&point), 1));
            continue;
        }
        if (point != ',' && point != '.' && point != '+')
            onlyNumberPunctuation = false;
    }
    if (digits.isEmpty())
        return std::nullopt;
    // Only ASCII digits read as a decimal: other scripts' numerals, superscripts and vulgar
    // fractions are numbers to Unicode but not to a decimal reading.
    for (const QChar c : std::as_const(digits)) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    }
    bool ok = false;
    const qint64 number = digits.toLongLong(&ok, 10);
    if (!ok || !onlyNumberPunctuation)
        return std::nullopt;
    return number;
}

} // namespace brivel
