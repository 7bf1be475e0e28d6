// SPDX-License-Identifier: MIT
#include "desktop/layer/DesktopSceneView.h"

#include "desktop/filemanager/FileManagerDesktopController.h"
#include "desktop/items/DesktopArrangement.h"
#include "desktop/items/DesktopIconProvider.h"
#include "desktop/items/DesktopItemActions.h"
#include "desktop/items/DesktopItemStore.h"
#include "desktop/items/DesktopLayoutSnapshot.h"
#include "desktop/items/DesktopSelection.h"
#include "userfiles/ImageFilePreviews.h"
#include "look/DesktopAppearance.h"
#include "desktop/layer/DesktopBackgroundView.h"
#include "desktop/layer/DesktopIconGrid.h"
#include "desktop/layer/DesktopWindowModel.h"
#include "desktop/widgets/DesktopWidgetsLayer.h"
#include "desktop/widgets/WidgetController.h"
#include "ui/DockReservation.h"
#include "wallpaper/WallpaperImageCache.h"
#include "wallpaper/WallpaperLayerView.h"
#include "folders/SceneFolderIconView.h"
#include "folders/SceneFolderCoordinator.h"
#include "foundation/TaskHandle.h"
#include "living/AmbientActivityMonitor.h"
#include "living/AmbientEffectView.h"
#include "living/LivingLightWallpaperLayer.h"
#include "living/LivingOfferChip.h"
#include "living/LivingShimmer.h"
#include "living/LivingWallpaperLayer.h"
#include "living/LivingWorldsController.h"
#include "symbols/AppIconResolver.h"
#include "wish/WishBarLauncher.h"
#include "wish/WishPillSettings.h"
#include "wish/WishPillView.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QFutureWatcher>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtConcurrent>

#include <cmath>

namespace brivel {

namespace {

/// The selection's marquee: its fill and, inside its edge, its stroke, with square corners. It
/// never takes the mouse, so the drag that draws it goes on reaching the background.
class SceneMarquee final : public QWidget
{
public:
    SceneMarquee(const DesktopSelection &selection, const DesktopStyle &style, QWidget *parent)
        : QWidget(parent)
        , m_selection(selection)
        , m_style(style)
    {
        setObjectName(QStringLiteral("desktopMarquee"));
        setAttribute(Qt::WA_TransparentForMouseEvents);
        connect(&selection, &DesktopSelection::marqueeChanged, this, [this] { update(); });
    }
    void setStyle(const DesktopStyle &style)
    {
        m_style = style;
        update();
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        const std::optional<QRectF> &marquee = m_selection.marquee();
        if (!marquee || marquee->isEmpty())
            return;
        QPainter painter(this);
        painter.fillRect(*marquee, m_style.selectionFill.toQColor());
        const double width = m_style.selectionStrokeWidth;
        if (width <= 0)
            return;
        QPen pen(m_style.selectionStroke.toQColor(), width);
        pen.setCapStyle(Qt::FlatCap);
        pen.setJoinStyle(Qt::MiterJoin);
        pen.setMiterLimit(10);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // Inside the edge: the stroke's centre line runs half a width in.
        painter.drawRect(marquee->adjusted(width / 2, width / 2, -width / 2, -width / 2));
    }

private:
    const DesktopSelection &m_selection;
    DesktopStyle m_style;
};

/// The desktop group: it lies over the background view, so the presses that no icon, pill or
/// chip takes (they fall through to here) go on to the background, with the grab that follows.
class SceneGroup final : public QWidget
{
public:
    SceneGroup(DesktopBackgroundView *background, QWidget *parent)
        : QWidget(parent)
        , m_background(background)
    {
    }

protected:
    void mousePressEvent(QMouseEvent *event) override { forward(event); }
    void mouseDoubleClickEvent(QMouseEvent *event) override { forward(event); }
    void mouseMoveEvent(QMouseEvent *event) override { forward(event); }
    void mouseReleaseEvent(QMouseEvent *event) override { forward(event); }
    void contextMenuEvent(QContextMenuEvent *event) override
    {
        if (!m_background)
            return event->ignore();
        QContextMenuEvent copy(event->reason(), toBackground(event->pos()).toPoint(),
                               event->globalPos(), event->modifiers());
        QCoreApplication::sendEvent(m_background, &copy);
        event->setAccepted(copy.isAccepted());
    }

private:
    // The two are siblings in the scene.
    QPointF toBackground(QPointF point) const
    {
        return m_background->mapFromParent(mapToParent(point));
    }
    void forward(QMouseEvent *event)
    {
        if (!m_background)
            return event->ignore();
        QMouseEvent copy(event->type(), toBackground(event->position()), event->scenePosition(),
                         event->globalPosition(), event->button(), event->buttons(),
                         event->modifiers(), event->pointingDevice());
        QCoreApplication::sendEvent(m_background, &copy);
        event->setAccepted(copy.isAccepted());
    }

