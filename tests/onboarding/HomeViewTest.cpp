// SPDX-License-Identifier: MIT
#include "onboarding/home/HomeView.h"

#include "account/AccountController.h"
#include "app/DesktopMenu.h"
#include "desktop/layer/DesktopLayerController.h"
#include "shortcuts/GlobalHotKey.h"
#include "shortcuts/HotKeyRegistering.h"
#include "art/pipeline/ArtCache.h"
#include "worlds/FirstRun.h"
#include "onboarding/FirstWishView.h"
#include "platform/secrets/InMemorySecretBackend.h"
#include "look/AppIconStylePreference.h"
#include "wish/WishBarModel.h"
#include "wish/WishBarView.h"

#include "app/DesktopMenuFixture.h"
#include "support/FakeDesktopLayerDisplays.h"
#include "wish/WishBarTestSession.h"
#include "worlds/WorldEngineFixture.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace brivel {
namespace {

class HomeRefusingRegistrar final : public HotKeyRegistering
{
public:
    HotKeyRegistrationResult registerShortcut(const HotKeyShortcut &) override
    {
        return HotKeyRegistrationResult::inUseByAnotherApp();
    }
    void unregister() override {}
};

class HomeViewTest : public test::WorldEngineTest
{
protected:
    std::unique_ptr<GlobalHotKey> refusedHotKey(const HotKeyAction &action)
    {
        auto hotKey = std::make_unique<GlobalHotKey>(action,
                                                     HotKeyShortcutStore(m_parts.defaults, action),
                                                     std::make_unique<HomeRefusingRegistrar>());
        hotKey->registerShortcut();
        return hotKey;
    }

    HomeView::Parts homeParts(bool withAccount = true, bool withFirstRun = true)
    {
        HomeView::Parts parts;
        parts.wish = &m_model;
        parts.themes = &engine();
        parts.iconStyle = &m_iconStyle;
        parts.clock = &m_clock;
        parts.account = withAccount ? &m_account : nullptr;
        parts.firstRun = withFirstRun ? &m_firstRun : nullptr;
        return parts;
    }

