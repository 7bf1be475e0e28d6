// SPDX-License-Identifier: MIT
#include "dock/shelf/DockBadgeBoard.h"

#include "dock/model/DockPin.h"

#include <QThread>

namespace brivel {

DockBadgeBoard::DockBadgeBoard(QObject *parent)
    : QObject(parent)
    , m_paintedInk(DockBadgeInk::defaultInk())
{
}

DockBadgeBoard::~DockBadgeBoard() = default;

void DockBadgeBoard::setBadges(const Labels &badges)
{
    if (badges == m_badges)
        return;
    m_badges = badges;
    Q_EMIT badgesChanged();
    Q_EMIT changed();
}

void DockBadgeBoard::setBundleID(const QString &path, const std::optional<QString> &bundleID)
{
    if (bundleID)
        m_bundleIDs.insert(path, *bundleID);
    else
        m_bundleIDs.remove(path);
}

void DockBadgeBoard::setAttention(const QMap<QString, int> &attention)
{
    if (attention == m_attention)
        return;
    m_attention = attention;
    Q_EMIT attentionChanged();
    Q_EMIT changed();
}

void DockBadgeBoard::setPaintedBadge(const std::optional<PaintedImage> &image)
{
    // Identity, not pixels: the same handle again is no change, a reloaded copy is.
    const bool same = image == m_paintedBadge;
    m_paintedBadge = image;
    if (!same) {
        Q_EMIT paintedBadgeChanged();
        Q_EMIT changed();
    }
    setPaintedInk(image && !image->isNull() ? DockBadgeInk::measure(image->image())
                                            : DockBadgeInk::defaultInk());
}

void DockBadgeBoard::setPaintedInk(const DockBadgeInk &ink)
{
    if (ink == m_paintedInk)
        return;
    m_paintedInk = ink;
    Q_EMIT paintedInkChanged();
    Q_EMIT changed();
}

bool DockBadgeBoard::showsBadge(const QString &appKey) const
{
    return !m_showsBadge || m_showsBadge(appKey);
}

void DockBadgeBoard::setShowsBadge(ShowsBadge showsBadge)
{
    m_showsBadge = std::move(showsBadge);
    Q_EMIT switchesChanged();
    Q_EMIT changed();
}

bool DockBadgeBoard::hopsForAttention() const
{
    return !m_hopsForAttention || m_hopsForAttention();
}

void DockBadgeBoard::setHopsForAttention(HopsForAttention hops)
{
    m_hopsForAttention = std::move(hops);
    Q_EMIT switchesChanged();
    Q_EMIT changed();
}

void DockBadgeBoard::setReader(QObject *reader)
{
    if (reader == m_reader)
        return;
    delete m_reader;
    m_reader = reader;
    if (reader)
        reader->setParent(this);
}

void DockBadgeBoard::update(const Labels &labels)
{
    // The first read after launch fills an empty board: nothing it finds is news.
    const bool counts = (!m_badges.isEmpty() || !m_attention.isEmpty()) && hopsForAttention();
    if (counts) {
        QMap<QString, int> attention = m_attention;
        for (auto it = labels.cbegin(); it != labels.cend(); ++it) {
            const auto old = m_badges.constFind(it.key());
            bool hops = old == m_badges.cend();
            if (!hops) {
                const std::optional<qint64> before = badgeNumber(old->label);
                const std::optional<qint64> now = badgeNumber(it->label);
                hops = before && now ? *now > *before : old->label != it->label;
            }
            if (hops)
                attention[it.key()] = attention.value(it.key(), 0) + 1;
        }
        setAttention(attention);
    }
    setBadges(labels);
    if (m_afterUpdate)
        m_afterUpdate();
}

std::optional<DockBadge> DockBadgeBoard::badgeForPath(const std::optional<QString> &path) const
{
    if (!path)
        return std::nullopt;
    const QString key = keyForPath(*path);
    const auto found = m_badges.constFind(key);
    if (found == m_badges.cend())
        return std::nullopt;
    const QString appKey = m_bundleIDs.value(key, key);
    if (!showsBadge(appKey))
        return std::nullopt;
    return *found;
}

int DockBadgeBoard::attentionForPath(const std::optional<QString> &path) const
{
    Q_ASSERT(QThread::currentThread() == thread());
    if (!path)
        return 0;
    return m_attention.value(keyForPath(*path), 0);
}

QString DockBadgeBoard::keyForPath(const QString &path)
{
    return DockPin::standardizedPath(path);
}

} // namespace brivel
