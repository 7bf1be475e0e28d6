// SPDX-License-Identifier: MIT
#pragma once

#include "wish/ResolvedWish.h"

#include <QString>
#include <QStringList>

#include <optional>

namespace brivel {

/// The few fixed commands a wish can be without asking a model: undo, redo, reset and bring to
/// life. Matching is exact on the normalised wish (lower case, letters only, single spaces), so
/// "Undo!" is a command and "undo the last two changes" is not. Pure functions.
class LocalWishCommands final
{
public:
    /// The command `wish` is: `bringToLife` (with or without a motion hint), `undo`, `redo` or
    /// `reset`; none when the wish must go to a model.
    static std::optional<ResolvedWish> resolve(const QString &wish);

    /// The bring-to-life part of `resolve` on already normalised text: a bring-to-life phrase as
    /// whole words anywhere gives `bringToLife` without a hint; "make the … <motion verb>" of at
    /// least four words gives `bringToLife` with the whole text as hint; otherwise none.
    static std::optional<ResolvedWish> matchBringToLife(const QString &normalized);

    /// `text` in NFC and lower case, every code point that is not a letter (of any script) or a
    /// space replaced by a space, then its words joined by single spaces. Digits, punctuation,
    /// apostrophes, tabs and newlines all separate words.
    static QString normalized(const QString &text);
    /// The words of `normalized(text)`.
    static QStringList normalizedWords(const QString &text);
    /// The step `normalized` takes for one code point of lower-cased text: the code point itself
    /// when it is a letter or a space, otherwise a space.
    static QString normalizedCharacter(char32_t scalar);

    LocalWishCommands() = delete;
};

} // namespace brivel
