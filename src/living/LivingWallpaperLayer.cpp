// SPDX-License-Identifier: MIT
#include "living/LivingWallpaperLayer.h"

#include "living/DesktopCoverage.h"
#include "living/LivingClipPlaying.h"
#include "wallpaper/LivingFraming.h"
#include "living/LivingPlayPolicy.h"
#include "living/LivingPlayerPool.h"
#include "living/LivingPowerMonitor.h"
#include "living/LivingWorldSettings.h"
#include "living/LivingWorldSource.h"
#include "living/LivingWorldsController.h"

#include <QFileInfo>
#include <QPainter>
#include <QScreen>
#include <QVariantAnimation>

namespace brivel {
namespace {

// The part of `frame` that aspect-fills `target`, centred across and at `anchor` down.
QRectF livingSourceCrop(const QSizeF &frame, const QSizeF &target, double anchor)
{
    const double scale = std::max(target.width() / frame.width(), target.height() / frame.height());
    const QSizeF visible(target.width() / scale, target.height() / scale);
    return QRectF(QPointF((frame.width() - visible.width()) / 2,
                          (frame.height() - visible.height()) * anchor),
                  visible);
}

} // namespace

LivingWallpaperLayer::LivingWallpaperLayer(LivingWorldsController &controller,
                                           LivingPlayerPool &pool, const LivingLayout &layout,
                                           QWidget *parent)
    : QWidget(parent)
    , m_controller(&controller)
    , m_pool(pool)
    , m_layout(layout)
    , m_fade(new QVariantAnimation(this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    m_fade->setDuration(int(fadeSeconds * 1000));
    connect(m_fade, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_opacity = value.toDouble();
        update();
    });
    connect(m_fade, &QVariantAnimation::finished, this, [this] {
        if (!m_player)
            m_lastFrame = {};
    });
    connect(&controller, &LivingWorldsController::revisionChanged, this,
            &LivingWallpaperLayer::reevaluate);
    connect(&controller, &LivingWorldsController::manifestsChanged, this,
            &LivingWallpaperLayer::reevaluate);
    if (LivingPowerMonitor *power = controller.power())
        connect(power, &LivingPowerMonitor::stateChanged, this, &LivingWallpaperLayer::reevaluate);
    if (DesktopCoverage *coverage = controller.coverage())
        connect(coverage, &DesktopCoverage::changed, this, &LivingWallpaperLayer::reevaluate);
    reevaluate();
}

LivingWallpaperLayer::~LivingWallpaperLayer()
{
    m_pool.release(this);
}

void LivingWallpaperLayer::setLayout(const LivingLayout &layout)
{
    if (m_layout == layout)
        return;
    m_layout = layout;
    update();
}

void LivingWallpaperLayer::setCoveredFraction(double fraction)
{
    if (m_covered == fraction)
        return;
    m_covered = fraction;
    reevaluate();
}

std::optional<QString> LivingWallpaperLayer::clipToPlay()
{
    std::optional<QString> clip = playableClip();
    // The windows are read only while there is a loop they could hide.
    DesktopCoverage *coverage = m_controller ? m_controller->coverage() : nullptr;
    if (clip && coverage) {
        const QScreen *display = screen();
        m_covered = coverage->coveredFraction(
            display ? QRectF(display->geometry())
                    : QRectF(mapToGlobal(QPointF(0, 0)), QSizeF(size())));
    }
    if (m_covered >= coveredLimit)
        return std::nullopt;
    return clip;
}

std::optional<QString> LivingWallpaperLayer::playableClip() const
{
    if (!m_controller)
        return std::nullopt;
    const LivingWorldsController::Parts &parts = m_controller->parts();
    if (!parts.source || !parts.store || !parts.settings)
        return std::nullopt;
    const std::optional<LivingManifest> manifest = m_controller->currentManifest();
    if (!manifest || !manifest->isEnabled)
        return std::nullopt;
    const LivingSystemState state = parts.power ? parts.power->state() : LivingSystemState{};
    if (LivingPlayPolicy::decision(state, *parts.settings) != LivingPlayDecision::Play)
        return std::nullopt;
    const std::optional<World> shown = parts.source->shownWorld();
    const std::optional<QString> clip = shown ? parts.store->clipPath(shown->id) : std::nullopt;
    if (!clip || !QFileInfo(*clip).isFile())
        return std::nullopt;
    return clip;
}

void LivingWallpaperLayer::reevaluate()
{
    const std::optional<QString> clip = clipToPlay();
    if (!clip) {
        if (!m_player)
            return;
        m_lastFrame = m_player->currentFrame();
        disconnect(m_player, nullptr, this, nullptr);
        m_player = nullptr;
        m_pool.release(this);
        fadeTo(0);
        return;
    }
    m_focus = m_controller->currentManifest()->focus;
    LivingClipPlaying *player = m_pool.acquire(*clip, this);
    if (player == m_player)
        return;
    if (m_player)
        disconnect(m_player, nullptr, this, nullptr);
    m_player = player;
    connect(m_player, &LivingClipPlaying::frameChanged, this, qOverload<>(&QWidget::update));
    fadeTo(1);
}

void LivingWallpaperLayer::fadeTo(double target)
{
    m_fade->stop();
    m_fade->setStartValue(m_opacity);
    m_fade->setEndValue(target);
    m_fade->start();
}

void LivingWallpaperLayer::paintEvent(QPaintEvent *)
{
    const QImage frame = m_player ? m_player->currentFrame() : m_lastFrame;
    if (frame.isNull() || m_opacity <= 0)
        return;
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    const QSizeF target = m_layout.size.isEmpty() ? QSizeF(size()) : m_layout.size;
    const QRectF box(QPointF(0, 0), target);
    const auto drawAspectFilled = [&](const QImage &image, double alpha) {
        const LivingFraming framing{QSizeF(image.size()), m_focus};
        painter.setOpacity(alpha);
        painter.drawImage(
            box, image,
            livingSourceCrop(QSizeF(image.size()), target, framing.verticalAnchor(target)));
    };
    drawAspectFilled(frame, m_opacity);

    // The clip's end gives way to its first frame, so the jump back to the start is not seen.
    if (!m_player || !m_controller)
        return;
    const double seam = m_controller->timings().seamSeconds;
    const double duration = m_player->durationSeconds();
    const double remaining = duration - m_player->positionSeconds();
    const QImage first = m_player->firstFrame();
    if (duration > seam && remaining < seam && !first.isNull())
        drawAspectFilled(first, m_opacity * std::clamp(1 - remaining / seam, 0.0, 1.0));
}

} // namespace brivel
