// SPDX-License-Identifier: MIT
#pragma once

#include "look/DesktopStyle.h"
#include "desktop/widgets/WidgetPlacement.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QSizeF>
#include <QUuid>
#include <QWidget>

#include <functional>
#include <optional>

class QMenu;
class QTimer;

namespace brivel {

class ThemedWidgetSurface;
class Timeline;
class WidgetController;

/// The desktop widgets of one desktop window, laid over its wallpaper: each widget of the store
/// that has a frame in `frames` stands on its themed surface at that frame (window coordinates,
/// points); one without a frame is not drawn. A press that moves 8 points drags the widget; the
/// drop and the Move menu save the nearest free grid spot relative to the usable area; the menu
/// also resizes, removes (dropping the cached photo) and opens the gallery. The layer keeps only
/// the drag in progress: every change goes to the store, and the scene hands back new frames
/// through `setLayout`. Clicks outside the widgets pass through to what lies below. Glass
/// surfaces blur the wallpaper under them: each gets a small copy of it when placed, moved or
/// restyled and after the wallpaper changed, never on a paint. Main thread.
class DesktopWidgetsLayer final : public QWidget
{
    Q_OBJECT
public:
    struct Drag
    {
        QUuid id;
        QSizeF translation;
    };

    static constexpr double dragThreshold = 8.0;

    /// `controller` and `timeline` are not owned; `timeline` may be null.
    DesktopWidgetsLayer(WidgetController &controller, WidgetPlacement placement,
                        QHash<QUuid, QRectF> frames, QString display, Timeline *timeline,
                        QWidget *parent = nullptr);
    ~DesktopWidgetsLayer() override;

    /// A new layout of the window: the widgets are placed afresh.
    void setLayout(WidgetPlacement placement, QHash<QUuid, QRectF> frames, QString display);
    void setStyle(const DesktopStyle &style);

    /// The wallpaper under `area` (the layer's coordinates), at any resolution; a null image
    /// when there is none.
    using BackdropSource = std::function<QImage(const QRectF &area)>;
    /// Where glass surfaces take their backdrops from; none by default (a frosted tint only).
    void setBackdropSource(BackdropSource source);
    /// The wallpaper changed: glass surfaces take their backdrops again soon and once more when
    /// the wallpaper's transition has settled.
    void wallpaperChanged();
    /// The part of `wallpaper` under `area` of `from` (both in one window), rendered at
    /// `backdropScale` of its size in points: enough for a blur.
    static QImage backdropOf(const QWidget &wallpaper, const QWidget &from, const QRectF &area);
    static constexpr double backdropScale = 0.5;
    /// How long after a wallpaper change the backdrops are taken again: a wipe and its margin.
    static constexpr int wallpaperSettleMs = 1300;

    const std::optional<Drag> &drag() const { return m_drag; }
    /// The surface of widget `id`; null when it is not drawn here.
    ThemedWidgetSurface *surface(const QUuid &id) const;

    /// The widget's context menu (Move, Resize, Remove, Add Widget…); the caller owns it. Null
    /// when the widget is not drawn here.
    QMenu *contextMenu(const QUuid &id);
    /// Saves the free grid spot nearest to `proposed` for a `size` widget; nothing when none.
    void commitMove(const QUuid &id, QSizeF size, QPointF proposed);
    /// The origin a `size` widget takes in `corner` of `bounds`, with no margin.
    static QPointF cornerOrigin(const QRectF &bounds, WidgetPlacement::Corner corner, QSizeF size);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuild();
    void placeSurfaces();
    /// Gives every glass surface but the dragged one the wallpaper under its body, from the
    /// event loop: rendering the wallpaper while the desktop window is still being built would
    /// lay that window out half made. `again` takes it even when the body did not move.
    void updateBackdrops(bool again);
    void takeBackdrops();
    void updateMask();
    std::optional<QUuid> widgetOf(QObject *object) const;
    void watchTree(QWidget *root);

    WidgetController &m_controller;
    WidgetPlacement m_placement;
    QHash<QUuid, QRectF> m_frames;
    QString m_display;
    QPointer<Timeline> m_timeline;
    DesktopStyle m_style;
    QHash<QUuid, ThemedWidgetSurface *> m_surfaces;
    QHash<QUuid, DesktopWidget> m_builtFrom;
    std::optional<Drag> m_drag;
    // The press that may become a drag: which widget, and where (global, points).
    std::optional<std::pair<QUuid, QPointF>> m_press;
    BackdropSource m_backdropSource;
    QHash<QUuid, QRectF> m_backdropBodies; // the body each surface's backdrop was taken for
    QTimer *m_wallpaperSettle = nullptr;
    QTimer *m_backdropsDue = nullptr; // coalesces the requests of one turn of the event loop
    bool m_backdropsAgain = false;
};

} // namespace brivel
