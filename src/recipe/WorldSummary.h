// SPDX-License-Identifier: MIT
#pragma once

#include <QJsonObject>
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

    /// {"name", "wish"}; "wish" only when present.
    QJsonObject toJson() const;
};

} // namespace brivel
