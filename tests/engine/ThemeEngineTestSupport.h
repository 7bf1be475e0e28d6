// SPDX-License-Identifier: MIT
#pragma once

#include "engine/theme/ThemeController.h"

#include "art/pipeline/ArtCache.h"
#include "art/pipeline/ArtProducing.h"
#include "wallpaper/WallpaperRendering.h"
#include "foundation/CanonicalJson.h"
#include "foundation/OneShotEvent.h"
#include "recipe/ThemeArtwork.h"
#include "recipe/ThemeRecipe.h"

#include "support/FakeClock.h"
#include "support/TestFiles.h"
#include "support/TestHome.h"

#include <QBuffer>

#include <chrono>

// Fakes and worlds shared by the world engine's test files.
namespace brivel {

/// A readable desktop entry with desktop-file id `id` in the applications folder of `home`: only
/// an entry that can be read is known to the symbol painter by its id. Returns its path.
inline QString themeDockAppEntry(const test::TestHome &home, const QString &id)
{
    const QString path = home.dataHome() + QStringLiteral("/applications/") + id
                         + QStringLiteral(".desktop");
    test::writeFile(path,
                    "[Desktop Entry]\nType=Application\nName=" + id.toUtf8() + "\nExec=true\n");
    return path;
}

inline QCoro::Task<> themeWaitFor(OneShotEvent event)
{
    co_await event;
}

class ThemeTestRenderer final : public WallpaperRendering
{
public:
    std::optional<QImage> render(const ThemeWallpaper &, int width, int height,
                                 double) const override
    {
        QImage image(width, height, QImage::Format_RGBA8888_Premultiplied);
        image.fill(Qt::darkBlue);
        return image;
    }
};

inline std::shared_ptr<const ThemeArtwork> themeArtwork(const QString &id)
{
    QImage wallpaper(16, 10, QImage::Format_RGB32);
    wallpaper.fill(Qt::darkGreen);
    return std::make_shared<const ThemeArtwork>(id, wallpaper, QMap<IconCategory, QImage>(),
                                                ArtAnalysis());
}

// Paints instantly after `paintTime` on the fake clock, or holds until released, or fails.
class ThemeFakeProducer final : public ArtProducing
{
public:
    explicit ThemeFakeProducer(test::FakeClock *clock)
        : m_clock(clock)
        , m_cache(ArtCache::defaultRoot())
    {
    }

    QCoro::Task<ArtResult> paint(ArtRequest request) override
    {
        requests.append(request);
        const QString id = cacheKey(request);
        if (hold)
            co_await release;
        m_clock->advance(paintTime);
        if (error)
            throw *error;
        co_return ArtResult{themeArtwork(id), ArtStats(), notKept};
    }

    QString cacheKey(const ArtRequest &request) const override
    {
        return sha256Hex(QStringLiteral("%1|%2|%3")
                             .arg(request.art.subject)
                             .arg(int(request.iconZone))
                             .arg(request.lanes)
                             .toUtf8());
    }

    const ArtCache &cache() const override { return m_cache; }

    void store(const QString &id) const
    {
        QImage wallpaper(16, 10, QImage::Format_RGB32);
        wallpaper.fill(Qt::darkRed);
        QByteArray jpeg;
        QBuffer buffer(&jpeg);
        buffer.open(QIODevice::WriteOnly);
        wallpaper.save(&buffer, "JPEG");
        ArtCache::Manifest manifest;
        manifest.id = id;
        manifest.createdAt = QDateTime(QDate(2026, 1, 1), QTime(9, 0), Qt::UTC);
        m_cache.save(id, jpeg, std::nullopt, {}, manifest);
    }

    QList<ArtRequest> requests;
    std::chrono::milliseconds paintTime = std::chrono::milliseconds(12300);
    bool hold = false;
    OneShotEvent release;
    std::optional<ImageGenerationError> error;
    QString notKept; // the painting could not be kept on disk, and why

private:
    test::FakeClock *m_clock;
    ArtCache m_cache;
};

inline ThemeRecipe themeWorld(const QString &name, const QString &subject)
{
    ThemeRecipe recipe = ThemeRecipe::defaultRecipe();
    recipe.name = name;
    ThemeArt art;
    art.subject = subject;
    art.setting = QStringLiteral("a quiet valley");
    art.timeOfDay = QStringLiteral("dusk");
    art.weather = QStringLiteral("clear");
    art.medium = QStringLiteral("oil painting");
    art.style = QStringLiteral("impressionist");
    art.iconStyle = QStringLiteral("painted objects");
    recipe.art = art;
    return recipe;
}

/// An engine over the history at `historyPath` with the system fonts, the fixture's wallpaper
/// cache, displays, clock, sleeper and painter, and the test's own optional parts.
inline std::unique_ptr<ThemeController>
makeThemeEngine(const QString &historyPath, WallpaperImageCache &wallpapers,
                std::function<QList<QSizeF>()> screens, const Clock &clock, Sleeper &sleeper,
                ArtProducing &producer, ThemeController::OptionalParts with = {})
{
    return std::make_unique<ThemeController>(ThemeController::Parts{
        .store = ThemeHistoryStore(historyPath),
        .fonts = FontCatalog::systemOnly(),
        .wallpapers = wallpapers,
        .screenSizes = std::move(screens),
        .clock = clock,
        .sleeper = sleeper,
        .artProducer = producer,
        .optional = std::move(with),
    });
}

} // namespace brivel
