// SPDX-License-Identifier: MIT
#include "library/ArtLibraryBackup.h"

#include "account/AccountError.h"
#include "foundation/CanonicalJson.h"
#include "foundation/Error.h"
#include "foundation/Logging.h"
#include "account/LibraryBackupService.h"
#include "platform/files/RegularFile.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QRegularExpression>

namespace brivel {

const QString ArtLibraryBackup::indexName = QStringLiteral("index.json");

// Logs carry the account's own error descriptions, which never hold a link.
QString ArtLibraryBackup::errorText(const Error &error)
{
    if (const auto *account = dynamic_cast<const AccountError *>(&error))
        return account->description();
    return error.userMessage();
}

ArtLibraryBackup::ArtLibraryBackup(std::shared_ptr<LibraryBackupService> service,
                                   ArtLibraryStore store, IsActive isActive)
    : m_service(std::move(service))
    , m_store(std::move(store))
    , m_isActive(std::move(isActive))
{
}

void ArtLibraryBackup::forgetAccount()
{
    ++m_generation;
    m_uploaded.reset();
    m_restoreState = RestoreState::Pending;
}

void ArtLibraryBackup::noteRestore(quint64 generation, bool merged)
{
    if (generation != m_generation)
        return;
    // A later failure does not take back a restore already merged for this account.
    if (m_restoreState != RestoreState::Done)
        m_restoreState = merged ? RestoreState::Done : RestoreState::Failed;
}

QCoro::Task<> ArtLibraryBackup::upload(QList<LibraryItem> items)
{
    if (!isActive())
        co_return;
    const quint64 generation = m_generation;
    // Decided at the start: `items` were gathered before a restore finishing meanwhile was
    // merged, so they may lack the account's pieces.
    const bool sendsIndex = m_restoreState == RestoreState::Done;
    const std::shared_ptr<LibraryBackupService> service = m_service;
    // Each awaited task is named first: GCC may destroy the temporaries of a full expression
    // holding co_await twice.
    try {
        QSet<QString> known;
        if (m_uploaded) {
            known = *m_uploaded;
        } else {
            QCoro::Task<QStringList> listing = service->list();
            const QStringList names = co_await std::move(listing);
            known = QSet<QString>(names.begin(), names.end());
        }
        for (const LibraryItem &item : std::as_const(items)) {
            if (known.contains(item.fileName))
                continue;
            const std::optional<QString> path = m_store.fileURL(item.fileName);
            // Read without blocking (a FIFO would hang the main thread) and never through a link,
            // so nothing from outside the library reaches the account.
            const RegularFileRead file = path ? readRegularFile(*path,
                                                                ArtLibraryStore::maximumPieceBytes,
                                                                SymbolicLinks::Refuse)
                                              : RegularFileRead{};
            // One piece whose file is gone (or is no piece the library made) must not stop every
            // later piece and the index for good: it is left out until it leaves the library.
            if (file.status == RegularFileRead::Status::Missing) {
                qCWarning(lcSnapshots, "Library backup skipped a piece whose file is missing: %s",
                          qUtf8Printable(item.fileName));
                continue;
            }
            if (file.status == RegularFileRead::Status::NotRegularFile
                || file.status == RegularFileRead::Status::TooLarge) {
                qCWarning(lcSnapshots,
                          "Library backup skipped a piece whose file is not one it keeps (%s): %s",
                          qUtf8Printable(file.error), qUtf8Printable(item.fileName));
                continue;
            }
            if (!file.isRead())
                throw Error(Error::Kind::FileSystem,
                            QStringLiteral("Could not read %1: %2").arg(item.fileName, file.error));
            QCoro::Task<> sending = service->upload(item.fileName, file.bytes);
            co_await std::move(sending);
            known.insert(item.fileName);
        }
        if (sendsIndex && generation == m_generation) {
            QCoro::Task<> sending = service->upload(indexName, encodeIndex(items));
            co_await std::move(sending);
        }
        // What another account's run learnt says nothing about the account signed in now.
        if (generation == m_generation)
            m_uploaded = std::move(known);
    } catch (const Error &error) {
        if (generation == m_generation)
            m_uploaded.reset();
        qCWarning(lcSnapshots, "Library backup didn't finish: %s",
                  qUtf8Printable(errorText(error)));
    }
}

QCoro::Task<QList<LibraryItem>> ArtLibraryBackup::restore(QList<LibraryItem> existing)
{
    const std::shared_ptr<LibraryBackupService> service = m_service;
    // Each awaited task is named first: GCC may destroy the temporaries of a full expression
    // holding co_await twice.
    QCoro::Task<QStringList> listing = service->list();
    const QStringList listed = co_await std::move(listing);
    const QSet<QString> names(listed.begin(), listed.end());
    if (!names.contains(indexName))
        co_return QList<LibraryItem>();
    QCoro::Task<QByteArray> fetching = service->download(indexName);
    const QList<LibraryItem> accountItems = decodeIndex(co_await std::move(fetching));
    QSet<QString> known;
    for (const LibraryItem &item : std::as_const(existing))
        known.insert(item.id);
    QList<LibraryItem> restored;
    for (const LibraryItem &item : accountItems) {
        if (known.contains(item.id) || !names.contains(item.fileName))
            continue;
        // The account's index is outside input: a name such as "../../x" must never become a
        // path, and a file is only taken as the piece its id names.
        if (!hasOwnFileName(item)) {
            qCWarning(lcSnapshots,
                      "Library restore skipped a piece whose file name is not its own: %s",
                      qUtf8Printable(privateValue(item.fileName)));
            continue;
        }
        QCoro::Task<QByteArray> fetchingFile = service->download(item.fileName);
        const QByteArray bytes = co_await std::move(fetchingFile);
        if (sha256Hex(bytes) != item.id) {
            qCWarning(lcSnapshots,
                      "Library restore skipped a piece whose file does not match it: %s",
                      qUtf8Printable(item.fileName));
            continue;
        }
        m_store.writeAsset(bytes, item.fileName);
        restored.append(item);
    }
    qCInfo(lcSnapshots, "Library: restored %lld items from the account", qint64(restored.size()));
    co_return restored;
}

QByteArray ArtLibraryBackup::encodeIndex(const QList<LibraryItem> &items)
{
    QJsonArray array;
    for (const LibraryItem &item : items)
        array.append(item.toJson());
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

QList<LibraryItem> ArtLibraryBackup::decodeIndex(const QByteArray &bytes)
{
    const QJsonDocument document = QJsonDocument::fromJson(bytes);
    if (!document.isArray())
        throw Error(Error::Kind::Invalid,
                    QStringLiteral("The account's library index is not a list"));
    QList<LibraryItem> items;
    for (const QJsonValue &value : document.array()) {
        const std::optional<LibraryItem> item = value.isObject()
                                                    ? LibraryItem::fromJson(value.toObject())
                                                    : std::nullopt;
        if (!item)
            throw Error(
                Error::Kind::Invalid,
                QStringLiteral("The account's library index holds something that is not a piece"));
        items.append(*item);
    }
    return items;
}

bool ArtLibraryBackup::hasOwnFileName(const LibraryItem &item)
{
    // Anchored whole: "$" alone would also let a trailing line break through.
    static const QRegularExpression ownID(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9a-f]{64}")));
    static const QRegularExpression extension(
        QRegularExpression::anchoredPattern(QStringLiteral("[a-z0-9]{1,8}")));
    if (!ownID.match(item.id).hasMatch())
        return false;
    const QString prefix = item.id + QLatin1Char('.');
    return item.fileName.startsWith(prefix)
           && extension.match(item.fileName.mid(prefix.size())).hasMatch();
}

} // namespace brivel
