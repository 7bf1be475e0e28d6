// SPDX-License-Identifier: MIT
#include "desktop/items/DesktopItemActions.h"

#include "DesktopLayerFakes.h"

#include "desktop/items/DesktopArrangement.h"
#include "desktop/items/DesktopItemStore.h"
#include "desktop/items/DesktopLayoutPersistence.h"
#include "desktop/items/DesktopNavigation.h"
#include "desktop/items/DesktopQuickPreview.h"
#include "desktop/items/QuickPreviewPanel.h"
#include "desktop/items/DesktopSelection.h"
#include "desktop/items/LocalDesktopResources.h"
#include "foundation/NoticePresenting.h"
#include "platform/workspace/FakeWorkspace.h"
#include "support/Await.h"
#include "support/MenuEntries.h"
#include "support/FakePrompter.h"
#include "support/LogCapture.h"
#include "support/TestFiles.h"
#include "support/TestHome.h"

#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMenu>
#include <QMimeData>
#include <QTest>

#include <gtest/gtest.h>

namespace brivel {
namespace {

/// A quick preview panel that only shows or hides.
class ShowingQuickPreviewPanel final : public QuickPreviewPanel
{
public:
    bool isVisible() const override { return visible; }
    void orderOut() override { visible = false; }
    void makeKeyAndOrderFront() override { visible = true; }
    void reloadData() override {}
    void setDataSource(const DesktopQuickPreview *) override {}
    bool visible = false;
};

/// 3 columns of 100-point cells, 10 rows, filled from the left.
DesktopGridLayout itemActionsTestGrid()
{
    DesktopGridLayout grid;
    grid.contentRect = QRectF(0, 0, 320, 1090);
    grid.cellSize = QSizeF(100, 100);
    grid.spacing = QSizeF(10, 10);
    grid.alignment = GridAlignment::Left;
    return grid;
}

class DesktopItemActionsTest : public test::TestHomeTest
{
protected:
    DesktopItemActionsTest()
    {
        QDir().mkpath(desktop());
        actions = std::make_unique<DesktopItemActions>(DesktopItemActions::Collaborators{
            QUrl::fromLocalFile(desktop()), &store, &arrangement, &selection, nullptr, &workspace,
            &prompter, &notices, &quickPreview, QUrl::fromLocalFile(bundlePath()),
            [this](const QUrl &url) { trashed.append(url); },
            [this](QStringList paths) -> QCoro::Task<QMap<QString, QString>> {
                recycled.append(paths);
                QMap<QString, QString> moved;
                for (const QString &path : paths)
                    moved.insert(path, path + QStringLiteral(".trashed"));
                co_return moved;
            }});
    }

    QString desktop() const { return m_home.home() + QStringLiteral("/Desktop"); }
    QString bundlePath() const
    {
        return m_home.dataHome() + QStringLiteral("/applications/com.quillforge.brivel.desktop");
    }
    /// Files on the Desktop, read into the store.
    QList<QUrl> onDesktop(const QStringList &names)
    {
        QList<QUrl> urls;
        for (const QString &name : names) {
            test::writeFile(desktop() + QLatin1Char('/') + name, "x");
            urls.append(QUrl::fromLocalFile(desktop() + QLatin1Char('/') + name));
        }
        test::await(store.refresh());
        return urls;
    }
    QUrl storedUrl(const QString &name) const
    {
        for (const DesktopItem &item : store.items()) {
            if (item.name == name)
                return item.url;
        }
        return {};
    }
    std::optional<GridSlot> savedSlot(const QString &name) const
    {
        const DesktopGridLayout grid = itemActionsTestGrid();
        const GridAssignment placed = arrangement.placement(store.items(), grid);
        if (const auto it = placed.slots.constFind(name); it != placed.slots.constEnd())
            return *it;
        return std::nullopt;
    }
    static QPointF centreOf(GridSlot slot) { return itemActionsTestGrid().frame(slot).center(); }

