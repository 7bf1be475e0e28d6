// SPDX-License-Identifier: MIT
#include "dock/view/MinimizedFanView.h"

#include "dock/services/MinimizedFan.h"
#include "dock/view/DockLabelTag.h"
#include "foundation/DrawnShape.h"
#include "dock/view/RowShadow.h"
#include "look/versions/VersionSwitchTiming.h"
#include "foundation/Clock.h"
#include "foundation/Error.h"
#include "foundation/Sleeper.h"

#include <QContextMenuEvent>
#include <QCoroTask>
#include <QEasingCurve>
#include <QHelpEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace brivel {

namespace {

// About one frame at 60 Hz; the values themselves come from the clock, so a late tick only
// skips a frame.
constexpr std::chrono::milliseconds kFanFrameInterval{16};

const QEasingCurve &fanEaseIn()
{
    static const QEasingCurve curve = [] {
        QEasingCurve bezier(QEasingCurve::BezierSpline);
        bezier.addCubicBezierSegment(QPointF(0.42, 0), QPointF(1, 1), QPointF(1, 1));
        return bezier;
    }();
    return curve;
}

const QEasingCurve &fanEaseInOut()
{
    static const QEasingCurve curve = VersionSwitchTiming::easeInOut();
    return curve;
}

double fanProgress(const QDateTime &start, const QDateTime &now, std::chrono::milliseconds length)
{
    const double elapsed = double(start.msecsTo(now));
    return std::clamp(elapsed / double(length.count()), 0.0, 1.0);
}

// The pause runs on a copy of the card's window and of the action: the card, its view and even
// the panel may be gone when it ends, and the window is restored all the same, also when the
// pause is cut short.
QCoro::Task<> restoreFanWindowAfterPause(Sleeper *sleeper,
                                         std::function<void(const MinimizedWindow &)> restore,
                                         MinimizedWindow window)
{
    try {
        co_await sleeper->sleep(MinimizedFanView::restoreDuration);
    } catch (const Error &) {
    }
    if (restore)
        restore(window);
}

QRectF fanSquare(const QPointF &center, double side)
{
    QRectF rect(0, 0, side, side);
    rect.moveCenter(center);
    return rect;
}

} // namespace

