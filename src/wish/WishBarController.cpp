// SPDX-License-Identifier: MIT
#include "wish/WishBarController.h"

#include "shortcuts/GlobalHotKey.h"
#include "foundation/HotKeyShortcut.h"
#include "ui/DockReservation.h"
#include "platform/screens/ScreenGeometry.h"
#include "wish/WishBarModel.h"
#include "wish/WishBarPanel.h"
#include "wish/WishBarView.h"
#include "wish/WishSession.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>

namespace brivel {

WishBarController::WishBarController(WishSession &session, GlobalHotKey *hotKey,
                                     DockReservation &reservation, const Clock &clock, QMenu *menu,
                                     QObject *parent)
    : QObject(parent)
    , m_session(session)
    , m_hotKey(hotKey)
    , m_reservation(reservation)
    , m_model(std::make_unique<WishBarModel>(session))
    , m_panel(std::make_unique<WishBarPanel>())
{
    QPointer<WishBarModel> model = m_model.get();
    WishBarView::Options options;
    options.extraMenu = menu;
    options.onSubmit = [model] {
        if (model)
            model->submit();
    };
    m_view = new WishBarView(*m_model, hotKey, clock, std::move(options));
    // Light text on the panel's dark fill, whatever the desktop's colour scheme.
    QPalette palette = m_view->palette();
    palette.setColor(QPalette::WindowText, QColor(245, 245, 247));
    palette.setColor(QPalette::Text, QColor(245, 245, 247));
    palette.setColor(QPalette::PlaceholderText, QColor(245, 245, 247, 110));
    m_view->setPalette(palette);
    m_panel->setContent(m_view);
    installHooks();
}

WishBarController::~WishBarController() = default;

void WishBarController::installHooks()
{
    QPointer<WishBarController> self = this;
    QPointer<WishBarModel> model = m_model.get();
    QPointer<GlobalHotKey> hotKey = m_hotKey;
    m_panel->onCancel = [self] {
        if (self)
            self->hide();
    };
    m_panel->onResignKey = m_panel->onCancel;
    m_panel->onRecall = [model](bool up) {
        if (model)
            model->recall(up);
    };
    m_panel->onUndo = [model] {
        if (model)
            model->undoLastChange();
    };
    m_panel->isRecordingShortcut = [hotKey] { return hotKey && hotKey->isRecording(); };
    m_panel->onRecordShortcut = [hotKey](const QKeyEvent &event) {
        if (!hotKey)
            return;
        if (const std::optional<HotKeyShortcut> shortcut = HotKeyShortcut::fromEvent(event))
            hotKey->setShortcut(*shortcut);
        else
            QApplication::beep(); // not a shortcut (no ⌘, ⌥ or ⌃); recording goes on
    };
    m_panel->onCancelRecording = [hotKey] {
        if (hotKey)
            hotKey->cancelRecording();
    };
}

void WishBarController::place()
{
    const std::optional<ScreenGeometry> screen = ScreenGeometry::fromScreen(
        QGuiApplication::primaryScreen());
    if (!screen)
        return; // no screen: the panel keeps its last frame
    m_panel->setGeometry(WishBarPanel::placement(*screen, m_reservation.insets(screen->displayID)));
}

void WishBarController::show(quint32 xTimestamp)
{
    place();
    m_session.dismiss();
    m_model->forgetRecall();
    m_panel->present(xTimestamp);
    m_model->setFocusRequest(m_model->focusRequest() + 1);
}

void WishBarController::hide()
{
    if (!m_panel->isVisible())
        return;
    if (m_hotKey)
        m_hotKey->cancelRecording();
    m_panel->hide();
}

void WishBarController::toggle(quint32 xTimestamp)
{
    if (isVisible())
        hide();
    else
        show(xTimestamp);
}

bool WishBarController::isVisible() const
{
    return m_panel->isVisible();
}

} // namespace brivel