    DesktopItemStore store{desktop(), std::make_shared<LocalDesktopResources>()};
    DesktopArrangement arrangement{DesktopLayoutPersistence()};
    DesktopSelection selection;
    FakeWorkspace workspace;
    test::FakePrompter prompter;
    test::RecordingNoticePresenter notices;
    ShowingQuickPreviewPanel panel;
    DesktopQuickPreview quickPreview{&panel};
    QList<QUrl> trashed;
    QList<QStringList> recycled;
    std::unique_ptr<DesktopItemActions> actions;
};

TEST_F(DesktopItemActionsTest, DoubleClickOpensTheItemOrTheWholeSelectionInStoreOrder)
{
    const QList<QUrl> urls = onDesktop({"a.txt", "b.txt", "c.txt"});
    const QUrl gone = QUrl::fromLocalFile(desktop() + QStringLiteral("/gone.txt"));
    selection.setSelectedURLs({urls[2], urls[0], gone});

    actions->open(urls[1]);
    EXPECT_EQ(workspace.openedURLs, QList<QUrl>{urls[1]}) << "an unselected icon opens alone";

    workspace.openedURLs.clear();
    actions->open(urls[2]);
    EXPECT_EQ(workspace.openedURLs, (QList<QUrl>{urls[0], urls[2]}));
    EXPECT_EQ(selection.selectedURLs(), (QSet<QUrl>{urls[2], urls[0], gone}))
        << "a double click leaves the selection";
    EXPECT_TRUE(notices.notices.isEmpty());

    // One that cannot be opened is named in a notice with the reason; the others still open.
    workspace.openedURLs.clear();
    workspace.failingURLs.insert(urls[0]);
    actions->open(urls[2]);
    EXPECT_EQ(workspace.openedURLs, (QList<QUrl>{urls[0], urls[2]})) << "each is asked for";
    EXPECT_EQ(notices.notices, (QList<std::pair<QString, QString>>{
                                   {QStringLiteral("Can’t open “a.txt”"),
                                    QStringLiteral("No app on this computer opens it.")}}));
}

TEST_F(DesktopItemActionsTest, OpeningOurOwnEntryOrALinkToItCallsTheHookOnce)
{
    test::writeFile(bundlePath(), "[Desktop Entry]\n");
    const QList<QUrl> urls = onDesktop({"a.txt"});
    ASSERT_TRUE(QFile::link(bundlePath(), desktop() + QStringLiteral("/Brivel")));
    test::await(store.refresh());
    int hooked = 0;
    actions->onOpenBrivel = [&hooked] { ++hooked; };
    const QUrl link = storedUrl(QStringLiteral("Brivel"));
    selection.setSelectedURLs({urls[0], link});

    actions->open(link);
    EXPECT_EQ(hooked, 1);
    EXPECT_EQ(workspace.openedURLs, QList<QUrl>{urls[0]});

    actions->onOpenBrivel = nullptr;
    workspace.openedURLs.clear();
    actions->open(link);
    EXPECT_EQ(workspace.openedURLs.size(), 2) << "without the hook it opens like any item";
}

// A launcher shows its own name but stays its file for everything done to it, and runs through
// its own entry: at once when the user trusts it, else only once they agree to it.
TEST_F(DesktopItemActionsTest, ALauncherRunsByItsOwnEntryAndOnlyUnaskedWhenTrusted)
{
    const auto write = [&](const QString &name, const QByteArray &entry, bool executable) {
        const QString path = desktop() + QLatin1Char('/') + name;
        test::writeFile(path, entry);
        QFile::setPermissions(
            path, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                      | (executable ? QFileDevice::ExeOwner : QFileDevice::Permissions()));
        return path;
    };
    const QByteArray app = "[Desktop Entry]\nType=Application\nName=Lantern\nExec=true\n";
    const QString untrusted = write(QStringLiteral("lantern.desktop"), app, false);
    const QString trusted = write(QStringLiteral("trusted.desktop"), app, true);
    write(QStringLiteral("broken.desktop"), "[Desktop Entry]\nType=Directory\nName=Broken\n", true);
    QDir().mkpath(desktop() + QStringLiteral("/folder.desktop"));
    test::await(store.refresh());
    const QUrl lantern = storedUrl(QStringLiteral("lantern.desktop"));
    ASSERT_FALSE(lantern.isEmpty());
    for (const DesktopItem &item : store.items()) {
        if (item.url == lantern) {
            EXPECT_EQ(item.displayName, QStringLiteral("Lantern"));
        }
    }

    // Cancelled: nothing runs, and nothing opens it some other way.
    prompter.confirms = false;
    actions->open(lantern);
    ASSERT_EQ(prompter.requests.size(), 1);
    EXPECT_EQ(prompter.requests[0].confirmTitle, QStringLiteral("Launch Anyway"));
    EXPECT_TRUE(prompter.requests[0].message.contains(QStringLiteral("“Lantern”")));
    EXPECT_TRUE(prompter.requests[0].message.contains(QStringLiteral("lantern.desktop")));
    EXPECT_FALSE(prompter.requests[0].title.contains(QStringLiteral("Lantern")))
        << "the title is logged: no name of the user's in it";
    EXPECT_TRUE(workspace.openedLaunchers.isEmpty());
    EXPECT_TRUE(workspace.openedURLs.isEmpty());

    // Launched anyway: once, and asked again the next time.
    prompter.confirms = true;
    actions->open(lantern);
    actions->open(lantern);
    EXPECT_EQ(prompter.requests.size(), 3);
    EXPECT_EQ(workspace.openedLaunchers, (QStringList{untrusted, untrusted}));
    EXPECT_FALSE(QFile::permissions(untrusted) & QFileDevice::ExeOwner);

    // Not to be asked again: trusted from then on, as the file managers mark it.
    prompter.dontAskAgain = true;
    actions->open(lantern);
    prompter.dontAskAgain = false;
    actions->open(lantern);
    EXPECT_EQ(prompter.requests.size(), 4);
    EXPECT_TRUE(QFile::permissions(untrusted) & QFileDevice::ExeOwner);

    // A trusted launcher runs at once; a failure names the launcher as it shows.
    workspace.openedLaunchers.clear();
    workspace.launcherErrors.insert(trusted,
                                    QStringLiteral("The program it starts is not installed."));
    actions->open(storedUrl(QStringLiteral("trusted.desktop")));
    EXPECT_EQ(prompter.requests.size(), 4);
    EXPECT_EQ(workspace.openedLaunchers, QStringList{trusted});

    // What is no launcher is never run nor handed to another program; a folder opens as one.
    actions->open(storedUrl(QStringLiteral("broken.desktop")));
    actions->open(storedUrl(QStringLiteral("folder.desktop")));
    EXPECT_EQ(workspace.openedLaunchers, QStringList{trusted});
    EXPECT_EQ(workspace.openedURLs, QList<QUrl>{storedUrl(QStringLiteral("folder.desktop"))});
    EXPECT_EQ(notices.notices,
              (QList<std::pair<QString, QString>>{
                  {QStringLiteral("Can’t open “Lantern”"),
                   QStringLiteral("The program it starts is not installed.")},
                  {QStringLiteral("Can’t open “broken.desktop”"),
                   QStringLiteral("It is not a launcher this computer can start.")}}));

    // Renamed and trashed as its file: the name it shows is not the file's.
    ASSERT_TRUE(actions->commitRename(lantern, QStringLiteral("lamp.desktop")));
    test::await(store.refresh());
    const QUrl lamp = storedUrl(QStringLiteral("lamp.desktop"));
    ASSERT_FALSE(lamp.isEmpty()) << "renamed as a file";
    EXPECT_FALSE(QFile::exists(untrusted));
    selection.selectOnly(lamp);
    actions->moveSelectionToTrash();
    EXPECT_EQ(trashed, QList<QUrl>{lamp});
}

TEST_F(DesktopItemActionsTest, HitTestingLeavesMaximumEdgesOutAndTheFirstOverflowItemWins)
{
    const QList<QUrl> urls = onDesktop({"a.txt"});
    const DesktopGridLayout grid = itemActionsTestGrid();
    const std::optional<std::pair<DesktopItem, QRectF>> hit = actions->itemAtPoint(grid, {50, 50});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->first.url, urls[0]);
    const QRectF frame = hit->second;
    EXPECT_TRUE(actions->itemAtPoint(grid, frame.topLeft()));
    EXPECT_FALSE(actions->itemAtPoint(grid, QPointF(frame.right(), frame.center().y())));
    EXPECT_FALSE(actions->itemAtPoint(grid, QPointF(frame.center().x(), frame.bottom())));

