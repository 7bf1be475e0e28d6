// SPDX-License-Identifier: MIT
#include "worlds/WorldsController.h"

#include "look/DesktopAppearance.h"
#include "look/ThemeShowing.h"
#include "foundation/Logging.h"
#include "foundation/SetIfChanged.h"
#include "living/LivingWorldsController.h"
#include "platform/files/ImageDecoding.h"
#include "worlds/FeaturedWorlds.h"
#include "worlds/WorldLibrary.h"
#include "worlds/WorldResolver.h"
#include "worlds/WorldThumbnailRendering.h"

#include <QCoroTimer>
#include <QFutureWatcher>
#include <QtConcurrent>
#include <QFileInfo>
#include <QPainter>

namespace brivel {

namespace {

WorldChoice choiceOfWorld(const World &world)
{
    return {world.id, world.name, world.wish};
}

} // namespace

WorldsController::WorldsController(WorldLibrary *library, ThemeShowing *themes,
                                   WorldThumbnailRendering *thumbnails, QObject *parent)
    : QObject(parent)
    , m_library(library)
    , m_themes(themes)
    , m_thumbnails(thumbnails)
{
}

WorldsController::~WorldsController() = default;

void WorldsController::setLiving(LivingWorldsController *living)
{
    if (living == m_living)
        return;
    m_living = living;
    Q_EMIT livingChanged();
}

FeaturedWorlds *WorldsController::featured() const
{
    return m_featured;
}

void WorldsController::setFeatured(FeaturedWorlds *featured)
{
    if (featured == m_featured)
        return;
    m_featured = featured;
    Q_EMIT featuredChanged();
}

void WorldsController::setRepaintOffer(const std::optional<World> &offer)
{
    setIfChanged(this, m_repaintOffer, offer, &WorldsController::repaintOfferChanged);
}

void WorldsController::setIsRepainting(bool repainting)
{
    setIfChanged(this, m_isRepainting, repainting, &WorldsController::isRepaintingChanged);
}

void WorldsController::offerRepaintOfShownWorld()
{
    const std::optional<QString> recipeID = onScreenRecipeID();
    const std::optional<World> world = recipeID ? m_library->worldForRecipeID(*recipeID)
                                                : std::nullopt;
    if (!world || world->isColorsOnly())
        return;
    qCInfo(lcSnapshots, "\u201C%s\u201D is on screen without its painting; offering to paint it",
           qUtf8Printable(world->name));
    setRepaintOffer(world);
}

std::optional<QString> WorldsController::onScreenRecipeID() const
{
    const ThemeHistory &history = m_themes->history();
    if (history.entries.isEmpty())
        return std::nullopt;
    return World::computeRecipeID(history.currentRecipe());
}

QString WorldsController::thumbnailPath(const QString &id) const
{
    const QString folder = m_library->store().worldFolder(id);
    return folder.isEmpty() ? QString() : folder + QStringLiteral("/thumbnail.png");
}

QList<WorldSummary> WorldsController::summaries() const
{
    return m_library->summaries();
}

WorldSearchResult WorldsController::findWorld(const QString &query) const
{
    const WorldResolver::Resolution resolution = WorldResolver::resolve(query, m_library->worlds());
    switch (resolution.kind) {
    case WorldResolver::Resolution::Kind::Match:
        return choiceOfWorld(resolution.worlds.first());
    case WorldResolver::Resolution::Kind::Ambiguous: {
        QList<WorldChoice> choices;
        for (const World &world : resolution.worlds)
            choices.append(choiceOfWorld(world));
        return choices;
    }
    case WorldResolver::Resolution::Kind::None:
        break;
    }
    return std::monostate();
}

QCoro::Task<WorldApplyOutcome> WorldsController::applyWorld(QString id)
{
    QPointer<WorldsController> self = this;
    const std::optional<World> world = m_library->worldForID(id);
    if (!world)
        co_return WorldApplyOutcome::notFound();
    ThemeShowing *themes = m_themes;

    const auto stamp = [](WorldsController *controller, const QString &worldID) {
        // The world may have been changed or removed while the engine worked.
        if (std::optional<World> current = controller->m_library->worldForID(worldID)) {
            current->lastUsedAt = controller->m_library->now();
            controller->m_library->saveWorld(*current);
        }
    };

    const bool onScreen = onScreenRecipeID() == world->recipeID;
    if (onScreen && (world->isColorsOnly() || themes->appearance()->style().artwork)) {
        co_await themes->reapplyCurrentWorld();
        if (self)
            stamp(self, id);
        co_return WorldApplyOutcome::applied(world->name, true);
    }

    const bool cached = co_await themes->applyWorld(world->recipe, world->wish, world->artID);
    if (!self)
        co_return WorldApplyOutcome::applied(world->name, cached);
    stamp(self, id);
    setRepaintOffer(cached ? std::nullopt : world);
    qCInfo(lcSnapshots, "Applied \u201C%s\u201D from My Worlds%s", qUtf8Printable(world->name),
           cached ? "" : " (painting not cached)");
    co_return WorldApplyOutcome::applied(world->name, cached);
}

void WorldsController::checkThumbnails()
{
    m_library->migrateHistory(m_themes->history());
    for (const World &world : m_library->worlds()) {
        const QString path = thumbnailPath(world.id);
        if (!path.isEmpty() && !QFileInfo::exists(path))
            queueThumbnail(world.id);
    }
}

namespace {

// True when a thumbnail read for `asked` (empty: as stored) has fewer pixels than `wanted` asks.
bool thumbnailSmallerThan(QSize asked, QSize wanted)
{
    if (asked.isEmpty())
        return false;
    return wanted.isEmpty() || asked.width() < wanted.width() || asked.height() < wanted.height();
}

// The stored thumbnail scaled down to `pixels` as a card's paint would stretch it, so that the
// card shows the same pixels; as stored when `pixels` is empty or not smaller. Any thread.
QImage thumbnailAtSize(const QImage &stored, QSize pixels)
{
    if (stored.isNull() || pixels.isEmpty()
        || (pixels.width() >= stored.width() && pixels.height() >= stored.height()))
        return stored;
    QImage scaled(pixels, QImage::Format_ARGB32_Premultiplied);
    if (scaled.isNull())
        return stored;
    scaled.fill(Qt::transparent);
    QPainter painter(&scaled);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(pixels)), stored);
    return scaled;
}

} // namespace

