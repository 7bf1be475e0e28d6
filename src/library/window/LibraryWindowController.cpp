// SPDX-License-Identifier: MIT
#include "library/window/LibraryWindowController.h"

#include "dock/services/VisibleFrameAboveDock.h"
#include "foundation/ClampedWindowFrame.h"
#include "foundation/UserDefaults.h"
#include "library/LibraryBrowserModel.h"
#include "library/window/LibraryView.h"

#include <QEvent>

#include <algorithm>

namespace brivel {

const QString LibraryWindowController::frameKey = QStringLiteral("BrivelLibrary");

namespace {

// Moves are reported pixel by pixel while the user drags: the frame is written once they rest.
constexpr int kFrameSaveDelayMs = 400;

// The window's frame set from a frame rectangle (title bar and borders included).
void setWindowFrame(QWidget &window, const QRectF &frame)
{
    const QSize decoration = window.frameGeometry().size() - window.geometry().size();
    const QRect rounded = frame.toAlignedRect();
    window.resize(rounded.size() - decoration);
    window.move(rounded.topLeft());
}

} // namespace

LibraryWindowController::LibraryWindowController(Thumbnailing &thumbnailer, UserDefaults &defaults,
                                                 QObject *parent)
    : QObject(parent), m_defaults(defaults), m_thumbnails(thumbnailer)
{
    m_saveTimer.setSingleShot(true);
    m_saveTimer.setInterval(kFrameSaveDelayMs);
    connect(&m_saveTimer, &QTimer::timeout, this, &LibraryWindowController::saveFrame);
}

LibraryWindowController::~LibraryWindowController()
{
    if (m_saveTimer.isActive())
        saveFrame();
    if (m_window)
        m_window->removeEventFilter(this);
    // The view holds the model by reference: it goes first.
    m_window.reset();
}

void LibraryWindowController::setFeaturedRowFactory(LibraryGridView::FeaturedRowFactory factory)
{
    m_featuredRow = std::move(factory);
}

std::optional<QRectF> LibraryWindowController::screenArea(QWidget *window) const
{
    if (m_screenArea)
        return m_screenArea(window);
    return visibleFrameAboveDock(window->screen());
}

void LibraryWindowController::show(ArtLibraryKeeper &keeper, LibraryActions actions,
                                   LibraryReplacer &replacer, FeaturedWorlds *featured)
{
    if (!m_window) {
        m_model = std::make_unique<LibraryBrowserModel>(keeper);
        m_window = std::make_unique<LibraryView>(*m_model, m_thumbnails, std::move(actions),
                                                 replacer, featured, m_featuredRow);
        makeWindow(*m_window, screenArea(m_window.get()));
        if (const std::optional<QByteArray> frame = m_defaults.data(frameKey))
            m_window->restoreGeometry(*frame);
        if (const std::optional<QRectF> area = screenArea(m_window.get()))
            clampWindow(*m_window, *area);
        m_window->installEventFilter(this);
    }
    m_window->show();
    m_window->raise();
    m_window->activateWindow();
}

void LibraryWindowController::makeWindow(QWidget &window, const std::optional<QRectF> &area)
{
    window.resize(kContentWidth, kContentHeight);
    if (!area)
        return;
    // The window manager's title bar; nothing until a window manager has framed the window.
    const int titleBar = window.frameGeometry().height() - window.geometry().height();
    const int width = std::min(int(area->width()), kContentWidth);
    const int height = std::max(0, std::min(kContentHeight, int(area->height()) - titleBar));
    window.setMinimumSize(std::min(width, LibraryView::kMinimumWidth),
                          std::min(height, LibraryView::kMinimumHeight));
    window.resize(width, height);

    const QSizeF frame = window.frameGeometry().size();
    const QRectF centred(area->center() - QPointF(frame.width() / 2, frame.height() / 2), frame);
    setWindowFrame(window, clampedWindowFrame(centred, *area));
}

void LibraryWindowController::clampWindow(QWidget &window, const QRectF &area)
{
    const QRectF frame = window.frameGeometry();
    const QRectF clamped = clampedWindowFrame(frame, area);
    if (clamped != frame)
        setWindowFrame(window, clamped);
}

bool LibraryWindowController::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window.get()) {
        switch (event->type()) {
        case QEvent::Move:
        case QEvent::Resize:
            if (m_window->isVisible())
                m_saveTimer.start();
            break;
        case QEvent::Hide:
            saveFrame();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

void LibraryWindowController::saveFrame()
{
    m_saveTimer.stop();
    if (m_window)
        m_defaults.set(frameKey, m_window->saveGeometry());
}

} // namespace brivel
