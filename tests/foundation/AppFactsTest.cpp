// SPDX-License-Identifier: MIT
#include "foundation/MeasuredBounds.h"
#include "foundation/AppFolders.h"
#include "foundation/AppNotifications.h"
#include "foundation/BundleInfo.h"
#include "foundation/PaintedImage.h"
#include "platform/screens/ScreenGeometry.h"
#include "support/TestHome.h"

#include <QDir>
#include <QGuiApplication>
#include <QScreen>
#include <QSignalSpy>

namespace brivel {
namespace {

using AppFactsTest = test::TestHomeTest;

TEST(BundleInfo, VersionTextAndIdentifierFallBackWhereTheBundleIsSilent)
{
    const BundleInfo full(
        QJsonObject{{QStringLiteral("CFBundleShortVersionString"), QStringLiteral("1.4")},
                    {QStringLiteral("CFBundleVersion"), QStringLiteral("212")}});
    EXPECT_EQ(appVersionText(full), QStringLiteral("1.4 (212)"));
    EXPECT_EQ(appVersionText(BundleInfo()), QStringLiteral("\u2014 (\u2014)"));
    // A value that is not text counts as missing.
    const BundleInfo numeric(
        QJsonObject{{QStringLiteral("CFBundleShortVersionString"), QStringLiteral("2.0")},
                    {QStringLiteral("CFBundleVersion"), 7}});
    EXPECT_EQ(appVersionText(numeric), QStringLiteral("2.0 (\u2014)"));
    EXPECT_EQ(BundleInfo().bundleIdentifier(), QStringLiteral("com.quillforge.brivel"));
}

TEST(BundleInfo, EnvironmentVariablesOverrideTheCompiledInKeys)
{
    QProcessEnvironment env;
    env.insert(QStringLiteral("BrivelSiteURL"), QStringLiteral("http://127.0.0.1:9/"));
    const BundleInfo bundle(
        QJsonObject{{QStringLiteral("BrivelSiteURL"), QStringLiteral("https://example.invalid")},
                    {QStringLiteral("BrivelURLScheme"), QStringLiteral("brivel")}},
        env);
    EXPECT_EQ(bundle.string(QStringLiteral("BrivelSiteURL")),
              QStringLiteral("http://127.0.0.1:9/"));
    EXPECT_EQ(bundle.string(QStringLiteral("BrivelURLScheme")), QStringLiteral("brivel"));
    EXPECT_EQ(bundle.string(QStringLiteral("SUFeedURL")), std::nullopt);

    // The real bundle is compiled in.
    EXPECT_EQ(BundleInfo::fromResources().string(QStringLiteral("CFBundleName")),
              QStringLiteral("Brivel"));
    EXPECT_EQ(appBundleIdentifier(), QStringLiteral("com.quillforge.brivel"));
}

TEST_F(AppFactsTest, SupportFolderPrefersBrivelAndFallsBackToTheFormerProduct)
{
    const QString base = m_home.dataHome();
    EXPECT_EQ(appSupportFolder(base), base + QStringLiteral("/Brivel")); // neither exists
    QDir(base).mkpath(QStringLiteral("Pixon"));
    EXPECT_EQ(appSupportFolder(base), base + QStringLiteral("/Pixon"));
    EXPECT_EQ(appSupportFolder(), base + QStringLiteral("/Pixon"));
    QDir(base).mkpath(QStringLiteral("Brivel"));
    EXPECT_EQ(appSupportFolder(base), base + QStringLiteral("/Brivel"));
    EXPECT_EQ(appCacheFolder(), m_home.cacheHome() + QStringLiteral("/Brivel"));
}

TEST_F(AppFactsTest, HostedRunFollowsTheRunnerVariables)
{
    EXPECT_TRUE(isHostedRun()); // TestHome sets it
    m_home.setEnv("BRIVEL_HOSTED_RUN", std::nullopt);
    m_home.setEnv("XCTestConfigurationFilePath", std::nullopt);
    EXPECT_FALSE(isHostedRun());
    m_home.setEnv("XCTestConfigurationFilePath", "/tmp/config");
    EXPECT_TRUE(isHostedRun());
}

TEST(PaintedImage, SharesBoundsAndCopiesAcrossHandlesAndKeepsIdentity)
{
    QImage source(40, 20, QImage::Format_ARGB32);
    source.fill(Qt::red);
    const PaintedImage image(source, 2.0);
    EXPECT_EQ(image.image().format(), QImage::Format_RGBA8888_Premultiplied);
    EXPECT_EQ(image.size(), QSizeF(20, 10));

    const PaintedImage sameHandle = image;
    const PaintedImage equalPixels(source, 2.0);
    EXPECT_EQ(image, sameHandle);
    EXPECT_FALSE(image == equalPixels);

    EXPECT_EQ(MeasuredBounds::attached(image), std::nullopt);
    const ObjectBounds bounds{0.1, 0.5, 0.6, 0.25, true, 0.4};
    MeasuredBounds::attach(sameHandle, bounds);
    EXPECT_EQ(MeasuredBounds::attached(image), bounds);
    EXPECT_EQ(MeasuredBounds::attached(equalPixels), std::nullopt);
    EXPECT_EQ(MeasuredBounds::attached(PaintedImage()), std::nullopt);

    int made = 0;
    const auto make = [&made] {
        ++made;
        return QImage(1, 1, QImage::Format_RGBA8888_Premultiplied);
    };
    for (int key = 0; key < PaintedImage::maximumCachedCopies; ++key)
        image.cachedCopy(key, make);
    sameHandle.cachedCopy(0, make);
    EXPECT_EQ(made, PaintedImage::maximumCachedCopies);
    image.cachedCopy(99, make); // pushes the oldest copy out
    image.cachedCopy(0, make);
    EXPECT_EQ(made, PaintedImage::maximumCachedCopies + 2);

    const QImage scaled = image.scaledCopy(QSize(10, 5));
    EXPECT_EQ(scaled.size(), QSize(10, 5));
    EXPECT_EQ(QColor(scaled.pixel(5, 2)), QColor(Qt::red));
}

TEST(PaintedImage, CachedPaintingsKeepTheirHandleAndShareTheCache)
{
    const PaintedImage image(QImage(8, 8, QImage::Format_RGBA8888_Premultiplied));
    int made = 0;
    const auto make = [&made] {
        ++made;
        return PaintedImage(QImage(2, 2, QImage::Format_RGBA8888_Premultiplied), 2.0);
    };
    const PaintedImage first = image.cachedPainting(7, make);
    EXPECT_EQ(image.cachedPainting(7, make), first) << "the same handle while cached";
    EXPECT_EQ(made, 1);

    // A plain copy under a key is turned into one painting, once.
    image.cachedCopy(8, [] { return QImage(3, 3, QImage::Format_RGBA8888_Premultiplied); });
    const PaintedImage converted = image.cachedPainting(8, make);
    EXPECT_EQ(converted.pixelSize(), QSize(3, 3));
    EXPECT_EQ(image.cachedPainting(8, make), converted);
    EXPECT_EQ(made, 1);

    // The image itself or nothing is handed back but never kept.
    EXPECT_EQ(image.cachedPainting(9, [&image] { return image; }), image);
    EXPECT_TRUE(image.cachedPainting(10, [] { return PaintedImage(); }).isNull());
    EXPECT_EQ(image.cachedPainting(10, make).pixelSize(), QSize(2, 2));

    // Both kinds count toward the one limit: enough new keys push the first painting out.
    for (int key = 100; key < 100 + PaintedImage::maximumCachedCopies; ++key)
        image.cachedCopy(key, [] { return QImage(1, 1, QImage::Format_RGBA8888_Premultiplied); });
    EXPECT_FALSE(image.cachedPainting(7, make) == first);
}

TEST(ScreenGeometry, UsableRectAndInsetsInTopLeftCoordinates)
{
    const ScreenGeometry plain{1, QRectF(0, 0, 1920, 1080), QRectF(0, 0, 1920, 1080)};
    EXPECT_EQ(plain.usableRect({}), QRectF(0, 0, 1920, 1080));
    EXPECT_EQ(plain.insetBy({}), plain);

    // A second display to the right with a 30 px top panel and a 70 px dock at the bottom.
    const ScreenGeometry panelled{2, QRectF(1920, 0, 1600, 900), QRectF(1920, 30, 1600, 800)};
    EXPECT_EQ(panelled.usableRect({10, 20, 5, 40}), QRectF(20, 40, 1540, 785));
    EXPECT_EQ(panelled.usableRect({2000, 0, 0, 3000}).size(), QSizeF(0, 0));

    // Insets count from the display's edges: the panels already keep the top 30 and the bottom
    // 70 clear, so a smaller inset there takes nothing more; a larger one takes what lies past.
    const ScreenGeometry inset = panelled.insetBy({10, 20, 5, 40});
    EXPECT_EQ(inset.frame, panelled.frame);
    EXPECT_EQ(inset.visibleFrame, QRectF(1940, 30, 1540, 800));
    EXPECT_EQ(panelled.insetBy({50, 0, 100, 0}).visibleFrame, QRectF(1920, 50, 1600, 750));
    EXPECT_EQ(panelled.insetBy({0, 900, 0, 900}).visibleFrame.width(), 0);

    // Issue 75: the work area already leaves out our own Dock's strut; its reservation of the
    // same band must not take it a second time (the main window opened with My Worlds cut off).
    const ScreenGeometry workArea{3, QRectF(0, 0, 1920, 1080), QRectF(0, 0, 1920, 918)};
    EXPECT_EQ(workArea.insetBy({0, 0, 162, 0}).visibleFrame, QRectF(0, 0, 1920, 918));
}

TEST(ScreenGeometry, ComesFromAScreenWithAStableNumber)
{
    const auto geometry = ScreenGeometry::fromScreen(QGuiApplication::primaryScreen());
    ASSERT_TRUE(geometry.has_value());
    EXPECT_EQ(geometry->frame, QRectF(QGuiApplication::primaryScreen()->geometry()));
    EXPECT_EQ(geometry, ScreenGeometry::fromScreen(QGuiApplication::primaryScreen()));
    EXPECT_NE(ScreenGeometry::displayIDForName(QStringLiteral("HDMI-1")),
              ScreenGeometry::displayIDForName(QStringLiteral("HDMI-2")));
    EXPECT_EQ(ScreenGeometry::fromScreen(nullptr), std::nullopt);
}

TEST(AppNotifications, PostsReachListeners)
{
    AppNotifications notifications;
    QSignalSpy saved(&notifications, &AppNotifications::artSaved);
    QSignalSpy signIn(&notifications, &AppNotifications::signInRequested);
    notifications.postArtSaved();
    notifications.postSignInRequested();
    EXPECT_EQ(saved.count(), 1);
    EXPECT_EQ(signIn.count(), 1);
}

} // namespace
} // namespace brivel
