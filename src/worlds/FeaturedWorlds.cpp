// SPDX-License-Identifier: MIT
#include "worlds/FeaturedWorlds.h"

#include "art/pipeline/ArtCache.h"
#include "foundation/FileWrites.h"
#include "foundation/Logging.h"
#include "foundation/SetIfChanged.h"
#include "living/LivingWorldsController.h"
#include "platform/files/ImageDecoding.h"
#include "platform/files/RegularFile.h"
#include "worlds/FeaturedBundle.h"
#include "worlds/WorldLibrary.h"
#include "worlds/WorldsController.h"

#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>

namespace brivel {

namespace {

/// No art manifest comes near this; a larger file is not one.
constexpr qint64 maxFeaturedManifestBytes = 1024 * 1024;

QString featuredOutcomeText(const WorldApplyOutcome &outcome)
{
    if (!outcome.isApplied())
        return QStringLiteral("not found");
    return QStringLiteral("applied \u201C%1\u201D%2")
        .arg(outcome.name,
             outcome.artCached ? QString() : QStringLiteral(" (painting not cached)"));
}

/// Downloads the starter's thumbnail into `file`, only when the bytes are a picture: a page
/// answered in place of the image must not stand in for it, since an existing file is never
/// fetched again. Failures are dropped; the next pass tries again.
QCoro::Task<> fetchFeaturedThumbnail(FeaturedInstaller::Download download, StarterWorld starter,
                                     QString file)
{
    const auto link = starter.art.constFind(QStringLiteral("thumbnail.png"));
    if (link == starter.art.cend())
        co_return;
    const std::optional<QUrl> url = FeaturedInstaller::linkURL(*link);
    if (!url)
        co_return;
    QByteArray bytes;
    try {
        bytes = co_await download(*url, CancelToken());
    } catch (const Error &) {
        co_return;
    }
    if (decodeImage(bytes).isNull())
        co_return;
    try {
        writeFileAtomically(file, bytes);
    } catch (const Error &) {
    }
}

} // namespace

FeaturedWorlds::FeaturedWorlds(QString root, WorldsController *worlds,
                               FeaturedInstaller::Download download, QObject *parent)
    : QObject(parent)
    , m_root(std::move(root))
    , m_worlds(worlds)
    , m_download(std::move(download))
{
}

FeaturedWorlds::~FeaturedWorlds() = default;

WorldsController *FeaturedWorlds::worlds() const
{
    return m_worlds;
}

void FeaturedWorlds::setEntries(const QList<FeaturedEntry> &entries)
{
    setIfChanged(this, m_entries, entries, &FeaturedWorlds::entriesChanged);
}

void FeaturedWorlds::setNotice(const std::optional<QString> &notice)
{
    setIfChanged(this, m_notice, notice, &FeaturedWorlds::noticeChanged);
}

void FeaturedWorlds::setApplying(const std::optional<QString> &applying)
{
    setIfChanged(this, m_applying, applying, &FeaturedWorlds::applyingChanged);
}

QList<FeaturedEntry> FeaturedWorlds::makeEntries(const QList<StarterWorld> &starters)
{
    QList<FeaturedEntry> entries;
    for (const StarterWorld &starter : starters) {
        if (!FeaturedBundle::isSafeSlug(starter.slug))
            continue;
        const FeaturedEntry still{starter, false};
        entries.append(still);
        if (still.hasLivingClip())
            entries.append({starter, true});
    }
    return entries;
}

QCoro::Task<> FeaturedWorlds::loadThumbnails(QList<StarterWorld> starters)
{
    QPointer<FeaturedWorlds> self = this;
    const QString folder = m_root + QStringLiteral("/featured");
    if (!QDir().mkpath(folder))
        qCWarning(lcSnapshots, "Could not create the featured thumbnails folder");
    const FeaturedInstaller::Download download = m_download;
    for (const StarterWorld &starter : starters) {
        if (!FeaturedBundle::isSafeSlug(starter.slug) || m_images.contains(starter.slug))
            continue;
        const QString file = folder + QLatin1Char('/') + starter.slug + QStringLiteral(".png");
        if (!QFileInfo::exists(file)) {
            co_await fetchFeaturedThumbnail(download, starter, file);
            if (!self)
                co_return;
        }
        const QImage image = decodeImageFile(file);
        if (image.isNull())
            continue;
        m_images.insert(starter.slug, image);
        ++m_thumbnailRevision;
        Q_EMIT thumbnailRevisionChanged(m_thumbnailRevision);
    }
}

std::optional<QImage> FeaturedWorlds::thumbnail(const StarterWorld &starter) const
{
    if (const auto it = m_images.constFind(starter.slug); it != m_images.cend())
        return *it;
    return std::nullopt;
}

std::optional<World> FeaturedWorlds::installedWorld(const StarterWorld &starter) const
{
    if (!m_worlds || !FeaturedBundle::isSafeSlug(starter.slug))
        return std::nullopt;
    std::optional<World> world = m_worlds->library()->worldForID(
        FeaturedBundle::worldID(starter.slug));
    if (!world || !world->artID || !ArtCache::isArtId(*world->artID))
        return std::nullopt;
    // The art cache's manifest is written last: without a whole one the world's painting is
    // incomplete and the world is installed again. Read without blocking: this runs on the main
    // thread, and a FIFO in the manifest's place is no manifest.
    const QString path = m_root + QStringLiteral("/art/") + *world->artID
                         + QStringLiteral("/manifest.json");
    const RegularFileRead file = readRegularFile(path, maxFeaturedManifestBytes);
    if (!file.isRead())
        return std::nullopt;
    const QJsonDocument document = QJsonDocument::fromJson(file.bytes);
    if (!document.isObject())
        return std::nullopt;
    try {
        ArtCache::Manifest::fromJson(document.object(), path);
    } catch (const Error &) {
        return std::nullopt;
    }
    return world;
}

bool FeaturedWorlds::isApplied(const FeaturedEntry &entry) const
{
    const std::optional<World> world = installedWorld(entry.starter);
    if (!world || m_worlds->onScreenRecipeID() != world->recipeID)
        return false;
    if (!entry.hasLivingClip())
        return true;
    bool isLiving = false;
    if (const LivingWorldsController *living = m_worlds->living()) {
        if (const std::optional<LivingManifest> manifest = living->manifestForWorld(*world))
            isLiving = manifest->isEnabled;
    }
    return isLiving == entry.isAnimated;
}

FeaturedInstaller FeaturedWorlds::installer() const
{
    QPointer<WorldLibrary> library = m_worlds ? m_worlds->library() : nullptr;
    return {m_root, m_download,
            [library] { return library ? library->now() : QDateTime::currentDateTimeUtc(); }};
}

QCoro::Task<> FeaturedWorlds::apply(FeaturedEntry entry)
{
    if (m_applying || !m_worlds)
        co_return;
    QPointer<FeaturedWorlds> self = this;
    setApplying(entry.id());
    setNotice(std::nullopt);
    const QString slug = entry.starter.slug;

    std::optional<World> world = installedWorld(entry.starter);
    if (!world) {
        std::optional<QString> failure;
        try {
            world = co_await installer().install(entry.starter);
        } catch (const Error &error) {
            failure = error.userMessage();
        }
        if (!self)
            co_return;
        if (failure || !m_worlds) {
            qCCritical(lcSnapshots, "Featured world %s didn't apply: %s", qUtf8Printable(slug),
                       qUtf8Printable(failure.value_or(QStringLiteral("My Worlds is gone"))));
            setNotice(QStringLiteral("\u201C%1\u201D couldn't be downloaded. Check your connection "
                                     "and try again.")
                          .arg(entry.displayName()));
            setApplying(std::nullopt);
            co_return;
        }
        // A reinstall replaces the earlier record: not a favourite, both dates now.
        m_worlds->library()->saveWorld(*world);
        qCInfo(lcSnapshots, "Installed featured world %s", qUtf8Printable(slug));
    }

    WorldsController *worlds = m_worlds;
    if (entry.hasLivingClip()) {
        if (LivingWorldsController *living = worlds->living()) {
            // The installer wrote the manifest behind the controller's back.
            living->reloadManifests();
            living->setLiving(*world, entry.isAnimated);
        }
    }
    const WorldApplyOutcome outcome = co_await worlds->applyWorld(world->id);
    if (!self)
        co_return;
    qCInfo(lcSnapshots, "Applied featured world \u201C%s\u201D: %s",
           qUtf8Printable(entry.displayName()), qUtf8Printable(featuredOutcomeText(outcome)));
    setApplying(std::nullopt);
}

} // namespace brivel