    // One cell: the rest overflow onto one shared slot.
    DesktopGridLayout tiny = grid;
    tiny.contentRect = QRectF(0, 0, 100, 100);
    onDesktop({"b.txt", "c.txt", "d.txt"});
    const DesktopNavigation::FrameMap frames = DesktopNavigation::frames(
        store.items(), arrangement.placement(store.items(), tiny), tiny);
    std::optional<std::pair<QUrl, QRectF>> firstShared;
    for (qsizetype i = 0; i < frames.size() && !firstShared; ++i) {
        for (qsizetype j = i + 1; j < frames.size(); ++j) {
            if (frames[i].second == frames[j].second) {
                firstShared = frames[i];
                break;
            }
        }
    }
    ASSERT_TRUE(firstShared) << "some items share the overflow slot";
    const auto overflowHit = actions->itemAtPoint(tiny, firstShared->second.center());
    ASSERT_TRUE(overflowHit);
    EXPECT_EQ(overflowHit->first.url, firstShared->first);
}

TEST_F(DesktopItemActionsTest, LibraryPiecesLandByRole)
{
    onDesktop({"a.txt"});
    const DesktopGridLayout grid = itemActionsTestGrid();
    const QPointF onIcon(50, 50), bare(270, 900);
    using Role = LibraryDrop::Role;
    EXPECT_TRUE(actions->canDropLibraryItem(Role::Desktop, grid, bare));
    EXPECT_TRUE(actions->canDropLibraryItem(Role::Desktop, grid, onIcon));
    EXPECT_TRUE(actions->canDropLibraryItem(Role::DesktopItem, grid, onIcon));
    EXPECT_FALSE(actions->canDropLibraryItem(Role::DesktopItem, grid, bare));
    for (Role role : {Role::DockObject, Role::None})
        EXPECT_FALSE(actions->canDropLibraryItem(role, grid, onIcon));
}

TEST_F(DesktopItemActionsTest, DropOperationFollowsWhereTheFilesLie)
{
    const QList<QUrl> onTheDesktop = onDesktop({"a.txt"});
    const QString elsewhere = m_home.home() + QStringLiteral("/elsewhere.txt");
    test::writeFile(elsewhere, "x");
    const QList<QUrl> sameVolume{QUrl::fromLocalFile(elsewhere)};
    // procfs is never the temporary home's volume.
    const QList<QUrl> otherVolume{onTheDesktop[0],
                                  QUrl::fromLocalFile(QStringLiteral("/proc/version"))};
    const struct
    {
        QList<QUrl> urls;
        int mask;
        int want;
    } cases[] = {
        {{}, 63, 0},          {onTheDesktop, 16, 16}, {onTheDesktop, 4, 4},
        {onTheDesktop, 1, 0}, {onTheDesktop, 20, 16}, {otherVolume, 17, 1},
        {otherVolume, 16, 0}, {sameVolume, 4, 16},    {sameVolume, 1, 1},
        {sameVolume, 2, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(actions->dropOperation(c.urls, c.mask), c.want) << c.urls.size() << " " << c.mask;
}

TEST_F(DesktopItemActionsTest, ADroppedFileIsImportedAndPlacedNearestTheDropPoint)
{
    onDesktop({"a.txt"});
    const QString source = m_home.home() + QStringLiteral("/Report.pdf");
    test::writeFile(source, "pdf");
    const QPointF point = centreOf({2, 3});

    // The copy runs on a worker; a busy machine may finish it before the drop is answered, so only
    // the outcome is checked.
    EXPECT_TRUE(actions->handleDrop({QUrl::fromLocalFile(source)}, itemActionsTestGrid(), point));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !storedUrl(QStringLiteral("Report.pdf")).isEmpty(); }));
    EXPECT_TRUE(QFile::exists(desktop() + QStringLiteral("/Report.pdf")));
    EXPECT_EQ(savedSlot(QStringLiteral("Report.pdf")), (GridSlot{2, 3}));
    const QByteArray saved = test::readFile(DesktopLayoutPersistence::defaultFilePath());
    EXPECT_TRUE(saved.contains("Report.pdf")) << saved.constData();

