// SPDX-License-Identifier: MIT
#include "desktop/items/DesktopSelection.h"

#include "foundation/SetIfChanged.h"

namespace brivel {

DesktopSelection::DesktopSelection(QObject *parent)
    : QObject(parent)
{
}

void DesktopSelection::setSelectedURLs(const QSet<QUrl> &urls)
{
    setIfChanged(this, m_selectedURLs, urls, &DesktopSelection::selectedURLsChanged);
}

void DesktopSelection::setMarquee(const std::optional<QRectF> &marquee)
{
    setIfChanged(this, m_marquee, marquee, &DesktopSelection::marqueeChanged);
}

void DesktopSelection::setRenamingURL(const std::optional<QUrl> &url)
{
    setIfChanged(this, m_renamingURL, url, &DesktopSelection::renamingURLChanged);
}

void DesktopSelection::clear()
{
    setSelectedURLs({});
    m_anchor.reset();
}

} // namespace brivel
