// SPDX-License-Identifier: MIT
#include "desktop/layer/DesktopWindowModel.h"

#include "desktop/filemanager/FileManagerDesktopController.h"
#include "desktop/items/DesktopItemStore.h"
#include "desktop/widgets/WidgetController.h"
#include "ui/DockReservation.h"
#include "wish/WishPillSettings.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>
#include <cmath>

namespace brivel {

namespace {

/// The namespace of display keys; fixed so that a display keeps its key across runs.
const QUuid kDisplayKeyNamespace{"6f1c7e0a-4b2d-5c8e-9a31-2d7b5e90c4f1"};

/// 0.9¹⁰: the smallest factor the fitted style shrinks icons to.
constexpr double kSmallestIconFactor = 0.35;

QRectF insetRect(const QRectF &rect, const EdgeInsets &insets)
{
    QRectF inset = rect.adjusted(insets.leading, insets.top, -insets.trailing, -insets.bottom);
    inset.setWidth(std::max(0.0, inset.width()));
    inset.setHeight(std::max(0.0, inset.height()));
    return inset;
}

} // namespace

DesktopWindowModel::DesktopWindowModel(const ScreenGeometry &geometry, bool isPrimary,
                                       bool isDebugOverlayVisible, int windowLevel,
                                       DesktopLayerContext context, QObject *parent)
    : QObject(parent)
    , m_geometry(geometry)
    , m_isPrimary(isPrimary)
    , m_isDebugOverlayVisible(isDebugOverlayVisible)
    , m_windowLevel(windowLevel)
    , m_context(std::move(context))
{
}

void DesktopWindowModel::setGeometry(const ScreenGeometry &geometry)
{
    if (geometry == m_geometry)
        return;
    m_geometry = geometry;
    Q_EMIT geometryChanged();
}

void DesktopWindowModel::setPrimary(bool primary)
{
    if (primary == m_isPrimary)
        return;
    m_isPrimary = primary;
    Q_EMIT isPrimaryChanged(primary);
}

void DesktopWindowModel::setDebugOverlayVisible(bool visible)
{
    if (visible == m_isDebugOverlayVisible)
        return;
    m_isDebugOverlayVisible = visible;
    Q_EMIT isDebugOverlayVisibleChanged(visible);
}

qsizetype DesktopWindowModel::itemCount() const
{
    // While the file manager draws its own icons the layer shows none, so they take no room either.
    if (!m_context.store
        || (m_context.fileManager && m_context.fileManager->fileManagerDrawsIcons()))
        return 0;
    return m_context.store->items().size();
}

EdgeInsets DesktopWindowModel::dockInsets() const
{
    return m_context.dockReservation ? m_context.dockReservation->insets(m_geometry.displayID)
                                     : EdgeInsets{};
}

DesktopStyle DesktopWindowModel::fittedStyle(const DesktopStyle &style) const
{
    if (!m_isPrimary)
        return style;
    const qsizetype count = itemCount();
    const auto holds = [this, count](const DesktopStyle &candidate) {
        // A grid with fewer cells than items cannot hold them whatever the widgets and the pill
        // take: thousands of files fail every size at once, without laying the scene out.
        const DesktopGridLayout bare = bareGrid(candidate);
        if (double(bare.columnCount()) * double(bare.rowCount()) < double(count))
            return false;
        return sceneLayout(candidate).grid.freeSlots().size() >= count;
    };
    if (count == 0 || holds(style))
        return style;
    const double cellExtraWidth = style.cellSize.width() - style.iconSize;
    const double cellExtraHeight = style.cellSize.height() - style.iconSize;
    double factor = 1;
    for (;;) {
        factor *= 0.9;
        DesktopStyle candidate = style;
        candidate.iconSize = style.iconSize * factor;
        candidate.cellSize = QSizeF(candidate.iconSize + cellExtraWidth,
                                    candidate.iconSize + cellExtraHeight);
        candidate.gridSpacing = style.gridSpacing * factor;
        // A name shown below its icon at all times, hanging past its cell, keeps its room between
        // the smaller rows: else the names would lie over the icons of the row below.
        if (candidate.labelFloats && candidate.labelPlacement == LabelPlacement::Below) {
            const double overhang = std::ceil(iconReach(candidate)) - candidate.cellSize.height();
            candidate.gridSpacing.setHeight(std::max(candidate.gridSpacing.height(), overhang));
        }
        if (factor <= kSmallestIconFactor || holds(candidate))
            return candidate;
    }
}

double DesktopWindowModel::iconReach(const DesktopStyle &style)
{
    return style.iconReach();
}

DesktopGridLayout DesktopWindowModel::bareGrid(const DesktopStyle &style) const
{
    DesktopGridLayout grid;
    const QRectF usable = m_geometry.usableRect(dockInsets());
    grid.contentRect = insetRect(usable, style.gridMargins);
    // A name can hang below its cell (a floating one always does): the last row keeps it above
    // the Dock, or the screen's edge, rather than under them.
    const double overhang = std::ceil(iconReach(style)) - style.cellSize.height();
    if (overhang > style.gridMargins.bottom)
        grid.contentRect.setBottom(std::max(grid.contentRect.top(), usable.bottom() - overhang));
    grid.cellSize = style.cellSize;
    grid.spacing = style.gridSpacing;
    grid.alignment = style.gridAlignment;
    grid.fillsHeight = style.fillsGridHeight;
    return grid;
}

DesktopSceneLayout DesktopWindowModel::sceneLayout(const DesktopStyle &style) const
{
    DesktopSceneLayout layout;
    DesktopGridLayout grid = bareGrid(style);
    // The pill and the widgets go down to the margin; only the icons' names need more room.
    const QRectF content = insetRect(m_geometry.usableRect(dockInsets()), style.gridMargins);

    const bool pillShown = m_context.pill && m_context.pill->mode() != WishPillMode::Hidden;
    if (pillShown) {
        const QSizeF size = style.pillReservedSize;
        layout.pillFrame = QRectF(content.center().x() - size.width() / 2,
                                  content.bottom() - size.height(), size.width(), size.height());
    }

    if (layout.pillFrame)
        grid.reservedRects = {*layout.pillFrame};

    const qsizetype count = itemCount();
    const std::optional<QRectF> iconColumn = WidgetPlacement::iconColumn(grid, count);

    layout.placement.bounds = content;
    if (iconColumn)
        layout.placement.blocked.append(*iconColumn);
    if (layout.pillFrame)
        layout.placement.blocked.append(*layout.pillFrame);

    layout.display = displayKey(m_geometry.displayID);

    QList<QRectF> widgetRects;
    if (m_isPrimary && m_context.widgets) {
        const QList<DesktopWidget> widgets = m_context.widgets->widgets();
        // Widgets go on the side away from the icons.
        const double x = style.gridAlignment == GridAlignment::Right
                             ? content.left() + style.widgetMargins.leading
                             : content.right() - style.widgetMargins.trailing
                                   - style.widgetSize.width();
        const QPointF origin(x, content.top() + style.widgetMargins.top);
        layout.widgetFrames = layout.placement.frames(widgets, layout.display, style.widgetSize,
                                                      origin);
        for (const DesktopWidget &widget : widgets) {
            if (const auto frame = layout.widgetFrames.constFind(widget.id);
                frame != layout.widgetFrames.cend())
                widgetRects.append(*frame);
        }
    }

    grid.reservedRects = widgetRects;
    if (layout.pillFrame)
        grid.reservedRects.append(*layout.pillFrame);
    layout.grid = grid;

    if (m_isPrimary && count > 0)
        layout.iconColumn = iconColumn;
    return layout;
}

LivingLayout DesktopWindowModel::livingLayout(const DesktopStyle &style) const
{
    LivingLayout living;
    const QRectF &frame = m_geometry.frame;
    const QRectF &visible = m_geometry.visibleFrame;
    const EdgeInsets dock = dockInsets();
    living.size = frame.size();
    // The menu bar and the Dock can share the top edge, so those add up; on the other edges the
    // system's own panel and the Dock overlap and the larger wins.
    living.edges.top = std::max(0.0, visible.top() - frame.top()) + dock.top;
    living.edges.leading = std::max(std::max(0.0, visible.left() - frame.left()), dock.leading);
    living.edges.bottom = std::max(std::max(0.0, frame.bottom() - visible.bottom()), dock.bottom);
    living.edges.trailing = std::max(std::max(0.0, frame.right() - visible.right()), dock.trailing);
    if (m_isPrimary) {
        const DesktopSceneLayout layout = sceneLayout(style);
        if (layout.iconColumn)
            living.rects.append(*layout.iconColumn);
        if (layout.pillFrame)
            living.rects.append(*layout.pillFrame);
        if (m_context.widgets) {
            for (const DesktopWidget &widget : m_context.widgets->widgets()) {
                if (const auto frame = layout.widgetFrames.constFind(widget.id);
                    frame != layout.widgetFrames.cend())
                    living.rects.append(*frame);
            }
        }
    }
    return living;
}

QString DesktopWindowModel::displayKey(quint32 displayID)
{
    for (const QScreen *screen : QGuiApplication::screens()) {
        const std::optional<ScreenGeometry> geometry = ScreenGeometry::fromScreen(screen);
        if (!geometry || geometry->displayID != displayID)
            continue;
        const QString manufacturer = screen->manufacturer();
        const QString model = screen->model();
        const QString serial = screen->serialNumber();
        if (manufacturer.isEmpty() || model.isEmpty() || serial.isEmpty())
            break;
        // Written like the system's own display UUIDs, upper case without braces.
        const QString name = manufacturer + QLatin1Char('\n') + model + QLatin1Char('\n') + serial;
        return QUuid::createUuidV5(kDisplayKeyNamespace, name)
            .toString(QUuid::WithoutBraces)
            .toUpper();
    }
    return QString::number(displayID);
}

} // namespace brivel
