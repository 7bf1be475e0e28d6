// SPDX-License-Identifier: MIT
#include "dock/services/TrashEmptier.h"

#include "support/Await.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"
#include "userfiles/FileManagerTrash.h"
#include "desktop/items/SystemFileManagerTrash.h"
#include "userfiles/WorkspaceTrasher.h"
#include "dock/services/TrashCounter.h"
#include "dock/services/TrashEmptyingPrompts.h"
#include "dock/services/TrashMonitor.h"
#include "foundation/OneShotEvent.h"
#include "foundation/Preferences.h"
#include "platform/preferences/FakePreferenceDomains.h"
#include "platform/trash/FreedesktopTrash.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace brivel::test {
namespace {

class FakeFileManagerTrash final : public FileManagerTrash
{
public:
    AutomationPermission permission = AutomationPermission::Allowed;
    AutomationPermission permissionAfterAsking = AutomationPermission::Allowed;
    std::optional<bool> warns = true;
    bool succeeds = true;
    std::optional<OneShotEvent> holdEmpty; // set: an empty waits until it fires
    QStringList calls;

    QCoro::Task<std::optional<bool>> warnsBeforeEmptying() override
    {
        calls << "readWarning";
        co_return warns;
    }
    QCoro::Task<bool> setWarnsBeforeEmptying(bool value) override
    {
        calls << QStringLiteral("setWarns(%1)").arg(value ? "true" : "false");
        warns = value;
        co_return succeeds;
    }
    QCoro::Task<bool> emptyTrash() override
    {
        calls << "empty";
        if (holdEmpty)
            co_await *holdEmpty;
        co_return succeeds;
    }
    QCoro::Task<bool> openTrash() override
    {
        calls << "open";
        co_return succeeds;
    }
    QCoro::Task<bool> moveToTrash(QList<QUrl> urls) override
    {
        calls << QStringLiteral("move(%1)").arg(urls.size());
        co_return succeeds;
    }
    QCoro::Task<AutomationPermission> automationPermission(bool askIfNeeded) override
    {
        calls << QStringLiteral("permission(%1)").arg(askIfNeeded ? "true" : "false");
        co_return askIfNeeded ? permissionAfterAsking : permission;
    }
};

class FakeTrashPrompts final : public TrashEmptyingPrompts
{
public:
    bool continues = true;
    bool confirms = true;
    QStringList shown;

    bool showAutomationExplanation() override
    {
        shown << "explanation";
        return continues;
    }
    void showAutomationDenied() override { shown << "denied"; }
    bool confirmEmptyTrash() override
    {
        shown << "confirm";
        return confirms;
    }
    void noteSystemMove() override
    {
        shown << "Moved to the Trash. Put Back isn’t available for these items.";
    }
};

class TrashEmptierTest : public TestHomeTest
{
protected:
    std::shared_ptr<FakeFileManagerTrash> m_fileManager = std::make_shared<FakeFileManagerTrash>();
    std::shared_ptr<FakeTrashPrompts> m_prompts = std::make_shared<FakeTrashPrompts>();
    Preferences m_defaults{m_home.configHome() + "/defaults.json"};
    QString m_trashFolder = m_home.dataHome() + "/Trash";
    std::shared_ptr<FreedesktopTrash> m_systemTrash = std::make_shared<FreedesktopTrash>(
        m_trashFolder);
    int m_emptied = 0;
    TrashEmptier m_emptier{{m_fileManager, m_prompts, &m_defaults,
                            std::make_shared<WorkspaceTrasher>(m_systemTrash), m_trashFolder,
                            [this] { ++m_emptied; }}};

