// SPDX-License-Identifier: MIT
#include "worlds/World.h"

#include "foundation/CanonicalJson.h"
#include "foundation/FiniteJson.h"

namespace brivel {

QString World::computeRecipeID(const ThemeRecipe &recipe)
{
    ThemeRecipe identity = recipe;
    identity.dock.reset();
    const QJsonObject json = identity.toJson();
    // JSON cannot hold a non-finite number, so such a recipe has no encoding to hash; its name
    // still gives it an identifier that is the same on every launch.
    if (nonFiniteNumberPath(json))
        return sha256Hex(recipe.name.toUtf8());
    return sha256Hex(canonicalJson(json));
}

} // namespace brivel
