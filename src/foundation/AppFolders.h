// SPDX-License-Identifier: MIT
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

namespace brivel {

/// True when an automated runner hosts the process (BRIVEL_HOSTED_RUN set and not empty, or the
/// XCTestConfigurationFilePath of older runners). Nothing may then touch the real system.
bool isHostedRun();

/// Where the stores keep their files: "Brivel" in `applicationSupportBase`, or the former
/// product's "Pixon" there when only that one exists. The folder is not created here.
QString appSupportFolder(const QString &applicationSupportBase);
/// The same under $XDG_DATA_HOME.
QString appSupportFolder();
/// $XDG_CACHE_HOME/Brivel: caches that may be deleted at any time.
QString appCacheFolder();
/// $XDG_CONFIG_HOME/Brivel: the user defaults.
QString appConfigFolder();

/// A folder Brivel keeps its files in, named by an environment variable whose value is not valid
/// UTF-8 text.
struct UnusableFolder
{
    QByteArray variable; // "HOME", "XDG_DATA_HOME", …
    QString path;        // as a person reads it: each byte that is not text as U+FFFD
};
/// The first of HOME and the XDG_*_HOME and XDG_RUNTIME_DIR variables whose value is not valid
/// UTF-8; none when every one is. Qt names files as UTF-8 text, so it reads such a name with
/// replacement characters and would open a look-alike folder beside the user's own: Brivel
/// starts over none.
std::optional<UnusableFolder> folderNotNamedInUtf8();

} // namespace brivel
