// SPDX-License-Identifier: MIT
#include "account/OwnerWorldRegistration.h"

#include "account/AppWorldBrief.h"
#include "foundation/Logging.h"
#include "foundation/Preferences.h"

#include <QSet>
#include <QVariantList>

namespace brivel {

OwnerWorldRegistration::OwnerWorldRegistration(AccountClient client, Preferences &defaults,
                                               std::function<QList<ThemeRecipe>()> recipes)
    : m_client(std::move(client))
    , m_defaults(&defaults)
    , m_recipes(std::move(recipes))
{
}

QCoro::Task<> OwnerWorldRegistration::registerExistingWorlds(AccountSession session)
{
    // One run at a time: overlapping runs would each send the worlds the other is still sending.
    const TaskHandle<void> previous = m_lastRun;
    const TaskHandle<void> run = TaskHandle<void>::start(
        [this, previous, session](CancelToken) { return runAfter(previous, session); });
    m_lastRun = run;
    QCoro::Task<> finished = run.result();
    co_await std::move(finished);
}

QCoro::Task<> OwnerWorldRegistration::runAfter(TaskHandle<void> previous, AccountSession session)
{
    if (previous.isValid()) {
        QCoro::Task<> earlier = previous.result(); // a run never throws
        co_await std::move(earlier);
    }
    QCoro::Task<> run = runOnce(std::move(session));
    co_await std::move(run);
}

QCoro::Task<> OwnerWorldRegistration::runOnce(AccountSession session)
{
    QSet<QString> registered;
    if (const std::optional<QVariantList> stored = m_defaults->array(
            QLatin1String(registeredWorldsKey)))
        for (const QVariant &entry : *stored)
            if (entry.typeId() == QMetaType::QString)
                registered.insert(entry.toString());

    QList<AppWorldBrief> pending;
    QSet<QString> seen;
    for (const ThemeRecipe &recipe : m_recipes ? m_recipes() : QList<ThemeRecipe>()) {
        std::optional<AppWorldBrief> brief = AppWorldBrief::make(recipe);
        if (!brief || seen.contains(brief->id))
            continue;
        seen.insert(brief->id);
        if (!registered.contains(brief->id))
            pending.append(std::move(*brief));
    }
    if (pending.isEmpty())
        co_return;

    // Without continue, and with the request made on a line of its own: g++ 12 mishandles both
    // inside a coroutine's loop.
    for (const AppWorldBrief &brief : pending) {
        QCoro::Task<bool> request = m_client.registerTouchUpWorld(brief.json, session);
        if (co_await std::move(request)) {
            registered.insert(brief.id);
            QStringList ids(registered.begin(), registered.end());
            ids.sort();
            m_defaults->set(QLatin1String(registeredWorldsKey), ids);
        }
    }
    qCInfo(lcApp).noquote()
        << QStringLiteral("Registered the owner's existing worlds for touch-ups (%1 checked)")
               .arg(pending.size());
}

} // namespace brivel
