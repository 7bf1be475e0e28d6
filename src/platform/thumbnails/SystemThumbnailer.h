// SPDX-License-Identifier: MIT
#pragma once

#include "platform/thumbnails/Thumbnailing.h"

namespace brivel {

/// Thumbnails read with Qt's image readers on the shared thread pool, scaled while decoding so a
/// large painting never lands whole in memory. A video file (a moving loop) gives its first frame,
/// taken by a silent media player on the GUI thread; one that shows no picture within ten seconds
/// gives nothing. A file no reader or player understands gives nothing.
class SystemThumbnailer final : public Thumbnailing
{
public:
    void makeThumbnail(const ThumbnailRequest &request, QObject *context,
                       std::function<void(QImage)> done) override;

    /// The thumbnail of `request`, read synchronously; null on any failure. Any thread.
    static QImage readThumbnail(const ThumbnailRequest &request);
};

} // namespace brivel
