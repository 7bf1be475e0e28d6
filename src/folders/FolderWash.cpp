// SPDX-License-Identifier: MIT
#include "folders/FolderWash.h"

#include "folders/SceneFolderIcon.h"

#include <QPainter>
#include <QPainterPath>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace brivel {

namespace {

constexpr double kWashTowardBackground = 0.35;

double washComponent(double value)
{
    return std::isfinite(value) ? std::clamp(value, 0.0, 1.0) : 0.0;
}

ThemeColor opaqueWashColor(const ThemeColor &color)
{
    return ThemeColor{washComponent(color.red()), washComponent(color.green()),
                      washComponent(color.blue()), 1.0};
}

} // namespace

double FolderWashDrift::phase(qint64 nowMs) const
{
    const qint64 elapsed = std::max<qint64>(0, nowMs - startedMs) % (2 * kLegMs);
    const bool returning = elapsed >= kLegMs;
    // Eased in and out (quadratic), as the animation system's ease-in-ease-out curve.
    const double x = double(elapsed % kLegMs) / kLegMs;
    const double eased = x < 0.5 ? 2 * x * x : 1 - 2 * (1 - x) * (1 - x);
    return returning ? 1.0 - eased : eased;
}

qint64 FolderWashDrift::nowMs()
{
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

/// The ticking shared by the drifting washes of one window, a child of the window: one timer
/// wakes them all together, so a step of their drift is one paint of the window. It runs only
/// while a wash drifts.
class FolderWashClock final : public QObject
{
public:
    static FolderWashClock &of(QWidget &window)
    {
        for (QObject *child : window.children()) {
            if (auto *clock = dynamic_cast<FolderWashClock *>(child))
                return *clock;
        }
        return *new FolderWashClock(&window);
    }

    void add(FolderWash *wash)
    {
        if (!m_washes.contains(wash))
            m_washes.append(wash);
        if (!m_timer.isActive())
            m_timer.start();
    }

    void remove(FolderWash *wash)
    {
        m_washes.removeOne(wash);
        if (m_washes.isEmpty())
            m_timer.stop();
    }

private:
    explicit FolderWashClock(QObject *window)
        : QObject(window)
    {
        m_timer.setInterval(kTickMs);
        connect(&m_timer, &QTimer::timeout, this, [this] {
            const qint64 now = FolderWashDrift::nowMs();
            for (FolderWash *wash : std::as_const(m_washes))
                wash->advance(now);
        });
    }

    /// A soft gradient moving a point or two a tick looks as smooth as one moving every frame,
    /// at a fraction of the paints.
    static constexpr int kTickMs = 80;

    QTimer m_timer;
    QList<FolderWash *> m_washes; // each removes itself before it goes
};

FolderWash::FolderWash(QWidget *parent)
    : QWidget(parent)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

FolderWash::~FolderWash()
{
    if (m_clock)
        m_clock->remove(this);
}

QList<ThemeColor> FolderWash::colors(const ThemePalette &palette)
{
    const ThemeColor base = opaqueWashColor(palette.background);
    QList<ThemeColor> result;
    for (const ThemeColor &color :
         {palette.accent, palette.surface, palette.background, palette.accent})
        result.append(opaqueWashColor(color).mixed(base, kWashTowardBackground));
    return result;
}

void FolderWash::setColors(const QList<ThemeColor> &colors)
{
    // The desktop updates often; unchanged colours must not restart the motion.
    if (colors == m_colors)
        return;
    m_colors = colors;
    updateOpacity();
    restartDrift();
    update();
}

void FolderWash::setReduceMotion(bool reduceMotion)
{
    if (reduceMotion == m_reduceMotion)
        return;
    m_reduceMotion = reduceMotion;
    restartDrift();
    update();
}

void FolderWash::setCornerRadius(double radius)
{
    radius = std::isfinite(radius) ? std::max(radius, 0.0) : 0.0;
    if (radius == m_cornerRadius)
        return;
    m_cornerRadius = radius;
    updateOpacity();
    update();
}

void FolderWash::updateOpacity()
{
    // A square wash of opaque colours hides all beneath it: declared opaque, each step of the
    // drift repaints the wash alone, not the wallpaper, icons and folder body under it.
    const bool opaque = m_cornerRadius == 0 && !m_colors.isEmpty()
                        && std::all_of(
                            m_colors.cbegin(), m_colors.cend(),
                            [](const ThemeColor &color) { return color.alpha() >= 1.0; });
    setAttribute(Qt::WA_OpaquePaintEvent, opaque);
}

void FolderWash::restartDrift()
{
    if (m_clock)
        m_clock->remove(this);
    m_drift.reset();
    if (m_reduceMotion || m_colors.isEmpty())
        return;
    m_drift = std::make_unique<FolderWashDrift>(FolderWashDrift{FolderWashDrift::nowMs()});
    joinClock();
}

void FolderWash::joinClock()
{
    if (m_clock)
        m_clock->remove(this);
    m_clock = &FolderWashClock::of(*window());
    m_clock->add(this);
}

int FolderWash::driftStep(qint64 nowMs) const
{
    // One step per point of travel of the gradient's ends across the wash: a finer step shows
    // no difference in a soft gradient and would only repaint more often.
    const int steps = std::max(1, width());
    return m_drift ? int(std::lround(m_drift->phase(nowMs) * steps)) : 0;
}

void FolderWash::advance(qint64 nowMs)
{
    if (driftStep(nowMs) != m_paintedStep)
        update();
}

void FolderWash::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_cornerRadius > 0) {
        QPainterPath corners;
        corners.addRoundedRect(QRectF(rect()), m_cornerRadius, m_cornerRadius);
        painter.setClipPath(corners);
    }
    // Moved into another window since the drift began: it steps with that window's washes.
    if (m_drift && (!m_clock || m_clock->parent() != window()))
        joinClock();
    m_paintedStep = driftStep(FolderWashDrift::nowMs());
    const double phase = double(m_paintedStep) / std::max(1, width());
    SceneFolderIcon::paintWash(painter, rect(), m_colors, phase);
}

} // namespace brivel
