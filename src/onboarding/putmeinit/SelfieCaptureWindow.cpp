// SPDX-License-Identifier: MIT
#include "onboarding/putmeinit/SelfieCaptureWindow.h"

#include "ui/VisibleFrameAboveDock.h"
#include "foundation/ClampedWindowFrame.h"
#include "onboarding/putmeinit/SelfieCaptureFlow.h"
#include "onboarding/putmeinit/SelfieCaptureView.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QVBoxLayout>

#include <algorithm>

namespace brivel {

SelfieCaptureWindow::SelfieCaptureWindow(SelfieCaptureFlow *flow, std::function<void()> onClosed)
    : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                           | Qt::WindowMinimizeButtonHint | Qt::CustomizeWindowHint)
    , m_flow(flow)
    , m_onClosed(std::move(onClosed))
{
    setWindowTitle(QStringLiteral("Zir Oz Ar Ur"));
    setAttribute(Qt::WA_DeleteOnClose);
    flow->setParent(this);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    const QPointer<SelfieCaptureWindow> self = this;
    m_view = new SelfieCaptureView(
        *flow,
        [self] {
            if (self)
                self->fitWindow(true);
        },
        this);
    layout->addWidget(m_view);
    resize(contentWidth, contentHeight);
    fitWindow(false);
}

SelfieCaptureWindow::~SelfieCaptureWindow() = default;

SelfieCaptureWindowing::Factory SelfieCaptureWindow::factory()
{
    return [](SelfieCaptureFlow *flow, std::function<void()> onClosed) -> SelfieCaptureWindowing * {
        return new SelfieCaptureWindow(flow, std::move(onClosed));
    };
}

void SelfieCaptureWindow::present()
{
    show();
    raise();
    activateWindow();
}

void SelfieCaptureWindow::closeWindow()
{
    close();
}

void SelfieCaptureWindow::closeEvent(QCloseEvent *event)
{
    QWidget::closeEvent(event);
    if (m_closed)
        return;
    m_closed = true;
    if (m_onClosed)
        m_onClosed();
}

int SelfieCaptureWindow::fittingHeight() const
{
    // The page laid out at the window's fixed measuring width.
    return m_view->hasHeightForWidth() ? m_view->heightForWidth(contentWidth)
                                       : m_view->sizeHint().height();
}

void SelfieCaptureWindow::fitWindow(bool relayout, std::optional<QRectF> visibleFrame)
{
    const int fitting = fittingHeight();
    const auto frameExtra = [this] {
        return QSize(frameGeometry().width() - width(), frameGeometry().height() - height());
    };
    if (!visibleFrame)
        visibleFrame = visibleFrameAboveDock(screen());

    if (relayout) {
        const QPoint topLeft = frameGeometry().topLeft();
        setFixedSize(std::max(width(), int(minimumContentWidth)), fitting);
        move(topLeft);
        if (!visibleFrame)
            return;
    } else {
        if (!visibleFrame)
            return;
        const QRectF visible = *visibleFrame;
        const int titleBar = frameExtra().height();
        const int width = std::max(contentWidth, int(minimumContentWidth));
        const int height = std::min(std::max(int(visible.height()) - titleBar, 0),
                                    std::max(fitting, int(contentHeight)));
        setFixedSize(std::min(int(visible.width()), width), height);
        const QSize frame = size() + frameExtra();
        move(int(visible.center().x() - frame.width() / 2.0),
             int(visible.center().y() - frame.height() / 2.0));
    }
    const QRectF frame = frameGeometry();
    const QRectF clamped = clampedWindowFrame(frame, *visibleFrame);
    if (clamped != frame) {
        const QSize extra = frameExtra();
        setFixedSize(int(clamped.width()) - extra.width(), int(clamped.height()) - extra.height());
        move(clamped.topLeft().toPoint());
    }
}

} // namespace brivel
