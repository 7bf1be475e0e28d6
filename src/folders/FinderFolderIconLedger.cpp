// SPDX-License-Identifier: MIT
#include "folders/FinderFolderIconLedger.h"

#include "foundation/AppFolders.h"
#include "foundation/JsonFileStore.h"
#include "foundation/Logging.h"

namespace brivel {
namespace {

struct LedgerField
{
    const char *key;
    std::optional<QByteArray> FinderFolderIconLedger::Entry::*member;
};

constexpr LedgerField kLedgerFields[] = {
    {"finderInfo", &FinderFolderIconLedger::Entry::finderInfo},
    {"resourceFork", &FinderFolderIconLedger::Entry::resourceFork},
    {"iconFileFinderInfo", &FinderFolderIconLedger::Entry::iconFileFinderInfo},
    {"customIcon", &FinderFolderIconLedger::Entry::customIcon},
};

} // namespace

QJsonObject FinderFolderIconLedger::Entry::toJson() const
{
    QJsonObject json;
    for (const LedgerField &field : kLedgerFields) {
        if (const std::optional<QByteArray> &bytes = this->*field.member)
            json.insert(QLatin1String(field.key), QString::fromLatin1(bytes->toBase64()));
    }
    return json;
}

std::optional<FinderFolderIconLedger::Entry>
FinderFolderIconLedger::Entry::fromJson(const QJsonObject &json)
{
    Entry entry;
    for (const LedgerField &field : kLedgerFields) {
        const QJsonValue value = json.value(QLatin1String(field.key));
        if (value.isUndefined())
            continue;
        if (!value.isString())
            return std::nullopt;
        const QByteArray::FromBase64Result bytes = QByteArray::fromBase64Encoding(
            value.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!bytes)
            return std::nullopt;
        entry.*field.member = *bytes;
    }
    return entry;
}

FinderFolderIconLedger::FinderFolderIconLedger(QString filePath)
    : m_filePath(std::move(filePath))
{
    // A ledger that cannot be decoded may still be the only record of folders' original icons:
    // the store moves it aside rather than letting the next save overwrite it.
    const JsonFileStore::Load<QMap<QString, Entry>> loaded =
        JsonFileStore(m_filePath).load(&FinderFolderIconLedger::decode, QMap<QString, Entry>{});
    m_entries = loaded.value;
    // Unread and still in place (unreadable, or a damaged file that could not be moved): the
    // next save would overwrite it.
    const bool leftInPlace = loaded.outcome == JsonFileStore::LoadOutcome::Unreadable
                             || loaded.outcome == JsonFileStore::LoadOutcome::UnsupportedVersion
                             || ((loaded.outcome == JsonFileStore::LoadOutcome::SetAside
                                  || loaded.outcome == JsonFileStore::LoadOutcome::NewerVersion)
                                 && !loaded.setAsidePath);
    m_isUsable = !leftInPlace;
}

QString FinderFolderIconLedger::defaultPath()
{
    return appSupportFolder() + QStringLiteral("/finder-icons.json");
}

std::optional<FinderFolderIconLedger::Entry> FinderFolderIconLedger::entry(const QString &folder) const
{
    std::lock_guard lock(m_lock);
    const auto it = m_entries.constFind(folder);
    return it == m_entries.cend() ? std::nullopt : std::optional<Entry>(*it);
}

QStringList FinderFolderIconLedger::paths() const
{
    std::lock_guard lock(m_lock);
    return m_entries.keys(); // QMap keeps them ascending
}

void FinderFolderIconLedger::record(const QString &folder, const Entry &entry)
{
    std::lock_guard lock(m_lock);
    m_entries.insert(folder, entry);
}

void FinderFolderIconLedger::remove(const QString &folder)
{
    std::lock_guard lock(m_lock);
    m_entries.remove(folder);
}

bool FinderFolderIconLedger::save()
{
    if (!m_isUsable) {
        qCWarning(lcStore).noquote() << QStringLiteral("Not replacing the unread Finder icon ledger %1")
                                            .arg(privateValue(m_filePath));
        return false;
    }
    QMap<QString, Entry> copy;
    {
        std::lock_guard lock(m_lock);
        copy = m_entries;
    }
    return JsonFileStore(m_filePath).save(encode(copy));
}

QJsonObject FinderFolderIconLedger::encode(const QMap<QString, Entry> &entries)
{
    QJsonObject json;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        json.insert(it.key(), it->toJson());
    return json;
}

std::optional<QMap<QString, FinderFolderIconLedger::Entry>>
FinderFolderIconLedger::decode(const QJsonObject &json)
{
    QMap<QString, Entry> entries;
    for (auto it = json.constBegin(); it != json.constEnd(); ++it) {
        if (!it->isObject())
            return std::nullopt;
        std::optional<Entry> entry = Entry::fromJson(it->toObject());
        if (!entry)
            return std::nullopt;
        entries.insert(it.key(), *entry);
    }
    return entries;
}

} // namespace brivel
