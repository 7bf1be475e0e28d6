// SPDX-License-Identifier: MIT
#pragma once

#include "ai/ImageGenerating.h"
#include "foundation/OneShotEvent.h"

#include <QList>

#include <algorithm>
#include <functional>
#include <variant>

namespace brivel::test {

/// An image generator for the pipeline's tests: answers wallpaper requests (JPEG) and sheet
/// requests (PNG) from two scripts, in order, and records every request. A script that runs out
/// fails with invalidResponse("script ended"). Sheet answers can be held back behind a gate.
class FakeImageGenerator final : public ImageGenerating
{
public:
    using Answer = std::variant<GeneratedImage, ImageGenerationError>;

    QList<Answer> wallpapers;
    QList<Answer> sheets;
    QList<ArtImageRequest> requests;
    /// When set, sheet requests wait until it fires.
    std::optional<OneShotEvent> sheetGate;

    QCoro::Task<GeneratedImage> generate(ArtImageRequest request) override
    {
        requests.append(request);
        const bool isSheet = request.format == ArtImageRequest::Format::Png;
        QList<Answer> &script = isSheet ? sheets : wallpapers;
        std::optional<Answer> answer;
        if (!script.isEmpty())
            answer = script.takeFirst();
        if (isSheet && sheetGate)
            co_await *sheetGate;
        if (!answer)
            throw ImageGenerationError::invalidResponse(QStringLiteral("script ended"));
        if (const auto *error = std::get_if<ImageGenerationError>(&*answer))
            throw *error;
        GeneratedImage image = std::get<GeneratedImage>(*answer);
        co_return image;
    }

    int count(ArtImageRequest::Format format) const
    {
        return int(
            std::count_if(requests.cbegin(), requests.cend(),
                          [format](const ArtImageRequest &r) { return r.format == format; }));
    }
};

} // namespace brivel::test
