// SPDX-License-Identifier: MIT
#include "symbols/PaintedApp.h"

#include <QFileInfo>

namespace brivel {

PaintedApp PaintedApp::fromBundlePath(const QString &path)
{
    PaintedApp app;
    // completeBaseName keeps the dots of reverse-domain ids and drops only ".desktop".
    app.key = QFileInfo(path).completeBaseName();
    return app;
}

} // namespace brivel
