// SPDX-License-Identifier: MIT
#include "symbols/AppIconResolver.h"

#include "foundation/MeasuredBounds.h"
#include "art/pixels/PngData.h"
#include "look/DesktopStyle.h"
#include "symbols/MinimizedPlaceholder.h"
#include "symbols/TrashObjects.h"
#include "support/FakeImageGenerator.h"
#include "support/TestHome.h"
#include "symbols/AppIconTinter.h"
#include "symbols/AppSymbolActivity.h"
#include "symbols/AppSymbolRequesting.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace brivel::test {
namespace {

PaintedImage resolverTestIcon(QColor color = Qt::red)
{
    QImage image(16, 16, QImage::Format_RGBA8888_Premultiplied);
    image.fill(color);
    return PaintedImage(image);
}

QImage resolverTestObject(QColor color)
{
    QImage image(64, 64, QImage::Format_RGBA8888_Premultiplied);
    image.fill(Qt::transparent);
    for (int y = 16; y < 48; ++y)
        for (int x = 16; x < 48; ++x)
            image.setPixelColor(x, y, color);
    return image;
}

/// The coordinator as the resolver sees it: records requests, paints nothing.
class RecordingSymbolRequests final : public AppSymbolRequesting
{
public:
    void snapshotOrRequest(const PaintedApp &app) override { requests.append(app); }
    bool isPainting(const QString &key) const override { return m_activity->isPainting(key); }
    const std::shared_ptr<AppSymbolActivity> &activity() const override { return m_activity; }

