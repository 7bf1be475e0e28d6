// SPDX-License-Identifier: MIT
#include "living/LivingLightCoordinator.h"

#include "living/LivingLightSequencer.h"

#include <QGuiApplication>
#include <QScreen>

#include <algorithm>

namespace brivel {

namespace {

// A new glow is sized for a typical painted lamp; a tap within 12 px still finds a small one.
constexpr double kNewGlowRadiusPixels = 28;
constexpr double kSmallestGlowHitRadius = 12;

QSizeF primaryScreenSize()
{
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? QSizeF(screen->size()) : QSizeF();
}

} // namespace

LivingLightCoordinator::LivingLightCoordinator(LivingLightSequencer &director,
                                               LivingLightStore store,
                                               std::function<QSizeF()> screenSize, QObject *parent)
    : QObject(parent)
    , m_director(&director)
    , m_store(std::move(store))
    , m_screenSize(screenSize ? std::move(screenSize) : &primaryScreenSize)
{
}

void LivingLightCoordinator::worldShown(const QString &recipeID)
{
    m_director->setWorldID(recipeID);
    m_director->setGlows(m_store.load(recipeID));
    m_director->updateLoop();
}

bool LivingLightCoordinator::addGlow(LivingLightEffect effect, const QPointF &point)
{
    const QSizeF screen = m_screenSize();
    if (m_director->worldID().isEmpty() || screen.isEmpty())
        return false;
    const LivingLightGlow glow{effect, point.x() / screen.width(), point.y() / screen.height(),
                               kNewGlowRadiusPixels / screen.width()};
    QList<LivingLightGlow> glows = m_director->glows();
    glows.append(glow);
    if (!saveAndUpdate(glows))
        return false;
    m_director->playNow(glow);
    return true;
}

std::optional<qsizetype> LivingLightCoordinator::indexOfGlowAt(const QPointF &point) const
{
    const QSizeF screen = m_screenSize();
    const QList<LivingLightGlow> &glows = m_director->glows();
    for (qsizetype i = glows.size() - 1; i >= 0; --i) {
        const LivingLightGlow &glow = glows.at(i);
        const QPointF centre(glow.x * screen.width(), glow.y * screen.height());
        const double radius = std::max(glow.radius * screen.width(), kSmallestGlowHitRadius);
        const QPointF offset = point - centre;
        if (QPointF::dotProduct(offset, offset) <= radius * radius)
            return i;
    }
    return std::nullopt;
}

std::optional<LivingLightGlow> LivingLightCoordinator::glowAt(const QPointF &point) const
{
    const std::optional<qsizetype> index = indexOfGlowAt(point);
    return index ? std::optional(m_director->glows().at(*index)) : std::nullopt;
}

bool LivingLightCoordinator::removeGlow(const QPointF &point)
{
    const std::optional<qsizetype> index = indexOfGlowAt(point);
    if (!index)
        return false;
    QList<LivingLightGlow> glows = m_director->glows();
    glows.removeAt(*index);
    return saveAndUpdate(glows);
}

// The director takes the new list only once it is on disk, so what plays is what a restart
// would load.
bool LivingLightCoordinator::saveAndUpdate(const QList<LivingLightGlow> &glows)
{
    if (!m_store.save(m_director->worldID(), glows))
        return false;
    m_director->setGlows(glows);
    m_director->updateLoop();
    return true;
}

} // namespace brivel
