// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <mutex>
#include <optional>

namespace brivel {

struct ArtImageRequest;

/// Wallpapers of imported worlds, already painted, waiting for their world's wallpaper request.
/// Kept in memory only, oldest first. Each entry is handed out at most once. Any thread: adding
/// and taking are serialised.
class PrepaintedWallpapers
{
public:
    struct Entry
    {
        QString subject;
        QString setting;
        QByteArray data;
    };

    /// Appends an entry. One with an empty subject or setting is not added: it would match the
    /// wallpaper request of any world.
    void add(const QString &subject, const QString &setting, const QByteArray &data);
    /// For a 2304 × 1440 request whose prompt contains an entry's subject and setting (exact
    /// case), the oldest such entry's bytes, removed from the list; otherwise none.
    std::optional<QByteArray> take(const ArtImageRequest &request);
    /// How many entries wait.
    qsizetype count() const;

private:
    mutable std::mutex m_mutex;
    QList<Entry> m_entries;
};

} // namespace brivel
