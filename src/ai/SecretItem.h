// SPDX-License-Identifier: MIT
#pragma once

#include "foundation/Error.h"
#include "platform/secrets/SecretBackend.h"

#include <QString>
#include <QtGlobal>

#include <memory>
#include <optional>

namespace brivel {

/// One secret of the app in the user's keyring (the Secret Service): an item named by its service
/// and account attributes, holding one short text (an API key, or the account session as JSON
/// text). A plain value: the operations keep no state and take the store they act on, so copies are
/// interchangeable and any thread may use them. The stored text is never logged; log lines name the
/// service only.
struct SecretItem
{
    /// Why `save` or `remove` failed.
    class WriteError final : public Error
    {
    public:
        enum class Code {
            secretStore, // the store answered `status`
            emptyValue,  // nothing was left to save after trimming; the store was not touched
        };

        static WriteError secretStore(SecretStatus status);
        static WriteError emptyValue();

        Code code() const { return m_code; }
        /// The store's answer for `secretStore`; `Success` otherwise.
        SecretStatus status() const { return m_status; }

        friend bool operator==(const WriteError &a, const WriteError &b)
        {
            return a.m_code == b.m_code && a.m_status == b.m_status;
        }

    private:
        WriteError(Code code, SecretStatus status);

        Code m_code;
        SecretStatus m_status;
    };

    QString service; // the name of every lookup, and what log lines show
    QString account;
    QString label; // written only when the item is first added

    friend bool operator==(const SecretItem &, const SecretItem &) = default;

    /// The app's items.
    static SecretItem anthropicAPIKey(); // "com.quillforge.brivel.anthropic" / "api-key"
    static SecretItem openAIAPIKey();    // "com.quillforge.brivel.openai" / "api-key"
    /// "<logSubsystem>.account" / "session"; `logSubsystem` is the bundle identifier.
    static SecretItem accountSession(const QString &logSubsystem);

    /// Stores `value` with whitespace and newlines trimmed from both ends: updates the existing
    /// item (its label stays), or adds a new one with the label. Throws `WriteError::emptyValue`
    /// when nothing is left, `WriteError::secretStore` when the store refuses; the previous value
    /// then stays in place.
    void save(SecretBackend &backend, const QString &value) const;
    /// The stored text, trimmed; none when the item is missing, blank, not UTF-8, or the store
    /// failed (logged). Never throws.
    std::optional<QString> read(SecretBackend &backend) const;
    /// Deletes the item; a missing item counts as removed. Throws `WriteError::secretStore` on any
    /// other failure.
    void remove(SecretBackend &backend) const;
    /// Whether the item is there, blank or not, without reading its value. Never throws.
    bool exists(SecretBackend &backend) const;
    /// The same item as the former app ("com.quillforge.pixon." in place of the
    /// "com.quillforge.brivel." prefix, same account and label); none when the service lacks the
    /// prefix. Only a name: nothing is read or copied.
    std::optional<SecretItem> formerAppItem() const;
};

/// A source of the user's own API key for a model client. Synchronous; safe from any thread.
class APIKeyProviding
{
public:
    virtual ~APIKeyProviding() = default;
    /// The current key text, or none.
    virtual std::optional<QString> apiKey() const = 0;
};

/// The key kept in one keyring item, falling back to the former app's twin of that item when
/// ours holds none.
class SecretAPIKeyStore final : public APIKeyProviding
{
public:
    SecretAPIKeyStore(SecretItem item, std::shared_ptr<SecretBackend> backend);

    const SecretItem &item() const { return m_item; }
    std::optional<QString> apiKey() const override;

private:
    SecretItem m_item;
    std::shared_ptr<SecretBackend> m_backend;
};

} // namespace brivel
