// SPDX-License-Identifier: MIT
#pragma once

#include "dock/shelf/DockLightPainter.h"
#include "dock/shelf/DockLightProviding.h"
#include "dock/shelf/DockLightStore.h"
#include "dock/shelf/SunSchedule.h"
#include "foundation/TaskHandle.h"
#include "look/AppSymbolSet.h"

#include <QHash>
#include <QMap>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace brivel {

class AppSymbolActivity;
class Clock;
class DockLightSettings;
class Sleeper;

/// The Dock lights of the worlds being shown: which painted objects are lights, their
/// stored lit and unlit pictures, the painting of missing pairs (once each), the user's on/off
/// choice and the sunset schedule that switches the shown world's lights by itself. Reads of a
/// world, picture reads and saves run on worker threads with copies of the store; every field
/// changes on the main thread only. Tasks hold the coordinator weakly. Main thread only.
class DockLightCoordinator : public DockLightProviding
{
    Q_OBJECT
public:
    /// The stored pictures of one light, ready to show (128 × 128 points each); `source` in unit
    /// coordinates of the picture, (0, 0, 1, 1) when no light was found.
    struct Picture
    {
        PaintedImage unlit;
        PaintedImage lit;
        std::optional<PaintedImage> bloom;
        QRectF source{0, 0, 1, 1};
    };

    /// The lights of one world; replaced as a whole on every read.
    struct WorldLights
    {
        QMap<QString, DockLight> lights;                // every object key that is a light
        QMap<QString, DockLightStore::Record> records;  // all records of lights.json
        QMap<QString, Picture> looks;                   // lights whose pair is stored
        QSet<QString> paintedLit;                       // pairs still to be painted
        QSet<QString> paintedOff;                       // object known to show its light off
        QMap<QString, std::optional<QSize>> lookPixels; // the object's pixel size of each look
        int heldSide = 0;                               // the longest side the looks were held at
    };

    /// A light's ready pictures with the stored record, the object's pixel size and the held
    /// side they were made for: a read that finds the same record for an object of the same size
    /// at the same side takes them as they are instead of decoding and making them again.
    struct MadePicture
    {
        DockLightStore::Record record;
        std::optional<QSize> objectPixels;
        int heldSide = 0;
        Picture picture;
    };

    /// Paints one pair (the painter's `paint`); throws what the painter throws.
    using Painting = std::function<QCoro::Task<DockLightPainter::Outcome>(
        QImage object, DockLight light, bool objectShowsLightOff, std::optional<QString> world)>;

    /// `settings`, `clock` and `sleeper` must outlive the coordinator; `clock` and `sleeper` may
    /// be null (the system clock, real pauses). An empty `painter` paints nothing. Installs
    /// itself as the settings' `onScheduleChange`; the caller then calls `restartSchedule`.
    DockLightCoordinator(DockLightSettings &settings, DockLightStore store, Painting painter = {},
                         Clock *clock = nullptr, Sleeper *sleeper = nullptr,
                         QObject *parent = nullptr);
    ~DockLightCoordinator() override;

    /// A painting function that keeps its own copy of `painter`.
    static Painting paintingWith(DockLightPainter painter);

    const QMap<QString, WorldLights> &worlds() const { return m_worlds; }
    /// Flight keys ("world|objectKey") of the pairs being painted now.
    const QSet<QString> &painting() const { return m_painting; }
    /// True while the world is being read (a finished painting reads it again).
    bool isLoading(const QString &world) const { return m_loading.contains(world); }
    DockLightSettings &settings() const { return m_settings; }

    // Hooks the composition root sets; each has a harmless default.
    std::function<std::optional<QString>()> currentWorld;                           // none
    std::function<bool(const QString &world, const QString &key)> paintsOffStateOf; // true
    QPointer<AppSymbolActivity> activity;
    std::function<void(const QString &text)> onNotice;
    std::function<std::optional<SunSchedule::Location>()> location; // none
    std::function<void()> requestLocation;                          // nothing

