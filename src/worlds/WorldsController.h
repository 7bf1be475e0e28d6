// SPDX-License-Identifier: MIT
#pragma once

#include "living/LivingWorldsController.h"
#include "recipe/World.h"
#include "recipe/WorldDirectory.h"
#include "worlds/WorldRemoval.h"

#include <QCoroTask>
#include <QHash>
#include <QImage>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <optional>

namespace brivel {

class FeaturedWorlds;
class ThemeShowing;
class WorldLibrary;
class WorldThumbnailRendering;

/// The one object through which the app acts on saved worlds: applies one (raising the repaint
/// offer when its painting is gone), finds them from a wish's words, keeps their thumbnails
/// (loaded once, missing ones rendered one at a time), repaints the offered world, deletes
/// worlds and brings them to life. The world on screen is the theme history's current entry;
/// an empty history means none. Main thread; asynchronous operations re-check the controller
/// after every wait. `repaintOffer`, `isRepainting` and `thumbnailRevision` notify only on change.
class WorldsController final
    : public QObject
    , public WorldDirectory
{
    Q_OBJECT
public:
    /// `library`, `themes` and `thumbnails` must outlive the controller.
    WorldsController(WorldLibrary *library, ThemeShowing *themes,
                     WorldThumbnailRendering *thumbnails, QObject *parent = nullptr);
    ~WorldsController() override;

    WorldLibrary *library() const { return m_library; }
    /// The world engine the worlds are applied through.
    ThemeShowing *themes() const { return m_themes; }
    /// Null: living worlds are unavailable.
    LivingWorldsController *living() const { return m_living; }
    void setLiving(LivingWorldsController *living);
    /// The featured (starter) worlds; null without an account.
    FeaturedWorlds *featured() const;
    void setFeatured(FeaturedWorlds *featured);

    const std::optional<World> &repaintOffer() const { return m_repaintOffer; }
    void setRepaintOffer(const std::optional<World> &offer);
    /// Offers to repaint the world on screen, as kept in My Worlds, when it has one: the start
    /// found it without its painting (the app ended while painting it). Nothing when it is not
    /// kept.
    void offerRepaintOfShownWorld();
    bool isRepainting() const { return m_isRepainting; }
    qint64 thumbnailRevision() const { return m_thumbnailRevision; }
    bool isRenderingThumbnails() const { return m_isRenderingThumbnails; }
    const QStringList &pendingThumbnails() const { return m_pendingThumbnails; }

    /// The recipe identifier of the world on screen; none for an empty history.
    std::optional<QString> onScreenRecipeID() const;
    /// "thumbnail.png" in the world's folder; empty for an id that cannot name a folder.
    QString thumbnailPath(const QString &id) const;

    // WorldDirectory
    QList<WorldSummary> summaries() const override;
    WorldSearchResult findWorld(const QString &query) const override;
    /// NotFound for an unknown id (nothing changes). The world on screen with its painting (or
    /// colours-only) is shown again; any other is applied through the engine, and the repaint
    /// offer follows whether its painting was cached. The world is stamped used when it still
    /// exists afterwards.
    QCoro::Task<WorldApplyOutcome> applyWorld(QString id) override;

    /// At launch: imports the theme history once, then queues every world without a thumbnail.
    void checkThumbnails();
    /// The loaded thumbnail; none while its file is read on the pool the first time (the
    /// thumbnail revision changes when it arrives) and, queued for a render, when there is no
    /// readable file yet. With `pixels`, the size it is drawn at: the thumbnail is kept scaled
    /// down to it (never up), and one kept smaller is answered while the file is read again at
    /// the new size; without, it is kept as stored.
    std::optional<QImage> thumbnail(const World &world, QSize pixels = {});
    /// Queues a render once; starts the render loop when it is idle.
    void queueThumbnail(const QString &id);
    /// Repaints the offered world when it is still on screen, records it again and queues its
    /// thumbnail; an offer whose world is no longer on screen only lapses.
    QCoro::Task<> repaintOfferedWorld();
    /// The library's answer (OnScreen for the world on screen); its loaded thumbnail is dropped
    /// whatever the answer, and living manifests are reloaded.
    WorldRemoval deleteWorld(const World &world);
    /// Without living worlds none; otherwise applies the world first unless it is on screen, then
    /// asks the living-worlds controller to bring the world on screen to life; answers its reply.
    QCoro::Task<std::optional<QString>> bringToLife(World world);

Q_SIGNALS:
    void featuredChanged();
    void livingChanged();
    void repaintOfferChanged();
    void isRepaintingChanged(bool isRepainting);
    void thumbnailRevisionChanged(qint64 revision);

private:
    static QCoro::Task<> renderThumbnails(QPointer<WorldsController> self);
    void readThumbnail(const QString &id, QSize pixels);
    void setIsRepainting(bool repainting);

    WorldLibrary *m_library = nullptr;
    QPointer<LivingWorldsController> m_living;
    QPointer<FeaturedWorlds> m_featured;
    std::optional<World> m_repaintOffer;
    bool m_isRepainting = false;
    qint64 m_thumbnailRevision = 0;
    ThemeShowing *m_themes = nullptr;
    WorldThumbnailRendering *m_thumbnails = nullptr;
    /// A thumbnail read, at the size asked for when it was read (empty: as stored).
    struct KeptThumbnail
    {
        QImage image;
        QSize asked;
    };
    QHash<QString, KeptThumbnail> m_images;
    QHash<QString, quint64> m_reads; // the thumbnails being read, by world id: the read's ticket
    quint64 m_lastRead = 0;
    QStringList m_pendingThumbnails;
    QString m_thumbnailUnderWay; // the world whose thumbnail is being rendered; empty when none
    bool m_isRenderingThumbnails = false;
};

} // namespace brivel
