// SPDX-License-Identifier: MIT
#pragma once

#include "dock/shelf/DockBadgeArt.h"
#include "art/prompts/AppSymbolWorld.h"

#include <QObject>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>

namespace brivel {

class DockBadgeBoard;

/// Keeps the board's painted medallion in line with the world the app symbols show: it loads
/// the world's stored medallion when the world changes, and asks for one to be painted the first
/// time a badge shows in a world that has none, at most once per world and run. A painting that
/// comes back after the world changed is dropped. `board` must outlive the artist. Main thread.
class DockBadgeArtist final : public QObject
{
    Q_OBJECT
public:
    using WorldSource = std::function<std::optional<AppSymbolWorld>()>;

    DockBadgeArtist(DockBadgeArt art, DockBadgeBoard &board, WorldSource world,
                    QObject *parent = nullptr);
    ~DockBadgeArtist() override;

    /// Brings the board's medallion in line with the current world (see the class comment).
    void update();
    /// Forgets which world's medallion was loaded, then updates: the file is read again (a
    /// medallion replaced from the art library shows at once).
    void reload();

    const std::optional<QString> &shownFor() const { return m_shownFor; }

private:
    QCoro::Task<> paint(AppSymbolWorld world);

    DockBadgeArt m_art;
    DockBadgeBoard &m_board;
    WorldSource m_world;
    std::optional<QString> m_shownFor; // the world whose medallion was last loaded (or missed)
    QSet<QString> m_attempted;         // worlds sent to the painter in this run
};

} // namespace brivel
