// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <optional>

/// The shapes well-known app logos are made of, and whether a proposed object comes too close to
/// one. Pure text work on constant lists; any thread.
namespace brivel::LogoShapeWords {

/// The lower-cased text split at every character that is neither a letter nor a number, empty
/// pieces dropped: "Whale-shaped Inkwell #2" → whale, shaped, inkwell, 2.
QStringList words(const QString &text);
/// The word first, then the word without a final "es" and without a final "s" where it is longer
/// than that suffix: "boxes" → boxes, box, boxe; "s" → s.
QStringList forms(const QString &word);
/// The logo shape `object` (or, for animals and figures only, its `description`) comes too close
/// to: an animal word in the object or description, else an object word in the object, else a
/// logo phrase among the object's words ("four-point star" for "four point star lamp"); none
/// when nothing matches.
std::optional<QString> match(const QString &object, const QString &description);

} // namespace brivel::LogoShapeWords
