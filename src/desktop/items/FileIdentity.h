// SPDX-License-Identifier: MIT
#pragma once

#include <QHashFunctions>
#include <QString>

namespace brivel {

/// A file's identity that survives a rename or a move within its volume: the volume's UUID
/// text and the file's identifier on it.
struct FileIdentity
{
    QString volume;
    quint64 file = 0;

    friend bool operator==(const FileIdentity &, const FileIdentity &) = default;
};

inline size_t qHash(const FileIdentity &identity, size_t seed = 0)
{
    return qHashMulti(seed, identity.volume, identity.file);
}

} // namespace brivel
