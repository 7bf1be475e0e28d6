// SPDX-License-Identifier: MIT
#pragma once

// The settings window's collaborators as fakes over a test home, shared by its test files.

#include "shortcuts/GlobalHotKey.h"
#include "onboarding/launch/LoginItemSettings.h"
#include "dock/hostdock/SystemDockReading.h"
#include "desktop/layer/DesktopLayerController.h"
#include "dock/model/DockSizeSettings.h"
#include "dock/window/BrivelDockControlling.h"
#include "foundation/Error.h"
#include "foundation/Preferences.h"
#include "settings/window/Beeper.h"
#include "settings/window/SettingsView.h"
#include "look/AppIconStylePreference.h"
#include "wish/WishPillSettings.h"
#include "worlds/WorldLibrary.h"
#include "worlds/WorldsController.h"

#include "support/FakeClock.h"
#include "support/FakeDesktopLayerDisplays.h"
#include "support/ScriptedHotKeyRegistrar.h"
#include "support/TestHome.h"

#include <QStringList>

#include <memory>

namespace brivel::test {

class CountingBeeper final : public Beeper
{
public:
    void beep() override { ++beeps; }
    int beeps = 0;
};

class FakeLoginItem final : public LoginItemControlling
{
public:
    Status status() const override { return current; }
    void setEnabled(bool enabled) override
    {
        if (fails)
            throw Error(Error::Kind::FileSystem, QStringLiteral("no autostart folder"));
        current = enabled ? Status::Enabled : Status::NotRegistered;
    }
    Status current = Status::NotRegistered;
    bool fails = false;
};

/// Apple's Dock with nothing set: 48-point tiles, no magnification.
class BlankSystemDock final : public SystemDockReading
{
public:
    std::optional<bool> autohide() const override { return std::nullopt; }
    std::optional<double> autohideDelay() const override { return std::nullopt; }
    std::optional<double> tileSize() const override { return std::nullopt; }
    std::optional<double> largeSize() const override { return std::nullopt; }
    std::optional<bool> magnification() const override { return std::nullopt; }
    DockOrientation orientation() const override { return DockOrientation::Bottom; }
    QVariantMap persistentApps() const override { return {}; }
};

/// The Brivel Dock as the settings see it; turning on can be declined.
class FakeBrivelDock final : public BrivelDockControlling
{
public:
    bool isEnabled() const override { return enabled; }
    DockVisibilityMode visibilityMode() const override { return mode; }
    void setEnabledByUser(bool on) override
    {
        requests.append(on);
        if (on && declines)
            return;
        if (std::exchange(enabled, on) != on)
            Q_EMIT isEnabledChanged(on);
    }
    void setVisibilityMode(DockVisibilityMode value) override
    {
        if (std::exchange(mode, value) != value)
            Q_EMIT visibilityModeChanged(value);
    }
    DockSizeSettings *sizeSettings() const override { return sizes; }
    GlobalHotKey *hotKey() const override { return key; }
    DockAccessibilityGuide *accessibility() const override { return guide; }

    bool enabled = false;
    bool declines = false;
    DockVisibilityMode mode = DockVisibilityMode::AlwaysShow;
    DockSizeSettings *sizes = nullptr;
    GlobalHotKey *key = nullptr;
    DockAccessibilityGuide *guide = nullptr;
    QList<bool> requests;
};

class SettingsWindowTestBase : public TestHomeTest
{
protected:
    SettingsWindowTestBase()
    {
        m_dock.sizes = &m_sizes;
        m_dock.key = m_dockHotKey.get();
    }

    std::unique_ptr<GlobalHotKey> makeHotKey(const HotKeyAction &action)
    {
        auto registrar = std::make_unique<ScriptedHotKeyRegistrar>();
        m_registrars.append(registrar.get());
        return std::make_unique<GlobalHotKey>(action, HotKeyShortcutStore(m_defaults, action),
                                              std::move(registrar));
    }

    /// The required collaborators and the desktop layer; no theme controller.
    SettingsView::Inputs inputs()
    {
        SettingsView::Inputs in;
        in.loginItem = &m_login;
        in.wishBarHotKey = m_wishHotKey.get();
        in.dock = &m_dock;
        in.worlds = &m_worlds;
        in.pill = &m_pill;
        in.iconStyle = &m_iconStyle;
        in.layer = &m_layer;
        in.versionText = QStringLiteral("1.4 (212)");
        in.beeper = &m_beeper;
        return in;
    }

    Preferences m_defaults{m_home.configHome() + QStringLiteral("/Brivel/defaults.json")};
    QList<ScriptedHotKeyRegistrar *> m_registrars;
    std::unique_ptr<GlobalHotKey> m_wishHotKey = makeHotKey(HotKeyAction::wishBar());
    std::unique_ptr<GlobalHotKey> m_dockHotKey = makeHotKey(HotKeyAction::brivelDock());
    CountingBeeper m_beeper;
    FakeLoginItem *m_loginItem = new FakeLoginItem;
    LoginItemSettings m_login{std::unique_ptr<LoginItemControlling>(m_loginItem)};
    BlankSystemDock m_system;
    DockSizeSettings m_sizes{m_defaults, m_system};
    FakeBrivelDock m_dock;
    FakeClock m_clock;
    WorldLibrary m_library{WorldLibraryStore(WorldLibraryStore::defaultRoot()),
                           ArtCache(ArtCache::defaultRoot()), std::nullopt, &m_clock};
    WorldsController m_worlds{&m_library, nullptr, nullptr};
    WishPillSettings m_pill{&m_defaults};
    AppIconStylePreference m_iconStyle{m_defaults};
    FakeDesktopLayerDisplays m_displays;
    DesktopLayerController m_layer{m_displays, nullptr, nullptr, nullptr, m_defaults};
};

} // namespace brivel::test
