// SPDX-License-Identifier: MIT
#include "living/MediaClipPlayer.h"

#include <QMediaPlayer>
#include <QUrl>
#include <QVideoFrame>
#include <QVideoSink>

namespace brivel {

MediaClipPlayer::MediaClipPlayer(QObject *parent)
    : LivingClipPlaying(parent)
    , m_player(new QMediaPlayer(this))
    , m_sink(new QVideoSink(this))
{
    // No QAudioOutput is attached: the player makes no sound at all.
    m_player->setVideoSink(m_sink);
    m_player->setLoops(QMediaPlayer::Infinite);
    connect(m_sink, &QVideoSink::videoFrameChanged, this, [this](const QVideoFrame &frame) {
        m_frame = frame.toImage();
        if (m_firstFrame.isNull() && !m_frame.isNull())
            m_firstFrame = m_frame;
        Q_EMIT frameChanged();
    });
}

MediaClipPlayer::~MediaClipPlayer() = default;

void MediaClipPlayer::setClip(const QString &path)
{
    m_frame = {};
    m_firstFrame = {};
    m_player->setSource(QUrl::fromLocalFile(path));
}

void MediaClipPlayer::play()
{
    m_player->play();
}

void MediaClipPlayer::pause()
{
    m_player->pause();
}

bool MediaClipPlayer::isPlaying() const
{
    return m_player->playbackState() == QMediaPlayer::PlayingState;
}

double MediaClipPlayer::positionSeconds() const
{
    return m_player->position() / 1000.0;
}

double MediaClipPlayer::durationSeconds() const
{
    return m_player->duration() / 1000.0;
}

} // namespace brivel
