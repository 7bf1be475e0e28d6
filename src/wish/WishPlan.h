// SPDX-License-Identifier: MIT
#pragma once

#include "ai/AnthropicMessagesRequest.h"
#include "style/JSONValue.h"
#include "style/FontFamily.h"
#include "recipe/ThemeChange.h"
#include "recipe/ThemeRecipe.h"
#include "wish/WishAction.h"

#include <QJsonObject>
#include <QJsonValue>
#include <QList>
#include <QString>

#include <optional>

namespace brivel {

/// A language model's plan for one wish: the input of the forced tool "plan_wish". Which fields
/// the action needs is checked by the resolver, not here. Equal field by field.
struct WishPlan
{
    /// The longest reply the schema asks for, in user-perceived characters.
    static constexpr int replyLength = 220;

    WishAction action = WishAction::Unsupported;
    std::optional<ThemeRecipe> recipe;       // applyTheme: the complete new recipe
    std::optional<QList<ThemeChange>> patch; // patchTheme: only the fields that change
    std::optional<QString> worldQuery;       // applyWorld: words naming one saved world
    QString reply;                           // one short sentence for the user

    friend bool operator==(const WishPlan &, const WishPlan &) = default;

    /// "action" and "reply" always; "recipe", "patch" and "worldQuery" only when present.
    QJsonObject toJson() const;

    /// Tolerant of the ways models wrap nested values, strict otherwise:
    /// - "action" (a raw value, case-sensitive) and "reply" (a string) are required;
    /// - "recipe" and "patch" missing or null give none; a string is read as the JSON text of the
    ///   value, where up to three stray "}" or "]" at its end are dropped one by one until it
    ///   reads; any other value is read as the recipe object or the list of changes;
    /// - "worldQuery" missing or null gives none.
    /// Throws DecodingError naming the field ("recipe.palette.accent", "patch[0].value").
    static WishPlan fromJson(const QJsonValue &json);

    /// The tool's input schema for a machine offering `catalog`: "action" (an enum of the raw
    /// values in declaration order), "recipe" (the whole-recipe schema), "patch" (a list of the
    /// change schema), "worldQuery" and "reply"; only "action" and "reply" required.
    static JSONValue schema(const QList<FontFamily> &catalog);

    /// The tool every wish request offers: "plan_wish" with `schema(catalog)`.
    static AnthropicTool tool(const QList<FontFamily> &catalog);
    static QString toolName();
};

/// A plan from the input of a "plan_wish" tool call; throws DecodingError as `WishPlan::fromJson`.
WishPlan decodeWishPlan(const JSONValue &input);

} // namespace brivel
