// SPDX-License-Identifier: MIT
#pragma once

#include "app/AppComposition.h"

#include "app/takeover/SystemTakeover.h"
#include "support/FakeHostSettings.h"
#include "folders/FileManagerFolderIconLedger.h"
#include "platform/foldericons/FakeFolderIconSetter.h"
#include "platform/preferences/FakePreferenceDomains.h"
#include "platform/screens/FakeScreenSource.h"
#include "platform/trash/FreedesktopTrash.h"
#include "symbols/AppIconResolver.h"
#include "wish/WishBarLauncher.h"

#include <QByteArray>
#include <QDir>
#include <QString>

#include <gtest/gtest.h>

namespace brivel::test {

/// The system around the desktop layer as fakes in the test's home: a desktop running Plank and
/// xfdesktop behind the takeover's dock and file manager, the Trash, the screens, the folder
/// icons' setter.
/// Must outlive the layer made over it.
struct DesktopLayerFakes
{
    explicit DesktopLayerFakes(Preferences &defaults)
        : takeover(defaults, test::FakeHostSettings::plankAndXfdesktop(),
                   test::FakeHostSettings::plankAndXfdesktopSession())
    {
    }

    /// What makeDesktopLayer is given over `core` and these fakes, reading `desktopFolder`; the
    /// system's ways of revealing the desktop unless the caller sets others.
    AppComposition::DesktopLayerParts parts(const AppComposition::Core &core,
                                            const QString &desktopFolder)
    {
        AppComposition::DesktopLayerParts parts;
        parts.themes = core.themes;
        parts.wallpapers = core.wallpapers;
        parts.reservation = core.extras.reservation;
        parts.pill = core.extras.pill;
        parts.widgets = core.extras.widgets;
        parts.appIcons = &appIcons;
        parts.launcher = &launcher;
        parts.fileManager = &takeover.fileManager();
        parts.domains = &domains;
        parts.trash = &trash;
        parts.screens = &screens;
        parts.folderIconSetter = &setter;
        parts.desktopFolder = desktopFolder;
        return parts;
    }

    /// A folder "Projects" on `desktop` wearing a painted icon that the ledger says replaced
    /// "file:///before.png"; its path.
    QString paintedFolder(const QString &desktop)
    {
        const QString folder = desktop + QStringLiteral("/Projects");
        QDir().mkpath(folder);
        FileManagerFolderIconLedger earlier(FileManagerFolderIconLedger::defaultPath());
        earlier.record(folder, FileManagerFolderIconLedger::Entry{
                                   {}, {}, {}, QByteArray("file:///before.png")});
        EXPECT_TRUE(earlier.save());
        setter.values.insert(folder, "image:painted");
        return folder;
    }

    FakePreferenceDomains domains;
    SystemTakeover takeover;
    FreedesktopTrash trash;
    FakeScreenSource screens;
    FakeFolderIconSetter setter;
    AppIconResolver appIcons;
    WishBarLauncher launcher;
};

} // namespace brivel::test
