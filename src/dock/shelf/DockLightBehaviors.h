// SPDX-License-Identifier: MIT
#pragma once

#include "dock/shelf/DockLightBehaviorView.h"
#include "dock/shelf/DockLightLook.h"

#include <QDateTime>
#include <QHash>
#include <QMap>
#include <QObject>
#include <QString>

#include <map>
#include <memory>
#include <optional>

namespace brivel {

class Clock;
class Sleeper;

/// The behaviours of the lights a Dock shows: for each light key one behaviour for the lit
/// picture and one for its spill (which never flickers rarely and behaves as a bulb when it is a
/// flame's spill that does not flicker). A behaviour lives while its key is shown, so a running
/// flicker or breath goes on across frames. Main thread; `clock` and `sleeper` as for
/// DockLightBehaviorView.
class DockLightBehaviors : public QObject
{
    Q_OBJECT
public:
    explicit DockLightBehaviors(Clock *clock = nullptr, Sleeper *sleeper = nullptr,
                                QObject *parent = nullptr);
    ~DockLightBehaviors() override;

    /// Applies the look of every shown light with `motion`; the behaviours of keys not in
    /// `looks` go away (their flicker tasks with them).
    void update(const QMap<QString, DockLightLook> &looks, DockLightBehaviorView::Motion motion);

    /// The behaviours of `key`; null when the key is not shown.
    const DockLightBehaviorView *light(const QString &key) const;
    const DockLightBehaviorView *spill(const QString &key) const;
    /// The opacity of every shown light at `moment`, by key.
    QHash<QString, double> lightOpacities(const QDateTime &moment) const;
    /// The spill's opacity of `key` at `moment`; none when the key is not shown.
    std::optional<double> spillOpacity(const QString &key, const QDateTime &moment) const;
    /// Whether any light or spill still moves after `moment`.
    bool isMovingAt(const QDateTime &moment) const;
    /// The most any light or spill still moving after `moment` changes its opacity in a second
    /// (DockLightBehaviorView::opacityRate); 0 when none moves.
    double opacityRate(const QDateTime &moment) const;

Q_SIGNALS:
    /// A behaviour started to change its opacity (a new state or a rare flicker).
    void animationChanged();

private:
    struct Pair
    {
        std::unique_ptr<DockLightBehaviorView> light;
        std::unique_ptr<DockLightBehaviorView> spill;
    };
    Pair makePair();

    Clock *m_clock = nullptr;
    Sleeper *m_sleeper = nullptr;
    std::map<QString, Pair> m_pairs;
};

} // namespace brivel
