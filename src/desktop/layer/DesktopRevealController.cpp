// SPDX-License-Identifier: MIT
#include "desktop/layer/DesktopRevealController.h"

#include "desktop/layer/ShowDesktopTriggers.h"
#include "desktop/layer/ShowDesktopPreference.h"
#include "foundation/Logging.h"

#include <QGuiApplication>
#include <QStyleHints>

namespace brivel {

DesktopRevealController::DesktopRevealController(
    const ShowDesktopPreferenceReading &preference, ShowDesktopChain &chain,
    std::function<std::chrono::milliseconds()> doubleClickInterval, std::function<Instant()> now)
    : m_preference(preference)
    , m_chain(chain)
    , m_doubleClickInterval(std::move(doubleClickInterval))
    , m_now(std::move(now))
{
    if (!m_doubleClickInterval) {
        m_doubleClickInterval = [] {
            return std::chrono::milliseconds(
                QGuiApplication::styleHints()->mouseDoubleClickInterval());
        };
    }
    if (!m_now)
        m_now = [] { return std::chrono::steady_clock::now(); };
}

void DesktopRevealController::click(const WallpaperClick &click)
{
    if (click.button != WallpaperClick::Button::Primary || click.clickCount != 1
        || click.hasModifiers || click.isDrag)
        return;
    const Instant t = m_now();
    // The second click of a double click arrives as its own single click once the first has
    // completed; without this the desktop would be revealed and at once brought back.
    if (m_lastToggle && t - *m_lastToggle < m_doubleClickInterval())
        return;
    if (m_preference.isStageManagerOn()) {
        qCInfo(lcDesktopLayer) << "Wallpaper click left to Stage Manager";
        return;
    }
    if (m_preference.isClickRevealOff())
        return;
    m_lastToggle = t;
    m_chain.showDesktop();
}

void DesktopRevealController::leaveReveal()
{
    m_chain.leaveReveal();
}

} // namespace brivel
