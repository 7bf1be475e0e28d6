// SPDX-License-Identifier: MIT
#pragma once

#include "art/SymbolFailureReason.h"
#include "style/AppSymbolDesign.h"

#include <QJsonValue>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

#include <optional>

/// The local judgement of one art-direction answer: which proposed objects are usable, and for
/// the others the line that tells the model why and the reason recorded for the app. Apps are
/// known to the model as "app-1", "app-2", … by their position in the call, from 0. Pure text
/// work; any thread.
namespace brivel::AppSymbolAssignmentCheck {

/// One proposed object as the model wrote it. Equal when all five fields are equal.
struct Proposed
{
    QString id; // the app id the model answered for
    QString object;
    QString description;
    std::optional<QString> light;      // the light kind as written
    std::optional<QString> lightColor; // the light colour as written

    friend bool operator==(const Proposed &, const Proposed &) = default;

    /// {"id", "object", "description"} required strings, "light" and "lightColor" optional
    /// strings (missing or null for none); other keys ignored. Throws DecodingError naming the
    /// field under `path`.
    static Proposed fromJson(const QJsonValue &json, const QString &path = {});
};

/// The judgement of one answer, by app position.
struct Evaluation
{
    QMap<int, AppSymbolDesign> accepted;
    QList<int> stillPending;                // in the order of the pending positions
    QStringList feedback;                   // in the order the lines arose
    QMap<int, SymbolFailureReason> reasons; // of the still-pending positions only

    friend bool operator==(const Evaluation &, const Evaluation &) = default;
};

/// The id the model knows the app at `position` by: "app-" and position + 1.
QString appId(int position);

/// The noun an object name is judged by: the last word, each word without a plural "es" or "s"
/// ("lanterns" → lantern), skipping back over container words ("tea set" → tea, "brass key
/// rack" → key); empty when the name has no word.
QString mainNoun(const QString &name);

/// Judges `proposals` (in answer order) for the `pending` positions (ascending) against the
/// object names already in use in the world (`taken`: the call's, then those accepted earlier)
/// and the world's `motifs`. A proposal is refused when its id names no pending app, answers an
/// app a second time (which also withdraws the first), has no main noun, comes close to an app
/// logo, repeats a claimed main noun, or is built on a motif another object already leads with.
Evaluation evaluate(const QList<Proposed> &proposals, const QList<int> &pending,
                    const QStringList &taken, const QStringList &motifs);

} // namespace brivel::AppSymbolAssignmentCheck
