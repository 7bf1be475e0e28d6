// SPDX-License-Identifier: MIT
#pragma once

#include "userfiles/DesktopItem.h"
#include "desktop/items/SelectionMode.h"

#include <QList>
#include <QObject>
#include <QRectF>
#include <QSet>
#include <QUrl>

#include <optional>

namespace brivel {

/// The desktop icons' selection, shared by every display's desktop and the desktop actions:
/// the selected item URLs, the rubber band while a drag over the empty desktop runs, the item
/// being renamed in place, and the anchor arrow keys move from. Starts empty, is never saved.
/// Main thread. Each setter notifies only when the value differs; `anchor` never notifies.
class DesktopSelection final : public QObject
{
    Q_OBJECT
public:
    explicit DesktopSelection(QObject *parent = nullptr);

    const QSet<QUrl> &selectedURLs() const { return m_selectedURLs; }
    void setSelectedURLs(const QSet<QUrl> &urls);
    const std::optional<QRectF> &marquee() const { return m_marquee; }
    /// Rectangles compare exactly; two absent marquees are equal.
    void setMarquee(const std::optional<QRectF> &marquee);
    const std::optional<QUrl> &renamingURL() const { return m_renamingURL; }
    void setRenamingURL(const std::optional<QUrl> &url);
    const std::optional<QUrl> &anchor() const { return m_anchor; }
    void setAnchor(const std::optional<QUrl> &anchor) { m_anchor = anchor; }

    /// Applies `url` to the selection by `mode`, then makes it the anchor, also when `toggle`
    /// has just deselected it.
    void select(const QUrl &url, SelectionMode mode);
    /// Selects exactly `url` and makes it the anchor.
    void selectOnly(const QUrl &url);
    /// Selects exactly `urls`; the first becomes the anchor (none for an empty list).
    void selectAll(const QList<QUrl> &urls);
    /// Selects nothing and drops the anchor; the marquee and a rename in progress stay.
    void clear();
    /// Keeps only the selected URLs that are still in `present` (the URLs of the store's items)
    /// and closes a rename whose item is gone; the anchor and the marquee stay. Called with each
    /// new item list of the store.
    void prune(const QSet<QUrl> &present);
    /// Whether nothing is selected, renamed or anchored: then there is nothing to prune.
    bool isEmpty() const { return m_selectedURLs.isEmpty() && !m_renamingURL && !m_anchor; }

Q_SIGNALS:
    void selectedURLsChanged(const QSet<QUrl> &urls);
    void marqueeChanged(const std::optional<QRectF> &marquee);
    void renamingURLChanged(const std::optional<QUrl> &url);

private:
    QSet<QUrl> m_selectedURLs;
    std::optional<QRectF> m_marquee;
    std::optional<QUrl> m_renamingURL;
    std::optional<QUrl> m_anchor;
};

} // namespace brivel
