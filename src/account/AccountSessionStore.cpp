// SPDX-License-Identifier: MIT
#include "account/AccountSessionStore.h"

#include "foundation/BundleInfo.h"

#include <QJsonDocument>

namespace brivel {

AccountSessionStore AccountSessionStore::forApp(std::shared_ptr<SecretBackend> backend)
{
    return {SecretItem::accountSession(appBundleIdentifier()), std::move(backend)};
}

std::optional<AccountSession> AccountSessionStore::load() const
{
    std::optional<QString> text = item.read(*backend);
    if (!text)
        if (const std::optional<SecretItem> former = item.formerAppItem())
            text = former->read(*backend);
    if (!text)
        return std::nullopt;
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(text->toUtf8(), &error);
    if (error.error != QJsonParseError::NoError)
        return std::nullopt;
    return AccountSession::fromJson(document.object());
}

void AccountSessionStore::save(const AccountSession &session) const
{
    try {
        item.save(*backend, QString::fromUtf8(
                                QJsonDocument(session.toJson()).toJson(QJsonDocument::Compact)));
    } catch (const SecretItem::WriteError &) {
        // The secret item logged why; the session stays in use in memory for this run.
    }
}

void AccountSessionStore::clear() const
{
    try {
        item.remove(*backend);
    } catch (const SecretItem::WriteError &) {
        // Signing out goes on in memory all the same.
    }
}

} // namespace brivel
