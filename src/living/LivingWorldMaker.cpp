// SPDX-License-Identifier: MIT
#include "living/LivingWorldMaker.h"

#include "ai/LivingVideoError.h"
#include "ai/VideoGenerating.h"
#include "art/pipeline/ArtImageScaler.h"
#include "foundation/Clock.h"
#include "foundation/Graphemes.h"
#include "living/LivingCredits.h"
#include "recipe/ThemeArtwork.h"

#include <QBuffer>
#include <QImageWriter>

namespace brivel {
namespace {

using namespace Qt::StringLiterals;

const QString kNoPaintingMessage =
    u"This world's painting isn't saved anymore; choose Repaint in My Worlds to paint it again."_s;
const QString kBadClipMessage = u"The clip didn't come out right. Try again later."_s;
const QString kSaveFailedMessage = u"Couldn't save the living world."_s;

} // namespace

QByteArray LivingWorldMaker::still(const QString &artID) const
{
    const std::shared_ptr<const ThemeArtwork> artwork = art.load(artID);
    if (!artwork)
        return {};
    const QImage scaled = ArtImageScaler::scale(artwork->wallpaper(), stillWidth, stillHeight, 0.5);
    if (scaled.isNull())
        return {};
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setQuality(stillQuality);
    // JPEG has no alpha: flatten onto opaque pixels first.
    if (!writer.write(scaled.convertToFormat(QImage::Format_RGB32)))
        return {};
    return bytes;
}

QString LivingWorldMaker::videoPrompt(const MotionBrief &brief)
{
    return u"Animate this exact painting as a seamless, silent loop. The camera stays completely "
           u"still. Only %1 moves: %2. Every person stays still. The painting's style, colors "
           u"and composition stay unchanged, and the last frame flows back into the first."_s.arg(
               brief.subject, brief.motion);
}

MotionBrief LivingWorldMaker::fallbackBrief(const QString &worldName,
                                            const std::optional<QString> &hint)
{
    MotionBrief brief;
    brief.subject = truncatedToGraphemes(worldName, MotionBrief::maximumGraphemes);
    const QString trimmedHint = hint.value_or(QString()).trimmed();
    brief.motion = trimmedHint.isEmpty()
                       ? u"gentle, continuous motion of the scenery"_s
                       : truncatedToGraphemes(trimmedHint, MotionBrief::maximumGraphemes);
    return brief;
}

QString LivingWorldMaker::messageFor(const LivingVideoError &error)
{
    switch (error.code()) {
    case LivingVideoError::Code::Unavailable:
    case LivingVideoError::Code::Unauthorized:
    case LivingVideoError::Code::QuotaExhausted:
        return u"Bring to Life isn't available just yet."_s;
    case LivingVideoError::Code::RateLimited:
    case LivingVideoError::Code::Server:
    case LivingVideoError::Code::Network:
    case LivingVideoError::Code::Timeout:
        return u"The video service didn't answer. Try again in a little while."_s;
    case LivingVideoError::Code::Rejected:
        return u"The video service declined this painting."_s;
    case LivingVideoError::Code::InvalidResponse:
        return kBadClipMessage;
    }
    return kBadClipMessage;
}

bool LivingWorldMaker::isClip(const QByteArray &clip)
{
    return clip.size() >= 8 && clip.mid(4, 4) == "ftyp";
}

QCoro::Task<LivingMakeOutcome> LivingWorldMaker::make(LivingMakeRequest request) const
{
    // Copied before the first suspension: the maker need not outlive the call.
    const LivingWorldMaker maker = *this;
    LivingMakeOutcome outcome;

    const QByteArray still = maker.still(request.artID);
    if (still.isEmpty()) {
        outcome.failureMessage = kNoPaintingMessage;
        co_return outcome;
    }

    MotionBrief brief = fallbackBrief(request.worldName, request.hint);
    if (maker.director) {
        try {
            brief = co_await maker.director->planMotion(still, request.worldName, request.hint);
        } catch (const Error &error) {
            // The loop can still be made from the world's name and the hint.
            qCWarning(maker.logger) << "Motion plan failed:" << error.what();
        }
    }

    GeneratedVideo clip;
    try {
        if (!maker.video)
            throw LivingVideoError::unavailable();
        clip = co_await maker.video->generateVideo(still, videoPrompt(brief));
    } catch (const LivingVideoError &error) {
        qCWarning(maker.logger).noquote() << u"Living clip failed: %1"_s.arg(error.description());
        outcome.failureMessage = messageFor(error);
        co_return outcome;
    }
    // A clip came back, usable or not: the service has charged for it.
    outcome.spentUSD = LivingCredits::clipCostUSD;
    if (!isClip(clip.data)) {
        qCWarning(maker.logger) << "Living clip is not an MP4 file";
        outcome.failureMessage = kBadClipMessage;
        co_return outcome;
    }

    LivingManifest manifest;
    manifest.artID = request.artID;
    manifest.version = LivingManifest::formatVersion;
    manifest.recipeID = request.recipeID;
    if (maker.clock)
        manifest.createdAt = maker.clock->now();
    manifest.focus = request.focus;
    manifest.featuresPerson = request.featuresPerson;
    manifest.motion = brief.motion;
    manifest.costUSD = LivingCredits::clipCostUSD;
    bool clipWritten = false;
    try {
        // The clip first: a manifest is what makes a world living, so it goes last.
        maker.store.saveClip(request.worldID, clip.data);
        clipWritten = true;
        maker.store.saveManifest(request.worldID, manifest);
    } catch (const Error &error) {
        qCWarning(maker.logger) << "Could not save the living world:" << error.what();
        // A new clip under an older manifest would play the wrong loop for that painting.
        if (clipWritten)
            maker.store.removeFiles(request.worldID);
        outcome.failureMessage = kSaveFailedMessage;
        co_return outcome;
    }
    outcome.manifest = manifest;
    co_return outcome;
}

} // namespace brivel
