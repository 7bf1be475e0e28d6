// SPDX-License-Identifier: MIT
#include "art/pipeline/ArtStats.h"

#include "foundation/FormatUSD.h"
#include "style/RecipeCoding.h"

#include <QLocale>

#include <cmath>
#include <limits>

namespace brivel {

namespace {

const QString cacheHitKey = QStringLiteral("cacheHit");
const QString wallpaperSecondsKey = QStringLiteral("wallpaperSeconds");
const QString wallpaperCostKey = QStringLiteral("wallpaperCostUSD");
const QString iconSheetSecondsKey = QStringLiteral("iconSheetSeconds");
const QString iconSheetCostKey = QStringLiteral("iconSheetCostUSD");
const QString iconSheetAttemptsKey = QStringLiteral("iconSheetAttempts");
const QString totalSecondsKey = QStringLiteral("totalSeconds");
const QString slicingIssuesKey = QStringLiteral("slicingIssues");

// The counts are integers in the file: a fraction, or a number no int can hold, is a broken
// manifest rather than something to round.
int integerAt(const QJsonObject &object, const QString &key, const QString &path)
{
    const QString fieldPath = RecipeJson::joined(path, key);
    const double value = RecipeJson::numberAt(object, key, path);
    if (std::trunc(value) != value || value < std::numeric_limits<int>::min()
        || value > std::numeric_limits<int>::max())
        RecipeJson::fail(fieldPath, QStringLiteral("expected a whole number"));
    return static_cast<int>(value);
}

QString durationText(const QLocale &locale, double seconds)
{
    return locale.toString(seconds, 'f', 1) + QLatin1Char('s');
}

} // namespace

QString ArtStats::summary() const
{
    if (cacheHit)
        return QStringLiteral("art cached");
    const QLocale locale;
    const QString separator = QStringLiteral(" \u00B7 ");
    QString text = QStringLiteral("art ") + durationText(locale, totalSeconds) + separator
                   + QStringLiteral("wallpaper ") + durationText(locale, wallpaperSeconds)
                   + QLatin1Char(' ') + formatUSD(wallpaperCostUSD, 3, locale) + separator
                   + QStringLiteral("icons ") + durationText(locale, iconSheetSeconds)
                   + QLatin1Char(' ') + formatUSD(iconSheetCostUSD, 3, locale);
    if (iconSheetAttempts >= 2)
        text += QStringLiteral(" \u00D7") + QString::number(iconSheetAttempts);
    if (slicingIssues >= 1)
        text += separator + QString::number(slicingIssues) + QStringLiteral(" icon issues");
    return text;
}

QJsonObject ArtStats::toJson() const
{
    return QJsonObject{
        {cacheHitKey, cacheHit},
        {wallpaperSecondsKey, wallpaperSeconds},
        {wallpaperCostKey, wallpaperCostUSD},
        {iconSheetSecondsKey, iconSheetSeconds},
        {iconSheetCostKey, iconSheetCostUSD},
        {iconSheetAttemptsKey, iconSheetAttempts},
        {totalSecondsKey, totalSeconds},
        {slicingIssuesKey, slicingIssues},
    };
}

ArtStats ArtStats::fromJson(const QJsonValue &json, const QString &path)
{
    const QJsonObject object = RecipeJson::object(json, path);
    ArtStats stats;
    stats.cacheHit = RecipeJson::boolAt(object, cacheHitKey, path);
    stats.wallpaperSeconds = RecipeJson::numberAt(object, wallpaperSecondsKey, path);
    stats.wallpaperCostUSD = RecipeJson::numberAt(object, wallpaperCostKey, path);
    stats.iconSheetSeconds = RecipeJson::numberAt(object, iconSheetSecondsKey, path);
    stats.iconSheetCostUSD = RecipeJson::numberAt(object, iconSheetCostKey, path);
    stats.iconSheetAttempts = integerAt(object, iconSheetAttemptsKey, path);
    stats.totalSeconds = RecipeJson::numberAt(object, totalSecondsKey, path);
    stats.slicingIssues = integerAt(object, slicingIssuesKey, path);
    return stats;
}

} // namespace brivel
