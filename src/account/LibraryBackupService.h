// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QCoroTask>
#include <QString>
#include <QStringList>

namespace brivel {

/// Where the art library keeps its backup: one flat set of named files. Every operation may fail
/// with the service's own error (the account's AccountError), which the library logs.
class LibraryBackupService
{
public:
    virtual ~LibraryBackupService() = default;

    /// The names stored for the account.
    virtual QCoro::Task<QStringList> list() = 0;
    /// Stores `bytes` under `name`, replacing what was there.
    virtual QCoro::Task<> upload(QString name, QByteArray bytes) = 0;
    /// The bytes stored under `name`.
    virtual QCoro::Task<QByteArray> download(QString name) = 0;
};

} // namespace brivel
