// SPDX-License-Identifier: MIT
#include "dock/view/DockTileState.h"

#include "look/DesktopStyle.h"
#include "dock/model/DockModel.h"
#include "dock/shelf/DockBadgeBoard.h"
#include "dock/view/DockLabelTag.h"
#include "dock/view/DockTileBadges.h"
#include "look/versions/VersionSwitchTiming.h"
#include "foundation/Clock.h"
#include "foundation/Error.h"
#include "foundation/Sleeper.h"
#include "symbols/AppSymbolActivity.h"

#include <QCoroTask>

#include <algorithm>

namespace brivel {

namespace {

// The rest over the Minimized Windows tile. The tile and anchor are the ones of the moment the
// pointer came to rest; the state may be gone or have moved on by the time the pause ends.
QCoro::Task<> restOverMinimizedTile(QPointer<DockModel> handler, Sleeper *sleeper,
                                    CancelToken token, DockTile tile, QRectF anchor)
{
    try {
        co_await sleeper->sleep(DockTileState::restDelay, token);
    } catch (const Error &) {
        // A cancelled pause ends early; the check below decides whether anything happens.
    }
    if (token.isCancelled() || !handler)
        co_return;
    if (const auto &rest = handler->callbacks().onRestMinimizedFan)
        rest(tile, anchor);
}

// The object of a painted Trash, app or Minimized Windows tile standing on the shelf is the one
// that cross-fades when the tile's kind changes (the Trash filling up).
bool tileStateShowsObject(const DockTileView &view)
{
    const DockTileContent::Layout layout = view.content().layout();
    return layout.picture == DockTileContent::Picture::Freestanding && layout.paintingFrame;
}

const QEasingCurve &tileStateEaseOut()
{
    static const QEasingCurve curve = VersionSwitchTiming::easeOut();
    return curve;
}

const QEasingCurve &tileStateEaseInOut()
{
    static const QEasingCurve curve = VersionSwitchTiming::easeInOut();
    return curve;
}

double tileStateProgress(double elapsed, std::chrono::milliseconds duration)
{
    const double seconds = std::chrono::duration<double>(duration).count();
    return seconds > 0 ? std::clamp(elapsed / seconds, 0.0, 1.0) : 1.0;
}

} // namespace

DockTileState::DockTileState(Clock &clock, Sleeper &sleeper, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_sleeper(sleeper)
    , m_painting(clock)
{
}

DockTileState::~DockTileState()
{
    m_rest.cancel();
}

void DockTileState::watchBoard(const DockBadgeBoard *board)
{
    if (board == m_board)
        return;
    if (m_board)
        disconnect(m_board, nullptr, this, nullptr);
    m_board = board;
    if (board) {
        // The attention count is observed: a change is taken in without waiting for the row's
        // next update.
        connect(board, &DockBadgeBoard::changed, this, [this] {
            // A copy: update() replaces m_view, which must not be what it reads from.
            if (m_view) {
                const DockTileView current = *m_view;
                update(current);
            }
        });
    }
}

void DockTileState::watchActivity(const std::shared_ptr<AppSymbolActivity> &activity)
{
    if (activity == m_activity.lock())
        return;
    disconnect(m_phaseWatch);
    m_activity = activity;
    // The phase does not pass through the row's update: every step redraws the tile so its glow
    // and sparkles move.
    if (activity)
        m_phaseWatch = connect(activity.get(), &AppSymbolActivity::phaseChanged, this,
                               &DockTileState::changed);
}

void DockTileState::update(const DockTileView &view)
{
    const QDateTime now = m_clock.now();
    const std::optional<DockTileView> previous = std::exchange(m_view, view);
    bool drawnChange = !previous;
    const bool boardChanged = view.badges != m_board;
    watchBoard(view.badges);
    watchActivity(view.icon.painting);

    if (!previous || previous->tile.isLaunching != view.tile.isLaunching) {
        if (view.tile.isLaunching && !view.reduceMotion && view.handler)
            addBounce();
    }

    // The attention hop belongs to the badges: a change of the app's count asks them how many
    // hops it earns.
    const int attention = attentionCount();
    if (previous && !boardChanged && attention != m_attention) {
        const int hops = DockTileBadges::refreshBadge(view.tile, m_board, view.handler != nullptr,
                                                      view.reduceMotion);
        for (int i = 0; i < hops; ++i)
            addBounce();
    }
    m_attention = attention;

    const double liftTarget = view.isHighlighted ? 1 : 0;
    if (!previous || view.reduceMotion)
        m_lift = {now, liftTarget, liftTarget};
    else if (previous->isHighlighted != view.isHighlighted)
        m_lift = {now, motion().liftProgress, liftTarget};

    if (previous && previous->tile.kind != view.tile.kind && tileStateShowsObject(*previous)) {
        m_objectFade = DockTileContent::Fade<PaintedImage>{previous->icon.image, 0};
        m_objectFadeStart = now;
        drawnChange = true;
    }

    const DockTileContent content = view.content();
    const DockTileContent::Layout layout = content.layout();
    const VersionTokens &tokens = content.style().versionTokens;
    if (layout.picture == DockTileContent::Picture::SceneFolder)
        drawnChange |= foldVersion(m_folder, content.folderLook(),
                                   tokens.value(QStringLiteral("frame"), 0), now);
    else
        m_folder.reset();
    if (layout.picture == DockTileContent::Picture::Freestanding) {
        const DockFreestandingObject::ObjectLook look =
            content.freestandingObject(layout.image).look();
        const qint64 token = DockFreestandingObject::versionTokenFor(view.icon.objectKey, tokens);
        drawnChange |= foldVersion(m_object, look, token, now);
    } else {
        m_object.reset();
    }

    // A badge medallion replaced under a new "badge" version is revealed over the old one.
    if (const std::optional<DockBadgeView> badge = content.badgeView()) {
        drawnChange |= foldVersion(m_badge, badge->painted.value_or(PaintedImage()),
                                   badge->versionToken, now);
    } else {
        m_badge.reset();
    }

    if (view.showsLabelTag()) {
        const QSizeF size = DockLabelTag{view.labelText(), view.style().dock}.size();
        if (size != m_labelSize) {
            m_labelSize = size;
            drawnChange = true;
        }
    }
    if (drawnChange)
        Q_EMIT changed();
}

DockTileMotion DockTileState::motion() const
{
    DockTileMotion motion;
    motion.isHovering = m_isHovering;
    motion.labelSize = m_labelSize;
    if (!m_view)
        return motion;
    const double t = m_view->metrics.tileSize;
    if (m_bounceStart) {
        const auto elapsed = std::chrono::milliseconds(m_bounceStart->msecsTo(m_clock.now()));
        motion.bounce = DockTileView::bounceOffset(elapsed, DockTileView::bounceHeightShare * t);
    }
    const double lift = tileStateProgress(elapsedSeconds(m_lift.start), DockTileView::liftDuration);
    motion.liftProgress = m_lift.from
                          + (m_lift.to - m_lift.from) * tileStateEaseOut().valueForProgress(lift);
    if (m_objectFade) {
        const double progress = tileStateProgress(elapsedSeconds(m_objectFadeStart),
                                                  kindFadeDuration);
        if (progress < 1) {
            motion.objectFade = DockTileContent::Fade<PaintedImage>{
                m_objectFade->previous, tileStateEaseInOut().valueForProgress(progress)};
        }
    }
    motion.folderFade = revealNow(m_folder);
    motion.objectVersionFade = revealNow(m_object);
    motion.badgeFade = revealNow(m_badge);

    AppIconPaintingFrame frame{m_view->icon, {}, {}};
    m_painting.prepare(frame);
    motion.painting = {frame.glowPresence, frame.fadingGlow, frame.change};
    return motion;
}

bool DockTileState::isAnimating() const
{
    if (!m_view)
        return false;
    const DockTileMotion now = motion();
    const bool lifting = now.liftProgress != m_lift.to;
    const bool bouncing = m_bounceStart
                          && m_bounceStart->msecsTo(m_clock.now())
                                 < DockTileView::bounceDuration.count();
    return lifting || bouncing || now.objectFade || now.folderFade || now.objectVersionFade
           || now.badgeFade || m_painting.isAnimating();
}

void DockTileState::setHovering(bool hovering)
{
    if (hovering == m_isHovering)
        return;
    m_isHovering = hovering;
    // The label's size is measured once as it shows, not at every layout of the frames to come.
    if (hovering && m_view && m_labelSize.isEmpty()) {
        DockTileView hovered = *m_view;
        hovered.motion.isHovering = true;
        if (hovered.showsLabelTag())
            m_labelSize = DockLabelTag{hovered.labelText(), hovered.style().dock}.size();
    }
    m_rest.cancel();
    m_rest = CancelToken();
    if (hovering && m_view && m_view->tile.minimizedCollection() && m_view->handler) {
        restOverMinimizedTile(QPointer<DockModel>(m_view->handler), &m_sleeper, m_rest,
                              m_view->tile, m_view->anchor);
    }
    Q_EMIT changed();
}

void DockTileState::click()
{
    if (m_view && m_view->handler)
        m_view->handler->openTile(m_view->tile, m_view->anchor);
}

void DockTileState::showMenu(const QPoint &screenPos)
{
    if (m_view && m_view->handler && m_presenter)
        m_presenter(m_view->tile, m_view->anchor, *m_view->handler, screenPos);
}

int DockTileState::attentionCount() const
{
    if (!m_view || !m_view->tile.isApp() || !m_board || !m_view->tile.path)
        return 0;
    return m_board->attentionForPath(*m_view->tile.path);
}

void DockTileState::addBounce()
{
    // Every new bounce starts the hops again from rest.
    ++m_bounces;
    m_bounceStart = m_clock.now();
    Q_EMIT changed();
}

double DockTileState::elapsedSeconds(const QDateTime &since) const
{
    if (!since.isValid())
        return 1e9;
    return double(since.msecsTo(m_clock.now())) / 1000.0;
}

std::chrono::milliseconds DockTileState::revealDuration() const
{
    const bool reduces = m_view && m_view->reduceMotion;
    return reduces ? VersionSwitchTiming::fadeDuration : VersionSwitchTiming::wipeDuration;
}

template<typename Value>
bool DockTileState::foldVersion(std::optional<Reveal<Value>> &reveal, const Value &value,
                                qint64 token, const QDateTime &now) const
{
    if (!reveal) {
        reveal.emplace(Reveal<Value>{VersionSwitchState<Value>(value, int(token)), now});
        return false;
    }
    // A finished transition forgets the covered version, as the switching widget does.
    if (reveal->state.previous
        && elapsedSeconds(reveal->start) >= std::chrono::duration<double>(revealDuration()).count())
        reveal->state.previous.reset();
    if (!reveal->state.update(value, int(token)))
        return false;
    reveal->start = now;
    return true;
}

template<typename Value>
std::optional<DockTileContent::Fade<Value>>
DockTileState::revealNow(const std::optional<Reveal<Value>> &reveal) const
{
    if (!reveal || !reveal->state.previous)
        return std::nullopt;
    const double progress = tileStateProgress(elapsedSeconds(reveal->start), revealDuration());
    if (progress >= 1)
        return std::nullopt;
    const bool reduces = m_view && m_view->reduceMotion;
    const QEasingCurve &curve = reduces ? tileStateEaseOut() : tileStateEaseInOut();
    return DockTileContent::Fade<Value>{*reveal->state.previous, curve.valueForProgress(progress)};
}

} // namespace brivel