std::optional<QImage> WorldsController::thumbnail(const World &world, QSize pixels)
{
    // Every world's card picture is kept for as long as the app runs, one more with every
    // wish: kept at the size the card draws it, a 720 × 450 thumbnail shrinks to a tenth.
    std::optional<QImage> kept;
    bool read = true;
    if (const auto it = m_images.constFind(world.id); it != m_images.cend()) {
        kept = it->image;
        read = thumbnailSmallerThan(it->asked, pixels);
    }
    if (read)
        readThumbnail(world.id, pixels);
    return kept;
}

void WorldsController::readThumbnail(const QString &id, QSize pixels)
{
    const QString path = thumbnailPath(id);
    if (path.isEmpty() || m_reads.contains(id))
        return;
    if (!QFileInfo::exists(path)) {
        // A card painted while its thumbnail is being made waits for that one: rendering it
        // again would read and decode the world's painting a second time.
        if (id != m_thumbnailUnderWay)
            queueThumbnail(id);
        return;
    }
    const quint64 ticket = ++m_lastRead;
    m_reads.insert(id, ticket);
    // Decoded on the pool: the cards of a window being shown would otherwise hold up its first
    // paint. Thumbnails of starter worlds are downloaded, so the file is decoded as outside data.
    auto *watcher = new QFutureWatcher<QImage>(this);
    connect(watcher, &QFutureWatcher<QImage>::finished, this, [this, watcher, id, ticket, pixels] {
        watcher->deleteLater();
        // A render or a removal since makes this read stale.
        if (m_reads.value(id) != ticket)
            return;
        m_reads.remove(id);
        const QImage image = watcher->result();
        if (image.isNull()) {
            queueThumbnail(id);
            return;
        }
        m_images.insert(id, KeptThumbnail{image, pixels});
        ++m_thumbnailRevision;
        Q_EMIT thumbnailRevisionChanged(m_thumbnailRevision);
    });
    watcher->setFuture(QtConcurrent::run(
        [path, pixels] { return thumbnailAtSize(decodeImageFile(path), pixels); }));
}

void WorldsController::queueThumbnail(const QString &id)
{
    if (m_pendingThumbnails.contains(id))
        return;
    m_pendingThumbnails.append(id);
    if (m_isRenderingThumbnails)
        return;
    m_isRenderingThumbnails = true;
    renderThumbnails(this);
}

QCoro::Task<> WorldsController::renderThumbnails(QPointer<WorldsController> self)
{
    // Let the caller finish first: the loop always runs after the call that queued it.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    while (self && !self->m_pendingThumbnails.isEmpty()) {
        const QString id = self->m_pendingThumbnails.takeFirst();
        const std::optional<World> world = self->m_library->worldForID(id);
        if (!world)
            continue;
        self->m_thumbnailUnderWay = id;
        const DesktopStyle style = co_await self->m_themes->previewWorld(world->recipe,
                                                                         world->artID);
        if (!self)
            co_return;
        self->m_thumbnailUnderWay.clear();
        if (self->m_thumbnails->render(style, self->thumbnailPath(id))) {
            self->m_images.remove(id);
            self->m_reads.remove(id);
            ++self->m_thumbnailRevision;
            Q_EMIT self->thumbnailRevisionChanged(self->m_thumbnailRevision);
        }
        // One world at a time, giving the interface its turn between them.
        co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    }
    if (self)
        self->m_isRenderingThumbnails = false;
}

QCoro::Task<> WorldsController::repaintOfferedWorld()
{
    QPointer<WorldsController> self = this;
    const std::optional<World> offer = m_repaintOffer;
    if (!offer || onScreenRecipeID() != offer->recipeID) {
        // Another world was shown meanwhile: the offer lapses without painting.
        setRepaintOffer(std::nullopt);
        co_return;
    }
    setIsRepainting(true);
    ThemeShowing *themes = m_themes;
    themes->setExplicitApplyPending(true);
    const ArtPaintResult result = co_await themes->paintCurrentWorld(true);
    if (!self)
        co_return;
    if (result.kind() != ArtPaintResult::Kind::Superseded)
        themes->saveToMyWorlds();
    setIsRepainting(false);
    setRepaintOffer(std::nullopt);
    queueThumbnail(offer->id);
}

WorldRemoval WorldsController::deleteWorld(const World &world)
{
    const WorldRemoval removal = m_library->removeWorld(world.id, onScreenRecipeID());
    m_images.remove(world.id);
    m_reads.remove(world.id);
    if (m_living)
        m_living->reloadManifests();
    return removal;
}

QCoro::Task<std::optional<QString>> WorldsController::bringToLife(World world)
{
    QPointer<WorldsController> self = this;
    if (!m_living)
        co_return std::nullopt;
    if (onScreenRecipeID() != world.recipeID) {
        co_await applyWorld(world.id);
        if (!self || !m_living)
            co_return std::nullopt;
    }
    // The living-worlds controller works on the world on screen.
    co_return co_await m_living->bringToLife();
}

} // namespace brivel
