// SPDX-License-Identifier: MIT
#include "dock/services/MinimizedFanModel.h"

#include <QSet>

namespace brivel {

namespace {

// Pictures compare by identity: a recaptured preview of the same window is a new picture even
// when its pixels happen to match, and comparing pixels of every card would cost a redraw's worth.
bool samePictures(const MinimizedFanModel::Pictures &a, const MinimizedFanModel::Pictures &b)
{
    if (a.size() != b.size())
        return false;
    for (auto it = a.cbegin(); it != a.cend(); ++it) {
        const auto other = b.constFind(it.key());
        if (other == b.cend() || other->cacheKey() != it->cacheKey())
            return false;
    }
    return true;
}

} // namespace

MinimizedFanModel::MinimizedFanModel(QList<MinimizedWindow> windows, Pictures previews,
                                     Pictures seals, QObject *parent)
    : QObject(parent)
    , m_windows(std::move(windows))
    , m_previews(std::move(previews))
    , m_seals(std::move(seals))
{
}

void MinimizedFanModel::setWindows(const QList<MinimizedWindow> &windows)
{
    if (windows == m_windows)
        return;
    m_windows = windows;
    Q_EMIT windowsChanged();
}

void MinimizedFanModel::setPreviews(const Pictures &previews)
{
    if (samePictures(previews, m_previews))
        return;
    m_previews = previews;
    Q_EMIT previewsChanged();
}

void MinimizedFanModel::setSeals(const Pictures &seals)
{
    if (samePictures(seals, m_seals))
        return;
    m_seals = seals;
    Q_EMIT sealsChanged();
}

void MinimizedFanModel::setClosing(bool closing)
{
    if (closing == m_isClosing)
        return;
    m_isClosing = closing;
    Q_EMIT closingChanged(closing);
}

void MinimizedFanModel::removeWindow(const QString &id)
{
    QList<MinimizedWindow> kept = m_windows;
    kept.removeIf([&id](const MinimizedWindow &window) { return window.id == id; });
    setWindows(kept);
}

void MinimizedFanModel::keepOnly(const QList<MinimizedWindow> &windows)
{
    QSet<QString> ids;
    for (const MinimizedWindow &window : windows)
        ids.insert(window.id);
    QList<MinimizedWindow> kept = m_windows;
    kept.removeIf([&ids](const MinimizedWindow &window) { return !ids.contains(window.id); });
    setWindows(kept);
}

} // namespace brivel
