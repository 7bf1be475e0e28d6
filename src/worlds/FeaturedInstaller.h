// SPDX-License-Identifier: MIT
#pragma once

#include "account/StarterWorld.h"
#include "foundation/CancelToken.h"
#include "foundation/Error.h"
#include "recipe/World.h"

#include <QByteArray>
#include <QCoroTask>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace brivel {

/// Downloads one starter world into the stores of the support folder (where FeaturedBundle puts
/// each file) and answers its World record, which it does not save. Every byte comes through
/// `download`. "world.json" comes first and alone; the other files follow in batches of six
/// concurrent downloads, each batch written (one file at a time, atomically, parent folders made)
/// only once all of it arrived. Files already written stay after a failure: they belong to their
/// stores and a later install overwrites them. A plain value holding no state between calls;
/// main thread.
struct FeaturedInstaller
{
    /// Fetches one link; fails with its own Error. Cancelling the token must end the fetch soon.
    using Download = std::function<QCoro::Task<QByteArray>(QUrl, CancelToken)>;

    /// Why an install stopped before fetching its files. The text is for logs only: the model
    /// shows one notice for every failure.
    class InstallError final : public Error
    {
    public:
        enum class Reason {
            missingRecord, // no "world.json" link, or not a URL; or a slug that cannot name a folder
            unreadableRecord, // "world.json" gives no World, one without a usable art identifier
                              // or one of a format version this build does not read
        };
        explicit InstallError(Reason reason);
        Reason reason() const { return m_reason; }

    private:
        Reason m_reason;
    };

    static constexpr int batchSize = 6;

    QString root; // the support folder
    Download download;
    /// The install time stamped on the record; the system's clock when empty.
    std::function<QDateTime()> now;

    /// The link as a URL when the account would fetch it: https, or http to a loopback host.
    static std::optional<QUrl> linkURL(const QString &link);

    /// The starter's World. Throws InstallError, the download's error, or Error (FileSystem).
    /// Copies what it needs: the installer may go away meanwhile.
    QCoro::Task<World> install(StarterWorld starter) const;
};

} // namespace brivel
