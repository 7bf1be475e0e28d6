// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace brivel {

/// How a request to paint a world's folder pictures ended: painted (`count` pictures for
/// `costUSD`, direction and painting together), failed (`message` is the error's plain
/// description, for logs), not needed (the world's record is complete) or already painting.
struct SceneFolderPaintOutcome
{
    enum class Kind {
        Painted,
        Failed,
        NotNeeded,
        AlreadyPainting
    };
    Kind kind = Kind::NotNeeded;
    int count = 0;
    double costUSD = 0;
    QString message;

    static SceneFolderPaintOutcome painted(int count, double costUSD)
    {
        return {Kind::Painted, count, costUSD, {}};
    }
    static SceneFolderPaintOutcome failed(const QString &message)
    {
        return {Kind::Failed, 0, 0, message};
    }
    static SceneFolderPaintOutcome notNeeded() { return {Kind::NotNeeded, 0, 0, {}}; }
    static SceneFolderPaintOutcome alreadyPainting() { return {Kind::AlreadyPainting, 0, 0, {}}; }

    friend bool operator==(const SceneFolderPaintOutcome &,
                           const SceneFolderPaintOutcome &) = default;
};

} // namespace brivel
