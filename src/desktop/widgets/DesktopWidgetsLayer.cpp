// SPDX-License-Identifier: MIT
#include "desktop/widgets/DesktopWidgetsLayer.h"

#include "desktop/widgets/DesktopWidgetContent.h"
#include "desktop/widgets/ThemedWidgetSurface.h"
#include "desktop/widgets/WidgetController.h"
#include "desktop/widgets/WidgetStore.h"

#include <QActionGroup>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QRegion>
#include <QTimer>

#include <utility>

namespace brivel {

namespace {

const char *const kLayerWidgetId = "brivelWidgetId";

QString cornerItemTitle(WidgetPlacement::Corner corner)
{
    switch (corner) {
    case WidgetPlacement::Corner::TopLeft:
        return QStringLiteral("Top Left");
    case WidgetPlacement::Corner::TopRight:
        return QStringLiteral("Top Right");
    case WidgetPlacement::Corner::BottomLeft:
        return QStringLiteral("Bottom Left");
    case WidgetPlacement::Corner::BottomRight:
        return QStringLiteral("Bottom Right");
    }
    return {};
}

QString sizeItemTitle(WidgetSize size)
{
    switch (size) {
    case WidgetSize::Small:
        return QStringLiteral("Small");
    case WidgetSize::Medium:
        return QStringLiteral("Medium");
    case WidgetSize::Large:
        return QStringLiteral("Large");
    }
    return {};
}

// What a face is built from: the note lives in the store and the field follows it there, so a
// keystroke must not rebuild the face under the cursor.
DesktopWidget faceInputs(DesktopWidget widget)
{
    widget.note.reset();
    widget.positions.clear();
    widget.size = WidgetSize::Medium;
    return widget;
}

} // namespace

DesktopWidgetsLayer::DesktopWidgetsLayer(WidgetController &controller, WidgetPlacement placement,
                                         QHash<QUuid, QRectF> frames, QString display,
                                         Timeline *timeline, QWidget *parent)
    : QWidget(parent)
    , m_controller(controller)
    , m_placement(std::move(placement))
    , m_frames(std::move(frames))
    , m_display(std::move(display))
    , m_timeline(timeline)
    , m_style(DesktopStyle::standard())
{
    setObjectName(QStringLiteral("desktopWidgets"));
    setAttribute(Qt::WA_TranslucentBackground);
    m_wallpaperSettle = new QTimer(this);
    m_wallpaperSettle->setSingleShot(true);
    m_wallpaperSettle->setInterval(wallpaperSettleMs);
    connect(m_wallpaperSettle, &QTimer::timeout, this, [this] { updateBackdrops(true); });
    m_backdropsDue = new QTimer(this);
    m_backdropsDue->setSingleShot(true);
    m_backdropsDue->setInterval(0);
    connect(m_backdropsDue, &QTimer::timeout, this, &DesktopWidgetsLayer::takeBackdrops);
    connect(&m_controller.store(), &WidgetStore::widgetsChanged, this,
            &DesktopWidgetsLayer::rebuild);
    rebuild();
}

DesktopWidgetsLayer::~DesktopWidgetsLayer() = default;

void DesktopWidgetsLayer::setLayout(WidgetPlacement placement, QHash<QUuid, QRectF> frames,
                                    QString display)
{
    m_placement = std::move(placement);
    m_frames = std::move(frames);
    m_display = std::move(display);
    rebuild();
}

void DesktopWidgetsLayer::setStyle(const DesktopStyle &style)
{
    m_style = style;
    for (ThemedWidgetSurface *surface : std::as_const(m_surfaces))
        surface->setStyle(m_style);
    m_backdropBodies.clear();
    placeSurfaces();
}

void DesktopWidgetsLayer::setBackdropSource(BackdropSource source)
{
    m_backdropSource = std::move(source);
    updateBackdrops(true);
}

void DesktopWidgetsLayer::wallpaperChanged()
{
    updateBackdrops(true);
    m_wallpaperSettle->start();
}

QImage DesktopWidgetsLayer::backdropOf(const QWidget &wallpaper, const QWidget &from,
                                       const QRectF &area)
{
    const QWidget *window = from.window();
    const QPointF origin = wallpaper.mapFrom(window, from.mapTo(window, area.topLeft()));
    const QRect source = QRectF(origin, area.size()).toAlignedRect() & wallpaper.rect();
    if (source.isEmpty() || area.isEmpty())
        return {};
    QImage image((area.size() * backdropScale).toSize().expandedTo(QSize(1, 1)),
                 QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.scale(image.width() / area.width(), image.height() / area.height());
    // A part of the body off the wallpaper (past a screen edge) stays clear.
    const_cast<QWidget &>(wallpaper).render(&painter,
                                            (QPointF(source.topLeft()) - origin).toPoint(),
                                            QRegion(source), QWidget::DrawChildren);
    return image;
}

void DesktopWidgetsLayer::updateBackdrops(bool again)
{
    m_backdropsAgain = m_backdropsAgain || again;
    if (m_backdropSource && m_style.widgetMaterial == WidgetMaterial::Glass)
        m_backdropsDue->start();
}

void DesktopWidgetsLayer::takeBackdrops()
{
    if (std::exchange(m_backdropsAgain, false))
        m_backdropBodies.clear();
    if (!m_backdropSource || m_style.widgetMaterial != WidgetMaterial::Glass)
        return;
    for (auto it = m_surfaces.cbegin(); it != m_surfaces.cend(); ++it) {
        // The dragged widget keeps its backdrop until it lands: a new one on every move would
        // draw its shadow again on every move.
        if (m_drag && m_drag->id == it.key())
            continue;
        const QRectF body = m_frames.value(it.key());
        const auto taken = m_backdropBodies.constFind(it.key());
        if (taken != m_backdropBodies.cend() && *taken == body)
            continue;
        it.value()->setBackdrop(m_backdropSource(body));
        m_backdropBodies.insert(it.key(), body);
    }
}

ThemedWidgetSurface *DesktopWidgetsLayer::surface(const QUuid &id) const
{
    return m_surfaces.value(id);
}

void DesktopWidgetsLayer::rebuild()
{
    QHash<QUuid, ThemedWidgetSurface *> kept;
    QHash<QUuid, DesktopWidget> keptFrom;
    for (const DesktopWidget &widget : m_controller.store().widgets()) {
        const auto frame = m_frames.constFind(widget.id);
        if (frame == m_frames.cend() || kept.contains(widget.id))
            continue;
        ThemedWidgetSurface *surface = m_surfaces.take(widget.id);
        if (surface && !(faceInputs(m_builtFrom.value(widget.id)) == faceInputs(widget))) {
            surface->deleteLater();
            surface = nullptr;
        }
        if (!surface)
            m_backdropBodies.remove(widget.id);
        if (!surface) {
            auto *face = new DesktopWidgetContent(widget, &m_controller, m_timeline);
            surface = new ThemedWidgetSurface(frame->size(), face, this);
            surface->setAccessibleName(widgetKindTitle(widget.kind));
            surface->setStyle(m_style);
            surface->setProperty(kLayerWidgetId, widget.id);
            watchTree(surface);
            surface->show();
        }
        surface->setSurfaceSize(frame->size());
        kept.insert(widget.id, surface);
        keptFrom.insert(widget.id, widget);
    }
    // What is left belongs to widgets gone from the store or from this display. A surface may be
    // the one whose menu asked for the change: let that finish first.
    for (ThemedWidgetSurface *surface : std::as_const(m_surfaces))
        surface->deleteLater();
    m_surfaces = kept;
    m_builtFrom = keptFrom;
    if (m_drag && !m_surfaces.contains(m_drag->id))
        m_drag.reset();
    placeSurfaces();
}

void DesktopWidgetsLayer::placeSurfaces()
{
    for (auto it = m_surfaces.cbegin(); it != m_surfaces.cend(); ++it) {
        QRectF body = m_frames.value(it.key());
        // The dragged widget follows the pointer; its frame in the layout stays where it was.
        if (m_drag && m_drag->id == it.key())
            body.translate(m_drag->translation.width(), m_drag->translation.height());
        it.value()->placeBody(body);
    }
    updateBackdrops(false);
    updateMask();
}

void DesktopWidgetsLayer::updateMask()
{
    // Only the widgets take the pointer; everywhere else the icons and wallpaper below get it.
    QRegion region;
    for (ThemedWidgetSurface *surface : std::as_const(m_surfaces))
        region += surface->geometry();
    if (region.isEmpty())
        region = QRegion(-1, -1, 1, 1);
    setMask(region);
}

void DesktopWidgetsLayer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    updateMask();
}

void DesktopWidgetsLayer::watchTree(QWidget *root)
{
    root->installEventFilter(this);
    for (QWidget *child : root->findChildren<QWidget *>())
        child->installEventFilter(this);
}

std::optional<QUuid> DesktopWidgetsLayer::widgetOf(QObject *object) const
{
    for (QObject *at = object; at && at != this; at = at->parent()) {
        const QVariant id = at->property(kLayerWidgetId);
        if (id.isValid())
            return id.toUuid();
    }
    return std::nullopt;
}

bool DesktopWidgetsLayer::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton)
            if (const std::optional<QUuid> id = widgetOf(watched))
                m_press = std::pair{*id, mouse->globalPosition()};
        return false; // the face still gets its click
    }
    case QEvent::MouseMove: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (!m_press || !(mouse->buttons() & Qt::LeftButton))
            return false;
        const QPointF moved = mouse->globalPosition() - m_press->second;
        if (!m_drag && std::hypot(moved.x(), moved.y()) < dragThreshold)
            return false;
        m_drag = Drag{m_press->first, QSizeF(moved.x(), moved.y())};
        placeSurfaces();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() != Qt::LeftButton)
            return false;
        m_press.reset();
        if (!m_drag)
            return false;
        const Drag ended = *m_drag;
        // The widget drops back to its laid-out frame; a saved move brings new frames.
        m_drag.reset();
        placeSurfaces();
        const QRectF rect = m_frames.value(ended.id);
        commitMove(ended.id, rect.size(),
                   rect.topLeft() + QPointF(ended.translation.width(), ended.translation.height()));
        return true;
    }
    case QEvent::ContextMenu: {
        const std::optional<QUuid> id = widgetOf(watched);
        if (!id)
            return false;
        QMenu *menu = contextMenu(*id);
        if (!menu)
            return false;
        menu->setAttribute(Qt::WA_DeleteOnClose);
        menu->popup(static_cast<QContextMenuEvent *>(event)->globalPos());
        return true;
    }
    default:
        return false;
    }
}

