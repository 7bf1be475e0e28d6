// SPDX-License-Identifier: MIT
#include "symbols/WebWorldObjects.h"

#include "WebWorldTestSupport.h"

#include "support/TestHome.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>
#include <QtConcurrent>

#include <gtest/gtest.h>

#include <memory>
#include <mutex>

namespace brivel {
namespace {

using Painted = WebWorldObjects::Painted;
using Assignment = WebWorldObjects::Assignment;
using Layout = WebWorldObjects::Layout;

const QString kRecipeID = QString(64, QLatin1Char('a'));

Painted painted(const QString &role, const QString &object = QStringLiteral("a brass lantern"))
{
    return Painted{role, object, std::nullopt};
}

PaintedApp app(const QString &key, const QString &function)
{
    return PaintedApp{key, function, AppSymbolCategory::Generic};
}

TEST(WebWorldObjectsAssign, MatchesRoleWordsFunctionTextsAndTheTrashFirst)
{
    const QList<PaintedApp> dock{
        app(QStringLiteral("org.mozilla.firefox"), QStringLiteral("web browser")),
        app(QStringLiteral("org.gnome.Rhythmbox3"), QStringLiteral("music player")),
        app(QStringLiteral("org.gnome.Nautilus"), QStringLiteral("file manager")),
        app(QStringLiteral("waste.app"),
            WebWorldObjects::roleAliases().value(QStringLiteral("trash"))),
    };
    const QList<Painted> objects{
        painted(QStringLiteral("BROWSER")),     // a role word in any case
        painted(QStringLiteral("Web Browser")), // not a role word: compared exactly, no match
        painted(QStringLiteral("trash")),       // the Trash before the app of the same function
        painted(QStringLiteral("music")),
        painted(QStringLiteral("Music")),        // the only music app is taken
        painted(QStringLiteral("file manager")), // a function text written exactly
        painted(QStringLiteral("trash")),        // the Trash is taken: the app of that function
    };
    const QList<Assignment> want{
        {0, QStringLiteral("org.mozilla.firefox"), QStringLiteral("web browser")},
        {2, QStringLiteral("brivel.trash"), WebWorldObjects::trashTarget().function},
        {3, QStringLiteral("org.gnome.Rhythmbox3"), QStringLiteral("music player")},
        {5, QStringLiteral("org.gnome.Nautilus"), QStringLiteral("file manager")},
        {6, QStringLiteral("waste.app"), WebWorldObjects::trashTarget().function},
    };
    EXPECT_EQ(WebWorldObjects::assign(objects, dock), want);
    EXPECT_EQ(WebWorldObjects::roleAliases().size(), 14);
}

TEST(WebWorldObjectsCut, RefusesEveryCellForOneBadLayout)
{
    const QImage sheet = test::objectSheet(2, 2, 4);
    struct Case
    {
        const char *name;
        Layout bad;
    };
    const Case cases[] = {
        {"nine columns", {9, 1, 96, 1}},
        {"no rows", {2, 0, 96, 0}},
        {"count over the grid", {2, 2, 96, 5}},
        {"negative count", {2, 2, 96, -1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_TRUE(WebWorldObjects::cutCells({sheet, sheet}, {{2, 2, 96, 4}, c.bad}).isEmpty());
    }
}

TEST(WebWorldObjectsCut, NumbersCellsAcrossSheetsAndKeepsPlacesOfMissingOnes)
{
    const QList<std::optional<QImage>> sheets{test::objectSheet(2, 2, 3), std::nullopt,
                                              test::objectSheet(3, 1, 2)};
    const QList<Layout> layouts{{2, 2, 96, 3}, {1, 1, 96, 1}, {3, 1, 96, 2}, {1, 1, 96, 1}};
    const QList<std::optional<QImage>> cells = WebWorldObjects::cutCells(sheets, layouts);
    // The fourth layout has no sheet beside it: the walk ends with the sheets.
    ASSERT_EQ(cells.size(), 3 + 1 + 2);
    for (int i : {0, 1, 2, 4, 5}) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(cells.at(i));
        EXPECT_EQ(cells.at(i)->size(), QSize(96, 96));
    }
    EXPECT_FALSE(cells.at(3));
}

class WebWorldObjectsWrite : public test::TestHomeTest
{
protected:
    WebWorldObjects::Target target() const
    {
        return {
            m_store, kRecipeID, QStringLiteral("Lantern Harbour"), {QStringLiteral("lanterns")}};
    }

    QList<std::optional<QImage>> cells(int count) const
    {
        return WebWorldObjects::cutCells({test::objectSheet(2, 2, count)}, {{2, 2, 96, count}});
    }

    AppSymbolStore m_store{m_home.root() + QStringLiteral("/app-symbols"),
                           std::make_shared<SerialWrites>()};
};

TEST_F(WebWorldObjectsWrite, FirstWriteMakesThePlanAndAgainWritesNothing)
{
    const QList<Painted> objects{
        Painted{QStringLiteral("browser"), QStringLiteral("a brass spyglass"),
                QStringLiteral("a spyglass wrapped in rope")},
        painted(QStringLiteral("trash"), QStringLiteral("a wicker basket"))};
    const QList<Assignment> assignments{
        {0, QStringLiteral("org.mozilla.firefox"), QStringLiteral("web browser")},
        {1, QStringLiteral("brivel.trash"), WebWorldObjects::trashTarget().function},
    };
    const QByteArray sheet = test::encodedImage(test::objectSheet(2, 2, 2));
    EXPECT_EQ(WebWorldObjects::write(assignments, objects, cells(2), {sheet}, target()), 2);

    const std::optional<AppSymbolStore::Plan> plan = m_store.loadPlan(kRecipeID);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->version, 1);
    EXPECT_EQ(plan->worldName, QStringLiteral("Lantern Harbour"));
    EXPECT_EQ(plan->motifs, QStringList{QStringLiteral("lanterns")});
    EXPECT_FALSE(plan->hasCategories);
    EXPECT_EQ(plan->costUSD, 0);
    EXPECT_EQ(plan->isolationVersion, 1);
    EXPECT_EQ(plan->solidityVersion, 1);
    EXPECT_EQ(plan->recoveryVersion, 1);
    EXPECT_EQ(plan->cutoutVersion, 2);
    EXPECT_EQ(plan->motifVersion, 1);
    EXPECT_FALSE(plan->unpaintable);
    EXPECT_FALSE(plan->pendingRepaint);
    const AppSymbolStore::Entry browser = plan->apps.value(QStringLiteral("org.mozilla.firefox"));
    EXPECT_EQ(browser.object, QStringLiteral("a brass spyglass"));
    EXPECT_EQ(browser.description, QStringLiteral("a spyglass wrapped in rope"));
    EXPECT_EQ(browser.function, QStringLiteral("web browser"));
    EXPECT_EQ(browser.file, AppSymbolStore::imageFileName(QStringLiteral("org.mozilla.firefox")));
    EXPECT_EQ(browser.paintedWith, QStringLiteral("B \u00B7 gpt-image-2.5-sunburst medium"));
    EXPECT_FALSE(browser.light);
    EXPECT_EQ(plan->apps.value(QStringLiteral("brivel.trash")).description, QString());
    const std::shared_ptr<const AppSymbolSet> set = m_store.loadSet(kRecipeID);
    ASSERT_TRUE(set);
    EXPECT_EQ(set->appSymbols.keys(),
              (QStringList{QStringLiteral("brivel.trash"), QStringLiteral("org.mozilla.firefox")}));
    const QString sheets = m_store.root() + u'/' + kRecipeID + QStringLiteral("/sheets");
    EXPECT_EQ(QDir(sheets).entryList(QDir::Files).size(), 1);

    // Every key is in the plan now: nothing is written, not even the sheet.
    EXPECT_EQ(WebWorldObjects::write(assignments, objects, cells(2), {sheet}, target()), 0);
    EXPECT_EQ(m_store.loadPlan(kRecipeID), plan);
    EXPECT_EQ(QDir(sheets).entryList(QDir::Files).size(), 1);
}

TEST_F(WebWorldObjectsWrite, SkipsObjectsWithoutCellOrObjectAndWritesNothingForNone)
{
    const QList<Painted> objects{painted(QStringLiteral("browser")),
                                 painted(QStringLiteral("mail"))};
    // The cell of object 1 is missing; index 5 has no cell and no object.
    QList<std::optional<QImage>> someCells = cells(2);
    someCells[1] = std::nullopt;
    const QList<Assignment> assignments{
        {1, QStringLiteral("mail.app"), QStringLiteral("email client")},
        {5, QStringLiteral("web.app"), QStringLiteral("web browser")}};
    EXPECT_EQ(WebWorldObjects::write(assignments, objects, someCells, {}, target()), 0);
    EXPECT_FALSE(QFileInfo::exists(m_store.root() + u'/' + kRecipeID));
}

TEST_F(WebWorldObjectsWrite, PlanWriteRacingTheImportKeepsBothEntries)
{
    const QList<Painted> objects{painted(QStringLiteral("browser"))};
    const QList<Assignment> assignments{
        {0, QStringLiteral("org.mozilla.firefox"), QStringLiteral("web browser")}};
    AppSymbolStore::Plan earlier;
    earlier.worldName = QStringLiteral("Lantern Harbour");
    m_store.savePlan(earlier, kRecipeID);

    // Another writer holds the lock while the import's write starts, and adds an object of its
    // own before letting go: the import must read the plan only once it holds the lock.
    std::unique_lock<std::recursive_mutex> held(m_store.writes().lock());
    QFuture<int> importing = QtConcurrent::run(
        [assignments, objects, cells = cells(1), target = target()] {
            return WebWorldObjects::write(assignments, objects, cells, {}, target);
        });
    // The import is isolating its object, then waits for the lock: no sign of either shows here.
    QTest::qWait(300);
    AppSymbolStore::Entry repainted{QStringLiteral("a paper boat"),
                                    QString(),
                                    QStringLiteral("email client"),
                                    AppSymbolStore::imageFileName(QStringLiteral("mail.app")),
                                    std::nullopt,
                                    std::nullopt};
    earlier.apps.insert(QStringLiteral("mail.app"), repainted);
    m_store.savePlan(earlier, kRecipeID);
    held.unlock();
    importing.waitForFinished();

    EXPECT_EQ(importing.result(), 1);
    const std::optional<AppSymbolStore::Plan> plan = m_store.loadPlan(kRecipeID);
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->apps.keys(),
              (QStringList{QStringLiteral("mail.app"), QStringLiteral("org.mozilla.firefox")}));
}

TEST_F(WebWorldObjectsWrite, FailedSaveReleasesTheLock)
{
    const QList<Painted> objects{painted(QStringLiteral("browser"))};
    const QList<Assignment> assignments{
        {0, QStringLiteral("org.mozilla.firefox"), QStringLiteral("web browser")}};
    // A file where the world's folder belongs: the save cannot make the folder.
    QDir().mkpath(m_store.root());
    QFile blocker(m_store.root() + u'/' + kRecipeID);
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();

    EXPECT_THROW(WebWorldObjects::write(assignments, objects, cells(1), {}, target()), Error);
    QFuture<bool> locking = QtConcurrent::run([this] {
        const bool free = m_store.writes().lock().try_lock();
        if (free)
            m_store.writes().lock().unlock();
        return free;
    });
    EXPECT_TRUE(locking.result());
}

} // namespace
} // namespace brivel
