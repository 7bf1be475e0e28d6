// SPDX-License-Identifier: MIT
#pragma once

#include "account/AccountSession.h"
#include "ai/SecretItem.h"

#include <memory>
#include <optional>

namespace brivel {

class SecretBackend;

/// The keyring copy of the account session: the session's JSON text, UTF-8, in one item
/// (`SecretItem::accountSession`). The keyring never makes an account operation fail: a session
/// that cannot be saved simply lives in memory for the rest of the run, and without a Secret
/// Service the backend given here is an in-memory one, so the session never lands in a file.
struct AccountSessionStore
{
    SecretItem item;
    std::shared_ptr<SecretBackend> backend;

    /// The app's session item (`SecretItem::accountSession` of the bundle identifier, label
    /// "Brivel — account session") in `backend`: the Secret Service, or an in-memory backend when
    /// there is none.
    static AccountSessionStore forApp(std::shared_ptr<SecretBackend> backend);

    /// The stored session; when our item holds none, the former app's twin of it. None when
    /// neither holds text that decodes. Writes nothing back.
    std::optional<AccountSession> load() const;
    /// Stores `session`; a failure is logged by the secret item and otherwise ignored.
    void save(const AccountSession &session) const;
    /// Removes our item (never the former app's); a failure is ignored.
    void clear() const;
};

} // namespace brivel
