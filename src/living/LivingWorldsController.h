// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/TaskHandle.h"
#include "living/LivingManifest.h"
#include "living/LivingOffer.h"
#include "living/LivingRun.h"
#include "living/LivingTimings.h"
#include "living/LivingWorldDirecting.h"
#include "living/LivingWorldMaker.h"
#include "living/LivingWorldStore.h"

#include <QCoroTask>
#include <QHash>
#include <QObject>

#include <functional>
#include <optional>

namespace brivel {

class ConfirmationPrompting;
class LivingCredits;
class LivingNotifying;
class DesktopCoverage;
class LivingPowerMonitor;
class LivingWorldSource;
class Sleeper;
class WallpaperImageCache;
struct World;

/// The living worlds: each saved world's living manifest, the Bring-to-Life offer for the shown
/// world, the cost question and the run that makes a loop. A controller without parts keeps no
/// manifests and answers "not available". Main thread only; runs resume there.
class LivingWorldsController
    : public QObject
    , public LivingWorldDirecting
{
    Q_OBJECT
public:
    /// What the controller works with; none is owned, each must outlive the controller. A part
    /// left out switches off what needs it.
    struct Parts
    {
        LivingWorldSource *source = nullptr;
        std::optional<LivingWorldStore> store;
        std::optional<LivingWorldMaker> maker;
        LivingCredits *credits = nullptr;
        LivingWorldSettings *settings = nullptr; // required with a maker (settings() reads it)
        LivingTimings timings;
        LivingNotifying *notifier = nullptr;
        ConfirmationPrompting *prompter = nullptr;
        Sleeper *sleeper = nullptr;                // paces the offer
        WallpaperImageCache *wallpapers = nullptr; // its art focus follows the manifests
        LivingPowerMonitor *power = nullptr;
        /// How much other apps' windows cover each display; none reads as uncovered.
        DesktopCoverage *coverage = nullptr;
        /// True when clips can be made now; none reads as false.
        std::function<bool()> videoAvailable;
        /// False in a build that names no account service, the video model's only way in.
        bool hasAccountService = true;
        /// Whether the painting `artID` shows the user's portrait; none reads as false.
        std::function<bool(const QString &artID)> featuresPerson;
    };

    explicit LivingWorldsController(QObject *parent = nullptr);
    ~LivingWorldsController() override;

    /// Takes the parts and reads every stored manifest.
    void setParts(Parts parts);
    const Parts &parts() const { return m_parts; }
    /// Replaces the portrait test alone (the composition sets it once Zir Oz Ar Ur exists).
    void setFeaturesPerson(std::function<bool(const QString &artID)> test)
    {
        m_parts.featuresPerson = std::move(test);
    }
    /// Replaces who is told that a world came to life (the composition sets it once the
    /// notification centre exists); null tells no one. Not owned.
    void setNotifier(LivingNotifying *notifier) { m_parts.notifier = notifier; }
    LivingPowerMonitor *power() const { return m_parts.power; }
    DesktopCoverage *coverage() const { return m_parts.coverage; }
    const LivingTimings &timings() const { return m_parts.timings; }

    /// The offer for the world on screen, or none.
    const std::optional<LivingOffer> &offer() const { return m_offer; }
    /// Emits offerChanged only when `offer` differs from the current one.
    void setOffer(std::optional<LivingOffer> offer);

    /// Every stored manifest, by world id.
    const QHash<QString, LivingManifest> &manifests() const { return m_manifests; }
    /// Goes up by one at every refreshLiving(): living wallpapers decide again whether to play.
    int revision() const { return m_revision; }
    /// The current run, or none before the first.
    const std::optional<LivingRun> &run() const { return m_run; }
    bool isMaking() const { return m_run && m_run->status == LivingRun::Status::Working; }
    /// True while a run is working for the saved world on screen.
    bool isMakingShownWorld() const;

    /// For the world on screen, first match: a run under way → busy; no painting → not painted;
    /// not in My Worlds → not available; a manifest of its painting → free (cached); clips not
    /// available → not available; else the clip's price with this month's spending.
    std::variant<LivingQuote, LivingUnavailable> quote() const override;
    /// True when the world on screen may be offered: it has a quote and no loop yet.
    bool canOfferBringToLife() const;
    /// A cached world is switched to Living again; otherwise a new loop is made, its cost
    /// recorded, its manifest stored and the user told. Answers the sentence to show.
    QCoro::Task<QString> startRun(std::optional<QString> hint) override;
    LivingWorldSettings &settings() override;

    /// The user's Bring-to-Life request for the current world: asks before spending unless that
    /// question is turned off, then runs. Answers the sentence to show, or none when the user
    /// declined. Resumes on the main thread; never throws.
    virtual QCoro::Task<std::optional<QString>> bringToLife();

    /// The manifest stored for `world`, only when it was made from the world's current painting.
    virtual std::optional<LivingManifest> manifestForWorld(const World &world) const;
    /// The manifest of the world on screen (of its current painting), or none.
    std::optional<LivingManifest> currentManifest() const;
    /// Reads every stored manifest again; `manifestsChanged` when they differ.
    virtual void reloadManifests();
    /// Stores the Living/Still choice in the world's manifest (whatever painting it was made
    /// from); nothing without a manifest or when the choice is already so.
    virtual void setLiving(const World &world, bool isLiving);
    /// setLiving() for the world on screen, only when it has a manifest of its current painting.
    void setCurrentWorldLiving(bool isLiving);
    /// Turns the world on screen from Living to Still or back; nothing without a manifest of its
    /// current painting.
    void toggleCurrentWorldLiving();
    /// Stores "Pause All Animation", then refreshLiving().
    void setPausesAll(bool pauses);
    /// Bumps `revision` and brings the wallpaper cache's focus record in step.
    void refreshLiving();

    /// A world was revealed on the desktop: any offer goes; the new one comes after the offer
    /// delay while that world is still shown and offerable, and goes again after the offer time
    /// or when another world is revealed.
    virtual void worldRevealed(const QString &worldID);

Q_SIGNALS:
    void offerChanged();
    void manifestsChanged();
    void revisionChanged();
    void runChanged();

private:
    std::optional<World> shownPaintedWorld() const;
    void setRun(std::optional<LivingRun> run);
    void replaceManifests(QHash<QString, LivingManifest> manifests);
    void syncArtFocus();
    QCoro::Task<> offerAfterReveal(QString worldID, CancelToken token);

    Parts m_parts;
    std::optional<LivingOffer> m_offer;
    QHash<QString, LivingManifest> m_manifests;
    int m_revision = 0;
    std::optional<LivingRun> m_run;
    TaskHandle<void> m_revealTask; // the offer's pacing for the last revealed world
};

} // namespace brivel
