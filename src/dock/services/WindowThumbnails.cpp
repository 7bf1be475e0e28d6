// SPDX-License-Identifier: MIT
#include "dock/services/WindowThumbnails.h"

#include "dock/services/WindowThumbnailCapturing.h"
#include "dock/services/WindowThumbnailSettings.h"

#include <cmath>

namespace brivel {

namespace {

constexpr double kThumbnailLongerSide = 160; // points

double frameDistance(const QRectF &a, const QRectF &b)
{
    return std::abs(a.x() - b.x()) + std::abs(a.y() - b.y()) + std::abs(a.width() - b.width())
           + std::abs(a.height() - b.height());
}

} // namespace

std::optional<qsizetype> bestThumbnailCandidate(const VisibleWindow &window,
                                                const QList<WindowThumbnailCandidate> &candidates)
{
    QList<WindowThumbnailCandidate> sameApp;
    QList<WindowThumbnailCandidate> sameTitle;
    for (const WindowThumbnailCandidate &candidate : candidates) {
        if (candidate.processIdentifier != window.processIdentifier
            || !(candidate.frame.width() > 0))
            continue;
        sameApp.append(candidate);
        if (candidate.title == window.title)
            sameTitle.append(candidate);
    }
    const QList<WindowThumbnailCandidate> &pool = sameTitle.isEmpty() ? sameApp : sameTitle;
    if (pool.isEmpty())
        return std::nullopt;
    const WindowThumbnailCandidate *best = &pool.front();
    for (const WindowThumbnailCandidate &candidate : pool) {
        if (frameDistance(candidate.frame, window.frame) < frameDistance(best->frame, window.frame))
            best = &candidate;
    }
    return best->index;
}

WindowThumbnails::WindowThumbnails(WindowThumbnailSettings &settings,
                                   WindowThumbnailCapturing &capturer, QObject *parent)
    : QObject(parent)
    , m_settings(settings)
    , m_capturer(capturer)
{
}

void WindowThumbnails::handle(const DockWindowEvent &event)
{
    if (const auto *leaving = std::get_if<DockWindowEvent::LeavingView>(&event.event)) {
        if (!(m_settings.isEnabled() && m_settings.isAuthorized()))
            return;
        const QImage bitmap = m_capturer.capture(leaving->window);
        if (!bitmap.isNull())
            store(bitmap, leaving->window.id);
        return;
    }
    const QString &id = std::get<DockWindowEvent::Closed>(event.event).windowID;
    m_order.removeAll(id);
    if (m_images.remove(id))
        Q_EMIT imagesChanged();
}

void WindowThumbnails::store(const QImage &bitmap, const QString &windowID)
{
    const int longerSide = std::max({bitmap.width(), bitmap.height(), 1});
    // The pixels stay as captured; the ratio makes their longer side 160 points.
    m_images.insert(windowID, PaintedImage(bitmap, longerSide / kThumbnailLongerSide));
    m_order.removeAll(windowID);
    m_order.append(windowID);
    while (m_order.size() > maximumCount)
        m_images.remove(m_order.takeFirst());
    Q_EMIT imagesChanged();
}

} // namespace brivel
