// SPDX-License-Identifier: MIT
#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <limits>
#include <optional>
#include <utility>

/// The world's motifs reduced to single words, and the word that leads a proposed object, so that
/// each motif gives its shape to one object only. Pure text work on constant lists; any thread.
namespace brivel::MotifWords {

/// Motif word → who has it: "already used in this world" or "used by " + an app id.
using ClaimMap = QHash<QString, QString>;

/// `text` split at every character that is neither a letter nor an apostrophe (digits, hyphens
/// and spaces all separate; "king's" stays one piece), at most `maxSplits` times (the rest is the
/// last piece), empty pieces dropped when `omitEmpty`.
QStringList splitWords(const QString &text, int maxSplits = std::numeric_limits<int>::max(),
                       bool omitEmpty = true);
/// The lower-cased text, U+2019 read as an apostrophe and every hyphen as a space, split with
/// `splitWords`.
QStringList words(const QString &text);
/// Every word of every motif (joiners and materials included), a word of more than four
/// characters losing a final "s": ["blue and white tiles", "lotus"] → blue, and, white, tile,
/// lotu. A fresh claim map is simply an empty `ClaimMap`.
QSet<QString> motifWords(const QStringList &motifs);
/// The motif word that leads `object`: its first word that is no material, no possessive ("'s")
/// and longer than two characters, less a final "s" when longer than four, when that word is a
/// motif word. None when a joiner ("with", "of", "and", …) comes first, every word is skipped,
/// or the leading word is no motif word.
std::optional<QString> leadingMotif(const QString &object, const QSet<QString> &motifWords);
/// The leading motif word of `object` and its claim text when `claims` holds that word; none
/// otherwise.
std::optional<std::pair<QString, QString>>
conflict(const QString &object, const QSet<QString> &motifWords, const ClaimMap &claims);

} // namespace brivel::MotifWords
