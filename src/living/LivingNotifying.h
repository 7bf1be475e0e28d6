// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace brivel {

/// Tells the user a world came to life while they may be looking elsewhere. Main thread.
class LivingNotifying
{
public:
    virtual ~LivingNotifying() = default;
    virtual void worldCameToLife(const QString &worldName) = 0;
};

} // namespace brivel
