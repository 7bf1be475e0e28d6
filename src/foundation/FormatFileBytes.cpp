// SPDX-License-Identifier: MIT
#include "foundation/FormatFileBytes.h"

#include <QCoreApplication>

#include <array>
#include <cmath>

namespace brivel {
namespace {

struct FileUnit
{
    const char *name;
    int fractionDigits;
};

// Kilobytes round to whole numbers because a fraction of a kilobyte tells nobody anything;
// the larger the unit, the more a fraction digit is worth.
constexpr std::array<FileUnit, 5> kFileUnits{{
    {"KB", 0},
    {"MB", 1},
    {"GB", 2},
    {"TB", 2},
    {"PB", 2},
}};

QString trimmedNumber(double value, int fractionDigits, const QLocale &locale)
{
    QString text = locale.toString(value, 'f', fractionDigits);
    if (fractionDigits == 0)
        return text;
    const QString point = locale.decimalPoint();
    while (text.endsWith(locale.zeroDigit()))
        text.chop(1);
    if (text.endsWith(point))
        text.chop(point.size());
    return text;
}

} // namespace

QString formatFileBytes(qint64 bytes, const QLocale &locale)
{
    if (bytes == 0)
        return QCoreApplication::translate("FileBytes", "Zero KB");
    const qint64 magnitude = bytes < 0 ? -bytes : bytes;
    if (magnitude < 1000) {
        return bytes == 1 ? QCoreApplication::translate("FileBytes", "1 byte")
                          : QCoreApplication::translate("FileBytes", "%1 bytes")
                                .arg(locale.toString(bytes));
    }
    double value = static_cast<double>(bytes) / 1000.0;
    double rounded = 0.0;
    std::size_t i = 0;
    for (;; ++i, value /= 1000.0) {
        const double scale = std::pow(10.0, kFileUnits[i].fractionDigits);
        rounded = std::round(value * scale) / scale;
        // 999,950 bytes would read "1,000 KB"; the next unit says it as "1 MB".
        if (std::abs(rounded) < 1000.0 || i + 1 == kFileUnits.size())
            break;
    }
    return QStringLiteral("%1 %2").arg(trimmedNumber(rounded, kFileUnits[i].fractionDigits, locale),
                                       QString::fromLatin1(kFileUnits[i].name));
}

} // namespace brivel
