// SPDX-License-Identifier: MIT
#pragma once

#include <QImage>
#include <QObject>
#include <QString>

namespace brivel {

/// One silent player of a living clip, as the living wallpapers drive it. Main thread.
class LivingClipPlaying : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    /// Loads the clip at `path` (a local file) and rewinds.
    virtual void setClip(const QString &path) = 0;
    virtual void play() = 0;
    virtual void pause() = 0;
    virtual bool isPlaying() const = 0;
    /// The frame on show; null before the first.
    virtual QImage currentFrame() const = 0;
    /// The clip's first frame, kept to close the loop's seam; null until shown once.
    virtual QImage firstFrame() const = 0;
    virtual double positionSeconds() const = 0;
    /// 0 until known.
    virtual double durationSeconds() const = 0;

Q_SIGNALS:
    /// A new frame is on show.
    void frameChanged();
};

} // namespace brivel
