// SPDX-License-Identifier: MIT
#include "dock/DockModelRig.h"
#include "dock/model/DockDropPlan.h"
#include "dock/view/DockDragDestination.h"
#include "library/LibraryDrop.h"
#include "desktop/items/SystemFileManagerTrash.h"
#include "userfiles/WorkspaceTrasher.h"
#include "dock/services/TrashEmptier.h"
#include "dock/services/TrashEmptyingPrompts.h"
#include "foundation/Preferences.h"
#include "platform/files/LocalPath.h"
#include "platform/preferences/FakePreferenceDomains.h"
#include "platform/trash/FakeTrashEventSender.h"
#include "platform/trash/FreedesktopTrash.h"
#include "platform/trash/Trashing.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"
#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace brivel {
namespace {

using test::DockModelRig;
using test::dockRigAppPin;
using test::dockRigFolderPin;

/// A Trash that only records what it was asked to move.
class RecordingTrashBin final : public Trashing
{
public:
    QStringList moved;
    QString moveToTrash(const QString &path) override
    {
        moved.append(path);
        return QStringLiteral("/trash/files/") + QString::number(moved.size());
    }
};

DroppedItem droppedDocument(const QString &path)
{
    return DroppedItem{QUrl::fromLocalFile(path), false, false, false};
}
DroppedItem droppedApp(const QString &path)
{
    return DroppedItem{QUrl::fromLocalFile(path), true, false, false};
}
DroppedItem droppedFolder(const QString &path, bool volume = false)
{
    return DroppedItem{QUrl::fromLocalFile(path), false, true, volume};
}

const QString kDropAppA = QStringLiteral("/apps/a.desktop");
const QString kDropAppB = QStringLiteral("/apps/b.desktop");
const QString kDropAppC = QStringLiteral("/apps/c.desktop");
const QString kDropAppD = QStringLiteral("/apps/d.desktop");
const QString kDropPinnedFolder = QStringLiteral("/home/u/Projects");

/// A bottom Dock of pinned apps A, B, C, D and one folder, each tile one tile size wide in a
/// row from x = 0, the folder and the Trash after a gap of two tiles.
class DockDropTest : public test::TestHomeTest
{
protected:
    void SetUp() override
    {
        bin = std::make_shared<RecordingTrashBin>();
        DockModel::Dependencies deps = rig.dependencies();
        deps.systemTrasher = std::make_shared<WorkspaceTrasher>(bin);
        model = std::make_unique<DockModel>(
            DockPinList{{dockRigAppPin(kDropAppA), dockRigAppPin(kDropAppB),
                         dockRigAppPin(kDropAppC), dockRigAppPin(kDropAppD)},
                        {dockRigFolderPin(kDropPinnedFolder)}},
            DockOrientation::Bottom, std::move(deps));
        t = model->metrics().tileSize;
        QHash<QString, QRectF> frames;
        double x = 0;
        for (const QString &id : {kDropAppA, kDropAppB, kDropAppC, kDropAppD}) {
            frames.insert(id, QRectF(x, 0, t, t));
            x += t;
        }
        frames.insert(kDropPinnedFolder, QRectF(x + 2 * t, 0, t, t));
        frames.insert(DockTile::trashID(), QRectF(x + 3 * t, 0, t, t));
        model->setTileFrames(frames);
    }

    QPointF at(double x) const { return QPointF(x, t / 2); }
    QRectF frame(const QString &id) const { return model->tileFrames().value(id); }

