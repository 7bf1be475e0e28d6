// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace brivel::test {

/// The system Dock's preference domain, spelled out so a renamed constant in the code under test
/// shows up as a failure.
inline const QString kDockDomain = QStringLiteral("com.apple.dock");

} // namespace brivel::test
