// SPDX-License-Identifier: MIT
#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QJsonValue>
#include <QRectF>
#include <QString>

#include <optional>

namespace brivel {

/// A living world's record, the "manifest.json" beside its "source.mp4": whose loop it is, the
/// painting it was made from and the world's Living/Still choice. Keys this build does not know
/// are kept as read and written back unchanged.
struct LivingManifest
{
    static constexpr int formatVersion = 1;

    QString worldID;            // written only when set (featured worlds set it)
    QString artID;              // the painting the loop was made from; required
    bool isEnabled = true;      // Living (true) or showing the still (false)
    std::optional<int> version; // absent reads as formatVersion
    std::optional<QString> recipeID;
    std::optional<QDateTime> createdAt; // UTC, whole seconds
    std::optional<QRectF> focus;        // what must stay in view, unit coordinates, origin top-left
    std::optional<bool> featuresPerson;
    std::optional<QString> motion;
    std::optional<double> costUSD;
    QJsonObject otherKeys; // every key not named above, as read

    friend bool operator==(const LivingManifest &, const LivingManifest &) = default;

    /// None when `json` is not an object, "artID" is not a text, "version" is present but not 1,
    /// or a known key has the wrong type. "focus" is [[x, y], [width, height]].
    static std::optional<LivingManifest> fromJson(const QJsonValue &json);
    /// `otherKeys` with the known fields laid over them; unset optionals are left out.
    QJsonObject toJson() const;
};

} // namespace brivel
