// SPDX-License-Identifier: MIT
#include "dock/model/DockContents.h"

#include "foundation/BundleInfo.h"

#include <QCoreApplication>
#include <QStandardPaths>

#include <algorithm>

namespace brivel {

namespace {

/// The hidden app with its path standardized once per call rather than once per comparison.
/// An empty identifier or path matches nothing.
struct HiddenAppMatcher
{
    QString bundleIdentifier;
    QString bundlePath; // standardized

    explicit HiddenAppMatcher(const std::optional<DockContents::HiddenApp> &hidden)
    {
        if (!hidden)
            return;
        bundleIdentifier = hidden->bundleIdentifier;
        if (!hidden->bundlePath.isEmpty())
            bundlePath = DockPin::standardizedPath(hidden->bundlePath);
    }

    bool matchesPath(const std::optional<QString> &standardized) const
    {
        return !bundlePath.isEmpty() && standardized && *standardized == bundlePath;
    }

    bool hides(const std::optional<QString> &identifier,
               const std::optional<QString> &standardizedPath) const
    {
        if (identifier && !bundleIdentifier.isEmpty() && *identifier == bundleIdentifier)
            return true;
        return matchesPath(standardizedPath);
    }
};

/// A running app with its bundle path standardized once.
struct ContentsRunningApp
{
    const RunningApp *app;
    std::optional<QString> standardizedPath;
};

std::optional<QString> contentsStandardizedPath(const std::optional<QString> &path)
{
    if (!path)
        return std::nullopt;
    return DockPin::standardizedPath(*path);
}

bool contentsPinClaims(const DockPin &pin, const ContentsRunningApp &running)
{
    if (pin.bundleIdentifier && running.app->bundleIdentifier
        && *pin.bundleIdentifier == *running.app->bundleIdentifier)
        return true;
    return running.standardizedPath && *running.standardizedPath == pin.path;
}

DockTile contentsAppTile(QString id, std::optional<QString> path, QString label)
{
    DockTile tile;
    tile.id = std::move(id);
    tile.kind = DockTile::App{};
    tile.path = std::move(path);
    tile.label = std::move(label);
    return tile;
}

DockTile contentsFolderTile(QString id, DockFolderRole role, DockFolderDisplay display,
                            QString label, QString path, bool isPinned)
{
    DockTile tile;
    tile.id = std::move(id);
    tile.kind = DockTile::Folder{role, display};
    tile.label = std::move(label);
    tile.path = std::move(path);
    tile.isPinned = isPinned;
    return tile;
}

// Views key tiles by id: a repeated id keeps only its first tile.
void keepFirstOfEachId(QList<DockTile> &tiles)
{
    QSet<QString> seen;
    tiles.removeIf([&seen](const DockTile &tile) {
        if (seen.contains(tile.id))
            return true;
        seen.insert(tile.id);
        return false;
    });
}

} // namespace

const DockContents::HiddenApp &DockContents::application()
{
    static const HiddenApp app = [] {
        QString identifier = appBundleIdentifier();
        if (identifier.isEmpty())
            identifier = QStringLiteral("com.quillforge.brivel");
        return HiddenApp{identifier, appBundlePath()};
    }();
    return app;
}

QString DockContents::downloadsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
}

QString DockContents::applicationsFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
}