    DockModelRig rig{m_home.root()};
    std::shared_ptr<RecordingTrashBin> bin;
    std::unique_ptr<DockModel> model;
    double t = 0;
};

TEST_F(DockDropTest, ATileIsHitUpToAtwentiethOfATilePastItsEdge)
{
    const QList<DroppedItem> document{droppedDocument(QStringLiteral("/home/u/notes.txt"))};
    const double edge = frame(kDropAppD).right();
    EXPECT_EQ(model->dropTarget(at(edge + 0.05 * t), document),
              (DockDropTarget{DockDropAction::openWith(kDropAppD), kDropAppD}));
    // Missed: the gap just past the apps still pins among them, further on among the folders.
    EXPECT_EQ(model->dropTarget(at(edge + 0.06 * t), document),
              (DockDropTarget{DockDropAction::pinApps(4), {}}));
    EXPECT_EQ(model->dropTarget(at(edge + 0.31 * t), document),
              (DockDropTarget{DockDropAction::pinFolders(0), {}}));
    // Where two grown frames overlap, the earlier tile wins.
    EXPECT_EQ(model->dropTarget(at(frame(kDropAppB).left() + 0.01 * t), document)->highlightTileID,
              kDropAppA);

    // No frames yet: nothing is hit and both places are the first.
    model->setTileFrames({});
    EXPECT_EQ(model->dropTarget(at(0.3 * t), document),
              (DockDropTarget{DockDropAction::pinApps(0), {}}));
    EXPECT_EQ(model->dropTarget(at(0.31 * t), document),
              (DockDropTarget{DockDropAction::pinFolders(0), {}}));
}

TEST_F(DockDropTest, WhatEachKindOfTileTakes)
{
    const QString document = QStringLiteral("/home/u/notes.txt");
    const QString folder = QStringLiteral("/home/u/Music");
    const QPointF overB = frame(kDropAppB).center();
    const QPointF overFolder = frame(kDropPinnedFolder).center();
    const QPointF overTrash = frame(DockTile::trashID()).center();
    struct Case
    {
        const char *what;
        QPointF point;
        QList<DroppedItem> items;
        std::optional<DockDropPlan> plan;
    };
    const QList<Case> cases{
        {"a document on an app opens it with the app",
         overB,
         {droppedDocument(document)},
         DockDropPlan{DockDropPlan::Kind::Open, {QUrl::fromLocalFile(document)}, kDropAppB, 0}},
        {"the app itself is never opened with itself",
         overB,
         {droppedApp(kDropAppB + QLatin1Char('/')), droppedDocument(document)},
         DockDropPlan{DockDropPlan::Kind::Open, {QUrl::fromLocalFile(document)}, kDropAppB, 0}},
        {"apps on an app are pinned before it",
         overB,
         {droppedApp(QStringLiteral("/apps/e.desktop"))},
         DockDropPlan{DockDropPlan::Kind::PinApps,
                      {QUrl::fromLocalFile(QStringLiteral("/apps/e.desktop"))},
                      {},
                      1}},
        {"a document on a folder is refused",
         overFolder,
         {droppedDocument(document)},
         std::nullopt},
        {"folders on a folder are pinned among the folders",
         overFolder,
         {droppedFolder(folder)},
         DockDropPlan{DockDropPlan::Kind::PinFolders, {QUrl::fromLocalFile(folder)}, {}, 0}},
        {"a volume on the Trash moves nothing",
         overTrash,
         {droppedDocument(document), droppedFolder(QStringLiteral("/media/usb"), true)},
         std::nullopt},
        {"a volume is never pinned",
         at(frame(kDropPinnedFolder).right() + t),
         {droppedFolder(QStringLiteral("/media/usb"), true)},
         std::nullopt},
        {"files on the Trash are moved",
         overTrash,
         {droppedDocument(document)},
         DockDropPlan{DockDropPlan::Kind::Trash, {QUrl::fromLocalFile(document)}, {}, 0}},
        {"nothing dragged, nothing done", overB, {}, std::nullopt},
    };
    for (const Case &c : cases) {
        const std::optional<DockDropTarget> target = model->dropTarget(c.point, c.items);
        ASSERT_TRUE(target) << c.what;
        EXPECT_EQ(DockDropPlan::make(c.items, target->action), c.plan) << c.what;
    }
    EXPECT_EQ(model->dropTarget(overTrash, {droppedDocument(document)})->highlightTileID,
              DockTile::trashID());
    EXPECT_EQ(model->dropTarget(overFolder, {droppedDocument(document)})->action,
              DockDropAction::refuse());
}

TEST_F(DockDropTest, AnAppDroppedFurtherAlongMovesThere)
{
    // Between the centres of C and D: A, B and C lie before the point.
    const QPointF between = at((frame(kDropAppC).center().x() + frame(kDropAppD).center().x()) / 2);
    const QList<DroppedItem> items{droppedApp(kDropAppA)};
    const std::optional<DockDropTarget> target = model->dropTarget(between, items);
    ASSERT_TRUE(target);
    EXPECT_EQ(target->action, DockDropAction::pinApps(3));

    model->setDropHighlightID(kDropAppD);
    ASSERT_TRUE(model->performDrop(items, target->action));
    EXPECT_FALSE(model->dropHighlightID());
    QStringList order;
    for (const DockPin &pin : model->pins().apps)
        order.append(pin.path);
    EXPECT_EQ(order, (QStringList{kDropAppB, kDropAppC, kDropAppD, kDropAppA}));
    EXPECT_EQ(model->pins().folders.size(), 1);
}

TEST_F(DockDropTest, FilesDroppedOnTheTrashGoThroughTheSystemsMove)
{
    const test::LogCapture log;
    const QString first = m_home.home() + QStringLiteral("/a.txt");
    const QString second = m_home.home() + QStringLiteral("/b.txt");
    model->setDropHighlightID(DockTile::trashID());
    ASSERT_TRUE(model->performDrop({droppedDocument(first), droppedDocument(second)},
                                   DockDropAction::trash()));
    EXPECT_FALSE(model->dropHighlightID());
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.trash.rechecks == 1; }, 5000));
    EXPECT_EQ(bin->moved, (QStringList{first, second}));
    EXPECT_TRUE(
        log.contains(QStringLiteral("Moved dropped items to the Trash from the Brivel Dock")));

    // A refused drop clears the highlight and starts nothing.
    model->setDropHighlightID(kDropPinnedFolder);
    EXPECT_FALSE(model->performDrop({droppedDocument(first)}, DockDropAction::refuse()));
    EXPECT_FALSE(model->dropHighlightID());
    EXPECT_EQ(bin->moved.size(), 2);
}

