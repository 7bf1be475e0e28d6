// SPDX-License-Identifier: MIT
#pragma once

#include "account/AccountClient.h"
#include "account/LibraryBackupService.h"

#include <functional>
#include <memory>

namespace brivel {

/// The art library's backup kept with the account: the "library" call names the stored files
/// or gives a signed link for one, and the bytes travel to or from that link. Every operation
/// asks the session provider first (its failure, e.g. signedOut, ends it before any request) and
/// fails only with AccountError, passed on unchanged. Logs nothing. Must outlive its running
/// operations (the art library's backup holds it for the whole run).
class AccountLibraryService final : public LibraryBackupService
{
public:
    /// The current session, renewed when due; fails (signedOut) when there is none.
    using SessionProvider = std::function<QCoro::Task<AccountSession>()>;

    AccountLibraryService(AccountClient client, SessionProvider session);

    /// The names stored for the account; empty when the answer has none.
    QCoro::Task<QStringList> list() override;
    /// A fresh upload link for `name`, then the bytes PUT there.
    QCoro::Task<> upload(QString name, QByteArray bytes) override;
    /// A fresh download link for `name`, then its bytes.
    QCoro::Task<QByteArray> download(QString name) override;

    /// The signed URL for one file; server("No link") when the answer has no usable link for
    /// exactly `name`, or the link is not https (http only to loopback).
    QCoro::Task<QUrl> link(LibraryOperation operation, QString name);

private:
    AccountClient m_client;
    SessionProvider m_session;
};

} // namespace brivel
