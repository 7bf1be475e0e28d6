// SPDX-License-Identifier: MIT
#pragma once

#include "account/StarterWorld.h"
#include "worlds/FeaturedEntry.h"
#include "worlds/FeaturedInstaller.h"
#include "recipe/World.h"

#include <QCoroTask>
#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

namespace brivel {

class WorldsController;

/// The starter worlds the account offers, as featured tiles: their entries, a thumbnail cache
/// ("featured/<slug>.png" in the support folder, images kept for the run), whether a tile is the
/// world on the desktop, and applying a tile (installing its world into My Worlds as
/// "featured-<slug>" when needed, setting Living or Still, then applying it like any saved world).
/// One apply at a time; an install failure becomes `notice`. Main thread only; `entries`,
/// `applying`, `notice` and `thumbnailRevision` notify only on change.
class FeaturedWorlds final : public QObject
{
    Q_OBJECT
public:
    /// `root` is the support folder; `worlds` must outlive the model.
    FeaturedWorlds(QString root, WorldsController *worlds, FeaturedInstaller::Download download,
                   QObject *parent = nullptr);
    ~FeaturedWorlds() override;

    const QString &root() const { return m_root; }
    WorldsController *worlds() const;

    const QList<FeaturedEntry> &entries() const { return m_entries; }
    void setEntries(const QList<FeaturedEntry> &entries);
    /// The id of the entry being applied; none when no apply runs.
    const std::optional<QString> &applying() const { return m_applying; }
    const std::optional<QString> &notice() const { return m_notice; }
    void setNotice(const std::optional<QString> &notice);
    /// Rises by one for every thumbnail loaded.
    qint64 thumbnailRevision() const { return m_thumbnailRevision; }

    /// For each starter with a safe slug (FeaturedBundle::isSafeSlug), in order: its still entry,
    /// then its animated entry when it lists "living/source.mp4".
    static QList<FeaturedEntry> makeEntries(const QList<StarterWorld> &starters);

    /// Loads the thumbnail of every listed starter not yet cached, downloading the missing files
    /// one at a time. A download that fails or is not a picture leaves no file, so the next pass
    /// asks again.
    QCoro::Task<> loadThumbnails(QList<StarterWorld> starters);
    /// The cached image for the starter's slug.
    std::optional<QImage> thumbnail(const StarterWorld &starter) const;

    /// The starter's world in My Worlds, when its painting's manifest is still whole in the art
    /// cache; none means the next apply installs it again.
    std::optional<World> installedWorld(const StarterWorld &starter) const;
    /// True when the tile's world is the one on the desktop and, for a starter with a living clip,
    /// its Living/Still state matches the tile (still without a living-worlds controller).
    bool isApplied(const FeaturedEntry &entry) const;

    /// Installs the entry's world when needed and applies it. Does nothing while another apply
    /// runs. Never throws: a failed install sets the one notice.
    QCoro::Task<> apply(FeaturedEntry entry);

Q_SIGNALS:
    void entriesChanged();
    void applyingChanged();
    void noticeChanged();
    void thumbnailRevisionChanged(qint64 revision);

private:
    FeaturedInstaller installer() const;
    void setApplying(const std::optional<QString> &applying);

    QString m_root;
    QPointer<WorldsController> m_worlds;
    FeaturedInstaller::Download m_download;
    QList<FeaturedEntry> m_entries;
    std::optional<QString> m_applying;
    std::optional<QString> m_notice;
    qint64 m_thumbnailRevision = 0;
    QHash<QString, QImage> m_images; // by slug; only grows
};

} // namespace brivel
