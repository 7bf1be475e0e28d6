// SPDX-License-Identifier: MIT
#include "settings/customize/CustomizePanel.h"

#include "desktop/widgets/OpenPanelPhotoPicker.h"
#include "folders/FileManagerFolderIconSettings.h"
#include "ui/VisibleFrameAboveDock.h"
#include "library/window/FloatingPanel.h"
#include "settings/customize/CustomizeView.h"
#include "ui/WindowFront.h"

namespace brivel {

CustomizePanel::CustomizePanel(PhotoPicking *photos)
    : m_photos(photos)
    , m_placementFrame([] { return visibleFrameAboveDock(); })
{
    if (m_photos == nullptr) {
        m_ownPhotos = std::make_unique<OpenPanelPhotoPicker>(QString());
        m_photos = m_ownPhotos.get();
    }
}

CustomizePanel::~CustomizePanel() = default;

void CustomizePanel::setFileManagerSettings(FileManagerFolderIconSettings *settings)
{
    m_fileManager = settings;
}

void CustomizePanel::show(const CustomizeViewInputs &view)
{
    // The view offers them only where they apply: on a folder, while folders are picked.
    CustomizeViewInputs inputs = view;
    if (!inputs.fileManager)
        inputs.fileManager = m_fileManager;
    showContent(new CustomizeView(inputs, m_photos));
}

QWidget *CustomizePanel::showContent(QWidget *content)
{
    // Nothing in the old panel needs saving: every change was stored when it was made. It is
    // deleted later, as the call may come from inside one of its own event handlers.
    if (m_panel) {
        m_panel->close();
        m_panel.release()->deleteLater();
    }

    const std::optional<QRectF> frame = m_placementFrame ? m_placementFrame() : std::nullopt;
    m_panel.reset(makeFloatingPanel(content, QStringLiteral("Customize"),
                                    frame ? std::optional<QRect>(frame->toRect()) : std::nullopt));
    WindowFront::bringToFront(*m_panel);
    return m_panel.get();
}

} // namespace brivel
