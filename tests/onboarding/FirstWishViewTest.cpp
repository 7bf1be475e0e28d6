// SPDX-License-Identifier: MIT
#include "onboarding/FirstWishView.h"

#include "account/AccountController.h"
#include "art/pipeline/ArtCache.h"
#include "foundation/AppFolders.h"
#include "platform/secrets/InMemorySecretBackend.h"
#include "wish/WishBarModel.h"
#include "worlds/FeaturedWorlds.h"
#include "worlds/WorldLibrary.h"
#include "worlds/WorldThumbnailRendering.h"
#include "worlds/WorldsController.h"

#include "support/Await.h"
#include "wish/WishBarTestSession.h"
#include "worlds/FeaturedTestSupport.h"
#include "worlds/WorldEngineFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QNetworkAccessManager>
#include <QPainter>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace brivel {
namespace {

class FirstWishNoThumbnails final : public WorldThumbnailRendering
{
public:
    bool render(const DesktopStyle &, const QString &) override { return false; }
};

QCoro::Task<QByteArray> firstWishOfflineDownload()
{
    throw Error(Error::Kind::Network, QStringLiteral("offline"));
    co_return QByteArray();
}

ClaimedWorld firstWishWebsiteWorld(const JSONValue &recipe)
{
    ClaimedWorld world;
    world.id = QStringLiteral("w1");
    world.wish = QStringLiteral("rain over old streets");
    world.recipe = recipe;
    world.source = QStringLiteral("web");
    return world;
}

// A wish session and world engine over fakes, with an account and starter worlds to show.
class FirstWishViewTest : public test::WorldEngineTest
{
protected:
    FirstWishViewTest()
    {
        m_keptWorlds.into = &m_library;
        m_featured.setEntries(FeaturedWorlds::makeEntries(
            {test::starterWorld(
                 QStringLiteral("fjord"), QStringLiteral("Misty Fjord"),
                 {{QStringLiteral("world.json"), QStringLiteral("https://example.org/f.json")}}),
             test::starterWorld(
                 QStringLiteral("dune"), QStringLiteral("Desert Dunes"),
                 {{QStringLiteral("world.json"), QStringLiteral("https://example.org/d.json")}})}));
    }

    std::unique_ptr<FirstWishView> makeView(bool withAccount = true, bool withFeatured = true)
    {
        auto view = std::make_unique<FirstWishView>(m_model, engine(),
                                                    withAccount ? &m_account : nullptr,
                                                    withFeatured ? &m_featured : nullptr);
        view->show();
        return view;
    }

    // The view drawn at `ratio`; kept when BRIVEL_VIEW_PNG_DIR names a folder.
    static QImage firstWishShot(QWidget &view, double ratio, const QString &name)
    {
        // The layouts settle first, as they would before the window is drawn.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        view.adjustSize();
        QImage image(view.size() * ratio, QImage::Format_ARGB32_Premultiplied);
        image.setDevicePixelRatio(ratio);
        image.fill(view.palette().color(QPalette::Window));
        view.render(&image);
        if (const QByteArray out = qgetenv("BRIVEL_VIEW_PNG_DIR"); !out.isEmpty())
            image.save(QStringLiteral("%1/first-wish-%2-%3x.png")
                           .arg(QString::fromLocal8Bit(out), name)
                           .arg(ratio));
        return image;
    }

