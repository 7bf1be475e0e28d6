// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/items/DesktopGridLayout.h"
#include "look/DesktopStyle.h"
#include "desktop/widgets/DesktopWidgetsLayer.h"
#include "living/LivingOfferChip.h"
#include "wish/WishPillView.h"

#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <optional>

namespace brivel {

class AmbientEffectView;
class DesktopBackgroundView;
class DesktopIconGrid;
struct DesktopItem;
struct ThemedIcon;
class DesktopWindowModel;

/// One revision of a display's desktop scene, everything above the wallpaper, back to front:
/// the ambient effect, the background (on the primary display the background host, which the
/// background view comes to fill; elsewhere a clear, inert layer) and, on the primary display
/// only, the desktop group: the icon grid's host, the selection's marquee while one is drawn and,
/// unless the Rare Zida is hidden, the pill centred in the room the layout keeps for it and,
/// while the living-worlds controller holds an offer, the offer chip one pill height above the
/// pill's top edge. Keeps no state of its own: `refresh` lays every
/// layer out again from the model, the appearance and the collaborators, and follows them by
/// itself. A Desktop of more than DesktopIconGrid::kLaidOutAtOnce items is placed on a worker
/// thread first (the icons shown stay meanwhile). Icons glide to new cells, except where the
/// room the display and the Dock leave them changed: they are there at once. With the context's
/// scene folders, the icons take their looks from them and are drawn again when those change,
/// without a new layout.
/// Built and dropped by DesktopRootView. Main thread only.
class DesktopSceneView final : public QWidget
{
    Q_OBJECT
public:
    /// `wallpaper` is the view the window shows under the scene, which glass widgets blur; null
    /// when there is none.
    DesktopSceneView(DesktopWindowModel &model, QWidget *wallpaper = nullptr,
                     QWidget *parent = nullptr);
    ~DesktopSceneView() override;

    /// The style the scene draws with: the window model's fitted style of the appearance's.
    const DesktopStyle &style() const { return m_style; }
    /// Takes the current values again: style, primary flag, items, Rare Zida mode.
    void refresh();

    /// The grid the background view asks for: the scene layout's grid of the fitted current
    /// style, computed at each call while `model` lives; once it is gone the zero grid
    /// (nothing laid out, right-aligned, filling the height).
    static std::function<DesktopGridLayout()> backgroundGrid(DesktopWindowModel *model);

    QWidget *background() const { return m_background; }
    /// The primary display's background view (clicks, marquee, menu requests); null elsewhere.
    DesktopBackgroundView *backgroundView() const;
    /// The primary display's icons; null on any other display.
    DesktopIconGrid *iconGrid() const { return m_grid; }
    /// The picture of `item` in the scene's style: the provider's system picture resolved for
    /// the world, or a drawn generic folder or document without a provider or picture.
    ThemedIcon resolveIcon(const DesktopItem &item) const;
    /// The primary display's layers; null on any other display.
    QWidget *desktopGroup() const { return m_group; }
    /// Null on other displays and while the Rare Zida is hidden.
    WishPillView *pill() const { return m_pill; }
    /// Present exactly with the pill, the context's `living` and its offer. Taking the offer
    /// clears it and starts `bringToLife`; closing the chip clears it.
    LivingOfferChip *offerChip() const { return m_offerChip; }
    AmbientEffectView *ambient() const { return m_ambient; }
    /// The marquee layer of the primary display (drawn only while the selection has a marquee).
    QWidget *marquee() const { return m_marquee; }
    /// The desktop widgets of the primary display, over the icons; null without a controller.
    DesktopWidgetsLayer *widgetsLayer() const { return m_widgetsLayer; }

    /// The pointer moved over the desktop window (for the Rare Zida's hot zone).
    void pointerMoved(const QPointF &globalPos);
    void pointerLeft();

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuildLayers();
    void placePill();
    void placeWidgets();
    // What a content's icons need worked out over all its items before they are shown: the
    // arranged items' cells and, for the scene folders, the items that can be drawn.
    struct IconPlacement
    {
        QHash<QString, GridSlot> pinnedSlots;
        QHash<QString, GridSlot> shownSlots; // where each placed item's icon stands
        std::optional<QList<DesktopItem>> drawable;
    };
    // Lays the icons out again: a large content's placement is worked out on a worker thread
    // (the icons shown stay meanwhile), a small one's at once.
    void placeIcons(bool animated = true);
    // `refresh`, with the icons gliding to cells they moved to, or there at once.
    void relayOut(bool glides);
    void showIcons(QList<DesktopItem> items, const DesktopGridLayout &layout,
                   const IconPlacement &placement, bool animated);
    // The scene folders' looks changed, nothing else: the icons' pictures are asked again for
    // the items of the last layout, without laying the icons out again.
    void redrawLooks();
    std::function<ThemedIcon(const DesktopItem &)> looksOf(const QList<DesktopItem> &drawable,
                                                           const QHash<QString, GridSlot> &slots);
    void placeOfferChip(const std::optional<QRectF> &pillFrame);

    DesktopWindowModel &m_model;
    DesktopStyle m_style;
    quint64 m_styleRevision = 0; // counts the styles taken, so the icons know when to redraw
    bool m_styleTaken = false;   // the appearance gave a style the icons have not yet been shown in
    bool m_builtForPrimary = false;
    QWidget *m_livingLoop = nullptr; // the shown world's living loop, under everything else
    AmbientEffectView *m_ambient = nullptr;
    QWidget *m_livingLight = nullptr; // the light layer; only over a world's artwork
    QWidget *m_shimmer = nullptr;     // while the shown world is being brought to life
    QWidget *m_background = nullptr;
    QWidget *m_group = nullptr;
    QWidget *m_marquee = nullptr;
    DesktopIconGrid *m_grid = nullptr;
    QPointer<QWidget> m_wallpaper;
    QPointer<WishPillView> m_pill;
    QPointer<DesktopWidgetsLayer> m_widgetsLayer;
    QPointer<LivingOfferChip> m_offerChip;
    QTimer m_looksRedraw;
    // The places the icons stand at are kept for the next grid once they have stood this long:
    // a start lays the icons out before the Dock takes its room, and a user never saw those.
    static constexpr int kPlacesSettleMs = 2000;
    QTimer m_placesSettle;
    QHash<QString, GridSlot> m_settlingSlots;
    // What the last layout gave the scene folders: the icons that can be drawn and the pinned
    // cells, for a redraw of the looks alone.
    std::optional<QList<DesktopItem>> m_drawable;
    QHash<QString, GridSlot> m_pinnedSlots;
    QObject *m_placing = nullptr; // the watcher of a large content's placement under way
};

} // namespace brivel
