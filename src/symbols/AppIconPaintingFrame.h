// SPDX-License-Identifier: MIT
#pragma once

#include "style/ThemeColor.h"
#include "look/ThemedIcon.h"

#include <QColor>
#include <QDateTime>
#include <QPainterPath>
#include <QPointF>
#include <QRectF>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

class QPainter;

namespace brivel {

class AppSymbolActivity;
class Clock;

/// Draws an item's picture (`content`) and, while its object is being painted (the icon's
/// `painting` activity, outside scene frames), a glow in the accent colour: a halo breathing
/// behind it and four sparkles rising over it, both following the activity's phase. Under reduce
/// motion the halo is left out and the sparkles become a still rounded outline. A change of
/// picture in progress (`change`) fades the old picture out while the new one is brushed in (the
/// item's own painted object, without scene frame or reduce motion) or fades in. The glow and
/// sparkles are drawn for the shorter side, centred. A painter value; main thread.
struct AppIconPaintingFrame
{
    using Content = std::function<void(QPainter &painter, const QRectF &rect)>;

    /// A change of picture under way: the picture drawn before and how far the change has come
    /// (0…1, already eased).
    struct Change
    {
        Content previous;
        double progress = 1;
    };

    AppIconPaintingFrame(ThemedIcon icon, ThemeColor accent, Content content)
        : icon(std::move(icon))
        , accent(accent)
        , content(std::move(content))
    {
    }

    ThemedIcon icon;
    ThemeColor accent;
    Content content; // unset: nothing inside
    bool reduceMotion = false;
    /// How far the glow has faded in, 0…1.
    double glowPresence = 1;
    /// The activity of a glow still fading out after the painting ended; used when the icon has
    /// no `painting`.
    std::shared_ptr<AppSymbolActivity> fadingGlow;
    std::optional<Change> change;

    void paint(QPainter &painter, const QRectF &rect) const;

    /// 0 not painted, 1 a painted category symbol, 2 the item's own painted object, 3 a scene
    /// frame without scene painting, 4 one with a scene painting (scene frames first).
    static int pictureKind(const ThemedIcon &icon);
    /// Whether a new picture of `icon` is brushed in rather than faded in.
    static bool brushesIn(const ThemedIcon &icon, bool reduceMotion);

    /// The halo's opacity at the centre: 0.16 + 0.34 × (0.5 − 0.5 cos 2π phase).
    static double haloOpacity(double phase);
    /// The halo reaches transparency at this share of the side.
    static constexpr double haloReach = 0.62;
    /// One rising sparkle at `phase`: its centre from the top-left corner of a square of `side`,
    /// its opacity and its scale.
    struct Sparkle
    {
        QPointF centre;
        double opacity = 0;
        double scale = 1;
    };
    static constexpr int sparkleCount = 4;
    static Sparkle sparkle(int index, double phase, double side);
    /// A four-pointed star with concave sides, `size` tall and wide, centred on `centre`.
    static QPainterPath sparklePath(const QPointF &centre, double size);
    /// The accent at alpha `alpha`, components clamped to 0…1.
    static QColor accentAt(const ThemeColor &accent, double alpha);
    /// The sparkles' colour: the accent at alpha 1 blended 45 % toward white.
    static QColor sparkleColor(const ThemeColor &accent);
    /// The still outline that stands in for the sparkles under reduce motion.
    static constexpr double outlineCornerShare = 0.24;
    static constexpr double outlineWidth = 1.5;
    static constexpr double outlineAlpha = 0.55;
};

/// The transitions of one item's painting frame on `clock`: when the painting of the item starts
/// or ends the glow fades in or out, and when its picture kind changes the old picture fades out
/// while the new one enters, each over `duration`, ease-in-out. The first frame prepared shows
/// its state at once. The view that owns it prepares every frame with it before drawing and keeps
/// redrawing while isAnimating(). Main thread.
class AppIconPaintingTransition
{
public:
    static constexpr std::chrono::milliseconds duration{700};

    explicit AppIconPaintingTransition(const Clock &clock);

    /// Notes `frame`'s icon and fills in its glow presence, fading glow and picture change.
    void prepare(AppIconPaintingFrame &frame);
    /// Whether a fade or a change is still under way at the last prepare.
    bool isAnimating() const { return m_animating; }
    /// Ease-in-out of `t` in 0…1.
    static double easeInOut(double t);

private:
    double progressSince(const std::optional<QDateTime> &start) const;

    const Clock &m_clock;
    bool m_started = false;
    bool m_animating = false;
    int m_kind = 0;
    ThemedIcon m_icon;
    ThemedIcon m_previousIcon;
    std::optional<QDateTime> m_changeStart;
    bool m_painting = false;
    double m_glowFrom = 0;
    std::optional<QDateTime> m_glowStart;
    std::shared_ptr<AppSymbolActivity> m_lastActivity;
};

} // namespace brivel
