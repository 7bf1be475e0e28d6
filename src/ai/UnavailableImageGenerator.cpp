// SPDX-License-Identifier: MIT
#include "ai/UnavailableImageGenerator.h"

namespace brivel {

QCoro::Task<GeneratedImage> UnavailableImageGenerator::generate(ArtImageRequest)
{
    throw ImageGenerationError::missingAPIKey();
    co_return {};
}

} // namespace brivel
