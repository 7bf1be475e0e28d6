// SPDX-License-Identifier: MIT
#include "desktop/widgets/WidgetFrameCoordinator.h"

#include "foundation/Error.h"
#include "foundation/FormatUSD.h"
#include "foundation/Logging.h"
#include "foundation/SafePath.h"

#include <QtConcurrent>

#include <QCoroFuture>

namespace brivel {

WidgetFrameCoordinator::WidgetFrameCoordinator(WidgetFrameStore store,
                                               std::shared_ptr<WidgetFramePainting> painter,
                                               QObject *parent)
    : WorldFramePainting(parent)
    , m_store(std::move(store))
    , m_painter(std::move(painter))
{
}

WidgetFrameCoordinator::~WidgetFrameCoordinator() = default;

bool WidgetFrameCoordinator::isPainting(const QString &recipeID) const
{
    return m_request && m_request->recipeID == recipeID && m_attempted.contains(recipeID)
           && !m_painting.isFinished();
}

QCoro::Task<std::shared_ptr<const WidgetFrameArt>>
WidgetFrameCoordinator::prepare(std::optional<WidgetFrameRequest> wanted)
{
    // Returned as a copy: QCoro moves from a member named in a co_return, which would leave the
    // frame shown once and gone the next time the same world asks.
    if (wanted && m_request && m_request->recipeID == wanted->recipeID)
        co_return std::shared_ptr<const WidgetFrameArt>(m_art);
    m_request = wanted;
    m_art = nullptr;
    if (!wanted)
        co_return std::shared_ptr<const WidgetFrameArt>();

    QPointer<WidgetFrameCoordinator> self(this);
    QFuture<std::shared_ptr<const WidgetFrameArt>> reading = QtConcurrent::run(
        [store = m_store, id = wanted->recipeID] { return store.read(id); });
    std::shared_ptr<const WidgetFrameArt> stored = co_await reading;
    // Another world may have been asked for while the disk was read; its own call answers it.
    if (!self || !self->m_request || self->m_request->recipeID != wanted->recipeID)
        co_return std::shared_ptr<const WidgetFrameArt>();
    self->m_art = stored;
    if (!stored)
        self->paintIfNeeded(*wanted);
    co_return stored;
}

void WidgetFrameCoordinator::paintIfNeeded(const WidgetFrameRequest &request)
{
    if (!m_painter)
        return;
    // Worlds come from imported files too, and the id names the folder the frame is stored in:
    // a painting that could never be stored is not paid for.
    if (!SafePath::isRecipeId(request.recipeID))
        return;
    // Once per world and run, success or not: every painting costs money.
    if (m_attempted.contains(request.recipeID))
        return;
    m_attempted.insert(request.recipeID);
    // The previous painting goes on: its frame is still stored for a later visit.
    m_painting = TaskHandle<void>::start(
        [self = QPointer(this), painter = m_painter, store = m_store, request](CancelToken) {
            return paintAndStore(self, painter, store, request);
        });
}

void WidgetFrameCoordinator::accept(std::shared_ptr<const WidgetFrameArt> art)
{
    if (!art || !m_request || m_request->recipeID != art->recipeID())
        return;
    m_art = art;
    Q_EMIT frameChanged(std::move(art));
}

QCoro::Task<> WidgetFrameCoordinator::paintAndStore(QPointer<WidgetFrameCoordinator> self,
                                                    std::shared_ptr<WidgetFramePainting> painter,
                                                    WidgetFrameStore store,
                                                    WidgetFrameRequest request)
{
    QCoro::Task<WidgetFramePaintResult> painting = painter->paint(request);
    const WidgetFramePaintResult result = co_await std::move(painting);
    const QString costText = formatUSD(result.costUSD);
    if (!result.art || !result.imageData) {
        if (self) {
            qCCritical(lcThemeEngine, "Widget frame failed (%s); widgets keep the drawn frame",
                       qUtf8Printable(costText));
            // Whoever waits for this world's frame learns that none is coming.
            if (self->m_request && self->m_request->recipeID == request.recipeID)
                Q_EMIT self->frameChanged(nullptr);
        }
        co_return;
    }

    const WidgetFrameStore::Record record{result.costUSD, result.prompt, result.art->centerColor(),
                                          result.art->calmPanel()};
    // Paid for, so kept even when the coordinator is gone by now.
    QFuture<QString> writing = QtConcurrent::run(
        [store, art = result.art, png = *result.imageData, record]() -> QString {
            try {
                store.write(*art, png, record);
                return QString();
            } catch (const Error &error) {
                return error.userMessage();
            }
        });
    const QString writeFailure = co_await writing;
    if (!self)
        co_return;
    if (!writeFailure.isEmpty())
        qCCritical(lcThemeEngine, "Could not cache the widget frame: %s",
                   qUtf8Printable(writeFailure));
    qCInfo(lcThemeEngine, "Painted the widget frame for %s: %s", qUtf8Printable(request.recipeID),
           qUtf8Printable(costText));
    self->accept(result.art);
}

} // namespace brivel
