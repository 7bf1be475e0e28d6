// SPDX-License-Identifier: MIT
#include "engine/theme/ThemeController.h"

#include "ai/AnthropicError.h"
#include "look/DesktopAppearance.h"
#include "engine/dock/DockDirecting.h"
#include "foundation/Logging.h"
#include "recipe/DockStyleMapping.h"

namespace brivel {

namespace {

// Outside the coroutine: g++ 12 cannot expand the logging macros' function-name parts there.
void dockDesignLogFailure(const QString &description)
{
    qCCritical(lcThemeEngine).noquote()
        << QStringLiteral("Dock design failed; showing a derived dock: %1").arg(description);
}

} // namespace

QCoro::Task<> ThemeController::designDockIfNeeded()
{
    const qint64 index = m_history.currentIndex;
    const ThemeRecipe recipe = m_history.currentRecipe();
    // Keyed by world, not by history position: positions are reused after an undo and stay
    // put once the history is full, so a later world at the same position would never be
    // designed. The identifier leaves the dock out, so a design does not make the world new.
    const QString world = recipeID(recipe);
    if (const auto running = m_dockDesigns.constFind(world); running != m_dockDesigns.constEnd()) {
        co_await running->result();
        co_return;
    }
    if (recipe.dock && !isDerivedDock(*recipe.dock, recipe))
        co_return; // the world's own design stays
    if (!m_dockDirector)
        co_return;
    const TaskHandle<void> design = TaskHandle<void>::start(
        [self = QPointer<ThemeController>(this), director = m_dockDirector, recipe,
         index](CancelToken) { return runDockDesign(self, director, recipe, index); });
    m_dockDesigns.insert(world, design);
    co_await design.result();
}

QCoro::Task<> ThemeController::runDockDesign(QPointer<ThemeController> self,
                                             DockDirecting *director, ThemeRecipe recipe,
                                             qint64 index)
{
    std::optional<ThemeDock> dock;
    try {
        dock = co_await director->design(recipe);
    } catch (const AnthropicError &error) {
        dockDesignLogFailure(error.description());
    } catch (const Error &error) {
        dockDesignLogFailure(error.userMessage());
    }
    if (!dock || !self)
        co_return;
    // The user may have moved on while the model was thinking: an answer for an entry that is no
    // longer current, or whose recipe changed, would overwrite a world it was not made for.
    if (self->m_history.currentIndex != index || self->m_history.currentRecipe() != recipe)
        co_return;
    ThemeHistory next = self->m_history;
    next.replaceCurrentDock(dock);
    self->setHistory(next);
    self->saveHistory();
    self->saveToMyWorlds();
    co_await self->applyLook(self->m_history.currentRecipe(), self->m_appearance->style().artwork,
                             false);
}

} // namespace brivel
