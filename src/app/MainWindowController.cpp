// SPDX-License-Identifier: MIT
#include "app/MainWindowController.h"

#include "app/MainWindowZoom.h"
#include "app/ScrollingWindowContent.h"
#include "desktop/layer/DesktopRevealController.h"
#include "ui/DockReservation.h"
#include "ui/VisibleFrameAboveDock.h"
#include "ui/WindowFrameAutosave.h"
#include "foundation/AppNotifications.h"
#include "foundation/ClampedWindowFrame.h"
#include "platform/screens/ScreenSource.h"

#include <QCoreApplication>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>
#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>
#include <cmath>
#include <utility>

namespace brivel {

const QString MainWindowController::frameKey = QStringLiteral("BrivelMainWindow");

MainWindowController::MainWindowController(Parts parts, QObject *parent)
    : QObject(parent)
    , m_reservation(*parts.reservation)
    , m_screens(*parts.screens)
    , m_isFirstWish(std::move(parts.isFirstWish))
    , m_reveal(parts.reveal)
    , m_showsFirstWish(m_isFirstWish && m_isFirstWish())
    , m_window(std::make_unique<QWidget>())
{
    Q_ASSERT(parts.content && parts.notifications);
    m_window->setWindowTitle(QStringLiteral("Brivel"));
    m_window->setMinimumSize(kMinimumContentWidth, kMinimumContentHeight);
    m_window->resize(kMinimumContentWidth, kMinimumContentHeight);
    auto *layout = new QVBoxLayout(m_window.get());
    layout->setContentsMargins(0, 0, 0, 0);
    m_scrolling = new ScrollingWindowContent(parts.content, m_window.get());
    layout->addWidget(m_scrolling);

    m_zoom = new MainWindowZoom(m_window.get());
    m_zoom->setArea([self = QPointer<MainWindowController>(this)]() -> std::optional<QRectF> {
        return self ? self->usableArea() : std::nullopt;
    });

    m_settleTimer = new QTimer(this);
    m_settleTimer->setInterval(kSettlingStep);
    connect(m_settleTimer, &QTimer::timeout, this, &MainWindowController::followSettlingContent);

    m_frameAutosave = std::make_unique<WindowFrameAutosave>(*m_window, *parts.defaults, frameKey);
    if (m_frameAutosave->restore()) {
        clampIntoArea();
    } else {
        fitToContent();
        centre();
        // The content reads its entries afresh when it is first shown and grows with them: the
        // first showing fits the window to what it shows.
        m_fitsWhenFirstShown = true;
        m_window->installEventFilter(this);
    }

    // After the user has moved or resized the window, and before its frame is written.
    connect(m_frameAutosave.get(), &WindowFrameAutosave::rested, this,
            &MainWindowController::clampIntoArea);
    connect(parts.notifications, &AppNotifications::signInRequested, this,
            &MainWindowController::show);
    connect(&m_screens, &ScreenSource::screensChanged, this, &MainWindowController::clampIntoArea);
    connect(&m_reservation, &DockReservation::insetsByDisplayChanged, this,
            &MainWindowController::clampIntoArea);
}

MainWindowController::~MainWindowController()
{
    // Writes a frame still due while the window is whole.
    m_frameAutosave.reset();
    m_window.reset();
}

void MainWindowController::show()
{
    // While the desktop is revealed the window manager keeps the window unmapped, and an
    // unmapped window is neither raised nor activated: the request would wait for a map that
    // never comes.
    if (m_reveal)
        m_reveal->leaveReveal();
    clampIntoArea();
    m_window->setWindowState(m_window->windowState() & ~Qt::WindowMinimized);
    const bool firstShowing = m_fitsWhenFirstShown && !m_window->isVisible();
    m_window->show();
    if (firstShowing) {
        // The entries the content reads at its showing come in over the next few turns of the
        // event loop (a control added to a shown layout shows itself later): the window follows
        // them for a moment.
        startSettling(true);
    }
    // Once more now that the window is framed: a window never shown has no decorations yet, and
    // a frame restored before its first showing may sit a border's width off.
    clampIntoArea();
    m_window->raise();
    m_window->activateWindow();
}

void MainWindowController::startSettling(bool centres)
{
    m_centresWhileSettling = centres;
    m_settledSizes.clear();
    fitWhileSettling();
    m_settling.start();
    m_settleTimer->start();
}

void MainWindowController::fitWhileSettling()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    m_settledHint = m_scrolling->content()->sizeHint();
    fitToContent();
    if (m_centresWhileSettling)
        centre();
    m_settledSizes.removeAll(m_window->size());
    m_settledSizes.append(m_window->size());
}

