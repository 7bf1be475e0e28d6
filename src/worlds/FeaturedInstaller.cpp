// SPDX-License-Identifier: MIT
#include "worlds/FeaturedInstaller.h"

#include "ai/AIProxyEndpoint.h"
#include "foundation/FileWrites.h"
#include "foundation/OneShotEvent.h"
#include "foundation/TaskHandle.h"
#include "platform/files/AtomicFileWrite.h"
#include "worlds/FeaturedBundle.h"

#include <QFileInfo>

#include <exception>
#include <memory>

namespace brivel {

namespace {

const QString featuredRecordName = QStringLiteral("world.json");
const QString featuredManifestName = QStringLiteral("living/manifest.json");

/// A listed file still to fetch.
struct FeaturedPending
{
    QString name;
    QUrl link;
    QString destination;
};

/// A fetched file not yet written.
struct FeaturedFetched
{
    QString name;
    QString destination;
    QByteArray data;
};

/// One batch's downloads as they end: the files in arrival order, or the first failure.
struct FeaturedBatch
{
    QList<TaskHandle<QByteArray>> downloads;
    QList<FeaturedFetched> arrived;
    std::exception_ptr failure;
    qsizetype running = 0;
    OneShotEvent settled;
};

QCoro::Task<QByteArray> runFeaturedDownload(FeaturedInstaller::Download download, QUrl link,
                                            CancelToken token)
{
    co_return co_await download(std::move(link), std::move(token));
}

QCoro::Task<> collectFeaturedDownload(std::shared_ptr<FeaturedBatch> batch,
                                      TaskHandle<QByteArray> download, FeaturedPending pending)
{
    try {
        QByteArray data = co_await download.result();
        if (!batch->failure)
            batch->arrived.append({pending.name, pending.destination, std::move(data)});
    } catch (...) {
        if (!batch->failure) {
            batch->failure = std::current_exception();
            // The rest of the batch will not be written: stop fetching it.
            for (const TaskHandle<QByteArray> &other : batch->downloads)
                other.cancel();
        }
    }
    if (--batch->running == 0)
        batch->settled.fire();
}

/// Fetches one batch at once; answers the files in the order they arrived, or rethrows the first
/// failure once every download of the batch has ended.
QCoro::Task<QList<FeaturedFetched>> fetchFeaturedBatch(FeaturedInstaller::Download download,
                                                       QList<FeaturedPending> batchFiles)
{
    auto batch = std::make_shared<FeaturedBatch>();
    batch->running = batchFiles.size();
    for (const FeaturedPending &pending : batchFiles)
        batch->downloads.append(
            TaskHandle<QByteArray>::start([download, link = pending.link](CancelToken token) {
                return runFeaturedDownload(download, link, std::move(token));
            }));
    for (qsizetype i = 0; i < batchFiles.size(); ++i)
        collectFeaturedDownload(batch, batch->downloads.at(i), batchFiles.at(i));
    co_await batch->settled;
    if (batch->failure)
        std::rethrow_exception(batch->failure);
    co_return std::move(batch->arrived);
}

void writeFeaturedFile(const FeaturedFetched &file, const QString &worldID, const QString &root)
{
    QByteArray bytes = file.data;
    if (file.name == featuredManifestName) {
        // A manifest that cannot be marked is still the living store's file: kept as it came.
        if (std::optional<QByteArray> marked = FeaturedBundle::livingManifest(bytes, worldID, true))
            bytes = std::move(*marked);
    }
    // A folder on the way that is a link could carry the file out of the support folder; the
    // file itself, when a link, is replaced by the write, never written through.
    const QString folder = QFileInfo(file.destination).path();
    QString reason;
    if (!makeFolderWithin(root, folder, &reason))
        throw Error(Error::Kind::FileSystem, QStringLiteral("Could not create the folder %1: %2")
                                                 .arg(QFileInfo(folder).fileName(), reason));
    writeFileAtomically(file.destination, bytes);
}

QCoro::Task<World> installFeaturedWorld(QString root, FeaturedInstaller::Download download,
                                        std::function<QDateTime()> now, StarterWorld starter)
{
    using InstallError = FeaturedInstaller::InstallError;
    // The slug names the world's folder; one that could not name it is no usable record.
    if (!FeaturedBundle::isSafeSlug(starter.slug))
        throw InstallError(InstallError::Reason::missingRecord);
    const auto recordLink = starter.art.constFind(featuredRecordName);
    if (recordLink == starter.art.cend())
        throw InstallError(InstallError::Reason::missingRecord);
    const std::optional<QUrl> recordURL = FeaturedInstaller::linkURL(*recordLink);
    if (!recordURL)
        throw InstallError(InstallError::Reason::missingRecord);
    const QString worldID = FeaturedBundle::worldID(starter.slug);

    const QByteArray recordBytes = co_await download(*recordURL, CancelToken());
    const QDateTime installedAt = now ? now() : QDateTime::currentDateTimeUtc();
    std::optional<World> world = FeaturedBundle::record(recordBytes, starter, worldID, installedAt);
    // A record of another format version would be set aside by the world store as soon as it is
    // saved, and the world installed again on every apply: it is not this build's to install.
    if (!world || !world->artID || world->version != World::formatVersion)
        throw InstallError(InstallError::Reason::unreadableRecord);

    const FeaturedBundle::Place place{root, world->recipeID, *world->artID, worldID};
    QList<FeaturedPending> pendingFiles;
    for (auto it = starter.art.cbegin(); it != starter.art.cend(); ++it) {
        const std::optional<QUrl> link = FeaturedInstaller::linkURL(it.value());
        if (!link)
            continue;
        if (std::optional<QString> destination = FeaturedBundle::destination(it.key(), place))
            pendingFiles.append({it.key(), *link, *destination});
    }

    for (qsizetype start = 0; start < pendingFiles.size(); start += FeaturedInstaller::batchSize) {
        const QList<FeaturedFetched> fetched = co_await fetchFeaturedBatch(
            download, pendingFiles.mid(start, FeaturedInstaller::batchSize));
        for (const FeaturedFetched &file : fetched)
            writeFeaturedFile(file, worldID, root);
    }
    co_return std::move(*world);
}

const char *featuredInstallText(FeaturedInstaller::InstallError::Reason reason)
{
    switch (reason) {
    case FeaturedInstaller::InstallError::Reason::missingRecord:
        return "The featured world has no usable record";
    case FeaturedInstaller::InstallError::Reason::unreadableRecord:
        return "The featured world's record could not be read";
    }
    return "";
}

} // namespace

FeaturedInstaller::InstallError::InstallError(Reason reason)
    : Error(Error::Kind::Invalid, QString::fromUtf8(featuredInstallText(reason)))
    , m_reason(reason)
{
}

std::optional<QUrl> FeaturedInstaller::linkURL(const QString &link)
{
    const QUrl url(link, QUrl::StrictMode);
    if (!isSendableURL(url))
        return std::nullopt;
    return url;
}

QCoro::Task<World> FeaturedInstaller::install(StarterWorld starter) const
{
    return installFeaturedWorld(root, download, now, std::move(starter));
}

} // namespace brivel
