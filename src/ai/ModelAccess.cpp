// SPDX-License-Identifier: MIT
#include "ai/ModelAccess.h"

#include "foundation/Preferences.h"

namespace brivel {

ModelAccess::ModelAccess(bool hasAccountService, Preferences *defaults,
                         std::shared_ptr<SecretBackend> keys)
    : m_hasAccountService(hasAccountService)
    , m_defaults(defaults)
    , m_keys(std::move(keys))
{
}

bool ModelAccess::usesLocalKeys() const
{
    return m_defaults && m_defaults->boolValue(QLatin1String(usesLocalKeysKey));
}

std::optional<SecretItem> ModelAccess::keyItem(AIProvider provider)
{
    switch (provider) {
    case AIProvider::Anthropic:
        return SecretItem::anthropicAPIKey();
    case AIProvider::OpenAI:
        return SecretItem::openAIAPIKey();
    case AIProvider::Google:
        break;
    }
    return std::nullopt;
}

bool ModelAccess::hasOwnKey(AIProvider provider) const
{
    // The keyring is not touched while the switch is off: no unlock prompt for a user who never
    // chose to use keys of their own.
    const std::optional<SecretItem> item = keyItem(provider);
    if (!item || !m_keys || !usesLocalKeys())
        return false;
    return SecretAPIKeyStore(*item, m_keys).apiKey().has_value();
}

ModelAccess::Shortfall ModelAccess::shortfall(AIProvider provider, bool refused) const
{
    if (hasOwnKey(provider))
        return refused ? Shortfall::KeyRefused : Shortfall::AddKeys;
    return m_hasAccountService ? Shortfall::SignIn : Shortfall::AddKeys;
}

QString ModelAccess::shortfallText(AIProvider provider, bool refused, const QString &purpose) const
{
    switch (shortfall(provider, refused)) {
    case Shortfall::SignIn:
        break;
    case Shortfall::AddKeys:
        return QStringLiteral("Add your model keys in Settings %1.").arg(purpose);
    case Shortfall::KeyRefused:
        return QStringLiteral("Your %1 key was refused. Check it in Settings.")
            .arg(provider == AIProvider::Anthropic ? QStringLiteral("Anthropic")
                                                   : QStringLiteral("OpenAI"));
    }
    return QStringLiteral("Sign in to Brivel %1.").arg(purpose);
}

QString ModelAccess::shortfallText(const ModelAccess *access, AIProvider provider, bool refused,
                                   const QString &purpose)
{
    return access ? access->shortfallText(provider, refused, purpose)
                  : QStringLiteral("Sign in to Brivel %1.").arg(purpose);
}

} // namespace brivel