    QList<PaintedApp> requests;

private:
    std::shared_ptr<AppSymbolActivity> m_activity = std::make_shared<AppSymbolActivity>();
};

const QString kResolverWorld = QString(64, u'a');
const QString kResolverApp = QStringLiteral("/nowhere/org.example.Editor.desktop");

DesktopStyle resolverStyle(DockAppIconStyle look, QMap<QString, QImage> objects = {},
                           QMap<AppSymbolCategory, QImage> categories = {})
{
    DesktopStyle style = DesktopStyle::standard();
    style.dock.appIcons.style = look;
    style.worldID = kResolverWorld;
    if (!objects.isEmpty() || !categories.isEmpty())
        style.appSymbols = std::make_shared<const AppSymbolSet>(kResolverWorld, objects,
                                                                categories);
    return style;
}

TEST(AppIconResolver, DescribesEachAppOnceAndFramedAnswersThePlainPicture)
{
    AppIconResolver resolver;
    const DesktopStyle style = resolverStyle(DockAppIconStyle::Framed);
    const PaintedImage icon = resolverTestIcon();

    EXPECT_EQ(resolver.appIcon(icon, kResolverApp, style), ThemedIcon::plain(icon));
    const PaintedApp *described = &resolver.paintedApp(kResolverApp);
    resolver.appIcon(icon, kResolverApp, style);
    EXPECT_EQ(&resolver.paintedApp(kResolverApp), described); // not made again
    EXPECT_EQ(resolver.apps().size(), 1);
    EXPECT_EQ(described->key, kResolverApp); // no entry can be read there: known by its path

    EXPECT_EQ(resolver.desktopItemIcon(QStringLiteral("/home/u/Desktop/notes.txt"), icon, style),
              ThemedIcon::plain(icon));
    const QString desktopApp = QStringLiteral("/home/u/Desktop/org.example.Mail.desktop");
    EXPECT_EQ(resolver.desktopItemIcon(desktopApp, icon, style), ThemedIcon::plain(icon));
    EXPECT_TRUE(resolver.apps().contains(desktopApp));
}

TEST(AppIconResolver, PaintedLookShowsTheObjectElseTheCategoryAndAsksOnce)
{
    RecordingSymbolRequests requests;
    AppIconResolver resolver(&requests);
    const PaintedImage icon = resolverTestIcon();
    const AppSymbolCategory category = PaintedApp::fromBundlePath(kResolverApp).category;

    // The object is shown, with the activity while it is repainted, and nothing is asked.
    requests.activity()->startPainting(QStringList{kResolverApp});
    const DesktopStyle withObject = resolverStyle(DockAppIconStyle::Painted,
                                                  {{kResolverApp, resolverTestObject(Qt::blue)}});
    const ThemedIcon painted = resolver.appIcon(icon, kResolverApp, withObject);
    EXPECT_EQ(painted.image, withObject.appSymbols->appImages.value(kResolverApp));
    EXPECT_TRUE(painted.isPainted);
    EXPECT_TRUE(painted.isOwnSymbol);
    EXPECT_EQ(painted.objectKey, kResolverApp);
    EXPECT_EQ(painted.painting, requests.activity());
    EXPECT_TRUE(requests.requests.isEmpty());
    requests.activity()->stopPainting(QStringList{kResolverApp});

    // Missing: the category symbol, one request.
    const DesktopStyle withCategory = resolverStyle(DockAppIconStyle::Painted, {},
                                                    {{category, resolverTestObject(Qt::green)}});
    const ThemedIcon stand = resolver.appIcon(icon, kResolverApp, withCategory);
    EXPECT_EQ(stand.image, withCategory.appSymbols->categoryImages.value(category));
    EXPECT_TRUE(stand.isPainted);
    EXPECT_FALSE(stand.isOwnSymbol);
    EXPECT_FALSE(stand.objectKey);
    EXPECT_FALSE(stand.painting);
    ASSERT_EQ(requests.requests.size(), 1);
    EXPECT_EQ(requests.requests.first(), resolver.paintedApp(kResolverApp));

    // Nothing at all: the own icon, still asked for.
    EXPECT_EQ(resolver.appIcon(icon, kResolverApp, resolverStyle(DockAppIconStyle::Painted)),
              ThemedIcon::plain(icon));
    EXPECT_EQ(requests.requests.size(), 2);
}

TEST(AppIconResolver, WithoutARequestTargetNothingIsAskedOrPainting)
{
    AppIconResolver thumbnails;
    const PaintedImage icon = resolverTestIcon();
    const ThemedIcon answer = thumbnails.appIcon(icon, kResolverApp,
                                                 resolverStyle(DockAppIconStyle::Painted));
    EXPECT_EQ(answer, ThemedIcon::plain(icon));
    EXPECT_FALSE(thumbnails.minimizedIcon(resolverStyle(DockAppIconStyle::Painted)).painting);
}

TEST(AppIconResolver, TintedIconsAreRenderedOnceAndAnItemsOwnLookWins)
{
    RecordingSymbolRequests requests;
    AppIconResolver resolver(&requests);
    const PaintedImage icon = resolverTestIcon(QColor(90, 140, 200));
    DesktopStyle painted = resolverStyle(DockAppIconStyle::Painted);
    painted.dock.appIcons.tint = DockTintEffect::Sepia;

    resolver.setItemStyle([](const QString &key) -> std::optional<DockAppIconStyle> {
        if (key == kResolverApp)
            return DockAppIconStyle::Tinted;
        return std::nullopt;
    });
    const ThemedIcon first = resolver.appIcon(icon, kResolverApp, painted);
    EXPECT_FALSE(first.isPainted);
    EXPECT_NE(first.image, icon);
    EXPECT_EQ(first.image.size(), icon.size()); // the icon's size in points, whatever its bitmap
    EXPECT_EQ(first.image.pixelSize(), QSize(256, 256));
    EXPECT_TRUE(requests.requests.isEmpty()) << "a tinted app asks for no object";
    EXPECT_EQ(resolver.tinter().renderCount(), 1);
    EXPECT_EQ(resolver.appIcon(icon, kResolverApp, painted).image, first.image);
    EXPECT_EQ(resolver.tinter().renderCount(), 1);

    // Sepia warms a blue icon: red rises above blue.
    const QColor warm = first.image.image().pixelColor(128, 128);
    EXPECT_GT(warm.red(), warm.blue());

    // Another strength is another picture.
    painted.dock.appIcons.tintStrength = 0.6;
    resolver.appIcon(icon, kResolverApp, painted);
    EXPECT_EQ(resolver.tinter().renderCount(), 2);
    EXPECT_TRUE(resolver.tinter().cache().contains(AppIconTinter::cacheKey(
        kResolverApp, DockTintEffect::Sepia, 0.6, painted.dock.tintColors)));
    EXPECT_EQ(
        AppIconTinter::cacheKey(QStringLiteral("/a.desktop"), DockTintEffect::Glow, 0.6,
                                DockTintColors{ThemeColor(1, 0, 0, 1), ThemeColor(0, 0, 1, 0.5),
                                               ThemeColor(1, 1, 1, 1)}),
        QStringLiteral("/a.desktop|glow|0.6|#FF0000|#0000FF80|#FFFFFF"));

    // A null icon gives the plain answer and keeps nothing.
    resolver.setItemStyle({});
    DesktopStyle tinted = resolverStyle(DockAppIconStyle::Tinted);
    EXPECT_EQ(resolver.appIcon(PaintedImage(), QStringLiteral("/b.desktop"), tinted),
              ThemedIcon::plain(PaintedImage()));
    EXPECT_EQ(resolver.tinter().renderCount(), 2);
}

TEST(AppIconResolver, AFullTrashWithoutItsFullVariantAsksTheTrashService)
{
    TestHome home;
    QTemporaryDir root;
    FakeImageGenerator generator;
    generator.sheetGate.emplace();
    TrashObjects trash({root.path(), &generator, nullptr, nullptr});
    AppIconResolver resolver;
    resolver.setTrashObjects(&trash);
    const QImage emptyObject = resolverTestObject(Qt::gray);
    const DesktopStyle style = resolverStyle(DockAppIconStyle::Painted,
                                             {{QStringLiteral("brivel.trash"), emptyObject}});
    const PaintedImage system = resolverTestIcon();

    const ThemedIcon emptyTrash = resolver.trashIcon(system, style, false);
    EXPECT_EQ(emptyTrash.image, style.appSymbols->appImages.value(QStringLiteral("brivel.trash")));
    EXPECT_TRUE(generator.requests.isEmpty())
        << "an object that was there all along: nothing asked";

    const ThemedIcon full = resolver.trashIcon(system, style, true);
    EXPECT_EQ(full.image, emptyTrash.image);
    EXPECT_TRUE(full.isPainted);
    EXPECT_TRUE(full.isOwnSymbol);
    EXPECT_EQ(full.objectKey, QStringLiteral("brivel.trash"));
    EXPECT_TRUE(trash.isPainting(kResolverWorld));
    ASSERT_EQ(generator.requests.size(), 1);
    EXPECT_EQ(generator.requests.first().references.first().png,
              *pngData(style.appSymbols->appSymbols.value(QStringLiteral("brivel.trash"))));
    generator.sheetGate->fire();
}

TEST(AppIconResolver, AMissingTrashObjectIsAskedForAndItsFullVariantPaintedOnArrival)
{
    TestHome home;
    QTemporaryDir root;
    FakeImageGenerator generator;
    generator.sheetGate.emplace();
    TrashObjects trash({root.path(), &generator, nullptr, nullptr});
    RecordingSymbolRequests requests;
    AppIconResolver resolver(&requests);
    resolver.setTrashObjects(&trash);
    const PaintedImage system = resolverTestIcon();

    EXPECT_EQ(resolver.trashIcon(system, resolverStyle(DockAppIconStyle::Painted), false),
              ThemedIcon::plain(system));
    EXPECT_TRUE(resolver.freshTrash().contains(kResolverWorld));
    ASSERT_EQ(requests.requests.size(), 1);
    EXPECT_EQ(requests.requests.first().key, QStringLiteral("brivel.trash"));
    EXPECT_EQ(requests.requests.first().function,
              QStringLiteral("the place to throw away what is no longer needed (a waste container "
                             "of this world)"));
    EXPECT_EQ(requests.requests.first().category, AppSymbolCategory::Files);

    // The object arrives during the run: an empty Trash already has its full variant painted.
    const DesktopStyle arrived = resolverStyle(
        DockAppIconStyle::Painted,
        {{QStringLiteral("brivel.trash"), resolverTestObject(Qt::gray)}});
    resolver.trashIcon(system, arrived, false);
    EXPECT_TRUE(trash.isPainting(kResolverWorld));
    generator.sheetGate->fire();
}

TEST(AppIconResolver, TheMinimizedTileShowsItsKeeperElseThePlaceholder)
{
    RecordingSymbolRequests requests;
    AppIconResolver resolver(&requests);
    DesktopStyle style = resolverStyle(DockAppIconStyle::Painted);
    style.dock.frameColor = ThemeColor(0.5, 0.5, 0.5, 1);
    style.dock.accentColor = ThemeColor(1, 0.5, 0, 1);

    const ThemedIcon placeholder = resolver.minimizedIcon(style);
    EXPECT_EQ(placeholder.image, MinimizedPlaceholder::render(std::nullopt, style.dock.frameColor,
                                                              style.dock.accentColor));
    EXPECT_TRUE(placeholder.isPainted);
    EXPECT_FALSE(placeholder.isOwnSymbol);
    EXPECT_FALSE(placeholder.objectKey);
    ASSERT_EQ(requests.requests.size(), 1);
    EXPECT_EQ(requests.requests.first(), AppIconResolver::minimizedApp());
    EXPECT_EQ(requests.requests.first().function,
              QStringLiteral("the place where work set aside waits until it is needed again (a "
                             "chest, drawer, or basket of this world)"));

    const DesktopStyle withKeeper = resolverStyle(
        DockAppIconStyle::Painted,
        {{QStringLiteral("brivel.minimized"), resolverTestObject(Qt::blue)}});
    const ThemedIcon keeper = resolver.minimizedIcon(withKeeper);
    EXPECT_TRUE(keeper.isOwnSymbol);
    EXPECT_EQ(keeper.objectKey, QStringLiteral("brivel.minimized"));
    EXPECT_EQ(requests.requests.size(), 1);
}

TEST(AppIconResolver, ALinkToAnInstalledEntryIsThatAppAndAnswersAreKept)
{
    TestHome home;
    const QString applications = home.dataHome() + QStringLiteral("/applications");
    ASSERT_TRUE(QDir().mkpath(applications));
    const QString entry = applications + QStringLiteral("/org.example.Mail.desktop");
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nType=Application\nName=Mail\nExec=true\n");
    file.close();
    const QString desktop = home.home() + QStringLiteral("/Desktop");
    ASSERT_TRUE(QDir().mkpath(desktop));
    const QString link = desktop + QStringLiteral("/Mail");
    ASSERT_TRUE(QFile::link(entry, link));
    const QString document = desktop + QStringLiteral("/notes.txt");
    QFile(document).open(QIODevice::WriteOnly);
    const QString documentLink = desktop + QStringLiteral("/notes link");
    ASSERT_TRUE(QFile::link(document, documentLink));

    AppIconResolver resolver;
    EXPECT_EQ(resolver.aliasTarget(link), entry);
    EXPECT_EQ(resolver.aliasTarget(documentLink), std::nullopt);
    EXPECT_EQ(resolver.aliasTarget(document), std::nullopt);

    const PaintedImage icon = resolverTestIcon();
    resolver.desktopItemIcon(link, icon, resolverStyle(DockAppIconStyle::Framed));
    EXPECT_TRUE(resolver.apps().contains(entry));
    EXPECT_FALSE(resolver.apps().contains(link));

    // Kept for the run: the link's later change is not read.
    ASSERT_TRUE(QFile::remove(link));
    ASSERT_TRUE(QFile::link(document, link));
    EXPECT_EQ(resolver.aliasTarget(link), entry);
}

} // namespace
} // namespace brivel::test