void MainWindowController::followSettlingContent()
{
    // Until the user resizes the window (to a size it was never given), or the content has had
    // its moment to settle. Nobody resizes a window in the first moment it shows: a size never
    // given then is the window system's own (a window manager under a compositor answers with a
    // size of its making), and the window is fitted again.
    const bool userResized = !m_settledSizes.contains(m_window->size())
                             && m_settling.elapsed() > kNoUserResizeYet.count();
    if (userResized || !m_window->isVisible() || m_settling.elapsed() > kSettlingTime.count()) {
        m_settleTimer->stop();
        return;
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    // A busy window manager may answer an earlier request after the latest, and leave the
    // window at that size: it is asked again.
    if (m_scrolling->content()->sizeHint() != m_settledHint
        || m_window->size() != m_settledSizes.last())
        fitWhileSettling();
}

bool MainWindowController::eventFilter(QObject *watched, QEvent *event)
{
    // Only the very first showing fits, whoever shows the window.
    if (watched == m_window.get() && event->type() == QEvent::Show) {
        m_fitsWhenFirstShown = false;
        m_window->removeEventFilter(this);
    }
    return QObject::eventFilter(watched, event);
}

std::optional<ScreenGeometry> MainWindowController::windowScreen() const
{
    const QList<ScreenSourceScreen> screens = m_screens.screens();
    if (screens.isEmpty())
        return std::nullopt;
    if (const std::optional<ScreenGeometry> own = ScreenGeometry::fromScreen(m_window->screen())) {
        for (const ScreenSourceScreen &screen : screens) {
            if (screen.geometry.displayID == own->displayID)
                return screen.geometry;
        }
    }
    return screens.first().geometry;
}

std::optional<QRectF> MainWindowController::usableArea() const
{
    const std::optional<ScreenGeometry> screen = windowScreen();
    if (!screen)
        return std::nullopt;
    return screen->insetBy(m_reservation.insets(screen->displayID)).visibleFrame;
}

void MainWindowController::fitToContent()
{
    const std::optional<QRectF> area = usableArea();
    if (!area)
        return;
    // The title bar; nothing until a window manager has framed the window.
    const int chrome = m_window->frameGeometry().height() - m_window->geometry().height();
    keepMinimumWithin(*area);
    // Fonts and style margins count only once polished; a window never shown is not yet.
    m_scrolling->content()->ensurePolished();
    const QSize fitting = m_scrolling->content()->sizeHint();
    const int width = std::min(int(area->width()), std::max(kMinimumContentWidth, fitting.width()));
    const int height = std::min(int(area->height()) - chrome,
                                std::max(kMinimumContentHeight, fitting.height()));
    m_window->resize(width, std::max(0, height));
    clampIntoArea();
}

void MainWindowController::clampIntoArea()
{
    if (m_isPlacing || m_window->isFullScreen())
        return;
    const std::optional<QRectF> area = usableArea();
    if (!area)
        return;
    const QScopedValueRollback placing(m_isPlacing, true);
    keepMinimumWithin(*area);
    const QRectF frame = m_window->frameGeometry();
    const QRectF target = clampedWindowFrame(frame, *area);
    if (target != frame)
        setWindowFrame(*m_window, target);
}

void MainWindowController::keepMinimumWithin(const QRectF &area)
{
    // On a small or scaled screen (1080p at 2x leaves 540 points, less the Dock's band) the
    // minimum would push the window past the area's edge: it gives way, and the content scrolls.
    const QSize chrome = m_window->frameGeometry().size() - m_window->geometry().size();
    m_window->setMinimumSize(
        std::max(0, std::min(kMinimumContentWidth, int(area.width()) - chrome.width())),
        std::max(0, std::min(kMinimumContentHeight, int(area.height()) - chrome.height())));
}

void MainWindowController::firstWishMayHaveChanged()
{
    const bool shows = m_isFirstWish && m_isFirstWish();
    if (std::exchange(m_showsFirstWish, shows) == shows || m_window->isFullScreen())
        return;
    if (!m_window->isVisible()) {
        fitToContent();
        return;
    }
    // The other view reads its entries as it comes in, as at the first showing: the window
    // follows it for a moment, where it stands.
    startSettling(false);
}

void MainWindowController::centre()
{
    const std::optional<QRectF> area = usableArea();
    if (!area)
        return;
    const QSizeF size = m_window->frameGeometry().size();
    // On whole points: a frame between two would be rounded outwards, one point larger.
    const QPointF topLeft = area->center() - QPointF(size.width() / 2, size.height() / 2);
    const QRectF centred(QPointF(std::round(topLeft.x()), std::round(topLeft.y())), size);
    setWindowFrame(*m_window, clampedWindowFrame(centred, *area));
}

} // namespace brivel
