// SPDX-License-Identifier: MIT
#pragma once

#include "userfiles/DesktopReadOutcome.h"

#include <functional>
#include <optional>

namespace brivel {

/// Decides whether the file manager's own desktop icons are turned off while the desktop layer
/// shows a world, from what the desktop layer controller tells it, and reports when the file
/// manager's icons are still drawn over a world on screen. Each `update` decides afresh; repeated
/// calls are harmless. Main thread.
class FileManagerIconsPolicy
{
public:
    /// How the policy reaches the file manager's desktop controller; the composition fills it.
    struct FileManager
    {
        std::function<void()> hide;
        std::function<void()> restore;
        std::function<bool()> isHiddenByBrivel;
        std::function<bool()> fileManagerDrawsIcons;
    };

    /// `canReadFolder`: the layer may read the Desktop folder. `showsOwnIcons`: the user keeps
    /// the file manager's own desktop icons.
    FileManagerIconsPolicy(FileManager fileManager, std::function<bool()> canReadFolder,
                           std::function<bool()> showsOwnIcons);

    bool isLayerVisible() const { return m_isLayerVisible; }
    void setLayerVisible(bool visible) { m_isLayerVisible = visible; }
    bool isWorldOnScreen() const { return m_isWorldOnScreen; }
    void setWorldOnScreen(bool onScreen) { m_isWorldOnScreen = onScreen; }
    /// How the last read of the Desktop folder ended; none before the first.
    std::optional<DesktopReadOutcome> lastRead() const { return m_lastRead; }
    void setLastRead(DesktopReadOutcome outcome) { m_lastRead = outcome; }

    /// Called on each update that finds the file manager's icons drawn over a world on screen,
    /// once the Desktop has been read (or cannot be).
    void setOnFileManagerIconsOverWorld(std::function<void()> action)
    {
        m_onFileManagerIconsOverWorld = std::move(action);
    }

    /// Hides the file manager's icons when the layer is visible, the Desktop can be and was read,
    /// a world is on screen and the user does not keep those icons; otherwise gives them back
    /// unless the file manager draws them and they are not hidden by us. The providers are asked
    /// only as far as the earlier conditions hold.
    void update();

private:
    FileManager m_fileManager;
    std::function<bool()> m_canReadFolder;
    std::function<bool()> m_showsOwnIcons;
    bool m_isLayerVisible = false;
    std::optional<DesktopReadOutcome> m_lastRead;
    bool m_isWorldOnScreen = false;
    std::function<void()> m_onFileManagerIconsOverWorld;
};

} // namespace brivel
