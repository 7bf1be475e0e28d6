// SPDX-License-Identifier: MIT
#pragma once

#include "app/AppComposition.h"
#include "DesktopLayerFakes.h"
#include "app/CompositionHost.h"
#include "desktop/layer/ShowDesktopTriggers.h"
#include "app/takeover/SystemTakeover.h"
#include "desktop/items/DesktopIconProvider.h"
#include "desktop/items/DesktopItemActions.h"
#include "desktop/items/DesktopItemStore.h"
#include "desktop/items/DesktopSelection.h"
#include "desktop/layer/DesktopLayerController.h"
#include "desktop/layer/ShownIcons.h"
#include "engine/theme/ThemeController.h"
#include "folders/SceneFolderCoordinator.h"
#include "folders/FileManagerIconsPolicy.h"
#include "foundation/AppNotifications.h"
#include "foundation/Preferences.h"
#include "platform/foldericons/FakeFolderIconSetter.h"
#include "platform/living/FakeLivingSignals.h"
#include "platform/preferences/FakePreferenceDomains.h"
#include "platform/screens/FakeScreenSource.h"
#include "platform/secrets/InMemorySecretBackend.h"
#include "platform/textrecognition/FakeTextRecognizer.h"
#include "platform/trash/FreedesktopTrash.h"
#include "platform/workspace/FakeWorkspace.h"
#include "recipe/ThemeRecipe.h"
#include "symbols/AppIconResolver.h"
#include "wish/WishBarLauncher.h"

#include "support/FakeClock.h"
#include "support/FakeSleeper.h"
#include "support/TestHome.h"

#include <QFile>

#include <gtest/gtest.h>

namespace brivel {

/// "Orchard": the default world with art direction, so its pictures can be painted.
inline ThemeRecipe paintableWorld()
{
    ThemeRecipe recipe = ThemeRecipe::defaultRecipe();
    recipe.name = QStringLiteral("Orchard");
    ThemeArt art;
    art.subject = QStringLiteral("an apple tree");
    art.setting = QStringLiteral("a quiet valley");
    recipe.art = art;
    return recipe;
}

/// A way of revealing the desktop that only says it worked.
class FakeShowDesktopWay final : public ShowDesktopTriggering
{
public:
    QString name() const override { return QStringLiteral("the fake way"); }
    bool trigger() override
    {
        ++triggered;
        return true;
    }
    int triggered = 0;
};

/// The desktop layer as the composition builds it, over the core, fakes and a Desktop folder in a
/// temporary home.
class DesktopLayerCompositionTest : public test::TestHomeTest
{
protected:
    DesktopLayerCompositionTest()
    {
        QDir().mkpath(desktop());
        CompositionHost::Services services;
        services.defaults = &m_defaults;
        services.notifications = &m_notifications;
        services.secrets = std::make_shared<InMemorySecretBackend>();
        services.clock = m_clock;
        services.sleeper = m_sleeper;
        services.livingSignals = std::make_shared<FakeLivingSignals>();
        services.workspace = std::make_shared<FakeWorkspace>();
        services.recognizer = std::make_shared<FakeTextRecognizer>();
        services.screenSizes = [] { return QList<QSizeF>{QSizeF(40, 25)}; };
        services.fontFamilies = [] { return QStringList(); };
        m_host = std::make_unique<CompositionHost>(std::move(services));
        m_core = AppComposition::makeCore(*m_host);

        auto way = std::make_unique<FakeShowDesktopWay>();
        m_way = way.get();
        std::vector<std::unique_ptr<ShowDesktopTriggering>> ways;
        ways.push_back(std::move(way));
        m_chain = std::make_unique<ShowDesktopChain>(std::move(ways));
    }

    ~DesktopLayerCompositionTest() override
    {
        m_sleeper->releaseAll();
        m_host.reset();
    }

    QString desktop() const { return m_home.home() + QStringLiteral("/Desktop"); }

    AppComposition::DesktopLayer makeLayer(const QString &folder = {})
    {
        AppComposition::DesktopLayerParts parts = m_fakes.parts(m_core, folder.isEmpty() ? desktop()
                                                                                         : folder);
        parts.showDesktop = m_chain.get();
        parts.living = m_living;
        parts.livingLight = m_livingLight;
        return AppComposition::makeDesktopLayer(*m_host, parts);
    }

    static void touch(const QString &path)
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    Preferences m_defaults;
    AppNotifications m_notifications;
    std::shared_ptr<test::FakeClock> m_clock = std::make_shared<test::FakeClock>();
    std::shared_ptr<test::FakeSleeper> m_sleeper = std::make_shared<test::FakeSleeper>(
        m_clock.get());
    test::DesktopLayerFakes m_fakes{m_defaults};
    FakePreferenceDomains &m_domains = m_fakes.domains;
    SystemTakeover &m_takeover = m_fakes.takeover;
    FakeFolderIconSetter &m_setter = m_fakes.setter;
    AppIconResolver &m_appIcons = m_fakes.appIcons;
    WishBarLauncher &m_launcher = m_fakes.launcher;
    std::unique_ptr<ShowDesktopChain> m_chain;
    FakeShowDesktopWay *m_way = nullptr;
    std::unique_ptr<CompositionHost> m_host;
    AppComposition::Core m_core;
    /// Handed to the layer when set before makeLayer.
    LivingWorldsController *m_living = nullptr;
    LivingLightSequencer *m_livingLight = nullptr;
};

} // namespace brivel
