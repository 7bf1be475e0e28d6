// SPDX-License-Identifier: MIT
#include "ai/SecretItem.h"

#include "foundation/Logging.h"
#include "platform/secrets/SecretBackend.h"

#include <QStringDecoder>

namespace brivel {
namespace {

const QString currentPrefix = QStringLiteral("com.quillforge.brivel.");
const QString formerPrefix = QStringLiteral("com.quillforge.pixon.");

SecretKey keyOf(const SecretItem &item)
{
    return {item.service, item.account};
}

QString writeErrorMessage(SecretItem::WriteError::Code code, SecretStatus status)
{
    if (code == SecretItem::WriteError::Code::emptyValue)
        return QStringLiteral("There is nothing to save.");
    return QStringLiteral("The keyring refused the change: %1.").arg(describe(status));
}

} // namespace

SecretItem::WriteError::WriteError(Code code, SecretStatus status)
    : Error(code == Code::emptyValue ? Kind::Invalid : Kind::Store, writeErrorMessage(code, status))
    , m_code(code)
    , m_status(status)
{
}

SecretItem::WriteError SecretItem::WriteError::secretStore(SecretStatus status)
{
    return WriteError(Code::secretStore, status);
}

SecretItem::WriteError SecretItem::WriteError::emptyValue()
{
    return WriteError(Code::emptyValue, SecretStatus::Success);
}

SecretItem SecretItem::anthropicAPIKey()
{
    return {QStringLiteral("com.quillforge.brivel.anthropic"), QStringLiteral("api-key"),
            QStringLiteral("Brivel \u2014 Anthropic API key")};
}

SecretItem SecretItem::openAIAPIKey()
{
    return {QStringLiteral("com.quillforge.brivel.openai"), QStringLiteral("api-key"),
            QStringLiteral("Brivel \u2014 OpenAI API key")};
}

SecretItem SecretItem::accountSession(const QString &logSubsystem)
{
    return {logSubsystem + QStringLiteral(".account"), QStringLiteral("session"),
            QStringLiteral("Brivel \u2014 account session")};
}

void SecretItem::save(SecretBackend &backend, const QString &value) const
{
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty())
        throw WriteError::emptyValue();
    const QByteArray data = trimmed.toUtf8();
    const SecretKey key = keyOf(*this);

    // Update first so an existing item keeps its label; only a missing item is added. Any other
    // failure is final, so a broken store never ends up with a second copy.
    const SecretStatus updated = backend.update(key, data);
    if (updated == SecretStatus::Success) {
        qCInfo(lcApp, "Updated %s in the keyring", qUtf8Printable(service));
        return;
    }
    if (updated != SecretStatus::ItemNotFound)
        throw WriteError::secretStore(updated);

    const SecretStatus added = backend.add(key, label, data);
    if (added != SecretStatus::Success)
        throw WriteError::secretStore(added);
    qCInfo(lcApp, "Saved %s to the keyring", qUtf8Printable(service));
}

std::optional<QString> SecretItem::read(SecretBackend &backend) const
{
    const SecretBackend::Lookup lookup = backend.copyData(keyOf(*this));
    if (lookup.status == SecretStatus::ItemNotFound)
        return std::nullopt;
    if (lookup.status != SecretStatus::Success || !lookup.data) {
        qCWarning(lcApp, "Keyring read for %s failed: %s", qUtf8Printable(service),
                  qUtf8Printable(describe(lookup.status)));
        return std::nullopt;
    }

    // Bytes that are not UTF-8 are unusable as a key; they read as nothing, like a blank value.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = decoder.decode(*lookup.data);
    if (decoder.hasError())
        return std::nullopt;
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    return trimmed;
}

void SecretItem::remove(SecretBackend &backend) const
{
    const SecretStatus status = backend.remove(keyOf(*this));
    if (status != SecretStatus::Success && status != SecretStatus::ItemNotFound)
        throw WriteError::secretStore(status);
    qCInfo(lcApp, "Removed %s from the keyring", qUtf8Printable(service));
}

bool SecretItem::exists(SecretBackend &backend) const
{
    return backend.exists(keyOf(*this)) == SecretStatus::Success;
}

std::optional<SecretItem> SecretItem::formerAppItem() const
{
    if (!service.startsWith(currentPrefix))
        return std::nullopt;
    return SecretItem{formerPrefix + service.mid(currentPrefix.size()), account, label};
}

SecretAPIKeyStore::SecretAPIKeyStore(SecretItem item, std::shared_ptr<SecretBackend> backend)
    : m_item(std::move(item))
    , m_backend(std::move(backend))
{
    Q_ASSERT(m_backend);
}

std::optional<QString> SecretAPIKeyStore::apiKey() const
{
    if (std::optional<QString> key = m_item.read(*m_backend))
        return key;
    if (const std::optional<SecretItem> former = m_item.formerAppItem())
        return former->read(*m_backend);
    return std::nullopt;
}

} // namespace brivel
