// SPDX-License-Identifier: MIT
#pragma once

#include <QJsonObject>
#include <QJsonValue>
#include <QString>

namespace brivel {

/// Timing, cost and quality figures of one art run; stored in every art manifest, so its JSON is
/// a file format. Equal field by field. A cache hit has every other field 0.
struct ArtStats
{
    bool cacheHit = false;
    double wallpaperSeconds = 0; // model time of the kept wallpaper, a text repaint included
    double wallpaperCostUSD = 0;
    double iconSheetSeconds = 0; // summed over the attempts that returned an image
    double iconSheetCostUSD = 0;
    int iconSheetAttempts = 0; // 1 or 2 for a painted run
    double totalSeconds = 0;   // wall clock from the cache miss to the end of the analysis
    int slicingIssues = 0;     // cells with an issue in the kept sheet; 20 when none sliced

    friend bool operator==(const ArtStats &, const ArtStats &) = default;

    /// One line for logs and the interface, in the current locale: "art cached", or e.g.
    /// "art 41.3s · wallpaper 35.2s $0.042 · icons 28.9s $0.021 ×2 · 3 icon issues".
    QString summary() const;

    /// The eight keys "cacheHit", "wallpaperSeconds", "wallpaperCostUSD", "iconSheetSeconds",
    /// "iconSheetCostUSD", "iconSheetAttempts", "totalSeconds", "slicingIssues".
    QJsonObject toJson() const;
    /// Strict: all eight keys required with their types, the two counts whole numbers; unknown
    /// keys are ignored. Throws DecodingError naming the field under `path`.
    static ArtStats fromJson(const QJsonValue &json, const QString &path = {});
};

} // namespace brivel
