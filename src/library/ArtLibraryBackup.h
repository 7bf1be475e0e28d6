// SPDX-License-Identifier: MIT
#pragma once

#include "library/ArtLibraryStore.h"
#include "library/LibraryItem.h"

#include <QByteArray>
#include <QCoroTask>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace brivel {

class Error;
class LibraryBackupService;

/// Copies the art library to the account and back: after each import pass every piece's file
/// the account lacks, then the account's "index.json" (a bare array of the items); on sign-in the
/// pieces the account holds and this machine lacks. The index is sent only once a restore has
/// been merged for the account signed in, so a machine that has not yet seen the account's
/// pieces never sends a shorter list over them. Forgets what it knows of the account at every
/// change of account. Main thread; the caller keeps it alive while an operation runs.
class ArtLibraryBackup
{
public:
    /// Whether a backup run may start (signed in).
    using IsActive = std::function<bool()>;

    /// Where the restore of the account now signed in stands.
    enum class RestoreState {
        Pending,
        Failed,
        Done
    };

    /// The account's index file.
    static const QString indexName;

    ArtLibraryBackup(std::shared_ptr<LibraryBackupService> service, ArtLibraryStore store,
                     IsActive isActive);

    /// The file names known to be on the account; none before the first successful run, after a
    /// failed one and after a change of account.
    const std::optional<QSet<QString>> &uploaded() const { return m_uploaded; }
    bool isActive() const { return m_isActive && m_isActive(); }

    /// Sends the files of `items` the account lacks, one after the other in order, then (once
    /// the restore is done) the index of all `items`. A piece whose local file is missing is
    /// skipped with a log line. Any other failure ends the run with "Library backup didn't
    /// finish: …" and forgets `uploaded`. Nothing while not active. Never fails.
    QCoro::Task<> upload(QList<LibraryItem> items);
    /// Downloads the pieces of the account's index whose ids `existing` lacks and whose files
    /// the account lists, writes them into "assets" and answers them in the account's order.
    /// A piece whose id is not 64 lowercase hex digits, whose file name is not the id with a
    /// short lowercase extension or whose bytes do not hash to its id is skipped with a log line.
    /// No index on the account: empty. Fails with the first error (then nothing is answered;
    /// files already written stay).
    QCoro::Task<QList<LibraryItem>> restore(QList<LibraryItem> existing);

    /// Forgets `uploaded` and the restore's state: another account (or none) is signed in now.
    void forgetAccount();
    /// Counts the changes of account; a mark taken before one does not apply after it.
    quint64 accountGeneration() const { return m_generation; }
    RestoreState restoreState() const { return m_restoreState; }
    /// Records how the restore begun in `generation` ended; ignored after a change of account.
    void noteRestore(quint64 generation, bool merged);

    /// The account's index: the items as a compact JSON array.
    static QByteArray encodeIndex(const QList<LibraryItem> &items);
    /// Throws Error(Invalid) unless `bytes` are a JSON array of library items.
    static QList<LibraryItem> decodeIndex(const QByteArray &bytes);
    /// An error as the library's logs give it: the account's own description (never a link),
    /// else the error's text.
    static QString errorText(const Error &error);
    /// Whether an account-given piece names its own file safely: `id` 64 lowercase hex digits,
    /// `fileName` the id, "." and 1 to 8 of [a-z0-9].
    static bool hasOwnFileName(const LibraryItem &item);

private:
    std::shared_ptr<LibraryBackupService> m_service;
    ArtLibraryStore m_store;
    IsActive m_isActive;
    std::optional<QSet<QString>> m_uploaded;
    quint64 m_generation = 0;
    RestoreState m_restoreState = RestoreState::Pending;
};

} // namespace brivel
