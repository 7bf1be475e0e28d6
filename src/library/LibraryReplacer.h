// SPDX-License-Identifier: MIT
#pragma once

#include "library/LibraryReplacement.h"
#include "library/LibraryReplaceRequest.h"

#include <QCoroTask>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>

namespace brivel {

class LibraryReplaceConfirming;
class LibraryReplaceSettings;

/// Every change that puts a library piece into the current world: asks first (unless asking is
/// off), runs the caller's maker and keeps what it replaced on a bounded undo stack, oldest
/// first, at most `undoLimit` entries, in memory only. Knows nothing of kinds or the world
/// engine. Observed: `undoStack` (`undoStackChanged`). Main thread; callers are not serialised.
class LibraryReplacer final : public QObject
{
    Q_OBJECT
public:
    /// Performs the change on the main thread; none when nothing was changed.
    using Maker = std::function<QCoro::Task<std::optional<LibraryReplacement>>()>;

    static constexpr qsizetype undoLimit = 50;

    /// `settings` and `confirmer` must outlive the replacer.
    LibraryReplacer(LibraryReplaceSettings &settings, LibraryReplaceConfirming &confirmer,
                    QObject *parent = nullptr);

    const QList<LibraryReplacement> &undoStack() const { return m_undoStack; }
    LibraryReplaceSettings &settings() const { return *m_settings; }

    /// Asks `request` while asking is on: cancel answers false with nothing made; "Don’t ask
    /// again" turns asking off before the maker runs. Then as `apply`.
    QCoro::Task<bool> perform(LibraryReplaceRequest request, Maker maker);
    /// Runs the maker without a question; a made replacement is pushed (the oldest beyond
    /// `undoLimit` dropped) and answers true, none answers false.
    QCoro::Task<bool> apply(Maker maker);
    /// Pops the newest entry and answers what its undo answers; false on an empty stack. The
    /// entry is gone even when its undo fails.
    QCoro::Task<bool> undoLast();
    /// "Undo Replacing " + the newest entry's title; none on an empty stack.
    std::optional<QString> undoTitle() const;

Q_SIGNALS:
    void undoStackChanged();

private:
    static QCoro::Task<bool> performTask(QPointer<LibraryReplacer> self,
                                         LibraryReplaceRequest request, Maker maker);
    static QCoro::Task<bool> applyTask(QPointer<LibraryReplacer> self, Maker maker);

    LibraryReplaceSettings *m_settings;
    LibraryReplaceConfirming *m_confirmer;
    QList<LibraryReplacement> m_undoStack;
};

} // namespace brivel
