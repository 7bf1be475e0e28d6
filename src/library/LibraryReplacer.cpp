// SPDX-License-Identifier: MIT
#include "library/LibraryReplacer.h"

#include "library/LibraryReplaceConfirming.h"
#include "library/LibraryReplaceSettings.h"

namespace brivel {

LibraryReplacer::LibraryReplacer(LibraryReplaceSettings &settings,
                                 LibraryReplaceConfirming &confirmer, QObject *parent)
    : QObject(parent)
    , m_settings(&settings)
    , m_confirmer(&confirmer)
{
}

QCoro::Task<bool> LibraryReplacer::perform(LibraryReplaceRequest request, Maker maker)
{
    return performTask(this, std::move(request), std::move(maker));
}

QCoro::Task<bool> LibraryReplacer::performTask(QPointer<LibraryReplacer> self,
                                               LibraryReplaceRequest request, Maker maker)
{
    if (self->m_settings->asksBeforeReplacing()) {
        LibraryReplaceConfirming *confirmer = self->m_confirmer;
        // Each awaited task is named first: GCC may destroy the temporaries of a full expression
        // holding co_await twice.
        QCoro::Task<LibraryReplaceDecision> asking = confirmer->confirm(std::move(request));
        const LibraryReplaceDecision decision = co_await std::move(asking);
        if (!self || decision.kind == LibraryReplaceDecision::Kind::Cancel)
            co_return false;
        // Stored before the change: the user's wish stands even when the maker then fails.
        if (decision.dontAskAgain)
            self->m_settings->setAsksBeforeReplacing(false);
    }
    QCoro::Task<bool> applying = applyTask(self, std::move(maker));
    co_return co_await std::move(applying);
}

QCoro::Task<bool> LibraryReplacer::apply(Maker maker)
{
    return applyTask(this, std::move(maker));
}

QCoro::Task<bool> LibraryReplacer::applyTask(QPointer<LibraryReplacer> self, Maker maker)
{
    QCoro::Task<std::optional<LibraryReplacement>> making = maker();
    std::optional<LibraryReplacement> made = co_await std::move(making);
    if (!made)
        co_return false;
    // The change was made even when the replacer went meanwhile; only its undo is lost.
    if (!self)
        co_return true;
    self->m_undoStack.append(std::move(*made));
    if (self->m_undoStack.size() > undoLimit)
        self->m_undoStack.remove(0, self->m_undoStack.size() - undoLimit);
    Q_EMIT self->undoStackChanged();
    co_return true;
}

QCoro::Task<bool> LibraryReplacer::undoLast()
{
    if (m_undoStack.isEmpty())
        co_return false;
    // Taken off before the wait, so a second Undo meanwhile moves on to the next older entry.
    const LibraryReplacement entry = m_undoStack.takeLast();
    Q_EMIT undoStackChanged();
    QCoro::Task<bool> undoing = entry.undo();
    co_return co_await std::move(undoing);
}

std::optional<QString> LibraryReplacer::undoTitle() const
{
    if (m_undoStack.isEmpty())
        return std::nullopt;
    return QStringLiteral("Undo Replacing ") + m_undoStack.constLast().title;
}

} // namespace brivel
