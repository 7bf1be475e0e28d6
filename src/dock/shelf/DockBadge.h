// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

namespace brivel {

/// The badge an app shows on its Dock tile: its text as the app announced it, trimmed. Equal when
/// the labels are equal.
struct DockBadge
{
    QString label;

    friend bool operator==(const DockBadge &, const DockBadge &) = default;
};

/// The number a badge label stands for: its number characters joined and read as a signed 64-bit
/// decimal, when every other character is a comma, a full stop or a plus sign. "99+" is 99,
/// "1,234" 1234 and "1.5" 15; none for a word, a bullet, a minus sign, numerals of other scripts,
/// fractions or overflow.
std::optional<qint64> badgeNumber(const QString &label);

} // namespace brivel