    EXPECT_FALSE(actions->handleDrop({}, itemActionsTestGrid(), point));

    // A drop that cannot be brought in is told, with why; the one that could is placed.
    const QString kept = m_home.home() + QStringLiteral("/Kept.txt");
    test::writeFile(kept, "kept");
    EXPECT_TRUE(
        actions->handleDrop({QUrl::fromLocalFile(m_home.home() + QStringLiteral("/Gone.pdf")),
                             QUrl::fromLocalFile(kept)},
                            itemActionsTestGrid(), point));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !notices.notices.isEmpty(); }));
    EXPECT_EQ(notices.notices, (QList<std::pair<QString, QString>>{
                                   {QStringLiteral("Couldn’t bring “Gone.pdf” to the Desktop"),
                                    QStringLiteral("The item couldn’t be found")}}));
    EXPECT_FALSE(storedUrl(QStringLiteral("Kept.txt")).isEmpty());
}

TEST_F(DesktopItemActionsTest, ADesktopIconDroppedElsewhereOnlyMoves)
{
    const QList<QUrl> urls = onDesktop({"a.txt", "b.txt"});
    const QPointF point = centreOf({1, 4});
    EXPECT_TRUE(actions->handleDrop({urls[1]}, itemActionsTestGrid(), point));
    EXPECT_EQ(savedSlot(QStringLiteral("b.txt")), (GridSlot{1, 4}));
    EXPECT_TRUE(QFile::exists(urls[1].toLocalFile()));
    EXPECT_EQ(QDir(desktop()).entryList(QDir::Files).size(), 2);
}

