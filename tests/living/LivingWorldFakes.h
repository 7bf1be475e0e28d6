// SPDX-License-Identifier: MIT
#pragma once

#include "ai/VideoGenerating.h"
#include "art/pipeline/ArtCache.h"
#include "foundation/ConfirmationPrompting.h"
#include "living/LivingNotifying.h"
#include "living/LivingWorldSource.h"
#include "living/MotionDirecting.h"

#include <QBuffer>
#include <QImage>
#include <QList>

#include <variant>

namespace brivel::test {

/// A clip that passes the maker's check.
inline QByteArray livingTestClip()
{
    return QByteArray("\0\0\0\x18"
                      "ftypmp42",
                      12);
}

/// Answers every video call from a script (a clip or the error to throw), recording each call.
class FakeVideoGenerating final : public VideoGenerating
{
public:
    struct Call
    {
        QByteArray image;
        QString prompt;
    };

    QCoro::Task<GeneratedVideo> generateVideo(QByteArray image, QString prompt) override
    {
        calls.append({image, prompt});
        if (const auto *error = std::get_if<LivingVideoError>(&answer))
            throw *error;
        GeneratedVideo video;
        video.data = std::get<QByteArray>(answer);
        co_return video;
    }

    std::variant<QByteArray, LivingVideoError> answer = livingTestClip();
    QList<Call> calls;
};

/// Plans the motion it is given, or fails when it has none.
class FakeMotionDirector final : public MotionDirecting
{
public:
    QCoro::Task<MotionBrief> planMotion(QByteArray, QString worldName,
                                        std::optional<QString> hint) override
    {
        names.append(worldName);
        hints.append(hint);
        if (!brief)
            throw Error(Error::Kind::Api, QStringLiteral("no plan"));
        co_return *brief;
    }

    std::optional<MotionBrief> brief = MotionBrief{QStringLiteral("the fjord"),
                                                   QStringLiteral("water rippling")};
    QList<QString> names;
    QList<std::optional<QString>> hints;
};

/// Stores a small painting under `id` (64 lowercase hex) in `cache`.
inline void storeLivingTestPainting(const ArtCache &cache, const QString &id)
{
    QImage wallpaper(32, 20, QImage::Format_RGB32);
    wallpaper.fill(Qt::darkCyan);
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    wallpaper.save(&buffer, "JPEG");
    ArtCache::Manifest manifest;
    manifest.id = id;
    manifest.createdAt = QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC);
    cache.save(id, jpeg, std::nullopt, {}, manifest);
}

} // namespace brivel::test

namespace brivel::test {

/// The world on screen, as a test sets it.
class FakeLivingWorldSource final : public LivingWorldSource
{
public:
    bool isShownPainted() const override { return painted; }
    std::optional<World> shownWorld() const override { return world; }

    bool painted = true;
    std::optional<World> world;
};

/// Records the names of the worlds it was told about.
class FakeLivingNotifier final : public LivingNotifying
{
public:
    void worldCameToLife(const QString &worldName) override { names.append(worldName); }
    QStringList names;
};

/// Answers every question with a set reply and counts the questions.
class ScriptedLivingPrompter final : public ConfirmationPrompting
{
public:
    ConfirmationAnswer confirm(const ConfirmationRequest &request, bool offerDontAskAgain) override
    {
        requests.append(request);
        offeredDontAskAgain = offerDontAskAgain;
        return reply;
    }

    ConfirmationAnswer reply{true, false};
    QList<ConfirmationRequest> requests;
    bool offeredDontAskAgain = false;
};

} // namespace brivel::test