TEST_F(DockDropTest, ItemsWhoseNamesAreNotUtf8ArePinnedByTheirOwnPaths)
{
    // "caf\xe9" beside the folder a lossy decoding of its name would pin instead.
    const QByteArray home = QFile::encodeName(m_home.home()) + '/';
    const QByteArray applications = QFile::encodeName(m_home.dataHome()) + "/applications/";
    QDir().mkpath(QString::fromUtf8(applications));
    test::makeNativeFolder(home + "caf\xe9");
    test::makeNativeFolder(home + "caf\xef\xbf\xbd");
    test::writeNativeFile(applications + "t\xf6ol.desktop",
                          "[Desktop Entry]\nType=Application\nName=Tool\nExec=true\n");
    const QString folder = LocalPath::fromNative(home + "caf\xe9");
    const QString app = LocalPath::fromNative(applications + "t\xf6ol.desktop");

    // As a drag delivers them: encoded URLs, classified from the file system.
    const auto dropped = [](const QString &path) {
        return DroppedItem::fromURL(QUrl::fromEncoded(LocalPath::toUrl(path).toEncoded()));
    };
    ASSERT_TRUE(model->performDrop({dropped(folder)}, DockDropAction::pinFolders(1)));
    ASSERT_TRUE(model->performDrop({dropped(app)}, DockDropAction::pinApps(0)));

    const DockPinList pins = model->pins();
    ASSERT_EQ(pins.folders.size(), 2);
    EXPECT_EQ(pins.folders[1].path, folder);
    EXPECT_EQ(pins.folders[1].label, QStringLiteral("caf%E9"));
    ASSERT_EQ(pins.apps.size(), 5);
    EXPECT_EQ(pins.apps[0].path, app);
    EXPECT_EQ(pins.apps[0].label, QStringLiteral("Tool"));
    EXPECT_TRUE(pins.apps[0].bundleIdentifier) << "read from the entry itself";
    // Saved and read back, the paths still name these files.
    const DockPinStore::Load loaded = rig.store.load();
    ASSERT_TRUE(loaded.pins);
    EXPECT_EQ(*loaded.pins, pins);
    EXPECT_EQ(LocalPath::toNative(loaded.pins->folders[1].path), home + "caf\xe9");

    // Nor is such an app ever opened with itself.
    const DroppedItem document = droppedDocument(m_home.home() + QStringLiteral("/notes.txt"));
    const std::optional<DockDropPlan> open = DockDropPlan::make({dropped(app), document},
                                                                DockDropAction::openWith(app));
    ASSERT_TRUE(open);
    EXPECT_EQ(open->urls, QList<QUrl>{document.url});
}

