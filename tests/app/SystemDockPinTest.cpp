// SPDX-License-Identifier: MIT
#include "dock/takeover/SystemDockPin.h"
#include "app/DockDomain.h"
#include "foundation/ProgramRelauncher.h"
#include "platform/preferences/FakePreferenceDomains.h"
#include "support/LogCapture.h"
#include "support/TestHome.h"

#include <gtest/gtest.h>

#include <functional>

namespace brivel {
namespace {

using test::kDockDomain;
const QString kApps = QStringLiteral("persistent-apps");
const QString kId = QStringLiteral("com.quillforge.brivel");
const QString kAppFile = QStringLiteral("/opt/Brivel Apps/com.quillforge.brivel.desktop");
const QUrl kAppUrl = QUrl::fromLocalFile(kAppFile);
const QString kAppText = QStringLiteral("file:///opt/Brivel%20Apps/com.quillforge.brivel.desktop");
const QUrl kOldUrl = QUrl::fromLocalFile(
    QStringLiteral("/usr/share/applications/com.quillforge.brivel.desktop"));

QVariantMap fileData(const QVariant &urlString, const QVariant &type = qint64(15))
{
    return {{QStringLiteral("_CFURLString"), urlString},
            {QStringLiteral("_CFURLStringType"), type}};
}

// A tile as the Dock writes one, with the extra fields it adds.
QVariantMap tile(const std::optional<QString> &bundleIdentifier, const QVariant &urlString,
                 const QString &label = QStringLiteral("App"))
{
    QVariantMap data{{QStringLiteral("file-label"), label},
                     {QStringLiteral("file-data"), fileData(urlString)},
                     {QStringLiteral("dock-extra"), false}};
    if (bundleIdentifier)
        data.insert(QStringLiteral("bundle-identifier"), *bundleIdentifier);
    return {{QStringLiteral("tile-type"), QStringLiteral("file-tile")},
            {QStringLiteral("GUID"), qint64(4711)},
            {QStringLiteral("tile-data"), data}};
}

QVariantMap ourNewTile()
{
    return {{QStringLiteral("tile-type"), QStringLiteral("file-tile")},
            {QStringLiteral("tile-data"),
             QVariantMap{{QStringLiteral("bundle-identifier"), kId},
                         {QStringLiteral("file-data"), fileData(kAppText)}}}};
}

QVariantMap repointed(QVariantMap tile)
{
    QVariantMap data = tile.value(QStringLiteral("tile-data")).toMap();
    data.insert(QStringLiteral("file-data"), fileData(kAppText));
    tile.insert(QStringLiteral("tile-data"), data);
    return tile;
}

const QVariantMap kWeb = tile(QStringLiteral("com.example.web"),
                              QStringLiteral("file:///usr/share/applications/web.desktop"));
const QVariantMap kMail = tile(QStringLiteral("com.example.mail"),
                               QStringLiteral("file:///usr/share/applications/mail.desktop"));

TEST(SystemDockPinTiles, FindsATilesPathFromItsUrlText)
{
    const QString appPath = QStringLiteral("/opt/Brivel Apps/com.quillforge.brivel.desktop");
    QVariantMap noFileData = kWeb;
    noFileData.insert(QStringLiteral("tile-data"),
                      QVariantMap{{QStringLiteral("bundle-identifier"), kId}});
    const struct
    {
        const char *name;
        QVariant tile;
        std::optional<QString> path;
    } cases[] = {
        {"encoded file url", tile(kId, kAppText), appPath},
        {"trailing slash dropped", tile(kId, QStringLiteral("file:///Applications/Brivel.app/")),
         QStringLiteral("/Applications/Brivel.app")},
        {"dots and doubled slashes", tile(kId, QStringLiteral("file:///opt//x/../Brivel.desktop")),
         QStringLiteral("/opt/Brivel.desktop")},
        {"plain path, url type", tile(kId, appPath), appPath},
        {"plain path, path type",
         QVariantMap{{QStringLiteral("tile-data"),
                      QVariantMap{{QStringLiteral("file-data"), fileData(appPath, qint64(0))}}}},
         appPath},
        {"not a dictionary", QStringLiteral("file:///x.desktop"), std::nullopt},
        {"no tile-data", QVariantMap{{QStringLiteral("tile-type"), QStringLiteral("spacer-tile")}},
         std::nullopt},
        {"no file-data", noFileData, std::nullopt},
        {"url not a text", tile(kId, qint64(7)), std::nullopt},
        {"unparsable url", tile(kId, QStringLiteral("http://[::1")), std::nullopt},
        {"url without a path", tile(kId, QStringLiteral("https://example.com")), std::nullopt},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SystemDockPin::tilePath(c.tile), c.path);
    }
    EXPECT_EQ(SystemDockPin::appPath(QUrl::fromLocalFile(QStringLiteral("/opt/a/"))),
              QStringLiteral("/opt/a"));
    EXPECT_EQ(SystemDockPin::appPath(QUrl::fromLocalFile(QStringLiteral("/"))),
              QStringLiteral("/"));
}

TEST(SystemDockPinTiles, TellsTheAppsTilesFromOthers)
{
    const QString path = SystemDockPin::appPath(kAppUrl);
    const QVariant numberId = QVariantMap{
        {QStringLiteral("tile-data"), QVariantMap{{QStringLiteral("bundle-identifier"), 5}}}};
    EXPECT_TRUE(SystemDockPin::tileHasBundleIdentifier(tile(kId, kOldUrl.toString()), kId));
    EXPECT_FALSE(SystemDockPin::tileHasBundleIdentifier(numberId, kId));
    EXPECT_FALSE(SystemDockPin::tileHasBundleIdentifier(QStringLiteral("junk"), kId));

    EXPECT_FALSE(SystemDockPin::isOtherTile(tile(kId, kOldUrl.toString()), kId, path));
    EXPECT_FALSE(SystemDockPin::isOtherTile(tile(std::nullopt, kAppText), kId, path));
    EXPECT_TRUE(SystemDockPin::isOtherTile(kWeb, kId, path));
    EXPECT_TRUE(SystemDockPin::isOtherTile(QStringLiteral("junk"), kId, path));
    const QVariantMap withoutData{{QStringLiteral("tile-type"), QStringLiteral("file-tile")}};
    EXPECT_TRUE(SystemDockPin::isOtherTile(withoutData, kId, path));
}

TEST(SystemDockPinTiles, PinningAddsRepointsOrLeavesTheAppsTile)
{
    const QVariantMap atOldPlace = tile(kId, kOldUrl.toString(), QStringLiteral("Brivel"));
    const QVariantMap byPathOnly = tile(std::nullopt, kAppText);
    const QVariantMap noPath{
        {QStringLiteral("tile-data"), QVariantMap{{QStringLiteral("bundle-identifier"), kId}}}};
    const QVariantMap otherAtOurPath = tile(QStringLiteral("com.example.copy"), kAppText);
    const struct
    {
        const char *name;
        QVariantList tiles;
        std::optional<QVariantList> want;
    } cases[] = {
        {"empty list gets the new tile", {}, QVariantList{ourNewTile()}},
        {"appended after others, junk kept",
         {kWeb, QStringLiteral("junk"), kMail},
         QVariantList{kWeb, QStringLiteral("junk"), kMail, ourNewTile()}},
        {"same place", {kWeb, tile(kId, kAppText)}, std::nullopt},
        {"same place, stored with a trailing slash",
         {tile(kId, kAppText + QLatin1Char('/'))},
         std::nullopt},
        {"old place re-pointed where it stands",
         {kWeb, atOldPlace, kMail},
         QVariantList{kWeb, repointed(atOldPlace), kMail}},
        {"a tile at our path without identifier is ours", {byPathOnly}, std::nullopt},
        {"our tile without a place is left alone", {noPath}, std::nullopt},
        {"our identifier wins over a tile at our path",
         {otherAtOurPath, atOldPlace},
         QVariantList{otherAtOurPath, repointed(atOldPlace)}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(SystemDockPin::pinningApp(c.tiles, kAppUrl, kId), c.want);
    }
}

TEST(SystemDockPinTiles, RepointingBuildsMissingTileData)
{
    const QVariantList tiles{kWeb, QVariantMap{{QStringLiteral("tile-data"), 3}}};
    const QVariantList changed = SystemDockPin::repointingTile(tiles, 1, kAppUrl);
    ASSERT_EQ(changed.size(), 2);
    EXPECT_EQ(changed.at(0), QVariant(kWeb));
    const QVariantMap want{{QStringLiteral("tile-data"),
                            QVariantMap{{QStringLiteral("file-data"), fileData(kAppText)}}}};
    EXPECT_EQ(changed.at(1), QVariant(want));
}

TEST(SystemDockPinTiles, RemovingDropsEveryTileOfTheApp)
{
    const QVariantList tiles{kWeb, tile(kId, kOldUrl.toString()), QStringLiteral("junk"),
                             tile(std::nullopt, kAppText + QLatin1Char('/')), kMail};
    EXPECT_EQ(SystemDockPin::removingApp(tiles, kAppUrl, kId),
              (QVariantList{kWeb, QStringLiteral("junk"), kMail}));
    EXPECT_EQ(SystemDockPin::removingApp({kWeb, kMail}, kAppUrl, kId), std::nullopt);
    EXPECT_EQ(SystemDockPin::removingApp({}, kAppUrl, kId), std::nullopt);
}

class SystemDockPinTest : public test::TestHomeTest
{
protected:
    QVariant apps() const { return m_domains.copyValue(kDockDomain, kApps); }
    void seed(const QVariant &value) { m_domains.seed(kDockDomain, kApps, value); }
    bool pin() { return SystemDockPin::pinInSystemDock(m_domains, kAppUrl, kId, m_relauncher); }
    void repoint() { SystemDockPin::repointSystemDockTile(m_domains, kAppUrl, kId, m_relauncher); }
    void remove() { SystemDockPin::removeFromSystemDock(m_domains, kAppUrl, kId, m_relauncher); }
    bool untouched() const
    {
        return m_domains.writes().isEmpty() && m_domains.synchronizeCount() == 0
               && m_relauncher.relaunchCount() == 0;
    }

    FakePreferenceDomains m_domains;
    ProgramRelauncher m_relauncher = ProgramRelauncher::dock();
};

TEST_F(SystemDockPinTest, PinsOnceIntoAnEmptyOrMissingList)
{
    for (const QVariant &start : {QVariant(), QVariant(QVariantList())}) {
        SCOPED_TRACE(start.isValid() ? "empty" : "missing");
        FakePreferenceDomains domains;
        ProgramRelauncher relauncher = ProgramRelauncher::dock();
        if (start.isValid())
            domains.seed(kDockDomain, kApps, start);
        test::LogCapture capture;

        EXPECT_TRUE(SystemDockPin::pinInSystemDock(domains, kAppUrl, kId, relauncher));
        ASSERT_EQ(domains.writes().size(), 1);
        EXPECT_EQ(domains.writes().at(0).value, QVariant(QVariantList{ourNewTile()}));
        EXPECT_EQ(domains.copyValue(kDockDomain, kApps), QVariant(QVariantList{ourNewTile()}));
        EXPECT_EQ(domains.synchronizeCount(), 1);
        EXPECT_EQ(relauncher.relaunchCount(), 1);
        EXPECT_TRUE(capture.contains(QStringLiteral("Pinned Brivel in the system's dock"),
                                     QStringLiteral("Dock")));

        domains.clearLog();
        capture.clear();
        EXPECT_FALSE(SystemDockPin::pinInSystemDock(domains, kAppUrl, kId, relauncher));
        EXPECT_TRUE(domains.writes().isEmpty());
        EXPECT_EQ(domains.synchronizeCount(), 0);
        EXPECT_EQ(relauncher.relaunchCount(), 1);
        EXPECT_FALSE(capture.contains(QStringLiteral("Pinned Brivel")));
    }
}

// A stored value that is not a list used to be replaced by a list of our one tile, losing every
// app the user had pinned. It must be left exactly as it is.
TEST_F(SystemDockPinTest, NeverOverwritesPinnedAppsThatAreNotAList)
{
    const QVariant malformed[] = {
        QStringLiteral("(garbage)"),
        QVariant(QVariantMap{{QStringLiteral("0"), kWeb}}),
        QVariant(qint64(3)),
    };
    const std::pair<const char *, std::function<void()>> operations[] = {
        {"pin", [this] { EXPECT_FALSE(pin()); }},
        {"repoint", [this] { repoint(); }},
        {"remove", [this] { remove(); }},
    };
    for (const QVariant &value : malformed) {
        for (const auto &[name, operation] : operations) {
            SCOPED_TRACE(std::string(name) + " over " + value.typeName());
            seed(value);
            test::LogCapture capture;
            operation();
            EXPECT_TRUE(untouched());
            EXPECT_EQ(apps(), value);
            EXPECT_TRUE(capture.contains(QStringLiteral("pinned apps are not a list"),
                                         QStringLiteral("Dock")));
        }
    }
}

TEST_F(SystemDockPinTest, PinKeepsEntriesItDoesNotUnderstand)
{
    const QVariantList start{QStringLiteral("junk"), kWeb, qint64(42)};
    seed(start);
    EXPECT_TRUE(pin());
    EXPECT_EQ(apps(), QVariant(start + QVariantList{ourNewTile()}));
    EXPECT_EQ(m_relauncher.relaunchCount(), 1);
}

TEST_F(SystemDockPinTest, DoesNotRestartTheDockWhenTheListDidNotTake)
{
    for (const bool syncFails : {true, false}) {
        SCOPED_TRACE(syncFails ? "synchronize fails" : "read-back differs");
        FakePreferenceDomains domains;
        ProgramRelauncher relauncher = ProgramRelauncher::dock();
        domains.setSynchronizeFails(syncFails);
        if (!syncFails)
            domains.setReadBack(kDockDomain, kApps, QVariant(QVariantList{kWeb}));
        test::LogCapture capture;
        EXPECT_FALSE(SystemDockPin::pinInSystemDock(domains, kAppUrl, kId, relauncher));
        EXPECT_EQ(relauncher.relaunchCount(), 0);
        EXPECT_FALSE(capture.contains(QStringLiteral("Pinned Brivel")));
        EXPECT_TRUE(
            capture.contains(QStringLiteral("did not take the change"), QStringLiteral("Dock")));
    }
}

TEST_F(SystemDockPinTest, RepointsOnlyATileThatCarriesTheIdentifier)
{
    const QVariantList withoutOurIdentifier{kWeb, tile(std::nullopt, kOldUrl.toString())};
    seed(withoutOurIdentifier);
    repoint();
    EXPECT_TRUE(untouched());

    const QVariantMap ours = tile(kId, kOldUrl.toString(), QStringLiteral("Brivel"));
    seed(QVariantList{kWeb, ours, kMail});
    test::LogCapture capture;
    repoint();
    EXPECT_EQ(apps(), QVariant(QVariantList{kWeb, repointed(ours), kMail}));
    EXPECT_EQ(m_relauncher.relaunchCount(), 1);
    EXPECT_TRUE(capture.contains(QStringLiteral("Pointed Brivel's Dock tile at its new place"),
                                 QStringLiteral("Dock")));

    m_domains.clearLog();
    repoint(); // already pointing here
    EXPECT_TRUE(m_domains.writes().isEmpty());
    EXPECT_EQ(m_relauncher.relaunchCount(), 1);
}

TEST_F(SystemDockPinTest, RemovesTheAppsTilesAndOnlyThem)
{
    seed(QVariantList{kWeb, tile(kId, kAppText), kMail});
    remove();
    EXPECT_EQ(apps(), QVariant(QVariantList{kWeb, kMail}));
    EXPECT_EQ(m_relauncher.relaunchCount(), 1);

    m_domains.clearLog();
    remove();
    EXPECT_TRUE(m_domains.writes().isEmpty());
    EXPECT_EQ(m_relauncher.relaunchCount(), 1);
}

} // namespace
} // namespace brivel
