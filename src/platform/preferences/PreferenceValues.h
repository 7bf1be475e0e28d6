// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace brivel {

/// How values of other programs' preference domains are read. Those programs (and users with a
/// terminal) store booleans and numbers as text as often as not, so the readers convert.
namespace PreferenceValues {

/// A text's Boolean value: after optional leading white space, an optional sign and leading
/// zeros, the first character decides: "Y", "y", "T", "t" or a digit 1–9 is true, anything else
/// (and the empty text) false.
bool textBool(const QString &text);

/// A text as a decimal number: the whole text must be a C-locale floating-point number; an empty
/// text or one beginning with white space gives none.
std::optional<double> textDouble(const QString &text);

bool isNumber(const QVariant &value); // bool, integer or double

/// A stored number's Boolean value, or a stored text's; none for anything else or nothing.
std::optional<bool> toBool(const QVariant &value);
/// A stored number's value, or a stored text parsed as a decimal number; none otherwise.
std::optional<double> toDouble(const QVariant &value);
/// A stored number's value only: text is never read.
std::optional<double> numberOnly(const QVariant &value);

} // namespace PreferenceValues
} // namespace brivel
