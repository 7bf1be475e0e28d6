// SPDX-License-Identifier: MIT
#pragma once

#include "app/DesktopMenu.h"
#include "desktop/items/DesktopArrangement.h"
#include "desktop/items/DesktopItemStore.h"
#include "desktop/items/LocalDesktopResources.h"
#include "desktop/layer/DesktopLayerController.h"
#include "dock/window/BrivelDockControlling.h"
#include "foundation/Preferences.h"
#include "support/FakeDesktopLayerDisplays.h"
#include "support/TestHome.h"

#include <QTemporaryDir>

#include <utility>

namespace brivel::test {

/// The Brivel Dock as the desktop menu drives it, recording what it is told.
class RecordingDockControl final : public BrivelDockControlling
{
public:
    bool isEnabled() const override { return enabled; }
    DockVisibilityMode visibilityMode() const override { return mode; }
    void setEnabledByUser(bool on) override
    {
        if (std::exchange(enabled, on) != on)
            Q_EMIT isEnabledChanged(on);
    }
    void setVisibilityMode(DockVisibilityMode newMode) override
    {
        if (std::exchange(mode, newMode) != newMode)
            Q_EMIT visibilityModeChanged(newMode);
    }
    DockSizeSettings *sizeSettings() const override { return nullptr; }

    bool enabled = true;
    DockVisibilityMode mode = DockVisibilityMode::AutoHide;
};

/// A desktop menu's sources over a real layer controller, an empty Desktop and a recording Dock,
/// in a temporary home; "Quit Brivel" counts in `m_quits`.
class DesktopMenuFixture : public TestHomeTest
{
protected:
    DesktopMenu::Sources sources()
    {
        DesktopMenu::Sources s;
        s.controller = &m_controller;
        s.dock = &m_dock;
        s.dockShortcut = [] {
            return HotKeyShortcut{2, HotKeyShortcut::controlKey | HotKeyShortcut::optionKey,
                                  QStringLiteral("D")};
        };
        s.store = &m_store;
        s.arrangement = &m_arrangement;
        s.quit = [this] { ++m_quits; };
        return s;
    }

    Preferences m_defaults{m_home.configHome() + QStringLiteral("/Brivel/defaults.json")};
    FakeDesktopLayerDisplays m_displays;
    DesktopLayerController m_controller{m_displays, nullptr, nullptr, nullptr, m_defaults};
    RecordingDockControl m_dock;
    QTemporaryDir m_desktop;
    DesktopItemStore m_store{m_desktop.path(), std::make_shared<LocalDesktopResources>()};
    DesktopArrangement m_arrangement{
        DesktopLayoutPersistence(m_home.root() + QStringLiteral("/layout.json"))};
    int m_quits = 0;
};

} // namespace brivel::test
