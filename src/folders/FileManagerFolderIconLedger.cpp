// SPDX-License-Identifier: MIT
#include "folders/FileManagerFolderIconLedger.h"

#include "foundation/AppFolders.h"
#include "foundation/JsonFileStore.h"
#include "foundation/Logging.h"

namespace brivel {
namespace {

struct LedgerField
{
    const char *key;
    std::optional<QByteArray> FileManagerFolderIconLedger::Entry::*member;
};

constexpr LedgerField kLedgerFields[] = {
    {"finderInfo", &FileManagerFolderIconLedger::Entry::fileManagerInfo},
    {"resourceFork", &FileManagerFolderIconLedger::Entry::resourceFork},
    {"iconFileFinderInfo", &FileManagerFolderIconLedger::Entry::iconFileFileManagerInfo},
    {"customIcon", &FileManagerFolderIconLedger::Entry::customIcon},
};

} // namespace

QJsonObject FileManagerFolderIconLedger::Entry::toJson() const
{
    QJsonObject json;
    for (const LedgerField &field : kLedgerFields) {
        if (const std::optional<QByteArray> &bytes = this->*field.member)
            json.insert(QLatin1String(field.key), QString::fromLatin1(bytes->toBase64()));
    }
    return json;
}

std::optional<FileManagerFolderIconLedger::Entry>
FileManagerFolderIconLedger::Entry::fromJson(const QJsonObject &json)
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

FileManagerFolderIconLedger::FileManagerFolderIconLedger(QString filePath)
    : m_filePath(std::move(filePath))
{
    // A ledger that cannot be decoded may still be the only record of folders' original icons:
    // the store moves it aside rather than letting the next save overwrite it.
    const JsonFileStore::Load<QMap<QString, Entry>> loaded =
        JsonFileStore(m_filePath)
            .load(&FileManagerFolderIconLedger::decode, QMap<QString, Entry>{});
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

QString FileManagerFolderIconLedger::defaultPath()
{
    return appSupportFolder() + QStringLiteral("/finder-icons.json");
}

std::optional<FileManagerFolderIconLedger::Entry>
FileManagerFolderIconLedger::entry(const QString &folder) const
{
    std::lock_guard lock(m_lock);
    const auto it = m_entries.constFind(folder);
    return it == m_entries.cend() ? std::nullopt : std::optional<Entry>(*it);
}

QStringList FileManagerFolderIconLedger::paths() const
{
    std::lock_guard lock(m_lock);
    return m_entries.keys(); // QMap keeps them ascending
}

void FileManagerFolderIconLedger::record(const QString &folder, const Entry &entry)
{
    std::lock_guard lock(m_lock);
    m_entries.insert(folder, entry);
}

void FileManagerFolderIconLedger::remove(const QString &folder)
{
    std::lock_guard lock(m_lock);
    m_entries.remove(folder);
}

bool FileManagerFolderIconLedger::save()
{
    if (!m_isUsable) {
        qCWarning(lcStore).noquote()
            << QStringLiteral("Not replacing the unread folder icon ledger %1")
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

QJsonObject FileManagerFolderIconLedger::encode(const QMap<QString, Entry> &entries)
{
    QJsonObject json;
    for (auto it = entries.cbegin(); it != entries.cend(); ++it)
        json.insert(it.key(), it->toJson());
    return json;
}

std::optional<QMap<QString, FileManagerFolderIconLedger::Entry>>
FileManagerFolderIconLedger::decode(const QJsonObject &json)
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
