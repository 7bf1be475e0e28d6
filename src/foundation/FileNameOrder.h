// SPDX-License-Identifier: MIT
#pragma once

#include <QCollator>

namespace brivel {

/// The collator that orders file names as a file manager does: case-insensitive, with runs of
/// digits compared by value ("a2" before "a10"), in the user's locale (English rules under the C
/// locale). Not thread-safe: each thread makes its own.
QCollator fileNameCollator();

} // namespace brivel
