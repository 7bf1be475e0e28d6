// SPDX-License-Identifier: MIT
#include "look/DesktopStyle.h"
#include "folders/SceneFolderCoordinator.h"
#include "recipe/ThemeArtwork.h"
#include "look/AppearanceSettings.h"

#include <QCoreApplication>
#include <QMimeDatabase>

#include <benchmark/benchmark.h>

namespace {

using namespace brivel;

QImage benchLooksSolid(int hue, int side)
{
    QImage image(side, side, QImage::Format_RGBA8888_Premultiplied);
    image.fill(QColor::fromHsv(hue % 360, 160, 200));
    return image;
}

// A desktop of 200 items: 120 folders, 60 photos with thumbnails and 20 text documents, in a
// painted world of twelve folder paintings, a few items with choices of their own.
void BM_CachedItemAppearanceAndTwoHundredLooks(benchmark::State &state)
{
    const QString world(64, u'c');
    AppearanceSettings appearance;
    appearance.setGlobal([](AppearanceOption option) -> std::optional<QString> {
        if (option == AppearanceOption::Labels)
            return QStringLiteral("always");
        return std::nullopt;
    });
    SceneFolderCoordinator coordinator;
    coordinator.setAppearance(&appearance);
    ImageFilePreviews previews;
    previews.setThumbnailer([](const QUrl &url) -> std::optional<QImage> {
        return benchLooksSolid(int(qHash(url.fileName())), 96);
    });
    coordinator.setPreviews(&previews);

    auto paintings = std::make_shared<SceneVignetteSet>();
    paintings->recipeID = world;
    for (int i = 0; i < 12; ++i)
        paintings->images.append(benchLooksSolid(i * 30, 384));
    DesktopStyle style = DesktopStyle::standard();
    style.artwork = std::make_shared<const ThemeArtwork>(
        QStringLiteral("art"), QImage(), QMap<IconCategory, QImage>(), ArtAnalysis());
    style.sceneFolders = paintings;
    style.worldID = world;

    const QMimeDatabase types;
    QList<DesktopItem> items;
    for (int i = 0; i < 200; ++i) {
        DesktopItem item;
        if (i < 120) {
            item.name = QStringLiteral("Folder %1").arg(i);
            item.isDirectory = true;
        } else if (i < 180) {
            item.name = QStringLiteral("photo %1.png").arg(i);
            item.contentType = types.mimeTypeForName(QStringLiteral("image/png"));
        } else {
            item.name = QStringLiteral("notes %1.txt").arg(i);
            item.contentType = types.mimeTypeForName(QStringLiteral("text/plain"));
        }
        item.displayName = item.name;
        item.url = QUrl::fromLocalFile(QStringLiteral("/home/u/Desktop/") + item.name);
        items.append(item);
    }
    appearance.setOverride(AppearanceOption::Painting, QStringLiteral("3"), world,
                           SceneFolderAssignments::key(items[0]));
    appearance.setOverride(AppearanceOption::Labels, QStringLiteral("never"), world,
                           SceneFolderAssignments::key(items[1]));
    appearance.setOverride(AppearanceOption::ImageFiles, QStringLiteral("plainPreview"), world,
                           SceneFolderAssignments::key(items[150]));

    const auto noSlot = [](const QString &) { return std::optional<GridSlot>(); };
    // Warm: the thumbnails made and the placement cached, as on any redraw after the first.
    coordinator.itemAppearance(items, paintings, world, noSlot);
    while (!previews.pending().isEmpty())
        QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    coordinator.itemAppearance(items, paintings, world, noSlot);

    const ThemedIcon plain = ThemedIcon::plain(PaintedImage(benchLooksSolid(0, 128), 2));
    for (auto _ : state) {
        const QMap<QString, QImage> pictures = coordinator.itemAppearance(items, paintings, world,
                                                                          noSlot);
        for (const DesktopItem &item : std::as_const(items)) {
            ThemedIcon icon = coordinator.look(plain, item, pictures, style);
            benchmark::DoNotOptimize(icon);
        }
    }
}

} // namespace

BENCHMARK(BM_CachedItemAppearanceAndTwoHundredLooks)->Unit(benchmark::kMillisecond);
