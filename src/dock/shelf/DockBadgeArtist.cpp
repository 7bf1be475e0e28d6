// SPDX-License-Identifier: MIT
#include "dock/shelf/DockBadgeArtist.h"

#include "dock/shelf/DockBadgeBoard.h"
#include "foundation/Logging.h"
#include "platform/files/ImageDecoding.h"

#include <QPointer>

namespace brivel {

DockBadgeArtist::DockBadgeArtist(DockBadgeArt art, DockBadgeBoard &board, WorldSource world,
                                 QObject *parent)
    : QObject(parent)
    , m_art(std::move(art))
    , m_board(board)
    , m_world(std::move(world))
{
}

DockBadgeArtist::~DockBadgeArtist() = default;

void DockBadgeArtist::update()
{
    const std::optional<AppSymbolWorld> world = m_world ? m_world() : std::nullopt;
    if (!world) {
        m_board.setPaintedBadge(std::nullopt);
        m_shownFor.reset();
        return;
    }
    if (m_shownFor != world->recipeID) {
        m_shownFor = world->recipeID;
        // An id that may not name a file has no stored medallion.
        const QString path = m_art.fileFor(world->recipeID);
        const QImage stored = path.isEmpty() ? QImage() : decodeImageFile(path);
        std::optional<PaintedImage> medallion;
        if (!stored.isNull())
            medallion = PaintedImage(stored);
        m_board.setPaintedBadge(medallion);
    }
    // Painting costs money: only when a badge is on screen without a medallion, once per world.
    if (m_board.paintedBadge() || m_board.badges().isEmpty()
        || m_attempted.contains(world->recipeID))
        return;
    m_attempted.insert(world->recipeID);
    paint(*world);
}

void DockBadgeArtist::reload()
{
    m_shownFor.reset();
    update();
}

QCoro::Task<> DockBadgeArtist::paint(AppSymbolWorld world)
{
    QPointer<DockBadgeArtist> self = this;
    const DockBadgeArt art = m_art;
    try {
        const QImage medallion = co_await art.paintBadge(world);
        if (!self || self->m_shownFor != world.recipeID)
            co_return; // the world changed meanwhile: the late medallion is not this world's
        self->m_board.setPaintedBadge(PaintedImage(medallion));
    } catch (const Error &error) {
        // Not tried again in this run; the next run paints again when a badge shows.
        qCWarning(lcArtPipeline, "The Dock badge could not be painted: %s", error.what());
    }
}

} // namespace brivel
