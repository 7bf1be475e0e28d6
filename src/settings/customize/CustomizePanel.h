// SPDX-License-Identifier: MIT
#pragma once

#include "look/customize/CustomizePresenting.h"

#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

namespace brivel {

class FileManagerFolderIconSettings;
class PhotoPicking;

/// Keeps the one floating "Customize" panel: each `show` closes the panel shown before (every
/// change in it was saved when made) and opens a new one around a CustomizeView built from the
/// inputs, sized and centred in the visible frame above the Dock of the screen under the pointer,
/// raised and activated. Main thread.
class CustomizePanel final : public CustomizePresenting
{
public:
    /// Where a panel is placed; nothing when there is no screen.
    using PlacementFrame = std::function<std::optional<QRectF>()>;

    /// `photos` answers "Use My Own Image…"; an image-only open dialog when null. It must
    /// outlive the panel.
    explicit CustomizePanel(PhotoPicking *photos = nullptr);
    ~CustomizePanel() override;

    void show(const CustomizeViewInputs &view) override;
    /// Closes the kept panel and shows `content` (taken over) in a new one; returns the panel.
    QWidget *showContent(QWidget *content);

    /// The panel last shown, closed or not; null before the first.
    QWidget *panel() const { return m_panel.get(); }
    /// Replaces visibleFrameAboveDock().
    void setPlacementFrame(PlacementFrame frame) { m_placementFrame = std::move(frame); }
    /// The file-manager folder icons' settings a Desktop folder's panel offers ("Show in the
    /// file manager too"); none until set.
    void setFileManagerSettings(FileManagerFolderIconSettings *settings);

private:
    std::unique_ptr<PhotoPicking> m_ownPhotos;
    PhotoPicking *m_photos = nullptr;
    PlacementFrame m_placementFrame;
    QPointer<FileManagerFolderIconSettings> m_fileManager;
    std::unique_ptr<QWidget> m_panel;
};

} // namespace brivel
