// SPDX-License-Identifier: MIT
#include "library/window/LibraryReplacePanel.h"

#include "dock/view/DockHostingView.h"
#include "ui/DockPanel.h"
#include "foundation/DrawnShape.h"
#include "foundation/OneShotEvent.h"
#include "library/window/LibraryReplacePlacement.h"
#include "library/window/LibraryReplaceView.h"
#include "platform/x11/X11FloatingPanel.h"

#include <QApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

namespace brivel {

struct LibraryReplacePanel::Waiting
{
    OneShotEvent answered;
    LibraryReplaceDecision decision;
};

namespace {

// The Dock panel shown on `screen`: the one that hosts the Dock itself, not a stack's or the
// minimized windows' fan.
QWindow *replaceDockWindowOn(const QScreen *screen)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows) {
        auto *dock = qobject_cast<DockPanel *>(window);
        if (dock != nullptr && dock->isVisible() && dock->screen() == screen
            && dock->findChild<DockHostingView *>(QString(), Qt::FindDirectChildrenOnly) != nullptr)
            return dock->windowHandle();
    }
    return nullptr;
}

} // namespace

LibraryReplacePanel::LibraryReplacePanel(QObject *parent)
    : QObject(parent)
{
}

LibraryReplacePanel::~LibraryReplacePanel()
{
    // A panel destroyed at quit must not leave its caller suspended for ever.
    finish(LibraryReplaceDecision::cancel());
}

QCoro::Task<LibraryReplaceDecision> LibraryReplacePanel::confirm(LibraryReplaceRequest request)
{
    // The question open before is answered first, so only one panel is ever on screen.
    finish(LibraryReplaceDecision::cancel());
    const auto waiting = std::make_shared<Waiting>();
    m_waiting = waiting;
    showPanel(request);
    co_await waiting->answered;
    // `this` may be gone by now: only the shared answer is read.
    co_return waiting->decision;
}

void LibraryReplacePanel::finish(LibraryReplaceDecision decision)
{
    if (m_panel != nullptr) {
        m_panel->hide();
        m_panel->deleteLater();
        m_panel.clear();
    }
    if (m_waiting == nullptr)
        return;
    // Taken out first: the resumed caller may ask again at once.
    const std::shared_ptr<Waiting> waiting = std::exchange(m_waiting, nullptr);
    waiting->decision = decision;
    waiting->answered.fire();
}

void LibraryReplacePanel::showPanel(const LibraryReplaceRequest &request)
{
    QPointer<LibraryReplacePanel> self(this);
    auto *panel = new LibraryReplaceView(request, [self](LibraryReplaceDecision decision) {
        // An answer given after the asker is gone reaches nobody.
        if (self != nullptr)
            self->finish(decision);
    });
    panel->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    panel->setAttribute(Qt::WA_TranslucentBackground);
    panel->setAttribute(Qt::WA_QuitOnClose, false);
    // Named by its question, not by the app, so window lists tell it from the main window.
    panel->setWindowTitle(request.title.isEmpty() ? QStringLiteral("Replace") : request.title);
    panel->adjustSize();

    const QScreen *screen = QGuiApplication::screenAt(request.anchor.center().toPoint());
    if (screen == nullptr)
        screen = QGuiApplication::primaryScreen();
    const QRectF visible = screen != nullptr ? QRectF(screen->availableGeometry())
                                             : QRectF(QPointF(0, 0), QSizeF(panel->size()));
    panel->move(LibraryReplacePlacement::panelOrigin(QSizeF(panel->size()), request.anchor, visible)
                    .toPoint());
    m_panel = panel;
    panel->winId();
    if (QWindow *window = panel->windowHandle()) {
        // Kept with the Dock it stands over, so the window manager never puts the Dock on top.
        if (QWindow *dock = replaceDockWindowOn(screen))
            window->setTransientParent(dock);
        X11FloatingPanel::keepOnAllDesktopsOutOfTaskbar(*window);
    }
    // Without a compositor the translucent corners would show black: cut them off instead.
    if (X11FloatingPanel::lacksCompositor()) {
        panel->setMask(DrawnShape::ofRoundedRect(panel->rect(), LibraryReplaceView::kCornerRadius));
    }
    panel->show();
    panel->raise();
    panel->activateWindow();
}

} // namespace brivel
