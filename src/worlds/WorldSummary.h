// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

namespace brivel {

/// What the wish interpreter is told of one saved world: its name and, when known, the wish that
/// made it.
struct WorldSummary
{
    QString name;
    std::optional<QString> wish;

    friend bool operator==(const WorldSummary &, const WorldSummary &) = default;
};

} // namespace brivel