TEST_F(DesktopItemActionsTest, DraggingOntoADeletingTargetTrashesWhatStillExists)
{
    const QList<QUrl> urls = onDesktop({"a.txt", "b.txt"});
    const QUrl gone = QUrl::fromLocalFile(desktop() + QStringLiteral("/gone.txt"));
    // A link whose target is gone is still an item of the Desktop.
    const QUrl dangling = QUrl::fromLocalFile(desktop() + QStringLiteral("/dangling"));
    ASSERT_TRUE(QFile::link(desktop() + QStringLiteral("/nowhere"), dangling.toLocalFile()));
    test::LogCapture log;

    actions->dragEnded({urls[0], gone, urls[1]}, DesktopIconInteracting::kDragMove);
    actions->dragEnded(urls, DesktopIconInteracting::kDragCopy);
    EXPECT_TRUE(recycled.isEmpty());

    actions->dragEnded({urls[0], gone, dangling, urls[1]}, DesktopIconInteracting::kDragDelete);
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return log.contains(QStringLiteral("Moved 3 dragged items to the Trash"),
                            QStringLiteral("DesktopLayer"));
    }));
    EXPECT_EQ(recycled, (QList<QStringList>{{urls[0].toLocalFile(), dangling.toLocalFile(),
                                             urls[1].toLocalFile()}}));
}

