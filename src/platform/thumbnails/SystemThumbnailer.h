// SPDX-License-Identifier: MIT
#pragma once

#include "platform/thumbnails/Thumbnailing.h"

namespace brivel {

/// Thumbnails read with Qt's image readers on the shared thread pool, scaled while decoding so a
/// large painting never lands whole in memory. A file no image reader understands gives nothing.
class SystemThumbnailer final : public Thumbnailing
{
public:
    void makeThumbnail(const ThumbnailRequest &request, QObject *context,
                       std::function<void(QImage)> done) override;

    /// The thumbnail of `request`, read synchronously; null on any failure. Any thread.
    static QImage readThumbnail(const ThumbnailRequest &request);
};

} // namespace brivel
