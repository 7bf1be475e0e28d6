// SPDX-License-Identifier: MIT
#include "dock/shelf/DockLightCoordinator.h"
#include "look/AppSymbolSet.h"
#include "dock/shelf/DockLightSettings.h"
#include "foundation/OneShotEvent.h"
#include "foundation/Preferences.h"
#include "support/FakeClock.h"
#include "support/FakeSleeper.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"
#include "support/TestHome.h"

#include <QBuffer>
#include <QDir>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace brivel {
namespace {

using namespace std::chrono_literals;

const QString kCoordWorld = QString(64, QLatin1Char('c'));
const QString kOtherCoordWorld = QString(64, QLatin1Char('d'));

QByteArray coordinatorPng(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A dark object on transparency: it shows its light off.
QImage darkCoordinatorObject()
{
    QImage image(64, 64, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.fillRect(QRect(16, 8, 32, 48), QColor(40, 30, 20));
    return image;
}

// The pair a painter hands back: the unlit object and a lit one with a small bright flame.
DockLightPainter::Paired coordinatorPair()
{
    DockLightPainter::Paired paired;
    paired.pair.unlit = darkCoordinatorObject();
    paired.pair.lit = paired.pair.unlit.copy();
    QPainter(&paired.pair.lit).fillRect(QRect(28, 10, 8, 8), QColor(255, 200, 80));
    paired.pair.emission = QImage(64, 64, QImage::Format_ARGB32_Premultiplied);
    paired.pair.emission.fill(Qt::transparent);
    QPainter(&paired.pair.emission).fillRect(QRect(28, 10, 8, 8), QColor(255, 200, 80));
    paired.pair.overlap = 0.97;
    paired.pair.noise = 0.05;
    paired.costUSD = 0.08;
    return paired;
}

/// A painter that answers from `answer` (which may throw) and records every call; with a gate
/// its calls wait until the gate fires.
struct ScriptedLightPainter
{
    std::function<DockLightPainter::Outcome()> answer = [] { return coordinatorPair(); };
    int calls = 0;
    QList<bool> showsOff;
    std::optional<OneShotEvent> gate;
};

QCoro::Task<DockLightPainter::Outcome>
scriptedLightPaint(std::shared_ptr<ScriptedLightPainter> fake, bool showsOff)
{
    ++fake->calls;
    fake->showsOff.append(showsOff);
    if (fake->gate)
        co_await *fake->gate;
    co_return fake->answer();
}

class DockLightCoordinatorTest : public test::TestHomeTest
{
protected:
    Preferences defaults{m_home.root() + QStringLiteral("/defaults.json")};
    DockLightSettings settings{defaults};
    AppSymbolStore symbols{m_home.root() + QStringLiteral("/app-symbols"),
                           std::make_shared<SerialWrites>()};
    DockLightStore store{symbols};
    std::shared_ptr<ScriptedLightPainter> fake = std::make_shared<ScriptedLightPainter>();
    test::FakeClock clock;
    test::FakeSleeper sleeper{&clock};
    std::unique_ptr<DockLightCoordinator> coordinator;
    QStringList notices;

    void SetUp() override
    {
        sleeper.setHolding(true);
        std::shared_ptr<ScriptedLightPainter> painter = fake;
        coordinator = std::make_unique<DockLightCoordinator>(
            settings, store,
            [painter](QImage, DockLight, bool showsOff, std::optional<QString>) {
                return scriptedLightPaint(painter, showsOff);
            },
            &clock, &sleeper);
        coordinator->onNotice = [this](const QString &text) { notices.append(text); };
    }

    void TearDown() override { coordinator.reset(); }

    /// Plans `objects` (key → object name, with an optional designed light) in `world`, each
    /// with a dark picture.
    void planLights(const QMap<QString, std::pair<QString, std::optional<DockLight>>> &objects,
                    const QString &world = kCoordWorld)
    {
        AppSymbolStore::Plan plan;
        plan.worldName = QStringLiteral("W");
        for (auto it = objects.cbegin(); it != objects.cend(); ++it) {
            const QString file = AppSymbolStore::imageFileName(it.key());
            plan.apps.insert(
                it.key(),
                AppSymbolStore::Entry{
                    it->first, QStringLiteral("d"), QStringLiteral("f"), file, {}, it->second});
            test::writeFile(symbols.root() + QLatin1Char('/') + world + QStringLiteral("/apps/")
                                + file,
                            coordinatorPng(darkCoordinatorObject()));
        }
        symbols.savePlan(plan, world);
    }

    void storeRecord(const QString &key, DockLightStore::Status status, std::optional<int> measure,
                     bool withImages = false)
    {
        DockLightStore::Record record;
        record.light = DockLight{DockLightKind::Flame, defaultColor(DockLightKind::Flame)};
        record.status = status;
        record.source = store.objectSource(key, kCoordWorld).value_or(QString());
        record.createdAt = clock.now();
        record.measure = measure;
        std::optional<DockLightStore::Images> images;
        if (withImages) {
            const DockLightPainter::Paired pair = coordinatorPair();
            images = DockLightStore::Images{pair.pair.unlit, pair.pair.lit, pair.pair.emission};
        }
        store.save(record, images, key, kCoordWorld);
    }

    /// Loads the world and lets its reads, paints and saves settle.
    void loadAndSettle(const QString &world = kCoordWorld)
    {
        coordinator->worldLights(world);
        settle(world);
    }

    void settle(const QString &world = kCoordWorld)
    {
        // Reads and saves run on worker threads: wait for the world, every flight and the reload
        // a finished paint starts to end. A reload that starts paints starts them in its own turn.
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return coordinator->worlds().contains(world) && coordinator->painting().isEmpty()
                       && !coordinator->isLoading(world);
            },
            5000));
    }
};

