// SPDX-License-Identifier: MIT
#include "platform/secrets/LibsecretBackend.h"

#include "platform/PlatformLogging.h"

#include <libsecret/secret.h>

#include <memory>

namespace brivel {
namespace {

struct HashTableUnref
{
    void operator()(GHashTable *table) const { g_hash_table_unref(table); }
};
struct ErrorFree
{
    void operator()(GError *error) const { g_error_free(error); }
};
struct ObjectUnref
{
    void operator()(gpointer object) const { g_object_unref(object); }
};
struct ValueUnref
{
    void operator()(SecretValue *value) const { secret_value_unref(value); }
};
struct ItemListFree
{
    void operator()(GList *items) const { g_list_free_full(items, g_object_unref); }
};

using Attributes = std::unique_ptr<GHashTable, HashTableUnref>;
using ErrorPtr = std::unique_ptr<GError, ErrorFree>;
using ServicePtr = std::unique_ptr<SecretService, ObjectUnref>;
using ValuePtr = std::unique_ptr<SecretValue, ValueUnref>;
using ItemList = std::unique_ptr<GList, ItemListFree>;

const SecretSchema *schema()
{
    // Built field by field: the struct's reserved members stay zero as libsecret requires.
    static const SecretSchema s = [] {
        SecretSchema built{};
        built.name = LibsecretBackend::schemaName;
        built.flags = SECRET_SCHEMA_NONE;
        built.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
        built.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
        return built;
    }();
    return &s;
}

Attributes attributesFor(const SecretKey &key)
{
    Attributes table(g_hash_table_new_full(g_str_hash, g_str_equal, g_free, g_free));
    g_hash_table_insert(table.get(), g_strdup("service"),
                        g_strdup(key.service.toUtf8().constData()));
    g_hash_table_insert(table.get(), g_strdup("account"),
                        g_strdup(key.account.toUtf8().constData()));
    return table;
}

// Maps libsecret and D-Bus failures onto SecretBackend's status codes. Only the error's domain,
// code and message are logged; none of them carries a value.
SecretStatus statusFor(const GError *error, const char *operation)
{
    SecretStatus status = SecretStatus::Failed;
    if (error->domain == SECRET_ERROR) {
        if (error->code == SECRET_ERROR_IS_LOCKED)
            status = SecretStatus::Locked;
        else if (error->code == SECRET_ERROR_NO_SUCH_OBJECT)
            status = SecretStatus::ItemNotFound;
    } else if (error->domain == G_IO_ERROR && error->code == G_IO_ERROR_CANCELLED) {
        status = SecretStatus::Canceled;
    } else if (error->domain == G_DBUS_ERROR || error->domain == G_IO_ERROR) {
        // No session bus, or nobody owns org.freedesktop.secrets on it.
        status = SecretStatus::NotAvailable;
    }
    qCWarning(lcPlatform, "Secret Service %s failed (%s %d): %s", operation,
              g_quark_to_string(error->domain), error->code, error->message);
    return status;
}

ServicePtr connectToService(SecretStatus &status, const char *operation)
{
    GError *raw = nullptr;
    ServicePtr service(secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &raw));
    ErrorPtr error(raw);
    if (!service)
        status = error ? statusFor(error.get(), operation) : SecretStatus::NotAvailable;
    return service;
}

struct Search
{
    SecretStatus status = SecretStatus::Success;
    ItemList items;
};

Search search(SecretService *service, const SecretKey &key, int flags, const char *operation)
{
    Search result;
    GError *raw = nullptr;
    const Attributes attributes = attributesFor(key);
    result.items.reset(secret_service_search_sync(
        service, schema(), attributes.get(), static_cast<SecretSearchFlags>(flags), nullptr, &raw));
    ErrorPtr error(raw);
    if (error)
        result.status = statusFor(error.get(), operation);
    else if (!result.items)
        result.status = SecretStatus::ItemNotFound;
    return result;
}

ValuePtr secretValue(const QByteArray &value)
{
    // secret_value_new copies the bytes.
    return ValuePtr(secret_value_new(value.constData(), value.size(), "text/plain"));
}

} // namespace

