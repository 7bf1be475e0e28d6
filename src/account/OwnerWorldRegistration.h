// SPDX-License-Identifier: MIT
#pragma once

#include "account/AccountClient.h"
#include "account/AccountSession.h"
#include "foundation/TaskHandle.h"
#include "recipe/ThemeRecipe.h"

#include <QList>

#include <functional>

namespace brivel {

class Preferences;

/// Registers the worlds the user already has (the theme history's recipes) with the account
/// server for icon touch-ups, each once: the ids the server accepted are kept under
/// "account.registeredWorlds", one list for the machine's user whatever the account, so a later
/// run sends only the rest. Nothing is shown; the only trace is one log line per run that sent
/// something. Main thread; must outlive its runs.
class OwnerWorldRegistration
{
public:
    static constexpr const char *registeredWorldsKey = "account.registeredWorlds";

    /// `recipes` answers the existing worlds in history order (empty when there are none).
    OwnerWorldRegistration(AccountClient client, Preferences &defaults,
                           std::function<QList<ThemeRecipe>()> recipes);
    // Runs in flight refer to this object.
    Q_DISABLE_COPY_MOVE(OwnerWorldRegistration)

    /// Sends every world that has a brief and is not yet registered, one request at a time,
    /// storing the list after each accepted one; a refused world is tried again next run. Runs
    /// started while one is going wait for it, so they see what it stored. Never throws.
    QCoro::Task<> registerExistingWorlds(AccountSession session);

private:
    QCoro::Task<> runAfter(TaskHandle<void> previous, AccountSession session);
    QCoro::Task<> runOnce(AccountSession session);

    AccountClient m_client;
    Preferences *m_defaults;
    std::function<QList<ThemeRecipe>()> m_recipes;
    TaskHandle<void> m_lastRun;
};

} // namespace brivel
