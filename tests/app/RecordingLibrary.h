// SPDX-License-Identifier: MIT
#pragma once

#include "library/LibraryPresenting.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>

namespace brivel::test {

/// The Library as the menus and the Dock reach it: records what it is asked to show and take.
class RecordingLibrary final : public LibraryPresenting
{
public:
    void show() override { ++shown; }
    void showItemVersions(const QString &key, const QString &name) override
    {
        itemVersions.append(key + QStringLiteral("|") + name);
    }
    void showPaintingVersions(const DesktopItem &item) override { paintingVersions.append(item); }
    void showVersions(LibraryItemKind kind, const QString &title) override
    {
        versions.append({kind, title});
    }
    bool useDroppedOnDesktop(const LibraryDrop &drop,
                             const std::optional<DesktopItem> &item) override
    {
        drops.append({drop, item});
        return takesDrops;
    }
    bool useDroppedOnDock(const LibraryDrop &drop, const QString &key, const QString &) override
    {
        dockDrops.append(drop.id + QStringLiteral("|") + key);
        return true;
    }

    int shown = 0;
    QStringList itemVersions; // "key|name"
    QList<DesktopItem> paintingVersions;
    QList<std::pair<LibraryItemKind, QString>> versions;
    QList<std::pair<LibraryDrop, std::optional<DesktopItem>>> drops; // on the desktop
    QStringList dockDrops;                                           // "piece|key"
    bool takesDrops = true;
};

} // namespace brivel::test