TEST_F(DockLightCoordinatorTest, AWorldWithoutPlanHasNoSwitchableLights)
{
    EXPECT_TRUE(coordinator->pairedLightKeys(kCoordWorld).isEmpty()); // starts the load
    settle();
    EXPECT_TRUE(coordinator->pairedLightKeys(kCoordWorld).isEmpty());
    EXPECT_FALSE(coordinator->areLightsOn(kCoordWorld));
    EXPECT_EQ(fake->calls, 0);
}

TEST_F(DockLightCoordinatorTest, RejectedRecordsOfAnOlderMeasureArePaintedAgain)
{
    planLights({{QStringLiteral("old"), {QStringLiteral("candle"), {}}},
                {QStringLiteral("new"), {QStringLiteral("lantern"), {}}}});
    storeRecord(QStringLiteral("old"), DockLightStore::Status::Rejected, 3);
    storeRecord(QStringLiteral("new"), DockLightStore::Status::Rejected, 4);
    coordinator->worldLights(kCoordWorld);
    ASSERT_TRUE(QTest::qWaitFor([&] { return coordinator->worlds().contains(kCoordWorld); }, 5000));
    EXPECT_TRUE(coordinator->hasPairedLight(QStringLiteral("old"), kCoordWorld));
    EXPECT_FALSE(coordinator->hasPairedLight(QStringLiteral("new"), kCoordWorld));
    EXPECT_EQ(coordinator->pairedLightKeys(kCoordWorld), QStringList{QStringLiteral("old")});
    settle();
    EXPECT_EQ(fake->calls, 1); // "old" only
    // The new pair is saved and shown; a paired light never switched is off.
    const std::optional<DockLightLook> look = coordinator->look(QStringLiteral("old"), kCoordWorld);
    ASSERT_TRUE(look.has_value());
    EXPECT_FALSE(look->isOn);
    EXPECT_EQ(look->light.kind, DockLightKind::Flame);
    EXPECT_DOUBLE_EQ(look->unlit.size().width(), 128);
    EXPECT_TRUE(look->unlit.measuredBounds().has_value());
    EXPECT_TRUE(look->bloom.has_value());
    EXPECT_EQ(store.images(QStringLiteral("old"), kCoordWorld).has_value(), true);
}