void DesktopWidgetsLayer::commitMove(const QUuid &id, QSizeF size, QPointF proposed)
{
    QList<QRectF> others;
    for (auto it = m_frames.cbegin(); it != m_frames.cend(); ++it)
        if (it.key() != id)
            others.append(it.value());
    const std::optional<QRectF> spot = m_placement.nearestFreeFrame(others, size.width(),
                                                                    size.height(), proposed);
    if (!spot)
        return;
    m_controller.store().setPosition(id, m_display, spot->left() - m_placement.bounds.left(),
                                     spot->top() - m_placement.bounds.top());
}

QPointF DesktopWidgetsLayer::cornerOrigin(const QRectF &bounds, WidgetPlacement::Corner corner,
                                          QSizeF size)
{
    using Corner = WidgetPlacement::Corner;
    const bool left = corner == Corner::TopLeft || corner == Corner::BottomLeft;
    const bool top = corner == Corner::TopLeft || corner == Corner::TopRight;
    return {left ? bounds.left() : bounds.right() - size.width(),
            top ? bounds.top() : bounds.bottom() - size.height()};
}

QMenu *DesktopWidgetsLayer::contextMenu(const QUuid &id)
{
    const std::optional<DesktopWidget> widget = m_controller.store().widget(id);
    if (!widget || !m_frames.contains(id))
        return nullptr;
    const QRectF rect = m_frames.value(id);
    QPointer<DesktopWidgetsLayer> self(this);
    auto *menu = new QMenu;

    QMenu *move = menu->addMenu(QStringLiteral("Move"));
    for (const WidgetPlacement::Corner corner :
         {WidgetPlacement::Corner::TopLeft, WidgetPlacement::Corner::TopRight,
          WidgetPlacement::Corner::BottomLeft, WidgetPlacement::Corner::BottomRight}) {
        QObject::connect(move->addAction(cornerItemTitle(corner)), &QAction::triggered, menu,
                         [self, id, rect, corner] {
                             if (self)
                                 self->commitMove(
                                     id, rect.size(),
                                     cornerOrigin(self->m_placement.bounds, corner, rect.size()));
                         });
    }

    QMenu *resize = menu->addMenu(QStringLiteral("Resize"));
    for (const WidgetSize size : {WidgetSize::Small, WidgetSize::Medium, WidgetSize::Large}) {
        QAction *item = resize->addAction(sizeItemTitle(size));
        item->setCheckable(true);
        item->setChecked(widget->size == size);
        QObject::connect(item, &QAction::triggered, menu, [self, id, size] {
            if (self)
                self->m_controller.store().setSize(id, size); // the store ignores the same size
        });
    }

    menu->addSeparator();
    QObject::connect(menu->addAction(QStringLiteral("Remove ") + widgetKindTitle(widget->kind)
                                     + QStringLiteral(" Widget")),
                     &QAction::triggered, menu, [self, id] {
                         if (!self)
                             return;
                         self->m_controller.forgetPhoto(id);
                         self->m_controller.store().remove(id);
                     });
    QObject::connect(menu->addAction(QStringLiteral("Add Widget\u2026")), &QAction::triggered, menu,
                     [self] {
                         if (self)
                             self->m_controller.showGallery();
                     });
    return menu;
}

} // namespace brivel
