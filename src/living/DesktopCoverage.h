// SPDX-License-Identifier: MIT
#pragma once

#include <QList>
#include <QObject>
#include <QRectF>
#include <QTimer>
#include <QVariantMap>

namespace brivel {

class WindowListSource;
class WorkspaceEvents;

/// How much of a display other apps' windows cover, so a living loop can rest under them.
/// Reads `windows` only when asked after a change `events` told of (never while nothing
/// changes) and tells of changes coalesced, at most one `changed` per `coalesceMs`. Both
/// sources must outlive it. Main thread.
class DesktopCoverage final : public QObject
{
    Q_OBJECT
public:
    static constexpr int coalesceMs = 150;

    DesktopCoverage(WindowListSource &windows, WorkspaceEvents &events, QObject *parent = nullptr);
    ~DesktopCoverage() override;

    /// The share (0…1) of `display` (points, Qt's global coordinates) that the union of the
    /// ordinary, visible windows of the latest reading covers; 0 for an empty display.
    double coveredFraction(const QRectF &display);

    /// The share (0…1) of `display` that the union of `windows` covers (entries as
    /// `WindowListReading` gives them; only ordinary, not fully transparent windows count).
    static double coveredFraction(const QList<QVariantMap> &windows, const QRectF &display);

Q_SIGNALS:
    /// The windows may cover the displays differently now.
    void changed();

private:
    WindowListSource &m_windows;
    QList<QVariantMap> m_reading;
    bool m_isStale = true;
    QTimer m_coalesce;
};

} // namespace brivel