/// The emptier's questions answered yes, each one recorded.
class DropTestTrashPrompts final : public TrashEmptyingPrompts
{
public:
    QStringList shown;
    bool showAutomationExplanation() override { return shown << "explanation", true; }
    void showAutomationDenied() override { shown << "denied"; }
    bool confirmEmptyTrash() override { return shown << "confirm", true; }
    void noteSystemMove() override { shown << "system move"; }
};

TEST_F(DockDropTest, WithATrashEmptierDropsOpeningAndEmptyingGoThroughTheFileManager)
{
    const test::LogCapture log;
    Preferences defaults(m_home.configHome() + "/defaults.json");
    defaults.set(QString::fromLatin1(TrashEmptier::kAutomationExplainedKey), true);
    const QString trashFolder = m_home.dataHome() + "/Trash";
    auto fileManager = std::make_shared<FakeTrashEventSender>();
    FakePreferenceDomains fileManagerPreferences;
    auto standIn = std::make_shared<FreedesktopTrash>(trashFolder, &fileManagerPreferences);
    auto prompts = std::make_shared<DropTestTrashPrompts>();
    int emptied = 0;
    // The stand-in moves; the fake file manager answers the permission and records the rest.
    TrashEmptier emptier({std::make_shared<SystemFileManagerTrash>(standIn), prompts, &defaults,
                          std::make_shared<WorkspaceTrasher>(bin), trashFolder,
                          [&] { ++emptied; }});
    model->setTrashEmptier(&emptier);

    const QString document = m_home.home() + QStringLiteral("/dropped.txt");
    QFile file(document);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    ASSERT_TRUE(model->performDrop({droppedDocument(document)}, DockDropAction::trash()));
    ASSERT_TRUE(QTest::qWaitFor([&] { return rig.trash.rechecks == 1; }, 5000));
    EXPECT_TRUE(QFile::exists(trashFolder + "/files/dropped.txt"));
    EXPECT_TRUE(bin->moved.isEmpty()) << "not the system's move";
    EXPECT_EQ(emptied, 1);
    EXPECT_TRUE(log.contains(QStringLiteral(
        "Moved dropped items to the Trash from the Brivel Dock: by the file manager, 1 items")));

    model->performMenuCommand(DockMenuCommand::of(DockMenuCommand::Case::EmptyTrash), DockTile{},
                              {});
    ASSERT_TRUE(QTest::qWaitFor([&] { return emptied == 2; }, 5000));
    EXPECT_TRUE(QDir(trashFolder + "/files").isEmpty());
    EXPECT_EQ(prompts->shown, QStringList{"confirm"});

    // Opening: the file manager's Trash window; the folder itself only when it may not be asked.
    TrashEmptier refused({std::make_shared<SystemFileManagerTrash>(fileManager), prompts, &defaults,
                          std::make_shared<WorkspaceTrasher>(bin), trashFolder, [] {}});
    model->setTrashEmptier(&refused);
    model->openTrash();
    ASSERT_EQ(fileManager->events().size(), 1);
    EXPECT_EQ(fileManager->events().first().kind, TrashEvent::Kind::OpenTrash);
    EXPECT_TRUE(rig.workspace.openedURLs.isEmpty());
    fileManager->setPermission(AutomationPermission::Denied);
    model->openTrash();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !rig.workspace.openedURLs.isEmpty(); }, 5000));
    EXPECT_EQ(rig.workspace.openedURLs, QList<QUrl>{rig.trash.trashURL()});
    model->setTrashEmptier(nullptr);
}

