// SPDX-License-Identifier: MIT
#include "desktop/items/DesktopQuickPreview.h"

#include "desktop/items/QuickPreviewPanel.h"

namespace brivel {

DesktopQuickPreview::DesktopQuickPreview(QuickPreviewPanel *panel, QObject *parent)
    : QObject(parent)
    , m_panel(panel)
{
}

void DesktopQuickPreview::toggle(const QList<QUrl> &urls)
{
    if (!m_panel)
        return;
    if (m_panel->isVisible()) {
        m_panel->orderOut();
        return;
    }
    if (urls.isEmpty())
        return;
    m_urls = urls;
    // The desktop takes the panel over each time it opens it.
    m_panel->setDataSource(this);
    m_panel->makeKeyAndOrderFront();
    m_panel->reloadData();
}

std::optional<QUrl> DesktopQuickPreview::previewItem(int index) const
{
    if (index < 0 || index >= m_urls.size())
        return std::nullopt;
    return m_urls.at(index);
}

} // namespace brivel
