// SPDX-License-Identifier: MIT
#include "living/DesktopCoverage.h"

#include "dock/model/WindowListOcclusion.h"
#include "platform/windowlist/WindowListSource.h"
#include "platform/workspace/WorkspaceEvents.h"

#include <algorithm>
#include <vector>

namespace brivel {

namespace {

/// The area of the union of `rects`: the plane cut into slabs at every left and right edge, and
/// in each slab the rectangles spanning it merged along y.
double unionArea(const std::vector<QRectF> &rects)
{
    std::vector<double> edges;
    edges.reserve(rects.size() * 2);
    for (const QRectF &rect : rects) {
        edges.push_back(rect.left());
        edges.push_back(rect.right());
    }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());

    double area = 0;
    std::vector<std::pair<double, double>> spans;
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        const double left = edges[i];
        const double right = edges[i + 1];
        spans.clear();
        for (const QRectF &rect : rects) {
            if (rect.left() <= left && rect.right() >= right)
                spans.emplace_back(rect.top(), rect.bottom());
        }
        std::sort(spans.begin(), spans.end());
        double covered = 0;
        double top = 0;
        double bottom = 0;
        bool open = false;
        for (const auto &[spanTop, spanBottom] : spans) {
            if (open && spanTop <= bottom) {
                bottom = std::max(bottom, spanBottom);
                continue;
            }
            if (open)
                covered += bottom - top;
            top = spanTop;
            bottom = spanBottom;
            open = true;
        }
        if (open)
            covered += bottom - top;
        area += covered * (right - left);
    }
    return area;
}

} // namespace

DesktopCoverage::DesktopCoverage(WindowListSource &windows, WorkspaceEvents &events,
                                 QObject *parent)
    : QObject(parent)
    , m_windows(windows)
{
    // A window dragged or resized reports every step; the loop need not follow each one.
    m_coalesce.setSingleShot(true);
    m_coalesce.setInterval(coalesceMs);
    connect(&m_coalesce, &QTimer::timeout, this, &DesktopCoverage::changed);
    connect(&events, &WorkspaceEvents::changed, this, [this] {
        m_isStale = true;
        if (!m_coalesce.isActive())
            m_coalesce.start();
    });
}

DesktopCoverage::~DesktopCoverage() = default;

double DesktopCoverage::coveredFraction(const QRectF &display)
{
    if (m_isStale) {
        m_reading = m_windows.read().windows;
        m_isStale = false;
    }
    return coveredFraction(m_reading, display);
}

double DesktopCoverage::coveredFraction(const QList<QVariantMap> &windows, const QRectF &display)
{
    const double displayArea = display.width() * display.height();
    if (!(displayArea > 0))
        return 0;
    std::vector<QRectF> parts;
    for (const QVariantMap &entry : windows) {
        const std::optional<QRectF> frame = WindowListOcclusion::coveringFrame(entry);
        if (!frame)
            continue;
        const QRectF part = frame->intersected(display);
        if (!part.isEmpty())
            parts.push_back(part);
    }
    return std::clamp(unionArea(parts) / displayArea, 0.0, 1.0);
}

} // namespace brivel
