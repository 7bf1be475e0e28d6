// SPDX-License-Identifier: MIT
#include "wish/WishPlanResolver.h"

#include "ai/PromptScrubber.h"
#include "recipe/DockStyleMapping.h"
#include "style/RecipeCoding.h"
#include "recipe/RecipeSanitizer.h"
#include "recipe/ThemeChange.h"

#include <algorithm>

namespace brivel::WishPlanResolver {

using namespace Qt::StringLiterals;

ResolutionError::ResolutionError(Reason reason, const QString &detail, const QString &text)
    : Error(Kind::Invalid, text)
    , m_reason(reason)
    , m_detail(detail)
{
}

ResolutionError ResolutionError::invalidPatch(const QString &detail)
{
    return ResolutionError(Reason::InvalidPatch, detail,
                           u"the patch does not apply to the current recipe: "_s + detail);
}

ResolutionError ResolutionError::missingRecipe()
{
    return ResolutionError(Reason::MissingRecipe, {},
                           u"action applyTheme requires a complete recipe"_s);
}

ResolutionError ResolutionError::missingArt()
{
    return ResolutionError(
        Reason::MissingArt, {},
        u"a new look requires recipe.art (the painted wallpaper and icon direction)"_s);
}

ResolutionError ResolutionError::missingDock()
{
    return ResolutionError(Reason::MissingDock, {},
                           u"a new look requires recipe.dock (the themed dock: shelf, iconFrame, "
                           u"indicator, colors, labelFont)"_s);
}

ResolutionError ResolutionError::missingWorldQuery()
{
    return ResolutionError(
        Reason::MissingWorldQuery, {},
        u"action applyWorld requires worldQuery (the words naming the saved world)"_s);
}

ResolutionError ResolutionError::missingPatch()
{
    return ResolutionError(Reason::MissingPatch, {}, u"action patchTheme requires a patch"_s);
}

namespace {

ThemeRecipe patchedRecipe(const QList<ThemeChange> &changes, const ThemeRecipe &current,
                          const QSet<QString> &allowedPaths)
{
    try {
        const JSONValue patch = ThemeChange::apply(changes, allowedPaths);

        // Every dock path must exist before a dock change can land, so the dock in effect is
        // written out when the recipe has one or a change touches it. A dock-less recipe is not
        // given one otherwise: a dock frozen from the old palette would keep the old colours
        // after a palette change and would no longer count as derived, so the Dock would never
        // follow the new look.
        ThemeRecipe working = current;
        const bool touchesDock = std::any_of(
            changes.cbegin(), changes.cend(),
            [](const ThemeChange &change) { return change.path.startsWith(u"dock."_s); });
        if (current.dock || touchesDock)
            working.dock = resolvedDock(current);

        return decodeThemeRecipe(working.jsonValue().merged(patch));
    } catch (const ThemeChange::ChangeError &error) {
        throw ResolutionError::invalidPatch(error.userMessage());
    } catch (const DecodingError &error) {
        throw ResolutionError::invalidPatch(error.userMessage());
    }
}

ResolvedWish resolvedAction(const WishPlan &plan, const ThemeRecipe &current,
                            const QSet<FontFamily> &availableFamilies,
                            const QSet<QString> &allowedPaths)
{
    switch (plan.action) {
    case WishAction::ApplyTheme:
        if (!plan.recipe)
            throw ResolutionError::missingRecipe();
        if (!plan.recipe->art)
            throw ResolutionError::missingArt();
        if (!plan.recipe->dock)
            throw ResolutionError::missingDock();
        return ResolvedWish::apply(RecipeSanitizer::sanitized(*plan.recipe, availableFamilies));
    case WishAction::PatchTheme: {
        if (!plan.patch || plan.patch->isEmpty()) {
            if (!plan.recipe)
                throw ResolutionError::missingPatch();
            return ResolvedWish::apply(RecipeSanitizer::sanitized(
                resolvingAppIcons(*plan.recipe, current), availableFamilies));
        }
        const ThemeRecipe patched = patchedRecipe(*plan.patch, current, allowedPaths);
        return ResolvedWish::apply(
            RecipeSanitizer::sanitized(resolvingAppIcons(patched, current), availableFamilies));
    }
    case WishAction::ApplyWorld: {
        const QString query = plan.worldQuery.value_or(QString()).trimmed();
        if (query.isEmpty())
            throw ResolutionError::missingWorldQuery();
        return ResolvedWish::applyWorld(query);
    }
    case WishAction::Undo:
        return ResolvedWish::undo();
    case WishAction::Reset:
        return ResolvedWish::reset();
    case WishAction::Unsupported:
        return ResolvedWish::unsupported();
    case WishAction::BringToLife:
        return ResolvedWish::bringToLife();
    }
    return ResolvedWish::unsupported();
}

} // namespace

ResolvedWish resolve(const WishPlan &plan, const ThemeRecipe &current,
                     const QSet<FontFamily> &availableFamilies, const QSet<QString> &allowedPaths)
{
    const ResolvedWish resolved = resolvedAction(plan, current, availableFamilies, allowedPaths);
    const ThemeRecipe *recipe = resolved.recipe();
    if (!recipe || !recipe->art)
        return resolved;
    // Art texts go on to image prompts, which must not ask for a named studio or brand.
    ThemeRecipe scrubbed = *recipe;
    scrubbed.art = PromptScrubber::scrubArt(*recipe->art).art;
    return ResolvedWish::apply(std::move(scrubbed));
}

} // namespace brivel::WishPlanResolver