TEST_F(DesktopItemActionsTest, MoreThanTenItemsAskBeforeTheTrash)
{
    QStringList names;
    for (int i = 0; i < 11; ++i)
        names.append(QStringLiteral("f%1.txt").arg(i));
    const QList<QUrl> urls = onDesktop(names);
    const DesktopKeyCommand trash{DesktopKeyCommand::Kind::MoveToTrash};

    selection.setSelectedURLs(QSet<QUrl>(urls.begin(), urls.end()));
    prompter.confirms = false;
    actions->perform(trash, itemActionsTestGrid());
    ASSERT_EQ(prompter.requests.size(), 1);
    EXPECT_EQ(prompter.requests[0],
              (ConfirmationRequest{
                  QStringLiteral("Move 11 items to the Trash?"),
                  QStringLiteral("You can put them back from the Trash in the file manager."),
                  QStringLiteral("Move to Trash"), QStringLiteral("Cancel")}));
    EXPECT_FALSE(prompter.offeredDontAskAgain);
    EXPECT_TRUE(trashed.isEmpty());
    EXPECT_EQ(selection.selectedURLs().size(), 11) << "declined: the selection stays";

    selection.setSelectedURLs(QSet<QUrl>(urls.begin(), urls.begin() + 10));
    actions->perform(trash, itemActionsTestGrid());
    EXPECT_EQ(prompter.requests.size(), 1) << "ten are not asked about";
    EXPECT_EQ(trashed, urls.mid(0, 10));
    EXPECT_TRUE(selection.selectedURLs().isEmpty());
}

TEST_F(DesktopItemActionsTest, RenamesAreRefusedWithANoticeAndNeedOneSelectedItem)
{
    const QList<QUrl> urls = onDesktop({"a.txt", "b.txt"});
    selection.setSelectedURLs({urls[0], urls[1]});
    actions->perform({DesktopKeyCommand::Kind::Rename}, itemActionsTestGrid());
    EXPECT_EQ(selection.renamingURL(), std::nullopt) << "two selected: a beep only";

    selection.setSelectedURLs({urls[0]});
    actions->perform({DesktopKeyCommand::Kind::Rename}, itemActionsTestGrid());
    EXPECT_EQ(selection.renamingURL(), urls[0]);

    EXPECT_FALSE(actions->commitRename(urls[0], QString()));
    EXPECT_EQ(notices.notices,
              (QList<std::pair<QString, QString>>{{QStringLiteral("Can’t use that name"),
                                                   QStringLiteral("Please enter a name.")}}));
    EXPECT_EQ(selection.renamingURL(), urls[0]);

    EXPECT_TRUE(actions->commitRename(urls[0], QStringLiteral("c.txt")));
    EXPECT_EQ(selection.renamingURL(), std::nullopt);
    EXPECT_EQ(selection.selectedURLs(),
              QSet<QUrl>{QUrl::fromLocalFile(desktop() + QStringLiteral("/c.txt"))});
    EXPECT_TRUE(QTest::qWaitFor([&] { return !storedUrl(QStringLiteral("c.txt")).isEmpty(); }));
}

TEST_F(DesktopItemActionsTest, NewFolderOpensItsRenameAndFromTheMenuTakesTheClickedSlot)
{
    const QList<QUrl> urls = onDesktop({"a.txt"});
    selection.setSelectedURLs({urls[0]});
    actions->perform({DesktopKeyCommand::Kind::NewFolder}, itemActionsTestGrid());
    ASSERT_TRUE(QTest::qWaitFor([&] { return selection.renamingURL().has_value(); }));
    const QUrl folder = storedUrl(QStringLiteral("untitled folder"));
    EXPECT_EQ(selection.renamingURL(), folder);
    EXPECT_EQ(selection.selectedURLs(), QSet<QUrl>{folder});

    selection.setRenamingURL(std::nullopt);
    const QPointF point = centreOf({2, 6});
    std::unique_ptr<QMenu> menu(actions->backgroundMenu(itemActionsTestGrid(), point, {0.5, 0.5}));
    test::menuEntry(*menu, QStringLiteral("New Folder"))->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return selection.renamingURL().has_value(); }));
    EXPECT_EQ(savedSlot(QStringLiteral("untitled folder 2")), (GridSlot{2, 6}));
}

