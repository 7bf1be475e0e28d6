// SPDX-License-Identifier: MIT
#include "dock/window/DockAutoHide.h"

#include "dock/model/DockPresentation.h"
#include "dock/model/WindowListOcclusion.h"
#include "foundation/Error.h"
#include "foundation/Sleeper.h"
#include "platform/windowlist/WindowListSource.h"

#include <QPointer>

#include <algorithm>

namespace brivel {

DockAutoHide::DockAutoHide(DockPresentation &presentation, WindowListSource &windowList,
                           Sleeper &sleeper, Window &window, QObject *parent)
    : QObject(parent)
    , m_presentation(presentation)
    , m_windowList(windowList)
    , m_sleeper(sleeper)
    , m_window(window)
{
}

DockAutoHide::~DockAutoHide()
{
    // Wakes every sleeping timer now, while the references it would touch are still valid; each
    // sees its cancellation and ends.
    cancelAll();
}

void DockAutoHide::setMode(DockVisibilityMode mode)
{
    setMode(mode, false);
}

void DockAutoHide::setMode(DockVisibilityMode mode, bool animated)
{
    // A change still waiting to switch counts as the newest wish: changing back to the current
    // mode within the wait must stop it, or the Dock would end in the mode the user left.
    if (mode == m_mode && !m_modeChangePending)
        return;
    if (!animated || !m_window.hasPanel()) {
        m_modeTimer.cancel();
        m_modeChangePending = false;
        if (!m_presentation.slides())
            m_presentation.setSlides(true);
        switchMode(mode);
        return;
    }
    m_modeTimer.cancel();
    m_modeTimer = CancelToken();
    m_presentation.setSlides(false);
    m_presentation.setShown(false);
    m_modeChangePending = true;
    runModeChange(mode, m_modeTimer);
}

QCoro::Task<> DockAutoHide::runModeChange(DockVisibilityMode mode, CancelToken token)
{
    QPointer<DockAutoHide> self = this;
    try {
        co_await m_sleeper.sleep(modeStepDelay, token);
    } catch (const Error &) {
        co_return; // replaced by a newer change, or the Dock went off
    }
    if (!self || token.isCancelled())
        co_return;
    m_modeChangePending = false;
    switchMode(mode);
    refreshOcclusion();
    try {
        co_await m_sleeper.sleep(modeStepDelay, token);
    } catch (const Error &) {
        co_return;
    }
    if (!self || token.isCancelled())
        co_return;
    m_presentation.setSlides(true);
}

void DockAutoHide::switchMode(DockVisibilityMode mode)
{
    // Laid out also when the mode came back to the current one: the layout shows the Dock again.
    m_mode = mode;
    m_window.layout();
}

void DockAutoHide::setAlwaysShown(bool alwaysShown)
{
    m_visibility.isAlwaysShown = alwaysShown;
}

void DockAutoHide::applyVisibility()
{
    if (!m_window.hasPanel())
        return;
    m_orderOutTimer.cancel();
    if (!m_visibility.showsDock()) {
        m_presentation.setShown(false);
        // The view slides or fades out first; the panel goes once that had time to finish.
        startTimer(m_orderOutTimer, orderOutDelay, &DockAutoHide::onOrderOutTimer);
        return;
    }
    if (!m_window.isPanelVisible()) {
        m_window.orderPanelIn();
        // Showing the panel lets the view report its shelf, whose occlusion test may already
        // have hidden the Dock again: that later decision stands.
        if (!m_visibility.showsDock())
            return;
    }
    m_window.dockWillShow();
    m_presentation.setShown(true);
}

void DockAutoHide::refreshOcclusion()
{
    if (!m_window.hasPanel())
        return;
    const std::optional<QRectF> band = m_window.dockBandRect();
    if (!band)
        return;
    // The list and the band share Qt's global coordinates; the source leaves our own windows out.
    const QList<QVariantMap> windows = m_windowList.read().windows;
    m_visibility.isDesktopClear = std::none_of(
        windows.cbegin(), windows.cend(),
        [&](const QVariantMap &entry) { return WindowListOcclusion::covers(entry, *band); });
    applyVisibility();
}

void DockAutoHide::pointerEnteredEdge()
{
    scheduleReveal();
}

void DockAutoHide::pointerExitedEdge()
{
    m_revealTimer.cancel();
    scheduleHide();
}

void DockAutoHide::dragEnteredEdge()
{
    m_hideTimer.cancel();
    m_visibility.isRevealedFromEdge = true;
    applyVisibility();
}

void DockAutoHide::setPointerInside(bool inside)
{
    if (!inside) {
        scheduleHide();
        return;
    }
    m_hideTimer.cancel();
    m_visibility.isPointerOverDock = true;
    applyVisibility();
}

void DockAutoHide::setInUse(const QString &reason, bool active)
{
    if (active)
        m_inUse.insert(reason);
    else
        m_inUse.remove(reason);
    m_visibility.isInUse = !m_inUse.isEmpty();
    if (active)
        applyVisibility();
    else
        scheduleHide();
}

void DockAutoHide::scheduleSettle()
{
    startTimer(m_settleTimer, settleDelay, &DockAutoHide::refreshOcclusion);
}

void DockAutoHide::scheduleHide()
{
    startTimer(m_hideTimer, hideDelay, &DockAutoHide::onHideTimer);
}

void DockAutoHide::scheduleReveal()
{
    startTimer(m_revealTimer, revealDelay, &DockAutoHide::onRevealTimer);
}

void DockAutoHide::cancelAll()
{
    m_revealTimer.cancel();
    m_hideTimer.cancel();
    m_settleTimer.cancel();
    m_orderOutTimer.cancel();
    m_modeTimer.cancel();
    m_modeChangePending = false;
}

QRectF DockAutoHide::edgeZoneRect(DockOrientation orientation, const QRectF &band)
{
    switch (orientation) {
    case DockOrientation::Bottom:
        return QRectF(band.left(), band.bottom() - edgeZoneDepth, band.width(), edgeZoneDepth);
    case DockOrientation::Left:
        return QRectF(band.left(), band.top(), edgeZoneDepth, band.height());
    case DockOrientation::Right:
        return QRectF(band.right() - edgeZoneDepth, band.top(), edgeZoneDepth, band.height());
    }
    return {};
}

void DockAutoHide::startTimer(CancelToken &slot, std::chrono::milliseconds delay,
                              void (DockAutoHide::*then)())
{
    slot.cancel();
    slot = CancelToken();
    runTimer(delay, slot, then);
}

QCoro::Task<> DockAutoHide::runTimer(std::chrono::milliseconds delay, CancelToken token,
                                     void (DockAutoHide::*then)())
{
    QPointer<DockAutoHide> self = this;
    try {
        co_await m_sleeper.sleep(delay, token);
    } catch (const Error &) {
        co_return; // cancelled: restarted, or the Dock went off
    }
    if (!self || token.isCancelled())
        co_return;
    (this->*then)();
}

void DockAutoHide::onRevealTimer()
{
    m_hideTimer.cancel();
    m_visibility.isRevealedFromEdge = true;
    applyVisibility();
}

void DockAutoHide::onHideTimer()
{
    // The pointer may have come back over the band while the timer ran: then the flags stay.
    const std::optional<QRectF> band = m_window.dockBandRect();
    const bool pointerOnBand = m_visibility.showsDock() && band
                               && band->contains(m_window.pointerLocation());
    if (!pointerOnBand) {
        m_visibility.isPointerOverDock = false;
        m_visibility.isRevealedFromEdge = false;
    }
    refreshOcclusion();
}

void DockAutoHide::onOrderOutTimer()
{
    if (!m_visibility.showsDock())
        m_window.orderPanelOut();
}

} // namespace brivel
