// SPDX-License-Identifier: MIT
#include "engine/theme/ThemeController.h"

#include "engine/ThemeControllerFixture.h"

#include "ai/AnthropicError.h"
#include "look/DesktopAppearance.h"
#include "engine/dock/DockDirecting.h"
#include "recipe/DockStyleMapping.h"

#include "support/Await.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

namespace brivel {
namespace {

using test::await;

// Answers every design with `answer` (or fails), optionally holding until `release` fires.
class DockDesignFakeDirector final : public DockDirecting
{
public:
    QCoro::Task<ThemeDock> design(ThemeRecipe recipe) override
    {
        asked.append(recipe.name);
        if (hold)
            co_await release;
        if (fails)
            throw AnthropicError::overloaded();
        co_return answer;
    }

    QStringList asked;
    bool hold = false;
    bool fails = false;
    OneShotEvent release;
    ThemeDock answer;
};

// A world with an art direction and no dock of its own.
ThemeRecipe dockDesignWorld(const QString &name)
{
    ThemeRecipe recipe = themeWorld(name, QStringLiteral("a reading room"));
    recipe.dock.reset();
    return recipe;
}

class ThemeControllerDockDesignTest : public ThemeControllerTest
{
protected:
    ThemeControllerDockDesignTest()
    {
        m_director.answer = derivedDock(dockDesignWorld(QStringLiteral("any")));
        m_director.answer.shelf = DockShelf::Wood;
        m_director.answer.indicator = DockIndicator::Diamond;
        m_with.dockDirector = &m_director;
    }

    ~ThemeControllerDockDesignTest() override { m_director.release.fire(); }

    void show(const ThemeRecipe &recipe)
    {
        await(engine().applyWorld(recipe, std::nullopt, std::nullopt));
    }

    QString savedCurrentShelf() const
    {
        const QJsonObject saved = savedHistory();
        const QJsonArray entries = saved.value(QStringLiteral("entries")).toArray();
        const QJsonObject current =
            entries.at(saved.value(QStringLiteral("currentIndex")).toInt()).toObject();
        return current.value(QStringLiteral("recipe"))
            .toObject()
            .value(QStringLiteral("dock"))
            .toObject()
            .value(QStringLiteral("shelf"))
            .toString();
    }

    DockDesignFakeDirector m_director;
};

TEST_F(ThemeControllerDockDesignTest, AWorldWithoutItsOwnDockGetsTheDesign)
{
    // The plain palette dock a recipe model writes: it gives way to a design.
    ThemeRecipe derived = dockDesignWorld(QStringLiteral("Derived"));
    ThemeRecipe artless = derived;
    artless.art.reset();
    derived.dock = derivedDock(artless);
    ASSERT_TRUE(isDerivedDock(*derived.dock, derived));
    for (const ThemeRecipe &recipe : {dockDesignWorld(QStringLiteral("Missing")), derived}) {
        SCOPED_TRACE(recipe.name.toStdString());
        m_recorder.recorded.clear();
        show(recipe);

        EXPECT_EQ(m_director.asked.last(), recipe.name);
        EXPECT_EQ(engine().history().currentRecipe().dock, m_director.answer);
        EXPECT_EQ(engine().history().currentRecipe().name, recipe.name);
        EXPECT_EQ(savedCurrentShelf(), QStringLiteral("wood"));
        ASSERT_EQ(m_recorder.recorded.size(), 1);
        EXPECT_EQ(m_recorder.recorded.first().dock, m_director.answer);
        EXPECT_EQ(engine().appearance()->style().dock.shelf, DockShelf::Wood);
    }
    EXPECT_EQ(m_director.asked.size(), 2);
}

TEST_F(ThemeControllerDockDesignTest, AWorldsOwnDockOrNoDirectorSendsNothing)
{
    ThemeRecipe own = dockDesignWorld(QStringLiteral("Own"));
    ThemeDock dock = derivedDock(own);
    dock.shelf = DockShelf::Stone;
    own.dock = dock;
    show(own);
    EXPECT_TRUE(m_director.asked.isEmpty());
    EXPECT_EQ(engine().history().currentRecipe().dock, dock);

    // The same history, in an engine made without a designer.
    m_engine.reset();
    m_with.dockDirector = nullptr;
    show(dockDesignWorld(QStringLiteral("Undirected")));
    EXPECT_TRUE(m_director.asked.isEmpty());
    EXPECT_EQ(engine().history().currentRecipe().dock, std::nullopt);
}

TEST_F(ThemeControllerDockDesignTest, AnAnswerForAWorldTheUserLeftIsDropped)
{
    m_director.hold = true;
    show(dockDesignWorld(QStringLiteral("Left")));
    ThemeRecipe next = dockDesignWorld(QStringLiteral("Next"));
    ThemeDock own = derivedDock(next);
    own.shelf = DockShelf::Paper;
    next.dock = own;
    show(next);
    const QByteArray before = test::readFile(m_historyPath);
    m_recorder.recorded.clear();

    m_director.release.fire();
    await(engine().designDockIfNeeded());

    EXPECT_EQ(m_director.asked, QStringList{QStringLiteral("Left")});
    EXPECT_EQ(test::readFile(m_historyPath), before);
    EXPECT_EQ(engine().history().entries.at(1).recipe.dock, std::nullopt);
    EXPECT_EQ(engine().history().currentRecipe().dock, own);
    EXPECT_TRUE(m_recorder.recorded.isEmpty());
}

TEST_F(ThemeControllerDockDesignTest, AFailedDesignIsLoggedAndNotRetriedForThatWorld)
{
    m_director.fails = true;
    test::LogCapture log;
    show(dockDesignWorld(QStringLiteral("Failing")));
    EXPECT_TRUE(log.contains(QStringLiteral("Dock design failed; showing a derived dock: ")
                                 + AnthropicError::overloaded().description(),
                             QStringLiteral("ThemeEngine")));
    const QByteArray saved = test::readFile(m_historyPath);

    await(engine().designDockIfNeeded());
    await(engine().undo());
    await(engine().redo());
    EXPECT_EQ(m_director.asked, QStringList{QStringLiteral("Failing")});
    EXPECT_EQ(engine().history().currentRecipe().dock, std::nullopt);
    EXPECT_EQ(engine().appearance()->style().dock.shelf,
              resolvedDock(engine().history().currentRecipe()).shelf);
    EXPECT_EQ(test::readFile(m_historyPath), saved);
}

TEST_F(ThemeControllerDockDesignTest, ANewWorldAtAPositionUsedBeforeIsDesigned)
{
    m_director.fails = true;
    show(dockDesignWorld(QStringLiteral("First")));
    await(engine().undo());
    m_director.fails = false;
    show(dockDesignWorld(QStringLiteral("Second"))); // replaces "First" at the same position

    EXPECT_EQ(engine().history().currentIndex, 1);
    EXPECT_EQ(m_director.asked, (QStringList{QStringLiteral("First"), QStringLiteral("Second")}));
    EXPECT_EQ(engine().history().currentRecipe().dock, m_director.answer);
}

} // namespace
} // namespace brivel
