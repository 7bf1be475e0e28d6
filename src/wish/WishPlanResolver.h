// SPDX-License-Identifier: MIT
#pragma once

#include "style/FontFamily.h"
#include "foundation/Error.h"
#include "recipe/ThemeRecipe.h"
#include "wish/ResolvedWish.h"
#include "wish/WishPlan.h"

#include <QSet>
#include <QString>

namespace brivel {

/// Turns a decoded wish plan into what the wish session carries out: checks that the plan
/// carries what its action needs, applies a patch to a copy of the current recipe, sanitises
/// every resulting recipe and scrubs its art direction. No state, no I/O; any thread.
namespace WishPlanResolver {

/// Why a plan cannot be carried out. The texts are written for the model, which is shown them
/// when it is asked for a corrected plan; `userMessage()` is that text.
class ResolutionError : public Error
{
public:
    enum class Reason {
        InvalidPatch,
        MissingRecipe,
        MissingArt,
        MissingDock,
        MissingWorldQuery,
        MissingPatch
    };

    /// "the patch does not apply to the current recipe: " + `detail`.
    static ResolutionError invalidPatch(const QString &detail);
    /// "action applyTheme requires a complete recipe"
    static ResolutionError missingRecipe();
    /// "a new look requires recipe.art (the painted wallpaper and icon direction)"
    static ResolutionError missingArt();
    /// "a new look requires recipe.dock (the themed dock: shelf, iconFrame, indicator, colors, labelFont)"
    static ResolutionError missingDock();
    /// "action applyWorld requires worldQuery (the words naming the saved world)"
    static ResolutionError missingWorldQuery();
    /// "action patchTheme requires a patch"
    static ResolutionError missingPatch();

    Reason reason() const { return m_reason; }
    /// The payload of `InvalidPatch`; empty for the other reasons.
    const QString &detail() const { return m_detail; }

    friend bool operator==(const ResolutionError &a, const ResolutionError &b)
    {
        return a.m_reason == b.m_reason && a.m_detail == b.m_detail;
    }

private:
    ResolutionError(Reason reason, const QString &detail, const QString &text);

    Reason m_reason;
    QString m_detail;
};

/// The wish `plan` comes down to against `current`, the recipe of the world on screen.
/// `availableFamilies` are the fonts this machine draws (the sanitiser's argument) and
/// `allowedPaths` the recipe leaf paths a patch may name (`ThemeChange::allowedPaths`).
/// - applyTheme: the recipe, which must have art and a dock part, sanitised.
/// - patchTheme: the changes laid over the current recipe (a later change of a path wins; a
///   value that is not JSON is a string), decoded, given the current world's app-icon look when
///   it has none, sanitised. The current dock part in effect is patched when the recipe has one
///   or a change names a "dock." path; a dock-less recipe otherwise stays dock-less. With no
///   changes, a recipe in the plan is taken as a whole new look (look carried over, sanitised,
///   no art or dock check).
/// - applyWorld: the query trimmed; undo, reset, unsupported; bringToLife without a hint.
/// An `apply` result's art direction goes through `PromptScrubber::scrubArt`. Never `redo`.
/// Throws ResolutionError; a patch that fails (unknown path, bad value) is `invalidPatch` with
/// the failure's own text.
ResolvedWish resolve(const WishPlan &plan, const ThemeRecipe &current,
                     const QSet<FontFamily> &availableFamilies, const QSet<QString> &allowedPaths);

} // namespace WishPlanResolver
} // namespace brivel
