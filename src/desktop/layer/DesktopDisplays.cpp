// SPDX-License-Identifier: MIT
#include "desktop/layer/DesktopDisplays.h"

#include "desktop/items/DesktopItemActions.h"
#include "desktop/items/DesktopKeyCommand.h"
#include "look/DesktopAppearance.h"
#include "desktop/layer/DesktopHostingView.h"
#include "desktop/layer/DesktopWindow.h"
#include "desktop/layer/DesktopWindowModel.h"
#include "foundation/Logging.h"
#include "platform/screens/ScreenSource.h"

#include <QPointer>

namespace brivel {

namespace {

const char *boolText(bool value)
{
    return value ? "true" : "false";
}

} // namespace

DesktopDisplays::DesktopDisplays(ScreenSource &screens, DesktopLayerContext context,
                                 QObject *parent)
    : QObject(parent)
    , m_screens(screens)
    , m_context(std::move(context))
{
}

DesktopDisplays::~DesktopDisplays()
{
    teardown();
}

bool DesktopDisplays::isObserving() const
{
    return bool(m_observer);
}

void DesktopDisplays::observe()
{
    if (m_observer)
        return;
    // The screen source reports Qt's screen changes and logind's wake alike.
    m_observer = connect(&m_screens, &ScreenSource::screensChanged, this,
                         &DesktopDisplays::reconcile);
}

void DesktopDisplays::reconcile()
{
    const QList<ScreenSourceScreen> screens = m_screens.screens();
    // The first screen is the primary one (used only while there is a screen).
    const quint32 primary = screens.isEmpty() ? 0 : screens.first().geometry.displayID;

    QList<quint32> gone;
    for (const auto &[displayID, display] : m_displays) {
        const bool present = std::any_of(
            screens.begin(), screens.end(),
            [id = displayID](const auto &s) { return s.geometry.displayID == id; });
        if (!present)
            gone.append(displayID);
    }
    for (quint32 displayID : gone) {
        removeWindow(displayID);
        qCInfo(lcDesktopLayer, "Removed desktop window for display %u", displayID);
    }

    for (const ScreenSourceScreen &screen : screens) {
        const ScreenGeometry &geometry = screen.geometry;
        const bool isPrimary = geometry.displayID == primary;
        if (auto found = m_displays.find(geometry.displayID); found != m_displays.end())
            updateWindow(found->second, geometry, isPrimary);
        else
            addWindow(geometry, isPrimary);
    }
}

void DesktopDisplays::prepareToShow()
{
    for (auto &[displayID, display] : m_displays) {
        if (!display.window->isVisible())
            display.window->prepareToShow();
    }
}

void DesktopDisplays::setVisible(bool visible)
{
    m_isVisible = visible;
    for (auto &[displayID, display] : m_displays) {
        if (visible)
            display.window->orderFront();
        else
            display.window->hide();
    }
}

void DesktopDisplays::teardown()
{
    disconnect(m_observer);
    m_observer = {};
    for (auto &[displayID, display] : m_displays)
        display.window->hide();
    m_displays.clear();
}

void DesktopDisplays::setFileManagerDrawsIcons(bool draws)
{
    const bool previous = std::exchange(m_fileManagerDrawsIcons, draws);
    if (previous == draws)
        return;
    const int level = draws ? DesktopWindow::underFileManagerIconsLevel
                            : DesktopWindow::desktopIconLevel;
    for (auto &[displayID, display] : m_displays)
        display.window->setLevel(level);
    qCInfo(lcDesktopLayer, "Desktop layer %s the file manager's icons",
           draws ? "under" : "in place of");
}

DesktopWindow *DesktopDisplays::window(quint32 displayID) const
{
    const auto found = m_displays.find(displayID);
    return found == m_displays.end() ? nullptr : found->second.window.get();
}

DesktopWindowModel *DesktopDisplays::model(quint32 displayID) const
{
    const auto found = m_displays.find(displayID);
    return found == m_displays.end() ? nullptr : found->second.model.get();
}

QList<quint32> DesktopDisplays::displays() const
{
    QList<quint32> ids;
    for (const auto &[displayID, display] : m_displays)
        ids.append(displayID);
    return ids;
}

std::optional<DesktopGridLayout> DesktopDisplays::primaryGridLayout() const
{
    for (const auto &[displayID, display] : m_displays) {
        if (!display.model->isPrimary())
            continue;
        const DesktopStyle &style = m_context.appearance ? m_context.appearance->style()
                                                         : DesktopStyle::standard();
        return display.model->sceneLayout(display.model->fittedStyle(style)).grid;
    }
    return std::nullopt;
}

bool DesktopDisplays::handleKey(const DesktopWindowModel &model, const QKeyEvent &event) const
{
    if (!model.isPrimary() || !m_context.actions)
        return false;
    const std::optional<DesktopKeyCommand> command = DesktopKeyCommand::fromEvent(event);
    if (!command)
        return false;
    const DesktopStyle &style = m_context.appearance ? m_context.appearance->style()
                                                     : DesktopStyle::standard();
    m_context.actions->perform(*command, model.sceneLayout(model.fittedStyle(style)).grid);
    return true;
}

void DesktopDisplays::addWindow(const ScreenGeometry &geometry, bool primary)
{
    const int level = m_fileManagerDrawsIcons ? DesktopWindow::underFileManagerIconsLevel
                                              : DesktopWindow::desktopIconLevel;
    Display display;
    display.window = std::make_unique<DesktopWindow>(geometry.frame.toRect(), level);
    display.model = std::make_unique<DesktopWindowModel>(geometry, primary, m_isDebugOverlayVisible,
                                                         level, m_context);
    display.window->setContent(new DesktopHostingView(*display.model));
    QPointer<DesktopWindowModel> model = display.model.get();
    display.window->setKeyHandler(
        [this, model](const QKeyEvent &event) { return model && handleKey(*model, event); });
    DesktopWindow *window = display.window.get();
    m_displays.emplace(geometry.displayID, std::move(display));
    if (m_isVisible)
        window->orderFront();
    qCInfo(lcDesktopLayer, "Added desktop window for display %u (primary: %s)", geometry.displayID,
           boolText(primary));
}

void DesktopDisplays::updateWindow(Display &display, const ScreenGeometry &geometry, bool primary)
{
    if (display.model->geometry() != geometry) {
        display.model->setGeometry(geometry);
        qCInfo(lcDesktopLayer, "Display %u changed geometry", geometry.displayID);
    }
    if (display.model->isPrimary() != primary) {
        display.model->setPrimary(primary);
        qCInfo(lcDesktopLayer, "Display %u primary: %s", geometry.displayID, boolText(primary));
    }
    if (display.window->geometry() != geometry.frame.toRect())
        display.window->setGeometry(geometry.frame.toRect());
    if (m_isVisible)
        display.window->orderFront();
}

void DesktopDisplays::removeWindow(quint32 displayID)
{
    const auto found = m_displays.find(displayID);
    if (found == m_displays.end())
        return;
    found->second.window->hide();
    m_displays.erase(found);
}

} // namespace brivel