    std::optional<DockLightLook> look(const QString &objectKey,
                                      const QString &worldID) const override;
    /// False while the world is not loaded (the call starts the load) or the key is no light;
    /// else true unless its record is a rejection of measure 4 or more.
    bool hasPairedLight(const QString &objectKey, const QString &worldID) const override;
    /// Stores the state first; switching on has each key without a stored pair painted (by the
    /// user: a notice follows a failure or a rejection, once per request).
    void setLightsOn(bool on, const QStringList &objectKeys, const QString &worldID,
                     bool byHand) override;
    /// The keys of the world's lights with a switchable pair, ascending; empty (and the load
    /// started) while the world is not loaded.
    QStringList pairedLightKeys(const QString &world) const;
    /// True when at least one of `pairedLightKeys` is stored as on.
    bool areLightsOn(const QString &world) const;
    /// The longest side, in pixels, of a light's picture (`AppSymbolSet::heldSide` of the
    /// screens, as the shown objects); `AppSymbolSet::largestHeldSide` until set.
    int heldSide() const { return m_heldSide; }
    /// Holds the pictures at `side` from now on: a change reads every loaded world again from
    /// its stored pairs, so a sharper screen gets sharp lights. Unchanged: nothing happens.
    void setHeldSide(int side);
    /// Reads the world again when it is loaded or being read; nothing otherwise. Once the
    /// current world (`currentWorld`) is read, the other worlds' pictures are let go.
    void worldApplied(const QString &world);
    /// The loaded lights; none (and the load started) when the world is not loaded.
    std::optional<WorldLights> worldLights(const QString &world) const;
    /// Starts reading the world; a read already running is followed by exactly one more.
    void loadWorld(const QString &world) const;
    /// Paints the missing pairs of `keys` in ascending order, only for the shown world, each key
    /// once per run unless the user asks again.
    void paintMissingPairs(const QSet<QString> &keys, const QString &world);
    /// Paints one pair unless it is in flight, the world or light is unknown or there is no
    /// painter. `byHand`: the user asked, so a key already painted this run is painted again.
    void paintPair(const QString &key, const QString &world, bool byHand = true);

    /// Cancels the schedule loop and starts a new one when the lights follow the sunset.
    void restartSchedule();
    /// Switches all of the shown world's switchable lights to what the schedule wants at
    /// `moment` when at least one disagrees; nothing when the schedule is off.
    void applySchedule(const QString &world, const QDateTime &moment);
    /// The running schedule loop; empty before the first start.
    const TaskHandle<void> &schedule() const { return m_schedule; }

    /// Reads a world's lights from `store`, its pictures held at `heldSide` at most (any
    /// thread; never throws), taking the pictures of `made` (by object key) where they still
    /// stand for what is stored and were made at that side.
    static WorldLights readWorld(const DockLightStore &store, const QString &world, int heldSide,
                                 const QHash<QString, MadePicture> &made = {});
    /// The ready pictures of a stored pair, each with no more pixels than the object's picture
    /// of `objectPixels` (when known) has, nor longer than `heldSide`.
    static Picture makePicture(const DockLightStore::Images &images,
                               const std::optional<QSize> &objectPixels, int heldSide);
    /// The spill of a lit light of `kind` whose source is `source` (unit coordinates).
    static DockLightSpill spill(DockLightKind kind, const QRectF &source);
    static QString flightKey(const QString &world, const QString &key)
    {
        return world + QLatin1Char('|') + key;
    }

Q_SIGNALS:
    void worldsChanged();
    void paintingChanged();

private:
    static QCoro::Task<> readTask(QPointer<DockLightCoordinator> self, DockLightStore store,
                                  QString world, int heldSide, QHash<QString, MadePicture> made);
    /// The pictures of `world` already made, those shown and those just painted, by object key.
    QHash<QString, MadePicture> madePictures(const QString &world) const;
    static QCoro::Task<> paintTask(QPointer<DockLightCoordinator> self, Painting painter,
                                   DockLightStore store, QString key, QString world,
                                   DockLight light, bool showsOff);
    static QCoro::Task<> runSchedule(QPointer<DockLightCoordinator> self, CancelToken token);
    void finishPainting(const QString &key, const QString &world);
    /// Drops every loaded world but `shown`, those being read or painted for and those whose read
    /// was asked for after `shown`'s.
    void forgetWorldsBesides(const QString &shown);
    void giveNotice(const QString &key, const QString &world, const QString &text);
    std::optional<SunSchedule::Location> scheduleLocation() const;
    QDateTime now() const;

    DockLightSettings &m_settings;
    DockLightStore m_store;
    Painting m_painter;
    Clock *m_clock = nullptr;
    std::unique_ptr<Sleeper> m_ownSleeper;
    Sleeper *m_sleeper = nullptr;
    // Queries start loads, so the bookkeeping of reads is not part of the observable state.
    mutable QMap<QString, WorldLights> m_worlds;
    int m_heldSide = AppSymbolSet::largestHeldSide;
    mutable QSet<QString> m_loading;
    mutable QSet<QString> m_stale;
    mutable QHash<QString, quint64> m_readOrder; // each world's latest read, in asking order
    mutable quint64 m_reads = 0;
    QSet<QString> m_painting;
    QSet<QString> m_requested;
    // Flight keys painted this run: a save that keeps failing must not have the same pair
    // painted again by every reload.
    QSet<QString> m_paintedThisRun;
    QSet<QString> m_saveFailureLogged;
    // The pictures of pairs just painted and saved, by flight key, until their world is read.
    QHash<QString, MadePicture> m_justPainted;
    TaskHandle<void> m_schedule;
};

} // namespace brivel
