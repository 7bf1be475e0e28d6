// SPDX-License-Identifier: MIT
#pragma once

#include "recipe/ThemeArt.h"

#include <QString>
#include <QStringList>

namespace brivel {

/// What a wish says about the painting in its own words, enforced on the art direction the model
/// planned: words in quotation marks are painted letter for letter, and a stated placement of the
/// main subject ("on the left", "in the center", ...) decides where it goes. Pure functions.
class WishTextDirectives final
{
public:
    /// A copy of `art` whose `focalPlacement` follows the earliest placement phrase of the wish
    /// (unchanged when it names none) and whose `requiredText` holds the wish's quoted texts that
    /// name no protected term, in order, each keeping the placement of the model's matching entry
    /// (same letters and digits, any case) or placed "on " + the subject, cleaned by
    /// `ThemeArt::cleanedRequiredText`. Without such quotes `requiredText` is left as it was.
    static ThemeArt apply(const ThemeArt &art, const QString &wish);

    /// The texts the wish puts in straight double quotes, curly double quotes or guillemets
    /// (2 to 60 characters inside the marks), trimmed, in the order they appear, without repeats.
    static QStringList quotedTexts(const QString &wish);

    WishTextDirectives() = delete;
};

} // namespace brivel
