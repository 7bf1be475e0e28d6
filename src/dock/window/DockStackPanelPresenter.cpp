// SPDX-License-Identifier: MIT
#include "dock/window/DockStackPanelPresenter.h"

#include "dock/view/DockIconProvider.h"
#include "dock/view/DockStackView.h"
#include "dock/view/DockStackController.h"
#include "ui/DockPanel.h"
#include "platform/files/LocalPath.h"
#include "platform/input/GlobalMouseMonitor.h"
#include "platform/x11/X11FloatingPanel.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cmath>

namespace brivel {

namespace {

// The stack view drawn at the panel's size; a click on an item or the button reports its URL.
class StackPanelCanvasWidget final : public QWidget
{
public:
    StackPanelCanvasWidget(DockStackView view, std::function<void(const QUrl &)> open,
                           QWidget *parent)
        : QWidget(parent)
        , m_view(std::move(view))
        , m_open(std::move(open))
    {
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        m_view.paint(painter);
    }

    void mousePressEvent(QMouseEvent *event) override
    {
        // The panel never activates the app, so this first press already acts.
        if (event->button() != Qt::LeftButton)
            return;
        if (std::optional<QUrl> url = m_view.urlAt(event->position()); url && m_open)
            m_open(*url);
    }

private:
    DockStackView m_view;
    std::function<void(const QUrl &)> m_open;
};

QList<QRectF> stackScreenFrames()
{
    QList<QRectF> frames;
    for (const QScreen *screen : QGuiApplication::screens())
        frames.append(QRectF(screen->geometry()));
    return frames;
}

} // namespace

DockStackPanelPresenter::DockStackPanelPresenter(std::function<const DesktopStyle &()> style,
                                                 DockIconProvider &icons, GlobalMouseMonitor *mouse,
                                                 QObject *parent)
    : QObject(parent)
    , m_style(std::move(style))
    , m_icons(icons)
    , m_mouse(mouse)
{
}

DockStackPanelPresenter::~DockStackPanelPresenter()
{
    hide();
}

void DockStackPanelPresenter::show(const DockStackRequest &request)
{
    hide();
    m_shownStyle = m_style();
    m_request = request;

    DockStackView view;
    view.folder = request.folder;
    view.items = request.items;
    view.metrics = request.metrics;
    view.desktopStyle = &m_shownStyle;
    view.icon = [icons = &m_icons](const DockStackItem &item) {
        return icons->iconForPath(LocalPath::fromUrl(item.url));
    };
    for (auto it = request.thumbnails.cbegin(); it != request.thumbnails.cend(); ++it)
        view.thumbnails.insert(it.key(), PaintedImage(it.value()));
    const QSizeF size = view.layout().size;
    // Without a compositor the clear margin and corners would show black: the panel then
    // keeps to the backdrop's shape.
    const QRegion backdrop = view.backdropRegion();
    const QRegion shape = X11FloatingPanel::lacksCompositor() ? backdrop : QRegion();

    m_panel = new DockPanel;
    m_panel->setLevel(DockWindowLevel::Dock);
    // Opening goes through a queued call: the handler closes the stack, which deletes the
    // widget whose press handler is still running.
    auto *canvas = new StackPanelCanvasWidget(
        std::move(view),
        [this](const QUrl &url) {
            QMetaObject::invokeMethod(
                this,
                [this, url] {
                    if (onOpen)
                        onOpen(url);
                },
                Qt::QueuedConnection);
        },
        m_panel);
    const QSize pixels(int(std::ceil(size.width())), int(std::ceil(size.height())));
    canvas->resize(pixels);
    m_panel->setShape(shape);
    // A compositing manager that stops while the stack is open leaves its panel opaque.
    DockPanel *panel = m_panel;
    connect(panel, &DockPanel::compositingChanged, panel, [panel, backdrop](bool composited) {
        if (!composited)
            panel->setShape(backdrop);
    });
    const QRectF frame = DockStackController::panelFrame(size, request.anchor, request.orientation,
                                                         0.1 * request.metrics.tileSize,
                                                         stackScreenFrames());
    m_panel->setGeometry(
        QRect(QPoint(int(std::lround(frame.x())), int(std::lround(frame.y()))), pixels));
    m_panel->show();
    qApp->installEventFilter(this);
    if (m_mouse) {
        m_mouseConnection = connect(m_mouse, &GlobalMouseMonitor::pressed, this,
                                    &DockStackPanelPresenter::screenPressed);
        m_mouse->start();
    }
}

void DockStackPanelPresenter::hide()
{
    if (qApp)
        qApp->removeEventFilter(this);
    if (m_mouseConnection) {
        disconnect(m_mouseConnection);
        m_mouse->stop();
    }
    if (m_panel) {
        m_panel->hide();
        delete m_panel.data();
    }
}

bool DockStackPanelPresenter::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::MouseButtonPress || !watched->isWidgetType())
        return false;
    // A press travels up from the widget under the pointer; only its window matters. Presses
    // in the stack and in the Dock's own panels (the Dock, the minimized-windows fan) leave
    // the stack open: the Dock decides for itself what a click on a tile does.
    const QWidget *window = static_cast<QWidget *>(watched)->window();
    if (window == m_panel || qobject_cast<const DockPanel *>(window))
        return false;
    reportOutside();
    return false; // the press still reaches its window
}

void DockStackPanelPresenter::screenPressed(const QPoint &globalPosition)
{
    // The monitor sees every press on the screen, ours too. Over the stack or the Dock's panels
    // it leaves the stack open, as the app-wide filter does; our other windows are outside.
    if (!DockPanel::isShownAt(globalPosition))
        reportOutside();
}

void DockStackPanelPresenter::reportOutside()
{
    // One press reaches the filter once for each widget it travels up through, and may reach
    // the global monitor as well: one report for them all.
    if (m_outsidePending)
        return;
    m_outsidePending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_outsidePending = false;
            if (onClickOutside)
                onClickOutside();
        },
        Qt::QueuedConnection);
}

} // namespace brivel
