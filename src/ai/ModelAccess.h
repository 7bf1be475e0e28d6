// SPDX-License-Identifier: MIT
#pragma once

#include "ai/AIProvider.h"
#include "ai/SecretItem.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <optional>

namespace brivel {

class Preferences;
class SecretBackend;

/// How this run reaches the model services: through the account service the build names, if it
/// names one, or straight to a provider with the user's own key. A provider's own key is used
/// when the switch "developer.usesLocalKeys" is on and the provider's keyring item (or the former
/// app's twin of it) holds a key. Both are read afresh at every question, so a change of the
/// switch or of a key counts from the next request. The video model has no own-key path: it is
/// reached through the account service only. Main thread; the preferences must outlive it.
class ModelAccess
{
public:
    static constexpr const char *usesLocalKeysKey = "developer.usesLocalKeys";

    /// What stands between the user and a provider after a call failed for want of access.
    enum class Shortfall {
        SignIn,     // the account service is there and nobody is signed in (or the session failed)
        AddKeys,    // no account service, or no own key for this provider
        KeyRefused, // the provider refused the user's own key
    };

    /// `keys` is the store of the two API keys (the keyring, or memory where there is none).
    ModelAccess(bool hasAccountService, Preferences *defaults, std::shared_ptr<SecretBackend> keys);

    bool hasAccountService() const { return m_hasAccountService; }
    const std::shared_ptr<SecretBackend> &keys() const { return m_keys; }
    /// The switch; off when unset.
    bool usesLocalKeys() const;
    /// The switch is on and the provider's item holds a key (never for the video model).
    bool hasOwnKey(AIProvider provider) const;
    /// The keyring item of the provider's own key; none for the video model.
    static std::optional<SecretItem> keyItem(AIProvider provider);

    /// What keeps calls to `provider` from going through, after one failed for access (no key,
    /// no session) or, with `refused`, because the service turned the credentials down.
    Shortfall shortfall(AIProvider provider, bool refused) const;
    /// The sentence for `shortfall`, with `purpose` completing it ("to make wishes"):
    /// "Sign in to Brivel to make wishes.", "Add your model keys in Settings to make wishes.", or
    /// "Your Anthropic key was refused. Check it in Settings.".
    QString shortfallText(AIProvider provider, bool refused, const QString &purpose) const;
    /// The same where nothing tells how Brivel reaches the models: the sign-in sentence.
    static QString shortfallText(const ModelAccess *access, AIProvider provider, bool refused,
                                 const QString &purpose);

private:
    bool m_hasAccountService;
    QPointer<Preferences> m_defaults;
    std::shared_ptr<SecretBackend> m_keys;
};

} // namespace brivel
