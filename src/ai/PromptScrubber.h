// SPDX-License-Identifier: MIT
#pragma once

#include "recipe/ThemeArt.h"

#include <QString>
#include <QStringList>

namespace brivel {

/// Rewrites texts bound for image and video prompts so they ask for no named studio, brand or
/// franchise: "in the style of" (or "in the manner of", "style of") with up to three following
/// words becomes "in an original style", and each protected name becomes a neutral description of
/// its look. Pure functions: no state, no I/O, no failure. Callers use the removed terms to drop or
/// flag a text that needed scrubbing.
class PromptScrubber final
{
public:
    /// What replaces a style phrase and the words it names.
    static constexpr const char *originalStyle = "in an original style";

    struct Scrubbed
    {
        QString text;
        QStringList removed; // in the order of removal, repeats kept; empty when nothing changed

        friend bool operator==(const Scrubbed &, const Scrubbed &) = default;
    };

    struct ScrubbedArt
    {
        ThemeArt art;
        QStringList removed; // of every text of the art direction: no repeats, ascending

        friend bool operator==(const ScrubbedArt &, const ScrubbedArt &) = default;
    };

    /// `text` with style phrases and then protected names replaced. A style phrase is removed as
    /// the lower-cased span it covered ("in the style of studio ghibli films"); a protected name as
    /// its table term ("pokémon" for "Pokemon"). Names match ignoring case and accents, and only
    /// as whole words: a letter on either side leaves them alone ("Marvelous" stays).
    static Scrubbed scrub(const QString &text);

    /// Every text of `art` scrubbed: the seven texts, each motif, the widget frame. A required text
    /// whose words needed scrubbing is dropped whole (painting altered words would be wrong);
    /// otherwise its placement is scrubbed. An absent list stays absent; a list whose entries were
    /// all dropped stays present and empty. `focalPlacement` is copied.
    static ScrubbedArt scrubArt(const ThemeArt &art);

    PromptScrubber() = delete;
};

} // namespace brivel
