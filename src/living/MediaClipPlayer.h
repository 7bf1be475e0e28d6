// SPDX-License-Identifier: MIT
#pragma once

#include "living/LivingClipPlaying.h"

class QMediaPlayer;
class QVideoSink;

namespace brivel {

/// A living clip played by Qt Multimedia without any audio output, so it is always silent; it
/// starts again from the beginning when it ends.
class MediaClipPlayer final : public LivingClipPlaying
{
    Q_OBJECT
public:
    explicit MediaClipPlayer(QObject *parent = nullptr);
    ~MediaClipPlayer() override;

    void setClip(const QString &path) override;
    void play() override;
    void pause() override;
    bool isPlaying() const override;
    QImage currentFrame() const override { return m_frame; }
    QImage firstFrame() const override { return m_firstFrame; }
    double positionSeconds() const override;
    double durationSeconds() const override;

private:
    QMediaPlayer *m_player = nullptr;
    QVideoSink *m_sink = nullptr;
    QImage m_frame;
    QImage m_firstFrame;
};

} // namespace brivel
