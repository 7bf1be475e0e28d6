// SPDX-License-Identifier: MIT
#pragma once

#include "ai/LivingVideoError.h"

#include <QByteArray>
#include <QCoroTask>
#include <QString>

#include <optional>

namespace brivel {

/// One clip made from a still.
struct GeneratedVideo
{
    QByteArray data;             // the clip exactly as delivered
    double latencySeconds = 0.0; // the request/answer exchange on a monotonic clock; no download
    std::optional<qint64> inputTokens;
    std::optional<qint64> outputTokens;

    friend bool operator==(const GeneratedVideo &, const GeneratedVideo &) = default;
};

/// Turns a painted still into a short clip; the seam the living worlds ask through.
class VideoGenerating
{
public:
    virtual ~VideoGenerating() = default;

    /// `image` is a JPEG the caller encoded (not inspected); `prompt` says how it moves. Fails
    /// only with LivingVideoError.
    virtual QCoro::Task<GeneratedVideo> generateVideo(QByteArray image, QString prompt) = 0;
};

} // namespace brivel
