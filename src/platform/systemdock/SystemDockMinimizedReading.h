// SPDX-License-Identifier: MIT
#pragma once

#include <QString>
#include <QStringList>

#include <QList>

#include <optional>

namespace brivel {

/// Which of the row's items a press of (`title`, `occurrence`) reaches: among the items whose
/// title reads exactly `title` (an unreadable title, none, never matches), the `occurrence`-th,
/// as its position in the row; none when `occurrence` is negative or not below their count.
inline std::optional<qsizetype>
minimizedItemToPress(const QList<std::optional<QString>> &itemTitles, const QString &title,
                     int occurrence)
{
    if (occurrence < 0)
        return std::nullopt;
    int seen = 0;
    for (qsizetype i = 0; i < itemTitles.size(); ++i) {
        if (itemTitles.at(i) == title && seen++ == occurrence)
            return i;
    }
    return std::nullopt;
}

/// Reads the system Dock's own row of minimized windows and presses its items. Main thread.
class SystemDockMinimizedReading
{
public:
    virtual ~SystemDockMinimizedReading() = default;

    /// The titles of the row's items in its order, "" for an item without a title; none when the
    /// system Dock cannot be read.
    virtual std::optional<QStringList> minimizedTitles() = 0;
    /// Presses the `occurrence`-th item (0 = first) among those titled exactly `title`; false
    /// when there is no such item or the press failed.
    virtual bool pressMinimized(const QString &title, int occurrence) = 0;
};

/// No system Dock keeps a row of minimized windows here: titles are absent and nothing can be
/// pressed, so the window system's own order stands.
class NullSystemDockMinimized final : public SystemDockMinimizedReading
{
public:
    std::optional<QStringList> minimizedTitles() override { return std::nullopt; }
    bool pressMinimized(const QString &, int) override { return false; }
};

} // namespace brivel
