// SPDX-License-Identifier: MIT
#include "dock/takeover/SystemDockController.h"
#include "app/DockDomain.h"
#include "dock/takeover/SystemDockPreferenceObserver.h"
#include "dock/takeover/SystemDockPreferences.h"
#include "dock/model/DockOrientation.h"
#include "dock/model/DockPin.h"
#include "platform/preferences/FakePreferenceDomains.h"
#include "support/TestHome.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>

#include <gtest/gtest.h>

#include <memory>
#include <ostream>

namespace brivel {

void PrintTo(const DockPin &pin, std::ostream *os)
{
    *os << '{' << toString(pin.kind).toStdString() << ' ' << pin.path.toStdString()
        << " bundle=" << pin.bundleIdentifier.value_or(QStringLiteral("-")).toStdString()
        << " label=" << pin.label.toStdString() << ' ' << toString(pin.folderDisplay).toStdString()
        << '}';
}

namespace {

using test::kDockDomain;

// What SystemDockPreferences reads for `key`, as text: "nil" for no value.
QString readAs(const SystemDockPreferences &preferences, const QString &key)
{
    const auto boolText = [](std::optional<bool> value) {
        return value ? QString::fromLatin1(*value ? "true" : "false") : QStringLiteral("nil");
    };
    const auto numberText = [](std::optional<double> value) {
        return value ? QString::number(*value, 'g', QLocale::FloatingPointShortest)
                     : QStringLiteral("nil");
    };
    if (key == QLatin1String("autohide"))
        return boolText(preferences.autohide());
    if (key == QLatin1String("magnification"))
        return boolText(preferences.magnification());
    if (key == QLatin1String("autohide-delay"))
        return numberText(preferences.autohideDelay());
    if (key == QLatin1String("tilesize"))
        return numberText(preferences.tileSize());
    if (key == QLatin1String("largesize"))
        return numberText(preferences.largeSize());
    return toString(preferences.orientation());
}

TEST(SystemDockPreferences, ReadsTheDockDomainAsTheDockWould)
{
    FakePreferenceDomains domains;
    domains.seed(kDockDomain, QStringLiteral("autohide"), QStringLiteral("yes"));
    domains.seed(kDockDomain, QStringLiteral("autohide-delay"), QStringLiteral("0.5"));
    domains.seed(kDockDomain, QStringLiteral("tilesize"), QStringLiteral("48"));
    domains.seed(kDockDomain, QStringLiteral("orientation"), QStringLiteral("top"));
    const SystemDockPreferences preferences(domains);
    EXPECT_EQ(preferences.autohide(), true);
    EXPECT_EQ(preferences.autohideDelay(), 0.5);
    EXPECT_EQ(preferences.tileSize(), std::nullopt);
    EXPECT_EQ(preferences.orientation(), DockOrientation::Bottom);

    struct Case
    {
        const char *key;
        QVariant stored;
        const char *read;
    };
    const Case cases[] = {
        {"autohide", QStringLiteral("0"), "false"},
        {"autohide", QStringLiteral("  -007"), "true"},
        {"autohide", QStringLiteral("no"), "false"},
        {"autohide", QStringLiteral(""), "false"},
        {"autohide", QDateTime::fromSecsSinceEpoch(0), "nil"},
        {"autohide", QVariant(qint64(1)), "true"},
        {"autohide", QVariant(), "nil"},
        {"magnification", QStringLiteral("Tak"), "true"},
        {"magnification", QVariant(0.0), "false"},
        {"autohide-delay", QStringLiteral(" 0.5"), "nil"},
        {"autohide-delay", QStringLiteral("0.5 "), "nil"},
        {"autohide-delay", QStringLiteral("1e3"), "1000"},
        {"autohide-delay", QStringLiteral(""), "nil"},
        {"autohide-delay", QVariant(0.0), "0"},
        {"autohide-delay", QVariant(qint64(2)), "2"},
        {"autohide-delay", QVariantList{0.5}, "nil"},
        {"tilesize", QVariant(qint64(48)), "48"},
        {"largesize", QVariant(72.5), "72.5"},
        {"largesize", QStringLiteral("72"), "nil"},
        {"orientation", QStringLiteral("left"), "left"},
        {"orientation", QStringLiteral("right"), "right"},
        {"orientation", QStringLiteral("Left"), "bottom"},
        {"orientation", QVariant(qint64(1)), "bottom"},
        {"orientation", QVariant(), "bottom"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.key) + " = " + c.stored.toString().toStdString());
        FakePreferenceDomains one;
        one.seed(kDockDomain, QString::fromLatin1(c.key), c.stored);
        EXPECT_EQ(readAs(SystemDockPreferences(one), QString::fromLatin1(c.key)),
                  QString::fromLatin1(c.read));
    }
}

TEST(SystemDockPreferences, AWriteCountsOnlyWhenItSynchronisesAndReadsBack)
{
    FakePreferenceDomains domains;
    SystemDockPreferences preferences(domains);
    domains.seed(kDockDomain, QStringLiteral("autohide"), QStringLiteral("yes"));

    EXPECT_TRUE(preferences.setAutohide(std::nullopt));
    EXPECT_FALSE(domains.copyValue(kDockDomain, QStringLiteral("autohide")).isValid());
    EXPECT_TRUE(preferences.setAutohide(false));
    EXPECT_EQ(domains.copyValue(kDockDomain, QStringLiteral("autohide")), QVariant(false));
    EXPECT_EQ(domains.synchronizeCount(), 2);

    domains.setReadBackWhenStored(kDockDomain, QStringLiteral("autohide-delay"), 1000.0, 999.9999);
    EXPECT_FALSE(preferences.setAutohideDelay(1000.0));
    EXPECT_TRUE(preferences.setAutohideDelay(0.0));

    domains.setSynchronizeFails(true);
    EXPECT_FALSE(preferences.setAutohide(true));
    EXPECT_FALSE(preferences.setAutohideDelay(std::nullopt));
}

TEST(SystemDockPreferences, PersistentAppsHoldsOnlyTheListsThatArePresent)
{
    FakePreferenceDomains domains;
    const SystemDockPreferences preferences(domains);
    EXPECT_TRUE(preferences.persistentApps().isEmpty());

    const QVariantList apps{
        QVariantMap{{QStringLiteral("tile-type"), QStringLiteral("file-tile")}}};
    domains.seed(kDockDomain, QStringLiteral("persistent-apps"), apps);
    const QVariantMap read = preferences.persistentApps();
    EXPECT_EQ(read.keys(), QStringList{QStringLiteral("persistent-apps")});
    EXPECT_EQ(read.value(QStringLiteral("persistent-apps")), QVariant(apps));
}

TEST(SystemDockPreferenceObserver, EveryWatchedChangeQueuesOneCallUntilTheObserverIsGone)
{
    FakePreferenceDomains domains;
    int calls = 0;
    auto observer = std::make_unique<SystemDockPreferenceObserver>(domains, [&calls] { ++calls; });

    domains.setValue(kDockDomain, QStringLiteral("orientation"), QStringLiteral("left"));
    domains.setValue(kDockDomain, QStringLiteral("tilesize"), 40.0);
    domains.setValue(kDockDomain, QStringLiteral("autohide"), true);
    // Neither another key nor another domain is watched.
    domains.setValue(kDockDomain, QStringLiteral("largesize"), 90.0);
    domains.setValue(QStringLiteral("com.apple.finder"), QStringLiteral("autohide"), true);
    EXPECT_EQ(calls, 0); // queued, never from inside the write
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 3);

