// SPDX-License-Identifier: MIT
#include "wallpaper/PrepaintedWallpapers.h"

#include "ai/ImageGenerating.h"

namespace brivel {

namespace {

// The size at which the art pipeline paints a world's wallpaper.
constexpr int kPrepaintedWidth = 2304;
constexpr int kPrepaintedHeight = 1440;

} // namespace

void PrepaintedWallpapers::add(const QString &subject, const QString &setting,
                               const QByteArray &data)
{
    // An empty text is contained in every prompt, so such an entry would hand an imported
    // world's wallpaper to the next world of any wish.
    if (subject.isEmpty() || setting.isEmpty())
        return;
    const std::lock_guard lock(m_mutex);
    m_entries.append({subject, setting, data});
}

std::optional<QByteArray> PrepaintedWallpapers::take(const ArtImageRequest &request)
{
    if (request.width != kPrepaintedWidth || request.height != kPrepaintedHeight)
        return std::nullopt;
    const std::lock_guard lock(m_mutex);
    for (qsizetype i = 0; i < m_entries.size(); ++i) {
        const Entry &entry = m_entries.at(i);
        if (request.prompt.contains(entry.subject) && request.prompt.contains(entry.setting))
            return m_entries.takeAt(i).data;
    }
    return std::nullopt;
}

qsizetype PrepaintedWallpapers::count() const
{
    const std::lock_guard lock(m_mutex);
    return m_entries.size();
}

} // namespace brivel
