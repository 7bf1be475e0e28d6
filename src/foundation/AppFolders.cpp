// SPDX-License-Identifier: MIT
#include "foundation/AppFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace brivel {

bool isHostedRun()
{
    return !qEnvironmentVariableIsEmpty("BRIVEL_HOSTED_RUN")
           || qEnvironmentVariableIsSet("XCTestConfigurationFilePath");
}

QString appSupportFolder(const QString &applicationSupportBase)
{
    const QDir base(applicationSupportBase);
    const QString current = base.filePath(QStringLiteral("Brivel"));
    if (QFileInfo(current).isDir())
        return current;
    const QString former = base.filePath(QStringLiteral("Pixon"));
    if (QFileInfo(former).isDir())
        return former;
    return current;
}

QString appSupportFolder()
{
    return appSupportFolder(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
}

QString appCacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
           + QStringLiteral("/Brivel");
}

QString appConfigFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/Brivel");
}

} // namespace brivel
