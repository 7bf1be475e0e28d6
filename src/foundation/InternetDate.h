// SPDX-License-Identifier: MIT
#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace brivel {

/// The dates of our record files: UTC to the whole second, "2026-01-02T03:04:05Z". Any fraction
/// of a second is dropped, whatever the zone of `date`. `date` must be valid.
QString formatInternetDate(const QDateTime &date);
/// The inverse, in UTC; std::nullopt for any other text (an offset, a fraction, a date alone,
/// a field out of range such as hour 24).
std::optional<QDateTime> parseInternetDate(const QString &text);

} // namespace brivel
