// SPDX-License-Identifier: MIT
#pragma once

#include "art/pipeline/ArtRequest.h"

#include <QCoroTask>
#include <QString>

namespace brivel {

class ArtCache;

/// How the world engine holds the art pipeline: paint a request's art, name its cache key, and
/// read the cache it paints into.
class ArtProducing
{
public:
    virtual ~ArtProducing() = default;

    /// The art for `request`, from the cache or freshly painted; fails only with
    /// ImageGenerationError.
    virtual QCoro::Task<ArtResult> paint(ArtRequest request) = 0;
    /// The art identifier of `request`: 64 lowercase hex digits. Pure.
    virtual QString cacheKey(const ArtRequest &request) const = 0;
    /// The cache the art is kept in.
    virtual const ArtCache &cache() const = 0;
};

} // namespace brivel
