// SPDX-License-Identifier: MIT
#include "folders/FileManagerIconsPolicy.h"

namespace brivel {

FileManagerIconsPolicy::FileManagerIconsPolicy(FileManager fileManager,
                                               std::function<bool()> canReadFolder,
                                               std::function<bool()> showsOwnIcons)
    : m_fileManager(std::move(fileManager))
    , m_canReadFolder(std::move(canReadFolder))
    , m_showsOwnIcons(std::move(showsOwnIcons))
{
}

void FileManagerIconsPolicy::update()
{
    // Short-circuit order matters: the folder access is consulted only while the layer shows,
    // and the user's choice last.
    const bool hides = m_isLayerVisible && (!m_canReadFolder || m_canReadFolder())
                       && m_lastRead == DesktopReadOutcome::Read && m_isWorldOnScreen
                       && !(m_showsOwnIcons && m_showsOwnIcons());
    if (hides) {
        if (m_fileManager.hide)
            m_fileManager.hide();
    } else {
        const bool hiddenByUs = m_fileManager.isHiddenByBrivel && m_fileManager.isHiddenByBrivel();
        const bool fileManagerDraws = !m_fileManager.fileManagerDrawsIcons
                                      || m_fileManager.fileManagerDrawsIcons();
        if ((hiddenByUs || !fileManagerDraws) && m_fileManager.restore)
            m_fileManager.restore();
    }
    if (!m_isWorldOnScreen || !m_isLayerVisible || !m_onFileManagerIconsOverWorld)
        return;
    // While the first reading of a readable Desktop is still under way the file manager's icons
    // are about to be turned off or kept for good; reporting them over the world now would mislead.
    if (!m_lastRead && (!m_canReadFolder || m_canReadFolder()))
        return;
    if (m_fileManager.fileManagerDrawsIcons && m_fileManager.fileManagerDrawsIcons())
        m_onFileManagerIconsOverWorld();
}

} // namespace brivel
