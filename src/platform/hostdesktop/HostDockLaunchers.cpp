// SPDX-License-Identifier: MIT
#include "platform/hostdesktop/HostDockLaunchers.h"

#include "platform/files/AtomicFileWrite.h"
#include "platform/files/RegularFile.h"
#include "platform/hostdesktop/HostTakeover.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>

namespace brivel {
namespace {

const QString kPlankItemSuffix = QStringLiteral(".dockitem");
const QString kLauncherEntrySuffix = QStringLiteral(".desktop");
const QString kPlankLauncherKey = QStringLiteral("Launcher=");
// Plank's item files are a few lines; anything larger is not one of them.
constexpr qint64 kMaximumPlankItemBytes = 64 * 1024;

HostSettingAddress favouritesKey()
{
    return HostSettingAddress{HostBackend::GSettings, QStringLiteral("org.gnome.shell"), QString(),
                              QStringLiteral("favorite-apps")};
}

QString launcherCleanPath(const QString &path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

// One of Plank's item files and the desktop entry its launcher names, when it names one by path
// or file URL (a docklet names none).
struct PlankItem
{
    QString file;
    QByteArray bytes;
    std::optional<QString> entryPath;

    bool hasId(const QString &id) const
    {
        return entryPath && QFileInfo(*entryPath).fileName() == id + kLauncherEntrySuffix;
    }
    bool isAt(const QString &path) const
    {
        return entryPath && launcherCleanPath(*entryPath) == path;
    }
};

std::optional<QString> plankLauncherPath(const QByteArray &bytes)
{
    for (const QByteArray &line : bytes.split('\n')) {
        const QString text = QString::fromUtf8(line).trimmed();
        if (!text.startsWith(kPlankLauncherKey))
            continue;
        const QString location = text.mid(kPlankLauncherKey.size()).trimmed();
        if (location.startsWith(QLatin1Char('/')))
            return location;
        const QUrl url(location);
        if (url.isLocalFile() && !url.toLocalFile().isEmpty())
            return url.toLocalFile();
        return std::nullopt;
    }
    return std::nullopt;
}

// The folder's item files by name, as Plank lists those its own order does not name.
QList<PlankItem> plankItems(const QDir &folder)
{
    static const QRegularExpression safeName(QStringLiteral("^(?!\\.\\.?$)[A-Za-z0-9_.-]+$"));
    QList<PlankItem> items;
    for (const QString &file :
         folder.entryList({QLatin1Char('*') + kPlankItemSuffix}, QDir::Files, QDir::Name)) {
        if (!safeName.match(file).hasMatch())
            continue;
        const RegularFileRead read = readRegularFile(folder.filePath(file), kMaximumPlankItemBytes);
        if (read.isRead())
            items.append(PlankItem{file, read.bytes, plankLauncherPath(read.bytes)});
    }
    return items;
}

QByteArray plankLauncherLine(const QString &entryPath)
{
    return (kPlankLauncherKey + QUrl::fromLocalFile(entryPath).toString(QUrl::FullyEncoded))
        .toUtf8();
}

// Written whole under a hidden name Plank does not take for an item and then renamed into
// place, so Plank never reads half an item. A new item never replaces a file that appeared
// meanwhile.
bool writePlankItem(const QString &path, const QByteArray &bytes, bool replaceExisting)
{
    AtomicFileWriteOptions options;
    options.replaceExisting = replaceExisting;
    return writeFileWhole(path, bytes, nullptr, options);
}

// The item with its launcher line pointing at `entryPath`; every other line stays.
QByteArray repointedPlankItem(const QByteArray &bytes, const QString &entryPath)
{
    QList<QByteArray> lines = bytes.split('\n');
    for (QByteArray &line : lines) {
        if (QString::fromUtf8(line).trimmed().startsWith(kPlankLauncherKey)) {
            line = plankLauncherLine(entryPath);
            break;
        }
    }
    return lines.join('\n');
}

// A file name for a new item that no other item has: "<id>.dockitem", else "<id>-2.dockitem"…
QString freePlankItemName(const QDir &folder, const QString &id)
{
    QString name = id + kPlankItemSuffix;
    for (int n = 2; QFileInfo::exists(folder.filePath(name)); ++n)
        name = QStringLiteral("%1-%2%3").arg(id).arg(n).arg(kPlankItemSuffix);
    return name;
}

} // namespace

HostDockLaunchers::HostDockLaunchers(HostSettings &settings, const HostDesktopSession &session)
    : m_settings(settings)
{
    if (session.runs(QStringLiteral("net.launchpad.plank"), QStringLiteral("plank"))) {
        if (const std::optional<QString> dock = HostDesktop::plankFirstDock(settings)) {
            m_kind = Kind::PlankItems;
            m_plankDock = *dock;
            return;
        }
    }
    if (session.runs(QStringLiteral("org.gnome.Shell"), QStringLiteral("gnome-shell"))
        && settings.readStringList(favouritesKey()))
        m_kind = Kind::GnomeFavourites;
}

QString HostDockLaunchers::name() const
{
    switch (m_kind) {
    case Kind::PlankItems:
        return QStringLiteral("Plank's dock items");
    case Kind::GnomeFavourites:
        return QStringLiteral("GNOME's favourite apps");
    case Kind::None:
        break;
    }
    return {};
}

HostDockLaunchers::Change HostDockLaunchers::pin(const HostLauncher &app)
{
    switch (m_kind) {
    case Kind::PlankItems:
        return pinPlank(app, true);
    case Kind::GnomeFavourites:
        return pinGnome(app);
    case Kind::None:
        break;
    }
    return Change::Unchanged;
}

HostDockLaunchers::Change HostDockLaunchers::repoint(const HostLauncher &app)
{
    // GNOME's favourites name an app by its id alone, which stays when its entry moves.
    return m_kind == Kind::PlankItems ? pinPlank(app, false) : Change::Unchanged;
}

HostDockLaunchers::Change HostDockLaunchers::remove(const HostLauncher &app)
{
    const QString path = launcherCleanPath(app.entryPath);
    bool removed = false;
    bool failed = false;
    const QDir plank(QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
                     + QStringLiteral("/plank"));
    for (const QString &dock : plank.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QDir folder(plank.filePath(dock) + QStringLiteral("/launchers"));
        for (const PlankItem &item : plankItems(folder)) {
            if (!item.hasId(app.id) && !item.isAt(path))
                continue;
            // Plank sees the file go and takes the launcher off its dock.
            if (QFile::remove(folder.filePath(item.file)))
                removed = true;
            else
                failed = true;
        }
    }

    if (const std::optional<QStringList> favourites = m_settings.readStringList(favouritesKey())) {
        QStringList kept = *favourites;
        kept.removeAll(app.id + kLauncherEntrySuffix);
        if (kept.size() != favourites->size()) {
            if (m_settings.write(favouritesKey(), hostStringListText(kept)))
                removed = true;
            else
                failed = true;
        }
    }
    if (failed)
        return Change::Failed;
    return removed ? Change::Written : Change::Unchanged;
}

HostDockLaunchers::Change HostDockLaunchers::pinPlank(const HostLauncher &app, bool addWhenMissing)
{
    const QDir folder(HostDesktop::plankLaunchersFolder(m_plankDock));
    const QString path = launcherCleanPath(app.entryPath);
    const QList<PlankItem> items = plankItems(folder);
    const auto byId = std::find_if(items.cbegin(), items.cend(),
                                   [&app](const PlankItem &item) { return item.hasId(app.id); });
    auto ours = byId;
    if (ours == items.cend() && addWhenMissing)
        ours = std::find_if(items.cbegin(), items.cend(),
                            [&path](const PlankItem &item) { return item.isAt(path); });
    if (ours != items.cend()) {
        if (ours->isAt(path))
            return Change::Unchanged;
        return writePlankItem(folder.filePath(ours->file), repointedPlankItem(ours->bytes, path),
                              true)
                   ? Change::Written
                   : Change::Failed;
    }
    if (!addWhenMissing)
        return Change::Unchanged;
    // A new item goes after the others: Plank puts a file its order does not name at the end.
    if (!QDir().mkpath(folder.path()))
        return Change::Failed;
    const QByteArray item = "[PlankDockItemPreferences]\n" + plankLauncherLine(path) + '\n';
    return writePlankItem(folder.filePath(freePlankItemName(folder, app.id)), item, false)
               ? Change::Written
               : Change::Failed;
}

HostDockLaunchers::Change HostDockLaunchers::pinGnome(const HostLauncher &app)
{
    const std::optional<QStringList> favourites = m_settings.readStringList(favouritesKey());
    if (!favourites)
        return Change::Failed;
    const QString id = app.id + kLauncherEntrySuffix;
    if (favourites->contains(id))
        return Change::Unchanged;
    return m_settings.write(favouritesKey(), hostStringListText(*favourites + QStringList{id}))
               ? Change::Written
               : Change::Failed;
}

} // namespace brivel
