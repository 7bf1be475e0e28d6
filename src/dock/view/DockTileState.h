// SPDX-License-Identifier: MIT
#pragma once

#include "dock/view/DockTileView.h"
#include "look/versions/VersionSwitchState.h"
#include "foundation/CancelToken.h"

#include <QDateTime>
#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRectF>
#include <QSizeF>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace brivel {

class AppSymbolActivity;
class Clock;
class DockBadgeBoard;
class DockModel;
class Sleeper;

/// What one tile keeps while it stays on screen (the row keys it by tile id): hover, the label's
/// measured size, the bounces asked for, the pending rest over the Minimized Windows tile, and
/// the running animations (bounce, drop-target lift, the painted object's kind cross-fade and the
/// folder's, object's and badge medallion's version cross-fades, the painting frame's glow fading
/// in and out), all timed on the injected clock. It acts on the pointer through
/// the tile's handler; without a handler it only draws. Main thread.
///
/// Signals: `changed` whenever something drawn changed because of an input (hover, label size, a
/// new animation) and at every phase step of the painting activity of the tile's icon, so its
/// glow and sparkles move; running animations do not signal: the row repaints while
/// `isAnimating`.
class DockTileState final : public QObject
{
    Q_OBJECT
public:
    /// Opens the tile's context menu for `handler` at `screenPos` and returns when it closed. The
    /// menu is a widget, so the ui layer provides it.
    using MenuPresenter = std::function<void(const DockTile &tile, const QRectF &anchor,
                                             DockModel &handler, const QPoint &screenPos)>;

    static constexpr std::chrono::milliseconds restDelay{350};
    static constexpr std::chrono::milliseconds kindFadeDuration{350};

    /// `clock` and `sleeper` must outlive the state.
    DockTileState(Clock &clock, Sleeper &sleeper, QObject *parent = nullptr);
    ~DockTileState() override;

    void setMenuPresenter(MenuPresenter presenter) { m_presenter = std::move(presenter); }

    /// Takes this update's inputs; the first call is the tile appearing. A launch (the tile
    /// appearing launching, or `isLaunching` turning true) bounces, and a change of an app's
    /// attention count on the board adds the hops the badges grant; a change of the highlight,
    /// of the painted object's kind or of a version starts its animation.
    void update(const DockTileView &view);
    /// The animated and pointer values now, for the next DockTileView.
    DockTileMotion motion() const;
    /// Whether an animation is running now.
    bool isAnimating() const;

    bool isHovering() const { return m_isHovering; }
    QSizeF labelSize() const { return m_labelSize; }
    int bounces() const { return m_bounces; }

    /// The pointer entered or left the tile. Cancels a pending rest; entering the Minimized
    /// Windows tile of a handler starts a new one, which after `restDelay` calls the handler's
    /// `onRestMinimizedFan` with the tile and anchor of that moment.
    void setHovering(bool hovering);
    /// A single click: the handler opens the tile.
    void click();
    /// A secondary click: the tile's menu, through the presenter; nothing without a handler.
    void showMenu(const QPoint &screenPos);

Q_SIGNALS:
    void changed();

private:
    struct Ramp
    {
        QDateTime start;
        double from = 0;
        double to = 0;
    };
    /// A version switch whose transition started at `start` (when one runs).
    template<typename Value>
    struct Reveal
    {
        VersionSwitchState<Value> state;
        QDateTime start;
    };
    template<typename Value>
    bool foldVersion(std::optional<Reveal<Value>> &reveal, const Value &value, qint64 token,
                     const QDateTime &now) const;
    template<typename Value>
    std::optional<DockTileContent::Fade<Value>>
    revealNow(const std::optional<Reveal<Value>> &reveal) const;
    void watchBoard(const DockBadgeBoard *board);
    void watchActivity(const std::shared_ptr<AppSymbolActivity> &activity);
    int attentionCount() const;
    void addBounce();
    double elapsedSeconds(const QDateTime &since) const;
    std::chrono::milliseconds revealDuration() const;

    Clock &m_clock;
    Sleeper &m_sleeper;
    MenuPresenter m_presenter;
    QPointer<const DockBadgeBoard> m_board; // the last view's board, watched for attention

    std::optional<DockTileView> m_view; // the last inputs; none before the first update
    int m_attention = 0;

    bool m_isHovering = false;
    QSizeF m_labelSize;
    int m_bounces = 0;
    CancelToken m_rest; // the pending rest; cancelled by the next hover change
    std::optional<QDateTime> m_bounceStart;
    Ramp m_lift;
    std::optional<DockTileContent::Fade<PaintedImage>> m_objectFade;
    QDateTime m_objectFadeStart;
    std::optional<Reveal<FolderLook>> m_folder;
    std::optional<Reveal<DockFreestandingObject::ObjectLook>> m_object;
    std::optional<Reveal<PaintedImage>> m_badge; // the medallion (null: the plain circle)
    // Prepared from motion(), which only reads the clock; the transition notes each icon it sees.
    mutable AppIconPaintingTransition m_painting;
    std::weak_ptr<AppSymbolActivity> m_activity; // the painting activity watched for its phase
    QMetaObject::Connection m_phaseWatch;
};

} // namespace brivel
