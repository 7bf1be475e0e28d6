// SPDX-License-Identifier: MIT
#include "platform/trash/FreedesktopTrash.h"

#include "platform/PlatformLogging.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cerrno>
#include <cstdio>
#include <utility>

namespace brivel {

namespace {

// The Trash holds the user's deleted files: nobody else may list or read it.
bool makePrivateFolder(const QString &path)
{
    if (QFileInfo(path).isDir())
        return true;
    return QDir().mkdir(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner
                                  | QFileDevice::ExeOwner);
}

QString candidateName(const QString &name, int attempt)
{
    return attempt == 1 ? name : QStringLiteral("%1 %2").arg(name).arg(attempt);
}

} // namespace

FreedesktopTrash::FreedesktopTrash(QString trashFolder)
    : m_trashFolder(std::move(trashFolder))
{
}

QString FreedesktopTrash::moveToTrash(const QString &path)
{
    if (!m_trashFolder.isEmpty())
        return moveIntoFolder(path);
    QString inTrash;
    if (!QFile::moveToTrash(path, &inTrash)) {
        qCWarning(lcPlatform, "could not move an item to the Trash");
        return {};
    }
    return inTrash;
}

QString FreedesktopTrash::moveIntoFolder(const QString &path)
{
    const QFileInfo item(path);
    const QString name = item.fileName();
    if (name.isEmpty() || (!item.exists() && !item.isSymLink())) {
        qCWarning(lcPlatform, "nothing to move to the Trash");
        return {};
    }
    const QString filesFolder = m_trashFolder + QStringLiteral("/files");
    const QString infoFolder = m_trashFolder + QStringLiteral("/info");
    if (!QDir().mkpath(QFileInfo(m_trashFolder).absolutePath()) || !makePrivateFolder(m_trashFolder)
        || !makePrivateFolder(filesFolder) || !makePrivateFolder(infoFolder)) {
        qCWarning(lcPlatform, "cannot create the Trash folder");
        return {};
    }

    // The original path as the Trash's readers expect it: absolute, links not resolved, escaped.
    const QByteArray info = "[Trash Info]\nPath="
        + QUrl::toPercentEncoding(item.absoluteFilePath(), "/") + "\nDeletionDate="
        + QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddThh:mm:ss")).toLatin1()
        + '\n';

    for (int attempt = 1; attempt <= 10000; ++attempt) {
        const QString candidate = candidateName(name, attempt);
        const QString target = filesFolder + QLatin1Char('/') + candidate;
        const QFileInfo taken(target);
        if (taken.exists() || taken.isSymLink())
            continue;
        // Creating the info file first and exclusively claims the name, also against another
        // process trashing an item of the same name at the same moment.
        QFile infoFile(infoFolder + QLatin1Char('/') + candidate + QStringLiteral(".trashinfo"));
        if (!infoFile.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            if (infoFile.exists())
                continue;
            qCWarning(lcPlatform, "cannot write the Trash's record of an item");
            return {};
        }
        const bool written = infoFile.write(info) == info.size() && infoFile.flush();
        infoFile.close();
        // rename() moves a link itself and never copies: an item on another file system stays.
        if (written
            && std::rename(QFile::encodeName(item.absoluteFilePath()).constData(),
                           QFile::encodeName(target).constData())
                   == 0)
            return target;
        const int error = errno;
        infoFile.remove();
        qCWarning(lcPlatform, "could not move an item to the Trash (errno %d)", written ? error : 0);
        return {};
    }
    qCWarning(lcPlatform, "no free name in the Trash for an item");
    return {};
}

} // namespace brivel
