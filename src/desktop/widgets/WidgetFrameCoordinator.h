// SPDX-License-Identifier: MIT
#pragma once

#include "desktop/widgets/WidgetFramePainting.h"
#include "desktop/widgets/WidgetFrameStore.h"
#include "foundation/TaskHandle.h"
#include "look/WorldFramePainting.h"

#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace brivel {

/// Decides when a world's widget frame is read from the store and when it is painted: each world
/// is painted at most once per run (a failure too is not repeated), every frame painted is
/// stored, and only a frame of the world still wanted is handed on. Results are matched to the
/// current request by recipe id instead of cancelling stale work. Main thread; the store is read
/// and written in the thread pool.
class WidgetFrameCoordinator final : public WorldFramePainting
{
    Q_OBJECT
public:
    /// `painter` may be null: nothing is painted, stored frames are still read.
    WidgetFrameCoordinator(WidgetFrameStore store, std::shared_ptr<WidgetFramePainting> painter,
                           QObject *parent = nullptr);
    ~WidgetFrameCoordinator() override;

    const WidgetFrameStore &store() const { return m_store; }
    const std::shared_ptr<WidgetFramePainting> &painter() const { return m_painter; }

    /// Makes `request` the wanted one and answers its frame. The same recipe id as the current
    /// request answers `art()` as it is (null while painting) and starts nothing. Otherwise the
    /// store is read; when nothing is stored, painting starts. A request replaced while the
    /// store is read answers null and changes nothing. A recipe id that is not 64 lowercase hex
    /// digits is neither read nor painted.
    QCoro::Task<std::shared_ptr<const WidgetFrameArt>>
    prepare(std::optional<WidgetFrameRequest> request) override;
    /// Starts painting `request` unless there is no painter or its recipe id was attempted.
    void paintIfNeeded(const WidgetFrameRequest &request);
    /// Takes a painted frame when it belongs to the current request and tells onChange.
    void accept(std::shared_ptr<const WidgetFrameArt> art);

    /// The world being served and its frame; a world without a frame request clears both.
    const std::optional<WidgetFrameRequest> &request() const { return m_request; }
    void setRequest(const std::optional<WidgetFrameRequest> &request) { m_request = request; }
    std::shared_ptr<const WidgetFrameArt> art() const override { return m_art; }
    void setArt(std::shared_ptr<const WidgetFrameArt> art) { m_art = std::move(art); }

    /// Recipe ids whose painting was started this run; never emptied.
    const QSet<QString> &attempted() const { return m_attempted; }
    /// The painting started last (it stores its frame and logs even after the coordinator has
    /// gone); empty before the first.
    const TaskHandle<void> &painting() const { return m_painting; }
    /// Whether `recipeID` is the current request's world, was attempted, and its painting runs.
    bool isPainting(const QString &recipeID) const override;

private:
    static QCoro::Task<> paintAndStore(QPointer<WidgetFrameCoordinator> self,
                                       std::shared_ptr<WidgetFramePainting> painter,
                                       WidgetFrameStore store, WidgetFrameRequest request);

    WidgetFrameStore m_store;
    std::shared_ptr<WidgetFramePainting> m_painter;
    std::optional<WidgetFrameRequest> m_request;
    std::shared_ptr<const WidgetFrameArt> m_art;
    QSet<QString> m_attempted;
    TaskHandle<void> m_painting;
};

} // namespace brivel