MinimizedFanView::MinimizedFanView(MinimizedFanModel *model, QPointF base, double card,
                                   MinimizedFanActions actions, const DesktopStyle &style,
                                   Clock &clock, Sleeper &sleeper, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_base(base)
    , m_card(card)
    , m_actions(std::move(actions))
    , m_style(style)
    , m_clock(clock)
    , m_sleeper(sleeper)
{
    setAttribute(Qt::WA_TranslucentBackground);
    setFocusPolicy(Qt::NoFocus);
    setMouseTracking(true);
    m_frameTimer.setInterval(kFanFrameInterval);
    connect(&m_frameTimer, &QTimer::timeout, this, [this] {
        update();
        if (!isAnimating())
            m_frameTimer.stop();
    });
    if (m_model) {
        connect(m_model, &MinimizedFanModel::windowsChanged, this, [this] { rebuild(true); });
        connect(m_model, &MinimizedFanModel::previewsChanged, this, [this] { rebuild(false); });
        connect(m_model, &MinimizedFanModel::sealsChanged, this, [this] { rebuild(false); });
        connect(m_model, &MinimizedFanModel::closingChanged, this, [this] { setVisibleTarget(); });
    }
    rebuild(false);
}

MinimizedFanView::~MinimizedFanView() = default;

QString MinimizedFanView::title() const
{
    if (m_hovered && m_model) {
        for (const MinimizedWindow &window : m_model->windows()) {
            if (window.id == *m_hovered)
                return window.title;
        }
    }
    return collectionTitle();
}

QString MinimizedFanView::collectionTitle()
{
    return tr("Minimized Windows");
}

QList<MinimizedFanCard> MinimizedFanView::cards() const
{
    QList<MinimizedFanCard> cards;
    for (const CardState &state : m_cards)
        cards.append(state.card);
    return cards;
}

std::optional<MinimizedFanChip> MinimizedFanView::chip() const
{
    return m_chip;
}

std::optional<MinimizedFanView::Look> MinimizedFanView::cardLook(const QString &id) const
{
    const int index = indexOf(id);
    if (index < 0)
        return std::nullopt;
    return lookOf(m_cards[index], m_clock.now());
}

std::optional<QPointF> MinimizedFanView::chipCenter() const
{
    if (!m_chip)
        return std::nullopt;
    return m_chipCenter;
}

double MinimizedFanView::fade() const
{
    if (!m_fadeStart)
        return m_fadeTo;
    const double t = fanEaseInOut().valueForProgress(
        fanProgress(*m_fadeStart, m_clock.now(), fadeDuration));
    return m_fadeFrom + (m_fadeTo - m_fadeFrom) * t;
}

std::optional<QString> MinimizedFanView::cardAt(const QPointF &point) const
{
    const QDateTime now = m_clock.now();
    for (auto it = m_cards.crbegin(); it != m_cards.crend(); ++it) {
        if (it->card.isRestoring)
            continue;
        const Look look = lookOf(*it, now);
        if (fanSquare(look.center, m_card * look.scale).contains(point))
            return it->card.window.id;
    }
    return std::nullopt;
}

QString MinimizedFanView::toolTipAt(const QPointF &point) const
{
    if (const std::optional<QString> id = cardAt(point))
        return m_cards[indexOf(*id)].card.toolTip();
    if (m_chip && fanSquare(m_chipCenter, m_card).contains(point))
        return m_chip->toolTip();
    return {};
}

QMenu *MinimizedFanView::contextMenu(const QString &id)
{
    const int index = indexOf(id);
    if (index < 0)
        return nullptr;
    const MinimizedWindow window = m_cards[index].card.window;
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    connect(menu->addAction(tr("Restore")), &QAction::triggered, this,
            [this, id] { startRestore(id); });
    // Closing from the menu is immediate: the window goes, and the model's change removes the
    // card.
    connect(menu->addAction(tr("Close")), &QAction::triggered, this, [this, window] {
        if (m_actions.close)
            m_actions.close(window);
    });
    return menu;
}

void MinimizedFanView::render(QPainter &painter)
{
    paintFan(painter, fade());
}

QRegion MinimizedFanView::drawnShape()
{
    // Fully faded in: while it fades, the fan's pixels are faint, not gone.
    return DrawnShape::ofPainting(rect(), [this](QPainter &p) { paintFan(p, 1); });
}

void MinimizedFanView::paintFan(QPainter &painter, double opacity)
{
    if (opacity <= 0)
        return;
    const QDateTime now = m_clock.now();
    const RowShadow shadow{m_style.dock.shadowColor};
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);

    if (m_chip) {
        shadow.paint(
            painter, fanSquare(m_chipCenter, m_card),
            [&](QPainter &p) { m_chip->paint(p, m_chipCenter, m_style); }, opacity);
    }
    for (const CardState &state : m_cards) {
        const Look look = lookOf(state, now);
        const double cardOpacity = look.opacity * opacity;
        if (cardOpacity <= 0 || look.scale <= 0)
            continue;
        painter.save();
        painter.translate(look.center);
        painter.scale(look.scale, look.scale);
        painter.translate(-look.center);
        shadow.paint(
            painter, fanSquare(look.center, m_card),
            [&](QPainter &p) { state.card.paint(p, look.center, m_style); }, cardOpacity);
        painter.restore();
    }

    const DockLabelTag tag{title(), m_style.dock};
    QRectF tagRect(QPointF(), tag.size());
    tagRect.moveCenter(QPointF(m_base.x(), m_base.y() - 0.12 * m_card - 15));
    painter.setOpacity(painter.opacity() * opacity);
    tag.paint(painter, tagRect);
    painter.restore();
}