TEST_F(DockDropTest, DroppedFilesOpenWithTheAppOrTheFailureIsLogged)
{
    const test::LogCapture log;
    const QString document = m_home.home() + QStringLiteral("/notes.txt");
    ASSERT_TRUE(
        model->performDrop({droppedDocument(document)}, DockDropAction::openWith(kDropAppB)));
    EXPECT_EQ(rig.workspace.openedApplications, (QList<FakeWorkspace::OpenedApplication>{
                                                    {kDropAppB, {QUrl::fromLocalFile(document)}}}));
    EXPECT_TRUE(log.contains(QStringLiteral("Opening 1 dropped files with an app")));

    rig.workspace.applicationErrors.insert(kDropAppB, QStringLiteral("the app is not installed"));
    EXPECT_TRUE(
        model->performDrop({droppedDocument(document)}, DockDropAction::openWith(kDropAppB)));
    EXPECT_TRUE(
        log.contains(QStringLiteral("Could not open dropped files: the app is not installed")));
}

/// A drag's pasteboard: file URLs, and a library payload when given.
std::unique_ptr<QMimeData> dockDragData(const QStringList &paths, const QByteArray &payload = {})
{
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString &path : paths)
        urls.append(QUrl::fromLocalFile(path));
    if (!urls.isEmpty())
        data->setUrls(urls);
    if (!payload.isEmpty())
        data->setData(LibraryDrop::mimeType(), payload);
    return data;
}

TEST_F(DockDropTest, AFileDragAnswersTheOperationItsDropWouldPerform)
{
    DockDragDestination drops(*model);
    const auto document = dockDragData({m_home.home() + QStringLiteral("/notes.txt")});
    const Qt::DropActions all = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction;
    struct Case
    {
        const char *what;
        QPointF point;
        Qt::DropActions allowed;
        Qt::DropAction proposed;
        Qt::DropAction answer;
        std::optional<QString> highlight;
    };
    const QPointF overB = frame(kDropAppB).center();
    const QPointF overTrash = frame(DockTile::trashID()).center();
    const QList<Case> cases{
        {"opening prefers a link", overB, all, Qt::CopyAction, Qt::LinkAction, kDropAppB},
        {"then a copy", overB, Qt::CopyAction | Qt::MoveAction, Qt::MoveAction, Qt::CopyAction,
         kDropAppB},
        {"else what the source proposes", overB, Qt::MoveAction, Qt::MoveAction, Qt::MoveAction,
         kDropAppB},
        {"the Trash prefers a move", overTrash, all, Qt::CopyAction, Qt::MoveAction,
         DockTile::trashID()},
        {"else what the source proposes", overTrash, Qt::CopyAction, Qt::CopyAction, Qt::CopyAction,
         DockTile::trashID()},
        {"a document on a folder is refused", frame(kDropPinnedFolder).center(), all,
         Qt::CopyAction, Qt::IgnoreAction, std::nullopt},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(drops.update({document.get(), false, c.point, c.allowed, c.proposed}), c.answer)
            << c.what;
        EXPECT_EQ(drops.operation(), c.answer) << c.what;
        EXPECT_EQ(model->dropHighlightID(), c.highlight) << c.what;
    }

    // Moving over one tile changes the highlight once.
    const QSignalSpy highlights(model.get(), &DockModel::dropHighlightIDChanged);
    for (double dx : {-2.0, 0.0, 2.0})
        drops.update({document.get(), false, overB + QPointF(dx, 0), all, Qt::CopyAction});
    EXPECT_EQ(highlights.count(), 1);

    int inactive = 0;
    drops.onDragActive = [&inactive](bool active) { inactive += active ? 0 : 1; };
    drops.exit();
    EXPECT_EQ(drops.operation(), Qt::IgnoreAction);
    EXPECT_FALSE(model->dropHighlightID());
    EXPECT_EQ(inactive, 1);
}

