// SPDX-License-Identifier: MIT
#include "folders/FinderIconsPolicy.h"

namespace brivel {

FinderIconsPolicy::FinderIconsPolicy(Finder finder, std::function<bool()> canReadFolder,
                                     std::function<bool()> showsOwnIcons)
    : m_finder(std::move(finder))
    , m_canReadFolder(std::move(canReadFolder))
    , m_showsOwnIcons(std::move(showsOwnIcons))
{
}

void FinderIconsPolicy::update()
{
    // Short-circuit order matters: the folder access is consulted only while the layer shows,
    // and the user's choice last.
    const bool hides = m_isLayerVisible && (!m_canReadFolder || m_canReadFolder())
                       && m_lastRead == DesktopReadOutcome::Read && m_isWorldOnScreen
                       && !(m_showsOwnIcons && m_showsOwnIcons());
    if (hides) {
        if (m_finder.hide)
            m_finder.hide();
    } else {
        const bool hiddenByUs = m_finder.isHiddenByBrivel && m_finder.isHiddenByBrivel();
        const bool finderDraws = !m_finder.finderDrawsIcons || m_finder.finderDrawsIcons();
        if ((hiddenByUs || !finderDraws) && m_finder.restore)
            m_finder.restore();
    }
    if (!m_isWorldOnScreen || !m_isLayerVisible || !m_onFinderIconsOverWorld)
        return;
    // While the first reading of a readable Desktop is still under way Finder's icons are about
    // to be turned off or kept for good; reporting them over the world now would mislead.
    if (!m_lastRead && (!m_canReadFolder || m_canReadFolder()))
        return;
    if (m_finder.finderDrawsIcons && m_finder.finderDrawsIcons())
        m_onFinderIconsOverWorld();
}

} // namespace brivel
