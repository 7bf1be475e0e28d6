// SPDX-License-Identifier: MIT
#include "foundation/AppFolders.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringDecoder>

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

std::optional<UnusableFolder> folderNotNamedInUtf8()
{
    for (const char *variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME",
                                 "XDG_STATE_HOME", "XDG_RUNTIME_DIR"}) {
        const QByteArray value = qgetenv(variable);
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(value);
        if (utf8.hasError())
            return UnusableFolder{variable, text};
    }
    return std::nullopt;
}

} // namespace brivel
