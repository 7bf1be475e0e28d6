// SPDX-License-Identifier: MIT
#include "dock/services/ClientWindowThumbnails.h"

#include "platform/clientwindows/ClientWindows.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>

namespace brivel {

namespace {

constexpr double kCaptureLongerSide = 320; // pixels

} // namespace

ClientWindowThumbnails::ClientWindowThumbnails(ClientWindows &windows)
    : m_windows(windows)
{
}

QImage ClientWindowThumbnails::capture(const VisibleWindow &window)
{
    if (!m_windows.isAvailable() || !qGuiApp->primaryScreen())
        return {};
    const QList<ClientWindow> clients = m_windows.clients();
    QList<WindowThumbnailCandidate> candidates;
    for (qsizetype i = 0; i < clients.size(); ++i) {
        const ClientWindow &client = clients.at(i);
        candidates.append({i, client.processIdentifier,
                           client.title.isEmpty() ? std::nullopt : std::optional(client.title),
                           client.frame});
    }
    const std::optional<qsizetype> best = bestThumbnailCandidate(window, candidates);
    if (!best)
        return {};
    const ClientWindow &chosen = clients.at(*best);
    const double longer = std::max(chosen.frame.width(), chosen.frame.height());
    const double scale = longer <= 1 ? 1.0 : std::min(kCaptureLongerSide / longer, 1.0);
    const QSize size(std::max(1, int(chosen.frame.width() * scale)),
                     std::max(1, int(chosen.frame.height() * scale)));
    const QPixmap grabbed = qGuiApp->primaryScreen()->grabWindow(WId(chosen.xid));
    if (grabbed.isNull())
        return {};
    return grabbed.toImage()
        .scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGBA8888_Premultiplied);
}

} // namespace brivel