    domains.setValue(kDockDomain, QStringLiteral("tilesize"), 50.0);
    observer.reset();
    QCoreApplication::processEvents();
    domains.setValue(kDockDomain, QStringLiteral("tilesize"), 60.0);
    QCoreApplication::processEvents();
    EXPECT_EQ(calls, 3);
}

// One tile of "persistent-apps" / "persistent-others" as the Dock stores it.
QVariantMap tile(const char *type, const QVariant &address, const QVariant &urlType = qint64(15),
                 QVariantMap tileData = {})
{
    QVariantMap fileData{{QStringLiteral("_CFURLString"), address}};
    if (urlType.isValid())
        fileData.insert(QStringLiteral("_CFURLStringType"), urlType);
    tileData.insert(QStringLiteral("file-data"), fileData);
    return {{QStringLiteral("tile-type"), QString::fromLatin1(type)},
            {QStringLiteral("tile-data"), tileData}};
}

QVariantMap label(const char *text)
{
    return {{QStringLiteral("file-label"), QString::fromLatin1(text)}};
}

DockPin pin(DockPinKind kind, const char *path, const char *label,
            std::optional<QString> bundle = {},
            DockFolderDisplay display = DockFolderDisplay::Stack)
{
    return {kind, QString::fromLatin1(path), bundle, QString::fromLatin1(label), display};
}

struct PinnedCase
{
    const char *name;
    QVariant apps;
    QVariant others;
    QList<DockPin> moreApps; // after Finder
    QList<DockPin> folders;
};

// Names the case in test listings (otherwise gtest prints its bytes, addresses included).
void PrintTo(const PinnedCase &c, std::ostream *os)
{
    *os << c.name;
}

class ReadPinnedItems : public ::testing::TestWithParam<PinnedCase>
{};

