// SPDX-License-Identifier: MIT
#include "dock/shelf/DockLightCoordinator.h"

#include "platform/files/RegularFile.h"
#include "art/pixels/LightStrength.h"
#include "foundation/ObjectBounds.h"
#include "dock/shelf/DockLightSettings.h"
#include "foundation/Clock.h"
#include "foundation/Logging.h"
#include "foundation/Sleeper.h"
#include "look/AppSymbolSet.h"
#include "symbols/AppSymbolActivity.h"

#include <QCoroFuture>
#include <QCoroTimer>
#include <QColorSpace>
#include <QFile>
#include <QLocale>
#include <QtConcurrent>

#include <algorithm>
#include <chrono>

namespace brivel {

namespace {

constexpr double kLightPicturePoints = AppSymbolSet::imageSide;
constexpr int kLightBoundsAlphaThreshold = 24;
// Records of an older pairing test count as not yet tried.
constexpr int kLightPairingMeasure = 4;
const QString kLightPainterFailedNotice = QStringLiteral(
    "Brivel couldn't light this up right now. It stays as it is; try again shortly.");
const QString kLightRejectedNotice = QStringLiteral(
    "This object's light didn't come out right, so it stays as it is.");

// A picture of 128 × 128 points whatever its pixel size, as the views place every light picture
// in the object's own frame.
PaintedImage lightPicturePoints(const QImage &image)
{
    if (image.isNull())
        return {};
    return PaintedImage(image, std::max(1, image.width()) / kLightPicturePoints);
}

// A light's pictures are painted from its object's picture and drawn in the object's frame, in
// its place: pixels beyond those of the object as the Dock holds it add nothing on screen, while
// the pairs come back from the image model at 1024², three pictures of 4 MB for every light,
// held for as long as the world shows. So a picture is held at most at the object's pixel size
// and never over the shown objects' held side; `image` when it is no larger.
QImage heldLightPicture(const QImage &image, const std::optional<QSize> &object, int heldSide)
{
    QSize bound(heldSide, heldSide);
    if (object)
        bound = object->width() <= bound.width() && object->height() <= bound.height()
                    ? *object
                    : object->scaled(bound, Qt::KeepAspectRatio);
    if (image.isNull() || (image.width() <= bound.width() && image.height() <= bound.height()))
        return image;
    return image.scaled(image.size().scaled(bound, Qt::KeepAspectRatio), Qt::IgnoreAspectRatio,
                        Qt::SmoothTransformation);
}

// A picture as it reads back from the PNG file it was saved to (8 bits a channel, straight
// alpha, sRGB), so that a pair just painted is shown exactly as its files would show it.
QImage asReadBack(const QImage &image)
{
    QImage read = image.convertToFormat(image.hasAlphaChannel() ? QImage::Format_ARGB32
                                                                : QImage::Format_RGB32);
    if (const QColorSpace space = read.colorSpace();
        space.isValid() && space != QColorSpace(QColorSpace::SRgb))
        read.convertToColorSpace(QColorSpace::SRgb);
    return read;
}

bool isRejectedOfCurrentMeasure(const DockLightStore::Record &record)
{
    return record.status == DockLightStore::Status::Rejected && record.measure
           && *record.measure >= kLightPairingMeasure;
}

QString lightLogNumber(double value)
{
    return QLocale().toString(value, 'f', 3);
}

} // namespace

DockLightCoordinator::DockLightCoordinator(DockLightSettings &settings, DockLightStore store,
                                           Painting painter, Clock *clock, Sleeper *sleeper,
                                           QObject *parent)
    : DockLightProviding(parent)
    , m_settings(settings)
    , m_store(std::move(store))
    , m_painter(std::move(painter))
    , m_clock(clock)
    , m_sleeper(sleeper)
{
    if (!m_sleeper) {
        m_ownSleeper = std::make_unique<TimerSleeper>();
        m_sleeper = m_ownSleeper.get();
    }
    QPointer<DockLightCoordinator> self = this;
    m_settings.onScheduleChange = [self] {
        if (self)
            self->restartSchedule();
    };
    connect(&m_settings, &DockLightSettings::changed, this, &DockLightProviding::changed);
}

DockLightCoordinator::~DockLightCoordinator()
{
    m_schedule.cancel();
}

DockLightCoordinator::Painting DockLightCoordinator::paintingWith(DockLightPainter painter)
{
    // Not a coroutine itself: it hands back the painter's task, and the caller keeps this
    // function (with its copy of the painter) alive until that task ends.
    return [painter](QImage object, DockLight light, bool showsOff, std::optional<QString> world) {
        return painter.paint(std::move(object), light, showsOff, std::move(world));
    };
}

// ---- queries

std::optional<DockLightCoordinator::WorldLights>
DockLightCoordinator::worldLights(const QString &world) const
{
    const auto found = m_worlds.constFind(world);
    if (found == m_worlds.cend()) {
        loadWorld(world);
        return std::nullopt;
    }
    return *found;
}

bool DockLightCoordinator::hasPairedLight(const QString &objectKey, const QString &worldID) const
{
    const auto found = m_worlds.constFind(worldID);
    if (found == m_worlds.cend()) {
        loadWorld(worldID);
        return false;
    }
    if (!found->lights.contains(objectKey))
        return false;
    const auto record = found->records.constFind(objectKey);
    return record == found->records.cend() || !isRejectedOfCurrentMeasure(*record);
}

QStringList DockLightCoordinator::pairedLightKeys(const QString &world) const
{
    const auto found = m_worlds.constFind(world);
    if (found == m_worlds.cend()) {
        loadWorld(world);
        return {};
    }
    QStringList keys;
    for (auto it = found->lights.cbegin(); it != found->lights.cend(); ++it) // QMap: ascending
        if (hasPairedLight(it.key(), world))
            keys.append(it.key());
    return keys;
}

bool DockLightCoordinator::areLightsOn(const QString &world) const
{
    const QStringList keys = pairedLightKeys(world);
    return std::any_of(keys.cbegin(), keys.cend(),
                       [&](const QString &key) { return m_settings.storedState(key, world); });
}

std::optional<DockLightLook> DockLightCoordinator::look(const QString &objectKey,
                                                        const QString &worldID) const
{
    const auto found = m_worlds.constFind(worldID);
    if (found == m_worlds.cend()) {
        loadWorld(worldID);
        return std::nullopt;
    }
    const auto light = found->lights.constFind(objectKey);
    const auto picture = found->looks.constFind(objectKey);
    if (light == found->lights.cend() || picture == found->looks.cend())
        return std::nullopt;
    DockLightLook look;
    look.unlit = picture->unlit;
    look.lit = picture->lit;
    look.bloom = picture->bloom;
    look.source = picture->source;
    look.spill = spill(light->kind, picture->source);
    look.light = *light;
    look.isOn = m_settings.storedState(objectKey, worldID);
    return look;
}

DockLightSpill DockLightCoordinator::spill(DockLightKind kind, const QRectF &source)
{
    switch (kind) {
    case DockLightKind::Neon:
        return {1.5, 0.8, 0.15, 0.45, false};
    case DockLightKind::Flame:
        // A narrow flame is a candle: a small pool that flickers; a wide one a steady fire.
        if (source.width() < 0.12)
            return {0.9, 0.65, 0.22, 0.35, true};
        return {1.8, 1.2, 0.24, 0.4, false};
    case DockLightKind::Bulb:
        return {1.3, 1.0, 0.26, 0.6, false};
    case DockLightKind::Glow:
        break;
    }
    return {1.3, 0.9, 0.17, 0.4, false};
}

// ---- reading

DockLightCoordinator::WorldLights
DockLightCoordinator::readWorld(const DockLightStore &store, const QString &world, int heldSide,
                                const QHash<QString, MadePicture> &made)
{
    WorldLights result;
    result.heldSide = heldSide;
    const std::optional<AppSymbolStore::Plan> plan = store.symbols().loadPlan(world);
    if (!plan)
        return result;
    if (const std::optional<QString> folder = store.lightsFolder(world)) {
        const QString path = *folder + QStringLiteral("/lights.json");
        if (const RegularFileRead file = readRegularFile(path, DockLightStore::maxIndexBytes);
            file.isRead())
            result.records = DockLightStore::decodeIndex(file.bytes, path).records;
    }

    QStringList missing;
    for (auto entry = plan->apps.cbegin(); entry != plan->apps.cend(); ++entry) {
        const QString &key = entry.key();
        std::optional<DockLight> light = entry->light;
        const bool designed = light.has_value();
        if (!light)
            light = DockLight::detect(entry->object, entry->description);
        if (!light)
            continue;
        result.lights.insert(key, *light);
        if (designed)
            result.paintedOff.insert(key);

        std::optional<DockLightStore::Record> record;
        if (const auto stored = result.records.constFind(key);
            stored != result.records.cend() && store.sources(key, world).contains(stored->source))
            record = *stored;
        if (!record) {
            missing.append(key);
        } else if (record->status == DockLightStore::Status::Rejected) {
            if (!isRejectedOfCurrentMeasure(*record))
                missing.append(key);
        } else {
            const std::optional<QSize> pixels = store.objectPixelSize(key, world);
            if (const auto known = made.constFind(key);
                known != made.cend() && known->record == *record && known->objectPixels == pixels
                && known->heldSide == heldSide) {
                result.looks.insert(key, known->picture);
                result.lookPixels.insert(key, pixels);
            } else if (const auto images = store.images(key, world)) {
                result.looks.insert(key, makePicture(*images, pixels, heldSide));
                result.lookPixels.insert(key, pixels);
            }
        }
    }
    if (missing.isEmpty())
        return result;
    const std::shared_ptr<const AppSymbolSet> symbols = store.symbols().loadSet(world);
    if (!symbols)
        return result;
    for (const QString &key : std::as_const(missing)) {
        result.paintedLit.insert(key);
        if (result.paintedOff.contains(key))
            continue;
        const auto picture = symbols->appSymbols.constFind(key);
        if (picture == symbols->appSymbols.cend()) {
            result.paintedOff.insert(key);
            continue;
        }
        // A picture that is clearly dark is known to show the light off: the painter then
        // paints the lit partner without measuring it again.
        const LightStrength::Share share = LightStrength::brightShare(*picture);
        if (share.solid < 0.08 && share.soft < 0.2)
            result.paintedOff.insert(key);
    }
    return result;
}

DockLightCoordinator::Picture
DockLightCoordinator::makePicture(const DockLightStore::Images &images,
                                  const std::optional<QSize> &objectPixels, int heldSide)
{
    Picture picture;
    picture.unlit = lightPicturePoints(heldLightPicture(images.unlit, objectPixels, heldSide));
    // Measured like the object's own picture, so that the views place both alike.
    picture.unlit.attachMeasuredBounds(
        ObjectBounds::measure(images.unlit, kLightBoundsAlphaThreshold));
    QImage lit = images.lit ? *images.lit : QImage();
    if (lit.isNull())
        lit = LightStrength::addingEmission(images.emission, images.unlit);
    picture.lit = lit.isNull() ? picture.unlit
                               : lightPicturePoints(heldLightPicture(lit, objectPixels, heldSide));
    if (const QImage bloom = LightStrength::bloomImage(images.emission); !bloom.isNull())
        picture.bloom = lightPicturePoints(heldLightPicture(bloom, objectPixels, heldSide));
    picture.source = LightStrength::sourceRect(images.emission).value_or(QRectF(0, 0, 1, 1));
    return picture;
}

void DockLightCoordinator::loadWorld(const QString &world) const
{
    if (m_loading.contains(world)) {
        m_stale.insert(world);
        return;
    }
    m_loading.insert(world);
    m_readOrder.insert(world, ++m_reads);
    // Queries start loads; the load itself changes the coordinator only when its result is in.
    readTask(QPointer<DockLightCoordinator>(const_cast<DockLightCoordinator *>(this)), m_store,
             world, m_heldSide, madePictures(world));
}

QHash<QString, DockLightCoordinator::MadePicture>
DockLightCoordinator::madePictures(const QString &world) const
{
    QHash<QString, MadePicture> made;
    if (const auto found = m_worlds.constFind(world); found != m_worlds.cend()) {
        for (auto look = found->looks.cbegin(); look != found->looks.cend(); ++look) {
            const auto record = found->records.constFind(look.key());
            const auto pixels = found->lookPixels.constFind(look.key());
            if (record != found->records.cend() && pixels != found->lookPixels.cend())
                made.insert(look.key(), {*record, *pixels, found->heldSide, *look});
        }
    }
    const QString prefix = flightKey(world, QString());
    for (auto it = m_justPainted.cbegin(); it != m_justPainted.cend(); ++it) {
        if (it.key().startsWith(prefix))
            made.insert(it.key().mid(prefix.size()), *it);
    }
    return made;
}

QCoro::Task<> DockLightCoordinator::readTask(QPointer<DockLightCoordinator> self,
                                             DockLightStore store, QString world, int heldSide,
                                             QHash<QString, MadePicture> made)
{
    // Workaround(GCC 12): a temporary inside a co_await expression can be destroyed twice, so
    // the future is a named local.
    QFuture<WorldLights> reading = QtConcurrent::run(
        [store, world, heldSide, made] { return readWorld(store, world, heldSide, made); });
    // A quick read must not land inside the query that started it (a view asking while it
    // paints): the result is taken on a later turn of the event loop, never synchronously.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    const WorldLights lights = co_await reading;
    if (!self)
        co_return;
    self->m_worlds.insert(world, lights);
    self->m_loading.remove(world);
    // What the read was given is in the world now, or stood for a record no longer stored.
    for (auto it = made.cbegin(); it != made.cend(); ++it) {
        const auto painted = self->m_justPainted.constFind(flightKey(world, it.key()));
        if (painted != self->m_justPainted.cend() && painted->record == it->record)
            self->m_justPainted.erase(painted);
    }
    if (self->currentWorld && self->currentWorld() == world)
        self->forgetWorldsBesides(world);
    Q_EMIT self->worldsChanged();
    Q_EMIT self->changed();
    if (!self)
        co_return;
    if (self->m_stale.remove(world)) {
        self->loadWorld(world);
        co_return;
    }
    self->applySchedule(world, self->now());
    if (self)
        self->paintMissingPairs(lights.paintedLit, world);
}

void DockLightCoordinator::forgetWorldsBesides(const QString &shown)
{
    // Each world's pictures take megabytes; one shown earlier is read again should it come back.
    // A world being read or painted for stays, as its task will look for it, and so does one
    // asked for after the shown one: the world being staged to show next.
    const quint64 shownRead = m_readOrder.value(shown);
    for (auto it = m_worlds.begin(); it != m_worlds.end();) {
        const QString prefix = flightKey(it.key(), QString());
        const bool painting = std::any_of(
            m_painting.cbegin(), m_painting.cend(),
            [&](const QString &key) { return key.startsWith(prefix); });
        if (it.key() == shown || m_loading.contains(it.key()) || painting
            || m_readOrder.value(it.key()) > shownRead) {
            ++it;
        } else {
            m_readOrder.remove(it.key());
            it = m_worlds.erase(it);
        }
    }
}

void DockLightCoordinator::setHeldSide(int side)
{
    if (side == m_heldSide)
        return;
    m_heldSide = side;
    // A read running now is followed by one at the new side.
    QSet<QString> held = m_loading;
    for (auto it = m_worlds.cbegin(); it != m_worlds.cend(); ++it)
        held.insert(it.key());
    for (const QString &world : std::as_const(held))
        loadWorld(world);
}

void DockLightCoordinator::worldApplied(const QString &world)
{
    if (m_worlds.contains(world) || m_loading.contains(world))
        loadWorld(world);
}

// ---- painting

void DockLightCoordinator::paintMissingPairs(const QSet<QString> &keys, const QString &world)
{
    QStringList chosen;
    for (const QString &key : keys) {
        // Paid calls are bounded: a pair painted this run (its save may have failed) is
        // painted again only when the user asks.
        if (m_paintedThisRun.contains(flightKey(world, key)))
            continue;
        if (!paintsOffStateOf || paintsOffStateOf(world, key))
            chosen.append(key);
    }
    if (chosen.isEmpty())
        return;
    if (currentWorld) {
        if (const std::optional<QString> shown = currentWorld(); shown && *shown != world)
            return;
    }
    qCInfo(lcThemeEngine).noquote()
        << QStringLiteral("Painting the missing lit/unlit pair of %1 light(s), once each")
               .arg(chosen.size());
    chosen.sort();
    for (const QString &key : std::as_const(chosen))
        paintPair(key, world, false);
}

void DockLightCoordinator::paintPair(const QString &key, const QString &world, bool byHand)
{
    if (!m_painter)
        return;
    const auto found = m_worlds.constFind(world);
    if (found == m_worlds.cend())
        return;
    const auto light = found->lights.constFind(key);
    if (light == found->lights.cend())
        return;
    const QString flight = flightKey(world, key);
    if (m_painting.contains(flight))
        return;
    if (!byHand && m_paintedThisRun.contains(flight))
        return;
    m_painting.insert(flight);
    Q_EMIT paintingChanged();
    const bool showsOff = found->paintedOff.contains(key);
    if (activity)
        activity->startPainting(QStringList{key});
    paintTask(this, m_painter, m_store, key, world, *light, showsOff);
}

QCoro::Task<> DockLightCoordinator::paintTask(QPointer<DockLightCoordinator> self, Painting painter,
                                              DockLightStore store, QString key, QString world,
                                              DockLight light, bool showsOff)
{
    const QString flight = flightKey(world, key);
    QFuture<std::optional<QImage>> reading = QtConcurrent::run(
        [store, key, world]() -> std::optional<QImage> {
            const std::shared_ptr<const AppSymbolSet> set = store.symbols().loadSet(world);
            if (!set)
                return std::nullopt;
            const auto picture = set->appSymbols.constFind(key);
            if (picture == set->appSymbols.cend())
                return std::nullopt;
            return *picture;
        });
    // As with reading a world: the outcome is taken on a later turn, not inside the caller.
    co_await QCoro::sleepFor(std::chrono::milliseconds(0));
    const std::optional<QImage> object = co_await reading;
    if (!self)
        co_return;
    if (!object) {
        self->finishPainting(key, world);
        co_return;
    }

    self->m_paintedThisRun.insert(flight);
    std::optional<DockLightPainter::Outcome> outcome;
    QString failure;
    try {
        outcome = co_await painter(*object, light, showsOff, world);
    } catch (const std::exception &error) {
        failure = QString::fromUtf8(error.what());
    }
    if (!self)
        co_return;
    if (!outcome) {
        qCWarning(lcThemeEngine).noquote()
            << QStringLiteral("Couldn't paint %1's light: %2").arg(key, failure);
        self->m_settings.setStoredState(false, {key}, world);
        self->giveNotice(key, world, kLightPainterFailedNotice);
        if (self)
            self->finishPainting(key, world);
        co_return;
    }

    QFuture<std::optional<QString>> sourcing = QtConcurrent::run(
        [store, key, world] { return store.objectSource(key, world); });
    const std::optional<QString> source = co_await sourcing;
    if (!self)
        co_return;

    DockLightStore::Record record;
    record.light = light;
    record.source = source.value_or(QString());
    record.createdAt = self->now();
    record.measure = kLightPairingMeasure;
    std::optional<DockLightStore::Images> images;
    if (const auto *rejected = std::get_if<DockLightPainter::Rejected>(&*outcome)) {
        record.status = DockLightStore::Status::Rejected;
        record.overlap = rejected->overlap;
        record.costUSD = rejected->costUSD;
        qCInfo(lcThemeEngine).noquote() << key + QStringLiteral("'s pair didn't line up (overlap ")
                                               + lightLogNumber(rejected->overlap)
                                               + QStringLiteral("): no light, $")
                                               + lightLogNumber(rejected->costUSD);
        self->m_settings.setStoredState(false, {key}, world);
        self->giveNotice(key, world, kLightRejectedNotice);
        if (!self)
            co_return;
    } else {
        const auto &paired = std::get<DockLightPainter::Paired>(*outcome);
        record.status = DockLightStore::Status::Paired;
        record.overlap = paired.pair.overlap;
        record.noise = paired.pair.noise;
        record.quality = ArtImageRequest::rawValue(paired.pair.quality);
        record.costUSD = paired.costUSD;
        images = DockLightStore::Images{paired.pair.unlit, paired.pair.lit, paired.pair.emission};
        qCInfo(lcThemeEngine).noquote()
            << QStringLiteral("Painted ") + key + QStringLiteral("'s light (") + *record.quality
                   + QStringLiteral("): $") + lightLogNumber(paired.costUSD);
    }

    struct Saved
    {
        QString error;
        std::optional<MadePicture> made;
    };
    const int heldSide = self->m_heldSide;
    QFuture<Saved> saving = QtConcurrent::run(
        [store, record, images, key, world, heldSide]() -> Saved {
            try {
                if (!store.save(record, images, key, world) || !images)
                    return {};
                // The pair just written is shown as the read of the files would make it; the
                // record as it reads back (whole seconds), so that the read knows it for its own.
                const std::optional<QSize> pixels = store.objectPixelSize(key, world);
                const DockLightStore::Images read{
                    asReadBack(images->unlit),
                    images->lit ? std::optional<QImage>(asReadBack(*images->lit)) : std::nullopt,
                    asReadBack(images->emission)};
                return {{},
                        MadePicture{DockLightStore::Record::fromJson(record.toJson()), pixels,
                                    heldSide, makePicture(read, pixels, heldSide)}};
            } catch (const Error &error) {
                return {error.userMessage().isEmpty() ? QStringLiteral("unknown error")
                                                      : error.userMessage(),
                        std::nullopt};
            } catch (const std::exception &error) {
                return {QString::fromUtf8(error.what()), std::nullopt};
            }
        });
    Saved saved = co_await saving;
    if (!self)
        co_return;
    QString &saveError = saved.error;
    if (saved.made)
        self->m_justPainted.insert(flight, std::move(*saved.made));
    if (!saveError.isEmpty() && !self->m_saveFailureLogged.contains(flight)) {
        // Once per light and run: a disk that refuses keeps refusing. The store's messages name
        // the folder, which stays private.
        self->m_saveFailureLogged.insert(flight);
        const QString root = store.symbols().root();
        if (!root.isEmpty())
            saveError.replace(root, privateValue(root));
        qCWarning(lcThemeEngine).noquote()
            << QStringLiteral("Couldn't save %1's light: %2").arg(key, saveError);
    }
    self->loadWorld(world);
    self->finishPainting(key, world);
}

void DockLightCoordinator::finishPainting(const QString &key, const QString &world)
{
    if (m_painting.remove(flightKey(world, key)))
        Q_EMIT paintingChanged();
    if (activity)
        activity->stopPainting(QStringList{key});
}

void DockLightCoordinator::giveNotice(const QString &key, const QString &world, const QString &text)
{
    if (m_requested.remove(flightKey(world, key)) && onNotice)
        onNotice(text);
}

void DockLightCoordinator::setLightsOn(bool on, const QStringList &objectKeys,
                                       const QString &worldID, bool byHand)
{
    m_settings.setStoredState(on, objectKeys, worldID);
    if (!on || objectKeys.isEmpty())
        return;
    for (const QString &key : objectKeys) {
        const auto found = m_worlds.constFind(worldID);
        if (found != m_worlds.cend()) {
            if (found->looks.contains(key))
                continue;
        } else {
            // Painting below stops at once; the load paints the missing pairs when it ends.
            loadWorld(worldID);
        }
        if (byHand)
            m_requested.insert(flightKey(worldID, key));
        paintPair(key, worldID, byHand);
    }
}

// ---- the schedule

std::optional<SunSchedule::Location> DockLightCoordinator::scheduleLocation() const
{
    if (!m_settings.usesLocation() || !location)
        return std::nullopt;
    return location();
}

QDateTime DockLightCoordinator::now() const
{
    return m_clock ? m_clock->now() : QDateTime::currentDateTimeUtc();
}

void DockLightCoordinator::restartSchedule()
{
    m_schedule.cancel();
    if (!m_settings.followsSunset())
        return;
    QPointer<DockLightCoordinator> self = this;
    m_schedule = TaskHandle<void>::start(
        [self](CancelToken token) { return runSchedule(self, std::move(token)); });
}

QCoro::Task<> DockLightCoordinator::runSchedule(QPointer<DockLightCoordinator> self,
                                                CancelToken token)
{
    using namespace std::chrono;
    for (;;) {
        if (token.isCancelled() || !self)
            co_return;
        // Read afresh on every pass: changed times or a newly known place count at the next wake.
        const std::optional<SunSchedule::Location> where = self->scheduleLocation();
        const QDateTime moment = self->now();
        if (self->currentWorld) {
            if (const std::optional<QString> world = self->currentWorld())
                self->applySchedule(*world, moment);
        }
        if (!self)
            co_return;
        const QDateTime next = SunSchedule::nextChange(moment, where, self->m_settings.times());
        const milliseconds wait = std::max<milliseconds>(minutes(1),
                                                         milliseconds(moment.msecsTo(next)));
        Sleeper *sleeper = self->m_sleeper;
        try {
            co_await sleeper->sleep(wait, token);
        } catch (const Error &) {
            co_return; // cancelled: a restart or the coordinator's end
        }
    }
}

void DockLightCoordinator::applySchedule(const QString &world, const QDateTime &moment)
{
    if (!m_settings.followsSunset())
        return;
    if (!currentWorld)
        return;
    const std::optional<QString> shown = currentWorld();
    if (!shown || *shown != world)
        return;
    const bool wanted = SunSchedule::lightsShouldBeOn(moment, scheduleLocation(),
                                                      m_settings.times());
    const QStringList keys = pairedLightKeys(world);
    for (const QString &key : keys) {
        // A light never switched counts as off.
        if (m_settings.storedState(key, world) != wanted) {
            setLightsOn(wanted, keys, world, false);
            return;
        }
    }
}

} // namespace brivel
