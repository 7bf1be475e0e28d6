// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <optional>

namespace brivel {

/// What names one stored secret: the pair of attributes is unique in the store.
struct SecretKey
{
    QString service;
    QString account;

    friend bool operator==(const SecretKey &, const SecretKey &) = default;
};

/// How a call on the secret store ended; every libsecret or D-Bus failure maps onto one of these.
enum class SecretStatus {
    Success,
    ItemNotFound,
    NotAvailable, // no secret store could be reached
    Locked,       // the store is locked and stays so
    Canceled,     // the user dismissed an unlock prompt
    Failed,       // any other failure of the store
};

/// What `status` means, for log lines and messages: "the keyring is locked".
QString describe(SecretStatus status);

/// The user's secret store, reduced to what a keyring item needs. Every call is synchronous and
/// may block (a Secret Service may show an unlock prompt); implementations are safe to call from
/// any thread. A value only ever travels between the caller and the store: backends never log,
/// show or write it anywhere else.
class SecretBackend
{
public:
    struct Lookup
    {
        SecretStatus status = SecretStatus::ItemNotFound;
        /// The stored bytes; set only with `Success`.
        std::optional<QByteArray> data;
    };

    virtual ~SecretBackend() = default;

    /// Replaces the value of the existing item; its label stays. `ItemNotFound` when there is none.
    virtual SecretStatus update(const SecretKey &key, const QByteArray &value) = 0;
    /// Stores a new item with its label.
    virtual SecretStatus add(const SecretKey &key, const QString &label,
                             const QByteArray &value) = 0;
    /// The item's value (`ItemNotFound` when absent).
    virtual Lookup copyData(const SecretKey &key) = 0;
    /// Whether the item is there, without reading (or unlocking) its value: `Success` or
    /// `ItemNotFound`, or a failure status.
    virtual SecretStatus exists(const SecretKey &key) = 0;
    /// Deletes the item: `Success`, `ItemNotFound` when there was none, or a failure status.
    virtual SecretStatus remove(const SecretKey &key) = 0;
};

} // namespace brivel