TEST_F(DesktopItemActionsTest, AShiftMarqueeAddsToTheSelectionFromBeforeTheDrag)
{
    const QList<QUrl> urls = onDesktop({"a.txt", "b.txt", "c.txt"});
    const DesktopGridLayout grid = itemActionsTestGrid();
    // Filled down the first column: a, b, c.
    selection.setSelectedURLs({urls[2]});
    actions->setMarqueeBase(selection.selectedURLs());
    actions->updateMarquee(SelectionMode::Extend, grid, QRectF(20, 20, 40, 150));
    EXPECT_EQ(selection.selectedURLs(), (QSet<QUrl>{urls[0], urls[1], urls[2]}));
    EXPECT_EQ(selection.marquee(), QRectF(20, 20, 40, 150));
    actions->updateMarquee(SelectionMode::Extend, grid, QRectF(20, 20, 40, 40));
    EXPECT_EQ(selection.selectedURLs(), (QSet<QUrl>{urls[0], urls[2]}));
    actions->setMarqueeBase({urls[2]});
    actions->updateMarquee(SelectionMode::Toggle, grid, QRectF(20, 20, 40, 300));
    EXPECT_EQ(selection.selectedURLs(), (QSet<QUrl>{urls[0], urls[1]}));
}

TEST_F(DesktopItemActionsTest, TheIconMenuListsSingleItemEntriesOnlyForOneItem)
{
    const QList<QUrl> urls = onDesktop({"a.txt", "b.txt", "c.txt", "d.txt"});
    actions->extraItemMenuItems = [](const QUrl &) {
        return QList<QAction *>{new QAction(QStringLiteral("Extra"))};
    };
    selection.setSelectedURLs({urls[0], urls[1], urls[2]});
    std::unique_ptr<QMenu> single(actions->itemMenu(urls[3]));
    EXPECT_EQ(selection.selectedURLs(), QSet<QUrl>{urls[3]});
    EXPECT_EQ(test::menuTitles(*single),
              (QStringList{"Open", "Open With", "---", "Preview", "Rename", "Properties", "Extra",
                           "Copy", "---", "Move to Trash", "Show in Files"}));

    selection.setSelectedURLs({urls[0], urls[1], urls[2]});
    std::unique_ptr<QMenu> several(actions->itemMenu(urls[1]));
    EXPECT_EQ(selection.selectedURLs().size(), 3);
    EXPECT_EQ(test::menuTitles(*several),
              (QStringList{"Open", "---", "Preview", "Properties", "Copy", "---", "Move to Trash",
                           "Show in Files"}));
    for (QMenu *menu : {single.get(), several.get()})
        EXPECT_EQ(test::macWordsIn(test::allMenuTitles(*menu)), QStringList());
    test::menuEntry(*several, QStringLiteral("Show in Files"))->trigger();
    EXPECT_EQ(workspace.revealedPaths,
              (QStringList{urls[0].toLocalFile(), urls[1].toLocalFile(), urls[2].toLocalFile()}));
    // Properties asks the file manager for each item's own window, not for the folder.
    test::menuEntry(*several, QStringLiteral("Properties"))->trigger();
    EXPECT_EQ(workspace.propertiesPaths,
              (QStringList{urls[0].toLocalFile(), urls[1].toLocalFile(), urls[2].toLocalFile()}));
    EXPECT_EQ(workspace.revealedPaths.size(), 3);
}

TEST_F(DesktopItemActionsTest, OpenWithPutsTheDefaultFirstOnce)
{
    const QList<QUrl> urls = onDesktop({"a.txt"});
    const auto app = [](const char *name) {
        DesktopEntry entry;
        entry.name = QString::fromUtf8(name);
        entry.path = QStringLiteral("/usr/share/applications/%1.desktop").arg(entry.name);
        return entry;
    };
    workspace.applications = {app("Editor"), {app("Viewer"), app("Editor"), app("Writer")}};
    std::unique_ptr<QMenu> withDefault(actions->openWithMenu(urls[0]));
    EXPECT_EQ(test::menuTitles(*withDefault),
              (QStringList{"Editor (default)", "---", "Viewer", "Writer"}));
    test::menuEntry(*withDefault, QStringLiteral("Viewer"))->trigger();
    EXPECT_EQ(workspace.openedApplications,
              (QList<FakeWorkspace::OpenedApplication>{{app("Viewer").path, {urls[0]}}}));

    workspace.applications = {std::nullopt, {app("Viewer"), app("Writer")}};
    std::unique_ptr<QMenu> without(actions->openWithMenu(urls[0]));
    EXPECT_EQ(test::menuTitles(*without), (QStringList{"Viewer", "---", "Writer"}));
    workspace.applications = {std::nullopt, {app("Viewer")}};
    std::unique_ptr<QMenu> one(actions->openWithMenu(urls[0]));
    EXPECT_EQ(test::menuTitles(*one), QStringList{"Viewer"});
}