TEST_F(DockDropTest, ALibraryPieceCountsOnlyOnTheAppsOwnDrags)
{
    DockDragDestination drops(*model);
    const auto piece = dockDragData({}, "dockObject:abc");
    const Qt::DropActions allowed = Qt::CopyAction;
    const QPointF overB = frame(kDropAppB).center();
    const QPointF gap = at(frame(kDropPinnedFolder).left() - t);

    EXPECT_EQ(drops.update({piece.get(), true, overB, allowed, Qt::CopyAction}), Qt::CopyAction);
    EXPECT_EQ(model->dropHighlightID(), kDropAppB);
    EXPECT_EQ(drops.update({piece.get(), true, gap, allowed, Qt::CopyAction}), Qt::IgnoreAction);
    EXPECT_FALSE(model->dropHighlightID());
    // From another client the same text is a file drag without files: nothing to do.
    EXPECT_EQ(drops.update({piece.get(), false, overB, allowed, Qt::CopyAction}), Qt::IgnoreAction);
    EXPECT_FALSE(model->dropHighlightID());
    // Pieces for other surfaces are refused.
    const auto wallpaper = dockDragData({}, "desktop:abc");
    EXPECT_EQ(drops.update({wallpaper.get(), true, overB, allowed, Qt::CopyAction}),
              Qt::IgnoreAction);
    EXPECT_FALSE(drops.perform({wallpaper.get(), true, overB, allowed, Qt::CopyAction}));
}

TEST_F(DockDropTest, AfterEveryDropTheDragEndsOnce)
{
    DockDragDestination drops(*model);
    QList<bool> activity;
    drops.onDragActive = [&activity](bool active) { activity.append(active); };
    struct Received
    {
        LibraryDrop drop;
        QString key;
        QString label;
    };
    std::optional<Received> received;
    model->callbacks().onLibraryDrop = [&received](const LibraryDrop &drop, const QString &key,
                                                   const QString &label) {
        received = Received{drop, key, label};
        return true;
    };
    drops.toScreen = [](const QRectF &rect) { return rect.translated(1000, 500); };

    const auto piece = dockDragData({}, "dockObject:abc");
    const QPointF overB = frame(kDropAppB).center();
    EXPECT_EQ(drops.enter({piece.get(), true, overB, Qt::CopyAction, Qt::CopyAction}),
              Qt::CopyAction);
    EXPECT_TRUE(drops.perform({piece.get(), true, overB, Qt::CopyAction, Qt::CopyAction}));
    ASSERT_TRUE(received);
    EXPECT_EQ(received->drop,
              (LibraryDrop{QStringLiteral("abc"), frame(kDropAppB).translated(1000, 500)}));
    EXPECT_EQ(received->key, model->objectTileAtPoint(overB)->key);
    EXPECT_EQ(received->label, model->objectTileAtPoint(overB)->tile.label);
    EXPECT_EQ(activity, (QList<bool>{true, false}));
    EXPECT_EQ(drops.operation(), Qt::IgnoreAction);
    EXPECT_FALSE(model->dropHighlightID());

    // A file on the Trash goes to the injected mover.
    activity.clear();
    const QString file = m_home.home() + QStringLiteral("/old.txt");
    const auto files = dockDragData({file});
    const QPointF overTrash = frame(DockTile::trashID()).center();
    EXPECT_EQ(drops.enter({files.get(), false, overTrash, Qt::MoveAction, Qt::MoveAction}),
              Qt::MoveAction);
    EXPECT_TRUE(drops.perform({files.get(), false, overTrash, Qt::MoveAction, Qt::MoveAction}));
    EXPECT_EQ(bin->moved, QStringList{file});
    EXPECT_EQ(activity, (QList<bool>{true, false}));
    EXPECT_EQ(drops.operation(), Qt::IgnoreAction);
    EXPECT_FALSE(model->dropHighlightID());

    // A drop where nothing was answered is refused and still ends the drag.
    activity.clear();
    EXPECT_FALSE(drops.perform(
        {files.get(), false, frame(kDropPinnedFolder).center(), Qt::MoveAction, Qt::MoveAction}));
    EXPECT_EQ(activity, QList<bool>{false});
}

} // namespace
} // namespace brivel
