// SPDX-License-Identifier: MIT
#include "BenchHomes.h"

#include "app/WishMadeHome.h"
#include "art/pipeline/ArtCache.h"
#include "look/history/ThemeHistoryStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFile>
#include <QProcess>
#include <QUrl>

namespace brivel {
namespace {

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}

} // namespace

PeerHome::PeerHome(const QString &wallpaper)
    : m_base(m_dir.path())
    , m_environment(QProcessEnvironment::systemEnvironment())
{
    pointAtHome(m_environment, m_base, false);
    const QString config = m_base + QStringLiteral("/home/.config");

    QDir().mkpath(desktopFolder());
    for (int i = 1; i <= 12; ++i)
        writeFile(desktopFolder() + QStringLiteral("/note %1.txt").arg(i),
                  "A few lines of a note on the desktop.\n");
    writeFile(config + QStringLiteral("/user-dirs.dirs"), "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n");

    // Plank: the launchers in its folder, zoom on. Settings from a key file of this home, with
    // the schemas a GTK dock reads compiled here.
    const QStringList launchers = writeLaunchers(
        m_base + QStringLiteral("/home/.local/share/applications"));
    const QString items = config + QStringLiteral("/plank/dock1/launchers");
    QDir().mkpath(items);
    for (const QString &launcher : launchers)
        writeFile(items + QLatin1Char('/') + QFileInfo(launcher).completeBaseName()
                      + QStringLiteral(".dockitem"),
                  QStringLiteral("[PlankDockItemPreferences]\nLauncher=file://%1\n")
                      .arg(launcher)
                      .toUtf8());
    QDir().mkpath(config + QStringLiteral("/glib-2.0/settings"));
    writeFile(config + QStringLiteral("/glib-2.0/settings/keyfile"),
              "[net/launchpad/plank/docks/dock1]\nzoom-enabled=true\n");
    const QString schemas = m_base + QStringLiteral("/schemas");
    QDir().mkpath(schemas);
    const QDir systemSchemas(QStringLiteral("/usr/share/glib-2.0/schemas"));
    for (const QString &file : systemSchemas.entryList({QStringLiteral("net.launchpad.plank.*.xml"),
                                                        QStringLiteral("org.gtk.*.xml"),
                                                        QStringLiteral("org.gnome.desktop.*.xml")},
                                                       QDir::Files))
        QFile::copy(systemSchemas.filePath(file), schemas + QLatin1Char('/') + file);
    QProcess::execute(QStringLiteral("glib-compile-schemas"), {schemas});
    m_environment.insert(QStringLiteral("GSETTINGS_BACKEND"), QStringLiteral("keyfile"));
    m_environment.insert(QStringLiteral("GSETTINGS_SCHEMA_DIR"), schemas);

    // PCManFM-Qt's desktop: the painting, filling the screen as Brivel shows it. Outside LXQt
    // no platform theme names the icon theme: PCManFM-Qt then takes its fallback theme, and
    // without one it draws no icons at all.
    const QString ownWallpaper = m_base + QStringLiteral("/home/wallpaper.jpg");
    QFile::copy(wallpaper, ownWallpaper);
    QDir().mkpath(config + QStringLiteral("/pcmanfm-qt/default"));
    writeFile(config + QStringLiteral("/pcmanfm-qt/default/settings.conf"),
              QStringLiteral("[System]\nIconThemeName=Adwaita\nFallbackIconThemeName=Adwaita\n\n["
                             "Desktop]\nWallpaperMode=zoom\nWallpaper=%1\n")
                  .arg(ownWallpaper)
                  .toUtf8());
}

BenchHomes::BenchHomes() = default;
BenchHomes::BenchHomes(BenchHomes &&) noexcept = default;
BenchHomes::~BenchHomes() = default;

BenchHomes BenchHomes::withDesktopFiles(int files)
{
    BenchHomes homes;
    // Made first: it points this process at its home. The world is made before the Desktop
    // fills, so that the wish's own work stays small.
    homes.brivel = std::make_unique<WishMadeHome>();
    if (!homes.brivel->failure().isEmpty())
        qFatal("The bench's world could not be made by a wish: %s",
               qPrintable(homes.brivel->failure()));
    homes.brivelDesktop = homes.brivel->desktopFolder();
    homes.brivelLog = homes.brivel->base() + QStringLiteral("/brivel.log");
    fillDesktop(homes.brivelDesktop, files);
    const QString artID = ThemeHistoryStore()
                              .load(ThemeRecipe::defaultRecipe())
                              .currentEntry()
                              .artID.value_or(QString());
    const QString wallpaper = ArtCache::defaultRoot() + QLatin1Char('/') + artID
                              + QStringLiteral("/wallpaper.jpg");
    homes.peers = std::make_unique<PeerHome>(wallpaper);
    fillDesktop(homes.peers->desktopFolder(), files);
    return homes;
}

} // namespace brivel
