// SPDX-License-Identifier: MIT
#include "onboarding/launch/WelcomeWindow.h"

#include "ui/VisibleFrameAboveDock.h"
#include "foundation/AppNotifications.h"
#include "foundation/ClampedWindowFrame.h"
#include "onboarding/launch/LaunchSetup.h"
#include "onboarding/launch/WelcomeView.h"

#include <QVBoxLayout>
#include <QWidget>

#include <algorithm>

namespace brivel {

WelcomeWindow::WelcomeWindow(AppNotifications *notifications, WelcomeView::NextStep next,
                             QObject *parent)
    : QObject(parent)
    , m_notifications(notifications)
    , m_next(next)
{
}

WelcomeWindow::~WelcomeWindow()
{
    delete m_window;
}

void WelcomeWindow::show(LaunchSetup *setup, std::function<void()> completion)
{
    delete m_window;
    auto *window = new QWidget(nullptr, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window->setWindowTitle(QStringLiteral("Welcome"));
    window->setAttribute(Qt::WA_DeleteOnClose, false);

    // Weakly held: the window may have been taken down (or this object gone) by the time a button
    // is pressed.
    QPointer<WelcomeWindow> self(this);
    const WelcomeView::NextStep next = m_next;
    auto *view = new WelcomeView(
        [self, setup, next, completion = std::move(completion)](
            bool openAtLogin, bool desktopShortcut, bool takesNextStep) {
            setup->applyWelcomeChoices(openAtLogin, desktopShortcut);
            AppNotifications *notifications = nullptr;
            if (self) {
                notifications = self->m_notifications;
                if (QWidget *open = self->m_window) {
                    self->m_window = nullptr;
                    open->close();
                    open->deleteLater();
                }
            }
            if (completion)
                completion();
            if (!takesNextStep || !notifications)
                return;
            if (next == WelcomeView::NextStep::SignIn)
                notifications->postSignInRequested();
            else
                notifications->postModelKeysRequested();
        },
        next, window);
    auto *layout = new QVBoxLayout(window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(view);

    // The view's width is fixed; its wrapped texts decide the height at that width.
    const int fittingWidth = std::max(view->sizeHint().width(), view->minimumWidth());
    const int fittingHeight = view->hasHeightForWidth() ? view->heightForWidth(fittingWidth)
                                                        : view->sizeHint().height();
    int width = std::max(fittingWidth, 0);
    int height = std::max(fittingHeight, 0);
    const std::optional<QRectF> visible = visibleFrameAboveDock(window->screen());
    // Before the window is first mapped its frame is not known and this reads 0.
    const int titleBar = std::max(0,
                                  window->frameGeometry().height() - window->geometry().height());
    if (visible) {
        width = std::min(width, int(visible->width()));
        height = std::min(std::max(int(visible->height()) - titleBar, 0), height);
    }
    window->setFixedSize(width, height);
    if (visible) {
        QRectF frame(0, 0, width, height + titleBar);
        frame.moveCenter(visible->center());
        const QRectF placed = clampedWindowFrame(frame, *visible);
        if (placed.toRect().topLeft() != window->pos())
            window->move(placed.toRect().topLeft());
    }
    m_window = window;
    window->show();
    window->raise();
    window->activateWindow();
}

} // namespace brivel
