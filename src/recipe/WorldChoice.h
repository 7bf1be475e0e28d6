// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <optional>

namespace brivel {

/// One saved world offered to choose from: its identifier, its name and, when known, the wish
/// that made it. Equal field by field.
struct WorldChoice
{
    QString id;
    QString name;
    std::optional<QString> wish;

    friend bool operator==(const WorldChoice &, const WorldChoice &) = default;
};

} // namespace brivel
