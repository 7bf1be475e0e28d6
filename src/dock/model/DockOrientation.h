// SPDX-License-Identifier: MIT
#pragma once

#include <QHashFunctions>
#include <QString>

#include <optional>

namespace brivel {

/// The screen edge on which a Dock stands. Raw strings "bottom", "left", "right", in case order.
enum class DockOrientation {
    Bottom,
    Left,
    Right
};

/// The raw string of the case.
QString toString(DockOrientation orientation);
/// The case whose raw string is exactly `text` (capitals matter); none for any other text.
std::optional<DockOrientation> dockOrientationFromString(const QString &text);

/// Hashes the raw string, so the hash does not depend on the order of the cases.
inline size_t qHash(DockOrientation orientation, size_t seed = 0) noexcept
{
    return qHash(toString(orientation), seed);
}

} // namespace brivel
