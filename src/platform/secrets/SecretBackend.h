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

/// The user's secret store, reduced to what a keyring item needs. Every call is synchronous and
/// may block (a Secret Service may show an unlock prompt); implementations are safe to call from
/// any thread. Answers carry 32-bit status codes of one fixed numbering (below), so a caller's
/// "failed with status N" means the same on every backend. A value only ever travels between the
/// caller and the store: backends never log, show or write it anywhere else.
class SecretBackend
{
public:
    /// Status codes; every libsecret or D-Bus failure maps onto one of them.
    static constexpr qint32 success = 0;
    static constexpr qint32 itemNotFound = -25300;
    static constexpr qint32 notAvailable = -25291;          // no secret store could be reached
    static constexpr qint32 interactionNotAllowed = -25308; // the store is locked and stays so
    static constexpr qint32 userCanceled = -128;            // the user dismissed an unlock prompt
    static constexpr qint32 internalComponent = -2070;      // any other failure of the store

    struct Lookup
    {
        qint32 status = itemNotFound;
        /// The stored bytes; set only with `success`.
        std::optional<QByteArray> data;
    };

    virtual ~SecretBackend() = default;

    /// Replaces the value of the existing item; its label stays. `itemNotFound` when there is none.
    virtual qint32 update(const SecretKey &key, const QByteArray &value) = 0;
    /// Stores a new item with its label.
    virtual qint32 add(const SecretKey &key, const QString &label, const QByteArray &value) = 0;
    /// The item's value (`itemNotFound` when absent).
    virtual Lookup copyData(const SecretKey &key) = 0;
    /// Whether the item is there, without reading (or unlocking) its value: `success` or
    /// `itemNotFound`, or a failure status.
    virtual qint32 exists(const SecretKey &key) = 0;
    /// Deletes the item: `success`, `itemNotFound` when there was none, or a failure status.
    virtual qint32 remove(const SecretKey &key) = 0;
};

} // namespace brivel
