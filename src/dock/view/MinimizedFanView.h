// SPDX-License-Identifier: MIT
#pragma once

#include "look/DesktopStyle.h"
#include "dock/services/MinimizedFanModel.h"
#include "dock/view/MinimizedFanCard.h"
#include "dock/view/MinimizedFanChip.h"
#include "foundation/DampedSpring.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QPointer>
#include <QRegion>
#include <QTimer>
#include <QWidget>

#include <chrono>
#include <optional>

class QMenu;

namespace brivel {

class Clock;
class Sleeper;

/// The minimized-windows fan: the content of the fan's panel. Draws the model's first four
/// windows as cards in one row above `base` (the panel's bottom middle of the tile, widget
/// coordinates), an overflow chip in the first slot when there are more, and a title tag under
/// the row naming the hovered card's window ("Minimized Windows" otherwise). A click on a card
/// shrinks and fades it for 0.22 s and then asks `actions.restore`; its menu offers "Restore"
/// and "Close"; a card dragged at least 10 points and released over the Trash (by
/// `actions.isOverTrash` with the global pointer) asks `actions.close`, and springs back either
/// way. Fades in when first shown and out when the model starts closing (0.14 s); cards slide
/// on a spring when the windows change. Writes nothing back except through the actions.
///
/// Animations run on `clock`, the restore's pause on `sleeper`; both must outlive the view, and
/// a restore may be asked for up to 0.22 s after the view is gone. `model` is not owned; when it
/// goes first, the view keeps drawing the cards it last read. Main thread.
class MinimizedFanView final : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds fadeDuration{140};
    static constexpr std::chrono::milliseconds restoreDuration{220};
    static constexpr DampedSpring::Parameters spring{0.32, 0.82};
    /// A press moving at least this far (points, global) drags its card.
    static constexpr double dragDistance = 10;

    MinimizedFanView(MinimizedFanModel *model, QPointF base, double card,
                     MinimizedFanActions actions, const DesktopStyle &style, Clock &clock,
                     Sleeper &sleeper, QWidget *parent = nullptr);
    ~MinimizedFanView() override;

    QPointF base() const { return m_base; }
    double card() const { return m_card; }
    /// True once the view has been shown.
    bool isOpen() const { return m_isOpen; }
    /// The card under the pointer, by window id.
    std::optional<QString> hovered() const { return m_hovered; }
    /// The title tag's text now.
    QString title() const;
    /// The title tag's text while no card is hovered.
    static QString collectionTitle();

    /// The cards shown, in model order, with their state.
    QList<MinimizedFanCard> cards() const;
    /// The overflow chip, when there is one.
    std::optional<MinimizedFanChip> chip() const;

    /// How a piece is drawn now: its centre (widget coordinates, with spring and drag), its
    /// scale about the centre and its own opacity (the fan's fade not included).
    struct Look
    {
        QPointF center;
        double scale = 1;
        double opacity = 1;
        friend bool operator==(const Look &, const Look &) = default;
    };
    /// The card of window `id` as drawn now; none when it is not shown.
    std::optional<Look> cardLook(const QString &id) const;
    /// Where the chip stands; none without a chip.
    std::optional<QPointF> chipCenter() const;
    /// The whole fan's opacity now: 0 → 1 as it opens, back to 0 as it closes.
    double fade() const;

    /// The window id of the card drawn at `point` (widget coordinates), front first; restoring
    /// cards are never hit.
    std::optional<QString> cardAt(const QPointF &point) const;
    /// The tooltip at `point`: a card's window title or the chip's count; empty elsewhere.
    QString toolTipAt(const QPointF &point) const;
    /// A new menu for the card of window `id` ("Restore", "Close"), owned by the view and
    /// deleted when closed; null for a card not shown.
    QMenu *contextMenu(const QString &id);

    /// Draws the fan as it stands now.
    void render(QPainter &painter);

    /// Where the fan draws as it stands now, fully faded in: its cards, chip and title tag as
    /// a region of widget coordinates (the pixels at least half opaque).
    QRegion drawnShape();
    /// While on, each paint that changes `drawnShape` reports it (`drawnShapeChanged`), for a
    /// panel that keeps to it where nothing composites. Off at first.
    void setTracksShape(bool tracks) { m_tracksShape = tracks; }

Q_SIGNALS:
    void drawnShapeChanged(const QRegion &shape);

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    void paintFan(QPainter &painter, double opacity);

    struct CardState
    {
        MinimizedFanCard card;
        DampedSpring x; // the slot centre, widget coordinates
        DampedSpring y;
        DampedSpring dragX; // the drag's way back after release
        DampedSpring dragY;
        bool dragging = false;
        std::optional<QDateTime> restoreStart;
        double restoreFromScale = 1;
        double restoreFromOpacity = 1;
    };
    struct Press
    {
        QString id;
        QPointF globalStart;
    };

    /// Reads the model's windows and pictures anew; `animated` springs kept cards to new slots.
    void rebuild(bool animated);
    void setHovered(const std::optional<QString> &id);
    void updateHover(const QPointF &point);
    void startRestore(const QString &id);
    void setVisibleTarget();
    void scheduleFrames();
    bool isAnimating() const;
    int indexOf(const QString &id) const;
    Look lookOf(const CardState &state, const QDateTime &now) const;

    QPointer<MinimizedFanModel> m_model;
    QPointF m_base;
    double m_card = 0;
    MinimizedFanActions m_actions;
    DesktopStyle m_style;
    Clock &m_clock;
    Sleeper &m_sleeper;

    bool m_isOpen = false;
    bool m_tracksShape = false;
    QRegion m_shape; // the last shape reported
    std::optional<QString> m_hovered;
    QList<CardState> m_cards; // the cards shown, in model order
    std::optional<MinimizedFanChip> m_chip;
    QPointF m_chipCenter;
    std::optional<Press> m_press;

    double m_fadeFrom = 0;
    double m_fadeTo = 0;
    std::optional<QDateTime> m_fadeStart;
    QTimer m_frameTimer;
};

} // namespace brivel