bool MinimizedFanView::event(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QString text = toolTipAt(help->pos());
        if (text.isEmpty()) {
            QToolTip::hideText();
            event->ignore();
            return true;
        }
        // Window titles are shown as they are, never read as markup.
        const QString shown =
            Qt::mightBeRichText(text)
                ? QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped())
                : text;
        QToolTip::showText(help->globalPos(), shown, this);
        return true;
    }
    return QWidget::event(event);
}

void MinimizedFanView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    render(painter);
    if (!m_tracksShape)
        return;
    if (QRegion shape = drawnShape(); shape != m_shape) {
        m_shape = std::move(shape);
        Q_EMIT drawnShapeChanged(m_shape);
    }
}

void MinimizedFanView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_isOpen) {
        m_isOpen = true;
        setVisibleTarget();
    }
}

void MinimizedFanView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_press || !(event->buttons() & Qt::LeftButton)) {
        updateHover(event->position());
        return;
    }
    const int index = indexOf(m_press->id);
    if (index < 0) {
        m_press.reset();
        return;
    }
    CardState &state = m_cards[index];
    const QPointF delta = event->globalPosition() - m_press->globalStart;
    // The drag starts once the pointer has gone far enough, so a press that wobbles stays a
    // click.
    if (!state.dragging && std::hypot(delta.x(), delta.y()) >= dragDistance) {
        state.dragging = true;
        state.dragX.jump(0);
        state.dragY.jump(0);
    }
    if (state.dragging) {
        state.card.drag = delta;
        update();
    }
}

void MinimizedFanView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    const std::optional<QString> id = cardAt(event->position());
    if (!id) {
        event->ignore();
        return;
    }
    m_press = Press{*id, event->globalPosition()};
}

void MinimizedFanView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_press) {
        event->ignore();
        return;
    }
    const Press press = *std::exchange(m_press, std::nullopt);
    const int index = indexOf(press.id);
    if (index < 0)
        return;
    CardState &state = m_cards[index];
    if (!state.dragging) {
        startRestore(press.id);
        return;
    }
    const QDateTime now = m_clock.now();
    const QPointF drag = std::exchange(state.card.drag, QPointF());
    state.dragging = false;
    state.dragX.jump(drag.x());
    state.dragY.jump(drag.y());
    state.dragX.retarget(0, spring, now);
    state.dragY.retarget(0, spring, now);
    scheduleFrames();
    update();
    const MinimizedWindow window = state.card.window;
    const QPointer<MinimizedFanView> self(this);
    if (m_actions.isOverTrash && m_actions.isOverTrash(event->globalPosition()) && m_actions.close)
        m_actions.close(window);
    if (self)
        updateHover(event->position());
}

void MinimizedFanView::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    setHovered(std::nullopt);
}

void MinimizedFanView::contextMenuEvent(QContextMenuEvent *event)
{
    const std::optional<QString> id = cardAt(event->pos());
    QMenu *menu = id ? contextMenu(*id) : nullptr;
    if (!menu) {
        event->ignore();
        return;
    }
    menu->popup(event->globalPos());
}

void MinimizedFanView::rebuild(bool animated)
{
    const QList<MinimizedWindow> windows = m_model ? m_model->windows() : QList<MinimizedWindow>();
    const int count = int(windows.size());
    const int shown = std::min(count, MinimizedFan::kMaximumCards);
    const int extra = count - shown;
    const QList<MinimizedFan::Placement> slots = MinimizedFan::placements(
        MinimizedFan::slotCount(count), m_card);
    const QDateTime now = m_clock.now();

    m_chip.reset();
    if (extra >= 1 && !slots.isEmpty()) {
        m_chip = MinimizedFanChip{extra, m_card};
        m_chipCenter = m_base + slots.first().center;
    }

    QList<CardState> cards;
    for (int k = 0; k < shown; ++k) {
        const MinimizedWindow &window = windows[k];
        const int kept = indexOf(window.id);
        CardState state = kept >= 0 ? m_cards[kept] : CardState();
        state.card.window = window;
        state.card.preview = m_model->previews().value(window.id);
        state.card.seal = m_model->seals().value(window.id);
        state.card.side = m_card;
        // Without a slot (a card side that is not positive) the card waits at the base point,
        // where it draws nothing.
        const int slot = k + (extra >= 1 ? 1 : 0);
        const QPointF target = m_base + (slot < slots.size() ? slots[slot].center : QPointF());
        if (kept < 0 || !animated) {
            if (kept < 0 || state.x.target() != target.x() || state.y.target() != target.y()) {
                state.x.jump(target.x());
                state.y.jump(target.y());
            }
        } else {
            if (state.x.target() != target.x())
                state.x.retarget(target.x(), spring, now);
            if (state.y.target() != target.y())
                state.y.retarget(target.y(), spring, now);
        }
        cards.append(state);
    }
    m_cards = cards;
    if (m_press && indexOf(m_press->id) < 0)
        m_press.reset();
    for (CardState &state : m_cards)
        state.card.isHovering = m_hovered == state.card.window.id;
    scheduleFrames();
    update();
}

