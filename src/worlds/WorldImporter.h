// SPDX-License-Identifier: MIT
#pragma once

#include <QCoroTask>

namespace brivel {

struct ClaimedWorld;

/// Brings a world the user claimed on the website onto this machine. The account controller
/// calls it when the user applies a website world. Main thread.
class WorldImporter
{
public:
    virtual ~WorldImporter() = default;

    /// Completes when the world is installed; fails with an AccountError otherwise.
    virtual QCoro::Task<> importWorld(ClaimedWorld world) = 0;
};

} // namespace brivel
