// SPDX-License-Identifier: MIT
#include "desktop/layer/DesktopSceneView.h"

#include "app/takeover/FinderDesktopController.h"
#include "desktop/items/DesktopItemStore.h"
#include "desktop/items/DesktopSelection.h"
#include "desktop/layer/DesktopAppearance.h"
#include "desktop/layer/DesktopWindowModel.h"
#include "desktop/widgets/WidgetController.h"
#include "dock/model/DockReservation.h"
#include "foundation/TaskHandle.h"
#include "living/AmbientActivityMonitor.h"
#include "living/AmbientEffectView.h"
#include "living/LivingOfferChip.h"
#include "living/LivingWorldsController.h"
#include "wish/WishBarLauncher.h"
#include "wish/WishPillSettings.h"
#include "wish/WishPillView.h"

#include <QPainter>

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

DesktopSceneView::DesktopSceneView(DesktopWindowModel &model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
    , m_style(model.fittedStyle(currentStyleOf(model)))
{
    setObjectName(QStringLiteral("desktopScene"));
    setMouseTracking(true);
    const DesktopLayerContext &context = model.context();
    const bool active = context.ambientActivity && context.ambientActivity->isActive();
    m_ambient = new AmbientEffectView(m_style.ambient, active, this);
    if (context.ambientActivity)
        connect(context.ambientActivity, &AmbientActivityMonitor::activeChanged, m_ambient,
                &AmbientEffectView::setActive);

    // Anything the layout depends on lays the scene out again; the scene keeps nothing itself.
    connect(&model, &DesktopWindowModel::isPrimaryChanged, this, &DesktopSceneView::refresh);
    connect(&model, &DesktopWindowModel::geometryChanged, this, &DesktopSceneView::refresh);
    if (context.store)
        connect(context.store, &DesktopItemStore::itemsChanged, this, &DesktopSceneView::refresh);
    if (context.finder)
        connect(context.finder, &FinderDesktopController::finderDrawsIconsChanged, this,
                &DesktopSceneView::refresh);
    if (context.widgets)
        connect(context.widgets, &WidgetController::widgetsChanged, this,
                &DesktopSceneView::refresh);
    if (context.pill)
        connect(context.pill, &WishPillSettings::modeChanged, this, &DesktopSceneView::refresh);
    if (context.dockReservation)
        connect(context.dockReservation, &DockReservation::insetsByDisplayChanged, this,
                &DesktopSceneView::refresh);
    if (context.appearance)
        connect(context.appearance, &DesktopAppearance::styleChanged, this,
                &DesktopSceneView::refresh);
    if (context.living)
        connect(context.living, &LivingWorldsController::offerChanged, this,
                &DesktopSceneView::refresh);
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
    m_style = m_model.fittedStyle(currentStyleOf(m_model));
    m_ambient->setAmbient(m_style.ambient);
    if (m_builtForPrimary != m_model.isPrimary()) {
        rebuildLayers();
        return;
    }
    if (m_marquee)
        static_cast<SceneMarquee *>(m_marquee)->setStyle(m_style);
    placePill();
}

void DesktopSceneView::rebuildLayers()
{
    delete m_background;
    delete m_group; // with the marquee
    m_group = nullptr;
    m_marquee = nullptr;
    m_builtForPrimary = m_model.isPrimary();

    m_background = new QWidget(this);
    if (m_builtForPrimary) {
        // The host the background view (clicks, marquee, the desktop menu) comes to fill.
        m_background->setObjectName(QStringLiteral("desktopBackground"));
        m_group = new QWidget(this);
        m_group->setObjectName(QStringLiteral("desktopGroup"));
        m_group->setMouseTracking(true);
        if (m_model.context().selection)
            m_marquee = new SceneMarquee(*m_model.context().selection, m_style, m_group);
    } else {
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
    placePill();
}

void DesktopSceneView::placePill()
{
    const DesktopLayerContext &context = m_model.context();
    const std::optional<QRectF> frame
        = m_group ? m_model.sceneLayout(m_style).pillFrame : std::nullopt;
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
    const QSizeF size(std::max(frame->width(), hint.width()), std::max(frame->height(), hint.height()));
    QRectF geometry(QPointF(), size);
    geometry.moveCenter(frame->center());
    m_pill->setGeometry(geometry.toAlignedRect());
    if (m_offerChip)
        m_offerChip->raise();
}

void DesktopSceneView::placeOfferChip(const std::optional<QRectF> &pillFrame)
{
    LivingWorldsController *living = m_model.context().living;
    const std::optional<LivingOffer> offer
        = pillFrame && living ? living->offer() : std::nullopt;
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
    m_ambient->setGeometry(rect());
    m_background->setGeometry(rect());
    if (m_group)
        m_group->setGeometry(rect());
    if (m_marquee)
        m_marquee->setGeometry(rect());
}

} // namespace brivel
