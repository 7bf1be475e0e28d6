// SPDX-License-Identifier: MIT
#pragma once

#include "dock/DockTestFakes.h"

#include "dock/hostdock/SystemDockReading.h"
#include "look/DesktopAppearance.h"
#include "dock/model/DockModel.h"
#include "dock/model/DockPinStore.h"
#include "dock/model/DockSizeSettings.h"
#include "dock/view/DockAccessibilityGuide.h"
#include "dock/view/DockIconProvider.h"
#include "foundation/Preferences.h"
#include "platform/workspace/FakeWorkspace.h"
#include "symbols/AppIconResolver.h"

#include <QDir>
#include <QFile>

#include <memory>
#include <optional>

namespace brivel::test {

/// Apple's Dock with nothing set unless a test sets it.
class UnsetSystemDock final : public SystemDockReading
{
public:
    std::optional<double> tile;

    std::optional<bool> autohide() const override { return std::nullopt; }
    std::optional<double> autohideDelay() const override { return std::nullopt; }
    std::optional<double> tileSize() const override { return tile; }
    std::optional<double> largeSize() const override { return std::nullopt; }
    std::optional<bool> magnification() const override { return std::nullopt; }
    DockOrientation orientation() const override { return DockOrientation::Bottom; }
    QVariantMap persistentApps() const override { return {}; }
};

/// Everything a `DockModel` reads, as fakes over files in `folder`: "dock.json", the user
/// defaults and any desktop entries a test writes. The model is made on demand, with or without
/// size settings; the rig must outlive it.
class DockModelRig
{
public:
    explicit DockModelRig(const QString &folder)
        : folder(folder)
        , defaults(folder + QStringLiteral("/defaults.json"))
        , guide(windows, defaults)
        , store(folder + QStringLiteral("/dock.json"))
    {
    }

    /// The fakes as a model's collaborators; `withSizes` false leaves the size settings out, as
    /// previews do.
    DockModel::Dependencies dependencies(bool withSizes = true,
                                         std::optional<double> systemTileSize = std::nullopt)
    {
        if (withSizes && !sizes)
            sizes = std::make_unique<DockSizeSettings>(defaults, system);
        DockModel::Dependencies deps;
        deps.store = &store;
        deps.running = &running;
        deps.trash = &trash;
        deps.windows = &windows;
        deps.appearance = &appearance;
        deps.guide = &guide;
        deps.workspace = &workspace;
        deps.icons = std::make_unique<DockIconProvider>(workspace, resolver);
        deps.sizes = withSizes ? sizes.get() : nullptr;
        deps.systemTileSize = systemTileSize;
        return deps;
    }

    std::unique_ptr<DockModel> makeModel(const DockPinList &pins = {}, bool withSizes = true,
                                         DockOrientation orientation = DockOrientation::Bottom,
                                         std::optional<double> systemTileSize = std::nullopt)
    {
        return std::make_unique<DockModel>(pins, orientation,
                                           dependencies(withSizes, systemTileSize));
    }

    /// Writes a desktop entry "<id>.desktop" named `name` under the folder; its path.
    QString writeEntry(const QString &id, const QString &name) const
    {
        QDir().mkpath(folder + QStringLiteral("/apps"));
        const QString path = folder + QStringLiteral("/apps/") + id + QStringLiteral(".desktop");
        QFile file(path);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=true\n")
                           .arg(name)
                           .toUtf8());
        }
        return path;
    }

    /// Sets the app-icon style of the Dock's style on screen.
    void setAppIconStyle(DockAppIconStyle style)
    {
        DesktopStyle desktop = appearance.style();
        desktop.dock.appIcons.style = style;
        appearance.setStyle(desktop);
    }

    QString folder;
    FakeRunningApps running;
    FakeTrash trash;
    FakeMinimizedWindows windows;
    FakeWorkspace workspace;
    AppIconResolver resolver;
    DesktopAppearance appearance;
    UnsetSystemDock system;
    Preferences defaults;
    DockAccessibilityGuide guide;
    DockPinStore store;
    std::unique_ptr<DockSizeSettings> sizes;
};

/// An app pin at `path` as the pin store keeps them (no entry needed).
inline DockPin dockRigAppPin(const QString &path, const QString &label = QStringLiteral("App"))
{
    return DockPin{DockPinKind::App, path, std::nullopt, label, DockFolderDisplay::Stack};
}

inline DockPin dockRigFolderPin(const QString &path,
                                DockFolderDisplay display = DockFolderDisplay::Stack)
{
    return DockPin{DockPinKind::Folder, path, std::nullopt, QStringLiteral("Folder"), display};
}

} // namespace brivel::test
