// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

namespace brivel {

/// Whether a Trash folder holds anything, from its first entry alone (never a listing, so it
/// stays cheap at every change of the folder). Also the seam tests replace.
class TrashInspecting
{
public:
    virtual ~TrashInspecting() = default;
    virtual bool hasItems() const = 0;
};

/// The look at one Trash folder: it holds items when it has a first entry. A folder that cannot
/// be read holds none.
class TrashInspector final : public TrashInspecting
{
public:
    explicit TrashInspector(QString trashFolder) : m_trashFolder(std::move(trashFolder)) {}

    /// The user's Trash folder of items, `$XDG_DATA_HOME/Trash/files`; not created.
    static QString userTrashFolder();
    /// Its records folder, `$XDG_DATA_HOME/Trash/info`, also watched for changes.
    static QString userTrashInfoFolder();

    const QString &trashFolder() const { return m_trashFolder; }
    bool hasItems() const override;

private:
    QString m_trashFolder;
};

} // namespace brivel
