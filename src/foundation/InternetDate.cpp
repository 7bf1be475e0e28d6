// SPDX-License-Identifier: MIT
#include "foundation/InternetDate.h"

#include <QRegularExpression>

namespace brivel {

QString formatInternetDate(const QDateTime &date)
{
    const QDateTime utc = date.toUTC();
    return utc.addMSecs(-utc.time().msec()).toString(Qt::ISODate);
}

std::optional<QDateTime> parseInternetDate(const QString &text)
{
    static const QRegularExpression shape(
        QStringLiteral("^\\d{4}-\\d{2}-\\d{2}T\\d{2}:\\d{2}:\\d{2}Z$"));
    if (!shape.match(text).hasMatch())
        return std::nullopt;
    const QDateTime date = QDateTime::fromString(text, Qt::ISODate);
    // The round trip turns away what the parser bends into another moment, such as "24:00:00".
    if (!date.isValid() || formatInternetDate(date) != text)
        return std::nullopt;
    return date.toUTC();
}

} // namespace brivel
