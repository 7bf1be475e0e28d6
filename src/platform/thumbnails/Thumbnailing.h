// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QSizeF>
#include <QString>

#include <functional>

class QObject;

namespace brivel {

/// What a thumbnail is asked for: the file, the largest size in points the picture may take
/// (the whole picture fits inside, its aspect kept) and the device pixels per point.
struct ThumbnailRequest
{
    QString filePath;
    QSizeF maximumSize;
    qreal scale = 2;

    friend bool operator==(const ThumbnailRequest &, const ThumbnailRequest &) = default;
};

/// Makes small pictures of files (still pictures, and a moving loop's first frame) away from the
/// GUI thread.
class Thumbnailing
{
public:
    virtual ~Thumbnailing() = default;

    /// Starts making the thumbnail of `request` and calls `done` once, on `context`'s thread,
    /// with the picture (its device pixel ratio set to the request's scale), or with a null
    /// image on any failure: missing, unreadable or unknown file. Never calls `done` once
    /// `context` is destroyed. GUI thread.
    virtual void makeThumbnail(const ThumbnailRequest &request, QObject *context,
                               std::function<void(QImage)> done) = 0;
};

} // namespace brivel