QList<DockTile> DockContents::build(const Input &input)
{
    const HiddenAppMatcher hidden(input.hiddenApp);

    QList<ContentsRunningApp> running;
    running.reserve(input.running.size());
    for (const RunningApp &app : input.running) {
        ContentsRunningApp entry{&app, contentsStandardizedPath(app.bundlePath)};
        if (!hidden.hides(app.bundleIdentifier, entry.standardizedPath))
            running.append(std::move(entry));
    }
    std::stable_sort(running.begin(), running.end(), [](const auto &a, const auto &b) {
        return a.app->launchOrder < b.app->launchOrder;
    });

    QSet<qint32> claimed;
    QList<DockTile> tiles;
    for (const DockPin &pin : input.pins.apps) {
        if (hidden.hides(pin.bundleIdentifier, pin.path))
            continue;
        const RunningApp *match = nullptr;
        for (const ContentsRunningApp &candidate : running) {
            if (!claimed.contains(candidate.app->processIdentifier)
                && contentsPinClaims(pin, candidate)) {
                match = candidate.app;
                claimed.insert(match->processIdentifier);
                break;
            }
        }
        DockTile tile = contentsAppTile(pin.path, pin.path, pin.label);
        tile.isPinned = true;
        tile.isRunning = match != nullptr;
        if (match)
            tile.processIdentifier = match->processIdentifier;
        // A launch the source still lists is over once the app reports it has finished.
        tile.isLaunching = input.launching.contains(pin.path)
                           && (!match || !match->isFinishedLaunching);
        tiles.append(std::move(tile));
    }

    for (const ContentsRunningApp &entry : running) {
        const RunningApp &app = *entry.app;
        if (claimed.contains(app.processIdentifier))
            continue;
        const QString id = entry.standardizedPath
                               ? *entry.standardizedPath
                               : QStringLiteral("pid-%1").arg(app.processIdentifier);
        DockTile tile = contentsAppTile(id, entry.standardizedPath, app.name);
        tile.isRunning = true;
        tile.isLaunching = !app.isFinishedLaunching;
        tile.processIdentifier = app.processIdentifier;
        tiles.append(std::move(tile));
    }

    // A second copy of an app at the same path, or an app pinned twice, shows once.
    keepFirstOfEachId(tiles);
    return tiles;
}

QList<DockTile> DockContents::stackSection(const Input &input)
{
    const HiddenAppMatcher hidden(input.hiddenApp);

    QList<MinimizedWindow> windows;
    for (const MinimizedWindow &window : input.minimized) {
        if (!hidden.matchesPath(contentsStandardizedPath(window.appBundlePath)))
            windows.append(window);
    }

    QList<DockTile> tiles;
    if (!input.collectsMinimized) {
        for (const MinimizedWindow &window : windows) {
            DockTile tile;
            tile.id = QStringLiteral("window-") + window.id;
            tile.kind = DockTile::Window{window};
            tile.label = window.title;
            tile.path = window.appBundlePath;
            tile.isRunning = true;
            tile.processIdentifier = window.processIdentifier;
            tiles.append(std::move(tile));
        }
    }

    const QString downloads = DockPin::standardizedPath(input.downloadsPath);
    const QString applications = DockPin::standardizedPath(input.applicationsPath);
    bool downloadsPinned = false;
    for (const DockPin &pin : input.pins.folders) {
        DockFolderRole role = DockFolderRole::Plain;
        if (pin.path == downloads)
            role = DockFolderRole::Downloads;
        else if (pin.path == applications)
            role = DockFolderRole::Applications;
        downloadsPinned = downloadsPinned || role == DockFolderRole::Downloads;
        if (role == DockFolderRole::Plain || !input.hidesSystemStacks)
            tiles.append(
                contentsFolderTile(pin.path, role, pin.folderDisplay, pin.label, pin.path, true));
    }

    if (!input.hidesSystemStacks && !downloadsPinned) {
        tiles.append(contentsFolderTile(DockTile::downloadsID(), DockFolderRole::Downloads,
                                        DockFolderDisplay::Stack, QStringLiteral("Downloads"),
                                        downloads, false));
    }

    if (input.collectsMinimized && !windows.isEmpty()) {
        DockTile tile;
        tile.id = DockTile::minimizedID();
        tile.kind = DockTile::MinimizedCollection{windows};
        tile.label = QStringLiteral("Minimized Windows");
        tiles.append(std::move(tile));
    }

    DockTile trash;
    trash.id = DockTile::trashID();
    trash.kind = DockTile::Trash{input.trash};
    trash.label = QStringLiteral("Trash");
    tiles.append(std::move(trash));
    // A folder pinned twice in dock.json shows once.
    keepFirstOfEachId(tiles);
    return tiles;
}

} // namespace brivel