    QPointer<DesktopBackgroundView> m_background;
};

/// The drawn stand-in for an item without a system picture: a folder or a page, 128 points at
/// 2x, made once.
PaintedImage genericSceneItemIcon(bool folder)
{
    static const PaintedImage images[2] = {
        [] {
            QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(QPen(QColor(0, 0, 0, 60), 3));
            QPainterPath page;
            page.moveTo(56, 20);
            page.lineTo(162, 20);
            page.lineTo(204, 62);
            page.lineTo(204, 236);
            page.lineTo(56, 236);
            page.closeSubpath();
            painter.setBrush(QColor(250, 250, 250));
            painter.drawPath(page);
            painter.setBrush(QColor(220, 220, 224));
            painter.drawPolygon(QPolygonF({QPointF(162, 20), QPointF(162, 62), QPointF(204, 62)}));
            return PaintedImage(image, 2);
        }(),
        [] {
            QImage image(256, 256, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter painter(&image);
            painter.setRenderHint(QPainter::Antialiasing);
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(64, 140, 210));
            painter.drawRoundedRect(QRectF(16, 40, 104, 60), 14, 14);
            painter.drawRoundedRect(QRectF(16, 60, 224, 160), 16, 16);
            painter.setBrush(QColor(110, 180, 240));
            painter.drawRoundedRect(QRectF(16, 82, 224, 138), 16, 16);
            return PaintedImage(image, 2);
        }()};
    return images[folder ? 1 : 0];
}

const DesktopStyle &currentStyleOf(const DesktopWindowModel &model)
{
    const DesktopAppearance *appearance = model.context().appearance;
    return appearance ? appearance->style() : DesktopStyle::standard();
}

QCoro::Task<> bringOfferedWorldToLife(QPointer<LivingWorldsController> controller)
{
    if (controller)
        co_await controller->bringToLife();
}

} // namespace

DesktopSceneView::DesktopSceneView(DesktopWindowModel &model, QWidget *wallpaper, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_style(model.fittedStyle(currentStyleOf(model)))
    , m_wallpaper(wallpaper)
{
    setObjectName(QStringLiteral("desktopScene"));
    setMouseTracking(true);
    const DesktopLayerContext &context = model.context();
    if (context.living && context.livingPlayers)
        m_livingLoop = new LivingWallpaperLayer(*context.living, *context.livingPlayers,
                                                model.livingLayout(m_style), this);
    const bool active = context.ambientActivity && context.ambientActivity->isActive();
    m_ambient = new AmbientEffectView(m_style.ambient, active, this);
    if (context.ambientActivity)
        connect(context.ambientActivity, &AmbientActivityMonitor::activeChanged, m_ambient,
                &AmbientEffectView::setActive);
    if (context.livingLight && m_style.artwork)
        m_livingLight = new LivingLightWallpaperLayer(context.livingLight, size(),
                                                      m_style.dock.tintColors.highlight, this);
    if (context.living && context.livingPlayers) {
        auto *shimmer = new LivingShimmer(context.reducesMotion && context.reducesMotion(), this);
        m_shimmer = shimmer;
        const auto showWhileMaking = [shimmer,
                                      living = QPointer<LivingWorldsController>(context.living)] {
            shimmer->setVisible(living && living->isMakingShownWorld());
        };
        connect(context.living, &LivingWorldsController::runChanged, shimmer, showWhileMaking);
        showWhileMaking();
    }

    // Anything the layout depends on lays the scene out again; the scene keeps nothing itself.
    connect(&model, &DesktopWindowModel::isPrimaryChanged, this, &DesktopSceneView::refresh);
    // The icons follow the room the display and the Dock leave them at once: the eye is on what
    // took or gave the room, and as the app starts that room changes several times within a
    // second, each change a glide of every icon over the whole desktop.
    connect(&model, &DesktopWindowModel::geometryChanged, this, [this] { relayOut(false); });
    if (context.store)
        connect(context.store, &DesktopItemStore::itemsChanged, this, &DesktopSceneView::refresh);
    if (context.arrangement)
        connect(context.arrangement, &DesktopArrangement::layoutChanged, this,
                [this] { placeIcons(); });
    if (context.selection) {
        // Nothing moves with the selection or a rename: the icons are only drawn again.
        const DesktopSelection *selection = context.selection;
        connect(context.selection, &DesktopSelection::selectedURLsChanged, this, [this, selection] {
            if (m_grid)
                m_grid->setSelection([selection](const QUrl &url) {
                    return selection->selectedURLs().contains(url);
                });
        });
        connect(context.selection, &DesktopSelection::renamingURLChanged, this, [this, selection] {
            if (m_grid)
                m_grid->setRenamingURL(selection->renamingURL());
        });
    }
    if (context.fileManager)
        connect(context.fileManager, &FileManagerDesktopController::fileManagerDrawsIconsChanged,
                this, &DesktopSceneView::refresh);
    if (context.widgets)
        connect(context.widgets, &WidgetController::widgetsChanged, this,
                &DesktopSceneView::refresh);
    if (context.pill)
        connect(context.pill, &WishPillSettings::modeChanged, this, &DesktopSceneView::refresh);
    if (context.dockReservation)
        connect(context.dockReservation, &DockReservation::insetsByDisplayChanged, this,
                [this] { relayOut(false); });
    if (context.appearance)
        connect(context.appearance, &DesktopAppearance::styleChanged, this, [this] {
            m_styleTaken = true;
            refresh();
        });
    if (context.living)
        connect(context.living, &LivingWorldsController::offerChanged, this,
                &DesktopSceneView::refresh);
    if (context.sceneFolders) {
        // The looks' ingredients change in bursts (a thumbnail starts, arrives and stops its
        // animation in one go): one redraw of the icons per turn of the event loop.
        m_looksRedraw.setSingleShot(true);
        m_looksRedraw.setInterval(0);
        connect(&m_looksRedraw, &QTimer::timeout, this, &DesktopSceneView::redrawLooks);
        connect(context.sceneFolders, &SceneFolderCoordinator::looksChanged, &m_looksRedraw,
                qOverload<>(&QTimer::start));
    }
    m_placesSettle.setSingleShot(true);
    m_placesSettle.setInterval(kPlacesSettleMs);
    connect(&m_placesSettle, &QTimer::timeout, this, [this] {
        if (DesktopArrangement *arrangement = m_model.context().arrangement)
            arrangement->setShownSlots(std::exchange(m_settlingSlots, {}));
    });
    rebuildLayers();
}

DesktopSceneView::~DesktopSceneView() = default;

std::function<DesktopGridLayout()> DesktopSceneView::backgroundGrid(DesktopWindowModel *model)
{
    return [weak = QPointer<DesktopWindowModel>(model)]() {
        if (!weak) {
            DesktopGridLayout zero;
            zero.cellSize = QSizeF(0, 0);
            zero.spacing = QSizeF(0, 0);
            zero.alignment = GridAlignment::Right;
            zero.fillsHeight = true;
            return zero;
        }
        return weak->sceneLayout(weak->fittedStyle(currentStyleOf(*weak))).grid;
    };
}

void DesktopSceneView::refresh()
{
    relayOut(true);
}

void DesktopSceneView::relayOut(bool glides)
{
    // The icons keep their pictures through a refresh that leaves their look as it was (files
    // come and go, a panel takes a strip of the screen): only a style taken or an icon size the
    // fit changes draws them again.
    const DesktopStyle fitted = m_model.fittedStyle(currentStyleOf(m_model));
    if (std::exchange(m_styleTaken, false) || fitted.iconSize != m_style.iconSize)
        ++m_styleRevision;
    m_style = fitted;
    m_ambient->setAmbient(m_style.ambient);
    if (m_livingLoop) {
        // A new look may be another world, with or without a loop of its own.
        auto *loop = static_cast<LivingWallpaperLayer *>(m_livingLoop);
        loop->setLayout(m_model.livingLayout(m_style));
        loop->reevaluate();
    }
    if (m_builtForPrimary != m_model.isPrimary()) {
        rebuildLayers();
        return;
    }
    if (m_marquee)
        static_cast<SceneMarquee *>(m_marquee)->setStyle(m_style);
    placeIcons(glides);
    placeWidgets();
    placePill();
}

DesktopBackgroundView *DesktopSceneView::backgroundView() const
{
    return m_builtForPrimary ? static_cast<DesktopBackgroundView *>(m_background) : nullptr;
}

ThemedIcon DesktopSceneView::resolveIcon(const DesktopItem &item) const
{
    DesktopIconProvider *provider = m_model.context().icons;
    PaintedImage image = provider ? provider->icon(item) : PaintedImage();
    if (image.isNull())
        image = genericSceneItemIcon(item.isDirectory);
    AppIconResolver *resolver = provider ? provider->appIcons() : nullptr;
    return resolver ? resolver->desktopItemIcon(item.url.toLocalFile(), image, m_style)
                    : ThemedIcon::plain(image);
}

void DesktopSceneView::placeIcons(bool animated)
{
    // A newer content supersedes a placement still under way.
    if (m_placing) {
        m_placing->disconnect(this);
        m_placing->deleteLater();
        m_placing = nullptr;
    }
    if (!m_grid)
        return;
    const DesktopLayerContext &context = m_model.context();
    const DesktopGridLayout layout = m_model.sceneLayout(m_style).grid;
    QList<DesktopItem> items;
    const bool fileManagerDraws = context.fileManager
                                  && context.fileManager->fileManagerDrawsIcons();
    if (context.store && !fileManagerDraws)
        items = context.store->items();
    std::optional<DesktopLayoutSnapshot> arranged;
    DesktopLayoutSnapshot::SlotMap shown;
    if (context.arrangement) {
        arranged = context.arrangement->layout();
        shown = context.arrangement->shownSlots();
    }
    const bool framing = context.sceneFolders != nullptr;
    const QSet<QUrl> selected = context.selection ? context.selection->selectedURLs()
                                                  : QSet<QUrl>();
    // Pure work over values, once per item: thousands of items are placed on a worker.
    auto place = [layout, items, arranged, shown, framing, selected] {
        IconPlacement placement;
        if (arranged) {
            placement.pinnedSlots = DesktopLayoutSnapshot::resolvedSlots(*arranged, items, layout,
                                                                         shown);
            QStringList names;
            names.reserve(items.size());
            for (const DesktopItem &item : items)
                names.append(item.name);
            placement.shownSlots = layout.place(names, placement.pinnedSlots).slots;
        }
        if (framing) {
            placement.drawable = DesktopIconGrid::drawableItems(
                layout, items, placement.pinnedSlots,
                [&selected](const QUrl &url) { return selected.contains(url); });
        }
        return placement;
    };
    if (items.size() <= DesktopIconGrid::kLaidOutAtOnce)
        return showIcons(std::move(items), layout, place(), animated);
    auto *watcher = new QFutureWatcher<IconPlacement>(this);
    m_placing = watcher;
    connect(watcher, &QFutureWatcherBase::finished, this, [this, watcher, items, layout, animated] {
        m_placing = nullptr;
        watcher->deleteLater();
        showIcons(items, layout, watcher->result(), animated);
    });
    watcher->setFuture(QtConcurrent::run(std::move(place)));
}

void DesktopSceneView::showIcons(QList<DesktopItem> items, const DesktopGridLayout &layout,
                                 const IconPlacement &placement, bool animated)
{
    const DesktopLayerContext &context = m_model.context();
    // The places shown are kept for the next grid (the Dock toggled, another world) once they
    // have stood a moment.
    if (context.arrangement) {
        m_settlingSlots = placement.shownSlots;
        m_placesSettle.start();
    }
    DesktopIconGrid::Content content;
    content.layout = layout;
    content.items = std::move(items);
    content.pinnedSlots = placement.pinnedSlots;
    const DesktopSelection *selection = context.selection;
    content.isSelected = [selection](const QUrl &url) {
        return selection && selection->selectedURLs().contains(url);
    };
    if (SceneFolderCoordinator *scenes = context.sceneFolders) {
        // The framed items' pictures are decided once for the whole desktop, then each icon;
        // only for the icons that can be seen, so thousands of files buried in the overflow
        // pile make no thumbnails. Their thumbnails are kept at the size this window shows them.
        if (ImageFilePreviews *previews = scenes->previews())
            previews->setShownSide(this, int(std::ceil(m_style.iconSize * devicePixelRatioF())));
        m_drawable = placement.drawable.value_or(content.items);
        m_pinnedSlots = content.pinnedSlots;
        content.icon = looksOf(*m_drawable, m_pinnedSlots);
    } else {
        content.icon = [this](const DesktopItem &item) { return resolveIcon(item); };
    }
    content.handler = context.actions;
    if (selection)
        content.renamingURL = selection->renamingURL();
    content.styleRevision = m_styleRevision;
    // The washes of folders still waiting for a painting and the glows of items being painted
    // stand still while the user asks for less motion; each folder view hands it to the wash it
    // makes now or later.
    m_grid->setReduceMotion(context.reducesMotion && context.reducesMotion());
    m_grid->setContent(content, m_style, animated);
}

std::function<ThemedIcon(const DesktopItem &)>
DesktopSceneView::looksOf(const QList<DesktopItem> &drawable, const QHash<QString, GridSlot> &slots)
{
    SceneFolderCoordinator *scenes = m_model.context().sceneFolders;
    const QMap<QString, QImage> pictures = scenes->itemAppearance(
        drawable, m_style.sceneFolders, m_style.worldID, [&slots](const QString &name) {
            const auto slot = slots.constFind(name);
            return slot == slots.cend() ? std::nullopt : std::optional(*slot);
        });
    return [this, scenes, pictures](const DesktopItem &item) {
        return scenes->look(resolveIcon(item), item, pictures, m_style);
    };
}

void DesktopSceneView::redrawLooks()
{
    // Whatever else changed lays the icons out again and notes what the looks are decided for;
    // a thumbnail coming in changes only the pictures. A placement under way takes the newest
    // looks when it is done.
    if (m_placing)
        return;
    if (!m_grid || !m_drawable || !m_model.context().sceneFolders)
        return placeIcons();
    const DesktopLayerContext &context = m_model.context();
    m_grid->setReduceMotion(context.reducesMotion && context.reducesMotion());
    m_grid->setIconSource(looksOf(*m_drawable, m_pinnedSlots));
}

void DesktopSceneView::rebuildLayers()
{
    delete m_background;
    delete m_group; // with the marquee
    m_group = nullptr;
    m_marquee = nullptr;
    m_builtForPrimary = m_model.isPrimary();

    m_grid = nullptr;
    if (m_builtForPrimary) {
        auto *background = new DesktopBackgroundView(this);
        background->setActions(m_model.context().actions);
        background->setGridSource(backgroundGrid(&m_model));
        m_background = background;
        m_group = new SceneGroup(background, this);
        m_group->setObjectName(QStringLiteral("desktopGroup"));
        m_group->setMouseTracking(true);
        m_grid = new DesktopIconGrid(m_group);
        m_grid->setGeometry(rect());
        m_grid->show();
        if (m_model.context().selection)
            m_marquee = new SceneMarquee(*m_model.context().selection, m_style, m_group);
    } else {
        m_background = new QWidget(this);
        m_background->setObjectName(QStringLiteral("desktopClear"));
        m_background->setAttribute(Qt::WA_TransparentForMouseEvents);
    }
    m_background->setGeometry(rect());
    m_background->show();
    if (m_group) {
        m_group->setGeometry(rect());
        m_group->show();
    }
    if (m_marquee) {
        m_marquee->setGeometry(rect());
        m_marquee->show();
    }
    placeIcons(false);
    placeWidgets();
    placePill();
}

void DesktopSceneView::placeWidgets()
{
    WidgetController *controller = m_model.context().widgets;
    if (!m_group || !controller) {
        delete m_widgetsLayer;
        return;
    }
    const DesktopSceneLayout layout = m_model.sceneLayout(m_style);
    if (!m_widgetsLayer) {
        m_widgetsLayer = new DesktopWidgetsLayer(*controller, layout.placement, layout.widgetFrames,
                                                 layout.display, m_model.context().timeline,
                                                 m_group);
        // Glass widgets blur the wallpaper of the window the scene stands in.
        m_widgetsLayer->setBackdropSource([scene = QPointer(this),
                                           layer = QPointer(m_widgetsLayer)](
                                              const QRectF &area) -> QImage {
            const QWidget *wallpaper = scene ? scene->m_wallpaper.data() : nullptr;
            return wallpaper && layer ? DesktopWidgetsLayer::backdropOf(*wallpaper, *layer, area)
                                      : QImage();
        });
        if (WallpaperImageCache *cache = m_model.context().wallpapers) {
            for (auto changed :
                 {&WallpaperImageCache::entriesChanged, &WallpaperImageCache::artEntriesChanged,
                  &WallpaperImageCache::artFocusChanged})
                connect(cache, changed, m_widgetsLayer, &DesktopWidgetsLayer::wallpaperChanged);
        }
        // A new scene comes with a new world, whose wallpaper may still be wiping in.
        m_widgetsLayer->wallpaperChanged();
        m_widgetsLayer->show();
    } else {
        m_widgetsLayer->setLayout(layout.placement, layout.widgetFrames, layout.display);
    }
    m_widgetsLayer->setStyle(m_style);
    m_widgetsLayer->setGeometry(rect());
    // Over the icons, under the marquee being drawn.
    if (m_marquee)
        m_widgetsLayer->stackUnder(m_marquee);
}

void DesktopSceneView::placePill()
{
    const DesktopLayerContext &context = m_model.context();
    const std::optional<QRectF> frame = m_group ? m_model.sceneLayout(m_style).pillFrame
                                                : std::nullopt;
    placeOfferChip(frame);
    if (!frame) {
        // The pill may be the one asking (its own mode menu): let it finish first.
        if (m_pill)
            m_pill->deleteLater();
        m_pill = nullptr;
        return;
    }
    if (!m_pill) {
        WishBarLauncher *launcher = context.wishBarLauncher;
        WishPillSettings *settings = context.pill;
        m_pill = new WishPillView(
            settings->mode(),
            [launcher] {
                if (launcher)
                    launcher->open();
            },
            [settings = QPointer<WishPillSettings>(settings)](WishPillMode mode) {
                if (settings)
                    settings->setMode(mode);
            },
            m_group);
        if (context.reducesMotion)
            m_pill->setReduceMotion(context.reducesMotion());
        m_pill->show();
    }
    m_pill->setStyle(m_style);
    m_pill->updateMode(context.pill->mode());
    // The pill draws its face centred in its rectangle: give it the room, or its full face when
    // that is larger, around the room's centre.
    const QSizeF hint = m_pill->sizeHint();
    const QSizeF size(std::max(frame->width(), hint.width()),
                      std::max(frame->height(), hint.height()));
    QRectF geometry(QPointF(), size);
    geometry.moveCenter(frame->center());
    m_pill->setGeometry(geometry.toAlignedRect());
    if (m_offerChip)
        m_offerChip->raise();
}

void DesktopSceneView::placeOfferChip(const std::optional<QRectF> &pillFrame)
{
    LivingWorldsController *living = m_model.context().living;
    const std::optional<LivingOffer> offer = pillFrame && living ? living->offer() : std::nullopt;
    if (!offer) {
        // The chip may be the one asking (its own accept or close): let it finish first.
        if (m_offerChip)
            m_offerChip->deleteLater();
        m_offerChip = nullptr;
        return;
    }
    if (!m_offerChip) {
        QPointer<LivingWorldsController> controller(living);
        m_offerChip = new LivingOfferChip(
            *offer,
            [controller] {
                if (!controller)
                    return;
                controller->setOffer(std::nullopt);
                // Still on the main thread; the run outlives the chip, which the cleared offer
                // has just dropped.
                TaskHandle<void>::start(
                    [controller](CancelToken) { return bringOfferedWorldToLife(controller); });
            },
            [controller] {
                if (controller)
                    controller->setOffer(std::nullopt);
            },
            m_group);
        m_offerChip->show();
    }
    m_offerChip->setOffer(*offer);
    m_offerChip->setStyle(m_style);
    // Centred one pill height above the pill's top edge.
    const QSize size = m_offerChip->sizeHint();
    const QPointF centre(pillFrame->center().x(), pillFrame->top() - pillFrame->height());
    const QPoint topLeft(int(std::lround(centre.x() - size.width() / 2.0)),
                         int(std::lround(centre.y() - size.height() / 2.0)));
    m_offerChip->setGeometry(QRect(topLeft, size));
    m_offerChip->raise();
}

void DesktopSceneView::pointerMoved(const QPointF &globalPos)
{
    if (m_pill)
        m_pill->pointerMoved(globalPos);
}

void DesktopSceneView::pointerLeft()
{
    if (m_pill)
        m_pill->pointerLeft();
}

void DesktopSceneView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (m_livingLoop)
        m_livingLoop->setGeometry(rect());
    m_ambient->setGeometry(rect());
    if (m_shimmer)
        m_shimmer->setGeometry(rect());
    if (m_livingLight)
        m_livingLight->setGeometry(rect());
    m_background->setGeometry(rect());
    if (m_group)
        m_group->setGeometry(rect());
    if (m_marquee)
        m_marquee->setGeometry(rect());
    if (m_grid)
        m_grid->setGeometry(rect());
    if (m_widgetsLayer)
        m_widgetsLayer->setGeometry(rect());
}

} // namespace brivel