void MinimizedFanView::setHovered(const std::optional<QString> &id)
{
    if (id == m_hovered)
        return;
    m_hovered = id;
    for (CardState &state : m_cards)
        state.card.isHovering = m_hovered == state.card.window.id;
    update();
}

void MinimizedFanView::updateHover(const QPointF &point)
{
    setHovered(cardAt(point));
}

void MinimizedFanView::startRestore(const QString &id)
{
    const int index = indexOf(id);
    if (index < 0 || m_cards[index].card.isRestoring)
        return;
    CardState &state = m_cards[index];
    const QDateTime now = m_clock.now();
    const Look look = lookOf(state, now);
    state.restoreFromScale = look.scale;
    state.restoreFromOpacity = look.opacity;
    state.restoreStart = now;
    state.card.isRestoring = true;
    scheduleFrames();
    update();
    restoreFanWindowAfterPause(&m_sleeper, m_actions.restore, state.card.window);
}

void MinimizedFanView::setVisibleTarget()
{
    const double target = m_isOpen && !(m_model && m_model->isClosing()) ? 1.0 : 0.0;
    if (target == m_fadeTo)
        return;
    m_fadeFrom = fade();
    m_fadeTo = target;
    m_fadeStart = m_clock.now();
    scheduleFrames();
    update();
}

void MinimizedFanView::scheduleFrames()
{
    if (isAnimating() && !m_frameTimer.isActive())
        m_frameTimer.start();
}

bool MinimizedFanView::isAnimating() const
{
    const QDateTime now = m_clock.now();
    if (m_fadeStart && fanProgress(*m_fadeStart, now, fadeDuration) < 1)
        return true;
    for (const CardState &state : m_cards) {
        if (!state.x.isSettled(now) || !state.y.isSettled(now) || !state.dragX.isSettled(now)
            || !state.dragY.isSettled(now))
            return true;
        if (state.restoreStart && fanProgress(*state.restoreStart, now, restoreDuration) < 1)
            return true;
    }
    return false;
}

int MinimizedFanView::indexOf(const QString &id) const
{
    for (int i = 0; i < m_cards.size(); ++i) {
        if (m_cards[i].card.window.id == id)
            return i;
    }
    return -1;
}

MinimizedFanView::Look MinimizedFanView::lookOf(const CardState &state, const QDateTime &now) const
{
    Look look;
    const QPointF drag = state.dragging ? state.card.drag
                                        : QPointF(state.dragX.value(now), state.dragY.value(now));
    look.center = QPointF(state.x.value(now), state.y.value(now)) + drag;
    if (state.restoreStart) {
        const double t = fanEaseIn().valueForProgress(
            fanProgress(*state.restoreStart, now, restoreDuration));
        look.scale = state.restoreFromScale
                     + (MinimizedFanCard::restoringScale - state.restoreFromScale) * t;
        look.opacity = state.restoreFromOpacity * (1 - t);
    } else {
        look.scale = state.card.scale();
        look.opacity = state.card.opacity();
    }
    return look;
}

} // namespace brivel
