// SPDX-License-Identifier: MIT
#pragma once

#include "dock/services/WindowThumbnailCapturing.h"

namespace brivel {

class ClientWindows;

/// Captures a window of the window manager's clients: the candidates are the clients in list
/// order, the picture is the screen's grab of the chosen one, scaled to at most 320 px on its
/// longer side. A window that is not shown (already minimized) gives none. Main thread.
class ClientWindowThumbnails final : public WindowThumbnailCapturing
{
public:
    explicit ClientWindowThumbnails(ClientWindows &windows);

    QImage capture(const VisibleWindow &window) override;

private:
    ClientWindows &m_windows;
};

} // namespace brivel
