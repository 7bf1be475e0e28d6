// SPDX-License-Identifier: MIT
#pragma once

#include "art/prompts/AppSymbolWorld.h"
#include "look/AppSymbolSet.h"
#include "look/DockObjectSnapshot.h"
#include "look/PaintedApp.h"

#include <QCoroTask>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

namespace brivel {

/// What the world engine asks of the painter of the Dock's objects: the objects of the world on
/// screen, the missing ones painted while a world is revealed, one object painted again, and the
/// Library's pieces put in and taken back. Main thread.
class WorldSymbolPainting : public QObject
{
    Q_OBJECT
public:
    /// How a repaint of one object ended: kept (the current painting stays; `line` says why, for
    /// the user), repainted, or not started (no world, director or painter, a repaint of the app
    /// running, or the cost question declined). Equal when kind and line are equal.
    struct RepaintOutcome
    {
        enum Kind {
            Kept,
            Repainted,
            NotStarted
        };

        RepaintOutcome(Kind kind = NotStarted, QString line = {}) // NOLINT: a kind is an outcome
            : kind(kind)
            , line(std::move(line))
        {
        }
        static RepaintOutcome kept(QString line) { return RepaintOutcome(Kept, std::move(line)); }

        Kind kind;
        QString line;

        friend bool operator==(const RepaintOutcome &, const RepaintOutcome &) = default;
    };

    using QObject::QObject;

    /// Makes `world` (none: no world) the shown one and answers the objects to show for it.
    virtual QCoro::Task<std::shared_ptr<const AppSymbolSet>>
    switchWorld(std::optional<AppSymbolWorld> world) = 0;
    /// Makes `world` the shown one, asks for an object for each of `apps` that has none, and
    /// completes once the painting that started has settled, whether it succeeded or not.
    virtual QCoro::Task<> paintObjects(AppSymbolWorld world, QList<PaintedApp> apps) = 0;
    /// Paints a new object for `app` in the shown world; `source` names where the user asked.
    /// The user is asked about the cost only when `approvedUSD` is below what a repaint costs.
    virtual QCoro::Task<RepaintOutcome> repaintSymbol(PaintedApp app, QString source,
                                                      double approvedUSD) = 0;
    /// Writes `image` as the object of `key` in the shown world and shows it; false when there is
    /// no world or the write fails.
    virtual bool useLibraryObject(const QImage &image, const QString &key,
                                  const std::optional<QString> &subjectName,
                                  const QString &prompt) = 0;
    /// The app's stored object in the shown world, to be put back by undoLibraryObject.
    virtual DockObjectSnapshot storedSnapshot(const QString &key) const = 0;
    virtual bool undoLibraryObject(const DockObjectSnapshot &snapshot) = 0;
    /// The shown world's objects; null when none are loaded.
    virtual std::shared_ptr<const AppSymbolSet> symbols() const = 0;
    /// The world whose objects are shown, as last handed over; none before the first.
    virtual const std::optional<AppSymbolWorld> &world() const = 0;

Q_SIGNALS:
    /// The shown world's objects changed; the new set may be empty.
    void symbolsChanged(std::shared_ptr<const AppSymbolSet> set);
};

} // namespace brivel
