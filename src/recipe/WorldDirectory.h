// SPDX-License-Identifier: MIT
#pragma once

#include "recipe/WorldApplyOutcome.h"
#include "recipe/WorldChoice.h"
#include "recipe/WorldSummary.h"

#include <QCoroTask>
#include <QList>
#include <QString>

#include <variant>

namespace brivel {

/// The answer of `WorldDirectory::findWorld`: no saved world, exactly one match, or several
/// candidates for the user to choose from.
using WorldSearchResult = std::variant<std::monostate, WorldChoice, QList<WorldChoice>>;

/// My Worlds as the wish session holds it: the saved worlds told to the wish interpreter,
/// finding a world by a plan's words and applying one. Main thread only.
class WorldDirectory
{
public:
    virtual ~WorldDirectory() = default;

    /// The saved worlds as the wish interpreter is told of them.
    virtual QList<WorldSummary> summaries() const = 0;
    /// Resolves the query words of a plan against the saved worlds.
    virtual WorldSearchResult findWorld(const QString &query) const = 0;
    /// Applies the saved world `id` through the theme controller (with its cached painting when
    /// there is one), marks it used and says what came of it. Never throws.
    virtual QCoro::Task<WorldApplyOutcome> applyWorld(QString id) = 0;
};

} // namespace brivel
