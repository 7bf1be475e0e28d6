// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/TaskHandle.h"
#include "symbols/AppSymbolSet.h"
#include "symbols/AppSymbolWorld.h"
#include "symbols/DockObjectSnapshot.h"
#include "symbols/PaintedApp.h"

#include <QCoroTask>
#include <QImage>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

namespace brivel {

/// Paints and publishes the painted Dock objects of the current world. This is the part the world
/// engine drives; the painting itself belongs to the app-symbol subsystem. Main thread only.
class AppSymbolCoordinator : public QObject
{
    Q_OBJECT
public:
    using ChangeHandler = std::function<void(std::shared_ptr<const AppSymbolSet>)>;

    /// How a repaint of one object ended.
    enum class RepaintOutcome { Kept, Repainted, NotStarted };

    explicit AppSymbolCoordinator(QObject *parent = nullptr) : QObject(parent) {}

    /// Makes `world` (none: no world) the current one, loading its stored symbols when it differs
    /// from the current one; answers the world's symbol set, or null.
    virtual QCoro::Task<std::shared_ptr<const AppSymbolSet>> switchWorld(
        std::optional<AppSymbolWorld> world) = 0;
    /// The app's loaded object; otherwise null, after queueing the app for painting (unless it is
    /// loading or there is no director).
    virtual std::optional<QImage> snapshotOrRequest(const PaintedApp &app) = 0;
    /// The running isolation of painted objects and the painting worker; empty handles when idle.
    virtual TaskHandle<void> isolationTask() const = 0;
    virtual TaskHandle<void> worker() const = 0;
    /// The current world's symbols; null when none are loaded.
    virtual std::shared_ptr<const AppSymbolSet> symbols() const = 0;

    // Repainting one object.
    /// Paints a new object for `app` in the current world. `source` names where the user asked
    /// ("the Dock's Repaint Icon", "Customize › Repaint This Object", …); the coordinator asks the
    /// user itself only when `approvedUSD` is below the cost of one object.
    virtual QCoro::Task<RepaintOutcome> repaintSymbol(PaintedApp app, QString source,
                                                      double approvedUSD)
    {
        Q_UNUSED(app);
        Q_UNUSED(source);
        Q_UNUSED(approvedUSD);
        co_return RepaintOutcome::NotStarted;
    }
    // Library pieces in the current world.
    /// Writes `image` and a plan entry for `key` into the current world's stored symbols and
    /// republishes them; false when that fails.
    virtual bool useLibraryObject(const QImage &/*image*/, const QString &/*key*/,
                                  const std::optional<QString> &/*subjectName*/, const QString &/*prompt*/)
    {
        return false;
    }
    /// The app's stored object in the current world (plan entry and image, either missing).
    virtual DockObjectSnapshot storedSnapshot(const QString &key) const
    {
        return DockObjectSnapshot{key, std::nullopt, std::nullopt};
    }
    /// Writes a snapshot's entry and image back into the current world and republishes; false
    /// when that fails.
    virtual bool undoLibraryObject(const DockObjectSnapshot &/*snapshot*/)
    {
        return false;
    }

    /// Called with the new set whenever the symbols change; may be empty.
    const ChangeHandler &onChange() const { return m_onChange; }
    void setOnChange(ChangeHandler handler) { m_onChange = std::move(handler); }

private:
    ChangeHandler m_onChange;
};

} // namespace brivel
