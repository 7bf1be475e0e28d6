// SPDX-License-Identifier: MIT
#include "desktop/widgets/WidgetFrameCoordinator.h"
#include "foundation/AppNotifications.h"
#include "foundation/OneShotEvent.h"

#include "support/Await.h"
#include "support/LocaleScope.h"
#include "support/LogCapture.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSemaphore>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QThreadPool>

#include <gtest/gtest.h>

namespace brivel {
namespace {

const QString kWorldA = QString(64, u'a');
const QString kWorldB = QString(64, u'b');

QByteArray coordinatorTestPng()
{
    QImage picture(40, 20, QImage::Format_RGBA8888);
    picture.fill(QColor(200, 100, 50));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

WidgetFrameRequest frameRequest(const QString &id)
{
    return WidgetFrameRequest{id, QStringLiteral("A carved oak frame"), ThemeArt(), ThemePalette()};
}

/// Paints a 40 × 20 frame with a white panel for $0.04, or fails; each call can be held back.
class FakeFramePainter final : public WidgetFramePainting
{
public:
    QCoro::Task<WidgetFramePaintResult> paint(WidgetFrameRequest request) override
    {
        requests.append(request.recipeID);
        const bool failing = fails;
        if (gate)
            co_await *gate;
        if (failing)
            co_return WidgetFramePaintResult{nullptr, std::nullopt, QStringLiteral("the prompt"),
                                             0.04};
        const QByteArray png = coordinatorTestPng();
        auto art = std::make_shared<const WidgetFrameArt>(request.recipeID, QImage::fromData(png),
                                                          ThemeColor(0.2, 0.3, 0.4, 1),
                                                          ThemeColor(1, 1, 1, 1));
        co_return WidgetFramePaintResult{art, png, QStringLiteral("the prompt"), 0.04};
    }

    QStringList requests;
    bool fails = false;
    std::optional<OneShotEvent> gate;
};

class WidgetFrameCoordinatorTest : public ::testing::Test
{
protected:
    std::shared_ptr<const WidgetFrameArt> prepare(WidgetFrameCoordinator &coordinator,
                                                  std::optional<WidgetFrameRequest> request)
    {
        return test::await(coordinator.prepare(std::move(request)));
    }
    void finishPainting(WidgetFrameCoordinator &coordinator)
    {
        if (coordinator.painting().isValid())
            test::await(coordinator.painting().result());
    }
    void storeFrame(const QString &id)
    {
        const WidgetFrameArt art(id, QImage(), ThemeColor(0.1, 0.2, 0.3, 1));
        m_store.write(art, coordinatorTestPng(),
                      {0.04, "p", ThemeColor(0.1, 0.2, 0.3, 1), std::nullopt});
    }
    QStringList storedFolders() const
    {
        return QDir(m_root.path()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    }

    test::LocaleScope m_locale{QLocale(QLocale::English, QLocale::UnitedStates)};
    QTemporaryDir m_root;
    AppNotifications m_notifications;
    WidgetFrameStore m_store{m_root.path(), &m_notifications};
    std::shared_ptr<FakeFramePainter> m_painter = std::make_shared<FakeFramePainter>();
    WidgetFrameCoordinator m_coordinator{m_store, m_painter};
};

TEST_F(WidgetFrameCoordinatorTest, PaintsStoresAndShowsAMissingFrameOnce)
{
    test::LogCapture log;
    QSignalSpy saved(&m_notifications, &AppNotifications::artSaved);
    QList<std::shared_ptr<const WidgetFrameArt>> changes;
    QObject::connect(&m_coordinator, &WorldFramePainting::frameChanged,
                     [&changes](auto art) { changes.append(art); });
    m_painter->gate.emplace();

    EXPECT_EQ(prepare(m_coordinator, frameRequest(kWorldA)), nullptr);
    EXPECT_EQ(m_painter->requests, QStringList{kWorldA});
    // Asked again while painting: the current art (none yet), nothing started.
    EXPECT_EQ(prepare(m_coordinator, frameRequest(kWorldA)), nullptr);
    EXPECT_EQ(m_painter->requests.size(), 1);

    m_painter->gate->fire();
    finishPainting(m_coordinator);
    ASSERT_EQ(changes.size(), 1);
    EXPECT_EQ(changes.first()->recipeID(), kWorldA);
    EXPECT_EQ(m_coordinator.art(), changes.first());
    EXPECT_EQ(saved.count(), 1);
    EXPECT_TRUE(
        log.contains("Painted the widget frame for " + kWorldA + ": $0.040", "ThemeEngine"));

    const QDir folder(m_root.filePath(kWorldA));
    EXPECT_TRUE(folder.exists("frame.png"));
    QFile record(folder.filePath("frame.json"));
    ASSERT_TRUE(record.open(QIODevice::ReadOnly));
    const QJsonObject json = QJsonDocument::fromJson(record.readAll()).object();
    EXPECT_EQ(json.keys(), (QStringList{"calmPanel", "centerColor", "costUSD", "prompt"}));
    EXPECT_EQ(json.value("centerColor").toString(), "#FFFFFF");
    EXPECT_EQ(json.value("prompt").toString(), "the prompt");

    // The same world again reads nothing: the files going away changes nothing.
    QDir(folder).removeRecursively();
    EXPECT_EQ(prepare(m_coordinator, frameRequest(kWorldA)), changes.first());
    EXPECT_EQ(m_painter->requests.size(), 1);
}

TEST_F(WidgetFrameCoordinatorTest, StoredFramesAreReadAndIncompleteOnesPainted)
{
    storeFrame(kWorldA);
    const auto stored = prepare(m_coordinator, frameRequest(kWorldA));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->centerColor(), ThemeColor::initHex("#1A334D"));
    EXPECT_TRUE(m_painter->requests.isEmpty());
    // Asked again for the same world, it answers the same frame every time and keeps it.
    EXPECT_EQ(prepare(m_coordinator, frameRequest(kWorldA)), stored);
    EXPECT_EQ(prepare(m_coordinator, frameRequest(kWorldA)), stored);
    EXPECT_EQ(m_coordinator.art(), stored);

    // Only the picture of B: not stored, so it is painted.
    QDir().mkpath(m_root.filePath(kWorldB));
    QFile picture(m_root.filePath(kWorldB + "/frame.png"));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write(coordinatorTestPng());
    picture.close();
    EXPECT_EQ(prepare(m_coordinator, frameRequest(kWorldB)), nullptr);
    EXPECT_EQ(m_painter->requests, QStringList{kWorldB});
    finishPainting(m_coordinator);
    EXPECT_NE(m_store.read(kWorldB), nullptr);
}

TEST_F(WidgetFrameCoordinatorTest, AFailedWorldIsNotPaintedAgainThisRun)
{
    test::LogCapture log;
    QSignalSpy saved(&m_notifications, &AppNotifications::artSaved);
    m_painter->fails = true;
    prepare(m_coordinator, frameRequest(kWorldA));
    finishPainting(m_coordinator);
    EXPECT_TRUE(log.contains("Widget frame failed ($0.040); widgets keep the drawn frame"));
    EXPECT_EQ(m_coordinator.art(), nullptr);

    prepare(m_coordinator, frameRequest(kWorldB));
    finishPainting(m_coordinator);
    prepare(m_coordinator, frameRequest(kWorldA));
    EXPECT_EQ(m_painter->requests, (QStringList{kWorldA, kWorldB}));
    EXPECT_EQ(m_coordinator.attempted(), (QSet<QString>{kWorldA, kWorldB}));
    EXPECT_EQ(saved.count(), 0);
    EXPECT_TRUE(storedFolders().isEmpty());
}

TEST_F(WidgetFrameCoordinatorTest, AFrameForAWorldLeftIsStoredAndShownOnTheNextVisit)
{
    int changes = 0;
    QObject::connect(&m_coordinator, &WorldFramePainting::frameChanged,
                     [&changes](auto) { ++changes; });
    m_painter->gate.emplace();
    prepare(m_coordinator, frameRequest(kWorldA));
    storeFrame(kWorldB);
    ASSERT_NE(prepare(m_coordinator, frameRequest(kWorldB)), nullptr);

    m_painter->gate->fire();
    finishPainting(m_coordinator);
    EXPECT_EQ(changes, 0);
    EXPECT_EQ(m_coordinator.art()->recipeID(), kWorldB);
    const auto revisited = prepare(m_coordinator, frameRequest(kWorldA));
    ASSERT_NE(revisited, nullptr);
    EXPECT_EQ(revisited->calmPanel(), ThemeColor(1, 1, 1, 1));
    EXPECT_EQ(m_painter->requests.size(), 1);
}

TEST_F(WidgetFrameCoordinatorTest, AWorldReplacedDuringTheReadGetsNothing)
{
    storeFrame(kWorldA);
    storeFrame(kWorldB);
    // The pool's one thread is held until both worlds were asked for, so the first read is
    // still under way when the second world comes.
    QThreadPool *pool = QThreadPool::globalInstance();
    const int threads = pool->maxThreadCount();
    pool->setMaxThreadCount(1);
    // Shared with the pool's task, which may outlive this scope on a busy machine; it is known
    // to run before the reads are asked for.
    const auto held = std::make_shared<QSemaphore>();
    const auto running = std::make_shared<QSemaphore>();
    pool->start([held, running] {
        running->release();
        held->acquire();
    });
    const bool ran = running->tryAcquire(1, 10000);
    if (!ran) {
        held->release();
        pool->setMaxThreadCount(threads);
    }
    ASSERT_TRUE(ran) << "the pool never ran the holding task";
    QCoro::Task<std::shared_ptr<const WidgetFrameArt>> first = m_coordinator.prepare(
        frameRequest(kWorldA));
    QCoro::Task<std::shared_ptr<const WidgetFrameArt>> second = m_coordinator.prepare(
        frameRequest(kWorldB));
    held->release();
    pool->setMaxThreadCount(threads);
    EXPECT_EQ(test::await(std::move(first)), nullptr);
    const auto shown = test::await(std::move(second));
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(m_coordinator.art(), shown);
    EXPECT_EQ(shown->recipeID(), kWorldB);
}

TEST_F(WidgetFrameCoordinatorTest, WithoutAPainterNothingIsPaintedOrLogged)
{
    test::LogCapture log;
    WidgetFrameCoordinator coordinator(m_store, nullptr);
    EXPECT_EQ(prepare(coordinator, frameRequest(kWorldA)), nullptr);
    EXPECT_FALSE(coordinator.painting().isValid());
    EXPECT_TRUE(coordinator.attempted().isEmpty());
    EXPECT_FALSE(log.contains("widget frame", "ThemeEngine"));
    EXPECT_FALSE(log.contains("Widget frame", "ThemeEngine"));
    storeFrame(kWorldB);
    EXPECT_NE(prepare(coordinator, frameRequest(kWorldB)), nullptr);
    EXPECT_EQ(prepare(coordinator, std::nullopt), nullptr);
    EXPECT_FALSE(coordinator.request().has_value());
}

TEST_F(WidgetFrameCoordinatorTest, AFailedWriteIsLoggedAndTheFrameStillShown)
{
    test::LogCapture log;
    QFile blocker(m_root.filePath("file"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    WidgetFrameCoordinator coordinator({m_root.filePath("file"), &m_notifications}, m_painter);
    prepare(coordinator, frameRequest(kWorldA));
    finishPainting(coordinator);
    EXPECT_TRUE(log.contains("Could not cache the widget frame: "));
    EXPECT_TRUE(log.contains("Painted the widget frame for " + kWorldA));
    ASSERT_NE(coordinator.art(), nullptr);
}

TEST_F(WidgetFrameCoordinatorTest, APaintingOutlivesItsCoordinator)
{
    test::LogCapture log;
    m_painter->gate.emplace();
    TaskHandle<void> painting;
    {
        WidgetFrameCoordinator coordinator(m_store, m_painter);
        prepare(coordinator, frameRequest(kWorldA));
        painting = coordinator.painting();
    }
    m_painter->gate->fire();
    test::await(painting.result());
    EXPECT_NE(m_store.read(kWorldA), nullptr);
    EXPECT_FALSE(log.contains("Painted the widget frame"));
}

TEST_F(WidgetFrameCoordinatorTest, IdsThatAreNotRecipeIdsAreNeitherReadNorPainted)
{
    QSignalSpy saved(&m_notifications, &AppNotifications::artSaved);
    const QString upper = QString(64, u'A');
    // A stored frame where "../x" would lead from an inner root.
    storeFrame(kWorldA);
    QDir(m_root.path()).rename(kWorldA, "x");
    WidgetFrameCoordinator coordinator({m_root.filePath("inner"), &m_notifications}, m_painter);
    for (const QString &id : {QStringLiteral("../x"), upper}) {
        SCOPED_TRACE(id.toStdString());
        EXPECT_EQ(prepare(coordinator, frameRequest(id)), nullptr);
        coordinator.paintIfNeeded(frameRequest(id));
    }
    finishPainting(coordinator);
    EXPECT_TRUE(m_painter->requests.isEmpty());
    EXPECT_EQ(saved.count(), 1); // the frame stored above, nothing since
    EXPECT_EQ(storedFolders(), QStringList{"x"});
}

} // namespace
} // namespace brivel
