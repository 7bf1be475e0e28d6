// SPDX-License-Identifier: MIT
#include "desktop/layer/ShowDesktopTriggers.h"

#include "foundation/Logging.h"
#include "platform/hostdesktop/SystemHostSettings.h"
#include "platform/showdesktop/ShowDesktopWays.h"
#include "platform/x11/X11ShowDesktop.h"
#include "platform/json/VariantKinds.h"

#include <QCoreApplication>
#include <QPointer>
#include <QVariantList>

#include <algorithm>

namespace brivel {

ShowDesktopChain::ShowDesktopChain(std::vector<std::unique_ptr<ShowDesktopTriggering>> triggers)
    : m_triggers(std::move(triggers))
{
}

ShowDesktopTriggering *ShowDesktopChain::showDesktop()
{
    for (const auto &trigger : m_triggers) {
        if (trigger->trigger()) {
            qCInfo(lcDesktopLayer, "Show Desktop via %s", qUtf8Printable(trigger->name()));
            return trigger.get();
        }
    }
    qCWarning(lcDesktopLayer, "No way to show the desktop was available");
    return nullptr;
}

bool ShowDesktopChain::leaveReveal()
{
    bool left = false;
    for (const auto &trigger : m_triggers)
        left = trigger->leaveReveal() || left;
    if (left)
        qCInfo(lcDesktopLayer, "Left the revealed desktop");
    return left;
}

WindowManagerShowDesktop::WindowManagerShowDesktop(std::shared_ptr<ShowingDesktopMode> mode)
    : m_mode(std::move(mode))
{
}

bool WindowManagerShowDesktop::trigger()
{
    return m_mode->toggleShowingDesktop();
}

bool WindowManagerShowDesktop::leaveReveal()
{
    return m_mode->leaveShowingDesktop();
}

ShortcutShowDesktop::ShortcutShowDesktop(std::shared_ptr<KeyPressPosting> poster,
                                         std::function<std::optional<KeyPress>()> shortcut, int)
    : m_poster(std::move(poster))
    , m_shortcut(std::move(shortcut))
{
}

std::unique_ptr<ShortcutShowDesktop>
ShortcutShowDesktop::pressing(std::shared_ptr<KeyPressPosting> poster,
                              std::function<std::optional<KeyPress>()> shortcut)
{
    return std::unique_ptr<ShortcutShowDesktop>(
        new ShortcutShowDesktop(std::move(poster), std::move(shortcut), 0));
}

bool ShortcutShowDesktop::trigger()
{
    // Checked before the hot keys are read: without a way to send keys there is nothing to do.
    if (!m_poster->canPost())
        return false;
    const std::optional<KeyPress> shortcut = m_shortcut ? m_shortcut() : std::nullopt;
    if (!shortcut)
        return false;
    return m_poster->post(shortcut->keyCode, shortcut->modifierFlags);
}

std::optional<ShortcutShowDesktop::KeyPress>
ShortcutShowDesktop::shortcutFor(const std::optional<HostShortcut> &desktop)
{
    if (!desktop)
        return std::nullopt;
    // Pressing some other key than the desktop's would do something else there: with no
    // binding to press, this way does not work and the chain moves on.
    for (const QString &accelerator : desktop->accelerators) {
        if (const auto press = HostDesktop::keyPressForAccelerator(accelerator))
            return KeyPress{press->macKeyCode, press->quartzFlags};
    }
    return std::nullopt;
}

HideOthersShowDesktop::HideOthersShowDesktop(std::shared_ptr<OtherAppsHiding> hiding,
                                             QObject *parent)
    : QObject(parent)
    , m_hiding(std::move(hiding))
{
}

bool HideOthersShowDesktop::trigger()
{
    if (m_isRevealed) {
        endReveal();
        return true;
    }
    if (!m_hiding->hideOtherApplications())
        return false;
    m_isRevealed = true;
    // Bringing an app forward ends the reveal, as it would on any desktop. Our own windows
    // (the desktop layer itself) do not count. The connection dies with this object.
    m_observer = connect(m_hiding.get(), &OtherAppsHiding::applicationActivated, this,
                         [this](qint64 pid) {
                             if (pid != 0 && pid == QCoreApplication::applicationPid())
                                 return;
                             endReveal();
                         });
    return true;
}

bool HideOthersShowDesktop::leaveReveal()
{
    if (!m_isRevealed)
        return false;
    endReveal();
    return true;
}

void HideOthersShowDesktop::endReveal()
{
    m_isRevealed = false;
    disconnect(m_observer);
    m_observer = {};
    m_hiding->unhideApplications();
}

std::unique_ptr<ShowDesktopChain> makeShowDesktopChain()
{
    auto x11 = std::make_shared<X11ShowDesktop>();
    std::vector<std::unique_ptr<ShowDesktopTriggering>> triggers;
    triggers.push_back(std::make_unique<WindowManagerShowDesktop>(x11));
    auto hostSettings = std::make_shared<SystemHostSettings>();
    // Found at the first press, not at start: the window manager's own mode usually answers first.
    auto session = std::make_shared<std::optional<HostDesktopSession>>();
    triggers.push_back(ShortcutShowDesktop::pressing(
        x11, [hostSettings, session]() -> std::optional<ShortcutShowDesktop::KeyPress> {
            if (!*session)
                *session = HostDesktopSession::current();
            const std::optional<HostShortcut> desktop = HostDesktop::showDesktopShortcut(
                **session, *hostSettings);
            return ShortcutShowDesktop::shortcutFor(desktop);
        }));
    triggers.push_back(std::make_unique<HideOthersShowDesktop>(x11));
    return std::make_unique<ShowDesktopChain>(std::move(triggers));
}

} // namespace brivel
