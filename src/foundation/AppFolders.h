// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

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

} // namespace brivel