TEST_F(DesktopItemActionsTest, CopyPutsTheFilesOnTheClipboardForFileManagers)
{
    const QList<QUrl> urls = onDesktop({"a.txt", "b.txt"});
    selection.setSelectedURLs({urls[1], urls[0]});
    actions->perform({DesktopKeyCommand::Kind::Copy}, itemActionsTestGrid());
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(data);
    EXPECT_EQ(data->urls(), urls);
    EXPECT_EQ(data->data(QStringLiteral("x-special/gnome-copied-files")),
              "copy\n" + urls[0].toEncoded() + '\n' + urls[1].toEncoded());
}

TEST_F(DesktopItemActionsTest, DragsCarryTheSelectionInFolderOrderOrThePressedItemAlone)
{
    const QList<QUrl> urls = onDesktop({"a.txt", "b.txt", "c.txt"});
    selection.setSelectedURLs({urls[2], urls[0]});
    EXPECT_EQ(actions->urlsToDrag(urls[2]), (QList<QUrl>{urls[0], urls[2]}));
    EXPECT_EQ(actions->urlsToDrag(urls[1]), QList<QUrl>{urls[1]});
    EXPECT_EQ(selection.selectedURLs(), QSet<QUrl>{urls[1]}) << "an unselected icon drags alone";
}

TEST_F(DesktopItemActionsTest, DragImagesFallBackToTheFirstURLsSystemIcon)
{
    EXPECT_FALSE(actions->dragImage({}));
    const QString elsewhere = m_home.home() + QStringLiteral("/elsewhere.txt");
    const std::optional<PaintedImage> image = actions->dragImage({QUrl::fromLocalFile(elsewhere)});
    ASSERT_TRUE(image);
    EXPECT_EQ(image->image().cacheKey(), workspace.iconForFile(elsewhere).cacheKey());
}

TEST_F(DesktopItemActionsTest, SpaceTogglesQuickPreviewOverTheSelectionInFolderOrder)
{
    const QList<QUrl> urls = onDesktop({"a.txt", "b.txt"});
    selection.setSelectedURLs({urls[1], urls[0]});
    actions->perform({DesktopKeyCommand::Kind::QuickPreview}, itemActionsTestGrid());
    EXPECT_TRUE(panel.visible);
    EXPECT_EQ(quickPreview.urls(), urls);
    actions->perform({DesktopKeyCommand::Kind::QuickPreview}, itemActionsTestGrid());
    EXPECT_FALSE(panel.visible);
}

TEST_F(DesktopItemActionsTest, TheBackgroundMenuShowsExtrasOnlyWhenThereAreSome)
{
    std::unique_ptr<QMenu> plain(actions->backgroundMenu(itemActionsTestGrid(), {}, {}));
    EXPECT_EQ(test::menuTitles(*plain), (QStringList{"New Folder", "---", "Clean Up"}));
    QPointF asked;
    actions->extraBackgroundItems = [&asked](QPointF fraction) {
        asked = fraction;
        return QList<QAction *>{new QAction(QStringLiteral("Change Wallpaper"))};
    };
    std::unique_ptr<QMenu> extended(
        actions->backgroundMenu(itemActionsTestGrid(), {}, {0.25, 0.5}));
    EXPECT_EQ(test::menuTitles(*extended),
              (QStringList{"New Folder", "---", "Clean Up", "---", "Change Wallpaper"}));
    EXPECT_EQ(asked, QPointF(0.25, 0.5));
}

} // namespace
} // namespace brivel
