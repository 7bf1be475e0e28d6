// SPDX-License-Identifier: MIT
#pragma once

namespace brivel {

/// One world's painted app symbols. Only declared here so that styles can carry a shared,
/// read-only reference to a set; the app-symbols subsystem defines it.
class AppSymbolSet;

} // namespace brivel
