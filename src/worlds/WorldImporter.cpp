// SPDX-License-Identifier: MIT
#include "worlds/WorldImporter.h"

#include "account/AppWorldBrief.h"
#include "ai/AccountAIRoute.h"
#include "look/ThemeShowing.h"
#include "folders/SceneFolderCoordinator.h"
#include "folders/SceneVignetteSlicer.h"
#include "folders/SceneVignetteStore.h"
#include "foundation/CancelToken.h"
#include "foundation/Logging.h"
#include "foundation/TaskHandle.h"
#include "wallpaper/PrepaintedWallpapers.h"
#include "platform/files/ImageDecoding.h"
#include "recipe/ThemeChange.h"
#include "look/AppIconStylePreference.h"
#include "symbols/AppSymbolCoordinator.h"
#include "look/PaintedApp.h"
#include "wish/WishPlan.h"
#include "wish/WishPlanResolver.h"
#include "worlds/FeaturedInstaller.h"
#include "symbols/WebWorldObjects.h"
#include "recipe/World.h"

#include <QCoroFuture>
#include <QJsonObject>
#include <QRect>
#include <QSet>
#include <QtConcurrent>

#include <exception>

namespace brivel {

namespace {

const QString kUnreadableWorld = QStringLiteral("This world couldn't be read.");
const QString kNoPainting = QStringLiteral("This world has no painting.");
const QString kMissingPaintings = QStringLiteral("This world's paintings are missing.");
const QString kUnreadablePaintings = QStringLiteral("The world's paintings couldn't be read.");

const QString kWallpaperName = QStringLiteral("wallpaper.jpg");
const QString kFirstSheetName = QStringLiteral("folders-1.png");
const QString kSecondSheetName = QStringLiteral("folders-2.png");

/// A copy of the client lives in the frame: the download outlives whoever started it.
QCoro::Task<QByteArray> fetchWorldFile(AccountClient client, QUrl url, CancelToken cancel)
{
    QCoro::Task<QByteArray> download = client.download(std::move(url), std::move(cancel));
    co_return co_await std::move(download);
}

/// The painting inside one quarter of the second folder sheet, drawn at the stored side; none
/// when the quarter holds no painting or cannot be cut.
std::optional<QImage> importedQuarter(const QImage &sheet, const QRect &quarter)
{
    if (quarter.isEmpty() || !sheet.rect().contains(quarter))
        return std::nullopt;
    const QImage part = sheet.copy(quarter);
    if (part.isNull())
        return std::nullopt;
    const std::optional<std::pair<QRect, int>> square = SceneVignetteSlicer::innerSquare(part);
    if (!square || square->first.isEmpty() || !part.rect().contains(square->first))
        return std::nullopt;
    const QImage painting = part.copy(square->first);
    if (painting.isNull())
        return std::nullopt;
    return SceneVignetteSlicer::resized(painting, SceneVignetteStore::pixels).value_or(painting);
}

QString paintResultText(const ArtPaintResult &result)
{
    switch (result.kind()) {
    case ArtPaintResult::Kind::Painted:
        return QStringLiteral("painted");
    case ArtPaintResult::Kind::Failed:
        return QStringLiteral("failed(%1)")
            .arg(result.error() ? result.error()->description() : QString());
    case ArtPaintResult::Kind::NotNeeded:
        return QStringLiteral("notNeeded");
    case ArtPaintResult::Kind::Cached:
        return QStringLiteral("cached");
    case ArtPaintResult::Kind::NotCached:
        return QStringLiteral("notCached");
    case ArtPaintResult::Kind::Superseded:
        return QStringLiteral("superseded");
    }
    return {};
}

/// What storing the folder art came to: the write's failure text, if any.
struct FolderArtWrite
{
    std::optional<QString> failure;
};

/// What writing the Dock objects came to: the number written, or the failure text.
struct DockObjectsWrite
{
    int written = 0;
    std::optional<QString> failure;
};

} // namespace

WorldImporter::WorldImporter() = default;

WorldImporter::WorldImporter(AccountClient client, ThemeShowing &themes,
                             SceneFolderCoordinator *folders, AppSymbolCoordinator *symbols,
                             PrepaintedWallpapers &prepainted, AccountAIRoute *route,
                             AppIconStylePreference *iconStyle)
    : m_client(std::move(client))
    , m_themes(&themes)
    , m_folders(folders)
    , m_symbols(symbols)
    , m_prepainted(&prepainted)
    , m_route(route)
    , m_iconStyle(iconStyle)
{
}

WorldImporter::~WorldImporter() = default;

std::optional<QUrl> WorldImporter::artLink(const QMap<QString, QString> &art, const QString &name)
{
    const auto link = art.constFind(name);
    if (link == art.cend())
        return std::nullopt;
    // The links are outside text: only what the account would fetch counts as a link, so a
    // local file or a plain-text host is never asked for.
    return FeaturedInstaller::linkURL(*link);
}

QCoro::Task<> WorldImporter::importWorld(ClaimedWorld world)
{
    QPointer<ThemeShowing> themes = m_themes;
    if (!themes || !m_client)
        throw AccountError::server(kUnreadableWorld);

    // The recipe, and art to paint it with; nothing is fetched before both are known.
    const ThemeRecipe recipe = resolveRecipe(world);
    if (!recipe.art)
        throw AccountError::server(kNoPainting);

    // The paintings, then the folder sheets read off the main thread.
    QCoro::Task<Files> downloading = downloadPaintings(world.art);
    const Files files = co_await std::move(downloading);
    QFuture<std::optional<FolderArt>> reading = QtConcurrent::run(
        [first = files.firstSheet, second = files.secondSheet] {
            return readFolderArt(first, second);
        });
    const std::optional<FolderArt> folderArt = co_await reading;
    if (!folderArt)
        throw AccountError::server(kUnreadablePaintings);

    // Into the stores. None of these fails the import.
    QCoro::Task<> storing = storeFolderArt(*folderArt, frameMaterial(world.frame),
                                           world.subjects.value_or(QStringList()), recipe);
    co_await std::move(storing);
    if (m_prepainted)
        m_prepainted->add(recipe.art->subject, recipe.art->setting, files.wallpaper);
    QCoro::Task<> objects = importDockObjects(world, recipe);
    co_await std::move(objects);

    // The account's route starts the world, so its painting is billed to it.
    if (m_route) {
        QCoro::Task<> beginning = beginWithRoute(world, recipe);
        co_await std::move(beginning);
    }

    // Staged, painted and kept in My Worlds.
    if (!themes)
        throw AccountError::server(kUnreadableWorld);
    QCoro::Task<> staging = themes->stageWorld(recipe, world.wish);
    co_await std::move(staging);
    if (!themes)
        throw AccountError::server(kUnreadableWorld);
    themes->setExplicitApplyPending(true);
    QCoro::Task<ArtPaintResult> painting = themes->paintCurrentWorld(true);
    const ArtPaintResult result = co_await std::move(painting);
    // A failed painting still keeps the world, with its colours and fonts; a superseded one
    // belongs to the world that overtook it.
    if (themes && result.kind() != ArtPaintResult::Kind::Superseded)
        themes->saveToMyWorlds();
    qCInfo(lcApp).noquote()
        << QStringLiteral("Imported a saved world: %1").arg(paintResultText(result));
    if (result.kind() == ArtPaintResult::Kind::Failed && result.error())
        throw AccountError::server(ArtPaintResult::failureReply(*result.error()));
}

ThemeRecipe WorldImporter::resolveRecipe(const ClaimedWorld &world) const
{
    const ThemeShowing *themes = m_themes;
    // The resolver works against the current world; a history without one cannot resolve.
    if (!themes || !themes->history().isConsistent())
        throw AccountError::server(kUnreadableWorld);
    std::optional<ThemeRecipe> resolved;
    try {
        const QJsonObject planJson{{QStringLiteral("action"), QStringLiteral("applyTheme")},
                                   {QStringLiteral("recipe"), world.recipe.toQJson()},
                                   {QStringLiteral("reply"), QString()}};
        const WishPlan plan = decodeWishPlan(JSONValue::fromQJson(planJson));
        const QList<FontFamily> &families = themes->fonts().available;
        const ResolvedWish wish = WishPlanResolver::resolve(
            plan, themes->history().currentRecipe(),
            QSet<FontFamily>(families.cbegin(), families.cend()),
            ThemeChange::allowedPaths(families));
        if (wish.kind() == ResolvedWish::Kind::Apply && wish.recipe())
            resolved = *wish.recipe();
    } catch (const WishPlanResolver::ResolutionError &error) {
        // A new look must have art direction; a website world without it lacks its painting.
        if (error.reason() == WishPlanResolver::ResolutionError::Reason::MissingArt)
            throw AccountError::server(kNoPainting);
    } catch (const Error &) {
        // The website's recipe is outside text; why it does not read is no news to the user.
    }
    if (!resolved)
        throw AccountError::server(kUnreadableWorld);
    if (m_iconStyle)
        return m_iconStyle->applyingIconStyle(std::move(*resolved));
    return std::move(*resolved);
}

QCoro::Task<WorldImporter::Files> WorldImporter::downloadPaintings(QMap<QString, QString> art) const
{
    QList<QUrl> links;
    for (const QString &name : {kWallpaperName, kFirstSheetName, kSecondSheetName}) {
        const std::optional<QUrl> link = artLink(art, name);
        if (!link)
            throw AccountError::server(kMissingPaintings);
        links.append(*link);
    }

    const AccountClient client = *m_client;
    QList<TaskHandle<QByteArray>> downloads;
    for (const QUrl &link : std::as_const(links))
        downloads.append(TaskHandle<QByteArray>::start([client, link](CancelToken cancel) {
            return fetchWorldFile(client, link, std::move(cancel));
        }));

    QList<QByteArray> bodies;
    std::optional<AccountError> failure;
    for (const TaskHandle<QByteArray> &download : std::as_const(downloads)) {
        try {
            QCoro::Task<QByteArray> arriving = download.result();
            bodies.append(co_await std::move(arriving));
        } catch (const AccountError &error) {
            failure = error;
        } catch (...) {
            failure = AccountError::offline();
        }
        if (failure)
            break;
    }
    if (failure) {
        // The import ends here: the other downloads stop, and are over before it reports.
        for (const TaskHandle<QByteArray> &download : std::as_const(downloads))
            download.cancel();
        for (const TaskHandle<QByteArray> &download : std::as_const(downloads)) {
            try {
                QCoro::Task<QByteArray> ending = download.result();
                co_await std::move(ending);
            } catch (...) {
                // Their outcome no longer matters.
            }
        }
        throw *failure;
    }
    co_return Files{bodies.at(0), bodies.at(1), bodies.at(2)};
}

QCoro::Task<> WorldImporter::beginWithRoute(ClaimedWorld world, ThemeRecipe recipe)
{
    AccountAIRoute *route = m_route;
    bool alreadyImported = false;
    try {
        QCoro::Task<> beginning = route->beginClaimedWorld(world.id, AppWorldBrief::make(recipe));
        co_await std::move(beginning);
    } catch (const AccountError &error) {
        if (error.code() != AccountError::Code::alreadyImported)
            throw;
        alreadyImported = true;
    }
    if (alreadyImported) {
        qCInfo(lcApp)
            << "This website world was already brought in; staging it again without a start";
        route->insertImportedWorld(World::computeRecipeID(recipe));
    }
}

std::optional<WorldImporter::FolderArt> WorldImporter::readFolderArt(const QByteArray &firstSheet,
                                                                     const QByteArray &secondSheet)
{
    const QImage first = decodeImage(firstSheet);
    const QImage second = decodeImage(secondSheet);
    if (first.isNull() || second.isNull())
        return std::nullopt;
    FolderArt art;
    art.vignettes = SceneVignetteSlicer::slice(first, 2, 2, {}).images;
    const int halfWidth = second.width() / 2;
    const int halfHeight = second.height() / 2;
    if (std::optional<QImage> fifth = importedQuarter(second, QRect(0, 0, halfWidth, halfHeight)))
        art.vignettes.append(std::move(*fifth));
    art.swatch = importedQuarter(second, QRect(halfWidth, 0, halfWidth, halfHeight));
    return art;
}

std::optional<FolderFrameMaterial>
WorldImporter::frameMaterial(const std::optional<ClaimedWorld::Frame> &frame)
{
    if (!frame)
        return std::nullopt;
    const std::optional<ThemeColor> light = ThemeColor::initHex(frame->light);
    const std::optional<ThemeColor> body = ThemeColor::initHex(frame->body);
    const std::optional<ThemeColor> dark = ThemeColor::initHex(frame->dark);
    if (!light || !body || !dark)
        return std::nullopt;
    return FolderFrameMaterial{frame->name, *light, *body, *dark};
}

QCoro::Task<> WorldImporter::storeFolderArt(FolderArt art, std::optional<FolderFrameMaterial> frame,
                                            QStringList subjects, ThemeRecipe recipe)
{
    const SceneFolderCoordinator *folders = m_folders;
    if (!folders || !folders->store())
        co_return;
    const SceneVignetteStore store = *folders->store();
    const QString recipeID = World::computeRecipeID(recipe);

    SceneVignetteStore::Record record;
    record.subjects = subjects.mid(0, art.vignettes.size());
    record.costUSD = 0;
    record.usedFolderNames = false;
    record.pixels = SceneVignetteStore::pixels;
    record.frame = frame;
    record.imported = true;

    QFuture<FolderArtWrite> saving = QtConcurrent::run([store, art, record, frame, recipeID] {
        FolderArtWrite outcome;
        try {
            store.save(art.vignettes, record, recipeID);
        } catch (const Error &error) {
            outcome.failure = error.userMessage();
            return outcome;
        }
        // The swatch and the frame are extras of a world already stored: losing either only
        // leaves the world's frame as the record says.
        try {
            if (art.swatch)
                store.saveFrameSwatch(*art.swatch, recipeID);
        } catch (const Error &) {
        }
        try {
            if (frame)
                store.amendRecord(*frame, recipeID);
        } catch (const Error &) {
        }
        return outcome;
    });
    const FolderArtWrite written = co_await saving;
    if (written.failure)
        qCCritical(lcApp).noquote()
            << QStringLiteral("Couldn't save the world's folder paintings: %1")
                   .arg(*written.failure);
}

QCoro::Task<> WorldImporter::importDockObjects(ClaimedWorld world, ThemeRecipe recipe)
{
    if (!world.objects || world.objects->isEmpty() || !world.objectLayouts || !m_client)
        co_return;
    QPointer<ThemeShowing> themes = m_themes;
    const AppSymbolCoordinator *symbols = m_symbols;
    if (!symbols)
        co_return;
    const AppSymbolStore store = symbols->store();
    const QList<WebWorldObjects::Layout> layouts = *world.objectLayouts;

    // One sheet after another: a sheet that cannot be had costs only its own objects.
    QList<std::optional<QByteArray>> downloaded;
    for (qsizetype n = 1; n <= layouts.size(); ++n) {
        const std::optional<QUrl> link = artLink(world.art,
                                                 QStringLiteral("objects-%1.png").arg(n));
        std::optional<QByteArray> sheet;
        if (link) {
            try {
                QCoro::Task<QByteArray> fetching = fetchWorldFile(*m_client, *link, CancelToken());
                sheet = co_await std::move(fetching);
            } catch (const Error &) {
                // Dropped: the objects of this sheet are simply not brought in.
            }
        }
        downloaded.append(std::move(sheet));
    }
    if (!themes)
        co_return;

    QList<PaintedApp> apps;
    for (const QString &path : themes->dockAppPaths())
        apps.append(PaintedApp::fromBundlePath(path));
    const QList<WebWorldObjects::Painted> objects = *world.objects;
    const QList<WebWorldObjects::Assignment> assignments = WebWorldObjects::assign(objects, apps);
    const WebWorldObjects::Target target{store, World::computeRecipeID(recipe), recipe.name,
                                         recipe.art ? recipe.art->motifs.value_or(QStringList())
                                                    : QStringList()};

    QFuture<DockObjectsWrite> writing = QtConcurrent::run(
        [downloaded, layouts, assignments, objects, target] {
            QList<std::optional<QImage>> sheets;
            QList<QByteArray> sheetBytes;
            for (const std::optional<QByteArray> &bytes : downloaded) {
                const QImage image = bytes ? decodeImage(*bytes) : QImage();
                sheets.append(image.isNull() ? std::nullopt : std::optional<QImage>(image));
                // Only a picture is kept as one of the world's source sheets.
                if (!image.isNull())
                    sheetBytes.append(*bytes);
            }
            const QList<std::optional<QImage>> cells = WebWorldObjects::cutCells(sheets, layouts);
            DockObjectsWrite outcome;
            try {
                outcome.written = WebWorldObjects::write(assignments, objects, cells, sheetBytes,
                                                         target);
            } catch (const Error &error) {
                outcome.failure = error.userMessage();
            }
            return outcome;
        });
    const DockObjectsWrite written = co_await writing;
    if (written.failure) {
        qCCritical(lcApp).noquote()
            << QStringLiteral("Couldn't save the website world's Dock objects: %1")
                   .arg(*written.failure);
        co_return;
    }
    qCInfo(lcApp).noquote()
        << QStringLiteral("Imported %1 of the website world's %2 Dock objects (none repainted)")
               .arg(written.written)
               .arg(objects.size());
}

} // namespace brivel
