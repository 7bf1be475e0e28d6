// SPDX-License-Identifier: MIT
#include "library/LibraryUI.h"

#include "account/AccountController.h"
#include "account/AccountError.h"
#include "account/AccountLibraryService.h"
#include "foundation/Error.h"
#include "foundation/Logging.h"
#include "library/ArtLibraryBackup.h"
#include "library/ArtLibraryKeeper.h"

#include <QTimer>

#include <chrono>

namespace brivel {

namespace {

QCoro::Task<AccountSession> libraryUiAccountSession(QPointer<AccountController> account)
{
    if (!account)
        throw AccountError::signedOut();
    QCoro::Task<AccountSession> session = account->currentSession();
    co_return co_await std::move(session);
}

bool libraryUiSignedIn(const AccountController *account)
{
    return account && account->phase().kind == AccountController::Phase::Kind::signedIn;
}

} // namespace

void LibraryUI::attachAccount(AccountController *account)
{
    QPointer<AccountController> weak = account;
    auto service = std::make_shared<AccountLibraryService>(
        account->client(), [weak]() { return libraryUiAccountSession(weak); });
    attachAccount(account, std::move(service));
}

void LibraryUI::attachAccount(AccountController *account,
                              std::shared_ptr<LibraryBackupService> service)
{
    QPointer<AccountController> weak = account;
    m_backup = std::make_shared<ArtLibraryBackup>(std::move(service), m_keeper->store(),
                                                  [weak]() { return libraryUiSignedIn(weak); });
    QPointer<LibraryUI> self = this;
    m_keeper->setBackup([self, backup = m_backup](QList<LibraryItem> items) {
        return backUp(self, backup, std::move(items));
    });
    watchAccount(weak);
}

void LibraryUI::watchAccount(QPointer<AccountController> account)
{
    QObject::disconnect(m_accountWatch);
    if (!account)
        return;
    m_accountWatch = connect(account, &AccountController::phaseChanged, this, [this, account]() {
        // Whatever the backup learnt belongs to the account before; a sign-in (also as another
        // address) restores from the account now signed in.
        m_backup->forgetAccount();
        if (libraryUiSignedIn(account))
            QTimer::singleShot(0, this, [this]() { restoreFromAccount(this); });
    });
    if (libraryUiSignedIn(account))
        QTimer::singleShot(0, this, [this]() { restoreFromAccount(this); });
}

QCoro::Task<> LibraryUI::restoreFromAccount(QPointer<LibraryUI> self)
{
    if (!self || !self->m_backup)
        co_return;
    QCoro::Task<bool> restoring = restoreAndMerge(self, self->m_backup);
    co_await std::move(restoring);
    // Both ends import at once, which sends the index back once the restore was merged.
    if (self)
        self->m_keeper->scheduleImport(std::chrono::milliseconds(0));
}

QCoro::Task<bool> LibraryUI::restoreAndMerge(QPointer<LibraryUI> self,
                                             std::shared_ptr<ArtLibraryBackup> backup)
{
    const quint64 generation = backup->accountGeneration();
    QList<LibraryItem> restored;
    try {
        QCoro::Task<QList<LibraryItem>> restoring = backup->restore(self->m_keeper->items());
        restored = co_await std::move(restoring);
    } catch (const Error &error) {
        qCWarning(lcApp, "Library restore didn't finish: %s",
                  qUtf8Printable(ArtLibraryBackup::errorText(error)));
        backup->noteRestore(generation, false);
        co_return false;
    }
    if (!self)
        co_return false;
    self->m_keeper->mergeRestored(restored);
    backup->noteRestore(generation, true);
    co_return true;
}

QCoro::Task<> LibraryUI::backUp(QPointer<LibraryUI> self, std::shared_ptr<ArtLibraryBackup> backup,
                                QList<LibraryItem> items)
{
    if (!backup->isActive())
        co_return;
    // The index waits for a restore: after a failed one this run tries it first, without
    // scheduling another import (which would try again at once, and again).
    if (self && backup->restoreState() == ArtLibraryBackup::RestoreState::Failed) {
        QCoro::Task<bool> restoring = restoreAndMerge(self, backup);
        const bool merged = co_await std::move(restoring);
        if (merged && self)
            items = self->m_keeper->items();
    }
    QCoro::Task<> uploading = backup->upload(std::move(items));
    co_await std::move(uploading);
}

} // namespace brivel
