// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QString>
#include <QStringList>

namespace brivel {

class TextRecognizing;

/// The lines of text `recognizer` reads in `image`, up to 3 candidate readings per line, best
/// first. Never fails: empty when nothing is readable, on an error, or when the recogniser is
/// unavailable (callers that must tell these apart ask `isAvailable()`).
QStringList recognizeText(const TextRecognizing &recognizer, const QImage &image);

/// The fewest single-character insertions, deletions and substitutions that turn `pattern` into
/// some run of consecutive characters of `line` (the empty run included, so at most the length
/// of `pattern`). Characters are user-perceived characters; an empty pattern gives 0.
qsizetype substringEditDistance(const QString &pattern, const QString &line);

/// How well the `required` texts show in the `recognised` lines, from 0 to 1: the worst score of
/// any required text, each compared by its letters, marks and digits (case-insensitive) with
/// every line and with all lines joined. 1 only when every required text is found without an
/// edit, and when nothing is required.
double requiredTextMatch(const QStringList &required, const QStringList &recognised);

} // namespace brivel