TEST_F(DockLightCoordinatorTest, AStoredPairIsHeldWithNoMorePixelsThanItsObjectAsTheDockHoldsIt)
{
    // The image model hands a pair back larger than the object: a small object's pixels bound
    // it, a large object's as the Dock holds it, at most the held side: three pixels a point
    // until the screens are known.
    struct Case
    {
        int objectSide;
        int pairSide;
        int heldSide;
    };
    for (const Case &c : {Case{64, 256, 64}, Case{802, 1024, AppSymbolSet::largestHeldSide}}) {
        SCOPED_TRACE(c.objectSide);
        const QString key = QStringLiteral("lamp");
        const QString world = c.objectSide < 100 ? kCoordWorld : kOtherCoordWorld;
        planLights({{key, {QStringLiteral("lantern"), {}}}}, world);
        test::writeFile(symbols.root() + QLatin1Char('/') + world + QStringLiteral("/apps/")
                            + AppSymbolStore::imageFileName(key),
                        coordinatorPng(darkCoordinatorObject().scaled(c.objectSide, c.objectSide)));
        DockLightStore::Record record;
        record.light = DockLight{DockLightKind::Flame, defaultColor(DockLightKind::Flame)};
        record.status = DockLightStore::Status::Paired;
        record.source = store.objectSource(key, world).value_or(QString());
        record.createdAt = clock.now();
        record.measure = 4;
        const DockLightPainter::Paired pair = coordinatorPair();
        const auto large = [&](const QImage &image) {
            return image.scaled(c.pairSide, c.pairSide);
        };
        store.save(record,
                   DockLightStore::Images{large(pair.pair.unlit), large(pair.pair.lit),
                                          large(pair.pair.emission)},
                   key, world);
        loadAndSettle(world);
        EXPECT_EQ(fake->calls, 0);

        const std::optional<DockLightLook> look = coordinator->look(key, world);
        ASSERT_TRUE(look.has_value());
        ASSERT_TRUE(look->bloom.has_value());
        for (const PaintedImage &picture : {look->unlit, look->lit, *look->bloom}) {
            EXPECT_EQ(picture.pixelSize(), QSize(c.heldSide, c.heldSide));
            EXPECT_DOUBLE_EQ(picture.size().width(), 128); // still drawn in the object's frame
        }
        // Where the object stands in its frame does not move with the pixels.
        const std::optional<ObjectBounds> bounds = look->unlit.measuredBounds();
        ASSERT_TRUE(bounds.has_value());
        const ObjectBounds object = ObjectBounds::measure(pair.pair.unlit, 24);
        EXPECT_NEAR(bounds->widthShare, object.widthShare, 0.02);
        EXPECT_NEAR(bounds->bottomInset, object.bottomInset, 0.02);
    }

    // The screens decide the held side: a 1x one holds the large pair at 128 pixels, and a
    // sharper one added later has it read again from the stored pair, not the smaller one kept.
    for (const int side : {AppSymbolSet::imageSide, 2 * AppSymbolSet::imageSide}) {
        SCOPED_TRACE(side);
        coordinator->setHeldSide(side);
        settle(kOtherCoordWorld);
        const std::optional<DockLightLook> look = coordinator->look(QStringLiteral("lamp"),
                                                                    kOtherCoordWorld);
        ASSERT_TRUE(look.has_value());
        ASSERT_TRUE(look->bloom.has_value());
        for (const PaintedImage &picture : {look->unlit, look->lit, *look->bloom})
            EXPECT_EQ(picture.pixelSize(), QSize(side, side));
    }
}

TEST_F(DockLightCoordinatorTest, ADesignedLightThatNoWordDetectsIsPaintedAsShowingItsLightOff)
{
    planLights({{QStringLiteral("orb"),
                 {QStringLiteral("crystal"),
                  DockLight{DockLightKind::Glow, defaultColor(DockLightKind::Glow)}}}});
    loadAndSettle();
    ASSERT_EQ(fake->showsOff, QList<bool>{true});
    EXPECT_TRUE(coordinator->worlds().value(kCoordWorld).lights.contains(QStringLiteral("orb")));
}

TEST_F(DockLightCoordinatorTest, RepeatedApplyDuringAReadReadsOnceMore)
{
    QSignalSpy reads(coordinator.get(), &DockLightCoordinator::worldsChanged);
    coordinator->worldLights(kCoordWorld);
    coordinator->worldApplied(kCoordWorld);
    coordinator->worldApplied(kCoordWorld);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return reads.count() == 2 && !coordinator->isLoading(kCoordWorld); }, 5000));
    QTest::qWait(100); // room for a third read, which must not come
    EXPECT_EQ(reads.count(), 2);
    coordinator->worldApplied(kOtherCoordWorld); // never loaded: nothing
    EXPECT_FALSE(coordinator->isLoading(kOtherCoordWorld));
    EXPECT_FALSE(coordinator->worlds().contains(kOtherCoordWorld));
}

