// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

namespace brivel {

/// User-perceived characters (extended grapheme clusters) in `text`: the unit of every length limit
/// on user or model text. "e" + combining acute, a ZWJ family emoji and a flag each count as one.
qsizetype graphemeCount(const QString &text);

/// The longest prefix of `text` holding at most `maxCount` grapheme clusters; never splits a
/// cluster. Empty for maxCount <= 0; `text` unchanged when it is already short enough.
QString truncatedToGraphemes(const QString &text, qsizetype maxCount);
/// The same, also holding at most `maxUnits` UTF-16 code units: the cut falls on the last cluster
/// boundary within both limits, so a first cluster longer than `maxUnits` leaves nothing.
QString truncatedToGraphemes(const QString &text, qsizetype maxCount, qsizetype maxUnits);

/// The grapheme clusters of `text`, in order; joined they give `text` back.
QStringList graphemeClusters(const QString &text);

/// `text` in Unicode Normalization Form C: the form text takes before it is compared or hashed.
QString nfc(const QString &text);

} // namespace brivel