SecretStatus LibsecretBackend::update(const SecretKey &key, const QByteArray &value)
{
    SecretStatus status = SecretStatus::Success;
    const ServicePtr service = connectToService(status, "update");
    if (!service)
        return status;
    // Changing the secret of the items found (rather than storing anew) keeps their label.
    const Search found = search(service.get(), key, SECRET_SEARCH_ALL | SECRET_SEARCH_UNLOCK,
                                "update");
    if (found.status != SecretStatus::Success)
        return found.status;
    const ValuePtr secret = secretValue(value);
    for (GList *node = found.items.get(); node; node = node->next) {
        auto *item = static_cast<SecretItem *>(node->data);
        // A dismissed unlock prompt is no error to libsecret; the item just stays locked.
        if (secret_item_get_locked(item))
            return SecretStatus::Locked;
        GError *raw = nullptr;
        if (!secret_item_set_secret_sync(item, secret.get(), nullptr, &raw)) {
            ErrorPtr error(raw);
            return error ? statusFor(error.get(), "update") : SecretStatus::Failed;
        }
    }
    return SecretStatus::Success;
}

SecretStatus LibsecretBackend::add(const SecretKey &key, const QString &label,
                                   const QByteArray &value)
{
    SecretStatus status = SecretStatus::Success;
    const ServicePtr service = connectToService(status, "add");
    if (!service)
        return status;
    const Attributes attributes = attributesFor(key);
    const ValuePtr secret = secretValue(value);
    GError *raw = nullptr;
    if (!secret_service_store_sync(service.get(), schema(), attributes.get(),
                                   SECRET_COLLECTION_DEFAULT, label.toUtf8().constData(),
                                   secret.get(), nullptr, &raw)) {
        ErrorPtr error(raw);
        return error ? statusFor(error.get(), "add") : SecretStatus::Failed;
    }
    return SecretStatus::Success;
}

SecretBackend::Lookup LibsecretBackend::copyData(const SecretKey &key)
{
    SecretStatus status = SecretStatus::Success;
    const ServicePtr service = connectToService(status, "read");
    if (!service)
        return {status, std::nullopt};
    const Search found = search(service.get(), key,
                                SECRET_SEARCH_UNLOCK | SECRET_SEARCH_LOAD_SECRETS, "read");
    if (found.status != SecretStatus::Success)
        return {found.status, std::nullopt};
    auto *item = static_cast<SecretItem *>(found.items.get()->data);
    if (secret_item_get_locked(item))
        return {SecretStatus::Locked, std::nullopt};
    const ValuePtr secret(secret_item_get_secret(item));
    if (!secret)
        return {SecretStatus::Failed, std::nullopt};
    gsize length = 0;
    const gchar *bytes = secret_value_get(secret.get(), &length);
    return {SecretStatus::Success, QByteArray(bytes, static_cast<qsizetype>(length))};
}

SecretStatus LibsecretBackend::exists(const SecretKey &key)
{
    SecretStatus status = SecretStatus::Success;
    const ServicePtr service = connectToService(status, "lookup");
    if (!service)
        return status;
    // No unlock and no secrets: locked items are listed too, and nothing prompts.
    return search(service.get(), key, SECRET_SEARCH_NONE, "lookup").status;
}

SecretStatus LibsecretBackend::remove(const SecretKey &key)
{
    SecretStatus status = SecretStatus::Success;
    const ServicePtr service = connectToService(status, "delete");
    if (!service)
        return status;
    const Attributes attributes = attributesFor(key);
    GError *raw = nullptr;
    const bool removed = secret_service_clear_sync(service.get(), schema(), attributes.get(),
                                                   nullptr, &raw);
    ErrorPtr error(raw);
    if (error)
        return statusFor(error.get(), "delete");
    return removed ? SecretStatus::Success : SecretStatus::ItemNotFound;
}

} // namespace brivel
