// SPDX-License-Identifier: MIT
#include "dock/shelf/DockLightBehaviors.h"

namespace brivel {

DockLightBehaviors::DockLightBehaviors(Clock *clock, Sleeper *sleeper, QObject *parent)
    : QObject(parent)
    , m_clock(clock)
    , m_sleeper(sleeper)
{
}

DockLightBehaviors::~DockLightBehaviors() = default;

DockLightBehaviors::Pair DockLightBehaviors::makePair()
{
    Pair pair{std::make_unique<DockLightBehaviorView>(m_clock, m_sleeper),
              std::make_unique<DockLightBehaviorView>(m_clock, m_sleeper)};
    // A spill that sputtered now and then would flash the whole shelf; the light alone does.
    pair.spill->flickersRarely = false;
    for (DockLightBehaviorView *view : {pair.light.get(), pair.spill.get()})
        connect(view, &DockLightBehaviorView::animationChanged, this,
                &DockLightBehaviors::animationChanged);
    return pair;
}

void DockLightBehaviors::update(const QMap<QString, DockLightLook> &looks,
                                DockLightBehaviorView::Motion motion)
{
    for (auto it = m_pairs.begin(); it != m_pairs.end();) {
        if (looks.contains(it->first))
            ++it;
        else
            it = m_pairs.erase(it);
    }
    for (auto it = looks.cbegin(); it != looks.cend(); ++it) {
        auto found = m_pairs.find(it.key());
        if (found == m_pairs.end())
            found = m_pairs.emplace(it.key(), makePair()).first;
        const DockLightLook &look = it.value();
        const DockLightKind kind = look.light.kind;
        found->second.light->update(look.isOn, kind, motion);
        found->second.spill->update(
            look.isOn, DockLightBehaviorView::spillBehaviorKind(kind, look.spill.flickers), motion);
    }
}

const DockLightBehaviorView *DockLightBehaviors::light(const QString &key) const
{
    const auto found = m_pairs.find(key);
    return found == m_pairs.end() ? nullptr : found->second.light.get();
}

const DockLightBehaviorView *DockLightBehaviors::spill(const QString &key) const
{
    const auto found = m_pairs.find(key);
    return found == m_pairs.end() ? nullptr : found->second.spill.get();
}

QHash<QString, double> DockLightBehaviors::lightOpacities(const QDateTime &moment) const
{
    QHash<QString, double> opacities;
    for (const auto &[key, pair] : m_pairs)
        opacities.insert(key, pair.light->opacityAt(moment));
    return opacities;
}

std::optional<double> DockLightBehaviors::spillOpacity(const QString &key,
                                                       const QDateTime &moment) const
{
    const DockLightBehaviorView *view = spill(key);
    if (!view)
        return std::nullopt;
    return view->opacityAt(moment);
}

double DockLightBehaviors::opacityRate(const QDateTime &moment) const
{
    double rate = 0;
    for (const auto &[key, pair] : m_pairs) {
        for (const DockLightBehaviorView *view : {pair.light.get(), pair.spill.get()}) {
            if (view->isMovingAt(moment))
                rate = std::max(rate, view->opacityRate());
        }
    }
    return rate;
}

bool DockLightBehaviors::isMovingAt(const QDateTime &moment) const
{
    for (const auto &[key, pair] : m_pairs) {
        if (pair.light->isMovingAt(moment) || pair.spill->isMovingAt(moment))
            return true;
    }
    return false;
}

} // namespace brivel
