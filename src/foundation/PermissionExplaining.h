// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/PermissionKind.h"

namespace brivel {

/// Explains why the app needs a permission before the system is asked. Main thread.
class PermissionExplaining
{
public:
    virtual ~PermissionExplaining() = default;
    /// True when the user chose to continue.
    virtual bool explain(PermissionKind kind) = 0;
};

} // namespace brivel