// Every world's lit, unlit and bloom pictures take megabytes: once the current world is read the
// others are let go, and read again when asked for.
TEST_F(DockLightCoordinatorTest, OnlyTheCurrentWorldsPicturesAreKeptOnceItIsRead)
{
    QString current = kOtherCoordWorld;
    coordinator->currentWorld = [&current] { return std::optional<QString>(current); };
    coordinator->worldLights(kOtherCoordWorld);
    coordinator->worldLights(kCoordWorld); // a world being staged, read while another shows
    ASSERT_TRUE(QTest::qWaitFor([&] { return coordinator->worlds().size() == 2; }, 5000));

    current = kCoordWorld; // shown: its read lets the other go
    coordinator->worldApplied(kCoordWorld);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !coordinator->isLoading(kCoordWorld); }, 5000));
    EXPECT_EQ(coordinator->worlds().keys(), QStringList{kCoordWorld});

    EXPECT_FALSE(coordinator->worldLights(kOtherCoordWorld)); // asked again: read again
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return coordinator->worlds().contains(kOtherCoordWorld); }, 5000));
    EXPECT_TRUE(coordinator->worlds().contains(kCoordWorld));
}

TEST_F(DockLightCoordinatorTest, APairInFlightIsNotPaintedTwiceAndTheLoadLogsOnce)
{
    planLights({{QStringLiteral("a"), {QStringLiteral("candle"), {}}},
                {QStringLiteral("b"), {QStringLiteral("neon sign"), {}}}});
    fake->gate.emplace();
    test::LogCapture log;
    coordinator->worldLights(kCoordWorld);
    ASSERT_TRUE(QTest::qWaitFor([&] { return fake->calls == 2; }, 5000));
    EXPECT_TRUE(
        log.contains(QStringLiteral("Painting the missing lit/unlit pair of 2 light(s), once each"),
                     QStringLiteral("ThemeEngine")));
    EXPECT_EQ(coordinator->painting().size(), 2);
    coordinator->paintPair(QStringLiteral("a"), kCoordWorld);
    coordinator->setLightsOn(true, {QStringLiteral("a")}, kCoordWorld, true);
    QTest::qWait(50); // room for a second painting of "a", which must not start
    EXPECT_EQ(fake->calls, 2);
    fake->gate->fire();
    settle();
    EXPECT_EQ(fake->calls, 2);
    EXPECT_TRUE(log.contains(QStringLiteral("Painted a's light (medium): $0.080")));
}

// A pair just painted is shown from the pictures in hand, not read back from its files: it must
// show exactly what a read of those files shows, and a pair stored anew since must be read anew.
TEST_F(DockLightCoordinatorTest, APairJustPaintedShowsWhatItsFilesShowUntilStoredAnew)
{
    const QString key = QStringLiteral("a");
    planLights({{key, {QStringLiteral("candle"), {}}}});
    fake->answer = [] {
        DockLightPainter::Paired paired = coordinatorPair();
        // As the painter hands them back, and with alpha that straight bytes round.
        for (QImage *image : {&paired.pair.unlit, &paired.pair.lit, &paired.pair.emission}) {
            *image = image->convertToFormat(QImage::Format_RGBA8888_Premultiplied);
            QPainter(image).fillRect(QRect(4, 40, 20, 20), QColor(90, 200, 30, 37));
        }
        return paired;
    };
    loadAndSettle();
    ASSERT_EQ(fake->calls, 1);
    const std::optional<DockLightLook> painted = coordinator->look(key, kCoordWorld);
    ASSERT_TRUE(painted.has_value());

    const auto read = [&] {
        DockLightCoordinator reader(settings, store, {}, &clock, &sleeper);
        reader.worldLights(kCoordWorld);
        EXPECT_TRUE(QTest::qWaitFor([&] { return reader.worlds().contains(kCoordWorld); }, 5000));
        return reader.look(key, kCoordWorld);
    };
    const auto pixels = [](const PaintedImage &picture) {
        return picture.image().convertToFormat(QImage::Format_ARGB32);
    };
    const std::optional<DockLightLook> stored = read();
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(pixels(painted->unlit), pixels(stored->unlit));
    EXPECT_EQ(pixels(painted->lit), pixels(stored->lit));
    ASSERT_EQ(painted->bloom.has_value(), stored->bloom.has_value());
    if (painted->bloom) {
        EXPECT_EQ(pixels(*painted->bloom), pixels(*stored->bloom));
    }
    EXPECT_EQ(painted->unlit.measuredBounds(), stored->unlit.measuredBounds());

    // Another pair stored for the light since (painted again elsewhere): the world read again
    // shows it, not the pictures in hand.
    clock.advance(5s);
    storeRecord(key, DockLightStore::Status::Paired, 4, true);
    coordinator->worldApplied(kCoordWorld);
    settle();
    const std::optional<DockLightLook> again = coordinator->look(key, kCoordWorld);
    ASSERT_TRUE(again.has_value());
    EXPECT_EQ(pixels(again->unlit), pixels(read()->unlit));
    EXPECT_NE(pixels(again->unlit), pixels(painted->unlit));
}

