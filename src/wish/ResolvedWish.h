// SPDX-License-Identifier: MIT
#pragma once

#include "recipe/ThemeRecipe.h"

#include <QString>

#include <optional>

namespace brivel {

/// What a wish comes down to. Built only through the factories, so each case carries exactly its
/// own payload. Equal when the cases and payloads are equal: recipes by the recipe's equality,
/// texts exactly, and an absent hint only to an absent one (an empty hint is a hint).
class ResolvedWish
{
public:
    enum class Kind {
        Apply,       // show `recipe()` as a new look
        ApplyWorld,  // apply the saved world that `worldQuery()` names
        BringToLife, // bring the current world to life, with `hint()` when given
        Undo,        // step the theme history back
        Redo,        // step the theme history forward (local commands only)
        Reset,       // return to the first look of the history
        Unsupported, // nothing the program can do; answer with the plan's reply
    };

    static ResolvedWish apply(ThemeRecipe recipe);
    static ResolvedWish applyWorld(QString query);
    static ResolvedWish bringToLife(std::optional<QString> hint = std::nullopt);
    static ResolvedWish undo();
    static ResolvedWish redo();
    static ResolvedWish reset();
    static ResolvedWish unsupported();

    Kind kind() const { return m_kind; }
    /// The recipe of `Apply`; nullptr for the other cases. Points into this value.
    const ThemeRecipe *recipe() const &;
    const ThemeRecipe *recipe() const && = delete;
    /// The words of `ApplyWorld`; empty for the other cases.
    QString worldQuery() const;
    /// The motion hint of `BringToLife`; none for the other cases.
    std::optional<QString> hint() const;

    friend bool operator==(const ResolvedWish &, const ResolvedWish &) = default;

private:
    explicit ResolvedWish(Kind kind);

    Kind m_kind;
    std::optional<ThemeRecipe> m_recipe;
    std::optional<QString> m_text; // the world query, or the hint
};

/// The case and its payload for logs and test failures, e.g. `applyWorld("cabin")`,
/// `apply(“Ember Cabin”)`, `bringToLife(none)`.
QString describe(const ResolvedWish &wish);

} // namespace brivel
