// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QStringView>

#include <optional>

namespace brivel {

/// The bytes of `text` when it is standard Base64 in its strict form: only the characters
/// A-Z, a-z, 0-9, "+" and "/", a length that is a multiple of four, and "=" only as the one or
/// two characters that pad the last group. Anything else (line breaks, the URL-safe alphabet, a
/// dangling character, missing padding) gives none. The empty text gives empty bytes.
std::optional<QByteArray> decodeStrictBase64(QStringView text);

} // namespace brivel