TEST_F(DockLightCoordinatorTest, OnlyTheShownWorldIsPainted)
{
    planLights({{QStringLiteral("a"), {QStringLiteral("candle"), {}}}});
    coordinator->currentWorld = [] { return std::optional<QString>(kOtherCoordWorld); };
    loadAndSettle();
    EXPECT_EQ(fake->calls, 0);
    coordinator->currentWorld = [] { return std::optional<QString>(kCoordWorld); };
    coordinator->worldApplied(kCoordWorld);
    settle();
    EXPECT_EQ(fake->calls, 1);
}

TEST_F(DockLightCoordinatorTest, SpillsFollowTheKindAndTheFlamesWidth)
{
    struct SpillCase
    {
        DockLightKind kind;
        double sourceWidth;
        DockLightSpill want;
    };
    const SpillCase cases[] = {
        {DockLightKind::Flame, 0.1, {0.9, 0.65, 0.22, 0.35, true}},
        {DockLightKind::Flame, 0.12, {1.8, 1.2, 0.24, 0.4, false}},
        {DockLightKind::Neon, 0.5, {1.5, 0.8, 0.15, 0.45, false}},
        {DockLightKind::Bulb, 0.5, {1.3, 1.0, 0.26, 0.6, false}},
        {DockLightKind::Glow, 0.5, {1.3, 0.9, 0.17, 0.4, false}},
    };
    for (const SpillCase &c : cases) {
        SCOPED_TRACE(c.sourceWidth);
        EXPECT_EQ(DockLightCoordinator::spill(c.kind, QRectF(0.4, 0.1, c.sourceWidth, 0.2)),
                  c.want);
    }
}

TEST_F(DockLightCoordinatorTest, AFailureSwitchedOnByHandGivesOneNoticeAndStoresOff)
{
    struct NoticeCase
    {
        const char *name;
        std::function<DockLightPainter::Outcome()> answer;
        QString notice;
    };
    const NoticeCase cases[] = {
        {"painter error",
         []() -> DockLightPainter::Outcome {
             throw Error(Error::Kind::Api, QStringLiteral("busy"));
         },
         QStringLiteral(
             "Brivel couldn't light this up right now. It stays as it is; try again shortly.")},
        {"rejected",
         [] {
             return DockLightPainter::Outcome(DockLightPainter::Rejected{0.5, 0.16});
         },
         QStringLiteral("This object's light didn't come out right, so it stays as it is.")},
    };
    planLights({{QStringLiteral("a"), {QStringLiteral("candle"), {}}}});
    coordinator->paintsOffStateOf = [](const QString &, const QString &) { return false; };
    loadAndSettle();
    for (const NoticeCase &c : cases) {
        SCOPED_TRACE(c.name);
        notices.clear();
        fake->answer = c.answer;
        coordinator->setLightsOn(true, {QStringLiteral("a")}, kCoordWorld, true);
        EXPECT_TRUE(settings.storedState(QStringLiteral("a"), kCoordWorld));
        settle();
        EXPECT_EQ(notices, QStringList{c.notice});
        EXPECT_FALSE(settings.storedState(QStringLiteral("a"), kCoordWorld));
    }
    // The rejection of measure 4 is stored: the light is no longer switchable.
    EXPECT_FALSE(coordinator->hasPairedLight(QStringLiteral("a"), kCoordWorld));
}

TEST_F(DockLightCoordinatorTest, SwitchingNotByHandGivesNoNotice)
{
    planLights({{QStringLiteral("a"), {QStringLiteral("candle"), {}}}});
    coordinator->paintsOffStateOf = [](const QString &, const QString &) { return false; };
    loadAndSettle();
    fake->answer = []() -> DockLightPainter::Outcome {
        throw Error(Error::Kind::Api, QStringLiteral("x"));
    };
    coordinator->setLightsOn(true, {QStringLiteral("a")}, kCoordWorld, false);
    settle();
    EXPECT_EQ(fake->calls, 1);
    EXPECT_TRUE(notices.isEmpty());
    EXPECT_FALSE(settings.storedState(QStringLiteral("a"), kCoordWorld));
}

