// SPDX-License-Identifier: MIT
#include "dock/services/TrashInspector.h"

#include <QDir>
#include <QDirIterator>
#include <QStandardPaths>

namespace brivel {

namespace {

QString userTrashRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Trash");
}

} // namespace

QString TrashInspector::userTrashFolder()
{
    return userTrashRoot() + QStringLiteral("/files");
}

QString TrashInspector::userTrashInfoFolder()
{
    return userTrashRoot() + QStringLiteral("/info");
}

bool TrashInspector::hasItems() const
{
    // A folder's link count says nothing about its files on these file systems; the first entry
    // the iterator reads does, and no more are read.
    QDirIterator entries(m_trashFolder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    return entries.hasNext();
}

} // namespace brivel
