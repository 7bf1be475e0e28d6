// SPDX-License-Identifier: MIT
#pragma once

#include "art/pipeline/ArtActivity.h"
#include "style/RecipeCoding.h"
#include "wish/WishAction.h"
#include "wish/WishInterpreterError.h"
#include "wish/WishStats.h"

#include <QString>

#include <array>
#include <optional>
#include <utility>

namespace brivel {

/// The record of one handled wish, for views and logs. Equal field by field.
struct WishOutcome
{
    /// How the wish was handled. Raw values "local" and "model".
    enum class Route {
        Local,
        Model
    };

    QString wish; // trimmed
    Route route = Route::Local;
    std::optional<WishAction> action;          // none for an interpreter failure
    QString reply;                             // empty while a choice or question is open
    bool changedTheme = false;                 // the world on screen changed
    std::optional<WishStats> stats;            // the model call's; none on the local route
    std::optional<WishInterpreterError> error; // the interpreter's, for a failed wish
    ArtPaintResult art = ArtPaintResult::notNeeded();

    friend bool operator==(const WishOutcome &, const WishOutcome &) = default;
};

template<>
struct EnumRawValues<WishOutcome::Route>
{
    static constexpr std::array values{std::pair{WishOutcome::Route::Local, "local"},
                                       std::pair{WishOutcome::Route::Model, "model"}};
};

} // namespace brivel