TEST_F(DockLightCoordinatorTest, AFailingSaveDoesNotRepaintOnEveryReload)
{
    planLights({{QStringLiteral("a"), {QStringLiteral("candle"), {}}},
                {QStringLiteral("b"), {QStringLiteral("neon sign"), {}}}});
    // A file where the lights folder belongs: every save throws.
    test::writeFile(symbols.root() + QLatin1Char('/') + kCoordWorld + QStringLiteral("/lights"),
                    "x");
    test::LogCapture log;
    loadAndSettle();
    coordinator->worldApplied(kCoordWorld);
    settle();
    EXPECT_EQ(fake->calls, 2);
    const auto saveLines = [&] {
        int count = 0;
        for (const test::LogCapture::Line &line : log.lines())
            count += line.message.startsWith(QStringLiteral("Couldn't save a's light: "));
        return count;
    };
    EXPECT_EQ(saveLines(), 1);
    for (const test::LogCapture::Line &line : log.lines())
        EXPECT_FALSE(line.message.contains(symbols.root())) << line.message.toStdString();

    coordinator->setLightsOn(true, {QStringLiteral("a")}, kCoordWorld, true);
    settle();
    EXPECT_EQ(fake->calls, 3);
    EXPECT_EQ(saveLines(), 1);
}

class DockLightScheduleTest : public DockLightCoordinatorTest
{
protected:
    static QDateTime localCoordMoment(int day, int hour, int minute = 0)
    {
        return QDateTime(QDate(2026, 3, day), QTime(hour, minute), Qt::LocalTime).toUTC();
    }

    void SetUp() override
    {
        DockLightCoordinatorTest::SetUp();
        clock.set(localCoordMoment(10, 21));
        coordinator->currentWorld = [] { return std::optional<QString>(kCoordWorld); };
        coordinator->paintsOffStateOf = [](const QString &, const QString &) { return false; };
        planLights({{QStringLiteral("a"), {QStringLiteral("candle"), {}}},
                    {QStringLiteral("b"), {QStringLiteral("neon sign"), {}}}});
        planLights({{QStringLiteral("x"), {QStringLiteral("candle"), {}}}}, kOtherCoordWorld);
        for (const QString &world : {kCoordWorld, kOtherCoordWorld}) {
            coordinator->worldLights(world);
            settle(world);
        }
    }
};

TEST_F(DockLightScheduleTest, SunsetSwitchesTheShownWorldOnAndTheMorningOff)
{
    const QStringList both{QStringLiteral("a"), QStringLiteral("b")};
    settings.setFollowsSunset(true); // restarts the loop: the first pass switches at once
    ASSERT_TRUE(QTest::qWaitFor([&] { return sleeper.pendingCount() == 1; }, 2000));
    for (const QString &key : both)
        EXPECT_TRUE(settings.storedState(key, kCoordWorld)) << key.toStdString();
    EXPECT_FALSE(settings.storedState(QStringLiteral("x"), kOtherCoordWorld));
    // The next wake is during the minute 07:00.
    const QDateTime wake = clock.now().addMSecs(sleeper.requested().last().count());
    EXPECT_EQ(wake.toLocalTime().time().hour(), 7);
    EXPECT_EQ(wake.toLocalTime().time().minute(), 0);
    settle();

    // Switched off by hand at night: the next completed read switches all on again.
    coordinator->setLightsOn(false, {QStringLiteral("a")}, kCoordWorld, true);
    coordinator->worldApplied(kCoordWorld);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return settings.storedState(QStringLiteral("a"), kCoordWorld); }, 5000));
    settle();

    sleeper.releaseAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return sleeper.pendingCount() == 1; }, 2000));
    for (const QString &key : both)
        EXPECT_FALSE(settings.storedState(key, kCoordWorld)) << key.toStdString();
    EXPECT_FALSE(settings.storedState(QStringLiteral("x"), kOtherCoordWorld));
    EXPECT_TRUE(notices.isEmpty());

    settings.setFollowsSunset(false);
    EXPECT_TRUE(coordinator->schedule().isCancelled());
    EXPECT_EQ(sleeper.pendingCount(), 0);
}

} // namespace
} // namespace brivel
