// SPDX-License-Identifier: MIT
#include "app/AppComposition.h"

#include "account/AccountClient.h"
#include "account/AccountConfig.h"
#include "account/AccountController.h"
#include "account/AccountError.h"
#include "account/AccountSessionStore.h"
#include "account/AppWorldBrief.h"
#include "account/OwnerWorldRegistration.h"
#include "ai/AIRouting.h"
#include "ai/AccountAIRoute.h"
#include "ai/ImageGenerating.h"
#include "ai/ModelAccess.h"
#include "ai/SecretItem.h"
#include "ai/ServerOnlyAIRoute.h"
#include "app/CompositionHost.h"
#include "engine/theme/ThemeController.h"
#include "foundation/AppNotifications.h"
#include "foundation/TaskHandle.h"
#include "wallpaper/PrepaintedWallpapers.h"
#include "platform/secrets/FallbackSecretBackend.h"
#include "platform/secrets/InMemorySecretBackend.h"
#include "platform/secrets/SecretBackend.h"
#include "symbols/AppSymbolCoordinator.h"
#include "worlds/WorldImporter.h"

#include <QPointer>

namespace brivel::AppComposition {

namespace {

QCoro::Task<AccountSession> accountSessionOf(QPointer<AccountController> controller)
{
    if (!controller)
        throw AccountError::signedOut();
    co_return co_await controller->currentSession();
}

// The session is kept in the keyring; where no Secret Service answers it lives in memory for
// the run, never in a file of ours.
std::shared_ptr<SecretBackend> sessionBackend(const std::shared_ptr<SecretBackend> &secrets,
                                              const SecretItem &item)
{
    if (secrets->exists({item.service, item.account}) == SecretStatus::NotAvailable)
        return std::make_shared<InMemorySecretBackend>();
    return secrets;
}

QCoro::Task<> registerWorldsThenRetry(OwnerWorldRegistration *registration,
                                      QPointer<AppSymbolCoordinator> symbols,
                                      AccountSession session)
{
    co_await registration->registerExistingWorlds(std::move(session));
    // Apps whose objects failed for an account reason get another chance under the new session.
    if (symbols)
        symbols->retryAfterAccountChange();
}

QCoro::Task<> announceWorld(std::shared_ptr<AccountAIRoute> route,
                            QPointer<AccountController> controller, ThemeRecipe recipe)
{
    std::optional<QString> failure;
    try {
        QCoro::Task<> begin = route->beginWorld(AppWorldBrief::make(recipe));
        co_await std::move(begin);
    } catch (const AccountError &error) {
        failure = worldAnnouncementFailureText(error);
    } catch (const AIRouteError &) {
        failure = worldAnnouncementFailureText(AccountError::signedOut());
    }
    if (failure)
        throw ImageGenerationError::network(*failure);
    if (controller)
        controller->refresh();
}

} // namespace

QString worldAnnouncementFailureText(const AccountError &error)
{
    switch (error.code()) {
    case AccountError::Code::server:
    case AccountError::Code::alreadyImported:
        return error.text();
    case AccountError::Code::notConfigured:
        return QStringLiteral("Accounts aren't available in this build.");
    case AccountError::Code::signedOut:
        return QStringLiteral("Please sign in again.");
    case AccountError::Code::offline:
        return QStringLiteral("You're offline. Brivel will try again when you're back.");
    }
    return error.text();
}

AccountParts makeAccountParts(CompositionHost &host)
{
    AccountParts parts;
    parts.prepainted = std::make_shared<PrepaintedWallpapers>();
    host.keep(parts.prepainted);

    const std::optional<AccountConfig> config = AccountConfig::fromBundle(host.services().bundle);
    // The user's own keys live in the keyring; a session without one keeps them in memory until
    // the app quits, never in a file of ours.
    parts.modelAccess = std::make_shared<ModelAccess>(
        config.has_value(), &host.defaults(),
        std::make_shared<FallbackSecretBackend>(host.services().secrets));
    // Asked before every request, so a change of the switch or of a key counts for the next one.
    const HasOwnKeys hasOwnKeys = [access = parts.modelAccess](AIProvider provider) {
        return access->hasOwnKey(provider);
    };
    if (!config) {
        parts.route = std::make_shared<ServerOnlyAIRoute>(hasOwnKeys);
        return parts;
    }

    AccountClient client(*config, host.network());
    const SecretItem sessionItem = SecretItem::accountSession(
        host.services().bundle.bundleIdentifier());
    AccountSessionStore store{sessionItem, sessionBackend(host.services().secrets, sessionItem)};
    parts.controller = new AccountController(client, std::move(store), host.defaults(),
                                             host.clock(), host.sleeper(), &host);

    parts.accountRoute = std::make_shared<AccountAIRoute>(
        std::make_shared<AccountClient>(client),
        [controller = QPointer(parts.controller)] { return accountSessionOf(controller); },
        hasOwnKeys);
    parts.route = parts.accountRoute;
    return parts;
}

void wireAccount(CompositionHost &host, const AccountParts &parts, ThemeController &themes,
                 AppIconStylePreference &iconStyle)
{
    AccountController *controller = parts.controller;
    if (!controller)
        return;

    controller->setImporter(std::make_shared<WorldImporter>(
        controller->client(), themes, host.areas().sceneFolders, host.areas().appSymbols,
        *parts.prepainted, parts.accountRoute.get(), &iconStyle));

    const QPointer<ThemeController> weakThemes = &themes;
    auto &registration = host.keep(std::make_shared<OwnerWorldRegistration>(
        controller->client(), host.defaults(), [weakThemes] {
            QList<ThemeRecipe> recipes;
            if (weakThemes) {
                for (const ThemeHistoryEntry &entry : weakThemes->history().entries)
                    recipes.append(entry.recipe);
            }
            return recipes;
        }));
    controller->setOnSessionReady([registration = &registration, symbols = host.areas().appSymbols](
                                      const AccountSession &session) {
        TaskHandle<void>::start([registration, symbols, session](CancelToken) {
            return registerWorldsThenRetry(registration, symbols, session);
        });
    });

    // The connection's context is the controller: once it is gone, requests reach nothing.
    QObject::connect(&host.notifications(), &AppNotifications::signInRequested, controller,
                     [controller] { controller->requestEmailFocus(); });

    controller->refresh();
}

ThemeController::BeginNewWorld worldAnnouncement(const AccountParts &parts)
{
    const std::shared_ptr<AccountAIRoute> route = parts.accountRoute;
    if (!parts.controller || !route)
        return {};
    return [route, weakController = QPointer(parts.controller)](ThemeRecipe recipe) {
        return announceWorld(route, weakController, std::move(recipe));
    };
}

} // namespace brivel::AppComposition
