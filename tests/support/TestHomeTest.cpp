// SPDX-License-Identifier: MIT
#include "support/TestHome.h"

#include <QDir>
#include <QStandardPaths>

namespace brivel::test {

TEST(TestHome, PointsEveryStandardFolderInsideItAndRestoresTheOldValues)
{
    const QByteArray before = qgetenv("XDG_CONFIG_HOME");
    {
        TestHome home;
        for (auto location :
             {QStandardPaths::HomeLocation, QStandardPaths::GenericConfigLocation,
              QStandardPaths::GenericDataLocation, QStandardPaths::GenericCacheLocation,
              QStandardPaths::DesktopLocation, QStandardPaths::RuntimeLocation}) {
            SCOPED_TRACE(int(location));
            EXPECT_TRUE(QStandardPaths::writableLocation(location).startsWith(home.root()));
        }
        EXPECT_EQ(qgetenv("BRIVEL_HOSTED_RUN"), "1");
    }
    EXPECT_EQ(qgetenv("XDG_CONFIG_HOME"), before);
}

} // namespace brivel::test
