// SPDX-License-Identifier: MIT
#include "worlds/PreviewApps.h"

#include "dock/model/DockPin.h"
#include "dock/model/DockPinStore.h"
#include "dock/model/DockTile.h"
#include "platform/workspace/Workspace.h"

#include <algorithm>

namespace brivel {

namespace {

bool listsPath(const QList<PreviewApp> &apps, const QString &path)
{
    return std::any_of(apps.cbegin(), apps.cend(),
                       [&path](const PreviewApp &app) { return app.path == path; });
}

} // namespace

PreviewApps PreviewApps::choose(const QList<PreviewApp> &pinned, const QList<PreviewApp> &common)
{
    PreviewApps apps;
    apps.dock = (pinned.isEmpty() ? common : pinned).mid(0, dockCount);
    QList<PreviewApp> sample = apps.dock;
    for (const PreviewApp &app : common) {
        if (!listsPath(sample, app.path))
            sample.append(app);
    }
    apps.desktop = sample.mid(0, desktopCount);
    // As on a desktop in use, a few pinned apps run and so does one that is not pinned.
    apps.running = apps.dock.mid(0, pinnedRunningCount);
    for (const PreviewApp &app : sample) {
        if (!listsPath(apps.dock, app.path)) {
            apps.running.append(app);
            break;
        }
    }
    return apps;
}

PreviewApps PreviewApps::read(const QString &dockPinsFile)
{
    const std::optional<DockPinList> pins = DockPinStore(dockPinsFile).peek();
    return choose(pins ? pinnedApps(*pins) : QList<PreviewApp>(), commonApps());
}

QList<PreviewApp> PreviewApps::pinnedApps(const DockPinList &pins)
{
    QList<PreviewApp> apps;
    for (const DockPin &pin : pins.apps) {
        if (listsPath(apps, pin.path))
            continue;
        if (pin.path == Workspace::fileManagerBundlePath()) {
            DockTile place;
            place.path = pin.path;
            place.label = pin.label;
            apps.append({pin.path, place.shownName()});
        } else if (const std::optional<DesktopEntry> entry = DesktopEntry::read(pin.path)) {
            apps.append({pin.path, entry->name});
        }
    }
    return apps;
}

QList<PreviewApp> PreviewApps::commonApps(const DefaultApp &defaultFor)
{
    static const char *const kinds[] = {"inode/directory",
                                        "x-scheme-handler/https",
                                        "x-scheme-handler/mailto",
                                        "text/plain",
                                        "image/jpeg",
                                        "audio/mpeg",
                                        "video/mp4",
                                        "text/calendar",
                                        "application/pdf"};
    QList<PreviewApp> apps;
    for (const char *kind : kinds) {
        const std::optional<DesktopEntry> entry = defaultFor(QLatin1String(kind));
        if (entry && !listsPath(apps, entry->path))
            apps.append({entry->path, entry->name});
    }
    return apps;
}

} // namespace brivel
