// SPDX-License-Identifier: MIT
#include "worlds/PreviewApps.h"

#include "dock/model/DockPin.h"
#include "dock/model/DockPinStore.h"
#include "platform/workspace/Workspace.h"

#include "support/TestFiles.h"
#include "support/TestHome.h"

#include <QFile>
#include <QHash>

#include <gtest/gtest.h>

namespace brivel {
namespace {

PreviewApp previewApp(const char *name)
{
    return {QStringLiteral("/apps/%1.desktop").arg(QLatin1String(name)), QLatin1String(name)};
}

QStringList appNames(const QList<PreviewApp> &apps)
{
    QStringList names;
    for (const PreviewApp &app : apps)
        names.append(app.name);
    return names;
}

struct ChoiceCase
{
    const char *name;
    QList<PreviewApp> pinned, common;
    QStringList dock, running, desktop;
};

TEST(PreviewAppsTest, TheDockShowsTheUsersPinsElseTheCommonAppsAndTheDesktopFillsUp)
{
    const PreviewApp files = previewApp("Files"), web = previewApp("Web"),
                     mail = previewApp("Mail"), text = previewApp("Text"),
                     music = previewApp("Music");
    QList<PreviewApp> many;
    for (int i = 0; i < 12; ++i)
        many.append({QStringLiteral("/apps/%1.desktop").arg(i), QString::number(i)});
    const ChoiceCase cases[] = {
        {"pins_then_common_on_the_desktop",
         {files, web},
         {web, mail, text},
         {"Files", "Web"},
         {"Files", "Web", "Mail"},
         {"Files", "Web", "Mail", "Text"}},
        {"no_pins_the_common_apps",
         {},
         {files, web, mail, text, music},
         {"Files", "Web", "Mail", "Text", "Music"},
         {"Files", "Web", "Mail", "Text"},
         {"Files", "Web", "Mail", "Text", "Music"}},
        {"at_most_ten_pinned_six_on_the_desktop",
         many,
         {mail},
         {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"},
         {"0", "1", "2", "3", "Mail"},
         {"0", "1", "2", "3", "4", "5"}},
        {"nothing_installed", {}, {}, {}, {}, {}},
    };
    for (const ChoiceCase &c : cases) {
        SCOPED_TRACE(c.name);
        const PreviewApps apps = PreviewApps::choose(c.pinned, c.common);
        EXPECT_EQ(appNames(apps.dock), c.dock);
        EXPECT_EQ(appNames(apps.running), c.running);
        EXPECT_EQ(appNames(apps.desktop), c.desktop);
    }
}

class PreviewAppsMachineTest : public test::TestHomeTest
{
protected:
    QString entry(const char *id, const char *name)
    {
        const QString path = m_home.root() + QStringLiteral("/entries/%1.desktop").arg(id);
        test::writeFile(path, "[Desktop Entry]\nType=Application\nName=" + QByteArray(name)
                                  + "\nExec=true\n");
        return path;
    }

    static DockPin appPin(const QString &path, const QString &label)
    {
        return {DockPinKind::App, path, std::nullopt, label, DockFolderDisplay::Stack};
    }
};

TEST_F(PreviewAppsMachineTest, PinsShowByTheirEntriesNamesAndGoneAppsAreLeftOut)
{
    const QString web = entry("web", "Web Browser");
    const QString notes = entry("notes", "Notes");
    DockPinList pins;
    pins.apps = {
        appPin(Workspace::fileManagerBundlePath(), QStringLiteral("Finder")),
        appPin(web, QStringLiteral("old label")),
        appPin(m_home.root() + QStringLiteral("/entries/gone.desktop"), QStringLiteral("Gone")),
        appPin(notes, QStringLiteral("Notes"))};
    pins.folders = {{DockPinKind::Folder, m_home.root(), std::nullopt, QStringLiteral("Home"),
                     DockFolderDisplay::Stack}};
    const QList<PreviewApp> expected{{Workspace::fileManagerBundlePath(), QStringLiteral("Files")},
                                     {web, QStringLiteral("Web Browser")},
                                     {notes, QStringLiteral("Notes")}};
    EXPECT_EQ(PreviewApps::pinnedApps(pins), expected);

    // Read from the Dock's own file, which is only read.
    const QString file = m_home.dataHome() + QStringLiteral("/Brivel/dock.json");
    ASSERT_TRUE(DockPinStore(file).save(pins));
    EXPECT_EQ(PreviewApps::read(file).dock, expected);
}

TEST_F(PreviewAppsMachineTest, ADamagedPinFileCountsAsNoPinsAndStaysAsItWas)
{
    const QString file = m_home.dataHome() + QStringLiteral("/Brivel/dock.json");
    test::writeFile(file, "{\"version\": 1, \"pins\": ");
    EXPECT_EQ(PreviewApps::read(file).dock, PreviewApps::commonApps());
    QFile kept(file);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("{\"version\": 1, \"pins\": "));
    EXPECT_FALSE(QFile::exists(m_home.dataHome() + QStringLiteral("/Brivel/dock.corrupt.json")));
    EXPECT_EQ(PreviewApps::read(m_home.root() + QStringLiteral("/none.json")).dock,
              PreviewApps::commonApps());
}

TEST(PreviewAppsCommonTest, TheCommonAppsAreTheDefaultsForCommonKindsInOrderEachOnce)
{
    // One viewer opens folders and text, a browser the web; nothing is set for mail or pictures.
    const auto app = [](const char *id, const char *name) {
        DesktopEntry entry;
        entry.path = QStringLiteral("/usr/share/applications/%1.desktop").arg(QLatin1String(id));
        entry.id = QLatin1String(id);
        entry.name = QLatin1String(name);
        return entry;
    };
    const QHash<QString, DesktopEntry> defaults{
        {QStringLiteral("text/plain"), app("viewer", "Viewer")},
        {QStringLiteral("x-scheme-handler/https"), app("browser", "Browser")},
        {QStringLiteral("inode/directory"), app("viewer", "Viewer")},
        {QStringLiteral("application/pdf"), app("reader", "Reader")}};
    QStringList asked;
    const QList<PreviewApp> common = PreviewApps::commonApps(
        [&](const QString &type) -> std::optional<DesktopEntry> {
            asked.append(type);
            if (const auto it = defaults.constFind(type); it != defaults.cend())
                return *it;
            return std::nullopt;
        });
    EXPECT_EQ(appNames(common), QStringList({QStringLiteral("Viewer"), QStringLiteral("Browser"),
                                             QStringLiteral("Reader")}));
    EXPECT_EQ(common[0].path, QStringLiteral("/usr/share/applications/viewer.desktop"));
    EXPECT_EQ(asked.first(), QStringLiteral("inode/directory"));
    EXPECT_TRUE(PreviewApps::commonApps([](const QString &) { return std::nullopt; }).isEmpty());
}

} // namespace
} // namespace brivel
