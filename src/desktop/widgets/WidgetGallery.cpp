// SPDX-License-Identifier: MIT
#include "desktop/widgets/WidgetGallery.h"

#include "desktop/widgets/WidgetGalleryView.h"
#include "foundation/ClampedWindowFrame.h"
#include "foundation/Clock.h"
#include "ui/WindowFront.h"

#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace brivel {

namespace {

constexpr int kGalleryWidth = 560;
constexpr int kGalleryHeight = 520;

} // namespace

WidgetGallery::WidgetGallery(WidgetController &controller, VisibleFrame visibleFrame,
                             const Clock &clock)
    : m_controller(controller)
    , m_visibleFrame(std::move(visibleFrame))
    , m_clock(clock)
{
}

WidgetGallery::~WidgetGallery() = default;

void WidgetGallery::showGallery()
{
    if (!m_window) {
        m_window = std::make_unique<QWidget>(nullptr, Qt::Window | Qt::WindowTitleHint
                                                          | Qt::WindowCloseButtonHint);
        m_window->setWindowTitle(QStringLiteral("Add Widget"));
        auto *layout = new QVBoxLayout(m_window.get());
        layout->setContentsMargins(0, 0, 0, 0);
        QPointer<QWidget> window(m_window.get());
        m_view = new WidgetGalleryView(m_controller, m_clock.now(), [window] {
            if (window)
                window->close();
        });
        layout->addWidget(m_view);
        m_window->resize(kGalleryWidth, kGalleryHeight);
        placeWindow();
        m_window->show();
        // Shown, the window has its frame: fitted again with the real title bar.
        placeWindow();
    }
    WindowFront::bringToFront(*m_window);
}

void WidgetGallery::placeWindow()
{
    const std::optional<QRect> visible = m_visibleFrame ? m_visibleFrame() : std::nullopt;
    if (!visible)
        return;
    // The title bar is known only once the window manager framed the window; until then it
    // counts as nothing and the frame check below keeps the window inside.
    const int titleBar = std::max(0, m_window->frameGeometry().height() - m_window->height());
    const int width = std::min(visible->width(), kGalleryWidth);
    const int height = std::min(std::max(visible->height() - titleBar, 0), kGalleryHeight);
    m_window->setMinimumSize(std::min(width, 420), std::min(height, 280));
    m_window->resize(width, height);
    QRect frame(0, 0, width, height + titleBar);
    frame.moveCenter(visible->center());
    const QRect clamped = clampedWindowFrame(QRectF(frame), QRectF(*visible)).toRect();
    m_window->move(clamped.topLeft());
}

} // namespace brivel
