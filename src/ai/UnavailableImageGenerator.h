// SPDX-License-Identifier: MIT
#pragma once

#include "ai/ImageGenerating.h"

namespace brivel {

/// The painter held until the real image client is installed: every request fails with
/// `missingAPIKey` at once; it paints nothing and makes no network call.
class UnavailableImageGenerator final : public ImageGenerating
{
public:
    QCoro::Task<GeneratedImage> generate(ArtImageRequest request) override;
};

} // namespace brivel
