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
    // QRectF's own == is fuzzy: it would keep an older rectangle than the one last given, a
    // hair off the pointer, and leave the marquee's readers and the hit test disagreeing.
    const bool same = m_marquee.has_value() == marquee.has_value()
                      && (!marquee
                          || (m_marquee->x() == marquee->x() && m_marquee->y() == marquee->y()
                              && m_marquee->width() == marquee->width()
                              && m_marquee->height() == marquee->height()));
    if (same)
        return;
    m_marquee = marquee;
    Q_EMIT marqueeChanged(m_marquee);
}

void DesktopSelection::setRenamingURL(const std::optional<QUrl> &url)
{
    setIfChanged(this, m_renamingURL, url, &DesktopSelection::renamingURLChanged);
}

void DesktopSelection::select(const QUrl &url, SelectionMode mode)
{
    setSelectedURLs(applySelectionMode(mode, m_selectedURLs, {url}));
    m_anchor = url;
}

void DesktopSelection::selectOnly(const QUrl &url)
{
    setSelectedURLs({url});
    m_anchor = url;
}

void DesktopSelection::selectAll(const QList<QUrl> &urls)
{
    setSelectedURLs(QSet<QUrl>(urls.cbegin(), urls.cend()));
    m_anchor = urls.isEmpty() ? std::nullopt : std::optional<QUrl>(urls.first());
}

void DesktopSelection::clear()
{
    setSelectedURLs({});
    m_anchor.reset();
}

void DesktopSelection::prune(const QSet<QUrl> &present)
{
    setSelectedURLs(m_selectedURLs & present);
    // A renamed or deleted file takes its open rename with it; a stale anchor is harmless, as
    // arrow keys start from it only while it is selected.
    if (m_renamingURL && !present.contains(*m_renamingURL))
        setRenamingURL(std::nullopt);
}

} // namespace brivel