    test::WishBarTestSession m_parts; // first: its home is the one every store below uses
    WishBarModel m_model{*m_parts.session};
    WorldLibrary m_library{WorldLibraryStore(WorldLibraryStore::defaultRoot()),
                           ArtCache(ArtCache::defaultRoot()), std::nullopt, &m_clock};
    FirstWishNoThumbnails m_renderer;
    WorldsController m_worlds{&m_library, &engine(), &m_renderer};
    FeaturedWorlds m_featured{appSupportFolder(), &m_worlds,
                              [](QUrl, CancelToken) { return firstWishOfflineDownload(); }};
    QNetworkAccessManager m_network;
    AccountController m_account{
        AccountClient(AccountConfig{QUrl(QStringLiteral("http://127.0.0.1:9/functions/v1/")),
                                    QStringLiteral("brivel"), std::nullopt},
                      &m_network),
        AccountSessionStore::forApp(std::make_shared<InMemorySecretBackend>()), m_parts.defaults,
        m_clock, m_sleeper};
};

TEST_F(FirstWishViewTest, WhileBusyOnlyTheProgressLineShowsAndAFailureShowsUnderTheField)
{
    const auto view = makeView();
    EXPECT_TRUE(view->wishField()->isVisible());
    EXPECT_FALSE(view->problemLabel()->isVisible());

    const QString busyLine = QStringLiteral(
        "Painting your world\u2026 your desktop appears as soon as it's ready.");
    const auto busyLineVisible = [&] {
        for (const QLabel *label : view->findChildren<QLabel *>())
            if (label->text() == busyLine)
                return label->isVisible();
        return false;
    };
    for (const WishStatus &status :
         {WishStatus::thinking(), WishStatus::animating(QStringLiteral("Snow"), m_clock.now())}) {
        m_parts.session->setStatus(status);
        EXPECT_TRUE(view->isBusy());
        EXPECT_TRUE(busyLineVisible());
        EXPECT_FALSE(view->wishField()->isVisible());
        EXPECT_FALSE(view->startersBlock()->isVisible());
    }
    m_parts.session->setStatus(WishStatus::idle());
    engine().setArtActivity(ArtActivity::painting(m_clock.now()));
    EXPECT_TRUE(busyLineVisible());
    EXPECT_FALSE(view->exampleButtons().first()->isVisible());
    firstWishShot(*view, 1, QStringLiteral("busy"));
    firstWishShot(*view, 2, QStringLiteral("busy"));

    engine().setArtActivity(ArtActivity::failed(QStringLiteral("The painter is out of paint.")));
    EXPECT_FALSE(busyLineVisible());
    EXPECT_TRUE(view->wishField()->isVisible());
    EXPECT_EQ(view->problemText(), QStringLiteral("The painter is out of paint."));
    EXPECT_TRUE(view->problemLabel()->isVisible());
    // The wish's own failure comes first.
    m_parts.session->setStatus(WishStatus::failed(QStringLiteral("That wish went astray.")));
    EXPECT_EQ(view->problemLabel()->text(), QStringLiteral("That wish went astray."));
}

TEST_F(FirstWishViewTest, AnExampleFillsTheFieldWithoutMakingTheWishAndReturnMakesIt)
{
    const auto view = makeView();
    ASSERT_EQ(view->exampleButtons().size(), 3);
    EXPECT_EQ(view->wishField()->placeholderText(), QStringLiteral("A wish for your desktop"));
    view->exampleButtons()[1]->click();
    EXPECT_EQ(m_model.text(), QStringLiteral("A neon Tokyo alley in the rain, 1986"));
    EXPECT_EQ(view->wishField()->text(), m_model.text());
    EXPECT_EQ(view->focusWidget(), view->wishField());
    EXPECT_TRUE(m_parts.interpreter.wishes.isEmpty());

    QTest::keyClicks(view->wishField(), QStringLiteral("!"));
    EXPECT_EQ(m_model.text(), QStringLiteral("A neon Tokyo alley in the rain, 1986!"));
    QTest::keyClick(view->wishField(), Qt::Key_Return);
    EXPECT_TRUE(QTest::qWaitFor([&] { return !m_parts.interpreter.wishes.isEmpty(); }));
    EXPECT_EQ(m_parts.interpreter.wishes,
              QStringList{QStringLiteral("A neon Tokyo alley in the rain, 1986!")});
    EXPECT_TRUE(view->wishField()->text().isEmpty());

    // Blank: nothing is made and the screen keeps its input form.
    m_model.setText(QStringLiteral("   "));
    QTest::keyClick(view->wishField(), Qt::Key_Return);
    EXPECT_EQ(m_parts.interpreter.wishes.size(), 1);
    EXPECT_TRUE(view->wishField()->isVisible());
}

TEST_F(FirstWishViewTest, TheWebsiteWorldButtonNamesTheWorldAndNeedsAnAccount)
{
    m_account.setWorlds({firstWishWebsiteWorld(
        JSONValue(JSONValue::Object{{QStringLiteral("name"), JSONValue("Rainy Kyoto")}}))});
    const auto view = makeView();
    ASSERT_TRUE(view->websiteWorldButton()->isVisible());
    EXPECT_EQ(view->websiteWorldButton()->text(),
              QStringLiteral("Use the world you painted: \u201CRainy Kyoto\u201D"));
    EXPECT_TRUE(view->websiteWorldButton()->isEnabled());
    m_account.setWorking(true);
    EXPECT_FALSE(view->websiteWorldButton()->isEnabled());
    m_account.setWorking(false);

    // Without a string name the wish names it.
    m_account.setWorlds({firstWishWebsiteWorld(
        JSONValue(JSONValue::Object{{QStringLiteral("name"), JSONValue(3)}}))});
    EXPECT_EQ(view->websiteWorldButton()->text(),
              QStringLiteral("Use the world you painted: \u201Crain over old streets\u201D"));
    firstWishShot(*view, 1, QStringLiteral("input"));
    firstWishShot(*view, 2, QStringLiteral("input"));
    // Without an importer pressing it does nothing.
    view->websiteWorldButton()->click();
    EXPECT_TRUE(view->websiteWorldButton()->isVisible());

    m_account.setWorlds({});
    EXPECT_FALSE(view->websiteWorldButton()->isVisible());

    m_account.setWorlds({firstWishWebsiteWorld(JSONValue())});
    const auto noAccount = makeView(false);
    EXPECT_FALSE(noAccount->websiteWorldButton()->isVisible());
    EXPECT_TRUE(noAccount->startersBlock()->isVisible());
}

TEST_F(FirstWishViewTest, TheStartersShowOnlyWithEntriesAndCarryTheNotice)
{
    const auto view = makeView();
    ASSERT_TRUE(view->startersBlock()->isVisible());
    const auto heading = [&](const QWidget &in) {
        for (const QLabel *label : in.findChildren<QLabel *>())
            if (label->text() == QStringLiteral("Or start with one of these"))
                return label->isVisible();
        return false;
    };
    EXPECT_TRUE(heading(*view));
    m_featured.setNotice(QStringLiteral("Couldn't install that world."));
    const auto notice = view->startersBlock()->findChildren<QLabel *>();
    EXPECT_TRUE(std::any_of(notice.begin(), notice.end(), [](const QLabel *label) {
        return label->isVisible()
               && label->text() == QStringLiteral("Couldn't install that world.");
    }));

    m_featured.setEntries({});
    EXPECT_FALSE(view->startersBlock()->isVisible());
    EXPECT_FALSE(heading(*view));
    EXPECT_FALSE(makeView(true, false)->startersBlock()->isVisible());
}

} // namespace
} // namespace brivel
