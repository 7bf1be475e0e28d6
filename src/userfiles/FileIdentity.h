// SPDX-License-Identifier: MIT
#pragma once

#include <QHashFunctions>
#include <QJsonObject>
#include <QJsonValue>
#include <QString>

#include <optional>

namespace brivel {

/// A file's identity that survives a rename or a move within its volume: the volume's UUID
/// text and the file's identifier on it. JSON: {"file": <exact unsigned 64-bit integer>,
/// "volume": "<uuid>"}.
struct FileIdentity
{
    QString volume;
    quint64 file = 0;

    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;

    QJsonObject toJson() const;
    /// None when a key is missing, "volume" is not a string or "file" is not a whole number in
    /// the unsigned 64-bit range.
    static std::optional<FileIdentity> fromJson(const QJsonValue &json);
};

inline size_t qHash(const FileIdentity &identity, size_t seed = 0)
{
    return qHashMulti(seed, identity.volume, identity.file);
}

} // namespace brivel