    QUrl makeFile(const QString &name)
    {
        const QString path = m_home.home() + "/" + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("x");
        return QUrl::fromLocalFile(path);
    }
};

TEST_F(TrashEmptierTest, CancelledExplanationAsksNothingAndIsShownAgain)
{
    m_fileManager->permission = AutomationPermission::NotYetAsked;
    m_prompts->continues = false;
    EXPECT_FALSE(await(m_emptier.emptyTrash(false)));
    EXPECT_EQ(m_fileManager->calls, QStringList{"permission(false)"});
    EXPECT_FALSE(m_defaults.contains(TrashEmptier::kAutomationExplainedKey));
    EXPECT_EQ(await(m_emptier.moveToTrash({makeFile("a")})), TrashMoveResult::cancelled());
    EXPECT_EQ(m_prompts->shown, (QStringList{"explanation", "explanation"}));

    // "Continue" is remembered; a refusal by the system then shows the denial once.
    m_prompts->continues = true;
    m_fileManager->permissionAfterAsking = AutomationPermission::Denied;
    m_prompts->shown.clear();
    EXPECT_EQ(await(m_emptier.openTrash()), AutomationPermission::Denied);
    EXPECT_TRUE(m_defaults.boolValue(TrashEmptier::kAutomationExplainedKey));
    EXPECT_EQ(m_prompts->shown, (QStringList{"explanation", "denied"}));
}

TEST_F(TrashEmptierTest, EmptiesWithFileManagerWarningOffAroundTheEmpty)
{
    LogCapture log;
    EXPECT_TRUE(await(m_emptier.emptyTrash(false)));
    EXPECT_EQ(m_prompts->shown, QStringList{"confirm"});
    EXPECT_EQ(m_fileManager->calls, (QStringList{"permission(false)", "readWarning",
                                                 "setWarns(false)", "empty", "setWarns(true)"}));
    EXPECT_TRUE(log.contains("Emptied the Trash through the file manager"));
    EXPECT_EQ(m_emptied, 1);

    // Skipped confirmation: no question, and the warning is on again afterwards.
    m_prompts->shown.clear();
    EXPECT_TRUE(await(m_emptier.emptyTrash(true)));
    EXPECT_TRUE(m_prompts->shown.isEmpty());
    EXPECT_EQ(m_fileManager->warns, true);

    // Warning off: no prompt and the option is left alone.
    m_fileManager->warns = false;
    m_fileManager->calls.clear();
    EXPECT_TRUE(await(m_emptier.emptyTrash(false)));
    EXPECT_TRUE(m_prompts->shown.isEmpty());
    EXPECT_EQ(m_fileManager->calls, (QStringList{"permission(false)", "readWarning", "empty"}));
    EXPECT_EQ(m_emptied, 3);
}

TEST_F(TrashEmptierTest, ASecondEmptyWhileOneRunsIsRefusedAndADropWaitsForIt)
{
    m_fileManager->holdEmpty.emplace();
    auto first = m_emptier.emptyTrash(true);
    ASSERT_EQ(m_fileManager->warns, false) << "the first empty is under way with the warning off";
    m_fileManager->calls.clear();
    auto second = m_emptier.emptyTrash(true);
    const QUrl b = makeFile("b");
    // A link whose target is gone is dropped as itself.
    const QUrl dangling = QUrl::fromLocalFile(m_home.home() + "/dangling");
    ASSERT_TRUE(QFile::link(m_home.home() + "/nowhere", dangling.toLocalFile()));
    auto drop = m_emptier.moveToTrash({b, dangling});
    EXPECT_EQ(m_fileManager->calls, QStringList{}) << "the drop waits for the empty";
    m_fileManager->holdEmpty->fire();
    EXPECT_TRUE(await(std::move(first)));
    EXPECT_FALSE(await(std::move(second)));
    EXPECT_EQ(await(std::move(drop)), TrashMoveResult::byFileManager({b, dangling}));
    EXPECT_EQ(m_fileManager->calls,
              (QStringList{"setWarns(true)", "permission(false)", "move(2)"}));
    EXPECT_EQ(m_fileManager->warns, true);
    EXPECT_EQ(m_emptied, 2);
}

TEST_F(TrashEmptierTest, DropsGoByFileManagerElseBySystemAndNeverTakeProtectedFolders)
{
    EXPECT_EQ(await(m_emptier.moveToTrash({})), TrashMoveResult::byFileManager({}));
    EXPECT_TRUE(m_fileManager->calls.isEmpty());

    const QUrl one = makeFile("one");
    EXPECT_EQ(await(m_emptier.moveToTrash({one})), TrashMoveResult::byFileManager({one}));
    EXPECT_EQ(m_emptied, 1);

    // Denied: the system's move, with its note, and the file is in the Trash.
    m_fileManager->permission = AutomationPermission::Denied;
    const QUrl two = makeFile("two");
    const TrashMoveResult moved = await(m_emptier.moveToTrash({two}));
    EXPECT_EQ(moved.kind, TrashMoveResult::Kind::BySystem);
    EXPECT_EQ(moved.urls.size(), 1);
    EXPECT_TRUE(QFile::exists(m_trashFolder + "/files/two"));
    EXPECT_FALSE(QFile::exists(two.toLocalFile()));
    EXPECT_EQ(m_prompts->shown,
              QStringList{"Moved to the Trash. Put Back isn’t available for these items."});
    EXPECT_EQ(m_emptied, 2);

    // Home, "/", the Trash's folders and their ancestors, missing and remote items never move.
    LogCapture log;
    m_fileManager->calls.clear();
    const TrashMoveResult refused = await(m_emptier.moveToTrash(
        {QUrl::fromLocalFile(m_home.home()), QUrl::fromLocalFile("/"),
         QUrl::fromLocalFile(m_trashFolder), QUrl::fromLocalFile(m_trashFolder + "/files"),
         QUrl::fromLocalFile(m_home.dataHome()), QUrl::fromLocalFile(m_home.home() + "/missing"),
         QUrl("https://example.org/x")}));
    EXPECT_EQ(refused, TrashMoveResult::bySystem({}));
    EXPECT_TRUE(m_fileManager->calls.isEmpty());
    EXPECT_TRUE(QDir(m_home.home()).exists());
    EXPECT_TRUE(log.contains("Skipped a dropped item"));
    EXPECT_EQ(m_emptied, 2);
}

TEST_F(TrashEmptierTest, WorksOnTheFileManagerStandInsTrash)
{
    FakePreferenceDomains fileManagerPreferences;
    auto standIn = std::make_shared<FreedesktopTrash>(m_trashFolder, &fileManagerPreferences);
    int emptied = 0;
    TrashEmptier emptier({std::make_shared<SystemFileManagerTrash>(standIn), m_prompts, &m_defaults,
                          std::make_shared<WorkspaceTrasher>(standIn), m_trashFolder,
                          [&] { ++emptied; }});

    const QString files = m_trashFolder + "/files";
    TrashMonitor monitor({files,
                          {m_trashFolder + "/info"},
                          std::make_shared<TrashInspector>(files),
                          std::make_shared<TrashCounter>(standIn)});

    const QUrl dropped = makeFile("dropped");
    EXPECT_EQ(await(emptier.moveToTrash({dropped})).kind, TrashMoveResult::Kind::ByFileManager);
    EXPECT_TRUE(QFile::exists(files + "/dropped"));
    EXPECT_EQ(emptied, 1);
    await(monitor.refresh());
    EXPECT_EQ(monitor.state(), TrashState::Full);

    EXPECT_TRUE(await(emptier.emptyTrash(false)));
    EXPECT_TRUE(QDir(files).isEmpty());
    EXPECT_TRUE(QDir(m_trashFolder + "/info").isEmpty());
    EXPECT_EQ(emptied, 2);
    await(monitor.refresh());
    EXPECT_EQ(monitor.state(), TrashState::Empty);
}

} // namespace
} // namespace brivel::test
