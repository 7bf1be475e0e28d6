// SPDX-License-Identifier: MIT
#pragma once

#include "recipe/World.h"

#include <QList>
#include <QSet>
#include <QString>

namespace brivel {

/// Which saved world a wish's words name: every world sharing anything with the text is ranked in
/// four tiers (exact name, name containing the text, shared name words, shared wish words), and
/// the answer is one world, up to five equally good ones, or none. Pure functions; any thread.
namespace WorldResolver {

/// Earlier is better.
enum class Tier {
    ExactName,
    NameContainsQuery,
    NameWords,
    WishWords
};

struct Ranked
{
    World world;
    Tier tier = Tier::ExactName;
    int score = 0; // minus the shared words in the word tiers; lower is better

    friend bool operator==(const Ranked &, const Ranked &) = default;
};

struct Resolution
{
    enum class Kind {
        None,
        Match,
        Ambiguous
    };

    Kind kind = Kind::None;
    QList<World> worlds; // one for Match, 2 to 5 (most recently used first) for Ambiguous

    friend bool operator==(const Resolution &, const Resolution &) = default;
};

/// Folded for comparing: case and diacritics folded (NFD, non-spacing marks dropped, case-folded,
/// NFC), split at every character that is not a letter, mark or digit, the pieces joined by
/// single spaces. "Café Noir!" → "cafe noir"; punctuation only → "".
QString normalize(const QString &text);
/// The normalised words of `text` without stop words ("the", "my", "world", …), each of 4 or
/// more characters ending in "s" without that "s".
QSet<QString> words(const QString &text);
/// words() of a text normalize() already gave.
QSet<QString> wordsOfNormalized(const QString &normalized);
/// The worlds that share anything with `text`, best first: by tier, then score, then most
/// recently used; otherwise in the given order. Empty for a text without letters or digits.
QList<Ranked> rank(const QString &text, const QList<World> &worlds);
/// Match when one ranked world is strictly best; Ambiguous with the first 5 of those tied with
/// the best on tier and score; None when nothing is ranked.
Resolution resolve(const QString &text, const QList<World> &worlds);

} // namespace WorldResolver
} // namespace brivel
