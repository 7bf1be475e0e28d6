// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

#include <utility>

namespace brivel {

/// What applying a saved world came to: applied (its name, and whether its painting was still
/// cached) or not found. Built through the factories; equal field by field.
struct WorldApplyOutcome
{
    enum class Kind {
        Applied,
        NotFound
    };

    Kind kind = Kind::NotFound;
    QString name;           // the applied world's name; empty for NotFound
    bool artCached = false; // the applied world's painting came back from the cache

    static WorldApplyOutcome applied(QString name, bool artCached)
    {
        return {Kind::Applied, std::move(name), artCached};
    }
    static WorldApplyOutcome notFound() { return {}; }

    bool isApplied() const { return kind == Kind::Applied; }

    friend bool operator==(const WorldApplyOutcome &, const WorldApplyOutcome &) = default;
};

} // namespace brivel
