// SPDX-License-Identifier: MIT
#pragma once

#include "art/pipeline/ArtCache.h"
#include "foundation/Logging.h"
#include "living/LivingManifest.h"
#include "living/LivingWorldStore.h"
#include "living/MotionDirecting.h"

#include <QCoroTask>
#include <QLoggingCategory>
#include <QRectF>
#include <QString>

#include <memory>
#include <optional>

namespace brivel {

class Clock;
class LivingVideoError;
class VideoGenerating;

/// One world to bring to life.
struct LivingMakeRequest
{
    QString worldID;
    QString worldName;
    QString artID; // its current painting
    std::optional<QString> recipeID;
    std::optional<QString> hint; // the user's words for the motion
    bool featuresPerson = false;
    std::optional<QRectF> focus;

    friend bool operator==(const LivingMakeRequest &, const LivingMakeRequest &) = default;
};

/// How a making ended: the manifest written (success), or the sentence for the user; and what
/// was spent either way (a clip that came back costs its price even when unusable).
struct LivingMakeOutcome
{
    std::optional<LivingManifest> manifest;
    QString failureMessage;
    double spentUSD = 0;

    bool isSuccess() const { return manifest.has_value(); }
    friend bool operator==(const LivingMakeOutcome &, const LivingMakeOutcome &) = default;
};

/// Makes a living world from a saved world's painting: the still (1280 × 720, JPEG quality 90),
/// one motion plan (falling back to the world's name and the hint), one video call, then the clip
/// and its manifest written through `store`. Never retries and never throws.
struct LivingWorldMaker
{
    using LoggingCategory = const QLoggingCategory &(*)();

    static constexpr int stillWidth = 1280;
    static constexpr int stillHeight = 720;
    static constexpr int stillQuality = 90;

    std::shared_ptr<MotionDirecting> director;
    std::shared_ptr<VideoGenerating> video;
    LivingWorldStore store;
    ArtCache art;
    const Clock *clock = nullptr; // stamps `createdAt`; none without one
    LoggingCategory logger = lcLivingWorlds;

    QCoro::Task<LivingMakeOutcome> make(LivingMakeRequest request) const;

    /// The painting `artID` as the clip's first frame; empty when it is not cached.
    QByteArray still(const QString &artID) const;
    /// What the video service is asked for.
    static QString videoPrompt(const MotionBrief &brief);
    /// The brief used when planning fails: the world's name and the hint, or a gentle default.
    static MotionBrief fallbackBrief(const QString &worldName, const std::optional<QString> &hint);
    /// The sentence for a failed video call.
    static QString messageFor(const LivingVideoError &error);
    /// True when `clip` looks like an MP4 (the "ftyp" box at bytes 4–7).
    static bool isClip(const QByteArray &clip);
};

} // namespace brivel
