// SPDX-License-Identifier: MIT
#pragma once

#include "recipe/ThemeRecipe.h"
#include "wish/WishInterpretation.h"
#include "recipe/WorldSummary.h"

#include <QCoroTask>
#include <QList>
#include <QString>

namespace brivel {

/// What turns a typed wish into a change: the model interpreter and the routing interpreter in
/// front of it. The wish session calls it on the main thread and awaits it.
class WishInterpreting
{
public:
    virtual ~WishInterpreting() = default;

    /// The interpretation of `wish` (already trimmed) against `current`, the recipe of the theme
    /// history's current entry, with `worlds` the saved worlds (empty without My Worlds).
    /// Fails only with WishInterpreterError.
    virtual QCoro::Task<WishInterpretation> interpret(QString wish, ThemeRecipe current,
                                                      QList<WorldSummary> worlds) = 0;
};

} // namespace brivel