    static QImage homeShot(QWidget &view, double ratio, const QString &name)
    {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        QImage image(view.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(view.palette().color(QPalette::Window));
        view.render(&image);
        if (const QByteArray out = qgetenv("BRIVEL_VIEW_PNG_DIR"); !out.isEmpty())
            image.save(QStringLiteral("%1/home-%2-%3x.png")
                           .arg(QString::fromLocal8Bit(out), name)
                           .arg(ratio));
        return image;
    }

    test::WishBarTestSession m_parts;
    WishBarModel m_model{*m_parts.session};
    AppIconStylePreference m_iconStyle{m_parts.defaults};
    FirstRun m_firstRun{&m_parts.defaults, false};
    QNetworkAccessManager m_network;
    AccountController m_account{
        AccountClient(AccountConfig{QUrl(QStringLiteral("http://127.0.0.1:9/functions/v1/")),
                                    QStringLiteral("brivel"), std::nullopt},
                      &m_network),
        AccountSessionStore::forApp(std::make_shared<InMemorySecretBackend>()), m_parts.defaults,
        m_clock, m_sleeper};
};

TEST_F(HomeViewTest, TheFirstWishScreenOnlyForASignedInUserWithoutAWorld)
{
    const std::pair<AccountController::Phase, bool> cases[] = {
        {AccountController::Phase::signedOut(), false},
        {AccountController::Phase::emailSent(QStringLiteral("a@b.c")), false},
        {AccountController::Phase::signedIn(QStringLiteral("a@b.c")), true},
    };
    for (const auto &[phase, shows] : cases) {
        SCOPED_TRACE(int(phase.kind));
        m_account.setPhase(phase);
        EXPECT_EQ(HomeView::showsFirstWish(&m_account, &m_firstRun), shows);
    }
    EXPECT_FALSE(HomeView::showsFirstWish(nullptr, &m_firstRun));
    EXPECT_FALSE(HomeView::showsFirstWish(&m_account, nullptr));

    HomeView view(homeParts());
    view.resize(680, 900);
    view.show();
    ASSERT_TRUE(view.firstWishView());
    EXPECT_TRUE(view.firstWishView()->isVisible());
    homeShot(view, 1, QStringLiteral("first-wish"));

    // Applying the first world switches the window to the home stack.
    m_firstRun.setHasWorld(true);
    EXPECT_FALSE(view.firstWishView());
    EXPECT_TRUE(view.wishBar()->isVisible());
}

TEST_F(HomeViewTest, TheHomeStackInOrderWithNoticesAndNoLibraryWithoutACoordinator)
{
    auto wishHotKey = refusedHotKey(HotKeyAction::wishBar());
    auto dockHotKey = refusedHotKey(HotKeyAction::brivelDock());
    ASSERT_TRUE(wishHotKey->notice());
    HomeView::Parts parts = homeParts(false);
    parts.hotKey = wishHotKey.get();
    parts.dockHotKey = dockHotKey.get();
    HomeView view(parts);
    view.resize(680, 1000);
    view.show();

    EXPECT_FALSE(view.libraryButton());
    EXPECT_EQ(view.notices(), (QStringList{*wishHotKey->notice(), *dockHotKey->notice()}));
    const QStringList texts = view.homeTexts();
    ASSERT_FALSE(texts.isEmpty());
    EXPECT_EQ(texts.last(),
              QStringLiteral("Closing this window keeps Brivel running in the tray."));
    EXPECT_TRUE(texts.contains(QStringLiteral("Brivel")));
    parts.hasTray = false;
    EXPECT_EQ(
        HomeView(parts).homeTexts().last(),
        QStringLiteral(
            "Closing this window keeps Brivel running. Open Brivel again to come back here."));
    EXPECT_TRUE(
        texts.contains(QStringLiteral("Current look: ") + engine().history().currentRecipe().name));
    homeShot(view, 1, QStringLiteral("stack"));
    homeShot(view, 2, QStringLiteral("stack"));
}

TEST_F(HomeViewTest, LibraryPickersAndShortcutsForwardToTheirOwners)
{
    int libraryShown = 0;
    HomeView::Parts parts = homeParts(false, false);
    parts.showLibrary = [&] { ++libraryShown; };
    HomeView view(parts);
    view.show();
    ASSERT_TRUE(view.libraryButton());
    EXPECT_EQ(view.libraryButton()->text(), QStringLiteral("Library…"));
    view.libraryButton()->click();
    EXPECT_EQ(libraryShown, 1);

    view.defaultIconsPicker()->button(int(DockAppIconStyle::Tinted))->click();
    EXPECT_EQ(m_iconStyle.style(), DockAppIconStyle::Tinted);

    view.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    const int before = m_model.focusRequest();
    QTest::keyClick(&view, Qt::Key_N, Qt::ControlModifier);
    QTest::keyClick(&view, Qt::Key_L, Qt::ControlModifier);
    EXPECT_EQ(m_model.focusRequest(), before + 2);
}

TEST_F(HomeViewTest, TheDesktopMenusControlsFollowChangesMadeElsewhere)
{
    test::FakeDesktopLayerDisplays displays;
    DesktopLayerController layer(displays, nullptr, nullptr, nullptr, m_parts.defaults);
    layer.setLayerVisible(true);
    test::RecordingDockControl dock;
    dock.enabled = false;
    DesktopMenu::Sources sources;
    sources.controller = &layer;
    sources.dock = &dock;
    DesktopMenu menu(sources);
    HomeView::Parts parts = homeParts(false, false);
    parts.menu = &menu;
    HomeView view(parts);
    view.show();
    // The box shown for the Dock's entry; controls made in a shown window show a moment later.
    const auto dockBox = [&view]() -> QCheckBox * {
        for (QCheckBox *box : view.findChildren<QCheckBox *>()) {
            if (box->isVisibleTo(&view)
                && box->text().startsWith(QStringLiteral("Use Brivel Dock")))
                return box;
        }
        return nullptr;
    };
    const auto dockShows = [&dockBox](bool on) {
        return QTest::qWaitFor([&] { return dockBox() && dockBox()->isChecked() == on; }, 2000);
    };
    const auto showsText = [&view](const QString &text) {
        return QTest::qWaitFor([&] { return view.homeTexts().contains(text); }, 2000);
    };
    ASSERT_TRUE(dockShows(false));
    ASSERT_TRUE(showsText(QStringLiteral("Hide Brivel Desktop")));

    // The tray or the shortcut turns the Dock on and hides the desktop while the window is open.
    dock.setEnabledByUser(true);
    layer.userSetLayerVisible(false);
    EXPECT_TRUE(dockShows(true));
    EXPECT_TRUE(showsText(QStringLiteral("Show Brivel Desktop")))
        << view.homeTexts().join(u'|').toStdString();

    // Used here, the box acts and stays in step with the Dock.
    ASSERT_TRUE(dockBox());
    dockBox()->click();
    EXPECT_FALSE(dock.enabled);
    EXPECT_TRUE(dockShows(false));
}

} // namespace
} // namespace brivel