TEST_P(ReadPinnedItems, TurnsTheDocksTilesIntoPins)
{
    const PinnedCase &c = GetParam();
    QVariantMap persistent;
    if (c.apps.isValid())
        persistent.insert(QStringLiteral("persistent-apps"), c.apps);
    if (c.others.isValid())
        persistent.insert(QStringLiteral("persistent-others"), c.others);

    DockPinList want;
    want.apps = {pin(DockPinKind::App, "/System/Library/CoreServices/Finder.app", "Finder",
                     QStringLiteral("com.apple.finder"))};
    want.apps += c.moreApps;
    want.folders = c.folders;
    const DockPinList got = SystemDockController::readPinnedItems(persistent);
    EXPECT_EQ(got.apps, want.apps);
    EXPECT_EQ(got.folders, want.folders);
}

const QVariantMap kSafari = tile(
    "file-tile", QStringLiteral("file:///Applications/Safari.app/"), qint64(15),
    {{QStringLiteral("file-label"), QStringLiteral("Safari")},
     {QStringLiteral("bundle-identifier"), QStringLiteral("com.apple.Safari")}});

INSTANTIATE_TEST_SUITE_P(
    Tiles, ReadPinnedItems,
    ::testing::Values(
        PinnedCase{"empty_domain", {}, {}, {}, {}},
        PinnedCase{"lists_of_another_type", QStringLiteral("apps"), qint64(3), {}, {}},
        PinnedCase{"app_by_file_url",
                   QVariantList{kSafari},
                   {},
                   {pin(DockPinKind::App, "/Applications/Safari.app", "Safari",
                        QStringLiteral("com.apple.Safari"))},
                   {}},
        PinnedCase{
            "repeats_after_standardising_and_finder_are_skipped",
            QVariantList{
                kSafari,
                tile("file-tile", QStringLiteral("/Applications/./Safari.app/"), qint64(0)),
                tile("file-tile", QStringLiteral("file:///Applications//Safari.app")),
                tile("file-tile", QStringLiteral("file:///Applications/Old/Finder.app/"),
                     qint64(15),
                     {{QStringLiteral("bundle-identifier"), QStringLiteral("com.apple.finder")}})},
            QVariantList{tile("directory-tile", QStringLiteral("file:///Applications/Safari.app"))},
            {pin(DockPinKind::App, "/Applications/Safari.app", "Safari",
                 QStringLiteral("com.apple.Safari"))},
            {}},
        PinnedCase{
            "unreadable_tiles_are_skipped",
            QVariantList{tile("file-tile", QStringLiteral("Applications/Mail.app"), qint64(0)),
                         tile("file-tile", QStringLiteral("https://example.com/Mail.app")),
                         tile("file-tile", QStringLiteral("/Applications/Mail.app"), {}),
                         tile("file-tile", qint64(7)),
                         tile("spacer-tile", QStringLiteral("file:///Applications/Mail.app")),
                         QVariantMap{{QStringLiteral("tile-type"), QStringLiteral("file-tile")}},
                         QStringLiteral("not a tile")},
            QVariantList{tile("file-tile", QStringLiteral("file:///Users/me/Downloads/"))},
            {},
            {}},
        PinnedCase{
            "labels_fall_back_to_the_file_name",
            QVariantList{
                tile("file-tile", QStringLiteral("file:///Applications/Safari.app"), qint64(15),
                     label("")),
                tile("file-tile", QStringLiteral("file:///Applications/Google%20Chrome.app/")),
                tile("file-tile", QStringLiteral("/opt/tools/../bin/run.v2.sh"), qint64(0))},
            {},
            {pin(DockPinKind::App, "/Applications/Safari.app", "Safari"),
             pin(DockPinKind::App, "/Applications/Google Chrome.app", "Google Chrome"),
             pin(DockPinKind::App, "/opt/bin/run.v2.sh", "run.v2")},
            {}},
        PinnedCase{
            "folders_open_in_finder_only_with_displayas_1",
            {},
            QVariantList{tile("directory-tile", QStringLiteral("file:///Users/me/Downloads/"),
                              qint64(15), {{QStringLiteral("displayas"), qint64(1)}}),
                         tile("directory-tile", QStringLiteral("/Users/me/Documents"), qint64(0),
                              {{QStringLiteral("displayas"), qint64(0)}}),
                         tile("directory-tile", QStringLiteral("file:///Users/me/Projects/"),
                              qint64(15), {{QStringLiteral("displayas"), QStringLiteral("1")}}),
                         tile("directory-tile", QStringLiteral("file:///Users/me/Downloads"))},
            {},
            {pin(DockPinKind::Folder, "/Users/me/Downloads", "Downloads", {},
                 DockFolderDisplay::FileManager),
             pin(DockPinKind::Folder, "/Users/me/Documents", "Documents"),
             pin(DockPinKind::Folder, "/Users/me/Projects", "Projects")}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(DockPin, StandardisesPathsAsTheImportAndTheDropsExpect)
{
    const struct
    {
        QString in, out;
    } cases[] = {
        {QStringLiteral("/Applications/Notes.app/"), QStringLiteral("/Applications/Notes.app")},
        {QStringLiteral("/a//b/./c/../d"), QStringLiteral("/a/b/d")},
        {QStringLiteral("~/Apps/"), QDir::homePath() + QStringLiteral("/Apps")},
        {QStringLiteral("~"), QDir::homePath()},
        {QStringLiteral("~other/x"), QStringLiteral("~other/x")},
        {QStringLiteral("/"), QStringLiteral("/")},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DockPin::standardizedPath(c.in), c.out) << c.in.toStdString();

    const DockPin notes = DockPin::fromUrl(DockPinKind::App,
                                           QUrl(QStringLiteral("file:///Applications/Notes.app/")),
                                           QStringLiteral("com.apple.Notes"));
    EXPECT_EQ(notes, pin(DockPinKind::App, "/Applications/Notes.app", "Notes",
                         QStringLiteral("com.apple.Notes")));
    const DockPin folder = DockPin::fromUrl(DockPinKind::Folder,
                                            QUrl(QStringLiteral("file:///Users/me/My.app/")));
    EXPECT_EQ(folder, pin(DockPinKind::Folder, "/Users/me/My.app", "My.app"));
}

TEST(DockPin, JsonRoundTripsAndRejectsAnyBrokenPin)
{
    const DockPinList pins{{pin(DockPinKind::App, "/Applications/Safari.app", "Safari",
                                QStringLiteral("com.apple.Safari"))},
                           {pin(DockPinKind::Folder, "/Users/me/Downloads", "Downloads", {},
                                DockFolderDisplay::FileManager)}};
    const QJsonObject json = pins.toJson();
    EXPECT_EQ(
        QJsonDocument(json).toJson(QJsonDocument::Compact),
        QByteArray(R"({"apps":[{"bundleIdentifier":"com.apple.Safari","folderDisplay":"stack",)"
                   R"("kind":"app","label":"Safari","path":"/Applications/Safari.app"}],)"
                   R"("folders":[{"folderDisplay":"finder","kind":"folder","label":"Downloads",)"
                   R"("path":"/Users/me/Downloads"}]})"));
    EXPECT_EQ(DockPinList::fromJson(json), pins);

    const auto parse = [](const char *text) {
        return DockPinList::fromJson(QJsonDocument::fromJson(QByteArray(text)).object());
    };
    const auto decoded = parse(R"({"apps":[{"kind":"app","folderDisplay":"stack","label":"A",)"
                               R"("path":"/A","bundleIdentifier":null,"extra":1}],"folders":[]})");
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->apps.value(0).bundleIdentifier, std::nullopt);

    const char *broken[] = {
        R"({"apps":[]})",
        R"({"apps":{},"folders":[]})",
        R"({"apps":[{"kind":"app","label":"A","path":"/A"}],"folders":[]})",
        R"({"apps":[{"kind":"file","folderDisplay":"stack","label":"A","path":"/A"}],)"
        R"("folders":[]})",
        R"({"apps":[{"kind":"app","folderDisplay":"Stack","label":"A","path":"/A"}],"folders":[]})",
        R"({"apps":[{"kind":"app","folderDisplay":"stack","label":7,"path":"/A"}],"folders":[]})",
        R"({"apps":[{"kind":"app","folderDisplay":"stack","label":"A","path":"/A",)"
        R"("bundleIdentifier":5}],"folders":[]})",
        R"({"apps":[],"folders":[3]})",
    };
    for (const char *text : broken) {
        QString why;
        EXPECT_EQ(DockPinList::fromJson(QJsonDocument::fromJson(QByteArray(text)).object(), &why),
                  std::nullopt)
            << text;
        EXPECT_FALSE(why.isEmpty()) << text;
    }
}

TEST(DockOrientation, OnlyTheExactRawStringsNameACase)
{
    EXPECT_EQ(dockOrientationFromString(QStringLiteral("left")), DockOrientation::Left);
    EXPECT_EQ(dockOrientationFromString(QStringLiteral("bottom")), DockOrientation::Bottom);
    EXPECT_EQ(dockOrientationFromString(QStringLiteral("Right")), std::nullopt);
    EXPECT_EQ(dockOrientationFromString(QStringLiteral("right ")), std::nullopt);
}

} // namespace
} // namespace brivel
